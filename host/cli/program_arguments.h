// The program's arguments as the user typed them, in any script: read from
// the wide command line and held as UTF-8 (the narrow argv of the run-time
// has each character outside the system's code page replaced by '?').
#pragma once

#include <string>
#include <vector>

namespace host {

// The arguments after the program's name.
std::vector<std::string> program_arguments();

}  // namespace host
