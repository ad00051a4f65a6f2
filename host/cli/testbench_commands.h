// The panel host's test-bench commands:
//   panelhost run SCRIPT [--frames DIR] [--modules DIR] [--quiet]
//   panelhost window [SCRIPT] [--modules DIR] [--rate HZ] [--status FILE] [--close-after SECONDS]
#pragma once

namespace host {

// Each takes the arguments after the command's name (argv[0] is the
// command) and returns the process's exit code.
int run_command(int argc, char** argv);
int window_command(int argc, char** argv);

extern const char kTestbenchUsage[];

}  // namespace host
