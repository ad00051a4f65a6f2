#include "nested_folders.h"

#include <vector>

#include "file_system.h"

namespace host {

std::string parent_folder(const std::string& path) {
    constexpr const char* kSeparators = "/\\";
    const std::size_t last = path.find_last_not_of(kSeparators);
    if (last == std::string::npos) return "";
    const std::size_t separator = path.find_last_of(kSeparators, last);
    if (separator == std::string::npos) return "";
    const std::size_t parent_end = path.find_last_not_of(kSeparators, separator);
    if (parent_end == std::string::npos) return "";
    return path.substr(0, parent_end + 1);
}

void make_folders(const std::string& folder, const std::string& what) {
    std::vector<std::string> missing;  // the deepest first
    for (std::string level = folder; !level.empty() && !is_folder(level); level = parent_folder(level))
        missing.push_back(level);
    for (auto level = missing.rbegin(); level != missing.rend(); ++level) make_folder(*level, what);
}

}  // namespace host
