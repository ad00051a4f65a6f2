// The fed values: factors applied, bad answers kept away from the gauges,
// one warning for each property that starts answering badly.
#include <gtest/gtest.h>

#include <cmath>

#include "feed_map.h"
#include "feed_values.h"

namespace {

using live::FeedValues;

// airspeed, mach and fuel flow (in gallons an hour times 6.7).
FeedValues three_values() {
    return FeedValues(live::parse_feed_map("airspeed /velocities/airspeed-kt\n"
                                           "mach /velocities/mach\n"
                                           "fuel_flow_1 /engines/engine[0]/fuel-flow-gph 6.7\n",
                                           "test.map"));
}

std::vector<std::string> quantities_of(const std::vector<live::QuantityValue>& values) {
    std::vector<std::string> names;
    for (const auto& value : values) names.push_back(value.quantity);
    return names;
}

TEST(FeedValues, AppliesFactorsAndComputesTheMaxSpeed) {
    FeedValues values = three_values();
    EXPECT_TRUE(values.values().empty());  // nothing before the first answers
    EXPECT_TRUE(values.apply({"280", "0.7", "100"}).empty());
    EXPECT_EQ(values.value("airspeed"), 280.0);
    EXPECT_EQ(values.value("fuel_flow_1"), 100.0 * 6.7);
    const auto all = values.values();
    EXPECT_EQ(quantities_of(all), (std::vector<std::string>{"airspeed", "mach", "fuel_flow_1", "max_speed"}));
    EXPECT_EQ(all.back().value, 0.82 * 280.0 / 0.7);
}

TEST(FeedValues, BadAnswersKeepTheValueAndWarnOncePerProperty) {
    FeedValues values = three_values();
    values.apply({"250", "0.4", "80"});

    // Each kind of bad answer: the value stays, one warning names the path.
    const struct {
        const char* answer;
        const char* warning;
    } cases[] = {
        {"", "feed: no value at /velocities/airspeed-kt (airspeed keeps its value)"},
        {"true", "feed: /velocities/airspeed-kt answers 'true', not a number (airspeed keeps its value)"},
        {"nan", "feed: /velocities/airspeed-kt answers 'nan', not a finite number: dropped (airspeed keeps its value)"},
        {"-inf", "feed: /velocities/airspeed-kt answers '-inf', not a finite number: dropped (airspeed keeps its value)"},
    };
    for (const auto& c : cases) {
        values.apply({"250", "0.4", "80"});
        EXPECT_EQ(values.apply({c.answer, "0.4", "80"}), std::vector<std::string>{c.warning});
        EXPECT_EQ(values.apply({c.answer, "0.4", "80"}), std::vector<std::string>{}) << "warned twice";
        EXPECT_EQ(values.value("airspeed"), 250.0);
    }

    // A good answer ends the episode: the next bad one warns again.
    EXPECT_TRUE(values.apply({"251", "0.4", "80"}).empty());
    EXPECT_EQ(values.apply({"", "0.4", "80"}).size(), 1u);
    // Another kind of bad answer warns too.
    EXPECT_EQ(values.apply({"nan", "0.4", "80"}).size(), 1u);
    EXPECT_EQ(values.value("airspeed"), 251.0);
}

TEST(FeedValues, ANumberMadeInfiniteByItsFactorIsDropped) {
    FeedValues values = three_values();
    values.apply({"250", "0.4", "80"});
    EXPECT_EQ(values.apply({"250", "0.4", "1e308"}),
              std::vector<std::string>{"feed: /engines/engine[0]/fuel-flow-gph answers '1e308', not a finite number: "
                                       "dropped (fuel_flow_1 keeps its value)"});
    EXPECT_EQ(values.value("fuel_flow_1"), 80.0 * 6.7);
}

TEST(FeedValues, AQuantityWithoutAGoodAnswerHasNoValue) {
    FeedValues values = three_values();
    EXPECT_EQ(values.apply({"", "0.4", "80"}).size(), 1u);  // a missing property warns from the start
    EXPECT_FALSE(values.value("airspeed"));
    EXPECT_EQ(quantities_of(values.values()), (std::vector<std::string>{"mach", "fuel_flow_1"}));  // no max_speed
}

TEST(FeedValues, HeldLinesAndValuesSetByTheHost) {
    FeedValues values = three_values();
    values.apply({"250", "0.4", "80"});
    values.set("airspeed", 260.0);
    values.apply({"250", "0.41", "80"}, {true, false, false});
    EXPECT_EQ(values.value("airspeed"), 260.0);
    EXPECT_EQ(values.value("mach"), 0.41);
    values.apply({"261", "0.41", "80"}, {false, false, false});
    EXPECT_EQ(values.value("airspeed"), 261.0);
}

}  // namespace
