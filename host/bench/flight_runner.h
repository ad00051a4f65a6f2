// Plays a flight script against a panel: places its gauges, starts them
// before the first step that needs them, carries out every step in order
// and kills the gauges at the end. The update cycles its steps call for are
// run by the runner's owner (the flight, flight.h), which runs every cycle
// the same way.
#pragma once

#include <functional>
#include <string>

#include "flight_script.h"

namespace host {

class Panel;
class PanelLayout;

// What the runner tells while it plays a script; every part may be empty.
struct FlightObserver {
    // A frame is due: `number` counts from 1, `label` is the frame step's.
    std::function<void(int number, const std::string& label, const Step& step)> frame;
    // After each step.
    std::function<void(const Step& step)> after_step;
    // After each update cycle: updates done and due in the whole script.
    std::function<void(long done, long total)> progress;
    // A line a step has to tell (what a click or probe found, a file written).
    std::function<void(const std::string& line)> report;
};

// Where an update of the gauges comes: their start (install, initialize
// and a first update and draw) or an update cycle.
enum class UpdateKind { kStart, kCycle };

class FlightRunner {
public:
    // Called just before each update of the gauges, whatever step runs it:
    // before their start and before every update cycle. A live feed applies
    // its newest values here, over what the script set.
    using BeforeUpdate = std::function<void(UpdateKind kind)>;

    // One update cycle of every gauge: their update, generate and draw.
    using UpdateCycle = std::function<void()>;

    // `update_cycle` runs each cycle a step calls for; `module_folder` holds
    // the modules that place steps name by their file name alone;
    // `files_folder` is the folder the script's relative paths start from
    // (the current folder when empty).
    FlightRunner(PanelLayout& layout, UpdateCycle update_cycle, std::string module_folder,
                 std::string files_folder = "");

    // Plays every step. First every step's check runs (a png step's folder
    // must exist, ...), so that a script that cannot be carried out is
    // refused before any gauge runs. Errors of a step, the gauges' own
    // included, are thrown as ScriptError naming the step's line. Kills the
    // gauges at the end unless keep_running (the window goes on flying them).
    // Ctrl+C (interruption.h) is looked at before every step and update
    // cycle: the gauges are killed and Interrupted is thrown.
    void run(const FlightScript& script, const FlightObserver& observer = {}, bool keep_running = false);

    // Installs and initializes every placed gauge and draws it once, then
    // gives unpositioned gauges their places; does nothing the second time.
    void start_gauges();
    bool started() const { return started_; }
    void kill_gauges();

    void set_before_update(BeforeUpdate hook) { before_update_ = std::move(hook); }

    long updates_done() const { return updates_done_; }
    int frames_written() const { return frames_written_; }

    // --- What the steps do their work with (script_steps.cpp). ------------
    Panel& panel() const;
    PanelLayout& layout() const { return layout_; }
    // The file a place step's module names: a path with a folder part is
    // that file (from the files folder when relative); a file name alone is
    // the file of that name in the files folder when there is one, else the
    // one in the module folder.
    std::string module_path(const std::string& module) const;
    // A file a step names, from the files folder when relative.
    std::string file_path(const std::string& path) const;
    // One update cycle of every gauge, with the frames a record step asked for.
    void cycle(const Step& step);
    void write_frame(const std::string& label, const Step& step);
    // Frames after every `updates` cycles from now on (0: none).
    void record_every(int updates) {
        record_every_ = updates;
        updates_since_frame_ = 0;
    }
    void report(const std::string& line) const;

private:
    PanelLayout& layout_;
    UpdateCycle update_cycle_;
    std::string module_folder_;
    std::string files_folder_;
    const FlightObserver* observer_ = nullptr;
    BeforeUpdate before_update_;
    bool started_ = false;
    long updates_done_ = 0;
    long total_updates_ = 0;
    int frames_written_ = 0;
    int record_every_ = 0;
    int updates_since_frame_ = 0;
};

}  // namespace host
