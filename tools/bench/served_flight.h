// bench: what the served panel sends a browser on a recorded flight.
//
// The flight script is flown as fast as it goes, and after every cycle a
// PanelBroadcast of the bench's own is brought up to date, as the panel
// server's is after each of its cycles. Each update message is what every
// browser that keeps up is sent for that cycle; their sizes are summed per
// second of flight (kSimulatorRate cycles, the rate the recording was made
// at). Beside them: the whole panel's message (what a browser is sent when
// it connects or falls behind, and what every update would cost if every
// pixel changed), and the time making one update takes against copying the
// panel's pixels.
#pragma once

#include <string>

namespace host {

// Flies `flight_path` with the modules of `module_folder` (those its place
// steps name by file name alone) and prints the figures.
void report_served_flight(const std::string& flight_path, const std::string& module_folder);

}  // namespace host
