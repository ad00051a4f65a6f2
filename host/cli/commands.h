// The panelhost program's commands, as one table: each command's name, its
// usage line, what it does in a line, its help and the function that runs it.
#pragma once

#include <string>
#include <vector>

namespace host {

struct Command {
    const char* name;
    const char* usage;    // the arguments after the name
    const char* summary;  // one line
    // The command's options and how it reads its arguments.
    std::string (*help)();
    // Runs the command on the arguments after its name; returns the exit code.
    int (*run)(const std::vector<std::string>& arguments);
};

// Every command, in the order the help lists them. The first is the one run
// when the arguments name no command (a gauge module first, or an option).
const std::vector<Command>& commands();

// The whole help text, made from the table.
std::string help_text();

// The commands, each defined in a file of its own.
extern const Command kDrawCommand;
extern const Command kRunCommand;
extern const Command kWindowCommand;
extern const Command kServeCommand;

}  // namespace host
