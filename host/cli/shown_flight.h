// The flight that `window` and `serve` show to people: the script given (or,
// when none is, Corvane and Brisolt side by side at cruise) flown at once,
// on the live feed when there is one, the gauges left running in the
// current folder or --settings-folder, where Corvane keeps its bugs.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "flight.h"
#include "flight_options.h"
#include "flight_script.h"
#include "live_options.h"
#include "settings_folder.h"

namespace host {

class ShownFlight {
public:
    // Checks what `command` was given (the script, which must place a
    // gauge; the live feed's options; the status file; the settings folder,
    // which it enters) and calls `checked` once all of it holds, before any
    // gauge runs; then connects the live feed, flies the script and starts
    // the gauges. Throws HostError naming what is wrong.
    ShownFlight(const std::string& command, const std::string& script_path, const FlightOptions& options,
                const LiveSettings& live, const std::function<void()>& checked = {});

    Flight& flight() { return *flight_; }

private:
    FlightScript script_;
    FlightSettings setup_;
    SettingsFolder folder_;
    std::optional<Flight> flight_;
};

}  // namespace host
