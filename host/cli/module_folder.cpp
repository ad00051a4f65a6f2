#include "module_folder.h"

#include <windows.h>

namespace host {

std::string program_folder() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    const auto slash = folder.find_last_of("/\\");
    return slash == std::string::npos ? "." : folder.substr(0, slash);
}

}  // namespace host
