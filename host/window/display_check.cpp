/*
 * Checks for a display in two steps: under Wine, with neither DISPLAY nor WAYLAND_DISPLAY set, it
 * refuses at once; otherwise it creates a 1-by-1 STATIC popup, never shown, as a probe and
 * destroys it again, a failed probe being reported with the DISPLAY value when there is one.
 */
#include "display_check.h"

#include <windows.h>

#include <string>

#include "host_error.h"

namespace host {

namespace {

// Wine's own ntdll exports its version; Windows' does not.
bool under_wine() {
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

std::string environment(const char* name) {
    char value[512];
    const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
    // A variable that is unset, empty, or 512 characters or longer reads as empty: the call
    // returns the size it needs when the buffer is too small.
    return length > 0 && length < sizeof value ? std::string(value, length) : std::string();
}

const char kAdvice[] = "; under Wine the window needs an X server (run it on a desktop, or under xvfb-run)";

}  // namespace

void check_display() {
    if (under_wine() && environment("DISPLAY").empty() && environment("WAYLAND_DISPLAY").empty())
        throw HostError(std::string("window: no display could be opened: DISPLAY is not set") + kAdvice);
    HWND probe = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, GetModuleHandleA(nullptr),
                                 nullptr);
    if (!probe) {
        const std::string display = environment("DISPLAY");
        throw HostError("window: no display could be opened" +
                        (display.empty() ? std::string() : " at DISPLAY=" + display) + kAdvice);
    }
    DestroyWindow(probe);
}

}  // namespace host
