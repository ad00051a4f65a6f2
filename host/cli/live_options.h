// The options that fly a command's panel on a running FlightGear, shared by
// `run` and `window`: --live HOST:PORT, --feed-map FILE, --record-flight FILE.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "command_line.h"
#include "endpoint.h"
#include "feed_error.h"
#include "live_session.h"

namespace host {

struct LiveSettings {
    std::optional<live::Endpoint> endpoint;  // --live
    std::string feed_map;                    // --feed-map
    std::string record_flight;               // --record-flight

    bool live() const { return endpoint.has_value(); }
};

// The three options' rows, for a command whose settings keep a LiveSettings
// in `member`.
template <typename Settings, LiveSettings Settings::*member>
std::vector<Option<Settings>> live_options() {
    return {
        {"--live", "HOST:PORT",
         "fly the panel on FlightGear's property server at HOST:PORT (fgfs --telnet=socket,bi,60,HOST,PORT,tcp)",
         [](Settings& s, const std::string& v) {
             try {
                 (s.*member).endpoint = live::parse_endpoint(v);
             } catch (const live::FeedError& error) {
                 throw HostError(std::string("--live: ") + error.what());
             }
         }},
        {"--feed-map", "FILE",
         "with --live: the FlightGear property of each value (default: FlightGear's usual names, as in "
         "examples/flightgear.feedmap)",
         [](Settings& s, const std::string& v) {
             (s.*member).feed_map = user_path("--feed-map", v, PathKind::kFile);
         }},
        {"--record-flight", "FILE", "with --live: write what the feed delivered as a flight script, to fly again with run",
         [](Settings& s, const std::string& v) {
             (s.*member).record_flight = user_path("--record-flight", v, PathKind::kFile);
         }},
    };
}

// Checks the settings of `command` (--feed-map and --record-flight need
// --live; the map is read, FILE:LINE: reason when malformed; the recording's
// folder must be there) and makes the session's options. Its messages go to
// the error stream as "panelhost: MESSAGE".
LiveSessionOptions live_session_options(const std::string& command, const LiveSettings& settings, int rate_hz);

}  // namespace host
