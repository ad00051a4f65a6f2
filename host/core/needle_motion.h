// Where a needle points and how it gets there.
//
// Angles are in degrees, measured in screen coordinates (y down) from the +x
// axis, so they grow clockwise; a needle bitmap drawn along +x from its pivot
// is turned by exactly this angle. Along a scale the angles are "unwrapped":
// each row's angle follows the previous one by the turn (less than a half
// turn either way) that leads from one to the other, so a scale that runs
// almost a full circle keeps its gap between the last and the first row, and
// a needle that moves between two unwrapped angles always travels along the
// scale, never across that gap.
#pragma once

#include <vector>

#include "records.h"

namespace host {

class NeedleScale {
public:
    // The needle's nonlinearity table, seen from its `position`.
    explicit NeedleScale(const gauge::Needle& needle);

    // The unwrapped angle at which the needle shows `value`: between the two
    // neighbouring rows whose values enclose it, in proportion to where it
    // lies between them. A value below the first row rests on the first row,
    // one above the last row on the last row. NaN for a value that is not a
    // number.
    double angle_of(double value) const;

    // The angle of the first row: where a needle rests before it has moved.
    double rest_angle() const { return angles_.front(); }
    const std::vector<double>& row_angles() const { return angles_; }

private:
    std::vector<double> values_;
    std::vector<double> angles_;
};

// One update's move from `current` toward `target` (both unwrapped angles of
// one scale), by at most `turn_limit` degrees; a limit of 0 reaches the
// target at once. A target that is not a number leaves the needle where it is.
double turn_toward(double current, double target, gauge::u32 turn_limit);

}  // namespace host
