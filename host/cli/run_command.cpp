// panelhost run: flies a flight script and writes its frames.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "command_line.h"
#include "commands.h"
#include "flight_runner.h"
#include "module_folder.h"
#include "panel.h"
#include "panel_layout.h"
#include "png_writer.h"
#include "progress_bar.h"

namespace host {

namespace {

struct RunSettings {
    std::string script;
    std::string frames;
    std::string modules;
    bool quiet = false;
};

const std::vector<Option<RunSettings>>& run_options() {
    static const std::vector<Option<RunSettings>> options = {
        {"--frames", "DIR", "write the frames as DIR/frame-0001.png and on (a labelled frame also as DIR/LABEL.png)",
         [](RunSettings& s, const std::string& v) { s.frames = v; }},
        {"--modules", "DIR", "look for the script's modules in DIR (default: the folder of panelhost.exe)",
         [](RunSettings& s, const std::string& v) { s.modules = v; }},
        {"--quiet", nullptr, "show no progress bar",
         [](RunSettings& s, const std::string&) { s.quiet = true; }},
    };
    return options;
}

void take_script(RunSettings& settings, const std::string& argument) {
    if (!settings.script.empty()) throw HostError("run: unexpected argument \"" + argument + "\"");
    settings.script = argument;
}

std::string run_help() {
    return "  Flies a flight script (see README, \"Test bench\") and writes its frames.\n" + options_help(run_options());
}

int run(const std::vector<std::string>& arguments) {
    RunSettings settings;
    read_arguments<RunSettings>("run", arguments, run_options(), settings, take_script);
    if (settings.script.empty()) throw HostError("run: a flight script must be given");
    if (settings.modules.empty()) settings.modules = program_folder();

    const FlightScript script = load_flight_script(settings.script);
    Panel panel;
    PanelLayout layout(panel);
    FlightRunner runner(layout, settings.modules);
    ProgressBar progress;
    FlightObserver observer;
    if (!settings.quiet) observer.progress = [&](long done, long total) { progress.show(done, total); };
    if (!settings.frames.empty()) {
        CreateDirectoryA(settings.frames.c_str(), nullptr);
        observer.frame = [&](int number, const std::string& label, const Step&) {
            const Canvas canvas = layout.compose();
            char name[32];
            std::snprintf(name, sizeof name, "/frame-%04d.png", number);
            write_png(canvas, settings.frames + name);
            if (!label.empty()) write_png(canvas, settings.frames + "/" + label + ".png");
        };
    }
    try {
        runner.run(script, observer);
    } catch (...) {
        progress.finish();
        throw;
    }
    progress.finish();
    std::printf("%s: %ld updates, %d frames%s%s\n", settings.script.c_str(), runner.updates_done(),
                runner.frames_written(), settings.frames.empty() ? "" : " in ", settings.frames.c_str());
    return 0;
}

}  // namespace

const Command kRunCommand = {"run", "SCRIPT [--frames DIR] [--modules DIR] [--quiet]",
                             "fly a flight script and write its frames", run_help, run};

}  // namespace host
