// Texts from the user as error messages quote them. A token may be
// megabytes long (a script line with no blank in it); a message shows its
// start and says how long it is, so that the message stays readable. A
// path is always shown whole: the part that matters is often its end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host {

// Longest text a message quotes whole.
constexpr std::size_t kLongestQuoted = 60;

// `text` in double quotes; one longer than kLongestQuoted shows its first
// 40 characters and its length: "xxxx..." (10485760 characters).
inline std::string quoted(std::string_view text) {
    if (text.size() <= kLongestQuoted) return "\"" + std::string(text) + "\"";
    return "\"" + std::string(text.substr(0, 40)) + "...\" (" + std::to_string(text.size()) + " characters)";
}

// A path in double quotes, whole however long it is.
inline std::string quoted_path(std::string_view text) { return "\"" + std::string(text) + "\""; }

// `text` as it stands in a message without quotes (an option as the user
// wrote it), shortened in the same way.
inline std::string shortened(std::string_view text) {
    if (text.size() <= kLongestQuoted) return std::string(text);
    return std::string(text.substr(0, 40)) + "... (" + std::to_string(text.size()) + " characters)";
}

// Names as a sentence lists them: "a, b or c".
inline std::string listed(const std::vector<std::string>& names) {
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i)
        list += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    return list;
}

}  // namespace host
