/*
 * Builds the script that the shown panel flies: the file at `path`, or, for an empty path, the
 * built-in two-gauge text parsed under the name "(default panel)". The script is accepted only
 * when one of its steps places a gauge.
 */
#include "shown_panel.h"

#include "host_error.h"

namespace host {

namespace {

// Both gauges side by side at cruise.
const char kDefaultPanel[] =
    "place Corvane.gau:Corvane at 0 0\n"
    "place Brisolt.gau:Brisolt\n"
    "set airspeed 250 max_speed 340 mach 0.45 command_speed 250\n"
    "set n1 85 n2 90 fuel_flow 900 fuel 36000\n";

}  // namespace

FlightScript shown_panel_script(const std::string& path) {
    const FlightScript script =
        path.empty() ? parse_flight_script(kDefaultPanel, "(default panel)") : load_flight_script(path);
    bool places = false;
    // Any single place step is enough, wherever it stands in the script.
    for (const auto& step : script.steps) places = places || step.kind == StepKind::kPlace;
    if (!places) throw HostError(path + ": the script places no gauge (a script places one with 'place')");
    return script;
}

}  // namespace host
