// Shared by the test programs: the built modules' paths and a panel with one
// freshly loaded gauge on it. The numbers the gauges and the host agree on
// (tokens, flags, failure keys, the settings file) are the frame's own
// names, from meanings.h.
#pragma once

#include <memory>
#include <string>

#include "meanings.h"
#include "panel.h"
#include "test_paths.h"

namespace test_support {

inline const char* const kCorvane = "Corvane";
inline const char* const kBrisolt = "Brisolt";

// A panel holding one gauge of a module loaded afresh: the module is loaded
// when the fixture is made and unloaded when it goes, so its static data
// starts as the module image holds it.
class FreshGauge {
public:
    // The gauge of a deliverable, "Corvane" from dist/Corvane.gau, drawn
    // at `draw_zoom`.
    explicit FreshGauge(const std::string& gauge_name, int draw_zoom = 1)
        : FreshGauge(gauge_name + ".gau", gauge_name, draw_zoom) {}
    // A gauge from any module in dist/, e.g. "fixtures/Testbed.gau".
    FreshGauge(const std::string& module_file, const std::string& gauge_name, int draw_zoom)
        : panel_(std::make_unique<host::Panel>()), gauge_(&panel_->place(dist_path(module_file), gauge_name)) {
        gauge_->set_draw_zoom(draw_zoom);
    }

    host::Panel& panel() { return *panel_; }
    host::Gauge& gauge() { return *gauge_; }
    host::SimulationState& simulation() { return panel_->simulation(); }

private:
    std::unique_ptr<host::Panel> panel_;
    host::Gauge* gauge_;
};

}  // namespace test_support
