// The options of a command that shows the panel to people, shared by
// `window` and `serve`: --zoom Z and --close-after SECONDS, meaning the same
// in both.
#pragma once

#include <string>
#include <vector>

#include "command_line.h"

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

}  // namespace host
