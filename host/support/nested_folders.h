// A folder made together with every missing folder it lies in, as
// `mkdir -p` does.
#pragma once

#include <string>

namespace host {

// Makes the folder unless it is there, and first each folder above it that
// is missing. `what` names the folder in messages ("--settings-folder a/b"),
// which name the level that could not be made and why (a file in the way,
// no permission).
void make_folders(const std::string& folder, const std::string& what);

}  // namespace host
