// panelhost run: flies a flight script and writes its frames; with --live,
// on the values of a running FlightGear, in real time.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "command_line.h"
#include "commands.h"
#include "cycle_pacer.h"
#include "file_system.h"
#include "file_writer.h"
#include "flight_runner.h"
#include "live_options.h"
#include "live_session.h"
#include "module_folder.h"
#include "panel.h"
#include "panel_layout.h"
#include "panel_status.h"
#include "png_writer.h"
#include "progress_bar.h"
#include "script_steps.h"
#include "settings_folder.h"
#include "standard_streams.h"

namespace host {

namespace {

// The window's rate, at which a live flight is paced.
constexpr int kLiveRate = 18;
constexpr int kFastestRate = 100;

struct RunSettings {
    static constexpr const char* kCommand = "run";
    std::string script;
    std::string frames;
    std::string modules;
    std::string settings_folder;
    std::string status;
    int rate_hz = 0;  // 0: as fast as it goes (a live flight: kLiveRate)
    bool quiet = false;
    LiveSettings live;
};

std::vector<Option<RunSettings>> make_run_options() {
    std::vector<Option<RunSettings>> options = {
        {"--frames", "DIR",
         "write the frames as DIR/frame-0001.png and on (a labelled frame also as DIR/LABEL.png); DIR must be new "
         "or empty",
         [](RunSettings& s, const std::string& v) { s.frames = user_path("--frames", v, PathKind::kFolder); }},
        {"--modules", "DIR", "look in DIR for modules named by file name alone (default: the folder of panelhost.exe)",
         [](RunSettings& s, const std::string& v) { s.modules = existing_folder("--modules", v); }},
        {"--settings-folder", "DIR",
         "run the gauges in DIR, where they keep their settings (default: a new empty folder each run)",
         [](RunSettings& s, const std::string& v) {
             s.settings_folder = user_path("--settings-folder", v, PathKind::kFolder);
         }},
        {"--quiet", nullptr, "show no progress",
         [](RunSettings& s, const std::string&) { s.quiet = true; }},
        {"--status", "FILE", "rewrite FILE at every update with the values, needles and texts (and the feed's state)",
         [](RunSettings& s, const std::string& v) { s.status = user_path("--status", v, PathKind::kFile); }},
        {"--rate", "HZ",
         "fly HZ update cycles a second in real time, 1 to 100 (default: as fast as it goes; with --live 18, as the "
         "window)",
         [](RunSettings& s, const std::string& v) { s.rate_hz = whole_number_in_range("--rate", v, 1, kFastestRate); }},
    };
    for (auto& option : live_options<RunSettings, &RunSettings::live>()) options.push_back(option);
    return options;
}

const std::vector<Option<RunSettings>>& run_options() {
    static const std::vector<Option<RunSettings>> options = make_run_options();
    return options;
}

std::string run_help() {
    return "  Flies a flight script (see README, \"Test bench\") and writes its frames. The\n"
           "  gauges run in a new empty folder, so the same script gives the same frames.\n"
           "  With --live the values come from FlightGear instead, applied before each\n"
           "  update over what the script sets, in real time (README, \"Flying with\n"
           "  FlightGear\").\n" +
           options_help(run_options());
}

// What a script must hold to be flown: steps, one of which runs the gauges,
// and a frames folder for the frames it writes.
void check_script(const FlightScript& script, const RunSettings& settings) {
    if (script.steps.empty()) throw HostError(settings.script + ": the script has no steps");
    const Step* runs_gauges = nullptr;
    const Step* writes_frames = nullptr;
    for (const auto& step : script.steps) {
        if (!runs_gauges && step_type(step.kind).starts_gauges) runs_gauges = &step;
        if (!writes_frames && (step.kind == StepKind::kFrame || (step.kind == StepKind::kRecord && step.count > 0)))
            writes_frames = &step;
    }
    if (!runs_gauges) {
        std::vector<std::string> names;
        for (const auto& type : step_types())
            if (type.starts_gauges) names.push_back(type.name);
        throw HostError(settings.script + ": no step runs the gauges (" + listed(names) + ")");
    }
    if (writes_frames && settings.frames.empty())
        throw HostError("run: " + script.where(writes_frames->line) +
                        " writes frames, but no folder is given for them (--frames DIR)");
}

// The frames folder: made when missing; one that holds files is refused, so
// that the frames of an earlier flight never mix with the new ones.
void prepare_frames_folder(const std::string& folder) {
    const std::string what = "run --frames " + folder;
    make_folder(folder, what);
    const auto entries = folder_entries(folder);
    if (!entries.empty())
        throw HostError(what + ": the folder is not empty (it holds " + quoted_path(entries.front()) +
                        (entries.size() > 1 ? " and " + std::to_string(entries.size() - 1) + " more" : "") +
                        "); give a new or empty folder for the frames");
}

int run(const std::vector<std::string>& arguments) {
    RunSettings settings;
    read_arguments<RunSettings>("run", arguments, run_options(), settings, take_script<RunSettings>);
    if (settings.script.empty()) throw HostError("run: a flight script must be given");
    if (settings.modules.empty()) settings.modules = program_folder();
    if (settings.live.live() && settings.rate_hz == 0) settings.rate_hz = kLiveRate;

    const FlightScript script = load_flight_script(settings.script);
    check_script(script, settings);
    LiveSessionOptions live_options = live_session_options("run", settings.live, settings.rate_hz);
    std::string status_path;
    if (!settings.status.empty()) {
        check_folder_of(settings.status, "run --status");
        status_path = full_path(settings.status);
    }
    std::string frames_folder;
    const bool frames_folder_made = !settings.frames.empty() && !is_folder(settings.frames);
    if (!settings.frames.empty()) {
        prepare_frames_folder(settings.frames);
        frames_folder = full_path(settings.frames);
    }

    SettingsFolder gauges_folder(settings.settings_folder, true, "run --settings-folder");
    Panel panel;
    PanelLayout layout(panel);
    FlightRunner runner(layout, settings.modules, gauges_folder.user_folder());
    std::optional<LiveSession> live;
    if (settings.live.live()) {
        try {
            live.emplace(layout, std::move(live_options));
            live->start(script);
        } catch (...) {
            // Refused before the flight: no empty frames folder is left behind.
            if (frames_folder_made) remove_folder_tree(frames_folder);
            throw;
        }
    }
    std::optional<CyclePacer> pacer;
    if (settings.rate_hz > 0) pacer.emplace(settings.rate_hz);
    runner.set_before_update([&](UpdateKind kind) {
        if (kind == UpdateKind::kCycle && pacer) pacer->wait();
        if (live) live->before_update(kind);
    });
    ProgressBar progress(standard_error_is_console());
    FlightObserver observer;
    observer.report = [](const std::string& line) { write_line(stdout, line); };
    observer.progress = [&](long done, long total) {
        if (!settings.quiet) progress.show(done, total);
        if (!status_path.empty()) write_file(status_path, panel_status(layout, done) + (live ? live->status() : ""));
    };
    observer.frame = [&](int number, const std::string& label, const Step&) {
        const std::string bytes = png_bytes(layout.compose());
        char name[32];
        std::snprintf(name, sizeof name, "\\frame-%04d.png", number);
        write_file(frames_folder + name, bytes);
        if (!label.empty()) write_file(frames_folder + "\\" + label + ".png", bytes);
    };
    try {
        runner.run(script, observer);
    } catch (...) {
        progress.finish();
        throw;
    }
    progress.finish();
    if (live) live->finish();
    write_line(stdout, settings.script + ": " + std::to_string(runner.updates_done()) + " updates, " +
                           std::to_string(runner.frames_written()) + " frames" +
                           (settings.frames.empty() ? "" : " in " + settings.frames));
    if (pacer) std::printf("%.2f update cycles a second (paced at %d)\n", pacer->achieved_rate(), settings.rate_hz);
    if (live) {
        std::printf("feed: %ld fresh rounds in %ld update cycles, lost %d time%s\n", live->fresh_rounds(),
                    live->updates(), live->times_lost(), live->times_lost() == 1 ? "" : "s");
        live->check_delivered();
    }
    return 0;
}

}  // namespace

const Command kRunCommand = {"run",
                             "SCRIPT [--frames DIR] [--modules DIR] [--settings-folder DIR] [--quiet] [--status FILE] "
                             "[--rate HZ] [--live HOST:PORT [--feed-map FILE] [--record-flight FILE]]",
                             "fly a flight script and write its frames", run_help, run};

}  // namespace host
