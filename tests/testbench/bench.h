// A panel, its layout and a flight runner whose module folder is dist/, for
// the test bench's tests. Corvane starts with its default bugs: the settings
// file a former flight left in the working folder is removed first.
#pragma once

#include <cstdio>
#include <string>

#include "flight_runner.h"
#include "panel.h"
#include "panel_layout.h"

namespace testbench {

struct Bench {
    Bench() { std::remove("737aspdbugs.txt"); }

    host::Panel panel;
    host::PanelLayout layout{panel};
    host::FlightRunner runner{layout, GAUGE_DIST_DIR};

    void run(const std::string& text, const host::FlightObserver& observer = {}, bool keep_running = false) {
        runner.run(host::parse_flight_script(text, "flight.txt"), observer, keep_running);
    }

    host::ElementState& element(const std::string& gauge, int index) {
        return panel.gauge(gauge).tree().elements().at(index);
    }
};

}  // namespace testbench
