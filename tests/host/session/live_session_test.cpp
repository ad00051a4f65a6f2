// The panel flown on the real FlightGear (the project's four-engine aircraft,
// started once for the live tests): how many update cycles a property
// changed in FlightGear takes to reach the gauge, at what rate the cycles
// run while connected, and a click on the command bug setting FlightGear's
// target speed without the bug flicking back meanwhile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "fed_quantities.h"
#include "flight.h"
#include "flight_script.h"
#include "flightgear.h"
#include "gauge_test_support.h"

namespace {

constexpr const char* kTargetSpeed = "/autopilot/settings/target-speed-kt";
constexpr int kCommandBugNeedle = 9;  // Corvane's elements: the red command bug's needle

// Corvane on a panel flown on FlightGear, its cycles paced as the window's.
class LiveCorvane : public ::testing::Test {
protected:
    void SetUp() override {
        std::remove(gauge::kBugSettingsFile);
        const std::string where = flightgear::endpoint_text();
        ASSERT_FALSE(where.empty());
        host::FlightSettings settings;
        settings.module_folder = GAUGE_DIST_DIR;
        settings.rate_hz = host::kSimulatorRate;
        settings.live.emplace();
        settings.live->endpoint = live::parse_endpoint(where);
        settings.live->map = host::default_feed_map();
        settings.live->tell = [this](const std::string& message) { messages.push_back(message); };
        flight.emplace(std::move(settings));
        const host::FlightScript script = host::parse_flight_script("place Corvane.gau:Corvane\n", "live.flight");
        flight->connect(script);
        flight->fly(script, true);
        flight->start_gauges();
        session = flight->live();
    }
    void TearDown() override {
        if (flight) flight->land();
        std::remove(gauge::kBugSettingsFile);
    }

    void cycle() { flight->cycle(); }
    host::Gauge& corvane() { return flight->panel().gauge("Corvane"); }
    double command_bug() { return corvane().tree().elements().at(kCommandBugNeedle).needle_value; }

    std::optional<host::Flight> flight;
    host::LiveSession* session = nullptr;
    std::vector<std::string> messages;
};

// A target speed set in FlightGear reaches the command bug within a few
// update cycles (counted from the cycle after the one in which it was sent),
// while the cycles keep to 18 a second and most cycles bring a fresh round
// of answers. The figures are printed for the README; the bounds only catch
// a feed that lags or stalls (fgfs on a busy machine answers more slowly:
// a median of 1 cycle alone, 2 beside the rest of make test).
TEST_F(LiveCorvane, TargetSpeedSetInFlightGearReachesTheBugWithinCyclesAt18ASecond) {
    live::PropertyClient setter(flightgear::endpoint(), {});
    setter.start();
    std::vector<int> latencies;
    for (int trial = 0; trial < 16; ++trial) {
        for (int idle = 0; idle < 2 + trial % 5; ++idle) cycle();  // not always in the same phase
        const double target = 240.25 + 1.5 * trial;
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", target);
        setter.set(kTargetSpeed, text);
        int cycles = 0;
        while (command_bug() != target && cycles < 40) {
            cycle();
            ++cycles;
        }
        ASSERT_EQ(command_bug(), target) << "the bug did not reach " << target << " within 40 cycles";
        latencies.push_back(cycles);
    }
    std::sort(latencies.begin(), latencies.end());
    const int median = latencies[latencies.size() / 2];
    const double rate = flight->pacer()->achieved_rate();
    const double fresh = static_cast<double>(session->fresh_rounds()) / session->updates();
    std::printf("latency from FlightGear to the command bug: median %d, least %d, most %d update cycles; "
                "%.2f cycles a second; a fresh round in %.0f %% of the cycles\n",
                median, latencies.front(), latencies.back(), rate, 100 * fresh);
    RecordProperty("latency_median_cycles", median);
    RecordProperty("latency_max_cycles", latencies.back());
    EXPECT_LE(median, 6);
    EXPECT_GT(rate, 17);
    EXPECT_LT(rate, 19);
    EXPECT_GT(fresh, 0.5);
    EXPECT_EQ(session->times_lost(), 0);
    EXPECT_TRUE(session->connected());
}

// A click on the bug's raise half sends the key event, which sets the
// target speed in FlightGear; the bug stays on the new value meanwhile
// (answers asked before the set do not bring the old one back), and a
// click on the lower half brings it down again.
TEST_F(LiveCorvane, ClickOnTheCommandBugSetsFlightGearsTargetSpeed) {
    flightgear::set(kTargetSpeed, "250");
    for (int i = 0; i < 200 && command_bug() != 250; ++i) cycle();
    ASSERT_EQ(command_bug(), 250);

    struct Click {
        int x;
        double speed;
    };
    for (const Click click : {Click{20, 251}, Click{20, 252}, Click{5, 251}}) {
        SCOPED_TRACE(click.speed);
        ASSERT_TRUE(corvane().click(click.x, 150));
        for (int i = 0; i < host::kSimulatorRate; ++i) {
            cycle();
            ASSERT_EQ(command_bug(), click.speed) << "after " << i + 1 << " cycles";
        }
        EXPECT_EQ(flightgear::number(kTargetSpeed), click.speed);
    }
    EXPECT_TRUE(messages.empty()) << messages.front();
}

}  // namespace
