// Short flights against the real gauges: what the gauges show at given steps
// of a script, frames of the panel, and failed instruments holding still.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "bench.h"

namespace {

using testbench::Bench;

// Corvane's chain: the pointers and bugs by their place in the tree.
constexpr int kMaxSpeedPointer = 7;
// The indices count places in Corvane's element tree, so they hold only while the module keeps its
// elements in this order; the reference bugs take the five places from kFirstReferenceBug to
// kFirstReferenceBug + 4.
constexpr int kAirspeedPointer = 8;
constexpr int kCommandBug = 9;
constexpr int kFirstReferenceBug = 10;

// Reads the needle values of the five reference bugs in tree order, so a test can compare a whole
// set of bugs with one vector after a step.
std::vector<double> reference_bugs(Bench& bench) {
    std::vector<double> values;
    for (int i = 0; i < 5; ++i) values.push_back(bench.element("Corvane", kFirstReferenceBug + i).needle_value);
    return values;
}

// The observer keys each sample by the script line of the step that just ran, so the expectations
// below read like the script's own line comments.
TEST(FlightWithGauges, ClicksAndValuesShowOnTheGaugesAtTheirSteps) {
    Bench bench;
    std::map<int, std::vector<double>> bugs_after_line;
    std::map<int, std::string> n1_text_after_line;
    host::FlightObserver observer;
    observer.after_step = [&](const host::Step& step) {
        if (!bench.runner.started()) return;
        bugs_after_line[step.line] = reference_bugs(bench);
        n1_text_after_line[step.line] = bench.element("Brisolt", 1).text();
    };
    // keep_running leaves the gauges installed after the last line so their elements can still be
    // read below; the Bench kills them when it goes.
    bench.run(
        "place Corvane.gau:Corvane at 0 0\n"   // 1
        "place Brisolt.gau:Brisolt\n"          // 2
        "set airspeed 140 command_speed 250 n1 50\n"  // 3
        "update 1\n"                           // 4
        "click Corvane 178 8 times 3\n"        // 5: raise bug 1 three times
        "update 1\n"                           // 6
        "click Corvane 178 8\n"                // 7: the fourth pushes bug 2
        "update 1\n"                           // 8
        "click Corvane 20 150\n"               // 9: raise the command bug
        "ramp n1 100 over 4\n",                // 10
        observer, true);

    const std::vector<double> defaults{153, 158, 164, 200, 240};
    EXPECT_EQ(bugs_after_line[4], defaults);
    // A click changes the bug's value; the needle shows it from the next update.
    EXPECT_EQ(bugs_after_line[5], defaults);
    // Three clicks on the same spot raised bug 1 by one knot each, from 153 to 156, and left the
    // other four alone.
    EXPECT_EQ(bugs_after_line[6], (std::vector<double>{156, 158, 164, 200, 240}));
    // The fourth click takes bug 1 to 157 and moves bug 2 from 158 to 159, while bugs 3 to 5 stay
    // put.
    EXPECT_EQ(bugs_after_line[8], (std::vector<double>{157, 159, 164, 200, 240}));
    ASSERT_EQ(bench.panel.simulation().key_events().size(), 1u);
    EXPECT_EQ(bench.panel.simulation().key_events()[0].event_id, 66037u);
    EXPECT_EQ(bench.panel.simulation().key_events()[0].value, 251);
    // The simulation takes the new command speed, and after the ramp's updates the command bug's
    // needle shows it too.
    EXPECT_EQ(bench.panel.simulation().value(gauge::kCommandSpeedToken), 251.0);
    EXPECT_EQ(bench.element("Corvane", kCommandBug).needle_value, 251.0);
    EXPECT_EQ(bench.element("Corvane", kAirspeedPointer).needle_value, 140.0);

    // N1 is written as three digits with leading zeros: 50 shows as "050", and the ramp's end at
    // 100 shows as "100".
    EXPECT_EQ(n1_text_after_line[4], "050");
    EXPECT_EQ(n1_text_after_line[10], "100");
}

TEST(FlightWithGauges, FramesShowThePanelAsDrawnAtTheirStep) {
    Bench bench;
    std::vector<host::Canvas> frames;
    host::FlightObserver observer;
    // Each frame step composes the whole panel from the layout at that moment, not only a single
    // gauge.
    observer.frame = [&](int, const std::string&, const host::Step&) { frames.push_back(bench.layout.compose()); };
    bench.run(
        "place Corvane.gau:Corvane at 0 0 width 166\n"
        "place Brisolt.gau:Brisolt at 400 20\n"
        "set airspeed 250 n1 100\n"
        "update 10\n"
        "frame\n",
        observer, true);
    ASSERT_EQ(frames.size(), 1u);
    const host::Canvas& panel = frames[0];
    // The panel reaches to Brisolt's right edge (x 400 plus its width of 178), and its height is
    // Corvane's 362 at scale 2, the taller of the two gauges.
    ASSERT_EQ(panel.width(), 400 + 178);
    ASSERT_EQ(panel.height(), 362);

    // Corvane, drawn twice as large, lies pixel for pixel as its frame; its
    // black corners and the space between the gauges show the panel.
    const host::Canvas& corvane = bench.panel.gauge("Corvane").frame();
    ASSERT_EQ(corvane.width(), 362);
    // Corvane's black pixels are left out of the composition and show the panel colour; every
    // other pixel is copied unchanged from the gauge's own frame.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{184, 176}, {60, 300}, {0, 0}, {361, 361}}) {
        const host::Rgb drawn = corvane.at(x, y);
        EXPECT_EQ(panel.at(x, y), drawn.is_black() ? host::kPanelColour : drawn) << x << ", " << y;
    }
    EXPECT_EQ(panel.at(0, 0), host::kPanelColour);
    // (380, 100) lies in the space between the gauges, and (400, 10) lies above Brisolt, whose top
    // is at y 20.
    EXPECT_EQ(panel.at(380, 100), host::kPanelColour);
    EXPECT_EQ(panel.at(400, 10), host::kPanelColour);
    // Brisolt at scale 1 at (400, 20).
    const host::Canvas& brisolt = bench.panel.gauge("Brisolt").frame();
    // At scale 1 a Brisolt pixel only moves by the slot's offset of (400, 20).
    for (auto [x, y] : std::vector<std::pair<int, int>>{{29, 40}, {100, 200}, {5, 5}})
        EXPECT_EQ(panel.at(400 + x, 20 + y), brisolt.at(x, y)) << x << ", " << y;
}

TEST(FlightWithGauges, AGaugeDrawnAtAWidthBetweenWholeZoomsIsScaledDown) {
    Bench bench;
    // A width of 124.5 is three quarters of the 166 that gave scale 2, so the scale is 1.5; the
    // gauge is drawn at the next whole zoom, 2, and then shrunk.
    bench.run("place Corvane.gau:Corvane at 0 0 width 124.5\nupdate 1\n", {}, true);
    const auto& slot = bench.layout.slot("Corvane");
    EXPECT_EQ(slot.scale, 1.5);
    EXPECT_EQ(slot.gauge->draw_zoom(), 2);
    const host::Canvas panel = bench.layout.compose();
    // Corvane measures 181 pixels at scale 1 (362 at scale 2), so at 1.5 it comes to 271.5, which
    // the layout makes 272.
    EXPECT_EQ(panel.width(), 272);
    EXPECT_EQ(panel.height(), 272);
    // The dial centre's pixel averages the zoomed frame around the same place.
    const host::Rgb centre = panel.at(138, 132);
    // The pixel is only required to differ from the panel colour, because averaging makes its
    // exact value depend on the frame around it.
    EXPECT_NE(centre, host::kPanelColour);
}

TEST(FlightWithGauges, AFailedKeyHoldsBothPointersUntilItIsCleared) {
    // Each failure key gets a fresh Bench, so a failure or a needle position cannot carry over
    // from one run to the next.
    for (const char* key : {"airspeed_indicator", "pitot_static"}) {
        SCOPED_TRACE(key);
        Bench bench;
        std::map<int, std::pair<double, double>> pointers_after_line;  // value, angle
        std::map<int, double> bug_after_line;
        host::FlightObserver observer;
        observer.after_step = [&](const host::Step& step) {
            if (!bench.runner.started()) return;
            const auto& airspeed = bench.element("Corvane", kAirspeedPointer);
            // Both value and angle are kept: the value shows whether the pointer took a new
            // reading, and the angle shows whether it moved at all.
            pointers_after_line[step.line] = {airspeed.needle_value, airspeed.needle_angle};
            bug_after_line[step.line] = bench.element("Corvane", kMaxSpeedPointer).needle_value;
        };
        const std::string script = std::string(
                                       "place Corvane.gau:Corvane\n"        // 1
                                       "set airspeed 100 max_speed 300\n"   // 2
                                       "update 3\n"                         // 3: still turning from rest
                                       "fail ") +
                                   key +
                                   "\n"                                     // 4
                                   "ramp airspeed 200 max_speed 340 over 10\n"  // 5
                                   "clear all\n"                            // 6
                                   "update 40\n";                           // 7
        bench.run(script, observer, true);
        // Frozen where it stood, part way through its turn.
        EXPECT_EQ(pointers_after_line[5], pointers_after_line[3]);
        EXPECT_EQ(pointers_after_line[5].first, 100.0);
        EXPECT_EQ(bug_after_line[5], 300.0);
        // Cleared: it follows the airspeed again.
        EXPECT_EQ(pointers_after_line[7].first, 200.0);
        // After the clear the forty updates let the pointer take the new airspeed and turn away
        // from the angle it was frozen at.
        EXPECT_NE(pointers_after_line[7].second, pointers_after_line[3].second);
        EXPECT_EQ(bug_after_line[7], 340.0);
    }
}

TEST(FlightWithGauges, FailuresLeaveElementsWithoutAFailureListAlone) {
    Bench bench;
    bench.run(
        "place Corvane.gau:Corvane\nplace Brisolt.gau:Brisolt\n"
        "fail 6\nfail 3\nset n1 50 command_speed 180\nupdate 2\n",
        {}, true);
    EXPECT_EQ(std::string(bench.element("Brisolt", 1).text()), "050");
    EXPECT_EQ(bench.element("Corvane", kCommandBug).needle_value, 180.0);
    // The first reference bug still stands at its default of 153, unaffected by the failures.
    EXPECT_EQ(bench.element("Corvane", kFirstReferenceBug).needle_value, 153.0);
}

}  // namespace
