// Standard output and error as programs and people read them. Written to a
// file or a pipe, every line ends in LF alone, as scripts expect (the
// Windows run-time would write CR LF), and text is UTF-8 byte for byte; on
// a console the run-time's own line ends stay, and text is written as wide
// characters, so that every character shows whatever the console's code
// page.
#pragma once

#include <cstdio>
#include <string_view>

namespace host {

// Sets LF line ends on standard output and error where they are not a
// console; called once at the start of the program.
void prepare_standard_streams();

// Whether standard error is a console a person watches (a terminal under
// Wine), not a file or a pipe.
bool standard_error_is_console();

// Writes UTF-8 text to standard output or error.
void write_text(std::FILE* stream, std::string_view text);

// The same with a line end.
void write_line(std::FILE* stream, std::string_view line);

}  // namespace host
