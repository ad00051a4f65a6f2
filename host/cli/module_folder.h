// Where the modules a flight script names are looked for by default.
#pragma once

#include <string>

namespace host {

// The folder of panelhost.exe.
std::string program_folder();

}  // namespace host
