#include "standard_streams.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <initializer_list>

namespace host {

namespace {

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

}  // namespace host
