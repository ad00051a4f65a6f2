/*
 * Turns a needle's nonlinearity table into parallel lists of row values and unwrapped angles, then
 * maps any value to an angle by linear interpolation between neighbouring rows. turn_toward limits
 * how far a needle may swing in one update.
 */
#include "needle_motion.h"

#include <cmath>
#include <numbers>

namespace host {

namespace {

// Bearing in degrees from the pivot to a table point, in (-180, 180]; with y down it grows
// clockwise, e.g. a point 10 right and 10 below gives 45.
double direction(gauge::Point from, const gauge::NonlinearityPoint& to) {
    return std::atan2(static_cast<double>(to.y - from.y), static_cast<double>(to.x - from.x)) * 180.0 /
           std::numbers::pi;
}

// The turn from one direction to the next, taken into (-180, 180].
double turn_between(double from, double to) {
    // fmod keeps the sign of `to - from`, so the result lies in (-360, 360) and the two folds
    // bring it into range, e.g. from 170 to -170: -340 becomes 20.
    double turn = std::fmod(to - from, 360.0);
    if (turn > 180.0) turn -= 360.0;
    if (turn <= -180.0) turn += 360.0;
    return turn;
}

}  // namespace

NeedleScale::NeedleScale(const gauge::Needle& needle) {
    const gauge::Point centre = needle.element.position;
    for (gauge::u32 row = 0; row < needle.table_rows; ++row) {
        const auto& point = needle.table[row];
        const double bearing = direction(centre, point);
        values_.push_back(point.value);
        // The first row keeps its raw bearing; each later row adds the short turn from the
        // previous bearing, so bearings 170 then -170 become 170 then 190.
        angles_.push_back(angles_.empty() ? bearing
                                          : angles_.back() + turn_between(direction(centre, needle.table[row - 1]),
                                                                           bearing));
    }
}

double NeedleScale::angle_of(double value) const {
    if (std::isnan(value)) return value;
    if (value <= values_.front()) return angles_.front();
    if (value >= values_.back()) return angles_.back();
    // The clamps above guarantee value < values_.back(), so this scan stops inside the vector.
    std::size_t upper = 1;
    while (values_[upper] < value) ++upper;  // values_[upper - 1] < value <= values_[upper]
    const double low = values_[upper - 1];
    const double high = values_[upper];
    // E.g. rows 0 and 100 at angles 10 and 50: value 25 gives share 0.25 and angle 20.
    const double share = (value - low) / (high - low);
    return angles_[upper - 1] + share * (angles_[upper] - angles_[upper - 1]);
}

double turn_toward(double current, double target, gauge::u32 turn_limit) {
    if (std::isnan(target)) return current;
    if (turn_limit == 0) return target;
    const double limit = static_cast<double>(turn_limit);
    const double turn = target - current;
    // E.g. current 10, target 30, limit 5 gives 15; within the limit the target is reached
    // exactly.
    if (turn > limit) return current + limit;
    if (turn < -limit) return current - limit;
    return target;
}

}  // namespace host
