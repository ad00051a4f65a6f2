// panelhost: loads gauge modules onto a panel, drives them, clicks them and
// shows or writes what they draw. The command table (commands.h) says what
// each command does.
#include <cstdio>
#include <string>
#include <vector>

#include "commands.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.empty()) {
        std::fputs(host::help_text().c_str(), stderr);
        return 2;
    }
    if (arguments[0] == "--help" || arguments[0] == "-h" || arguments[0] == "help") {
        std::fputs(host::help_text().c_str(), stdout);
        return 0;
    }
    const host::Command* command = &host::commands().front();
    for (const auto& candidate : host::commands())
        if (arguments[0] == candidate.name) command = &candidate;
    if (arguments[0] == command->name) arguments.erase(arguments.begin());
    try {
        return command->run(arguments);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "panelhost: %s\n", error.what());
        return 1;
    }
}
