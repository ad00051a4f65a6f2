/*
 * Computes the convex hull of a set of corners, then finds where each canvas row's centre line
 * crosses the outline's edges.
 */
#include "convex_outline.h"

#include <algorithm>

#include "drawing_precision.h"

namespace host {

std::vector<Corner> convex_hull(std::vector<Corner> points) {
    // Sorting by x, then y, is what lets the two passes below build the lower and upper chains.
    std::sort(points.begin(), points.end(),
              [](const Corner& a, const Corner& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (points.size() < 3) return points;
    // This is the cross product of o→a and o→b. A value of 0 or less means a clockwise turn or
    // collinear points, and such a middle point is popped.
    auto turn = [](const Corner& o, const Corner& a, const Corner& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    // Twice the point count bounds the chain, even before any point is popped.
    std::vector<Corner> hull(2 * points.size());
    std::size_t k = 0;
    for (const Corner& point : points) {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], point) <= 0) --k;
        hull[k++] = point;
    }
    // The upper pass walks back from the second-to-last point. `lower` keeps it from popping into
    // the finished lower chain.
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    // The upper pass ends on the first point again, so that duplicate is dropped.
    hull.resize(k - 1);
    return hull;
}

void outline_rows(const std::vector<Corner>& outline, const double* centres, int zoom, int first_row,
                  std::vector<Corner>& rows) {
    const int last_row = first_row + static_cast<int>(rows.size()) - 1;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Corner& a = outline[i];
        const Corner& b = outline[(i + 1) % outline.size()];
        // The rows whose centre line lies within the edge's height.
        const int from = std::max(first_row, ceil_int(std::min(a.y, b.y) * zoom - 0.5));
        const int to = std::min(last_row, floor_int(std::max(a.y, b.y) * zoom - 0.5));
        if (from > to) continue;
        // A level edge can meet at most the one row whose centre equals its y, and there it
        // reaches both of its ends.
        if (a.y == b.y) {
            Corner& ends = rows[from - first_row];
            ends.x = std::min({ends.x, a.x, b.x});
            ends.y = std::max({ends.y, a.x, b.x});
            continue;
        }
        const double slope = (b.x - a.x) / (b.y - a.y);
        for (int row = from; row <= to; ++row) {
            const double x = a.x + slope * (centres[row] - a.y);
            Corner& ends = rows[row - first_row];
            ends.x = std::min(ends.x, x);
            ends.y = std::max(ends.y, x);
        }
    }
}

}  // namespace host
