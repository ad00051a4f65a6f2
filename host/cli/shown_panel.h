// The script that `window` and `serve` fly before they show the panel.
#pragma once

#include <string>

#include "flight_script.h"

namespace host {

// The script at `path`, or, when none is given, Corvane and Brisolt side by
// side at cruise. Throws HostError for a script that places no gauge: there
// would be nothing to show.
FlightScript shown_panel_script(const std::string& path);

}  // namespace host
