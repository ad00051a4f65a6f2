/*
 * Writes a flight down as a script that replays it. The constructor writes the opening comment
 * lines and every place step. Each record call adds `fail`/`clear` lines for failures that
 * changed, one `set` line for values that changed, then `start` or `update 1`. finish writes the
 * closing comments and hands the file to FileWriter. record compares against written_ and failed_,
 * which hold what was last written, so calls must come between construction and finish.
 */
#include "flight_recorder.h"

#include <cstring>

#include "failures.h"
#include "number_text.h"
#include "path_names.h"

namespace host {

namespace {

// The bits of a double: a value is written again when they change (a -0 for
// a 0 too, which the gauges could tell apart).
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

std::string FlightRecorder::place_line(const Step& place) {
    std::string line = "place " + file_name(place.module) + ":" + place.gauge;
    if (place.x) line += " at " + std::to_string(*place.x) + " " + std::to_string(*place.y);
    if (place.width_mm) line += " width " + shortest_decimal(*place.width_mm);
    if (place.zoom) line += " zoom " + std::to_string(*place.zoom);
    return line;
}

FlightRecorder::FlightRecorder(const std::string& path, const std::vector<std::string>& comments,
                               const FlightScript& script)
    : file_(path) {
    write_comments(comments);
    std::string places;
    for (const Step& step : script.steps)
        if (step.kind == StepKind::kPlace) places += place_line(step) + "\n";
    file_.write(places);
}

void FlightRecorder::write_comments(const std::vector<std::string>& comments) {
    std::string text;
    for (const std::string& comment : comments) text += comment.empty() ? "#\n" : "# " + comment + "\n";
    file_.write(text);
}

// Clears come before fails. For example, if {3, 7} was last written and {7, 9} is now in force,
// this writes `clear 3` and then `fail 9`.
void FlightRecorder::record(UpdateKind kind, const std::vector<NamedValue>& values, const Failures& failures) {
    std::string text;
    for (gauge::u32 key : failed_)
        if (!failures.failed(key)) text += "clear " + std::to_string(key) + "\n";
    for (gauge::u32 key : failures.failed_keys())
        if (!failed_.count(key)) text += "fail " + std::to_string(key) + "\n";
    failed_ = failures.failed_keys();

    std::string set;
    for (const NamedValue& value : values) {
        NamedValue* written = nullptr;
        // A quantity enters written_ only when no entry has its name, so at most one entry
        // matches.
        for (NamedValue& known : written_)
            if (known.quantity == value.quantity) written = &known;
        // Compared by bits, so 0 after -0 is written again, and a NaN with unchanged bits is not.
        if (written && same_bits(written->value, value.value)) continue;
        if (written)
            written->value = value.value;
        else
            written_.push_back(value);
        set += " " + value.quantity + " " + shortest_decimal(value.value);
    }
    if (!set.empty()) text += "set" + set + "\n";
    // Only cycle lines count toward cycles_; the start line does not.
    if (kind == UpdateKind::kStart) {
        text += "start\n";
    } else {
        text += "update 1\n";
        ++cycles_;
    }
    file_.write(text);
}

void FlightRecorder::finish(const std::vector<std::string>& comments) {
    write_comments(comments);
    file_.finish();
}

}  // namespace host
