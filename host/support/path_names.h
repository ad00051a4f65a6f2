// The parts of a path as written, without asking the system: its file name,
// and that name without its extension.
#pragma once

#include <string>
#include <string_view>

namespace host {

// What follows the path's last '/', '\' or drive colon ("C:name"): the name
// of the file it names ("Corvane.gau" for "Z:/dist/Corvane.gau"); the whole
// path when it has none of them.
std::string file_name(std::string_view path);

// The file name without its extension, the part from its last '.' on
// ("Corvane" for "dist/Corvane.gau").
std::string file_stem(std::string_view path);

}  // namespace host
