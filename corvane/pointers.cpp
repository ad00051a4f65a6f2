// The airspeed pointer and the striped maximum-speed pointer, their scales
// and failure lists, and the callbacks that keep their values on the scale.
#include "corvane.h"

namespace corvane {

namespace {

// Both pointers fail with the airspeed instruments (keys 6 and 3, action 1).
struct FailureList {
    FailureRecord rows[3];
};
constexpr FailureList kPointerFailures = {{
    {.key = 6, .action = 1, .reserved = 0},
    {.key = 3, .action = 1, .reserved = 0},
    {.key = 0, .action = 0, .reserved = 0},
}};

constexpr double kLowestKnots = kDialScale.rows[0].value;
constexpr double kHighestKnots = kDialScale.rows[kDialScaleRows - 1].value;

// The knots that a pointer shows for its variable, which counts
// kUnitsPerKnot to the knot, kept within the scale's ends. Both comparisons
// are strict, so the ends themselves pass unchanged.
template <int kUnitsPerKnot>
double GAUGE_CALL knots_on_scale(GaugeVariable* source) {
    double knots = source->value;
    if constexpr (kUnitsPerKnot != 1) knots = knots / static_cast<double>(kUnitsPerKnot);
    if (knots < kLowestKnots) knots = kLowestKnots;
    if (knots > kHighestKnots) knots = kHighestKnots;
    return knots;
}

constexpr NeedleValueCallback airspeed_needle_value = knots_on_scale<1>;
constexpr NeedleValueCallback max_speed_needle_value = knots_on_scale<128>;

constinit DialScale airspeed_scale = kDialScale;
constinit DialScale max_speed_scale = kDialScale;
constinit FailureList airspeed_needle_failures = kPointerFailures;
constinit FailureList max_speed_needle_failures = kPointerFailures;

constinit Element* max_speed_needle_children[] = {&airspeed_needle.element, nullptr};

}  // namespace

// Maximum allowed airspeed, 128 to the knot (token 63).
constinit Needle max_speed_needle = {
    .element = {
        .kind = kNeedle,
        .image_id = 2010,
        .position = kDialCentre,
        .pivot = {5, 5},
        .gauge = &gauge_header,
        .children = max_speed_needle_children,
        .failures = max_speed_needle_failures.rows,
        .draw_flags = 7,
    },
    .source = {.token = 63},
    .value_callback = max_speed_needle_value,
    .needle_words = {0, 0, 0, 79, 5},
    .table = max_speed_scale.rows,
    .table_rows = kDialScaleRows,
    .turn_limit = 6,
};

// Indicated airspeed in knots (token 61). Its children are the speed bugs.
constinit Element* airspeed_needle_children[] = {&command_bug_needle.element, nullptr};
constinit Needle airspeed_needle = {
    .element = {
        .kind = kNeedle,
        .image_id = 2000,
        .position = kDialCentre,
        .pivot = {5, 5},
        .gauge = &gauge_header,
        .children = airspeed_needle_children,
        .failures = airspeed_needle_failures.rows,
        .draw_flags = 7,
    },
    .source = {.token = 61},
    .value_callback = airspeed_needle_value,
    .needle_words = {0, 0, 0, 79, 5},
    .table = airspeed_scale.rows,
    .table_rows = kDialScaleRows,
    .turn_limit = 6,
};

}  // namespace corvane
