// The folder the gauges run in. A gauge keeps its settings in its working
// folder, as in the simulator (Corvane reads 737aspdbugs.txt there at install
// and writes it at kill), so the folder decides what a flight starts from.
//
// `draw` and `run` fly in a new, empty folder of their own, removed at the
// end, unless --settings-folder names one: the same command then gives the
// same pictures every time, whatever a former flight left behind. The
// window, which a person flies to set and keep the bugs, runs in the
// current folder, as the simulator would, or in --settings-folder.
//
// A run killed outright (not by Ctrl+C, which ends it cleanly) leaves its
// temporary folder behind; the next run that makes one removes the folders
// of runs no longer running.
#pragma once

#include <string>

namespace host {

class SettingsFolder {
public:
    // Enters `folder` (made when missing; its parent must exist), or, when
    // it is empty, a new temporary folder when `fresh_by_default` and else
    // stays in the current folder. Throws HostError naming `option`.
    SettingsFolder(const std::string& folder, bool fresh_by_default, const std::string& option);
    // Goes back to the folder it was made in; removes a temporary folder.
    ~SettingsFolder();
    SettingsFolder(const SettingsFolder&) = delete;
    SettingsFolder& operator=(const SettingsFolder&) = delete;

    // The current folder when it was made: where the user's relative paths start.
    const std::string& user_folder() const { return user_folder_; }
    const std::string& folder() const { return folder_; }

private:
    std::string user_folder_;
    std::string folder_;
    bool temporary_ = false;
};

}  // namespace host
