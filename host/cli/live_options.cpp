/*
 * Checks a command's live-feed options and turns them into LiveSessionOptions. Without an endpoint
 * it returns default options. Otherwise it picks the built-in or a read feed map, resolves the
 * recording path and sets a callback that writes messages to standard error.
 */
#include "live_options.h"

#include <cstdio>

#include "fed_quantities.h"
#include "file_system.h"
#include "standard_streams.h"

namespace host {

LiveSessionOptions live_session_options(const std::string& command, const LiveSettings& settings, int rate_hz) {
    // The map and recording options are refused without --live before anything is read, so a stray
    // --feed-map fails even on a flight that is not live.
    for (const auto& [option, value] : {std::pair{"--feed-map", &settings.feed_map},
                                        std::pair{"--record-flight", &settings.record_flight}})
        if (!value->empty() && !settings.live())
            throw HostError(command + " " + option + ": works only on a live feed: give --live HOST:PORT too");
    LiveSessionOptions options;
    if (!settings.live()) return options;
    options.endpoint = *settings.endpoint;
    if (settings.feed_map.empty()) {
        options.map = default_feed_map();
        options.map_name = "the built-in default";
    } else {
        options.map = read_feed_map(settings.feed_map);
        options.map_name = settings.feed_map;
    }
    if (!settings.record_flight.empty()) {
        check_folder_of(settings.record_flight, command + " --record-flight");
        options.record_path = full_path(settings.record_flight);
    }
    options.rate_hz = rate_hz;
    options.tell = [](const std::string& message) {
        write_line(stderr, "panelhost: " + message);
        std::fflush(stderr);
    };
    return options;
}

}  // namespace host
