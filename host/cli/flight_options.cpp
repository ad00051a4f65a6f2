/*
 * Builds a command's FlightSettings from its parsed flight options and the rate the command
 * already chose.
 */
#include "flight_options.h"

#include "file_system.h"
#include "module_folder.h"

namespace host {

FlightSettings flight_settings(const std::string& command, const FlightOptions& options, int rate_hz) {
    FlightSettings settings;
    settings.module_folder = options.modules.empty() ? program_folder() : options.modules;
    settings.rate_hz = rate_hz;
    // An empty --status leaves status_path unset; a given one has its folder checked and is made a
    // full path.
    if (!options.status.empty()) {
        check_folder_of(options.status, command + " --status");
        settings.status_path = full_path(options.status);
    }
    return settings;
}

}  // namespace host
