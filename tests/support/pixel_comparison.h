// Pictures of gauges compared pixel for pixel: the fast frames a panel drew
// against the plain pictures, or a panel kept up to date against one
// composed whole.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "canvas.h"
#include "test_paths.h"

namespace test_support {

// The built module of a gauge: dist/NAME.gau, or for the fixture gauges
// (Testbed, Edges) dist/fixtures/NAME.gau.
inline std::string module_path(const std::string& gauge_name) {
    const bool fixture = gauge_name == "Testbed" || gauge_name == "Edges";
    return test_support::dist_path((fixture ? "fixtures/" : "") + gauge_name + ".gau");
}

// Whether two pictures are the same, pixel for pixel; else where the first
// difference lies and how many pixels differ.
inline ::testing::AssertionResult same_pixels(const host::Canvas& fast, const host::Canvas& plain) {
    if (fast.width() != plain.width() || fast.height() != plain.height())
        return ::testing::AssertionFailure() << "fast frame " << fast.width() << " x " << fast.height()
                                             << ", plain " << plain.width() << " x " << plain.height();
    if (fast == plain) return ::testing::AssertionSuccess();
    int differing = 0, first_x = -1, first_y = -1;
    for (int y = 0; y < fast.height(); ++y)
        for (int x = 0; x < fast.width(); ++x)
            if (!(fast.at(x, y) == plain.at(x, y)) && differing++ == 0) first_x = x, first_y = y;
    const host::Rgb a = fast.at(first_x, first_y), b = plain.at(first_x, first_y);
    return ::testing::AssertionFailure() << differing << " pixels differ, the first at (" << first_x << ", "
                                         << first_y << "): fast (" << int(a.r) << ", " << int(a.g) << ", "
                                         << int(a.b) << "), plain (" << int(b.r) << ", " << int(b.g) << ", "
                                         << int(b.b) << ")";
}

}  // namespace test_support
