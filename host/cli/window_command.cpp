// panelhost window: the panel in a window, after a script's steps; with
// --live, flown on a running FlightGear.
#include <string>
#include <vector>

#include "command_line.h"
#include "commands.h"
#include "display_check.h"
#include "flight.h"
#include "flight_options.h"
#include "interruption.h"
#include "live_options.h"
#include "shown_flight.h"
#include "view_options.h"
#include "window.h"

namespace host {

namespace {

struct WindowSettings {
    static constexpr const char* kCommand = "window";
    std::string script;
    FlightOptions flight;  // a rate of 0: the simulator's
    WindowOptions window;
    LiveSettings live;
};

std::vector<Option<WindowSettings>> make_window_options() {
    static const std::string rate_help =
        "update and redraw HZ times a second, 1 to 100 (default " + std::to_string(kSimulatorRate) + ")";
    return shown_panel_options<WindowSettings, WindowOptions, &WindowSettings::window>(
        {"run the gauges in DIR, where they keep their settings (default: the current folder)", rate_help.c_str(),
         "rewrite FILE at every update with what the window shows"},
        "close the window after SECONDS (up to 2000000, about 23 days)");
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
    ShownFlight shown("window", settings.script, settings.flight, settings.live, check_display);
    Flight& flight = shown.flight();
    settings.window.title =
        "Panel host - " + (settings.script.empty() ? std::string("Corvane and Brisolt") : settings.script);
    if (flight.live()) settings.window.title += " - FlightGear at " + settings.live.endpoint->text();
    run_panel_window(flight, settings.window);
    // Closed by Esc or by Ctrl+C, the gauges are killed (Corvane saves its
    // bugs) and the flight recorded so far is kept; Ctrl+C still ends the
    // program as interrupted.
    flight.land();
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
