// Brisolt's help regions as the host probes them once the module has
// installed and registered its mouse-area list: each of the four regions
// gives its help id over its whole box and nothing one pixel past any of its
// edges. Brisolt has no click areas, so no point shows a cursor or calls
// anything.
#include <gtest/gtest.h>

#include <string>

#include "engine_display.h"

using namespace brisolt_test;

namespace {

constexpr gauge::u32 kN1Help = 43809;
constexpr gauge::u32 kFuelFlowHelp = 43816;
constexpr gauge::u32 kN2Help = 43810;
constexpr gauge::u32 kFuelAndEnduranceHelp = 43543;

struct Probe {
    const char* where;
    int x, y;
    gauge::u32 help_id;
};

// Each region's box as x, y, width, height: the N1 row 23, 20, 131, 40; the
// fuel-flow row 23, 81, 131, 40; the N2 row 23, 142, 131, 40; the two bottom
// readouts 4, 190, 169, 25. Inside: the top-left and bottom-right pixels of
// each box and one in its middle. Outside: one pixel past each edge, level
// with the middle of that edge, so every box's x, y, width and height is
// pinned on its own.
const Probe kProbes[] = {
    {"N1 top-left", 23, 20, kN1Help},
    {"N1 bottom-right", 153, 59, kN1Help},
    {"N1 middle", 88, 40, kN1Help},
    {"left of N1", 22, 40, 0},
    {"right of N1", 154, 40, 0},
    {"above N1", 88, 19, 0},
    {"below N1", 88, 60, 0},

    {"fuel flow top-left", 23, 81, kFuelFlowHelp},
    {"fuel flow bottom-right", 153, 120, kFuelFlowHelp},
    {"fuel flow middle", 88, 100, kFuelFlowHelp},
    {"left of fuel flow", 22, 100, 0},
    {"right of fuel flow", 154, 100, 0},
    {"above fuel flow", 88, 80, 0},
    {"below fuel flow", 88, 121, 0},

    {"N2 top-left", 23, 142, kN2Help},
    {"N2 bottom-right", 153, 181, kN2Help},
    {"N2 middle", 88, 162, kN2Help},
    {"left of N2", 22, 162, 0},
    {"right of N2", 154, 162, 0},
    {"above N2", 88, 141, 0},
    {"below N2", 88, 182, 0},

    {"fuel and endurance top-left", 4, 190, kFuelAndEnduranceHelp},
    {"fuel and endurance bottom-right", 172, 214, kFuelAndEnduranceHelp},
    {"fuel and endurance middle", 88, 202, kFuelAndEnduranceHelp},
    {"left of fuel and endurance", 3, 202, 0},
    {"right of fuel and endurance", 173, 202, 0},
    {"above fuel and endurance", 88, 189, 0},
    {"below fuel and endurance", 88, 215, 0},

    // The whole-gauge region carries no help of its own.
    {"top-left corner of the gauge", 0, 0, 0},
    {"bottom-right corner of the gauge", 177, 235, 0},
};

TEST(HelpRegions, EachRegionGivesItsHelpIdInsideAndNothingPastItsEdges) {
    EngineDisplay display;
    display.gauge().start();
    const host::MouseAreas* areas = display.gauge().mouse_areas();
    ASSERT_NE(areas, nullptr);
    ASSERT_TRUE(areas->registered);
    for (const Probe& probe : kProbes) {
        SCOPED_TRACE(std::string(probe.where) + " (" + std::to_string(probe.x) + ", " + std::to_string(probe.y) + ")");
        EXPECT_EQ(areas->help_id_at(probe.x, probe.y), probe.help_id);
        EXPECT_EQ(areas->cursor_at(probe.x, probe.y), -1);
        EXPECT_EQ(areas->area_at(probe.x, probe.y), nullptr);
    }
}

}  // namespace
