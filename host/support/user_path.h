// The paths a user names (on the command line, in a flight script, in a
// feed map) are checked before the host opens anything, so that a name
// Windows would take for something else is refused in words instead of
// hanging on a serial port or writing into nothing:
//
// - a file or folder name that is a Windows device name (CON, PRN, AUX,
//   NUL, COM1 to COM9, LPT1 to LPT9; in any case, with any extension, with
//   dots or spaces after it) names the device on Windows, wherever it
//   stands in the path: such a folder cannot be made either. A path in the
//   device namespace (\\.\NAME) names a device on purpose and is left as
//   it is, as are Unix device files (/dev/full) under Wine;
// - a path that is not UTF-8 text (a script saved in another encoding)
//   names no file that can be told apart;
// - a name longer than 255 characters, or a path longer than 32000 as a
//   full path, is more than Windows takes.
#pragma once

#include <string>
#include <string_view>

namespace host {

enum class PathKind { kFile, kFolder };

// The longest full path the host opens, in UTF-16 units: Windows takes
// 32767 in the long-path form, less what the host adds (".partial").
constexpr std::size_t kLongestPath = 32000;
// The longest file or folder name.
constexpr std::size_t kLongestName = 255;

// The device name that a file or folder name stands for ("COM1" for
// "com1.txt", "NUL" for "nul .png"), or empty when it is none.
std::string device_name(std::string_view name);

// Why `path` cannot name a file (or folder) of its own, in words; empty
// when it can.
std::string path_problem(const std::string& path, PathKind kind);

// Throws HostError "WHAT: PATH: PROBLEM" (or "PATH: PROBLEM" when `what`
// is empty) when the path has a problem.
void check_user_path(const std::string& what, const std::string& path, PathKind kind);

}  // namespace host
