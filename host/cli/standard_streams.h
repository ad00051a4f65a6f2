// Standard output and error as programs and people read them. Written to a
// file or a pipe, every line ends in LF alone, as scripts expect (the
// Windows run-time would write CR LF); on a console the run-time's own line
// ends stay.
#pragma once

namespace host {

// Sets LF line ends on standard output and error where they are not a
// console; called once at the start of the program.
void prepare_standard_streams();

// Whether standard error is a console a person watches (a terminal under
// Wine), not a file or a pipe.
bool standard_error_is_console();

}  // namespace host
