#include "module_folder.h"

#include <windows.h>

#include "file_system.h"

namespace host {

std::string program_folder() {
    std::wstring path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(length < path.size() ? length : 0);
    const std::string folder = shown_path(path);
    const auto slash = folder.find_last_of("/\\");
    return slash == std::string::npos ? "." : folder.substr(0, slash);
}

}  // namespace host
