// The help texts the host holds for the help ids of the gauges' mouse
// regions, shown by the views (the window's tooltips, the browser's help line).
#pragma once

#include <string>

#include "records.h"

namespace host {

// The text of a help id; "Help 1234" for an id the host has no text for.
std::string help_text(gauge::u32 help_id);

}  // namespace host
