// The parts of a path as written, without asking the system: the folder it
// lies in, its file name, and that name without its extension.
#pragma once

#include <string>
#include <string_view>

namespace host {

// The folder a path lies in, as written ("a/b" for "a/b/c", "C:" for
// "C:\a"); empty for a path that names none (a bare name, a root).
std::string parent_folder(const std::string& path);

// What follows the path's last '/', '\' or drive colon ("C:name"): the name
// of the file it names ("Corvane.gau" for "Z:/dist/Corvane.gau"); the whole
// path when it has none of them.
std::string file_name(std::string_view path);

// The file name without its extension, the part from its last '.' on
// ("Corvane" for "dist/Corvane.gau").
std::string file_stem(std::string_view path);

}  // namespace host
