// A gauge on a panel of its own, drawn by the panel's fast renderer at a
// zoom, whose frames are compared with the plain renderer's pictures.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "canvas.h"
#include "gauge_test_support.h"
#include "pixel_comparison.h"
#include "panel.h"
#include "plain_picture.h"

namespace renderer_test {

using test_support::module_path;
using test_support::same_pixels;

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
