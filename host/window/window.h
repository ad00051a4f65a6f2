// The panel in a window: the gauges drawn at the simulator's pace, the
// keyboard changing the simulation (window_controls.h), clicks going to the
// gauges' mouse areas with their cursors shown (window_cursors.h), help ids
// shown as tooltips (window_help.h), and the current values beside the panel.
//
// The updates keep to the rate by the clock: when the timer comes late, the
// updates due meanwhile run at once, so that N updates take N periods.
//
// The panel is drawn at the options' zoom: each gauge drawn that many times
// as large. The window keeps what it shows in memory; at each update it
// brings back only the parts of the panel that the gauges redrew and the
// lines of text that changed, and repaints only those.
//
// Flown on a live feed (LiveSession), the window applies the feed's newest
// values at the start of every update, before the gauges' cycle, and shows
// the feed's state and its newest messages ("feed lost: ...") beside the
// panel and in the status file; the keys still change the values the feed
// does not set.
//
// A click calls the handler of the area under the pointer once. While the
// button stays held on an area whose flags carry gauge::kMouseRepeatWhileHeld, the host
// calls the handler again at every update from half a second on, as a
// cockpit knob keeps turning while held.
#pragma once

#include <string>

#include "records.h"

namespace host {

class LiveSession;
class PanelLayout;

struct WindowOptions {
    int rate_hz = 18;                 // updates per second
    int zoom = 1;                     // the panel drawn this many times as large
    double close_after_seconds = 0;   // close by itself after this long; 0: stay open
    // When set, the window rewrites this file at every update with where it
    // stands on the screen and what it shows (for scripted checks).
    std::string status_path;
    std::string title = "Panel host";
    LiveSession* live = nullptr;      // the live feed the panel is flown on, if any
};

// Shows the panel until the window is closed (Esc, the close box, or Ctrl+C
// on the console: interrupted() tells the caller). The
// gauges must have been started and arranged; they keep running. Throws
// HostError when a gauge fails while the window runs.
void run_panel_window(PanelLayout& layout, const WindowOptions& options);

}  // namespace host
