// The options of a command that shows the panel to people, shared by
// `window` and `serve`: --zoom Z and --close-after SECONDS, meaning the same
// in both, and the whole set of options such a command takes.
#pragma once

#include <string>
#include <vector>

#include "command_line.h"
#include "flight_options.h"
#include "live_options.h"

namespace host {

// A timer's longest period is about 24.8 days.
constexpr double kLongestShown = 2000000;

// The two options' rows, for a command whose settings keep, in `member`, a
// view's options with `zoom` and `close_after_seconds`; `close_help` says
// what --close-after ends.
template <typename Settings, typename View, View Settings::*member>
std::vector<Option<Settings>> view_options(const char* close_help) {
    return {
        {"--zoom", "Z", "draw every gauge Z times as large (a whole number)",
         [](Settings& s, const std::string& v) { (s.*member).zoom = positive_whole_number("--zoom", v); }},
        {"--close-after", "SECONDS", close_help,
         [](Settings& s, const std::string& v) {
             (s.*member).close_after_seconds = number_in_range("--close-after", v, 0.01, kLongestShown);
         }},
    };
}

// Every option of a command that shows the panel, for settings that keep
// their FlightOptions in `flight`, their LiveSettings in `live` and the
// view's options in `view`: the flight's rows, the view's, then the live
// feed's.
template <typename Settings, typename View, View Settings::*view>
std::vector<Option<Settings>> shown_panel_options(const FlightOptionsHelp& flight_help, const char* close_help) {
    std::vector<Option<Settings>> options = flight_options<Settings, &Settings::flight>(flight_help);
    for (auto& option : view_options<Settings, View, view>(close_help)) options.push_back(option);
    for (auto& option : live_options<Settings, &Settings::live>()) options.push_back(option);
    return options;
}

}  // namespace host
