/*
 * Holds the command table and builds the whole help text from it: a usage line and summary for
 * each command, then each command's own help, in table order.
 */
#include "commands.h"

namespace host {

const std::vector<Command>& commands() {
    static const std::vector<Command> table = {kDrawCommand, kRunCommand, kWindowCommand, kServeCommand};
    return table;
}

std::string help_text() {
    std::string text = "usage: panelhost COMMAND [ARGUMENTS]   (panelhost --help shows this)\n\nCommands:\n";
    for (const auto& command : commands())
        text += std::string("  panelhost ") + command.name + " " + command.usage + "\n      " + command.summary + "\n";
    // Matches the table comment: the first command, draw, runs when no command is named.
    text += "A command line that starts with a gauge module or an option is a draw command.\n";
    for (const auto& command : commands()) text += std::string("\n") + command.name + ":\n" + command.help();
    return text;
}

}  // namespace host
