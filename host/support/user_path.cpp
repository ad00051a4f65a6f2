#include "user_path.h"

#include <cctype>

#include "file_system.h"
#include "host_error.h"
#include "message_text.h"
#include "wide_text.h"

namespace host {

namespace {

bool is_separator(char c) { return c == '/' || c == '\\'; }

std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

}  // namespace

std::string device_name(std::string_view name) {
    // Windows drops dots and spaces at the end of a name, and reads the
    // device name up to the first dot (the extension) or colon, without the
    // spaces before it.
    while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.remove_suffix(1);
    // "NUL .png" is cut to "NUL " here and loses its space below, giving "NUL".
    name = name.substr(0, name.find_first_of(".:"));
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    const std::string base = upper(name);
    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return base;
    // Only a single digit 1 to 9 counts: "COM0" and the five-letter "COM10" are no device names.
    if (base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) && base[3] >= '1' && base[3] <= '9')
        return base;
    return "";
}

std::string path_problem(const std::string& path, PathKind kind) {
    if (path.empty()) return "the name is empty";
    if (!is_utf8(path)) return "the name is not UTF-8 text";
    // \\.\NAME addresses a device on purpose.
    const bool device_namespace = path.size() > 4 && is_separator(path[0]) && is_separator(path[1]) &&
                                  path[2] == '.' && is_separator(path[3]);
    std::size_t start = 0;
    // The <= also reads the empty name after a trailing separator, which passes both checks.
    while (start <= path.size()) {
        std::size_t end = start;
        while (end < path.size() && !is_separator(path[end])) ++end;
        const std::string_view name(path.data() + start, end - start);
        const bool last = end == path.size();
        // The kind only words the message: a device name before the last separator is called a
        // folder whatever kind is asked.
        if (const std::string device = device_name(name); !device.empty() && !device_namespace)
            return "'" + device + "' is a Windows device name, not a " +
                   (last && kind == PathKind::kFile ? "file" : "folder");
        // The limit counts UTF-16 units as the system does, so a name of 255 units can run to 765
        // UTF-8 bytes.
        if (const std::size_t length = wide_text(name).size(); length > kLongestName)
            return "the name " + quoted_path(name) + " in it is " + std::to_string(length) +
                   " characters long; a file or folder name takes at most " + std::to_string(kLongestName);
        start = end + 1;
    }
    // Relative paths are measured from the current folder, so a short one can fail here when that
    // folder is deep.
    if (const std::size_t length = wide_text(full_path(path)).size(); length > kLongestPath)
        return "the path is " + std::to_string(length) +
               " characters long as a full path; the host takes paths up to " + std::to_string(kLongestPath);
    return "";
}

void check_user_path(const std::string& what, const std::string& path, PathKind kind) {
    const std::string problem = path_problem(path, kind);
    if (!problem.empty()) throw HostError((what.empty() ? "" : what + ": ") + path + ": " + problem);
}

}  // namespace host
