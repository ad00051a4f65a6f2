// panelhost: loads gauge modules onto a panel, drives them, clicks them and
// shows or writes what they draw. The command table (commands.h) says what
// each command does.
#include <cstdio>
#include <string>
#include <vector>

#include "commands.h"
#include "interruption.h"
#include "program_arguments.h"
#include "standard_streams.h"

namespace {

// What was printed must have reached standard output (a full disk, a closed
// pipe): a script reading it must not take a cut-off report for a whole one.
int checked_output(int exit_code) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fputs("panelhost: cannot write the standard output\n", stderr);
        return exit_code == 0 ? 1 : exit_code;
    }
    return exit_code;
}

}  // namespace

int main() {
    host::prepare_standard_streams();
    host::watch_for_interruptions();
    std::vector<std::string> arguments = host::program_arguments();
    if (arguments.empty()) {
        std::fputs(host::help_text().c_str(), stderr);
        return 2;
    }
    if (arguments[0] == "--help" || arguments[0] == "-h" || arguments[0] == "help") {
        std::fputs(host::help_text().c_str(), stdout);
        return checked_output(0);
    }
    const host::Command* command = &host::commands().front();
    for (const auto& candidate : host::commands())
        if (arguments[0] == candidate.name) command = &candidate;
    if (arguments[0] == command->name) arguments.erase(arguments.begin());
    try {
        return checked_output(command->run(arguments));
    } catch (const host::Interrupted& stop) {
        // Everything the run made on its way has been cleaned up by now.
        std::fflush(stdout);
        std::fprintf(stderr, "panelhost: %s\n", stop.what());
        return host::kInterruptedExitCode;
    } catch (const std::exception& error) {
        std::fflush(stdout);
        host::write_line(stderr, std::string("panelhost: ") + error.what());
        return 1;
    }
}
