/*
 * Turns script text into a FlightScript. parse_flight_script cuts the text into lines, drops
 * everything after '#', and splits each line into blank-separated words. Each line that has words
 * goes to append_step, which looks its first word up in the step_types() table, lets that type's
 * parse fill a Step, and appends the Step. Each error is thrown naming where() the line came from,
 * so parsing stops at the first bad line. load_flight_script reads the file first and names its
 * path when it cannot be opened.
 */
#include "flight_script.h"

#include <cctype>
#include <sstream>

#include "file_reader.h"
#include "message_text.h"
#include "script_steps.h"

namespace host {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Splits on any run of isspace characters, so leading, trailing and repeated blanks give no empty
// words: "  set  x 1 " gives three words.
std::vector<std::string> split(std::string_view text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        std::size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i > start) words.emplace_back(text.substr(start, i - start));
    }
    return words;
}

// The names of all step types, joined by listed(), for the message on an unknown step.
std::string step_names() {
    std::vector<std::string> names;
    for (const auto& type : step_types()) names.push_back(type.name);
    return listed(names);
}

}  // namespace

long FlightScript::total_updates() const {
    long total = 0;
    for (const auto& step : steps) total += step.updates();
    return total;
}

std::string FlightScript::where(int line) const {
    // A line number within origins names the command-line option it came from; any other number, 0
    // included, falls back to "FILE:LINE".
    if (line >= 1 && line <= static_cast<int>(origins.size())) return origins[line - 1];
    return file + ":" + std::to_string(line);
}

void append_step(FlightScript& script, std::vector<std::string> words, int line) {
    LineParser parser(script.where(line), std::move(words));
    const StepType* type = nullptr;
    for (const auto& candidate : step_types())
        if (parser.command() == candidate.name) type = &candidate;
    if (!type) parser.fail("unknown step " + quoted(parser.command()) + " (expected " + step_names() + ")");
    Step step;
    step.kind = type->kind;
    step.line = line;
    type->parse(parser, step);
    parser.finish();
    // A place step is accepted only while the script is empty or its last step is a place, so a
    // place after any other step fails.
    const bool placing = script.steps.empty() || script.steps.back().kind == StepKind::kPlace;
    if (step.kind == StepKind::kPlace && !placing)
        parser.fail("place: every gauge must be placed before the other steps");
    script.steps.push_back(std::move(step));
}

FlightScript parse_flight_script(std::string_view text, const std::string& file) {
    FlightScript script;
    script.file = file;
    // Editors on Windows may start a UTF-8 file with a byte-order mark.
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    int line = 0;
    std::size_t start = 0;
    // The <= keeps a last line that has no newline, and makes empty text one empty line. Text
    // ending in '\n' gives a final empty line with no words.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view content = text.substr(start, end - start);
        // Lines count from 1. The count is raised before the NUL check so that its error names the
        // right line.
        ++line;
        start = end + 1;
        // A NUL byte is no character of a word and no blank: a text file
        // holds none, and one here means the file is something else.
        if (content.find('\0') != std::string_view::npos) throw ScriptError(script.where(line), "a NUL byte");
        // There is no quoting: a '#' anywhere ends the line's words.
        if (auto hash = content.find('#'); hash != std::string_view::npos) content = content.substr(0, hash);
        auto words = split(content);
        if (!words.empty()) append_step(script, std::move(words), line);
    }
    return script;
}

FlightScript load_flight_script(const std::string& path) {
    const auto text = read_file_bytes(path);
    if (!text) throw HostError(path + ": cannot open the flight script");
    return parse_flight_script(text->bytes, path);
}

}  // namespace host
