// The fed values: factors applied, bad answers kept away from the gauges,
// one warning for each property that starts answering badly.
#include <gtest/gtest.h>

#include <cmath>

#include "feed_map.h"
#include "feed_values.h"
#include "usual_feed.h"

namespace {

using live::AnswerKind;
using live::FeedValues;
using live::PropertyWarning;

// airspeed, mach and fuel flow (in gallons an hour times 6.7).
FeedValues three_values() {
    return FeedValues(test_support::parse_usual_feed_map("airspeed /velocities/airspeed-kt\n"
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

    // The map's own limits make the maximum speed, not the usual ones.
    FeedValues own(test_support::parse_usual_feed_map("airspeed /velocities/airspeed-kt\nmach /velocities/mach\nvmo 400\nmmo 0.6\n",
                                        "own.map"));
    own.apply({"280", "0.7"});
    EXPECT_EQ(own.values().back().value, 0.6 * 280.0 / 0.7);
    own.apply({"280", "0.2"});
    EXPECT_EQ(own.values().back().value, 400.0);
}

TEST(FeedValues, BadAnswersKeepTheValueAndWarnOncePerProperty) {
    FeedValues values = three_values();
    values.apply({"250", "0.4", "80"});

    // Each kind of bad answer: the value stays, one warning names the path,
    // the quantity and the answer as it came.
    const struct {
        std::string answer;
        AnswerKind kind;
    } cases[] = {
        {"", AnswerKind::empty},
        {"true", AnswerKind::not_number},
        {"-ERR unknown command", AnswerKind::not_number},
        {"nan", AnswerKind::not_finite},
        {"-inf", AnswerKind::not_finite},
        {std::string("\x1b[2J\0x", 6), AnswerKind::not_number},  // kept byte for byte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.answer));
        values.apply({"250", "0.4", "80"});
        const std::vector<PropertyWarning> warning = {{"/velocities/airspeed-kt", "airspeed", c.kind, c.answer}};
        EXPECT_EQ(values.apply({c.answer, "0.4", "80"}), warning);
        EXPECT_EQ(values.apply({c.answer, "0.4", "80"}), std::vector<PropertyWarning>{}) << "warned twice";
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
    const std::vector<PropertyWarning> warning = {
        {"/engines/engine[0]/fuel-flow-gph", "fuel_flow_1", AnswerKind::not_finite, "1e308"}};
    EXPECT_EQ(values.apply({"250", "0.4", "1e308"}), warning);
    EXPECT_EQ(values.value("fuel_flow_1"), 80.0 * 6.7);
}

TEST(FeedValues, AQuantityWithoutAGoodAnswerHasNoValue) {
    FeedValues values = three_values();
    EXPECT_EQ(values.apply({"", "0.4", "80"}).size(), 1u);  // a missing property warns from the start
    EXPECT_FALSE(values.value("airspeed"));
    EXPECT_EQ(quantities_of(values.values()), (std::vector<std::string>{"mach", "fuel_flow_1"}));  // no max_speed
}

// Only an answer that is a usable number counts as delivered: not a round
// of bad answers, not a value the host set itself.
TEST(FeedValues, DeliveredOnceAnAnswerIsAUsableNumber) {
    FeedValues values = three_values();
    EXPECT_FALSE(values.delivered());
    values.apply({"", "-ERR unknown command", "nan"});
    values.apply({"true", "0x", "1e308"});  // 1e308 x 6.7 is not finite
    values.set("airspeed", 250.0);
    EXPECT_FALSE(values.delivered());
    values.apply({"", "0.4", ""});
    EXPECT_TRUE(values.delivered());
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
