// A panel, its layout and a flight runner whose module folder is dist/, for
// the test bench's tests. Corvane starts with its default bugs: the settings
// file a former flight left in the working folder is removed first. The
// bench cleans up after itself: gauges a flight left running are killed when
// it goes, and the settings file their kill writes is removed.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <exception>
#include <string>

#include "flight_runner.h"
#include "meanings.h"
#include "panel.h"
#include "panel_layout.h"

namespace testbench {

struct Bench {
    Bench() { std::remove(gauge::kBugSettingsFile); }
    ~Bench() {
        try {
            runner.kill_gauges();
        } catch (const std::exception& error) {
            ADD_FAILURE() << "killing the gauges the flight left running: " << error.what();
        }
        std::remove(gauge::kBugSettingsFile);
    }
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    host::Panel panel;
    host::PanelLayout layout{panel};
    // The bench runs each cycle itself: the panel's update, generate and draw.
    host::FlightRunner runner{layout, [this] { panel.cycle(); }, GAUGE_DIST_DIR};

    void run(const std::string& text, const host::FlightObserver& observer = {}, bool keep_running = false) {
        runner.run(host::parse_flight_script(text, "flight.txt"), observer, keep_running);
    }

    host::ElementState& element(const std::string& gauge, int index) {
        return panel.gauge(gauge).tree().elements().at(index);
    }
};

}  // namespace testbench
