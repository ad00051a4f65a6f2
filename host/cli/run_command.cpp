// panelhost run: flies a flight script and writes its frames; with --live,
// on the values of a running FlightGear, in real time.
#include <cstdio>
#include <string>
#include <vector>

#include "command_line.h"
#include "commands.h"
#include "file_system.h"
#include "flight.h"
#include "flight_options.h"
#include "live_options.h"
#include "progress_bar.h"
#include "script_steps.h"
#include "settings_folder.h"
#include "standard_streams.h"

namespace host {

namespace {

// The values filled in by run's options; an empty string means that option was not given.
struct RunSettings {
    static constexpr const char* kCommand = "run";
    std::string script;
    std::string frames;
    FlightOptions flight;  // a rate of 0: as fast as it goes (a live flight: the simulator's)
    bool quiet = false;
    LiveSettings live;
};

// Builds run's option table in this order: --frames, the four shared flight options with run's own
// help, --quiet, then the three live options.
std::vector<Option<RunSettings>> make_run_options() {
    std::vector<Option<RunSettings>> options = {
        {"--frames", "DIR",
         "write the frames as DIR/frame-0001.png and on (a labelled frame also as DIR/LABEL.png); DIR must be new "
         "or empty",
         [](RunSettings& s, const std::string& v) { s.frames = user_path("--frames", v, PathKind::kFolder); }},
    };
    // Static, so the pointer handed on as the rate's help stays valid for as long as the option
    // rows may keep it.
    static const std::string rate_help =
        "fly HZ update cycles a second in real time, 1 to 100 (default: as fast as it goes; with --live " +
        std::to_string(kSimulatorRate) + ", as the window)";
    for (auto& option : flight_options<RunSettings, &RunSettings::flight>(
             {"run the gauges in DIR, where they keep their settings (default: a new empty folder each run)",
              rate_help.c_str(),
              "rewrite FILE at every update with the values, needles and texts (and the feed's state)"}))
        options.push_back(option);
    options.push_back({"--quiet", nullptr, "show no progress", [](RunSettings& s, const std::string&) { s.quiet = true; }});
    for (auto& option : live_options<RunSettings, &RunSettings::live>()) options.push_back(option);
    return options;
}

// Built once on first use and kept, so parsing and help share one table.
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
        // Only the first step of each kind is kept; the step that writes frames is later used to
        // point the error at its line.
        if (!runs_gauges && step_type(step.kind).starts_gauges) runs_gauges = &step;
        // A frame step always writes a frame; a record step writes frames only when its count is
        // above zero.
        if (!writes_frames && (step.kind == StepKind::kFrame || (step.kind == StepKind::kRecord && step.count > 0)))
            writes_frames = &step;
    }
    if (!runs_gauges) {
        // The message lists every step type that would start the gauges, so the user sees what the
        // script could add.
        std::vector<std::string> names;
        for (const auto& type : step_types())
            if (type.starts_gauges) names.push_back(type.name);
        throw HostError(settings.script + ": no step runs the gauges (" + listed(names) + ")");
    }
    // Frames are required only when some step writes them; a script without such a step flies
    // without --frames.
    if (writes_frames && settings.frames.empty())
        throw HostError("run: " + script.where(writes_frames->line) +
                        " writes frames, but no folder is given for them (--frames DIR)");
}

// The frames folder: made when missing; one that holds files is refused, so
// that the frames of an earlier flight never mix with the new ones.
void prepare_frames_folder(const std::string& folder) {
    // make_folder runs first, so a missing folder is made; a folder that already existed is then
    // checked for entries. A folder holding three files is refused with the first listed entry and
    // "2 more".
    const std::string what = "run --frames " + folder;
    make_folder(folder, what);
    const auto entries = folder_entries(folder);
    if (!entries.empty())
        throw HostError(what + ": the folder is not empty (it holds " + quoted_path(entries.front()) +
                        (entries.size() > 1 ? " and " + std::to_string(entries.size() - 1) + " more" : "") +
                        "); give a new or empty folder for the frames");
}

// Everything that can be refused is checked before the settings folder is entered and the gauges
// start: the arguments, the script, the live options, the flight settings and the frames folder.
int run(const std::vector<std::string>& arguments) {
    RunSettings settings;
    read_arguments<RunSettings>("run", arguments, run_options(), settings, take_script<RunSettings>);
    if (settings.script.empty()) throw HostError("run: a flight script must be given");

    const FlightScript script = load_flight_script(settings.script);
    check_script(script, settings);
    // Unpaced unless asked for; a live flight at the simulator's rate.
    const int rate_hz = settings.flight.rate_or(settings.live.live() ? kSimulatorRate : 0);
    // Called even without --live, so --feed-map or --record-flight given without it is refused
    // here.
    LiveSessionOptions live_options = live_session_options("run", settings.live, rate_hz);
    FlightSettings setup = flight_settings("run", settings.flight, rate_hz);
    // Taken before prepare_frames_folder makes the folder, so cleanup after a refused connect
    // removes only a folder this run created.
    const bool frames_folder_made = !settings.frames.empty() && !is_folder(settings.frames);
    if (!settings.frames.empty()) {
        prepare_frames_folder(settings.frames);
        setup.frames_folder = full_path(settings.frames);  // before the settings folder is entered
    }

    // From here the current folder is the gauges' folder. It is restored when gauges_folder is
    // destroyed at the end of run, after flight, which is declared later and so destroyed first.
    SettingsFolder gauges_folder(settings.flight.settings_folder, true, "run --settings-folder");
    setup.files_folder = gauges_folder.user_folder();
    // The live options are moved in only for a live flight; otherwise setup.live keeps its
    // default.
    if (settings.live.live()) setup.live = std::move(live_options);
    ProgressBar progress(standard_error_is_console());
    setup.report = [](const std::string& line) { write_line(stdout, line); };
    // Captures settings and progress by reference; both are declared before flight and so outlive
    // it.
    setup.progress = [&](long done, long total) {
        if (!settings.quiet) progress.show(done, total);
    };
    Flight flight(std::move(setup));
    // connect and fly are guarded separately. Only a refusal in connect removes the new frames
    // folder; a failure in fly keeps the frames already written and only ends the progress line.
    try {
        flight.connect(script);
    } catch (...) {
        // Refused before the flight: no empty frames folder is left behind.
        if (frames_folder_made) remove_folder_tree(flight.frames_folder());
        throw;
    }
    try {
        flight.fly(script, false);
    } catch (...) {
        // Ends the bar's line so that the error message main prints to standard error starts on a
        // line of its own.
        progress.finish();
        throw;
    }
    progress.finish();
    flight.land();
    write_line(stdout, settings.script + ": " + std::to_string(flight.updates()) + " updates, " +
                           std::to_string(flight.frames_written()) + " frames" +
                           (settings.frames.empty() ? "" : " in " + settings.frames));
    // Printed only when the flight has a pacer, with the achieved rate shown beside the asked one,
    // as in "59.87 update cycles a second (paced at 60)".
    if (const CyclePacer* pacer = flight.pacer())
        std::printf("%.2f update cycles a second (paced at %d)\n", pacer->achieved_rate(), rate_hz);
    if (LiveSession* live = flight.live()) {
        std::printf("feed: %ld fresh rounds in %ld update cycles, lost %d time%s\n", live->fresh_rounds(),
                    live->updates(), live->times_lost(), live->times_lost() == 1 ? "" : "s");
        // check_delivered runs after the feed's counts are printed, so they are shown even when it
        // throws.
        live->check_delivered();
    }
    return 0;
}

}  // namespace

// Ties the name "run" to its usage line, its one-line summary, its help builder and its entry
// point.
const Command kRunCommand = {"run",
                             "SCRIPT [--frames DIR] [--modules DIR] [--settings-folder DIR] [--quiet] [--status FILE] "
                             "[--rate HZ] [--live HOST:PORT [--feed-map FILE] [--record-flight FILE]]",
                             "fly a flight script and write its frames", run_help, run};

}  // namespace host
