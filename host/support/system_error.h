// The reason a call of the operating system failed, in words.
#pragma once

#include <string>

namespace host {

// The system's own words for an error code of GetLastError(), without the
// closing full stop and starting in lower case, so that it reads inside a
// sentence ("disk full"); "Windows error N" when the system has no words.
std::string system_error_text(unsigned long code);

// The same for the error of the last call that failed.
std::string last_system_error_text();

}  // namespace host
