// Convex outlines: where a turned needle can draw, row by row.
#pragma once

#include <vector>

namespace host {

struct Corner {
    double x;
    double y;
};

// The convex hull of `points`, corner after corner (Andrew's monotone chain).
std::vector<Corner> convex_hull(std::vector<Corner> points);

// Where each canvas row's pixel centres (at y = centres[row] on the gauge)
// cross a convex outline: rows[row - first_row] is widened to reach the
// lowest and highest x at which that line meets the outline's edges.
void outline_rows(const std::vector<Corner>& outline, const double* centres, int zoom, int first_row,
                  std::vector<Corner>& rows);

}  // namespace host
