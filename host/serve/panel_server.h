// The panel served to browsers: an HTTP server on one address that serves
// the page (page_files.h) and, on its WebSocket at /panel, the panel's
// pictures and lines after every update (panel_broadcast.h), taking each
// browser's pointer as the window takes the mouse (panel_pointer.h).
//
// The server is a view of the flight, as the window is: one thread runs the
// connections and the flight's cycles, a timer asking the flight to advance
// by the cycles due by the clock. A browser that does not keep up never
// holds the others up: it has at most one message on its way, and is sent
// the whole panel once that one is gone. Limits on requests, messages and
// connections are in serve_limits.h.
#pragma once

#include <functional>
#include <string>

#include "serve_address.h"

namespace host {

class Flight;

struct ServeOptions {
    ServeAddress address;
    int zoom = 1;                    // the panel drawn this many times as large
    double close_after_seconds = 0;  // end by itself after this long; 0: run until Ctrl+C
    // Told, once the server listens, the address browsers open
    // ("http://127.0.0.1:8080/", the port picked when 0 was asked for).
    std::function<void(const std::string& url)> listening;
};

// Serves the flight's panel until the time is up or Ctrl+C comes (the
// gauges keep running; the caller lands the flight). Throws HostError in
// words when the address cannot be listened on (a port in use, an address
// not of this machine) or a gauge fails.
void serve_panel(Flight& flight, const ServeOptions& options);

}  // namespace host
