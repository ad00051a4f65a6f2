/*
 * Turns a Windows error code into the system's English words, trimmed to read inside a sentence.
 */
#include "system_error.h"

#include <windows.h>

#include <cctype>

namespace host {

std::string system_error_text(unsigned long code) {
    char buffer[512] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                                        MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), buffer, sizeof buffer, nullptr);
    // A length of 0 (no text for the code) leaves the string empty, which falls to the numbered
    // form below.
    std::string text(buffer, length);
    while (!text.empty() && (std::isspace(static_cast<unsigned char>(text.back())) || text.back() == '.'))
        text.pop_back();
    if (text.empty()) return "Windows error " + std::to_string(code);
    // Keep an upper-case word such as "EXE" as it is.
    if (text.size() > 1 && std::islower(static_cast<unsigned char>(text[1])))
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

std::string last_system_error_text() { return system_error_text(GetLastError()); }

}  // namespace host
