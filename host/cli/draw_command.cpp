// panelhost draw: gauges and steps given as options. The options become the
// steps of a flight script (place, set, update, click, probe, png), run by
// the same runner as a script file, on the same panel.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "command_line.h"
#include "commands.h"
#include "flight.h"
#include "module_folder.h"
#include "path_names.h"
#include "settings_folder.h"
#include "standard_streams.h"

namespace host {

namespace {

// A command-line argument as written, and as the words of a script step.
using OptionStep = std::pair<std::string, std::vector<std::string>>;

// Filled by read_arguments before anything runs. places and steps keep each argument as written,
// for messages, beside the words of the script step it becomes.
struct DrawSettings {
    // Left empty unless --zoom is given; only then does each place step get a zoom word.
    std::optional<int> zoom;
    bool print_log = false;
    // Empty until --modules is given; draw then falls back to the program's folder.
    std::string modules;
    std::string settings_folder;
    // Each module argument as its place step, and the first gauge's name.
    std::vector<OptionStep> places;
    std::string first_gauge;
    std::vector<OptionStep> steps;
};

// Splits at the first separator, so "x=1=2" gives "x" and "1=2". With no separator it throws,
// naming `what`.
std::pair<std::string, std::string> split(const std::string& text, char separator, const std::string& what) {
    const auto at = text.find(separator);
    if (at == std::string::npos) throw HostError(what + ": expected '" + separator + "' in " + quoted(text));
    return {text.substr(0, at), text.substr(at + 1)};
}

// MODULE.gau[:GAUGE][@X,Y] as the words of a place step (its zoom is added
// once every option is read); a drive letter's colon ("Z:/...") is part of
// the path.
void add_place(DrawSettings& settings, const std::string& argument) {
    // "Z:/g/a.gau:A@5,6" gives corner 5 and 6 and leaves "Z:/g/a.gau:A". The corner is split here
    // but checked as a number only later, when the place step's words are read.
    std::string text = argument;
    std::optional<std::pair<std::string, std::string>> corner;
    if (const auto at = text.rfind('@'); at != std::string::npos) {
        corner = split(text.substr(at + 1), ',', argument);
        text.erase(at);
    }
    std::string name;
    const auto colon = text.rfind(':');
    // colon > 1 leaves a drive letter's colon at index 1 in place, so "Z:/g/a.gau" keeps its whole
    // path and takes its gauge name from the file stem. A slash after the colon likewise marks it
    // as part of the path.
    if (colon != std::string::npos && colon > 1 && text.find_first_of("/\\", colon) == std::string::npos) {
        name = text.substr(colon + 1);
        text.erase(colon);
    }
    if (text.empty()) throw HostError(argument + ": the module file is not named");
    if (name.empty()) name = file_stem(text);
    std::vector<std::string> words = {"place", text + ":" + name};
    if (corner) words.insert(words.end(), {"at", corner->first, corner->second});
    // Module arguments may stand anywhere among the options, but their place steps are kept apart
    // from the other steps.
    settings.places.emplace_back(argument, words);
    // Only the first module sets first_gauge, which click and probe use when they name no gauge.
    if (settings.places.size() == 1) settings.first_gauge = name;
}

// [GAUGE:]X,Y as the words GAUGE X Y; GAUGE is left empty when not named,
// for the first gauge of the command line (draw_script), wherever it stands.
std::vector<std::string> gauge_point(const std::string& value, const std::string& what) {
    std::string gauge;
    std::string point = value;
    // Splits at the first colon: "g:3,4" gives {"g", "3", "4"}, and "3,4" gives {"", "3", "4"}.
    if (const auto colon = value.find(':'); colon != std::string::npos) {
        gauge = value.substr(0, colon);
        point = value.substr(colon + 1);
    }
    auto [x, y] = split(point, ',', what);
    return {gauge, x, y};
}

// The option as messages show it (shortened, unless it holds a path), and
// its step's words.
void add_step(DrawSettings& settings, const std::string& origin, std::vector<std::string> words) {
    settings.steps.emplace_back(origin, std::move(words));
}

// NAME=VALUE, neither part empty.
std::pair<std::string, std::string> assignment(const std::string& option, const std::string& name_text,
                                               const std::string& value) {
    // Used in both messages. "=5" has an empty name and "x=" an empty value, and each is refused
    // before any step is made.
    const std::string what = option + " " + shortened(value);
    auto [name, number] = split(value, '=', what);
    if (name.empty()) throw HostError(what + ": " + name_text + " before '=' is empty");
    if (number.empty()) throw HostError(what + ": the value after '=' is empty");
    return {name, number};
}

const std::vector<Option<DrawSettings>>& draw_options() {
    // Each option is applied as it is read. The step options therefore keep their command-line
    // order, while module arguments are operands that go to add_place.
    static const std::vector<Option<DrawSettings>> options = {
        {"--zoom", "N", "draw every gauge N times as large (a whole number)",
         [](DrawSettings& s, const std::string& v) { s.zoom = positive_whole_number("--zoom", v); }},
        {"--log", nullptr, "print the module files loaded and every service the gauges called, at the end",
         [](DrawSettings& s, const std::string&) { s.print_log = true; }},
        {"--modules", "DIR", "look in DIR for modules named by file name alone (default: the folder of panelhost.exe)",
         [](DrawSettings& s, const std::string& v) { s.modules = existing_folder("--modules", v); }},
        {"--settings-folder", "DIR",
         "run the gauges in DIR, where they keep their settings (default: a new empty folder each time)",
         [](DrawSettings& s, const std::string& v) {
             // Only checks that the name can be opened as a folder; the folder need not exist yet.
             s.settings_folder = user_path("--settings-folder", v, PathKind::kFolder);
         }},
        {"--set", "TOKEN=VALUE", "set the host variable TOKEN (a token the host simulates) to VALUE",
         [](DrawSettings& s, const std::string& v) {
             auto [token, value] = assignment("--set", "TOKEN", v);
             // TOKEN becomes the set step's quantity word, so it is checked when the step is read,
             // as in a script.
             add_step(s, shortened("--set " + v), {"set", token, value});
         }},
        {"--named", "NAME=VALUE", "set the named panel variable NAME to VALUE",
         [](DrawSettings& s, const std::string& v) {
             auto [name, value] = assignment("--named", "NAME", v);
             // The var: prefix makes the set step read NAME as a panel variable.
             add_step(s, shortened("--named " + v), {"set", "var:" + name, value});
         }},
        {"--updates", "N", "run N cycles: update, generate and draw of every gauge",
         [](DrawSettings& s, const std::string& v) { add_step(s, shortened("--updates " + v), {"update", v}); }},
        {"--click", "[GAUGE:]X,Y", "click at pixel (X, Y) of the gauge (default: the first)",
         [](DrawSettings& s, const std::string& v) {
             auto words = gauge_point(v, shortened("--click " + v));
             words.insert(words.begin(), "click");
             add_step(s, shortened("--click " + v), words);
         }},
        {"--probe", "[GAUGE:]X,Y", "print the help id and cursor at pixel (X, Y) of the gauge (default: the first)",
         [](DrawSettings& s, const std::string& v) {
             auto words = gauge_point(v, shortened("--probe " + v));
             words.insert(words.begin(), "probe");
             add_step(s, shortened("--probe " + v), words);
         }},
        {"--png", "PATH", "write the panel as last drawn to a PNG file",
         [](DrawSettings& s, const std::string& v) { add_step(s, "--png " + v, {"png", v}); }},
    };
    return options;
}

// The options as a flight script: every gauge placed first, then the steps
// in the order given.
FlightScript draw_script(const DrawSettings& settings) {
    // Every place step comes first, whatever the order of the arguments, so that all gauges are
    // placed before any step could start them. The number passed with each step is the position of
    // its origin, counted from 1, so a message about a step can point at its argument.
    FlightScript script;
    script.file = "command line";
    // Copied by value so that the zoom words are added without changing the settings.
    for (auto [origin, words] : settings.places) {
        if (settings.zoom) words.insert(words.end(), {"zoom", std::to_string(*settings.zoom)});
        script.origins.push_back(origin);
        append_step(script, words, static_cast<int>(script.origins.size()));
    }
    for (auto [origin, words] : settings.steps) {
        const bool at_gauge_point = words[0] == "click" || words[0] == "probe";
        // An unnamed gauge becomes the first module's gauge, wherever the click or probe stood on
        // the command line.
        if (at_gauge_point && words[1].empty()) words[1] = settings.first_gauge;
        script.origins.push_back(origin);
        append_step(script, words, static_cast<int>(script.origins.size()));
    }
    return script;
}

std::string draw_help() {
    return "  Places the gauge GAUGE (default: the module's file name without .gau) of each\n"
           "  module on one panel, left to right 10 pixels apart unless @X,Y gives its\n"
           "  top-left corner in panel pixels, and carries out the steps in the order\n"
           "  given, as a flight script would. The gauges start before the first step\n"
           "  that needs them (or at the end), and are killed at the end. They run in a\n"
           "  new empty folder, so the same command gives the same picture.\n" +
           options_help(draw_options());
}

int draw(const std::vector<std::string>& arguments) {
    DrawSettings settings;
    read_arguments<DrawSettings>("draw", arguments, draw_options(), settings, add_place);
    // Refused before any folder is made or any gauge runs.
    if (settings.places.empty()) throw HostError("draw: no gauge module is named (panelhost --help)");
    if (settings.modules.empty()) settings.modules = program_folder();
    const FlightScript script = draw_script(settings);

    SettingsFolder gauges_folder(settings.settings_folder, true, "draw --settings-folder");
    FlightSettings setup;
    setup.module_folder = settings.modules;
    setup.files_folder = gauges_folder.user_folder();
    setup.report = [](const std::string& line) { write_line(stdout, line); };
    // The script is flown, and then the gauges are started, in case no step needed them, and
    // landed. A failure in those last two is reported as a ScriptError "at the end".
    Flight flight(std::move(setup));
    flight.fly(script, true);
    try {
        flight.start_gauges();
        flight.land();
    } catch (const std::exception& error) {
        throw ScriptError("at the end", error.what());
    }
    // With --log, each gauge's loaded module file is printed first, then how many service calls
    // the log dropped, if any, then the calls it kept.
    if (settings.print_log) {
        Panel& panel = flight.panel();
        for (const auto& gauge : panel.gauges())
            write_line(stdout, "gauge " + gauge->name() + " from " + gauge->library().loaded_file());
        if (panel.log().dropped())
            std::printf("(%u earlier service calls not kept)\n", static_cast<unsigned>(panel.log().dropped()));
        for (const auto& line : panel.log().lines()) write_line(stdout, line);
    }
    return 0;
}

}  // namespace

// Listed first in the command table, so this is the command that runs when no command is named.
const Command kDrawCommand = {
    "draw", "[--zoom N] [--log] [--modules DIR] [--settings-folder DIR] MODULE.gau[:GAUGE][@X,Y]... [STEP]...",
    "place gauges on a panel, drive and click them, write the panel as a PNG", draw_help, draw};

}  // namespace host
