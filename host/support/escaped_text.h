// Text that came from outside (a server's answers, a file's words) as a
// message or a status file shows it: control bytes could clear or move a
// terminal, and a NUL would cut a message that goes through C strings.
#pragma once

#include <string>
#include <string_view>

namespace host {

// `text` with each control byte written as \xHH: the C0 controls (0x00 to
// 0x1f, tab, CR and LF included), DEL (0x7f), the C1 controls (U+0080 to
// U+009F, two bytes in UTF-8: "\xc2\x9b") and every byte that is not part of
// well-formed UTF-8. Everything else, Unicode letters included, stays as
// it is.
std::string escaped(std::string_view text);

}  // namespace host
