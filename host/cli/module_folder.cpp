/*
 * Finds the folder of the running executable, the default place to look for modules.
 */
#include "module_folder.h"

#include <windows.h>

#include "file_system.h"
#include "path_names.h"

namespace host {

std::string program_folder() {
    std::wstring path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A length equal to the buffer's size means the name was cut off, and zero means failure; both
    // leave an empty path.
    path.resize(length < path.size() ? length : 0);
    const std::string folder = parent_folder(shown_path(path));
    return folder.empty() ? "." : folder;
}

}  // namespace host
