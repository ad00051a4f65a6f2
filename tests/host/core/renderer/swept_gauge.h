// A gauge on a panel of its own, drawn by the panel's fast renderer at a
// zoom, whose frames are compared with the plain renderer's pictures.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "canvas.h"
#include "gauge_test_support.h"
#include "panel.h"
#include "plain_picture.h"

namespace renderer_test {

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

class SweptGauge {
public:
    SweptGauge(const std::string& gauge_name, int zoom)
        : panel_(std::make_unique<host::Panel>()), gauge_(&panel_->place(module_path(gauge_name), gauge_name)),
          zoom_(zoom) {
        gauge_->set_draw_zoom(zoom);
    }

    host::Panel& panel() { return *panel_; }
    host::Gauge& gauge() { return *gauge_; }
    host::SimulationState& simulation() { return panel_->simulation(); }
    void set(std::uint32_t token, double value) { panel_->simulation().set(token, value); }
    int zoom() const { return zoom_; }

    // One update cycle (update, generate and draw, drawn by the fast
    // renderer); then the frame it drew against the plain picture.
    ::testing::AssertionResult cycle_and_compare() {
        if (!gauge_->installed()) gauge_->start();
        else panel_->cycle();
        return same_pixels(gauge_->frame(), test_support::render_gauge(*gauge_, zoom_));
    }

private:
    std::unique_ptr<host::Panel> panel_;
    host::Gauge* gauge_;
    int zoom_;
};

}  // namespace renderer_test
