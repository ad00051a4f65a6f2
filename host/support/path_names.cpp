#include "path_names.h"

namespace host {

std::string file_name(std::string_view path) {
    const std::size_t separator = path.find_last_of("/\\:");
    return std::string(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

std::string file_stem(std::string_view path) {
    std::string name = file_name(path);
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
    return name;
}

}  // namespace host
