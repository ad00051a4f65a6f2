// Reading a command's arguments against a table of its options: each option
// is named once, with the value it takes, its one-line help and what it
// sets, and the command's help text is printed from the same table.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "file_system.h"
#include "host_error.h"
#include "message_text.h"
#include "number_text.h"
#include "user_path.h"

namespace host {

template <typename Settings>
struct Option {
    const char* name;        // "--frames"
    const char* value_name;  // "DIR", or nullptr for an option that takes no value
    const char* help;
    void (*apply)(Settings& settings, const std::string& value);
};

// Applies every option of `arguments` in order; every other argument goes
// to `operand`.
template <typename Settings>
void read_arguments(const std::string& command, const std::vector<std::string>& arguments,
                    const std::vector<Option<Settings>>& options, Settings& settings,
                    void (*operand)(Settings& settings, const std::string& argument)) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const Option<Settings>* option = nullptr;
        for (const auto& candidate : options)
            if (argument == candidate.name) option = &candidate;
        if (!option) {
            if (argument.size() > 1 && argument[0] == '-')
                throw HostError(command + ": unknown option " + quoted(argument) + " (panelhost --help lists them)");
            operand(settings, argument);
            continue;
        }
        std::string value;
        if (option->value_name) {
            if (i + 1 >= arguments.size())
                throw HostError(command + " " + argument + ": " + option->value_name + " must follow");
            value = arguments[++i];
        }
        option->apply(settings, value);
    }
}

// The one script a command takes as its operand; a second is an error.
template <typename Settings>
void take_script(Settings& settings, const std::string& argument) {
    if (!settings.script.empty())
        throw HostError(std::string(Settings::kCommand) + ": unexpected argument " + quoted_path(argument));
    check_user_path("", argument, PathKind::kFile);
    settings.script = argument;
}

// "  --frames DIR    help" lines, one per option.
template <typename Settings>
std::string options_help(const std::vector<Option<Settings>>& options) {
    std::string text;
    for (const auto& option : options) {
        std::string left = std::string("  ") + option.name + (option.value_name ? std::string(" ") + option.value_name : "");
        if (left.size() < 26) left.resize(26, ' ');
        text += left + " " + option.help + "\n";
    }
    return text;
}

// A number from `least` to `most` given to an option, or a HostError
// naming the option.
inline double number_in_range(const std::string& option, const std::string& text, double least, double most) {
    const auto value = read_number(text);
    if (!value || !(*value >= least && *value <= most)) {
        char range[64];
        std::snprintf(range, sizeof range, "%.10g to %.10g", least, most);
        throw HostError(option + ": " + quoted(text) + " is not a number from " + range);
    }
    return *value;
}

// A whole number from 1 on given to an option.
inline int positive_whole_number(const std::string& option, const std::string& text) {
    const auto value = read_whole_number(text);
    if (!value || *value < 1) throw HostError(option + ": " + quoted(text) + " is not a whole number from 1 on");
    return *value;
}

// A whole number from `least` to `most` given to an option.
inline int whole_number_in_range(const std::string& option, const std::string& text, int least, int most) {
    const auto value = read_whole_number(text);
    if (!value || *value < least || *value > most)
        throw HostError(option + ": " + quoted(text) + " is not a whole number from " + std::to_string(least) +
                        " to " + std::to_string(most));
    return *value;
}

// A text that must not be empty (a folder or file name).
inline std::string non_empty(const std::string& option, const std::string& text) {
    if (text.empty()) throw HostError(option + ": the name is empty");
    return text;
}

// A file or folder the user names, one that can be opened by that name
// (user_path.h), as written.
inline std::string user_path(const std::string& option, const std::string& text, PathKind kind) {
    check_user_path(option, non_empty(option, text), kind);
    return text;
}

// A folder that must be there, as a full path.
inline std::string existing_folder(const std::string& option, const std::string& text) {
    if (!is_folder(user_path(option, text, PathKind::kFolder)))
        throw HostError(option + ": there is no folder " + quoted_path(text));
    return full_path(text);
}

}  // namespace host
