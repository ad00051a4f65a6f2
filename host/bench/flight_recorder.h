// A flight written down while it is flown, as a flight script that
// `panelhost run FILE` flies again exactly:
//
//   # How it was recorded (the caller's comment lines).
//   place Corvane.gau:Corvane at 0 0      the flight's place steps
//   place Brisolt.gau:Brisolt
//   set airspeed 251.5 mach 0.41 ...      the values the gauges saw at their start
//   start
//   set airspeed 251.52 fuel 11990.25     what changed before the first update cycle
//   update 1
//   update 1                              (a cycle in which nothing changed)
//   ...                                   one `update 1` per update cycle
//   # The caller's closing comment lines.
//
// Each value is written as the shortest decimal text that reads back as the
// same double, so that the replay hands the gauges the very values the
// flight gave them, and again only when it has changed since it was last
// written. The failures in force are written as `fail` and `clear` lines
// where they change. Modules are named by their file name alone (found in
// the current folder or beside panelhost.exe when replayed).
//
// The file goes through FileWriter: it appears under its name only once the
// flight has ended and finish() has run; a flight that fails leaves none.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "file_writer.h"
#include "flight_runner.h"
#include "flight_script.h"
#include "records.h"

namespace host {

class Failures;

// A quantity's value by its name in the quantity table, in its unit.
struct NamedValue {
    std::string quantity;
    double value = 0;
};

class FlightRecorder {
public:
    // Opens the file (a HostError naming it when it cannot be written) and
    // writes the comment lines and the script's place steps.
    FlightRecorder(const std::string& path, const std::vector<std::string>& comments, const FlightScript& script);

    // Just before an update of the gauges: the values they are to see (only
    // those that changed are written) and the failures in force, then
    // `start` or `update 1`.
    void record(UpdateKind kind, const std::vector<NamedValue>& values, const Failures& failures);

    // Writes the closing comment lines and puts the file in place.
    void finish(const std::vector<std::string>& comments);

    long cycles() const { return cycles_; }

    // The script line of a place step (module by file name alone).
    static std::string place_line(const Step& place);

private:
    void write_comments(const std::vector<std::string>& comments);

    FileWriter file_;
    std::vector<NamedValue> written_;  // each quantity's value as last written
    std::set<gauge::u32> failed_;      // the failures as last written
    long cycles_ = 0;
};

}  // namespace host
