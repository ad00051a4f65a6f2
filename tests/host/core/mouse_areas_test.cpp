// Mouse areas: a click reaches the innermost area's handler, regions and
// areas answer help ids and cursors, and nothing is called after the list
// is unregistered.
#include <vector>

#include "testbed.h"

namespace {

using namespace testbed;

struct ClickCase {
    int x, y;
    int handler;  // 0: no handler is called
    const char* why;
};

TEST(Mouse, ClickCallsTheHandlerOfTheInnermostAreaThere) {
    const std::vector<ClickCase> cases = {
        {15, 65, 1, "an area of the whole-gauge region"},
        {10, 60, 1, "the area's top-left pixel"},
        {40, 65, 0, "just right of that area"},
        {55, 65, 0, "a help region without areas"},
        {75, 75, 2, "an area lying over part of a sibling region"},
        {135, 75, 3, "an area inside a nested region"},
        {145, 75, 3, "two overlapping areas: the first listed"},
        {155, 75, 4, "the second area where only it lies"},
        {195, 5, 5, "an area that reaches past the gauge's edge, inside the gauge"},
        {199, 19, 5, "its last pixel inside the gauge"},
        {205, 5, 0, "the same area past the gauge's edge"},
        {-1, 65, 0, "left of the gauge"},
    };
    TestbedGauge testbed;
    auto& simulation = testbed.panel().simulation();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        simulation.clear_key_events();
        EXPECT_EQ(testbed.gauge().click(c.x, c.y) != nullptr, c.handler != 0);
        if (c.handler == 0) {
            EXPECT_TRUE(simulation.key_events().empty());
            continue;
        }
        // The handler is passed the click's gauge pixel.
        ASSERT_EQ(simulation.key_events().size(), 1u);
        EXPECT_EQ(simulation.key_events()[0].event_id, 70000u + c.handler);
        EXPECT_EQ(simulation.key_events()[0].value, c.x * 1000 + c.y);
    }
}

TEST(Mouse, RegionsGiveHelpIdsAndAreasTheirCursors) {
    struct Case {
        int x, y;
        gauge::u32 help_id;
        gauge::s32 cursor;
    };
    const std::vector<Case> cases = {
        {5, 5, 0, -1},       // the whole-gauge region: no help, no cursor
        {15, 65, 0, 1},      // area 1
        {55, 65, 777, -1},   // help region
        {75, 75, 777, 2},    // area 2 over the help region
        {125, 65, 888, -1},  // nested region
        {145, 75, 888, 1},   // the first listed of two overlapping areas
        {155, 75, 888, 2},
        {205, 5, 0, -1},     // outside the gauge
    };
    TestbedGauge testbed;
    const host::MouseAreas* areas = testbed.gauge().mouse_areas();
    ASSERT_NE(areas, nullptr);
    for (const auto& c : cases) {
        EXPECT_EQ(areas->help_id_at(c.x, c.y), c.help_id) << c.x << ", " << c.y;
        EXPECT_EQ(areas->cursor_at(c.x, c.y), c.cursor) << c.x << ", " << c.y;
    }
}

TEST(Mouse, NothingIsCalledAfterTheListIsUnregistered) {
    TestbedGauge testbed;
    testbed.cycles(1);
    ASSERT_TRUE(testbed.gauge().click(15, 65));
    testbed.panel().simulation().clear_key_events();
    testbed.gauge().kill();  // unregisters the list, then kills the elements
    EXPECT_FALSE(testbed.gauge().click(15, 65));
    EXPECT_FALSE(testbed.gauge().click(75, 75));
    EXPECT_TRUE(testbed.panel().simulation().key_events().empty());
}

}  // namespace
