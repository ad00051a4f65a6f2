// What is wrong with a file named as a gauge module, in words, found from
// the file itself before it is loaded: a missing file, a folder, a text
// file, a file that is not a Windows DLL, a DLL for another processor (a
// 64-bit one), a program, or a module cut short. The system's loader would
// answer all of these with a bare error number.
#pragma once

#include <string>
#include <vector>

namespace host {

// Empty when the file looks like a 32-bit Windows DLL whose sections all
// lie within it; else what is wrong ("a 64-bit DLL; ...").
std::string module_file_problem(const std::string& path);

// The names of the DLLs that the module imports, from its import
// directory; empty when it cannot be read.
std::vector<std::string> imported_dll_names(const std::string& path);

}  // namespace host
