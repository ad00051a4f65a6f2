// Drawing order, the hidden bit, black transparency, strips through masks,
// zoom, and what plot_elements keeps of a frame.
#include <vector>

#include "element_kinds.h"
#include "testbed.h"

namespace {

using namespace testbed;

// The testbed is drawn once with the panel shown and once with it hidden through kHideToken. Only
// the pixel at (25, 100) is expected to differ between the two. The child's marker pixels at x 38
// and 42 stay drawn either way, so hiding an element removes only its own pixels.
TEST(Drawing, ChildrenOverParentsHiddenElementLeavesItsChildrenInView) {
    struct Case {
        bool hidden;
        host::Rgb panel_pixel;  // (25, 100): the panel alone
    };
    for (const Case c : {Case{false, kPanel}, Case{true, kBackground}}) {
        SCOPED_TRACE(c.hidden ? "panel hidden" : "panel shown");
        TestbedGauge testbed;
        testbed.set(kHideToken, c.hidden ? 1.0 : 0.0);
        // A cycle must run before frame() is read, because the frame stays empty until the first
        // draw, as the last test in this file checks.
        testbed.cycles(1);
        const host::Canvas canvas = testbed.gauge().frame();
        EXPECT_EQ(canvas.pixel(25, 100), c.panel_pixel);
        EXPECT_EQ(canvas.pixel(38, 100), kMarker) << "the child over its parent";
        EXPECT_EQ(canvas.pixel(42, 100), kMarker) << "the child beyond its parent";
        EXPECT_EQ(canvas.pixel(21, 91), kBackground) << "black is transparent with draw-flag bit 1";
        EXPECT_EQ(canvas.pixel(35, 95), (host::Rgb{0, 0, 0})) << "black is drawn without draw-flag bit 1";
        EXPECT_EQ(canvas.pixel(0, 0), kBackground);
    }
}

// The window is ten rows tall, y 90 to 99, starting at x 70. Column 0 is black in the mask and
// keeps the background, while columns 1 to 7 show strip row first_row + row.
TEST(Drawing, StripShowsTheRowsOfItsValueThroughItsMask) {
    struct Case {
        double value;
        int first_row;  // strip row at the window's top
    };
    // The expected rows follow value / 30 × (40 − 10): 15 gives row 15, and 7.5 gives 7.5, which
    // is drawn as row 8. Values outside 0 to 30 are held at row 0 or row 30.
    const std::vector<Case> cases = {
        {0.0, 0},     // minimum: the strip's top rows
        {30.0, 30},   // maximum: strip height 40 - mask height 10 rows down
        {15.0, 15},   // linear between
        {7.5, 8},     // a half row rounds to the row below
        {-7.0, 0},    // below the range: held at the top
        {45.0, 30},   // above the range: held at the bottom
    };
    // One testbed serves every case, so each later value must redraw the strip over the previous
    // one rather than only draw it the first time.
    TestbedGauge testbed;
    for (const auto& c : cases) {
        SCOPED_TRACE("value " + std::to_string(c.value));
        testbed.set(kStripToken, c.value);
        testbed.cycles(1);
        const host::Canvas canvas = testbed.gauge().frame();
        for (int row = 0; row < 10; ++row) {
            EXPECT_EQ(canvas.pixel(70, 90 + row), kBackground) << "a black mask pixel hides the strip, row " << row;
            for (int column = 1; column < 8; ++column)
                ASSERT_EQ(canvas.pixel(70 + column, 90 + row), strip_row(c.first_row + row))
                    << "window column " << column << ", row " << row
                    << (row == 3 ? " (red in the mask: the strip shows, not the mask)" : "");
        }
        // Rows 89 and 100 lie just outside the ten-row window, so the strip must not spill past
        // its mask.
        EXPECT_EQ(canvas.pixel(72, 89), kBackground) << "nothing above the window";
        EXPECT_EQ(canvas.pixel(72, 100), kBackground) << "nothing below the window";
    }
}

// The result is the value's fraction of the range given by the second and third arguments, times
// the fourth. For example, 2.5 in 0 to 10 gives 0.25 × 140 = 35. A value past either end gives the
// nearest end, and an empty range or NaN gives 0.
TEST(Drawing, StripOffsetFollowsTheLinearRuleOnEitherAxis) {
    EXPECT_DOUBLE_EQ(host::strip_offset(0.0, 0.0, 10.0, 140), 0.0);
    EXPECT_DOUBLE_EQ(host::strip_offset(10.0, 0.0, 10.0, 140), 140.0);
    EXPECT_DOUBLE_EQ(host::strip_offset(2.5, 0.0, 10.0, 140), 35.0);
    EXPECT_DOUBLE_EQ(host::strip_offset(1.0, 0.0, 0.0, 140), 0.0) << "an empty range moves nothing";
    EXPECT_DOUBLE_EQ(host::strip_offset(20000.0, 0.0, 18022.0, 40), 40.0);
    EXPECT_DOUBLE_EQ(host::strip_offset(-5.0, 0.0, 18022.0, 40), 0.0);
    EXPECT_DOUBLE_EQ(host::strip_offset(std::nan(""), 0.0, 10.0, 140), 0.0);
}

// The 200 × 140 gauge drawn at zoom 3 becomes 600 × 420. Each sampled pixel (x, y) of the zoom-1
// picture must fill the whole 3 × 3 block starting at (3x, 3y).
TEST(Drawing, ZoomEnlargesEveryGaugePixelAndKeepsNeedlesOnTheirBearing) {
    TestbedGauge testbed;
    testbed.set(kStripToken, 12.0);
    testbed.set(kFreeNeedleToken, 20.0);  // 45 degrees
    testbed.cycles(1);
    const host::Canvas one = test_support::render_gauge(testbed.gauge(), 1);
    const host::Canvas three = test_support::render_gauge(testbed.gauge(), 3);
    ASSERT_EQ(three.width(), 600);
    ASSERT_EQ(three.height(), 420);
    for (auto [x, y] : std::vector<std::pair<int, int>>{{25, 100}, {38, 100}, {21, 91}, {35, 95}, {73, 93}, {77, 99}})
        for (int dy = 0; dy < 3; ++dy)
            for (int dx = 0; dx < 3; ++dx) EXPECT_EQ(three.pixel(3 * x + dx, 3 * y + dy), one.pixel(x, y));
    // A value of 20 puts the free needle at 45 degrees, so a sample 24 out along that bearing must
    // be near the needle colour. At 65 degrees the same sample must be background.
    EXPECT_TRUE(close_to(pixel_along(three, kFreeCentre, 45.0, 24, 3), kNeedle, 24));
    EXPECT_EQ(pixel_along(three, kFreeCentre, 65.0, 24, 3), kBackground);
    EXPECT_THROW(test_support::render_gauge(testbed.gauge(), 0), host::HostError);
}

// The testbed is built with draw zoom 2, so the kept frame must match the plain renderer's picture
// at zoom 2.
TEST(Drawing, PlotElementsKeepsTheFrameItDrewAtItsDrawZoom) {
    TestbedGauge testbed(2);
    EXPECT_TRUE(testbed.gauge().frame().empty()) << "nothing drawn before the first draw";
    testbed.set(kHideToken, 1.0);
    testbed.cycles(1);
    const host::Canvas drawn = testbed.gauge().frame();
    EXPECT_EQ(drawn, test_support::render_gauge(testbed.gauge(), 2));

    // Changing the gauge after the draw leaves the frame as drawn.
    testbed.set(kHideToken, 0.0);
    // update() runs without a draw, so frame() must still hold the picture from the last draw, not
    // one reflecting the new kHideToken value.
    testbed.gauge().update();
    EXPECT_EQ(testbed.gauge().frame(), drawn);
}

}  // namespace
