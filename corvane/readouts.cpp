// The knots and Mach drum readouts: five digit drums that roll like a
// mechanical counter, and the update that smooths the readings and turns
// them into drum positions.
//
// A drum position runs from 0 to 10 in the strip's own order, which counts
// down (0, 9, 8 ... 1, 0 from the top), so digit d is stored as 10 - d. Each
// unit of position moves the strip by one 14-row digit cell.
#include "corvane.h"

namespace corvane {

namespace {

// Module state, 0 at load and never reset, so a new install after a kill
// goes on from the values the last update left.
double filtered_knots;      // smoothed airspeed, 0 to 999
double filtered_mach_x10;   // smoothed Mach number x 10, 0 or more
double knots_hundreds_pos;
double knots_tens_pos;
double knots_units_pos;
double mach_tenths_pos;
double mach_hundredths_pos;

// Each reading moves the shown value a tenth of the way toward it, except
// that a shown value of exactly 0 takes the reading as it is. A reading that
// is not a finite number (NaN, an infinity) leaves the shown value as it
// was: taken in, it would make the shown value NaN, and the smoothing could
// never leave NaN again, so one bad sample would freeze every drum.
constexpr double kSmoothingSteps = 10.0;
constexpr double kHighestKnots = 999.0;
constexpr double kMachScale = kMachUnitsPerMach / 10.0;  // units of the Mach variable to a tenth of Mach
constexpr double kCoverBelowMachX10 = 4.0; // the Mach window is covered below Mach 0.4

// A number of 0 or more split into its whole part (truncated toward zero)
// and its fraction.
struct Split {
    double whole;
    double fraction;
};

Split split(double x) {
    // Doubles from 2^52 up have no fraction bits; below that the 64-bit
    // integer conversion truncates exactly.
    const double whole = x < 4503599627370496.0 ? static_cast<double>(static_cast<long long>(x)) : x;
    return {whole, x - whole};
}

// While the drum below rolls from 9 to 10 (its fraction above 0.9), a drum
// rolls on with it by the same amount: its digit grows by U - 9, written as
// digit - (1 - fraction) x 10 + 1.
double rolled_on(double digit, double lower_fraction) {
    return digit - (1.0 - lower_fraction) * 10.0 + 1.0;
}

double smoothed(double shown, double reading) {
    if (!__builtin_isfinite(reading)) return shown;
    if (shown != 0.0) return shown + (reading - shown) / kSmoothingSteps;
    return reading;
}

void update_knots() {
    double knots = airspeed_var.value;
    // Before the test for a finite reading: +infinity is taken as 999.
    if (knots > kHighestKnots) knots = kHighestKnots;
    filtered_knots = smoothed(filtered_knots, knots);
    if (filtered_knots < 0.0) filtered_knots = 0.0;

    const Split hundreds = split(filtered_knots / 100.0);
    const Split tens = split(hundreds.fraction * 10.0);
    double h = hundreds.whole;
    double t = tens.whole;
    if (hundreds.fraction > 0.9 && tens.fraction > 0.9) h = rolled_on(h, tens.fraction);
    if (tens.fraction > 0.9) t = rolled_on(t, tens.fraction);
    const double u = tens.fraction * 10.0;

    knots_hundreds_pos = 10.0 - h;
    knots_tens_pos = 10.0 - t;
    knots_units_pos = 10.0 - u;
}

void update_mach() {
    const double mach_x10 = mach_var.value / kMachScale;
    filtered_mach_x10 = smoothed(filtered_mach_x10, mach_x10);
    if (filtered_mach_x10 < 0.0) filtered_mach_x10 = 0.0;

    // Below Mach 0.4 the cover stays and the drums under it keep their last
    // positions.
    if (filtered_mach_x10 < kCoverBelowMachX10) {
        mach_cover_image.element.draw_flags &= ~kHiddenFlag;
        return;
    }
    mach_cover_image.element.draw_flags |= kHiddenFlag;
    const Split tenths = split(filtered_mach_x10);
    double m = tenths.whole;
    if (tenths.fraction > 0.9) m = rolled_on(m, tenths.fraction);
    mach_tenths_pos = 10.0 - m;
    mach_hundredths_pos = 10.0 - tenths.fraction * 10.0;
}

// A drum's y callback: hands the host the position the last update stored.
template <const double* kPosition>
double GAUGE_CALL stored_position(u32) {
    return *kPosition;
}

constexpr AxisCallback knots_hundreds_strip_value = stored_position<&knots_hundreds_pos>;
constexpr AxisCallback knots_tens_strip_value = stored_position<&knots_tens_pos>;
constexpr AxisCallback knots_units_strip_value = stored_position<&knots_units_pos>;
constexpr AxisCallback mach_tenths_strip_value = stored_position<&mach_tenths_pos>;
constexpr AxisCallback mach_hundredths_strip_value = stored_position<&mach_hundredths_pos>;

// The drums' x callback. Their x range is empty, so this value moves nothing.
double GAUGE_CALL strip_x_value(u32) { return 1.0; }

// A digit drum: `strip` seen through its window (the mask, bitmap strip + 3)
// whose top-left corner lies at `window`, rolled by `position` over the
// y range 0 to 10.
constexpr MovingImage digit_drum(s32 strip, Point window, AxisCallback position, Element** children) {
    return {
        .element = {
            .kind = kMovingImage,
            .image_id = strip,
            .position = window,
            .pivot = {0, 0},
            .gauge = &gauge_header,
            .children = children,
            .failures = nullptr,
            .draw_flags = kOverlayDrawFlags,
        },
        .source_x = {.token = kNoToken},
        .callback_x = strip_x_value,
        .min_x = 0.0,
        .max_x = 0.0,
        .source_y = {.token = kNoToken},
        .callback_y = position,
        .min_y = 0.0,
        .max_y = 10.0,
    };
}

// Strip 3000: eleven 14-row cells seen one at a time. Strip 3010: the same
// cells with half a digit above and below, seen 28 rows at a time, for the
// rolling right-hand digits.
constexpr s32 kDigitStrip = 3000;
constexpr s32 kRollingDigitStrip = 3010;

constinit Element* mach_hundredths_children[] = {&mach_tenths_strip.element, nullptr};
constinit Element* mach_tenths_children[] = {&knots_units_strip.element, nullptr};
constinit Element* knots_units_children[] = {&knots_tens_strip.element, nullptr};
constinit Element* knots_tens_children[] = {&knots_hundreds_strip.element, nullptr};
constinit Element* knots_hundreds_children[] = {&mach_cover_image.element, nullptr};

}  // namespace

constinit MovingImage mach_hundredths_strip =
    digit_drum(kRollingDigitStrip, {96, 51}, mach_hundredths_strip_value, mach_hundredths_children);
constinit MovingImage mach_tenths_strip =
    digit_drum(kDigitStrip, {78, 58}, mach_tenths_strip_value, mach_tenths_children);
constinit MovingImage knots_units_strip =
    digit_drum(kRollingDigitStrip, {101, 104}, knots_units_strip_value, knots_units_children);
constinit MovingImage knots_tens_strip =
    digit_drum(kDigitStrip, {86, 111}, knots_tens_strip_value, knots_tens_children);
constinit MovingImage knots_hundreds_strip =
    digit_drum(kDigitStrip, {70, 111}, knots_hundreds_strip_value, knots_hundreds_children);

void update_readouts() {
    update_knots();
    update_mach();
}

}  // namespace corvane
