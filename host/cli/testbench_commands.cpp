/*
 * Carries out the `run` and `window` test-bench commands. parse_arguments checks the arguments the
 * same way for both and fills in the modules folder. A FlightRunner then flies a FlightScript over
 * a PanelLayout. `run` reports progress through a FlightObserver, writes PNG frames and prints a
 * summary. `window` flies the script with no observer, starts the gauges, shows the layout until
 * the window closes, then kills them.
 */
#include "testbench_commands.h"

#include <windows.h>

#include <cstdio>
#include <string>

#include "flight_script.h"
#include "host_error.h"
#include "number_text.h"
#include "panel.h"
#include "panel_layout.h"
#include "png_writer.h"
#include "window.h"

namespace host {

const char kTestbenchUsage[] =
    "\n"
    "Test bench:\n"
    "  panelhost run SCRIPT [--frames DIR] [--modules DIR] [--quiet]\n"
    "  panelhost window [SCRIPT] [--modules DIR] [--rate HZ] [--zoom Z] [--status FILE] [--close-after SECONDS]\n"
    "\n"
    "run flies a flight script (see README, \"Test bench\") and writes its frames as\n"
    "DIR/frame-0001.png and on; a frame with a label is also written as DIR/LABEL.png.\n"
    "window shows the panel in a window (after the script's steps, if one is given;\n"
    "else Corvane and Brisolt side by side), Z times as large (a whole number, 1 by\n"
    "default). Modules named in a script are looked for in DIR (default: the folder\n"
    "of panelhost.exe).\n";

namespace {

// Both gauges side by side at cruise, when the window is given no script.
const char kDefaultPanel[] =
    "place Corvane.gau:Corvane at 0 0\n"
    "place Brisolt.gau:Brisolt\n"
    "set airspeed 250 max_speed 340 mach 0.45 command_speed 250\n"
    "set n1 85 n2 90 fuel_flow 900 fuel 36000\n";

// With a null module, GetModuleFileNameA gives the running executable's path. The folder is
// everything before its last slash or backslash, or "." when the path has none.
std::string program_folder() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    const auto slash = folder.find_last_of("/\\");
    return slash == std::string::npos ? "." : folder.substr(0, slash);
}

// A bar on the terminal that fills as the updates of a flight are done,
// redrawn only when its percentage changes.
class ProgressBar {
public:
    // The percentage comes from integer division. For example, 37 of 200 updates gives 18%, which
    // draws 18 * 40 / 100 = 7 '#' and 33 '.'. The leading \r returns to the line's start, so each
    // drawing overwrites the last.
    void show(long done, long total) {
        if (total <= 0) return;
        const int percent = static_cast<int>(done * 100 / total);
        // This check keeps stderr from being rewritten at every update.
        if (percent == percent_) return;
        percent_ = percent;
        const int filled = percent * kWidth / 100;
        std::fprintf(stderr, "\r[%s%s] %3d%%  %ld/%ld updates", std::string(filled, '#').c_str(),
                     std::string(kWidth - filled, '.').c_str(), percent, done, total);
        std::fflush(stderr);
        shown_ = true;
    }
    // The line is ended only if a bar was drawn, so a quiet or empty run prints no blank line.
    void finish() {
        if (shown_) std::fputc('\n', stderr);
        shown_ = false;
    }

private:
    static constexpr int kWidth = 40;
    int percent_ = -1;
    bool shown_ = false;
};

// Unset options keep these defaults: 18 updates a second, zoom 1, and 0 for close_after. An empty
// modules folder is replaced by the program's folder.
struct Arguments {
    std::string script;
    std::string frames;
    std::string modules;
    std::string status;
    bool quiet = false;
    int rate_hz = 18;
    int zoom = 1;
    double close_after = 0;
};

// Each option is taken only by the command it belongs to. An option of the other command, an
// unknown "--" word, or a second bare word all fall through to the unexpected-argument error. The
// first bare word becomes the script.
Arguments parse_arguments(int argc, char** argv, bool script_needed) {
    Arguments arguments;
    const std::string command = argv[0];
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // This advances `i` past the value, so the loop does not read the value again as an
        // argument.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw HostError(command + " " + arg + ": a value must follow");
            return argv[++i];
        };
        // The test is written as !(> 0), so any value not above zero fails, as does text
        // read_number cannot read.
        auto number = [&](const std::string& text) {
            const auto parsed = read_number(text);
            if (!parsed || !(*parsed > 0))
                throw HostError(command + " " + arg + ": \"" + text + "\" is not a positive number");
            return *parsed;
        };
        if (arg == "--frames" && command == "run") {
            arguments.frames = value();
        } else if (arg == "--modules") {
            arguments.modules = value();
        } else if (arg == "--quiet" && command == "run") {
            arguments.quiet = true;
        } else if (arg == "--status" && command == "window") {
            arguments.status = value();
        } else if (arg == "--rate" && command == "window") {
            // The positive number is cut to an int by truncation toward zero.
            arguments.rate_hz = static_cast<int>(number(value()));
        } else if (arg == "--zoom" && command == "window") {
            const std::string text = value();
            const auto zoom = read_whole_number(text);
            if (!zoom || *zoom < 1) throw HostError(command + " " + arg + ": \"" + text + "\" is not a whole number of 1 or more");
            arguments.zoom = *zoom;
        } else if (arg == "--close-after" && command == "window") {
            arguments.close_after = number(value());
        } else if (arg.rfind("--", 0) == 0 || !arguments.script.empty()) {
            throw HostError(command + ": unexpected argument \"" + arg + "\"");
        } else {
            arguments.script = arg;
        }
    }
    if (script_needed && arguments.script.empty()) throw HostError(command + ": a flight script must be given");
    if (arguments.modules.empty()) arguments.modules = program_folder();
    return arguments;
}

}  // namespace

int run_command(int argc, char** argv) {
    const Arguments arguments = parse_arguments(argc, argv, true);
    const FlightScript script = load_flight_script(arguments.script);
    Panel panel;
    PanelLayout layout(panel);
    FlightRunner runner(layout, arguments.modules);
    ProgressBar progress;
    FlightObserver observer;
    if (!arguments.quiet) observer.progress = [&](long done, long total) { progress.show(done, total); };
    if (!arguments.frames.empty()) {
        // The call's result is not checked, so an existing folder is simply written into.
        CreateDirectoryA(arguments.frames.c_str(), nullptr);
        // Each frame composes the whole layout. Frame 7 becomes DIR/frame-0007.png, and a labelled
        // frame is also written a second time as DIR/LABEL.png.
        observer.frame = [&](int number, const std::string& label, const Step&) {
            const Canvas canvas = layout.compose();
            char name[32];
            std::snprintf(name, sizeof name, "/frame-%04d.png", number);
            write_png(canvas, arguments.frames + name);
            if (!label.empty()) write_png(canvas, arguments.frames + "/" + label + ".png");
        };
    }
    // The bar's line is ended before the exception leaves, so any later output starts on a fresh
    // line.
    try {
        runner.run(script, observer);
    } catch (...) {
        progress.finish();
        throw;
    }
    progress.finish();
    // The " in DIR" part is added only when frames were written.
    std::printf("%s: %ld updates, %d frames%s%s\n", arguments.script.c_str(), runner.updates_done(),
                runner.frames_written(), arguments.frames.empty() ? "" : " in ", arguments.frames.c_str());
    return 0;
}

int window_command(int argc, char** argv) {
    const Arguments arguments = parse_arguments(argc, argv, false);
    const FlightScript script = arguments.script.empty() ? parse_flight_script(kDefaultPanel, "(default panel)")
                                                         : load_flight_script(arguments.script);
    Panel panel;
    PanelLayout layout(panel);
    FlightRunner runner(layout, arguments.modules);
    // The empty observer means nothing is reported while the script's steps are flown.
    runner.run(script, {}, true);
    runner.start_gauges();
    WindowOptions options;
    options.rate_hz = arguments.rate_hz;
    options.zoom = arguments.zoom;
    options.status_path = arguments.status;
    options.close_after_seconds = arguments.close_after;
    options.title = "Panel host - " + (arguments.script.empty() ? std::string("Corvane and Brisolt") : arguments.script);
    run_panel_window(layout, options);
    // run_panel_window returns only once the window has closed, so the gauges run for the window's
    // whole life.
    runner.kill_gauges();
    return 0;
}

}  // namespace host
