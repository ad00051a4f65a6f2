/*
 * Reads the wide command line, splits it by the system's rules and converts each argument to
 * UTF-8.
 */
#include "program_arguments.h"

#include <windows.h>
#include <shellapi.h>

#include "wide_text.h"

namespace host {

std::vector<std::string> program_arguments() {
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    if (!words) return arguments;
    // Starts at 1 to skip the program's own name.
    for (int i = 1; i < count; ++i) arguments.push_back(utf8_text(words[i]));
    LocalFree(words);
    return arguments;
}

}  // namespace host
