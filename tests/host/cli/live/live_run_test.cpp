// panelhost run --live against the real FlightGear (the project's
// four-engine aircraft over Keflavik, started once for the live tests): the
// gauges follow a throttle run in which the aircraft accelerates and climbs,
// the recorded flight flies again to the same panel, the command bug goes
// both ways, and properties that answer nothing or no number warn once and
// hold. panelhost runs beside the test, which reads FlightGear's own values
// meanwhile and compares them with the status file panelhost rewrites at
// every update.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "flightgear.h"
#include "panelhost_process.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testbench::read_bytes;
using testbench::write_bytes;

constexpr const char* kTargetSpeed = "/autopilot/settings/target-speed-kt";

// The status file as key -> rest of the line ("value airspeed" -> "251.5").
using Status = std::map<std::string, std::string>;

Status parse_status(const std::string& text) {
    Status status;
    std::istringstream lines(text);
    std::string line;
    const std::set<std::string> two_word_keys = {"value", "gauge"};
    const std::set<std::string> three_word_keys = {"needle", "text"};
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string key, word;
        words >> key;
        const int more = two_word_keys.count(key) ? 1 : three_word_keys.count(key) ? 2 : 0;
        for (int i = 0; i < more && words >> word; ++i) key += " " + word;
        std::string rest;
        std::getline(words >> std::ws, rest);
        status.emplace(key, rest);
    }
    return status;
}

double number_of(const Status& status, const std::string& key) {
    const auto found = status.find(key);
    return found == status.end() ? std::nan("") : std::atof(found->second.c_str());
}

// What the test saw at a moment: FlightGear's values or panelhost's status.
struct Sample {
    double seconds;  // since the flight began
    std::map<std::string, double> values;
    Status status;
};

// FlightGear's values by name, each read from its property.
struct Watched {
    std::string name;
    std::string path;
};

std::vector<Watched> watched_properties() {
    std::vector<Watched> watched = {{"airspeed", "/velocities/airspeed-kt"},
                                    {"altitude", "/position/altitude-ft"},
                                    {"fuel", "/consumables/fuel/total-fuel-lbs"},
                                    {"command_speed", kTargetSpeed}};
    for (int i = 0; i < 4; ++i) {
        const std::string engine = "/engines/engine[" + std::to_string(i) + "]/";
        const std::string n = std::to_string(i + 1);
        watched.push_back({"n1_" + n, engine + "n1"});
        watched.push_back({"n2_" + n, engine + "n2"});
        watched.push_back({"fuel_flow_" + n, engine + "fuel-flow_pph"});
    }
    return watched;
}

// panelhost run --live on a script, and what FlightGear and the status file
// showed while it flew. `act` is called with the samples so far after each
// new status (to act on FlightGear at the right moment).
struct LiveRun {
    testbench::ProgramRun run;
    std::vector<Sample> flightgear;
    std::vector<Sample> host;
};

LiveRun fly(const std::string& script, const std::string& options,
            const std::function<void(const std::vector<Sample>& host)>& act = {}) {
    LiveRun result;
    write_bytes("live.flight", script);
    std::remove("live-status.txt");
    const std::vector<Watched> watched = watched_properties();
    std::vector<std::string> paths;
    for (const Watched& w : watched) paths.push_back(w.path);
    live::PropertyClient reader(flightgear::endpoint(), paths);
    reader.start();

    testbench::PanelhostProcess panelhost("run live.flight --live " + flightgear::endpoint_text() +
                                          " --status live-status.txt --quiet " + options);
    const Clock::time_point began = Clock::now();
    const auto seconds = [&] { return std::chrono::duration<double>(Clock::now() - began).count(); };
    const auto read_flightgear = [&] {
        if (auto poll = reader.poll(); poll.round) {
            Sample sample{seconds(), {}, {}};
            for (std::size_t i = 0; i < watched.size(); ++i)
                if (!poll.round->answers[i].empty())
                    sample.values[watched[i].name] = std::atof(poll.round->answers[i].c_str());
            result.flightgear.push_back(std::move(sample));
        }
    };
    std::string last_status;
    while (panelhost.running() && seconds() < 120) {
        read_flightgear();
        const std::string status = read_bytes("live-status.txt");
        if (!status.empty() && status != last_status) {
            last_status = status;
            result.host.push_back({seconds(), {}, parse_status(status)});
            if (act) act(result.host);
        }
        std::this_thread::sleep_for(15ms);
    }
    result.run = panelhost.wait(10000);
    // FlightGear a second on, as it was about the time of the last statuses.
    for (const double end = seconds() + 1.2; seconds() < end;) {
        read_flightgear();
        std::this_thread::sleep_for(15ms);
    }
    return result;
}

// Every status panelhost wrote (from `from` seconds on) shows for `key` a
// value FlightGear had for `name` about when it was read: within what the
// test read of FlightGear from 1.5 s before to 1 s after (the test reads
// FlightGear and the status file in turn, and on a busy machine either may
// come late), give or take the most FlightGear's value moved from one of
// those readings to the next (panelhost read it at other moments, a peak
// between two of the test's readings included) and the status file's six
// digits: the gauges follow FlightGear. Returns how many statuses were
// compared.
int expect_followed(const LiveRun& flight, const std::string& name, const std::string& key, double from = 1.0) {
    int compared = 0, off = 0;
    for (const Sample& host : flight.host) {
        if (host.seconds < from) continue;
        double least = INFINITY, most = -INFINITY, step = 0;
        std::optional<double> previous;
        for (const Sample& fg : flight.flightgear) {
            if (fg.seconds < host.seconds - 1.5 || fg.seconds > host.seconds + 1.0 || !fg.values.count(name)) continue;
            const double value = fg.values.at(name);
            least = std::min(least, value);
            most = std::max(most, value);
            if (previous) step = std::max(step, std::abs(value - *previous));
            previous = value;
        }
        if (least > most) continue;  // FlightGear was not read meanwhile
        const double shown = number_of(host.status, key);
        const double slack = step + 6e-6 * std::abs(shown) + 1e-9;
        ++compared;
        if (!(shown >= least - slack && shown <= most + slack) && ++off <= 3)
            ADD_FAILURE() << key << " showed " << shown << " at " << host.seconds << " s; FlightGear's " << name
                          << " was " << least << " to " << most << " about then";
    }
    EXPECT_EQ(off, 0) << key << " was off FlightGear's " << name << " in " << off << " of " << compared << " statuses";
    return compared;
}

class LiveRunTest : public ::testing::Test {
protected:
    // Every test starts from the same flight, whatever ran before it.
    void SetUp() override {
        ASSERT_FALSE(flightgear::endpoint_text().empty());
        flightgear::start_level_flight();
    }
};

// From level flight at 8000 ft and 250 kt, the throttles go from 0.3 to
// full while FlightGear's autopilot (the generic one every aircraft has)
// holds a climb of 1500 feet a minute: JSBSim spools the four engines up,
// the aircraft accelerates and climbs. Corvane's airspeed, Brisolt's N1, N2,
// fuel flows and total fuel show FlightGear's values throughout, and the
// fuel flow rises with N1; the flight recorded meanwhile flies again with
// `run` to the very same final panel. The aircraft is left in level flight
// (the autopilot holding 0 feet a minute), its throttles at 0.65.
TEST_F(LiveRunTest, GaugesFollowAThrottleRunAndTheRecordedFlightFliesAgain) {
    flightgear::start_level_flight(0.3);

    std::remove("recorded.flight");
    bool throttles_up = false;
    LiveRun flight = fly(
        "place Corvane.gau:Corvane at 0 0\n"
        "place Brisolt.gau:Brisolt\n"
        "update 324\n"
        "png live-final.png\n",
        "--record-flight recorded.flight", [&](const std::vector<Sample>& host) {
            if (!throttles_up && number_of(host.back().status, "updates") >= 18) {
                std::vector<std::pair<std::string, std::string>> climb = {{"/autopilot/settings/vertical-speed-fpm", "1500"}};
                for (const std::string& path : flightgear::throttle_paths()) climb.push_back({path, "1"});
                flightgear::set_all(climb);
                throttles_up = true;
            }
        });
    flightgear::set("/autopilot/settings/vertical-speed-fpm", "0");
    flightgear::set_throttles("0.65");

    ASSERT_EQ(flight.run.exit_code, 0) << flight.run.output;
    ASSERT_TRUE(throttles_up);
    ASSERT_GE(flight.host.size(), 100u) << "too few statuses read";
    const Sample& first = flight.flightgear.front();
    const Sample& last = flight.flightgear.back();
    // FlightGear really flew it: faster, then higher.
    EXPECT_GT(last.values.at("n1_1") - first.values.at("n1_1"), 40);
    EXPECT_GT(last.values.at("airspeed") - first.values.at("airspeed"), 8) << "the aircraft did not accelerate";
    EXPECT_GT(last.values.at("altitude") - first.values.at("altitude"), 200) << "the aircraft did not climb";

    EXPECT_GT(expect_followed(flight, "airspeed", "value airspeed"), 100);
    for (int engine = 1; engine <= 4; ++engine) {
        const std::string n = std::to_string(engine);
        for (const std::string quantity : {"n1_", "n2_", "fuel_flow_"}) {
            SCOPED_TRACE(quantity + n);
            expect_followed(flight, quantity + n, "value " + quantity + n);
            // Spooled up through many values, not jumped.
            std::set<std::string> shown;
            for (const Sample& host : flight.host) shown.insert(host.status.at("value " + quantity + n));
            EXPECT_GE(shown.size(), 20u);
        }
    }
    expect_followed(flight, "fuel", "value fuel");
    // A jet's fuel flow follows its thrust, all the way from N1 51 %, where
    // the run begins, to full: of any two statuses, the one with N1 and N2
    // both 5 % higher shows more fuel flow. (JSBSim's thrust, and so its fuel
    // flow, follows N2, which spools up ahead of N1.)
    for (int engine = 1; engine <= 4; ++engine) {
        const std::string n = std::to_string(engine);
        struct Shown {
            double n1, n2, flow;
        };
        std::vector<Shown> shown;
        for (const Sample& host : flight.host)
            shown.push_back({number_of(host.status, "value n1_" + n), number_of(host.status, "value n2_" + n),
                             number_of(host.status, "value fuel_flow_" + n)});
        int out_of_step = 0;
        for (const Shown& lower : shown)
            for (const Shown& higher : shown)
                if (higher.n1 >= lower.n1 + 5 && higher.n2 >= lower.n2 + 5 && !(higher.flow > lower.flow) &&
                    ++out_of_step == 1)
                    ADD_FAILURE() << "engine " << n << ": fuel flow " << lower.flow << " lb/h at N1 " << lower.n1
                                  << " %, N2 " << lower.n2 << " %; " << higher.flow << " lb/h at N1 " << higher.n1
                                  << " %, N2 " << higher.n2 << " %";
        EXPECT_EQ(out_of_step, 0) << "engine " << n << ": pairs of statuses whose fuel flow did not rise with N1";
        EXPECT_LT(shown.front().n1, 55) << "engine " << n << ": the run did not begin at N1 51 %";
    }
    // Corvane's airspeed pointer shows the airspeed; Brisolt's total fuel
    // readout (thousands of pounds, two decimals) shows FlightGear's fuel.
    for (const Sample& host : flight.host) {
        if (host.seconds < 2) continue;
        EXPECT_NEAR(number_of(host.status, "needle Corvane 8"), number_of(host.status, "value airspeed"), 0.5)
            << "at " << host.seconds << " s";
        std::set<std::string> readouts;
        for (const Sample& fg : flight.flightgear)
            if (fg.seconds >= host.seconds - 1.5 && fg.seconds <= host.seconds + 1.0) {
                char text[16];
                std::snprintf(text, sizeof text, "%05.2f", fg.values.at("fuel") / 1000);
                readouts.insert(text);
            }
        if (!readouts.empty())
            EXPECT_TRUE(readouts.count(host.status.at("text Brisolt 25"))) << "Brisolt's total fuel reads "
                                                                           << host.status.at("text Brisolt 25");
    }
    // Paced as the window: 18 cycles a second, most with fresh values.
    double rate = 0;
    long fresh = 0, cycles = 0;
    int lost = -1;
    std::istringstream output(flight.run.output);
    for (std::string line; std::getline(output, line);) {
        std::sscanf(line.c_str(), "%lf update cycles a second", &rate);
        std::sscanf(line.c_str(), "feed: %ld fresh rounds in %ld update cycles, lost %d", &fresh, &cycles, &lost);
    }
    EXPECT_GT(rate, 17) << flight.run.output;
    EXPECT_LT(rate, 19);
    EXPECT_EQ(cycles, 324);
    EXPECT_GT(fresh, 0.5 * cycles);
    EXPECT_EQ(lost, 0);

    // The recording flies again, without FlightGear, to the same status and
    // the same final picture.
    write_bytes("replay.flight", read_bytes("recorded.flight") + "png replay-final.png\n");
    const testbench::ProgramRun replay = testbench::run_panelhost("run replay.flight --status replay-status.txt --quiet");
    ASSERT_EQ(replay.exit_code, 0) << replay.output;
    std::string live_status;
    std::istringstream live_lines(read_bytes("live-status.txt"));
    for (std::string line; std::getline(live_lines, line);)
        if (line.rfind("feed", 0) != 0 && line.rfind("message ", 0) != 0) live_status += line + "\n";
    EXPECT_EQ(read_bytes("replay-status.txt"), live_status);
    const std::string live_png = read_bytes("live-final.png");
    EXPECT_GT(live_png.size(), 1000u);
    EXPECT_TRUE(read_bytes("replay-final.png") == live_png) << "the replay's final picture differs from the flight's";
}

// A target speed set in FlightGear moves the command bug; clicks on the
// bug's raise half (a script's click step: the window's clicks take the same
// handler) set FlightGear's target speed; the recording has it.
TEST_F(LiveRunTest, CommandBugFollowsFlightGearAndItsClicksSetTheTargetSpeed) {
    flightgear::set(kTargetSpeed, "250");
    bool set_in_flightgear = false;
    double bug_at_set = 0;
    // Recorded under a name in two scripts besides Latin.
    const std::string recording = "recorded vol \xC3\xA9\xE6\x97\xA5\xE6\x9C\xAC.flight";
    testbench::remove_file(recording);
    const LiveRun flight = fly(
        "place Corvane.gau:Corvane\n"
        "update 126\n"
        "click Corvane 20 150 times 3\n"
        "update 36\n",
        "--record-flight \"" + recording + "\"", [&](const std::vector<Sample>& host) {
            if (!set_in_flightgear && number_of(host.back().status, "updates") >= 9) {
                bug_at_set = number_of(host.back().status, "needle Corvane 9");
                flightgear::set(kTargetSpeed, "270.5");
                set_in_flightgear = true;
            }
        });
    ASSERT_EQ(flight.run.exit_code, 0) << flight.run.output;
    EXPECT_EQ(bug_at_set, 250);
    bool bug_followed = false;
    for (const Sample& host : flight.host)
        bug_followed = bug_followed || number_of(host.status, "needle Corvane 9") == 270.5;
    EXPECT_TRUE(bug_followed) << "the bug never showed the 270.5 knots set in FlightGear";
    // 270.5 raised by three clicks of a knot, sent in whole knots.
    EXPECT_NE(flight.run.output.find("click Corvane 20,150: handler of row"), std::string::npos) << flight.run.output;
    EXPECT_EQ(flightgear::number(kTargetSpeed), 273);
    EXPECT_EQ(number_of(flight.host.back().status, "needle Corvane 9"), 273);
    EXPECT_EQ(number_of(flight.host.back().status, "value command_speed"), 273);
    const std::string recorded = read_bytes(recording);
    EXPECT_NE(recorded.find("command_speed 270.5"), std::string::npos);
    EXPECT_NE(recorded.find("command_speed 273"), std::string::npos);
    flightgear::set(kTargetSpeed, "250");
}

// A feed map whose properties answer nothing or no finite number: each
// warns once, naming the path, on the error stream and in the status file,
// and its quantity keeps its value (the script's, or the last good one): a
// gauge never sees a NaN. A good value in between is taken.
TEST_F(LiveRunTest, PropertiesThatAnswerNothingOrNoFiniteNumberWarnOnceAndHold) {
    flightgear::set("/test/panelhost/target", "nan");
    write_bytes("faults.feedmap",
                "# A map with a property that is missing and one that answers NaN\n"
                "airspeed       /velocities/airspeed-kt\n"
                "command_speed  /test/panelhost/target\n"
                "fuel           /test/panelhost/no-such-fuel\n");
    int stage = 0;
    std::vector<double> bugs;
    const LiveRun flight = fly(
        "place Corvane.gau:Corvane\n"
        "place Brisolt.gau:Brisolt\n"
        "set command_speed 200 fuel 1234\n"
        "update 144\n",
        "--feed-map faults.feedmap", [&](const std::vector<Sample>& host) {
            const double updates = number_of(host.back().status, "updates");
            bugs.push_back(number_of(host.back().status, "needle Corvane 9"));
            if (stage == 0 && updates >= 18) {
                flightgear::set("/test/panelhost/target", "241");
                stage = 1;
            } else if (stage == 1 && number_of(host.back().status, "value command_speed") == 241) {
                flightgear::set("/test/panelhost/target", "inf");
                stage = 2;
            }
        });
    ASSERT_EQ(flight.run.exit_code, 0) << flight.run.output;
    EXPECT_EQ(stage, 2);
    const std::string nan_warning =
        "panelhost: feed: /test/panelhost/target answers 'nan', not a finite number: dropped (command_speed keeps its "
        "value)\n";
    const std::string missing_warning =
        "panelhost: feed: no value at /test/panelhost/no-such-fuel (fuel keeps its value)\n";
    const std::string inf_warning =
        "panelhost: feed: /test/panelhost/target answers 'inf', not a finite number: dropped (command_speed keeps its "
        "value)\n";
    const std::string& output = flight.run.output;
    EXPECT_EQ(output.substr(0, nan_warning.size() + missing_warning.size()), nan_warning + missing_warning)
        << output;
    EXPECT_NE(output.find(inf_warning), std::string::npos) << output;
    EXPECT_EQ(output.find("panelhost: feed", output.find(inf_warning) + 1), std::string::npos)
        << "a warning came twice: " << output;
    // The bug showed 200 (the script's), then 241, and never anything else.
    for (double bug : bugs) EXPECT_TRUE(bug == 200 || bug == 241) << "the command bug showed " << bug;
    EXPECT_EQ(bugs.back(), 241);
    const Status& status = flight.host.back().status;
    EXPECT_EQ(number_of(status, "value fuel"), 1234);
    EXPECT_EQ(status.at("text Brisolt 25"), "01.23");
    EXPECT_NE(read_bytes("live-status.txt").find("message " + inf_warning.substr(11, inf_warning.size() - 12)),
              std::string::npos);
}

}  // namespace
