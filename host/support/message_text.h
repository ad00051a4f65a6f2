// Texts from outside as messages quote them. A token may be megabytes long
// (a script line with no blank in it); a message shows its start and says
// how long it is, so that the message stays readable. A path is always
// shown whole: the part that matters is often its end. Every quoting is
// here, side by side, so that their rules can be compared.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "escaped_text.h"

namespace host {

// Longest text a message quotes whole.
constexpr std::size_t kLongestQuoted = 60;

// The text's first `bytes` bytes at most, cut before a UTF-8 character's
// continuation byte rather than inside the character.
inline std::string_view text_start(std::string_view text, std::size_t bytes) {
    if (text.size() <= bytes) return text;
    while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xc0) == 0x80) --bytes;
    return text.substr(0, bytes);
}

// `text` in double quotes; one longer than kLongestQuoted shows its first
// 40 bytes and its length: "xxxx..." (10485760 characters).
inline std::string quoted(std::string_view text) {
    if (text.size() <= kLongestQuoted) return "\"" + std::string(text) + "\"";
    return "\"" + std::string(text_start(text, 40)) + "...\" (" + std::to_string(text.size()) + " characters)";
}

// An answer of a server as a message quotes it: escaped (escaped_text.h),
// in single quotes, and one longer than 40 bytes cut to its start: 'xxx...'.
inline std::string quoted_answer(std::string_view text) {
    constexpr std::size_t kLongest = 40;
    if (text.size() <= kLongest) return "'" + escaped(text) + "'";
    return "'" + escaped(text_start(text, kLongest)) + "...'";
}

// A path in double quotes, whole however long it is.
inline std::string quoted_path(std::string_view text) { return "\"" + std::string(text) + "\""; }

// `text` as it stands in a message without quotes (an option as the user
// wrote it), shortened in the same way.
inline std::string shortened(std::string_view text) {
    if (text.size() <= kLongestQuoted) return std::string(text);
    return std::string(text_start(text, 40)) + "... (" + std::to_string(text.size()) + " characters)";
}

// Names as a sentence lists them: "a, b or c".
inline std::string listed(const std::vector<std::string>& names) {
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i)
        list += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    return list;
}

}  // namespace host
