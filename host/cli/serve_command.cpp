// panelhost serve: the panel in web browsers, after a script's steps; with
// --live, flown on a running FlightGear.
#include <cstdio>
#include <string>
#include <vector>

#include "command_line.h"
#include "commands.h"
#include "flight.h"
#include "flight_options.h"
#include "live_options.h"
#include "panel_server.h"
#include "shown_flight.h"
#include "standard_streams.h"
#include "view_options.h"

namespace host {

namespace {

// The values filled in by serve's options; serve collects the listening address together with the
// view options added by shown_panel_options.
struct ServeSettings {
    static constexpr const char* kCommand = "serve";
    std::string script;
    FlightOptions flight;  // a rate of 0: the simulator's
    ServeOptions serve;
    LiveSettings live;
};

std::vector<Option<ServeSettings>> make_serve_options() {
    // Static, so the pointer handed on as the rate's help stays valid for as long as the option
    // rows may keep it.
    static const std::string rate_help =
        "update and send the panel HZ times a second, 1 to 100 (default " + std::to_string(kSimulatorRate) + ")";
    std::vector<Option<ServeSettings>> options = {
        {"--http", "ADDR:PORT",
         "listen on ADDR:PORT (default 127.0.0.1:8080, this machine alone; 0.0.0.0:PORT lets anyone on the "
         "network see and click the panel; port 0 picks a free one)",
         [](ServeSettings& s, const std::string& v) {
             // The error is wrapped again so the message names the command and the option that
             // carried the bad address.
             try {
                 s.serve.address = parse_serve_address(v);
             } catch (const HostError& error) {
                 throw HostError(std::string("serve --http: ") + error.what());
             }
         }},
    };
    // The first three texts are the help of --settings-folder, --rate and --status, in
    // FlightOptionsHelp's order. The last text is the help of the option that stops serving after
    // a time.
    for (auto& option : shown_panel_options<ServeSettings, ServeOptions, &ServeSettings::serve>(
             {"run the gauges in DIR, where they keep their settings (default: the current folder)", rate_help.c_str(),
              "rewrite FILE at every update with what the browsers are sent"},
             "stop serving after SECONDS and end (up to 2000000, about 23 days)"))
        options.push_back(option);
    return options;
}

// Built once on first use and kept, so parsing and help share one table.
const std::vector<Option<ServeSettings>>& serve_options() {
    static const std::vector<Option<ServeSettings>> options = make_serve_options();
    return options;
}

std::string serve_help() {
    return "  Serves the panel to web browsers at http://ADDR:PORT/, after the script's steps\n"
           "  if one is given (else Corvane and Brisolt side by side): each browser sees it\n"
           "  live and clicks or touches it as the window is clicked; with --live, flown on\n"
           "  a running FlightGear. Prints \"serving http://ADDR:PORT/\" once it listens;\n"
           "  ends by Ctrl+C or --close-after, the gauges killed (Corvane saves its bugs).\n" +
           options_help(serve_options());
}

// A script is optional here: with an empty path ShownFlight flies a built-in panel. It has placed
// the gauges, flown the steps and started the gauges before serving begins.
int serve(const std::vector<std::string>& arguments) {
    ServeSettings settings;
    read_arguments<ServeSettings>("serve", arguments, serve_options(), settings, take_script<ServeSettings>);
    ShownFlight shown("serve", settings.script, settings.flight, settings.live);
    Flight& flight = shown.flight();
    // Flushed at once, so a program reading standard output through a pipe sees the URL as soon as
    // the server listens, not when the buffer fills.
    settings.serve.listening = [](const std::string& url) {
        write_line(stdout, "serving " + url);
        std::fflush(stdout);
    };
    // flight is a reference into shown, which lives until serve returns, so it stays valid through
    // serving and landing.
    serve_panel(flight, settings.serve);
    // Ended by --close-after or by Ctrl+C, both the ordinary ends of a
    // server: the gauges are killed (Corvane saves its bugs), the flight
    // recorded so far is kept, and the program exits 0.
    flight.land();
    return 0;
}

}  // namespace

// Ties the name "serve" to its usage line, its summary, its help builder and its entry point.
const Command kServeCommand = {
    "serve",
    "[SCRIPT] [--http ADDR:PORT] [--live HOST:PORT [--feed-map FILE] [--record-flight FILE]] [--zoom Z] "
    "[--status FILE] [--close-after SECONDS] [--modules DIR] [--settings-folder DIR] [--rate HZ]",
    "serve the panel to web browsers, live and clickable", serve_help, serve};

}  // namespace host
