// Scripted flights: a small text format that places gauges, flies the
// simulated aircraft through values, clicks the gauges and writes frames, and
// the runner that plays such a script against a panel.
//
// One step a line; '#' starts a comment; words are separated by blanks.
//
//   place MODULE:GAUGE [at X Y] [width MM]   put a gauge on the panel (before any other step)
//   set QUANTITY VALUE [QUANTITY VALUE]...   set values at once
//   ramp QUANTITY VALUE [QUANTITY VALUE]... over N
//                                            move values in N even steps, one update each
//   update N                                 run N update cycles
//   click GAUGE X Y [times N]                click a gauge pixel (the gauge's own pixels)
//   frame [LABEL]                            write a frame of the panel
//   record every N | record off              write a frame now and after every N updates
//   fail KEY | clear KEY | clear all         instrument failures (failures.h)
//
// A QUANTITY is a name of the simulation in its unit (see quantities()),
// a bare token number whose raw value is set as it is ("64 8192"), or a
// named panel variable as var:NAME ("var:737_ET 12.5"). MODULE is a path,
// relative paths resolved against the runner's module folder.
//
// The gauges start (install, initialize, a first update and draw) just
// before the first step that updates, clicks or writes a frame, so the set
// and fail steps before it prepare what they first see; they are killed at
// the end of the script. Each update cycle runs every gauge's update,
// generate and draw.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host_error.h"
#include "records.h"

namespace host {

class Panel;
class PanelLayout;

// An error in a script, with a message that starts "FILE:LINE: ".
class ScriptError : public HostError {
public:
    ScriptError(const std::string& file, int line, const std::string& what)
        : HostError(file + ":" + std::to_string(line) + ": " + what) {}
};

// A value of the simulation as a person writes it: one or more tokens in a
// unit, or a named panel variable.
struct Quantity {
    std::string name;                // as written
    std::vector<gauge::u32> tokens;  // every token it sets; empty for a named variable
    std::string variable;            // the panel variable's name, or empty
    // token value = value in the unit × multiply ÷ divide (16384 ÷ 100 for a
    // percentage of N1, so that 100 % gives exactly 16384)
    double multiply = 1.0;
    double divide = 1.0;
    const char* unit = "";

    // The value in the unit (of the first token where there are several).
    double read(Panel& panel) const;
    void write(Panel& panel, double value) const;
};

struct QuantityName {
    const char* name;
    std::vector<gauge::u32> tokens;
    double multiply;
    double divide;
    const char* unit;
    const char* meaning;
};

// The names a script may use, in the order a help text lists them.
const std::vector<QuantityName>& quantities();
// A quantity by name, token number or var:NAME; nothing for anything else.
std::optional<Quantity> find_quantity(std::string_view name);

enum class StepKind { kPlace, kSet, kRamp, kUpdate, kClick, kFrame, kRecord, kFail, kClear };

struct Assignment {
    Quantity target;
    double value = 0;
};

struct Step {
    StepKind kind{};
    int line = 0;
    // place
    std::string module;
    std::string gauge;
    std::optional<int> x, y;  // also the pixel of a click
    std::optional<double> width_mm;
    // set, ramp
    std::vector<Assignment> assignments;
    // ramp, update: updates run; record: frame interval (0 = off); click: times
    int count = 0;
    // frame
    std::string label;
    // fail, clear (nothing = clear all)
    std::optional<gauge::u32> key;

    // Update cycles the step runs.
    int updates() const { return kind == StepKind::kRamp || kind == StepKind::kUpdate ? count : 0; }
};

struct FlightScript {
    std::string file;
    std::vector<Step> steps;
    long total_updates() const;
};

// Parses a script; throws ScriptError naming the file, the line and what is
// wrong.
FlightScript parse_flight_script(std::string_view text, const std::string& file);
FlightScript load_flight_script(const std::string& path);

// What the runner tells while it plays a script; every part may be empty.
struct FlightObserver {
    // A frame is due: `number` counts from 1, `label` is the frame step's.
    std::function<void(int number, const std::string& label, const Step& step)> frame;
    // After each step.
    std::function<void(const Step& step)> after_step;
    // After each update cycle: updates done and due in the whole script.
    std::function<void(long done, long total)> progress;
};

class FlightRunner {
public:
    FlightRunner(PanelLayout& layout, std::string module_folder);

    // Plays every step. Errors of a step, the gauges' own included, are
    // thrown as ScriptError naming the step's line. Kills the gauges at the
    // end unless keep_running (the window goes on flying them).
    void run(const FlightScript& script, const FlightObserver& observer = {}, bool keep_running = false);

    // Installs and initializes every placed gauge and draws it once, then
    // gives unpositioned gauges their places; does nothing the second time.
    void start_gauges();
    bool started() const { return started_; }
    void kill_gauges();

    long updates_done() const { return updates_done_; }
    int frames_written() const { return frames_written_; }

private:
    void execute(const Step& step, const FlightObserver& observer);
    void cycle(const Step& step, const FlightObserver& observer);
    void write_frame(const std::string& label, const Step& step, const FlightObserver& observer);
    std::string module_path(const std::string& module) const;

    PanelLayout& layout_;
    std::string module_folder_;
    const FlightScript* script_ = nullptr;
    bool started_ = false;
    long updates_done_ = 0;
    long total_updates_ = 0;
    int frames_written_ = 0;
    int record_every_ = 0;
    int updates_since_frame_ = 0;
};

}  // namespace host
