#include "interruption.h"

#include <windows.h>

#include <atomic>

namespace host {

namespace {

std::atomic<bool> interruption_requested{false};

BOOL WINAPI on_console_event(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    // The first is taken up by the loops; a second one while they have not
    // ended the run falls through to the system's handler, which ends the
    // program at once.
    return interruption_requested.exchange(true) ? FALSE : TRUE;
}

}  // namespace

void watch_for_interruptions() { SetConsoleCtrlHandler(on_console_event, TRUE); }

bool interrupted() { return interruption_requested.load(); }

void stop_if_interrupted() {
    if (interrupted()) throw Interrupted();
}

}  // namespace host
