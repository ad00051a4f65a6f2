/*
 * Splits paths by their text alone, taking '/' and '\' alike as separators.
 */
#include "path_names.h"

namespace host {

std::string parent_folder(const std::string& path) {
    constexpr const char* kSeparators = "/\\";
    // Trailing separators are skipped first, so "a/b/" gives "a" as "a/b" does; a path of
    // separators only gives empty.
    const std::size_t last = path.find_last_not_of(kSeparators);
    if (last == std::string::npos) return "";
    const std::size_t separator = path.find_last_of(kSeparators, last);
    if (separator == std::string::npos) return "";
    // Separators before the last name go too: "a//b" gives "a", while "/b" leaves nothing and
    // gives empty.
    const std::size_t parent_end = path.find_last_not_of(kSeparators, separator);
    if (parent_end == std::string::npos) return "";
    return path.substr(0, parent_end + 1);
}

std::string file_name(std::string_view path) {
    const std::size_t separator = path.find_last_of("/\\:");
    return std::string(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

std::string file_stem(std::string_view path) {
    std::string name = file_name(path);
    // A name without a dot is kept whole; ".profile" becomes empty.
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
    return name;
}

}  // namespace host
