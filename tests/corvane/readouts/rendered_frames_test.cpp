// Corvane as the panel host draws it: the digits in the drum windows, the
// pointers on their marks, the Mach cover, and whole frames compared with
// reference images drawn from the real artwork.
#include <cmath>
#include <cstdlib>
#include <ostream>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include "corvane_chain.h"
#include "png_writer.h"
#include "plain_picture.h"

namespace host {
inline std::ostream& operator<<(std::ostream& out, Rgb colour) {
    return out << "(" << int(colour.r) << ", " << int(colour.g) << ", " << int(colour.b) << ")";
}
}  // namespace host

namespace corvane_test {
namespace {

constexpr gauge::Point kDialCentre{92, 88};
constexpr int kCellRows = 14;

// Enough updates for a pointer at its turn limit of 6 degrees to come from
// its rest position anywhere on the scale (almost a full turn).
constexpr int kSettlingUpdates = 60;

struct Reading {
    double knots;      // token 61
    double max_speed;  // token 63, 128 to the knot
    double mach_token; // token 64, Mach x 20480
};

class RenderedFrames : public CorvaneTest {
protected:
    // Loads the reading, then updates until the pointers have come to rest.
    host::Canvas settle(const Reading& reading) {
        set(kIndicatedAirspeedToken, reading.knots);
        set(kMaxSpeedToken, reading.max_speed);
        set(kMachToken, reading.mach_token);
        gauge().start();
        for (int i = 1; i < kSettlingUpdates; ++i) fresh.panel().cycle();
        return test_support::render_gauge(gauge());
    }

    // The digit a drum window shows, found as the strip cell that the drawn
    // window matches best (the middle 14 rows of a 28-row window), with the
    // mean difference per colour value of that best match.
    struct ShownDigit {
        int digit;
        double mean_difference;
    };
    ShownDigit shown_digit(const host::Canvas& frame, Link drum) {
        const host::ElementState& state = link(drum);
        const gauge::Point window = state.element->position;
        const int first_row = (state.mask.height() - kCellRows) / 2;
        const host::Bitmap& dial = link(kDial).image;
        ShownDigit best{-1, 1e9};
        for (int cell = 0; cell <= 10; ++cell) {
            double difference = 0;
            for (int row = 0; row < kCellRows; ++row)
                for (int x = 0; x < state.mask.width(); ++x) {
                    const int gauge_x = window.x + x, gauge_y = window.y + first_row + row;
                    const host::Rgb drawn = frame.pixel(gauge_x, gauge_y);
                    // The strip's black is transparent: the dial's window shows there.
                    host::Rgb expected = state.image.at(x, first_row + cell * kCellRows + row);
                    if (expected.is_black()) expected = dial.at(gauge_x, gauge_y);
                    difference += std::abs(drawn.r - expected.r) + std::abs(drawn.g - expected.g) +
                                  std::abs(drawn.b - expected.b);
                }
            difference /= 3.0 * kCellRows * state.mask.width();
            // The strip's cells read 0, 9, 8 ... 1, 0 from the top.
            if (difference < best.mean_difference) best = {(10 - cell) % 10, difference};
        }
        return best;
    }

    // The drawn pixel `distance` gauge pixels from the dial centre toward
    // the dial point `toward`.
    static host::Rgb pixel_toward(const host::Canvas& frame, gauge::Point toward, double distance) {
        const double dx = toward.x - kDialCentre.x, dy = toward.y - kDialCentre.y;
        const double length = std::hypot(dx, dy);
        const double x = kDialCentre.x + 0.5 + distance * dx / length;
        const double y = kDialCentre.y + 0.5 + distance * dy / length;
        return frame.pixel(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
    }
};

bool is_yellow(host::Rgb c) { return c.r > 150 && c.g > 150 && c.b < 80; }
bool is_red(host::Rgb c) { return c.r > 150 && c.g < 90 && c.b < 90; }
bool is_white(host::Rgb c) { return c.r > 180 && c.g > 180 && c.b > 180; }

// --- Digits in the windows.

struct DigitsCase {
    const char* name;
    Reading reading;
    int hundreds, tens, units, mach_tenths, mach_hundredths;
};

void PrintTo(const DigitsCase& c, std::ostream* os) { *os << c.name; }

class WindowDigits : public RenderedFrames, public ::testing::WithParamInterface<DigitsCase> {};

TEST_P(WindowDigits, ShowTheSpeedAndMach) {
    const DigitsCase& c = GetParam();
    const host::Canvas frame = settle(c.reading);
    const struct {
        Link drum;
        int digit;
    } windows[] = {{kKnotsHundreds, c.hundreds},   {kKnotsTens, c.tens},
                   {kKnotsUnits, c.units},         {kMachTenths, c.mach_tenths},
                   {kMachHundredths, c.mach_hundredths}};
    for (const auto& window : windows) {
        if (window.digit < 0) continue;
        const ShownDigit shown = shown_digit(frame, window.drum);
        EXPECT_EQ(shown.digit, window.digit) << "drum link " << window.drum;
        // Whole digits stand square in their windows, drawn as the strip has them.
        EXPECT_LT(shown.mean_difference, 1.0) << "drum link " << window.drum;
    }
}

// Pointers at 0 to about 100 knots and from about 450 knots up lie across
// the Mach window; those cases read the knots window only (-1: not read).
INSTANTIATE_TEST_SUITE_P(
    Corvane, WindowDigits,
    ::testing::Values(DigitsCase{"k253_mach_78", {253.0, 43520.0, 15974.4}, 2, 5, 3, 7, 8},
                      DigitsCase{"k140_mach_40", {140.0, 43520.0, 8192.0}, 1, 4, 0, 4, 0},
                      DigitsCase{"k310_mach_98", {310.0, 43520.0, 20070.4}, 3, 1, 0, 9, 8},
                      DigitsCase{"k085", {85.0, 43520.0, 0.0}, 0, 8, 5, -1, -1},
                      DigitsCase{"k999", {1200.0, 43520.0, 0.0}, 9, 9, 9, -1, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The Mach cover.

struct CoverCase {
    const char* name;
    double mach_token;
    bool covered;
};

void PrintTo(const CoverCase& c, std::ostream* os) { *os << c.name; }

class MachCover : public RenderedFrames, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(MachCover, HidesTheMachWindowBelowMach0_4AndNeverThePointers) {
    const CoverCase& c = GetParam();
    const host::Canvas frame = settle({250.0, 43520.0, c.mach_token});

    // Every drawn pixel of the cover's patch is on the frame exactly when
    // the window is covered.
    const host::ElementState& cover = link(kMachCover);
    int patch_pixels = 0, shown = 0;
    for (int y = 0; y < cover.image.height(); ++y)
        for (int x = 0; x < cover.image.width(); ++x) {
            if (cover.image.at(x, y).is_black()) continue;
            ++patch_pixels;
            if (frame.pixel(cover.element->position.x + x, cover.element->position.y + y) == cover.image.at(x, y))
                ++shown;
        }
    ASSERT_GT(patch_pixels, 0);
    if (c.covered) {
        EXPECT_EQ(shown, patch_pixels);
    } else {
        EXPECT_LT(shown, patch_pixels / 4) << "the drums show through the uncovered window";
    }

    // The pointers below the cover in the tree are drawn either way, so the
    // airspeed pointer's yellow tip lies on the 250 mark.
    EXPECT_TRUE(is_yellow(pixel_toward(frame, {33, 140}, 55.0))) << pixel_toward(frame, {33, 140}, 55.0);
}

INSTANTIATE_TEST_SUITE_P(Corvane, MachCover,
                         ::testing::Values(CoverCase{"mach_0_3", 6144.0, true}, CoverCase{"mach_0_395", 8089.6, true},
                                           CoverCase{"mach_0_4", 8192.0, false},
                                           CoverCase{"mach_0_785", 16076.8, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The pointers on their marks.

struct MarksCase {
    const char* name;
    double airspeed;
    gauge::Point airspeed_mark;  // the scale's dial point for these knots
    double max_speed;
    gauge::Point max_speed_mark;
};

void PrintTo(const MarksCase& c, std::ostream* os) { *os << c.name; }

class PointerMarks : public RenderedFrames, public ::testing::WithParamInterface<MarksCase> {};

TEST_P(PointerMarks, ComeToRestOnTheScalePoints) {
    const MarksCase& c = GetParam();
    const host::Canvas frame = settle({c.airspeed, c.max_speed * 128.0, 0.0});
    // The airspeed pointer's yellow tip, about 45 to 68 pixels out, on the
    // line to its mark.
    for (double distance : {48.0, 52.0, 56.0, 60.0})
        EXPECT_TRUE(is_yellow(pixel_toward(frame, c.airspeed_mark, distance)))
            << "airspeed pointer at " << distance << ": " << pixel_toward(frame, c.airspeed_mark, distance);
    // The striped pointer's red and white bar on the line to its own mark.
    int red = 0, white = 0;
    for (double distance = 15.0; distance <= 65.0; distance += 1.0) {
        const host::Rgb seen = pixel_toward(frame, c.max_speed_mark, distance);
        red += is_red(seen);
        white += is_white(seen);
    }
    EXPECT_GE(red, 8) << "red stripes toward the maximum-speed mark";
    EXPECT_GE(white, 8) << "white stripes toward the maximum-speed mark";
}

INSTANTIATE_TEST_SUITE_P(
    Corvane, PointerMarks,
    ::testing::Values(MarksCase{"a160_m300", 160.0, {130, 156}, 300.0, {17, 109}},
                      MarksCase{"a200_m450", 200.0, {85, 166}, 450.0, {59, 21}},
                      MarksCase{"a250_m160", 250.0, {33, 140}, 160.0, {130, 156}},
                      MarksCase{"a300_m200", 300.0, {17, 109}, 200.0, {85, 166}},
                      MarksCase{"a450_m250", 450.0, {59, 21}, 250.0, {33, 140}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Whole frames against reference images.
//
// The references are frames of this host drawn from the module's real
// artwork. Set CORVANE_WRITE_REFERENCES=1 to draw them anew (after a change
// of the artwork or of the drawing), then look at them before committing.
// A colour value may differ from the reference by 1: that allows the
// rounding of the pointers' filtered edge pixels to change, while every
// fault the comparison is there to catch (a wrong or misplaced digit, a
// pointer a degree off, the cover in the wrong state) changes whole runs
// of pixels by far more.

constexpr int kColourTolerance = 1;

struct FrameCase {
    const char* name;
    Reading reading;
};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class ReferenceFrames : public RenderedFrames, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(ReferenceFrames, MatchTheReferenceImage) {
    const FrameCase& c = GetParam();
    const host::Canvas frame = settle(c.reading);
    const std::string reference =
        test_support::source_path("tests/corvane/readouts/reference/" + std::string(c.name) + ".png");
    if (std::getenv("CORVANE_WRITE_REFERENCES")) {
        host::write_png(frame, reference);
        GTEST_SKIP() << "wrote " << reference;
    }

    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load(reference.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr) << reference << ": " << stbi_failure_reason();
    int differing = 0, first_x = -1, first_y = -1;
    if (width == frame.width() && height == frame.height()) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const stbi_uc* expected = pixels + 3 * (y * width + x);
                const host::Rgb drawn = frame.at(x, y);
                if (std::abs(drawn.r - expected[0]) > kColourTolerance ||
                    std::abs(drawn.g - expected[1]) > kColourTolerance ||
                    std::abs(drawn.b - expected[2]) > kColourTolerance) {
                    if (differing++ == 0) first_x = x, first_y = y;
                }
            }
    }
    stbi_image_free(pixels);
    ASSERT_EQ(width, frame.width()) << reference;
    ASSERT_EQ(height, frame.height()) << reference;
    if (differing) {
        const std::string actual = "corvane_readouts_" + std::string(c.name) + "_actual.png";
        host::write_png(frame, actual);
        ADD_FAILURE() << differing << " pixels differ from " << reference << ", the first at (" << first_x
                      << ", " << first_y << "); the frame drawn is in the build folder as " << actual;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Corvane, ReferenceFrames,
    ::testing::Values(
        // 253 knots at Mach .78 under a maximum speed of 340 knots.
        FrameCase{"k253_mach_78", {253.0, 43520.0, 15974.4}},
        // 140 knots, maximum 300, Mach .3 under the cover.
        FrameCase{"k140_covered", {140.0, 38400.0, 6144.0}},
        // 199.5 knots and Mach .795: every drum half-way through its roll.
        FrameCase{"k199_5_rolling", {199.5, 32000.0, 16281.6}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvane_test
