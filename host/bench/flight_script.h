// Scripted flights: a small text format that places gauges, flies the
// simulated aircraft through values, clicks the gauges and writes frames.
//
// One step a line; '#' starts a comment; words are separated by blanks. The
// steps, their words and what each does are listed in one table
// (script_steps.h), from which the parser, its messages and the runner
// (flight_runner.h) all work:
//
//   place MODULE:GAUGE [at X Y] [width MM | zoom Z]
//                                            put a gauge on the panel (before any other step)
//   set QUANTITY VALUE [QUANTITY VALUE]...   set values at once
//   ramp QUANTITY VALUE [QUANTITY VALUE]... over N
//                                            move values in N even steps, one update each
//   update N                                 run N update cycles
//   start                                    start the gauges here, if not yet started
//   click GAUGE X Y [times N]                click a gauge pixel (the gauge's own pixels)
//   probe GAUGE X Y                          tell the help id and cursor at a gauge pixel
//   frame [LABEL]                            write a frame of the panel
//   png PATH                                 write the panel to the file PATH
//   record every N | record off              write a frame now and after every N updates
//   fail KEY | clear KEY | clear all         instrument failures (failures.h)
//
// A QUANTITY is a name of the simulation in its unit (quantities.h), a bare
// token number whose raw value is set as it is ("64 8192"), or a named panel
// variable as var:NAME ("var:737_ET 12.5").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host_error.h"
#include "quantities.h"
#include "records.h"

namespace host {

// An error in a script, with a message that starts with where it is
// ("FILE:LINE: ").
class ScriptError : public HostError {
public:
    ScriptError(const std::string& where, const std::string& what) : HostError(where + ": " + what) {}
};

enum class StepKind { kPlace, kSet, kRamp, kUpdate, kStart, kClick, kProbe, kFrame, kPng, kRecord, kFail, kClear };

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
    std::optional<int> x, y;  // also the pixel of a click or probe
    std::optional<double> width_mm;
    std::optional<int> zoom;
    // set, ramp
    std::vector<Assignment> assignments;
    // ramp, update: updates run; record: frame interval (0 = off); click: times
    int count = 0;
    // frame: its label; png: the file
    std::string label;
    std::string path;
    // fail, clear (nothing = clear all)
    std::optional<gauge::u32> key;

    // Update cycles the step runs.
    int updates() const { return kind == StepKind::kRamp || kind == StepKind::kUpdate ? count : 0; }
};

struct FlightScript {
    // The script's file, or how its steps were given ("command line").
    std::string file;
    // Steps given as command-line options: each line's option as written
    // (line 1 is origins[0]), which messages name instead of FILE:LINE.
    std::vector<std::string> origins;
    std::vector<Step> steps;

    long total_updates() const;
    // "FILE:LINE", or the option a line came from.
    std::string where(int line) const;
};

// Parses a script; throws ScriptError naming the file, the line and what is
// wrong.
FlightScript parse_flight_script(std::string_view text, const std::string& file);
FlightScript load_flight_script(const std::string& path);

// One step given as its words (the step's name first), appended to a script
// being built; `line` is where it came from. Throws ScriptError.
void append_step(FlightScript& script, std::vector<std::string> words, int line);

}  // namespace host
