// Needles: direction from the nonlinearity table, turn limit per update, and
// the path along the scale, checked on the host's angle and on drawn pixels.
#include <vector>

#include "needle_motion.h"
#include "testbed.h"

namespace {

using namespace testbed;

// The needle lies along its angle: its bar is under the point 24 pixels out
// (the bar is 30 long), while 20 degrees to either side and past its tip
// there is only background.
void expect_needle_points(const host::Canvas& canvas, gauge::Point centre, double degrees, int zoom = 1) {
    EXPECT_TRUE(close_to(pixel_along(canvas, centre, degrees, 24, zoom), kNeedle, 24))
        << "needle body at " << degrees << " degrees: " << pixel_along(canvas, centre, degrees, 24, zoom);
    EXPECT_TRUE(close_to(pixel_along(canvas, centre, degrees, 28, zoom), kNeedle, 60))
        << "needle tip at " << degrees << " degrees: " << pixel_along(canvas, centre, degrees, 28, zoom);
    for (double aside : {-20.0, 20.0})
        EXPECT_EQ(pixel_along(canvas, centre, degrees + aside, 24, zoom), kBackground)
            << "beside the needle at " << degrees + aside << " degrees";
    EXPECT_EQ(pixel_along(canvas, centre, degrees, 32, zoom), kBackground) << "past the tip at " << degrees;
}

struct DirectionCase {
    double value;
    double degrees;  // clockwise from +x on screen
};

TEST(Needle, PointsBetweenTheTwoRowsThatEncloseItsValue) {
    const std::vector<DirectionCase> cases = {
        {0.0, -90.0},                              // first row: straight up
        {5.0, -45.0},                              // halfway from up to right
        {7.5, -22.5},
        {10.0, 0.0},                               // second row: right
        {20.0, 45.0},                              // halfway from right to down
        {35.0, 135.0},                             // halfway from down to left
        {45.0, (180.0 + kLastRowAngle) / 2},       // halfway from left to the last row
        {50.0, kLastRowAngle},                     // last row
        {-10.0, -90.0},                            // below the table: rests on the first row
        {70.0, kLastRowAngle},                     // above the table: rests on the last row
    };
    TestbedGauge testbed;
    for (const auto& c : cases) {
        SCOPED_TRACE("value " + std::to_string(c.value));
        testbed.set(kFreeNeedleToken, c.value);
        testbed.cycles(1);
        auto& needle = testbed.element(gauge::kNeedle, 0);
        EXPECT_DOUBLE_EQ(needle.needle_value, c.value);
        EXPECT_NEAR(needle.needle_angle, c.degrees, 1e-9);
        expect_needle_points(testbed.gauge().frame(), kFreeCentre, c.degrees);
    }
}

TEST(Needle, StartsAtRestOnTheFirstRowAndTurnsAtMostItsLimitPerUpdate) {
    TestbedGauge testbed;
    auto& limited = testbed.element(gauge::kNeedle, 1);
    EXPECT_DOUBLE_EQ(limited.needle_angle, -90.0) << "at rest before the first update";
    expect_needle_points(testbed.frame(), kLimitedCentre, -90.0);

    testbed.set(kLimitedNeedleToken, 10.0);  // the row pointing right, 90 degrees on
    for (int update = 1; update <= 12; ++update) {
        testbed.cycles(1);
        const double expected = std::min(-90.0 + 10.0 * update, 0.0);
        EXPECT_NEAR(limited.needle_angle, expected, 1e-9) << "after update " << update;
        if (update == 3 || update == 12) expect_needle_points(testbed.gauge().frame(), kLimitedCentre, expected);
    }
}

TEST(Needle, TravelsAlongTheScaleNeverAcrossTheGapBetweenLastAndFirstRow) {
    TestbedGauge testbed;
    auto& limited = testbed.element(gauge::kNeedle, 1);
    testbed.set(kLimitedNeedleToken, 50.0);
    testbed.cycles(40);
    ASSERT_NEAR(limited.needle_angle, kLastRowAngle, 1e-9);

    // From the last row back to the first: about 9.5 degrees the short way
    // across the gap, but the needle goes back all along the scale.
    testbed.set(kLimitedNeedleToken, 0.0);
    testbed.cycles(1);
    EXPECT_NEAR(limited.needle_angle, kLastRowAngle - 10.0, 1e-9);
    expect_needle_points(testbed.gauge().frame(), kLimitedCentre, kLastRowAngle - 10.0);

    double previous = limited.needle_angle;
    bool passed_down = false, passed_right = false;
    for (int update = 0; update < 40; ++update) {
        testbed.cycles(1);
        EXPECT_LE(limited.needle_angle, previous);
        EXPECT_GE(limited.needle_angle, previous - 10.0 - 1e-9);
        passed_down |= std::abs(limited.needle_angle - 90.0) <= 5.0;
        passed_right |= std::abs(limited.needle_angle) <= 5.0;
        previous = limited.needle_angle;
    }
    EXPECT_TRUE(passed_down && passed_right) << "the needle went down and right on its way back up";
    EXPECT_NEAR(limited.needle_angle, -90.0, 1e-9);

    // The free needle (no turn limit) jumps, but also to the same bearing.
    testbed.set(kFreeNeedleToken, 50.0);
    testbed.cycles(1);
    EXPECT_NEAR(testbed.element(gauge::kNeedle, 0).needle_angle, kLastRowAngle, 1e-9);
}

TEST(Needle, ScaleUnwrapsRowDirectionsAlongItsTravel) {
    // A scale that runs counter-clockwise, crossing the +x axis.
    gauge::NonlinearityPoint rows[] = {{10, 1, 0.0, 0.0}, {10, -1, 1.0, 0.0}, {0, -10, 2.0, 0.0}};
    gauge::Needle needle{};
    needle.element.position = {0, 0};
    needle.table = rows;
    needle.table_rows = 3;
    host::NeedleScale scale(needle);
    const double small = std::atan2(1.0, 10.0) * 180.0 / std::numbers::pi;
    EXPECT_NEAR(scale.angle_of(0.0), small, 1e-12);
    EXPECT_NEAR(scale.angle_of(1.0), -small, 1e-12);
    EXPECT_NEAR(scale.angle_of(2.0), -90.0, 1e-12);
    EXPECT_NEAR(scale.angle_of(0.5), 0.0, 1e-12);
    EXPECT_TRUE(std::isnan(scale.angle_of(std::nan(""))));
    EXPECT_DOUBLE_EQ(host::turn_toward(5.0, std::nan(""), 6), 5.0) << "a value that is not a number holds the needle";
    EXPECT_DOUBLE_EQ(host::turn_toward(5.0, -100.0, 0), -100.0);
    EXPECT_DOUBLE_EQ(host::turn_toward(5.0, -100.0, 6), -1.0);
    EXPECT_DOUBLE_EQ(host::turn_toward(5.0, 8.0, 6), 8.0);
}

TEST(Needle, IsSmoothAtItsEdges) {
    // At -30 degrees the bar's edges cross pixels at a slant: filtering
    // gives pixels between needle and background colour there, not a jagged
    // either-or edge.
    TestbedGauge testbed;
    testbed.set(kFreeNeedleToken, 20.0 / 3.0);  // two thirds of the way from up to right
    testbed.cycles(1);
    const double degrees = testbed.element(gauge::kNeedle, 0).needle_angle;
    const host::Canvas canvas = testbed.gauge().frame();
    int blended = 0;
    for (double distance = 4; distance < 28; distance += 1)
        for (double side : {-2.0, 2.0}) {
            const double radians = degrees * std::numbers::pi / 180.0;
            const double x = kFreeCentre.x + 0.5 + distance * std::cos(radians) - side * std::sin(radians);
            const double y = kFreeCentre.y + 0.5 + distance * std::sin(radians) + side * std::cos(radians);
            const host::Rgb colour = canvas.pixel(static_cast<int>(x), static_cast<int>(y));
            if (colour != kBackground && colour != kNeedle) ++blended;
        }
    EXPECT_GT(blended, 10);
}

}  // namespace
