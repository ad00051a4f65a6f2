/*
 * Writes standard output and error as either bytes or console text, deciding per stream whether it
 * is a console each time it is written.
 */
#include "standard_streams.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <initializer_list>
#include <string>

#include "wide_text.h"

namespace host {

namespace {

// A file or a pipe has a handle but fails GetConsoleMode, so only a real console passes both
// tests.
bool is_console(int descriptor) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

}  // namespace

void prepare_standard_streams() {
    for (FILE* stream : {stdout, stderr})
        if (!is_console(_fileno(stream))) _setmode(_fileno(stream), _O_BINARY);
}

bool standard_error_is_console() { return is_console(_fileno(stderr)); }

void write_text(std::FILE* stream, std::string_view text) {
    if (!is_console(_fileno(stream))) {
        std::fwrite(text.data(), 1, text.size(), stream);
        return;
    }
    // Bytes still buffered in the C stream go out first, so they are not overtaken by the text
    // written straight to the handle.
    std::fflush(stream);
    const auto console = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    const std::wstring wide = wide_text(text);
    DWORD written = 0;
    WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
}

void write_line(std::FILE* stream, std::string_view line) {
    write_text(stream, std::string(line) + "\n");
}

}  // namespace host
