// The live feed against the real FlightGear: the project's four-engine
// aircraft (examples/aircraft/fourjet) in the air over Keflavik, started
// once for the live tests by tools/fgfs-live (the live_fgfs_start test).
// Without a running fgfs these tests fail and say why: never a silent skip.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "feed_error.h"
#include "flightgear.h"
#include "live_feed.h"
#include "property_client.h"
#include "usual_feed.h"

namespace {

using namespace std::chrono_literals;

std::optional<double> value_of(const live::FeedCycle& cycle, const std::string& quantity) {
    for (const auto& value : cycle.values)
        if (value.quantity == quantity) return value.value;
    return std::nullopt;
}

class FlightGear : public ::testing::Test {
protected:
    // Every test starts from the same flight, whatever ran before it.
    void SetUp() override {
        endpoint_ = flightgear::endpoint_text();
        ASSERT_FALSE(endpoint_.empty());
        flightgear::start_level_flight();
    }

    live::Endpoint endpoint() const { return live::parse_endpoint(endpoint_); }

    // Runs fresh rounds of the feed through `each` until it returns true (at
    // most `limit`); returns the events of the cycles.
    static std::vector<live::FeedEvent> fly(live::LiveFeed& feed, std::chrono::seconds limit,
                                            const std::function<bool(const live::FeedCycle&)>& each) {
        std::vector<live::FeedEvent> events;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            const live::FeedCycle cycle = feed.poll();
            events.insert(events.end(), cycle.events.begin(), cycle.events.end());
            if (cycle.fresh && each(cycle)) return events;
            std::this_thread::sleep_for(1000ms / 18);  // the host's update cycle
        }
        ADD_FAILURE() << "not done within " << limit.count() << " s";
        return events;
    }

private:
    std::string endpoint_;
};

TEST_F(FlightGear, ReadsTheAirspeedAndSetsTheTargetSpeed) {
    live::LiveFeed feed(endpoint(), test_support::usual_feed_map());
    feed.start();
    feed.set("command_speed", 237.0);

    // Three seconds of flight: the airspeed is the aircraft's, and moves.
    std::set<double> airspeeds;
    std::optional<double> mach;
    const auto start = std::chrono::steady_clock::now();
    fly(feed, 10s, [&](const live::FeedCycle& cycle) {
        const auto airspeed = value_of(cycle, "airspeed");
        if (!airspeed) return false;
        EXPECT_GT(*airspeed, 150.0);
        EXPECT_LT(*airspeed, 400.0);
        airspeeds.insert(*airspeed);
        mach = value_of(cycle, "mach");
        EXPECT_EQ(value_of(cycle, "command_speed"), 237.0);
        return std::chrono::steady_clock::now() - start > 3s;
    });
    EXPECT_GE(airspeeds.size(), 10u) << "the airspeed did not change";
    ASSERT_TRUE(mach);
    EXPECT_GT(*mach, 0.25);
    EXPECT_EQ(flightgear::get("/autopilot/settings/target-speed-kt"), "237");

    // And a target speed set in FlightGear comes back through the feed.
    {
        live::PropertyClient other(endpoint(), {});
        other.start();
        other.set("/autopilot/settings/target-speed-kt", "262.5");
        fly(feed, 10s, [](const live::FeedCycle& cycle) { return value_of(cycle, "command_speed") == 262.5; });
    }
}

TEST_F(FlightGear, DefaultMapFindsEveryQuantityOnTheFourjet) {
    live::LiveFeed feed(endpoint(), test_support::usual_feed_map());
    feed.start();
    feed.set("command_speed", 250.0);  // empty until someone sets it
    live::FeedCycle last;
    const auto events = fly(feed, 10s, [&](const live::FeedCycle& cycle) {
        last = cycle;
        return true;
    });
    EXPECT_TRUE(events.empty()) << events.size() << " events";
    ASSERT_EQ(last.values.size(), 17u);
    for (int engine = 1; engine <= 4; ++engine) {
        const std::string n = std::to_string(engine);
        EXPECT_GT(*value_of(last, "n1_" + n), 30.0) << "engine " << n << " is not running";
        EXPECT_GT(*value_of(last, "n2_" + n), 60.0);
        EXPECT_GT(*value_of(last, "fuel_flow_" + n), 100.0) << "engine " << n << " burns no fuel";
    }
    EXPECT_GT(*value_of(last, "fuel"), 1000.0);
    EXPECT_LE(*value_of(last, "fuel"), 15000.0);
    const double airspeed = *value_of(last, "airspeed");
    const double mach = *value_of(last, "mach");
    EXPECT_EQ(*value_of(last, "max_speed"), test_support::usual_feed_map().max_speed(airspeed, mach));
}

// Throttles forward on all four engines: N1, N2 and fuel flow climb through
// JSBSim's spool-up to full power, and the fuel goes down. The run starts
// from engines settled at 60 % throttle, whatever ran before it.
TEST_F(FlightGear, ThrottleRunSpoolsUpAllFourEngines) {
    std::vector<std::string> throttles;
    for (int i = 0; i < 4; ++i) throttles.push_back("/controls/engines/engine[" + std::to_string(i) + "]/throttle");
    live::PropertyClient controls(endpoint(), throttles);
    controls.start();
    std::vector<std::string> before;
    for (int i = 0; i < 200 && before.empty(); ++i) {
        if (auto poll = controls.poll(); poll.round) before = poll.round->answers;
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_EQ(before.size(), 4u);
    const auto all_n1 = [](const live::FeedCycle& cycle, const std::function<bool(double)>& check) {
        for (const char* n1 : {"n1_1", "n1_2", "n1_3", "n1_4"})
            if (!value_of(cycle, n1) || !check(*value_of(cycle, n1))) return false;
        return true;
    };

    live::LiveFeed feed(endpoint(), test_support::usual_feed_map());
    feed.start();
    for (const std::string& throttle : throttles) controls.set(throttle, "0.6");
    fly(feed, 30s, [&](const live::FeedCycle& cycle) {
        return all_n1(cycle, [](double n1) { return std::abs(n1 - (30 + 0.6 * 70)) < 0.5; });
    });

    std::map<std::string, std::vector<double>> seen;
    const auto record = [&](const live::FeedCycle& cycle) {
        for (const auto& value : cycle.values) seen[value.quantity].push_back(value.value);
    };
    fly(feed, 10s, [&](const live::FeedCycle& cycle) {
        record(cycle);
        return true;
    });
    for (const std::string& throttle : throttles) controls.set(throttle, "1");
    fly(feed, 30s, [&](const live::FeedCycle& cycle) {
        record(cycle);
        return all_n1(cycle, [](double n1) { return n1 >= 99.9; });
    });
    for (std::size_t i = 0; i < throttles.size(); ++i) controls.set(throttles[i], before[i]);

    for (int engine = 1; engine <= 4; ++engine) {
        for (const std::string quantity : {"n1_", "n2_", "fuel_flow_"}) {
            const std::string name = quantity + std::to_string(engine);
            const std::vector<double>& values = seen[name];
            ASSERT_GE(values.size(), 2u) << name;
            EXPECT_GT(values.back(), values.front()) << name << " did not rise";
            // Spooled up, not jumped: several values on the way.
            const std::set<double> between(
                std::find_if(values.begin(), values.end(), [&](double v) { return v > values.front(); }),
                std::find(values.begin(), values.end(), values.back()));
            EXPECT_GE(between.size(), 3u) << name << " went up in " << between.size() + 1 << " steps";
        }
    }
    EXPECT_LT(seen["fuel"].back(), seen["fuel"].front()) << "no fuel was burnt";
}

// In one flight condition (level at 8000 ft, about 250 kt), each step of the
// four throttles from idle to full raises N1 and, with it, the fuel flow of
// every engine: a jet's fuel flow follows its thrust over the whole travel of
// the throttle (none held at a floor over part of it), from its idle flow to
// at most the 1200 lb/h of Brisolt's full fuel-flow bar.
TEST_F(FlightGear, FuelFlowRisesWithN1AtEachStepOfTheThrottles) {
    std::vector<std::string> paths = flightgear::n1_paths();
    for (int i = 0; i < 4; ++i) paths.push_back("/engines/engine[" + std::to_string(i) + "]/fuel-flow_pph");
    struct Step {
        double throttle;
        std::vector<double> values;  // N1 of the four engines, then their fuel flows
    };
    std::vector<Step> steps;
    std::ostringstream seen;
    for (const double throttle : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        flightgear::set_throttles(std::to_string(throttle));
        const double n1 = 30 + 70 * throttle;
        ASSERT_TRUE(flightgear::wait_for(flightgear::n1_paths(), 30s, [&](const std::vector<double>& values) {
            return std::all_of(values.begin(), values.end(), [&](double v) { return std::abs(v - n1) < 0.1; });
        })) << "N1 did not reach " << n1 << " % at throttle " << throttle;
        std::this_thread::sleep_for(1s);  // the fuel flow follows within a second
        Step step{throttle, {}};
        for (const std::string& answer : flightgear::get_all(paths)) step.values.push_back(std::atof(answer.c_str()));
        seen << "\n  throttle " << throttle << ": N1 " << step.values[0] << " %, fuel flows " << step.values[4] << " "
             << step.values[5] << " " << step.values[6] << " " << step.values[7] << " lb/h";
        steps.push_back(step);
    }
    flightgear::set_throttles("0.65");

    SCOPED_TRACE("what FlightGear showed:" + seen.str());
    for (int engine = 0; engine < 4; ++engine) {
        const std::size_t flow = 4 + engine;
        EXPECT_GE(steps.front().values[flow], 100) << "engine " << engine + 1 << " at idle";
        for (std::size_t i = 1; i < steps.size(); ++i) {
            EXPECT_GT(steps[i].values[engine], steps[i - 1].values[engine]);
            EXPECT_GT(steps[i].values[flow], steps[i - 1].values[flow] + 10)
                << "engine " << engine + 1 << ": the fuel flow did not rise from throttle " << steps[i - 1].throttle
                << " to " << steps[i].throttle;
            EXPECT_LE(steps[i].values[flow], 1200) << "engine " << engine + 1 << " at throttle " << steps[i].throttle;
        }
    }
}

// FlightGear stores what a `set` gives a property that has no type of its
// own, "nan" included: the feed drops it and warns, and the gauge keeps its
// value. A path that does not exist answers nothing and warns once.
TEST_F(FlightGear, BadAndMissingPropertiesWarnAndKeepTheirValues) {
    live::LiveFeed feed(endpoint(), test_support::parse_usual_feed_map("command_speed /autopilot/settings/target-speed-kt\n"
                                                         "airspeed /velocities/no-such-speed-kt\n",
                                                         "test.map"));
    feed.start();
    feed.set("command_speed", 245.0);
    auto events = fly(feed, 10s, [](const live::FeedCycle&) { return true; });
    EXPECT_EQ(events, (std::vector<live::FeedEvent>{
                          live::PropertyWarning{"/velocities/no-such-speed-kt", "airspeed", live::AnswerKind::empty, ""}}));

    live::PropertyClient other(endpoint(), {});
    other.start();
    other.set("/autopilot/settings/target-speed-kt", "nan");
    int rounds = 0;
    events = fly(feed, 10s, [&](const live::FeedCycle& cycle) {
        EXPECT_EQ(value_of(cycle, "command_speed"), 245.0);
        return ++rounds == 20;
    });
    EXPECT_EQ(events, (std::vector<live::FeedEvent>{live::PropertyWarning{
                          "/autopilot/settings/target-speed-kt", "command_speed", live::AnswerKind::not_finite, "nan"}}));
    feed.set("command_speed", 250.0);
}

}  // namespace
