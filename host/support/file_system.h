// Folders and paths as the host's commands need them, with failures
// reported as HostError naming the folder and the reason in words. Paths
// are UTF-8 text; every call of the system takes them wide, so that any
// name a user can type is found, and a path too long for the system's
// ordinary form (260 characters) in its long-path form.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host {

// The path as the wide Windows calls take it: as it is, or, when its full
// path is longer than the ordinary form allows, that full path in the
// long-path form (\\?\C:\..., \\?\UNC\server\...).
std::wstring system_path(const std::string& path);

// A path the system gave back, as UTF-8 and without the long-path prefix.
std::string shown_path(std::wstring_view path);

// The path as a full one (from the current folder when relative).
std::string full_path(const std::string& path);
std::string current_folder();

bool is_folder(const std::string& path);
bool is_file(const std::string& path);

// The names of what a folder holds ("." and ".." left out).
std::vector<std::string> folder_entries(const std::string& folder);

// Throws HostError unless the folder that `path` lies in is there (the
// current folder for a bare file name), and `path` itself is no folder.
// Messages name the file as `shown` (by default `path`).
void check_folder_of(const std::string& path, const std::string& what, const std::string& shown = "");

// Makes the folder unless it is there; its parent must exist. `what` names
// the folder in messages ("--frames frames").
void make_folder(const std::string& folder, const std::string& what);

// A new, empty folder of the process's own under the system's folder for
// temporary files.
std::string make_temporary_folder(const std::string& prefix);

// Removes a folder and everything in it; quietly leaves what it cannot.
void remove_folder_tree(const std::string& folder);

// Removes the folders that make_temporary_folder(prefix) made for processes
// that are no longer running: a program killed outright leaves its folder
// behind. A folder whose process still runs is left alone. Called before
// this process makes its own, so a folder of this process's id is an
// earlier process's. Quietly leaves what it cannot remove.
void remove_stale_temporary_folders(const std::string& prefix);

}  // namespace host
