// The panel window's keys and its lines about the live feed, tried without
// a window.
#include <gtest/gtest.h>
#include <windows.h>

#include <deque>
#include <string>
#include <vector>

#include "feed_lines.h"
#include "panel.h"
#include "meanings.h"
#include "window_controls.h"

namespace {

TEST(WindowControls, KeysChooseAndChangeValues) {
    host::Panel panel;
    host::WindowControls controls(panel);
    struct Case {
        std::vector<unsigned> keys;
        gauge::u32 token;
        double raw;
    };
    // Each case starts where the one before left the panel.
    const Case cases[] = {
        {{'1', VK_UP, VK_UP}, 61, 10},                    // airspeed, 5 knots a step
        {{VK_PRIOR}, 61, 60},                             // ten steps
        {{VK_DOWN, VK_HOME}, 61, 0},                      // Home: zero
        {{VK_DOWN}, 61, 0},                               // never below 0
        {{'2', VK_PRIOR, VK_UP}, 64, 0.11 * 20480},       // Mach, 0.01 a step
        {{'3', VK_UP}, 63, 5 * 128},                      // maximum speed in knots
        {{'4', VK_UP}, 116, 1},                           // command speed
        {{'5', VK_PRIOR}, 241, 16384 * 10 / 100.0},       // N1, all engines
        {{'E', 'E', VK_UP}, 171, 16384 * 11 / 100.0},     // N1 of engine 2 only
        {{'7', VK_UP}, 647, 50},                          // fuel flow, engine still 2
        {{'8', VK_UP}, 791, 1000},                        // fuel
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.keys));
        for (auto key : c.keys) EXPECT_TRUE(controls.key(key));
        EXPECT_NEAR(panel.simulation().value(c.token), c.raw, 1e-9);
    }
    EXPECT_EQ(panel.simulation().value(gauge::engine_n1_token(1)), 16384 * 10 / 100.0);  // engine 1 kept its N1
    EXPECT_EQ(panel.simulation().value(gauge::engine_fuel_flow_token(1)), 0.0);
    EXPECT_FALSE(controls.key('Q'));
}

TEST(WindowControls, FailureKeysToggleAndTheLinesShowEverything) {
    host::Panel panel;
    host::WindowControls controls(panel);
    panel.simulation().set(gauge::kIndicatedAirspeedToken, 250);
    panel.simulation().set(gauge::engine_n1_token(1), 16384 * 0.855);
    controls.key('F');
    controls.key('P');
    EXPECT_TRUE(panel.simulation().failures().failed(gauge::kAirspeedIndicatorFailure));
    EXPECT_TRUE(panel.simulation().failures().failed(3));
    controls.key('F');
    EXPECT_FALSE(panel.simulation().failures().failed(gauge::kAirspeedIndicatorFailure));

    controls.key('5');
    const auto lines = controls.lines();
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], " 1 Airspeed           250.0 kn");
    EXPECT_EQ(lines[4], ">5 N1 (all)           85.5   0.0   0.0   0.0 %");
    EXPECT_EQ(lines[8], "Failures: 3 (pitot_static)");
}

// Beside the panel: the feed's state, then its three newest messages, each
// on two lines of its own, broken at a blank and cut with "..." when longer.
TEST(WindowFeedLines, TheStateAndTheThreeNewestMessagesEachOnTwoLines) {
    const std::string state = "feed lost: 127.0.0.1:5401: no answer";
    struct Case {
        const char* what;
        std::deque<std::string> messages;  // oldest first
        std::vector<std::string> expected;  // after the state
    };
    const Case cases[] = {
        {"none yet", {}, {"  ", "  ", "  ", "  ", "  ", "  "}},
        {"three", {"feed lost", "feed resumed", "feed lost again"},
         {"  feed lost", "  ", "  feed resumed", "  ", "  feed lost again", "  "}},
        {"more than three: the newest", {"first", "second", "third", "fourth"},
         {"  second", "  ", "  third", "  ", "  fourth", "  "}},
        {"long: broken at a blank, then cut",
         {"feed: /engines/engine[0]/n1 answers 'true', not a number (n1_1 keeps its value)"},
         {"  feed: /engines/engine[0]/n1 ", "  answers 'true', not a num...", "  ", "  ", "  ", "  "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> expected = {state};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(host::feed_lines(state, c.messages, 30), expected);
    }
}

}  // namespace
