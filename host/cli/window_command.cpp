// panelhost window: the panel in a window, after a script's steps.
#include <string>
#include <vector>

#include "command_line.h"
#include "commands.h"
#include "flight_runner.h"
#include "module_folder.h"
#include "panel.h"
#include "panel_layout.h"
#include "window.h"

namespace host {

namespace {

// Both gauges side by side at cruise, when the window is given no script.
const char kDefaultPanel[] =
    "place Corvane.gau:Corvane at 0 0\n"
    "place Brisolt.gau:Brisolt\n"
    "set airspeed 250 max_speed 340 mach 0.45 command_speed 250\n"
    "set n1 85 n2 90 fuel_flow 900 fuel 36000\n";

struct WindowSettings {
    std::string script;
    std::string modules;
    WindowOptions window;
};

const std::vector<Option<WindowSettings>>& window_options() {
    static const std::vector<Option<WindowSettings>> options = {
        {"--modules", "DIR", "look for the script's modules in DIR (default: the folder of panelhost.exe)",
         [](WindowSettings& s, const std::string& v) { s.modules = v; }},
        {"--rate", "HZ", "update and redraw HZ times a second (default 18)",
         [](WindowSettings& s, const std::string& v) {
             s.window.rate_hz = static_cast<int>(positive_number("--rate", v));
         }},
        {"--status", "FILE", "rewrite FILE at every update with what the window shows",
         [](WindowSettings& s, const std::string& v) { s.window.status_path = v; }},
        {"--close-after", "SECONDS", "close the window after SECONDS",
         [](WindowSettings& s, const std::string& v) {
             s.window.close_after_seconds = positive_number("--close-after", v);
         }},
    };
    return options;
}

void take_script(WindowSettings& settings, const std::string& argument) {
    if (!settings.script.empty()) throw HostError("window: unexpected argument \"" + argument + "\"");
    settings.script = argument;
}

std::string window_help() {
    return "  Shows the panel in a window, after the script's steps if one is given (else\n"
           "  Corvane and Brisolt side by side), flown with the keyboard and the mouse.\n" +
           options_help(window_options());
}

int window(const std::vector<std::string>& arguments) {
    WindowSettings settings;
    read_arguments<WindowSettings>("window", arguments, window_options(), settings, take_script);
    if (settings.modules.empty()) settings.modules = program_folder();
    const FlightScript script = settings.script.empty() ? parse_flight_script(kDefaultPanel, "(default panel)")
                                                        : load_flight_script(settings.script);
    Panel panel;
    PanelLayout layout(panel);
    FlightRunner runner(layout, settings.modules);
    runner.run(script, {}, true);
    runner.start_gauges();
    settings.window.title =
        "Panel host - " + (settings.script.empty() ? std::string("Corvane and Brisolt") : settings.script);
    run_panel_window(layout, settings.window);
    runner.kill_gauges();
    return 0;
}

}  // namespace

const Command kWindowCommand = {
    "window", "[SCRIPT] [--modules DIR] [--rate HZ] [--status FILE] [--close-after SECONDS]",
    "show the panel in a window, flown with the keyboard and the mouse", window_help, window};

}  // namespace host
