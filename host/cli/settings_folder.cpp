/*
 * Moves the process into the folder the gauges run in: a named folder, a new temporary folder or
 * the current one. The destructor moves back and removes a temporary folder.
 */
#include "settings_folder.h"

#include <windows.h>

#include "file_system.h"
#include "host_error.h"
#include "nested_folders.h"
#include "system_error.h"

namespace host {

namespace {

// The temporary folders' names: PREFIX-PROCESS-N in the folder for temporary files.
constexpr const char* kTemporaryPrefix = "panelhost-settings";

}  // namespace

SettingsFolder::SettingsFolder(const std::string& folder, bool fresh_by_default, const std::string& option)
    : user_folder_(current_folder()) {
    if (folder.empty() && !fresh_by_default) {
        folder_ = user_folder_;
        return;
    }
    if (folder.empty()) {
        // Folders left behind by runs that were killed outright are cleared before a new one is
        // made.
        remove_stale_temporary_folders(kTemporaryPrefix);
        folder_ = make_temporary_folder(kTemporaryPrefix);
        temporary_ = true;
    } else {
        make_folders(folder, option + " " + folder);
        folder_ = full_path(folder);
    }
    // On failure the temporary folder just made is removed here, since no destructor runs for an
    // object whose constructor throws.
    if (!SetCurrentDirectoryW(system_path(folder_).c_str())) {
        const std::string reason = last_system_error_text();
        if (temporary_) remove_folder_tree(folder_);
        throw HostError(option + ": cannot enter the folder " + folder_ + " (" + reason + ")");
    }
}

SettingsFolder::~SettingsFolder() {
    // The process returns to the user's folder first, because Windows may refuse to remove a
    // folder that is still the current one.
    SetCurrentDirectoryW(system_path(user_folder_).c_str());
    if (temporary_) remove_folder_tree(folder_);
}

}  // namespace host
