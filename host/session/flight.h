// One flight of the panel: the panel and its layout, the script runner, the
// pacer, the live feed when there is one, the frames it records and its
// status file, put together once for every command and every view.
//
// The flight is the only one that runs the gauges' update cycle, and each
// cycle goes the same way: the feed's newest values into the panel, the
// gauges' update, generate and draw, the cycle counted, the status file
// rewritten and the frames a record step asked for written.
//
// A command fills in the settings from its options and flies a script. A
// view (the window) then asks the flight to advance by the cycles due on the
// clock and reads what changed from the layout, through a PanelPicture of
// its own (each view keeps its own account of what it has shown):
//
//   Flight flight(settings);
//   flight.connect(script);                   // the live feed, when there is one
//   flight.fly(script, true);                 // the script's steps; the gauges keep running
//   flight.start_gauges();
//   ... a view: flight.advance() at every timer tick ...
//   flight.land();                            // the gauges killed, the recording put in place
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "cycle_pacer.h"
#include "flight_runner.h"
#include "frame_files.h"
#include "live_session.h"
#include "panel.h"
#include "panel_layout.h"
#include "status_file.h"

namespace host {

struct FlightSettings {
    // Where place steps find modules named by file name alone.
    std::string module_folder;
    // Where the script's relative paths start (the current folder when empty).
    std::string files_folder;
    // Update cycles a second in real time; 0: as fast as they go.
    int rate_hz = 0;
    // The clock the cycles are paced by (the steady clock when none).
    PacerClock* clock = nullptr;
    // A view flies the panel after the script: the script's own cycles run
    // at once, before the view opens, and write no status; the view's cycles
    // are paced by the clock and the status is written after each advance.
    bool flown_by_view = false;
    // The feed from a running FlightGear, when the panel is flown on one.
    std::optional<LiveSessionOptions> live;
    // Rewritten with the panel's status at every update (a full path; empty: none).
    std::string status_path;
    // Where the frames go (a full path; empty: the script writes none).
    std::string frames_folder;
    // A line a step has to tell; after each cycle of the script, the cycles
    // done and due.
    std::function<void(const std::string& line)> report;
    std::function<void(long done, long total)> progress;
};

class Flight {
public:
    explicit Flight(FlightSettings settings);
    Flight(const Flight&) = delete;
    Flight& operator=(const Flight&) = delete;

    // Connects the live feed, when there is one, and waits for its first
    // values (LiveSession::start); nothing without one.
    void connect(const FlightScript& script);
    // Carries out the script's steps (FlightRunner::run); the gauges are
    // killed at the end unless `keep_running`.
    void fly(const FlightScript& script, bool keep_running);
    void start_gauges() { runner_.start_gauges(); }
    // Kills the gauges (a gauge keeps its settings) and ends the live
    // session, its recording put in place.
    void land();

    // One update cycle; in a flight that a view does not fly, it first waits
    // for its time when the flight has a rate.
    void cycle();
    // For a view woken by a timer: runs the cycles due by the clock since the
    // last call, `before_each` before each of them (a held button's click),
    // then rewrites the status file; returns how many ran.
    int advance(const std::function<void()>& before_each = {});
    // The lines a view puts at the top of the status file.
    void set_status_heading(std::function<std::string()> heading) { status_heading_ = std::move(heading); }

    // Every gauge drawn anew at its size for the zoom.
    void set_zoom(int zoom);

    Panel& panel() { return panel_; }
    PanelLayout& layout() { return layout_; }
    LiveSession* live() { return live_ ? &*live_ : nullptr; }
    const CyclePacer* pacer() const { return pacer_ ? &*pacer_ : nullptr; }
    int rate_hz() const { return settings_.rate_hz; }
    const std::string& frames_folder() const { return settings_.frames_folder; }
    // Update cycles run, by the script and by views.
    long updates() const { return updates_; }
    int frames_written() const { return runner_.frames_written(); }

private:
    void run_cycle();
    void write_status(long updates);

    FlightSettings settings_;
    Panel panel_;
    PanelLayout layout_{panel_};
    FlightRunner runner_;
    std::optional<CyclePacer> pacer_;
    std::optional<LiveSession> live_;
    std::optional<FrameFiles> frames_;
    std::optional<StatusFile> status_;
    std::function<std::string()> status_heading_;
    long updates_ = 0;
    long advanced_ = 0;  // the cycles views asked for
};

}  // namespace host
