/*
 * Prepares a flight that a view shows and clicks. It loads the given script or a built-in
 * two-gauge panel, paces it at the simulator's rate unless told otherwise, and runs in the
 * settings folder or the current one. The constructor then connects, flies the script's steps and
 * starts the gauges.
 */
#include "shown_flight.h"

#include "host_error.h"

namespace host {

namespace {

// Both gauges side by side at cruise.
const char kDefaultPanel[] =
    "place Corvane.gau:Corvane at 0 0\n"
    "place Brisolt.gau:Brisolt\n"
    "set airspeed 250 max_speed 340 mach 0.45 command_speed 250\n"
    "set n1 85 n2 90 fuel_flow 900 fuel 36000\n";

FlightScript shown_script(const std::string& path) {
    const FlightScript script =
        path.empty() ? parse_flight_script(kDefaultPanel, "(default panel)") : load_flight_script(path);
    bool places = false;
    // A script that places no gauge would show nothing, so it is refused; the built-in panel
    // places two gauges.
    for (const auto& step : script.steps) places = places || step.kind == StepKind::kPlace;
    if (!places) throw HostError(path + ": the script places no gauge (a script places one with 'place')");
    return script;
}

FlightSettings shown_settings(const std::string& command, const FlightOptions& options, const LiveSettings& live) {
    const int rate_hz = options.rate_or(kSimulatorRate);
    LiveSessionOptions live_options = live_session_options(command, live, rate_hz);
    FlightSettings setup = flight_settings(command, options, rate_hz);
    if (live.live()) setup.live = std::move(live_options);
    setup.flown_by_view = true;
    return setup;
}

}  // namespace

ShownFlight::ShownFlight(const std::string& command, const std::string& script_path, const FlightOptions& options,
                         const LiveSettings& live, const std::function<void()>& checked)
    : script_(shown_script(script_path)),
      setup_(shown_settings(command, options, live)),
      folder_(options.settings_folder, false, command + " --settings-folder") {
    // checked runs once the script, options and folder have been accepted but before the flight
    // connects, letting the caller refuse further settings while nothing has started yet.
    if (checked) checked();
    // files_folder gets the folder the user started in, kept by folder_ from before it entered the
    // settings folder.
    setup_.files_folder = folder_.user_folder();
    flight_.emplace(std::move(setup_));
    flight_->connect(script_);
    flight_->fly(script_, true);
    flight_->start_gauges();
}

}  // namespace host
