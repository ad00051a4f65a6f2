// Geometry of the airspeed dial that the gauge's records fix: the pivot, the
// scale table the pointers turn on, and the window interiors behind the drums.
#pragma once

#include <cmath>
#include <vector>

inline constexpr double kPi = 3.14159265358979323846;

inline constexpr int kPivotX = 92;
inline constexpr int kPivotY = 88;

struct ScaleRow {
    int x, y;
    double knots;
};

// Dial points the pointers aim at for the given knots, in ascending order.
inline constexpr ScaleRow kScale[8] = {
    {81, 19, 0},    {91, 10, 60},   {130, 156, 160}, {85, 166, 200},
    {33, 140, 250}, {17, 109, 300}, {59, 21, 450},   {74, 14, 600},
};

// Direction from the pivot to (x, y), degrees clockwise from straight up, 0 to 360.
inline double bearing_to(int x, int y) {
    double b = std::atan2(static_cast<double>(x - kPivotX), static_cast<double>(kPivotY - y)) * 180.0 / kPi;
    return b < 0 ? b + 360.0 : b;
}

// Bearing the pointer takes for `knots`: between the directions of the two
// enclosing rows, in proportion to the knots (clockwise, no row gap is more
// than a half-turn), so a mark drawn here lies under the pointer.
inline double bearing_for_knots(double knots) {
    int i = 0;
    while (i < 6 && knots > kScale[i + 1].knots) ++i;
    const double from = bearing_to(kScale[i].x, kScale[i].y);
    const double to = bearing_to(kScale[i + 1].x, kScale[i + 1].y);
    const double turn = std::fmod(to - from + 360.0, 360.0);
    const double t = (knots - kScale[i].knots) / (kScale[i + 1].knots - kScale[i].knots);
    return std::fmod(from + t * turn, 360.0);
}

// A window interior: a union of pixel rectangles, bounds inclusive.
struct PixelRect {
    int x0, y0, x1, y1;
};

struct WindowShape {
    std::vector<PixelRect> parts;

    bool contains(int x, int y) const {
        for (const PixelRect& r : parts)
            if (x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1) return true;
        return false;
    }
};

// The Mach cover lies at (73, 50), 36 x 29, and its patch is the Mach window
// interior: all its columns in rows 5 to 24, from column 18 in the top five
// rows and from column 19 in the bottom four, so the right part, with the
// hundredths drum (96, 51, 11 x 28), is taller than the left part with the
// tenths drum (78, 58, 11 x 14).
inline constexpr int kMachCoverX = 73;
inline constexpr int kMachCoverY = 50;
inline constexpr int kMachCoverWidth = 36;
inline constexpr int kMachCoverHeight = 29;

inline WindowShape mach_window() {
    constexpr int x0 = kMachCoverX, y0 = kMachCoverY;
    constexpr int x1 = x0 + kMachCoverWidth - 1, y1 = y0 + kMachCoverHeight - 1;
    return {{{x0, y0 + 5, x1, y1 - 4}, {x0 + 18, y0, x1, y0 + 4}, {x0 + 19, y1 - 3, x1, y1}}};
}

// The knots window, stepped like the Mach window: a lower left part round
// the hundreds (70, 111) and tens (86, 111) drums, 11 x 14 each, and a
// taller right part round the units drum (101, 104), 11 x 28.
inline WindowShape knots_window() {
    return {{{65, 108, 113, 127}, {99, 103, 113, 131}}};
}
