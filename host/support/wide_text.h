// Text between the host's own strings, which hold UTF-8, and the wide
// (UTF-16) strings of the Windows calls that take any name a user can type.
#pragma once

#include <string>
#include <string_view>

namespace host {

// UTF-8 as UTF-16; a byte that is not part of UTF-8 becomes U+FFFD.
std::wstring wide_text(std::string_view utf8);

// UTF-16 as UTF-8; a lone surrogate becomes U+FFFD.
std::string utf8_text(std::wstring_view wide);

// Whether the bytes are UTF-8 text throughout.
bool is_utf8(std::string_view text);

}  // namespace host
