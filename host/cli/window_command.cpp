// panelhost window: the panel in a window, after a script's steps; with
// --live, flown on a running FlightGear.
#include <optional>
#include <string>
#include <vector>

#include "command_line.h"
#include "commands.h"
#include "display_check.h"
#include "file_system.h"
#include "flight_runner.h"
#include "interruption.h"
#include "live_options.h"
#include "live_session.h"
#include "module_folder.h"
#include "panel.h"
#include "panel_layout.h"
#include "settings_folder.h"
#include "window.h"

namespace host {

namespace {

// Both gauges side by side at cruise, when the window is given no script.
const char kDefaultPanel[] =
    "place Corvane.gau:Corvane at 0 0\n"
    "place Brisolt.gau:Brisolt\n"
    "set airspeed 250 max_speed 340 mach 0.45 command_speed 250\n"
    "set n1 85 n2 90 fuel_flow 900 fuel 36000\n";

// A timer fires at most about every 10 ms.
constexpr int kFastestRate = 100;
// A timer's longest period is about 24.8 days.
constexpr double kLongestOpen = 2000000;

struct WindowSettings {
    static constexpr const char* kCommand = "window";
    std::string script;
    std::string modules;
    std::string settings_folder;
    WindowOptions window;
    LiveSettings live;
};

std::vector<Option<WindowSettings>> make_window_options() {
    std::vector<Option<WindowSettings>> options = {
        {"--modules", "DIR", "look in DIR for modules named by file name alone (default: the folder of panelhost.exe)",
         [](WindowSettings& s, const std::string& v) { s.modules = existing_folder("--modules", v); }},
        {"--settings-folder", "DIR",
         "run the gauges in DIR, where they keep their settings (default: the current folder)",
         [](WindowSettings& s, const std::string& v) {
             s.settings_folder = user_path("--settings-folder", v, PathKind::kFolder);
         }},
        {"--rate", "HZ", "update and redraw HZ times a second, 1 to 100 (default 18)",
         [](WindowSettings& s, const std::string& v) {
             s.window.rate_hz = whole_number_in_range("--rate", v, 1, kFastestRate);
         }},
        {"--zoom", "Z", "draw every gauge Z times as large (a whole number)",
         [](WindowSettings& s, const std::string& v) { s.window.zoom = positive_whole_number("--zoom", v); }},
        {"--status", "FILE", "rewrite FILE at every update with what the window shows",
         [](WindowSettings& s, const std::string& v) {
             s.window.status_path = user_path("--status", v, PathKind::kFile);
         }},
        {"--close-after", "SECONDS", "close the window after SECONDS (up to 2000000, about 23 days)",
         [](WindowSettings& s, const std::string& v) {
             s.window.close_after_seconds = number_in_range("--close-after", v, 0.01, kLongestOpen);
         }},
    };
    for (auto& option : live_options<WindowSettings, &WindowSettings::live>()) options.push_back(option);
    return options;
}

const std::vector<Option<WindowSettings>>& window_options() {
    static const std::vector<Option<WindowSettings>> options = make_window_options();
    return options;
}

std::string window_help() {
    return "  Shows the panel in a window, after the script's steps if one is given (else\n"
           "  Corvane and Brisolt side by side), flown with the keyboard and the mouse;\n"
           "  with --live, on the values of a running FlightGear (README, \"Flying with\n"
           "  FlightGear\").\n" +
           options_help(window_options());
}

int window(const std::vector<std::string>& arguments) {
    WindowSettings settings;
    read_arguments<WindowSettings>("window", arguments, window_options(), settings, take_script<WindowSettings>);
    if (settings.modules.empty()) settings.modules = program_folder();
    const FlightScript script = settings.script.empty() ? parse_flight_script(kDefaultPanel, "(default panel)")
                                                        : load_flight_script(settings.script);
    bool places = false;
    for (const auto& step : script.steps) places = places || step.kind == StepKind::kPlace;
    if (!places) throw HostError(settings.script + ": the script places no gauge (a script places one with 'place')");
    LiveSessionOptions live_options = live_session_options("window", settings.live, settings.window.rate_hz);
    if (!settings.window.status_path.empty()) {
        check_folder_of(settings.window.status_path, "window --status");
        settings.window.status_path = full_path(settings.window.status_path);
    }
    SettingsFolder gauges_folder(settings.settings_folder, false, "window --settings-folder");
    check_display();

    Panel panel;
    PanelLayout layout(panel);
    FlightRunner runner(layout, settings.modules, gauges_folder.user_folder());
    std::optional<LiveSession> live;
    if (settings.live.live()) {
        live.emplace(layout, std::move(live_options));
        live->start(script);
        runner.set_before_update([&](UpdateKind kind) { live->before_update(kind); });
        settings.window.live = &*live;
    }
    runner.run(script, {}, true);
    runner.start_gauges();
    settings.window.title =
        "Panel host - " + (settings.script.empty() ? std::string("Corvane and Brisolt") : settings.script);
    if (live) settings.window.title += " - FlightGear at " + settings.live.endpoint->text();
    run_panel_window(layout, settings.window);
    // Closed by Esc or by Ctrl+C, the gauges are killed (Corvane saves its
    // bugs) and the flight recorded so far is kept; Ctrl+C still ends the
    // program as interrupted.
    runner.kill_gauges();
    if (live) live->finish();
    stop_if_interrupted();
    return 0;
}

}  // namespace

const Command kWindowCommand = {
    "window",
    "[SCRIPT] [--modules DIR] [--settings-folder DIR] [--rate HZ] [--zoom Z] [--status FILE] [--close-after SECONDS] "
    "[--live HOST:PORT [--feed-map FILE] [--record-flight FILE]]",
    "show the panel in a window, flown with the keyboard and the mouse", window_help, window};

}  // namespace host
