// Ctrl+C (or Ctrl+Break) on the console ends a run cleanly instead of
// killing the program where it stands. The console's handler runs on a
// thread of its own, so it only sets a flag; the loops that run the gauges
// (the flight runner's steps and update cycles, the window's updates) look
// at it between updates and end the run: a file being written is finished
// or removed, the gauges are killed (Corvane saves its bugs), the temporary
// settings folder is removed, and the program exits with 130, as a shell
// reports a program stopped by Ctrl+C. A second Ctrl+C, when the first has
// not been taken up, ends the program at once.
#pragma once

#include "host_error.h"

namespace host {

// Thrown where a run notices the Ctrl+C, and carried up to the program's
// end like an error; main() exits with kInterruptedExitCode.
class Interrupted : public HostError {
public:
    Interrupted() : HostError("interrupted") {}
};

constexpr int kInterruptedExitCode = 130;

// Installs the console handler; called once at the program's start.
void watch_for_interruptions();

// Whether Ctrl+C has come.
bool interrupted();

// Throws Interrupted when Ctrl+C has come.
void stop_if_interrupted();

}  // namespace host
