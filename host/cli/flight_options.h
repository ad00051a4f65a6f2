// The options that set up a command's flight, shared by `run` and `window`:
// --modules DIR, --settings-folder DIR, --rate HZ, --status FILE. The
// commands differ only in what the last three mean by default, which each
// says in its own help.
#pragma once

#include <string>
#include <vector>

#include "command_line.h"
#include "flight.h"

namespace host {

struct FlightOptions {
    std::string modules;          // --modules, as a full path
    std::string settings_folder;  // --settings-folder
    int rate_hz = 0;              // --rate; 0: the command's default
    std::string status;           // --status

    int rate_or(int default_rate) const { return rate_hz > 0 ? rate_hz : default_rate; }
};

// The help of the options whose default the command decides.
struct FlightOptionsHelp {
    const char* settings_folder;
    const char* rate;
    const char* status;
};

// A timer fires at most about every 10 ms.
constexpr int kFastestRate = 100;

// The four options' rows, for a command whose settings keep a FlightOptions
// in `member`.
template <typename Settings, FlightOptions Settings::*member>
std::vector<Option<Settings>> flight_options(const FlightOptionsHelp& help) {
    return {
        {"--modules", "DIR", "look in DIR for modules named by file name alone (default: the folder of panelhost.exe)",
         [](Settings& s, const std::string& v) { (s.*member).modules = existing_folder("--modules", v); }},
        {"--settings-folder", "DIR", help.settings_folder,
         [](Settings& s, const std::string& v) {
             (s.*member).settings_folder = user_path("--settings-folder", v, PathKind::kFolder);
         }},
        {"--rate", "HZ", help.rate,
         [](Settings& s, const std::string& v) {
             (s.*member).rate_hz = whole_number_in_range("--rate", v, 1, kFastestRate);
         }},
        {"--status", "FILE", help.status,
         [](Settings& s, const std::string& v) { (s.*member).status = user_path("--status", v, PathKind::kFile); }},
    };
}

// The flight's settings from the options of `command`: the module folder
// (default: the folder of panelhost.exe), the rate the command chose, the
// status file as a full path, its folder checked to be there.
FlightSettings flight_settings(const std::string& command, const FlightOptions& options, int rate_hz);

}  // namespace host
