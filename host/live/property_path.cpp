/*
 * Checks a property path one part at a time. property_path_fault splits the path on '/', and
 * part_fault checks each part. The first fault found is the answer, and an empty result means the
 * path passed.
 */
#include "property_path.h"

namespace live {

namespace {

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_name_char(char c) { return is_letter(c) || is_digit(c) || c == '-' || c == '.'; }

// `before` 'part' `after`, appended piece by piece.
std::string about(const char* before, std::string_view part, const char* after) {
    std::string text(before);
    text.append(1, '\'').append(part).append(1, '\'').append(after);
    return text;
}

// Empty when `part` is NAME or NAME[INDEX]; otherwise why not.
std::string part_fault(std::string_view part) {
    if (part.empty()) return "it has an empty name between two '/'";
    // Digits, '-' and '.' may follow the first character but may not start a name.
    if (!is_letter(part.front())) return about("name ", part, " does not start with a letter or '_'");
    std::size_t i = 1;
    while (i < part.size() && is_name_char(part[i])) ++i;
    // The whole part was a plain NAME with no index.
    if (i == part.size()) return {};
    if (part[i] != '[') return about("name ", part, " has a character other than letters, digits, '_', '-' and '.'");
    const std::size_t digits = i + 1;
    std::size_t j = digits;
    while (j < part.size() && is_digit(part[j])) ++j;
    // For "engine[2]", '[' is at 6, digits is 7, j stops at the ']' at 8, and 8 + 1 equals the
    // size 9, so it passes. "engine[]" fails because j equals digits, and "engine[2]x" fails
    // because j + 1 is not the size.
    if (j == digits || j + 1 != part.size() || part[j] != ']')
        return about("", part, " has an index that is not a number in brackets");
    return {};
}

}  // namespace

std::string property_path_fault(std::string_view path) {
    // This also catches the empty path.
    if (path.empty() || path.front() != '/') return "it does not start with '/'";
    std::size_t start = 1;
    while (true) {
        const std::size_t end = path.find('/', start);
        // When end is npos, substr takes the rest of the path. A trailing '/' or the path "/"
        // alone therefore yields an empty part, which part_fault rejects.
        const std::string_view part = path.substr(start, end == std::string_view::npos ? end : end - start);
        if (std::string fault = part_fault(part); !fault.empty()) return fault;
        if (end == std::string_view::npos) return {};
        start = end + 1;
    }
}

}  // namespace live
