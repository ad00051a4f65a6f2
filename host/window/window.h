// The panel in a window: the gauges drawn at the simulator's pace, the
// keyboard changing the simulation (window_controls.h), clicks going to the
// gauges' mouse areas with their cursors shown (window_cursors.h), help ids
// shown as tooltips (help_texts.h), and the current values beside the panel.
//
// The window keeps no update loop of its own: at every tick of its timer it
// asks the flight (flight.h) to advance by the cycles due by the clock (when
// the timer comes late, the updates due meanwhile run at once, so that N
// updates take N periods), and paints what the gauges drew.
//
// The panel is drawn at the options' zoom: each gauge drawn that many times
// as large. The window keeps what it shows in memory; at each update it
// brings back only the parts of the panel that the gauges redrew and the
// lines of text that changed, and repaints only those.
//
// Flown on a live feed (LiveSession), the window shows the feed's state and
// its newest messages ("feed lost: ...") beside the panel (the flight puts
// them in the status file); the keys still change the values the feed does
// not set.
//
// A click calls the handler of the area under the pointer once. While the
// button stays held on an area whose flags carry gauge::kMouseRepeatWhileHeld, the host
// calls the handler again at every update from half a second on, as a
// cockpit knob keeps turning while held.
#pragma once

#include <string>

#include "records.h"

namespace host {

class Flight;

struct WindowOptions {
    int zoom = 1;                     // the panel drawn this many times as large
    double close_after_seconds = 0;   // close by itself after this long; 0: stay open
    std::string title = "Panel host";  // UTF-8
};

// Shows the flight's panel until the window is closed (Esc, the close box,
// or Ctrl+C on the console: interrupted() tells the caller). The gauges must
// have been started and arranged; they keep running. The flight's status
// file, when it has one, starts with where the window stands on the screen
// and the help id under the mouse. Throws HostError when a gauge fails while
// the window runs.
void run_panel_window(Flight& flight, const WindowOptions& options);

}  // namespace host
