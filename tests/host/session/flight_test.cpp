// The flight runs every update cycle, the script's and a view's, and keeps
// the two apart where they differ: a script flown alone is paced by the
// clock and writes the status file after each of its cycles; a script flown
// before a view opens runs at once and writes none, and the view's status
// then counts the view's cycles under the view's own lines.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "flight.h"
#include "gauge_test_support.h"

namespace {

using std::chrono::milliseconds;

// Time stands still until the test moves it, or a pacer sleeps until a tick.
class TestClock : public host::PacerClock {
public:
    time_point now() override { return time; }
    void sleep_until(time_point when) override {
        if (when > time) time = when;
    }

    time_point time = time_point{} + std::chrono::hours(1);
};

constexpr int kRate = 20;  // a period of 50 ms
constexpr const char* kStatus = "flight-status.txt";
constexpr const char* kScript =
    "place Corvane.gau:Corvane at 0 0\n"
    "set airspeed 120\n"
    "update 5\n";

// The status file's text, or "(none)" when there is no file.
std::string status_text() {
    std::ifstream file(kStatus, std::ios::binary);
    if (!file) return "(none)";
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class FlightTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::remove(gauge::kBugSettingsFile);
        std::remove(kStatus);
    }
    void TearDown() override {
        std::remove(gauge::kBugSettingsFile);
        std::remove(kStatus);
    }

    host::FlightSettings settings(bool flown_by_view) {
        host::FlightSettings settings;
        settings.module_folder = GAUGE_DIST_DIR;
        settings.rate_hz = kRate;
        settings.clock = &clock;
        settings.flown_by_view = flown_by_view;
        settings.status_path = kStatus;
        return settings;
    }

    TestClock clock;
};

TEST_F(FlightTest, AScriptAloneIsPacedAndWritesTheStatusAViewsScriptRunsAtOnce) {
    const struct {
        const char* what;
        bool flown_by_view;
        milliseconds paced;          // the clock's time the script's cycles took
        const char* status_starts;   // the status file after the script
    } cases[] = {
        {"alone", false, milliseconds(4 * 50), "updates 5\ngauge Corvane 0 0 181 181\n"},
        {"before a view", true, milliseconds(0), "(none)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(kStatus);
        const auto start = clock.time;
        host::Flight flight(settings(c.flown_by_view));
        flight.fly(host::parse_flight_script(kScript, "flight.txt"), false);
        EXPECT_EQ(clock.time - start, c.paced);
        EXPECT_EQ(status_text().rfind(c.status_starts, 0), 0u) << status_text();
        EXPECT_EQ(flight.updates(), 5);
    }
}

TEST_F(FlightTest, AViewAdvancesByTheCyclesDueAndItsStatusCountsThemUnderItsLines) {
    host::Flight flight(settings(true));
    const host::FlightScript script = host::parse_flight_script(kScript, "flight.txt");
    flight.connect(script);
    flight.fly(script, true);
    flight.start_gauges();
    flight.set_status_heading([] { return std::string("client 40 60\n"); });
    int clicks = 0;
    EXPECT_EQ(flight.advance([&] { ++clicks; }), 1);  // the first tick comes at once
    EXPECT_EQ(flight.advance(), 0);
    clock.time += milliseconds(100);
    EXPECT_EQ(flight.advance([&] { ++clicks; }), 2);
    EXPECT_EQ(clicks, 3) << "the view's own step comes before each of its cycles";
    EXPECT_EQ(flight.updates(), 5 + 3);
    EXPECT_EQ(status_text().rfind("client 40 60\nupdates 3\ngauge Corvane 0 0 181 181\n", 0), 0u) << status_text();
    flight.land();
}

}  // namespace
