// The airspeed pointer and the striped maximum-speed pointer, their scales
// and failure lists, and the callbacks that keep their values on the scale.
#include "corvane.h"

namespace corvane {

namespace {

// Both pointers freeze with the airspeed instruments: when the indicator
// itself fails, and when the pitot-static system is blocked.
struct FailureList {
    FailureRecord rows[3];
};
constexpr FailureList kPointerFailures = {{
    {.key = kAirspeedIndicatorFailure, .action = kFreezeAction, .reserved = 0},
    {.key = kPitotStaticFailure, .action = kFreezeAction, .reserved = 0},
    {.key = 0, .action = 0, .reserved = 0},
}};

constexpr double kLowestKnots = kDialScale.rows[0].value;
constexpr double kHighestKnots = kDialScale.rows[kDialScaleRows - 1].value;

// The knots that a pointer shows for its variable, which counts
// kUnitsPerKnot to the knot, kept within the scale's ends. Both comparisons
// are strict, so the ends themselves pass unchanged.
template <double kUnitsPerKnot>
double GAUGE_CALL knots_on_scale(GaugeVariable* source) {
    double knots = source->value;
    if constexpr (kUnitsPerKnot != 1.0) knots = knots / kUnitsPerKnot;
    if (knots < kLowestKnots) knots = kLowestKnots;
    if (knots > kHighestKnots) knots = kHighestKnots;
    return knots;
}

constexpr NeedleValueCallback airspeed_needle_value = knots_on_scale<1.0>;
constexpr NeedleValueCallback max_speed_needle_value = knots_on_scale<kMaxSpeedUnitsPerKnot>;

constinit DialScale airspeed_scale = kDialScale;
constinit DialScale max_speed_scale = kDialScale;
constinit FailureList airspeed_needle_failures = kPointerFailures;
constinit FailureList max_speed_needle_failures = kPointerFailures;

constinit Element* max_speed_needle_children[] = {&airspeed_needle.element, nullptr};

// A pointer turning about the dial centre on its disc at (5, 5), following
// `token` through `callback`, failing with the airspeed instruments.
constexpr Needle pointer(s32 image_id, u32 token, NeedleValueCallback callback, DialScale& scale,
                         FailureList& failures, Element** children) {
    return {
        .element = {
            .kind = kNeedle,
            .image_id = image_id,
            .position = kDialCentre,
            .pivot = {5, 5},
            .gauge = &gauge_header,
            .children = children,
            .failures = failures.rows,
            .draw_flags = kOverlayDrawFlags,
        },
        .source = {.token = token},
        .value_callback = callback,
        .needle_words = {0, 0, 0, 79, 5},
        .table = scale.rows,
        .table_rows = kDialScaleRows,
        .turn_limit = 6,
    };
}

}  // namespace

// Maximum allowed airspeed.
constinit Needle max_speed_needle = pointer(2010, kMaxSpeedToken, max_speed_needle_value, max_speed_scale,
                                            max_speed_needle_failures, max_speed_needle_children);

// Indicated airspeed. Its children are the speed bugs.
constinit Element* airspeed_needle_children[] = {&command_bug_needle.element, nullptr};
constinit Needle airspeed_needle = pointer(2000, kIndicatedAirspeedToken, airspeed_needle_value, airspeed_scale,
                                           airspeed_needle_failures, airspeed_needle_children);

}  // namespace corvane
