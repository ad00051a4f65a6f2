// The speed bugs as the panel host draws them: each bug on the dial's rim at
// the bearing of its value on the airspeed scale, white for the reference
// bugs, red for the command bug, which follows token 116.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "corvane_on_panel.h"
#include "plain_picture.h"

namespace bug_tests {
namespace {

// The airspeed scale: a dial point and the knots at which a needle points there.
struct ScaleRow {
    double x, y, knots;
};
constexpr ScaleRow kScale[] = {
    {81, 19, 0}, {91, 10, 60}, {130, 156, 160}, {85, 166, 200},
    {33, 140, 250}, {17, 109, 300}, {59, 21, 450}, {74, 14, 600},
};
constexpr double kCentreX = 92;
constexpr double kCentreY = 88;

double direction_of(const ScaleRow& row) { return std::atan2(row.y - kCentreY, row.x - kCentreX); }

// The screen direction (radians, clockwise from +x) of a needle showing
// `knots`: between the directions of the two rows that enclose it, in
// proportion to where it lies between their values, the short way round.
double direction_for(double knots) {
    for (std::size_t i = 1; i < std::size(kScale); ++i) {
        if (knots > kScale[i].knots) continue;
        const double from = direction_of(kScale[i - 1]);
        double turn = direction_of(kScale[i]) - from;
        if (turn > std::numbers::pi) turn -= 2 * std::numbers::pi;
        if (turn <= -std::numbers::pi) turn += 2 * std::numbers::pi;
        return from + turn * (knots - kScale[i - 1].knots) / (kScale[i].knots - kScale[i - 1].knots);
    }
    return direction_of(kScale[std::size(kScale) - 1]);
}

// The gauge pixel on which pixel (image_x, image_y) of a needle's bitmap
// lands when the needle, turned about the dial centre, shows `knots`.
struct Pixel {
    int x, y;
};
Pixel where_drawn(double knots, const gauge::Needle& needle, double image_x, double image_y) {
    const double direction = direction_for(knots);
    const double along = image_x - needle.element.pivot.x;
    const double across = image_y - needle.element.pivot.y;
    return {static_cast<int>(std::lround(kCentreX + along * std::cos(direction) - across * std::sin(direction))),
            static_cast<int>(std::lround(kCentreY + along * std::sin(direction) + across * std::cos(direction)))};
}

// A point well inside each bug's shape: the reference bug's bar in its third
// row, the command bug's upper block.
constexpr double kReferenceBugInsideX = 10, kReferenceBugInsideY = 2;
constexpr double kCommandBugInsideX = 8, kCommandBugInsideY = 2;

bool is_white(host::Rgb c) { return c.r >= 190 && c.g >= 190 && c.b >= 190 && c.r - c.b < 12 && c.b - c.r < 12; }
bool is_red(host::Rgb c) { return c.r >= 200 && c.g <= 50 && c.b <= 50; }

std::string describe(host::Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

TEST(SpeedBugDrawing, EachBugRidesTheRimAtTheBearingOfItsValue) {
    WorkingFolder folder;
    CorvaneOnPanel corvane;
    corvane.simulation().set(kCommandSpeedToken, 450);
    corvane.gauge().start();
    // The reference bugs turn at most 6 degrees an update from their rest at 0 knots.
    for (int update = 0; update < 60; ++update) corvane.gauge().update();
    const host::Canvas frame = test_support::render_gauge(corvane.gauge());

    const auto bugs = corvane.reference_bug_needles();
    for (std::size_t i = 0; i < bugs.size(); ++i) {
        const Pixel at = where_drawn(kDefaultBugs[i], *bugs[i], kReferenceBugInsideX, kReferenceBugInsideY);
        const host::Rgb colour = frame.pixel(at.x, at.y);
        EXPECT_TRUE(is_white(colour)) << "bug " << i + 1 << " at " << at.x << ", " << at.y << ": " << describe(colour);
    }
    const gauge::Needle& command_bug = corvane.command_bug_needle();
    const Pixel at_450 = where_drawn(450, command_bug, kCommandBugInsideX, kCommandBugInsideY);
    EXPECT_TRUE(is_red(frame.pixel(at_450.x, at_450.y))) << describe(frame.pixel(at_450.x, at_450.y));

    // The command bug follows the host's command speed at once (no turn limit).
    corvane.simulation().set(kCommandSpeedToken, 100);
    corvane.gauge().update();
    const host::Canvas moved = test_support::render_gauge(corvane.gauge());
    const Pixel at_100 = where_drawn(100, command_bug, kCommandBugInsideX, kCommandBugInsideY);
    EXPECT_FALSE(is_red(frame.pixel(at_100.x, at_100.y))) << describe(frame.pixel(at_100.x, at_100.y));
    EXPECT_TRUE(is_red(moved.pixel(at_100.x, at_100.y))) << describe(moved.pixel(at_100.x, at_100.y));
    EXPECT_FALSE(is_red(moved.pixel(at_450.x, at_450.y))) << describe(moved.pixel(at_450.x, at_450.y));
}

TEST(SpeedBugDrawing, AClickedBugIsDrawnAtItsNewValue) {
    WorkingFolder folder;
    folder.write(kBugSettingsFile, "100 150 200 250 300");
    CorvaneOnPanel corvane;
    corvane.gauge().start();
    for (int update = 0; update < 60; ++update) corvane.gauge().update();
    const gauge::Needle& bug_3 = *corvane.reference_bug_needles()[2];
    const Pixel before = where_drawn(200, bug_3, kReferenceBugInsideX, kReferenceBugInsideY);
    ASSERT_TRUE(is_white(test_support::render_gauge(corvane.gauge()).pixel(before.x, before.y)));

    // Ten clicks: 10 knots, about 9 degrees, more than the bar is wide.
    for (int click = 0; click < 10; ++click) corvane.click(raise(3));
    for (int update = 0; update < 3; ++update) corvane.gauge().update();
    const host::Canvas frame = test_support::render_gauge(corvane.gauge());
    const Pixel after = where_drawn(210, bug_3, kReferenceBugInsideX, kReferenceBugInsideY);
    EXPECT_TRUE(is_white(frame.pixel(after.x, after.y))) << describe(frame.pixel(after.x, after.y));
    EXPECT_FALSE(is_white(frame.pixel(before.x, before.y))) << describe(frame.pixel(before.x, before.y));
}

}  // namespace
}  // namespace bug_tests
