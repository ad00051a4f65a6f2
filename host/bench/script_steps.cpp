/*
 * Reads and carries out the steps of a flight script. LineParser takes a line's words one at a
 * time and turns every problem into a ScriptError naming the line. Each kind of step has a parse
 * function that fills a Step from those words, and a run function that carries the step out
 * through a FlightRunner, its panel and its layout. step_types binds them to the step's name, its
 * usage text, whether it needs the gauges started, and an optional check that the runner can make
 * before any gauge runs.
 */
#include "script_steps.h"

#include <cctype>
#include <cstdio>

#include "failures.h"
#include "file_system.h"
#include "flight_runner.h"
#include "message_text.h"
#include "number_text.h"
#include "panel.h"
#include "panel_layout.h"
#include "png_writer.h"
#include "user_path.h"

namespace host {

// --- Reading a line's words ------------------------------------------------

namespace {

// The largest count a step takes, and the largest pixel coordinate that click and probe accept.
constexpr int kMaxCount = 1000000;

}  // namespace

// fail never returns, so every check below that calls it needs no else branch and never reads past
// a missing word.
void LineParser::fail(const std::string& what) const { throw ScriptError(where_, what); }

// next_ starts at 1 because words_[0] is the command's own name. A missing word is reported with
// the description the caller gives, for example "ramp: the value is missing".
const std::string& LineParser::word(const char* what) {
    if (at_end()) fail(command() + ": " + what + " is missing");
    return words_[next_++];
}

// read_decimal tells a number too large for a double apart from a text that is no number at all,
// so "1e400" and "abc" get different messages.
double LineParser::number(const char* what) {
    const std::string& text = word(what);
    const NumberReading reading = read_decimal(text);
    if (reading.kind == NumberKind::too_large)
        fail(command() + ": " + what + " " + quoted(text) + " is too large (the largest number is 1.8e308)");
    if (reading.kind != NumberKind::number) fail(command() + ": " + what + " " + quoted(text) + " is not a number");
    return reading.value;
}

// is_whole_number_text rejects texts such as "1.5" first. A digit string too long for an int still
// fails read_whole_number, so it is reported as out of range like any other. shortened keeps such
// a long string from filling the message.
int LineParser::whole(const char* what, int least, int most) {
    const std::string& text = word(what);
    if (!is_whole_number_text(text)) fail(command() + ": " + what + " " + quoted(text) + " is not a whole number");
    const auto parsed = read_whole_number(text);
    if (!parsed || *parsed < least || *parsed > most)
        fail(command() + ": " + what + " " + shortened(text) + " is out of range (" + std::to_string(least) + " to " +
             std::to_string(most) + ")");
    return *parsed;
}

// The range starts at 1, so a count of 0 is refused here rather than giving a step that does
// nothing.
int LineParser::count(const char* what) { return whole(what, 1, kMaxCount); }

// The keyword in quotes serves as the word's description, so a line that stops early reads "ramp:
// 'over' is missing".
void LineParser::expect(const char* keyword) {
    const std::string& found = word((std::string("'") + keyword + "'").c_str());
    if (found != keyword) fail(command() + ": expected '" + keyword + "', found " + quoted(found));
}

void LineParser::finish() const {
    if (!at_end()) fail(command() + ": unexpected " + quoted(peek()) + " at the end of the line");
}

// When the name is not a quantity, the most specific message is chosen. A bare "var:" gets its own
// message. A positive whole number with no leading '+' counts as a token the host does not
// simulate, for example "999" where 999 is not in the table. Anything else, such as "0", "+5" or
// "speed", is an unknown quantity.
Assignment LineParser::assignment() {
    const std::string& name = word("a quantity");
    auto quantity = find_quantity(name);
    if (!quantity) {
        if (name == "var:") fail(command() + ": var: must be followed by the panel variable's name (var:NAME)");
        if (const auto token = read_whole_number(name); token && *token > 0 && name[0] != '+')
            fail(command() + ": token " + name + " is not one the host simulates (its tokens: " + known_tokens_text() +
                 ")");
        fail(command() + ": unknown quantity " + quoted(name) +
             " (use a name such as airspeed, mach, n1_2 or fuel, a token number, or var:NAME)");
    }
    // The value is read only after the name is known. words_[next_ - 1] is then the value's text
    // as written, which the too-large message quotes.
    const Assignment result{*quantity, number("the value")};
    // Values are held as their tokens' raw values: max_speed 1e308 would be
    // 128e308, which no double holds.
    if (!quantity->raw_value(result.value)) fail(command() + ": " + quantity->too_large(shortened(words_[next_ - 1])));
    return result;
}

namespace {

// --- Reading each step -------------------------------------------------------

bool valid_label(const std::string& label) {
    for (char c : label)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
    return true;
}

// rfind takes the last colon, so a drive letter stays in the module: "Z:/g/a.gau:A" gives module
// "Z:/g/a.gau" and gauge "A". A slash after that colon means the colon belongs to the path, so
// "Z:/g/a.gau" alone is refused.
void parse_place(LineParser& p, Step& step) {
    const std::string& what = p.word("MODULE:GAUGE");
    const auto colon = what.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == what.size() ||
        what.find_first_of("/\\", colon) != std::string::npos)
        p.fail("place: expected MODULE:GAUGE, such as Corvane.gau:Corvane, found " + quoted_path(what));
    step.module = what.substr(0, colon);
    if (const std::string problem = path_problem(step.module, PathKind::kFile); !problem.empty())
        p.fail("place: " + step.module + ": " + problem);
    step.gauge = what.substr(colon + 1);
    // Options may come in any order, but each only once. "at" is taken only while x is unset, and
    // width and zoom each refuse a second width or zoom, so a repeat falls through to the error.
    while (!p.at_end()) {
        const std::string option = p.word("an option");
        if (option == "at" && !step.x) {
            step.x = p.whole("x", 0, kLargestPicture);
            step.y = p.whole("y", 0, kLargestPicture);
        } else if (option == "width" && !step.width_mm && !step.zoom) {
            step.width_mm = p.number("the width");
            // Written as a negated comparison, so any width that is not greater than 0 is refused.
            if (!(*step.width_mm > 0)) p.fail("place: the width must be more than 0 millimetres");
        } else if (option == "zoom" && !step.width_mm && !step.zoom) {
            step.zoom = p.count("the zoom");
        } else {
            p.fail("place: expected 'at X Y', 'width MM' or 'zoom Z', found " + quoted(option));
        }
    }
}

// At least one assignment is always read. The loop stops at the end of the line or at "over". Only
// a ramp then requires "over N", the number of update cycles it spreads the change across.
void parse_assignments(LineParser& p, Step& step) {
    do {
        step.assignments.push_back(p.assignment());
    } while (!p.at_end() && p.peek() != "over");
    if (step.kind == StepKind::kRamp) {
        p.expect("over");
        step.count = p.count("the number of updates");
    }
}

void parse_update(LineParser& p, Step& step) { step.count = p.count("the number of updates"); }

void parse_nothing(LineParser&, Step&) {}

// The gauge name is not looked up here; run_click and run_probe ask the panel for it when the step
// runs.
void parse_gauge_point(LineParser& p, Step& step) {
    step.gauge = p.word("the gauge name");
    step.x = p.whole("x", 0, kMaxCount);
    step.y = p.whole("y", 0, kMaxCount);
}

void parse_click(LineParser& p, Step& step) {
    parse_gauge_point(p, step);
    // Without "times N", a click step clicks once.
    step.count = 1;
    if (!p.at_end()) {
        p.expect("times");
        step.count = p.count("the number of clicks");
    }
}

void parse_frame(LineParser& p, Step& step) {
    // A frame step may have no label; step.label then stays as it was.
    if (p.at_end()) return;
    step.label = p.word("the label");
    if (!valid_label(step.label))
        p.fail("frame: the label " + quoted(step.label) + " may hold only letters, digits, '_', '-' and '.'");
    // The label names a file of the frames folder.
    if (const std::string device = device_name(step.label); !device.empty())
        p.fail("frame: the label " + quoted(step.label) + ": '" + device + "' is a Windows device name, not a file");
}

void parse_png(LineParser& p, Step& step) {
    step.path = p.word("the file");
    if (const std::string problem = path_problem(step.path, PathKind::kFile); !problem.empty())
        p.fail("png: " + step.path + ": " + problem);
}

// "off" leaves step.count unchanged; run_record writes a frame only when the count is above 0.
void parse_record(LineParser& p, Step& step) {
    const std::string& how = p.word("'every N' or 'off'");
    if (how == "every") {
        step.count = p.count("the number of updates");
    } else if (how != "off") {
        p.fail("record: expected 'every N' or 'off', found " + quoted(how));
    }
}

// fail and clear share this reader. "all" is accepted only for clear and leaves step.key empty,
// which run_clear takes as clearing every failure.
void parse_failure(LineParser& p, Step& step) {
    const bool clearing = step.kind == StepKind::kClear;
    const std::string& key = p.word("the failure key");
    if (clearing && key == "all") return;
    step.key = parse_failure_key(key);
    if (!step.key)
        p.fail(p.command() + ": unknown failure key " + quoted(key) +
               " (a number from 1 on, airspeed_indicator or pitot_static" + (clearing ? ", or all)" : ")"));
}

// --- Carrying out each step --------------------------------------------------

void run_place(FlightRunner& runner, const Step& step) {
    // Every place must come before the gauges start, because starting installs and first draws the
    // gauges already on the layout.
    if (runner.started()) throw HostError("place: the gauges have started; place every gauge first");
    runner.layout().place(runner.module_path(step.module), step.gauge, step.x, step.y, step.width_mm, step.zoom);
}

void run_set(FlightRunner& runner, const Step& step) {
    for (const auto& assignment : step.assignments) assignment.target.write(runner.panel(), assignment.value);
}

// Every starting value is read before anything is written. Each value then moves linearly over
// count cycles, and the last cycle writes the target itself so that rounding cannot leave it
// short. From 100 to 200 over 4 gives 125, 150, 175 and 200, with one cycle after each write.
void run_ramp(FlightRunner& runner, const Step& step) {
    Panel& panel = runner.panel();
    std::vector<double> from;
    for (const auto& assignment : step.assignments) from.push_back(assignment.target.read(panel));
    for (int i = 1; i <= step.count; ++i) {
        for (std::size_t a = 0; a < from.size(); ++a) {
            const auto& assignment = step.assignments[a];
            const double value =
                i == step.count ? assignment.value : from[a] + (assignment.value - from[a]) * i / step.count;
            assignment.target.write(panel, value);
        }
        runner.cycle(step);
    }
}

// Only cycles the gauges; it writes no value.
void run_update(FlightRunner& runner, const Step& step) {
    for (int i = 0; i < step.count; ++i) runner.cycle(step);
}

// The runner starts the gauges before a step that needs them: this step
// needs them and does nothing more. A recorded flight says by it where the
// gauges' first update came, between the values they saw first and those of
// the first update cycle.
void run_start(FlightRunner&, const Step&) {}

std::string at_point(const Step& step) {
    return step.gauge + " " + std::to_string(*step.x) + "," + std::to_string(*step.y);
}

// The same point is clicked count times, and a miss on any click throws. The report names the row
// of the first click's area, counted from 1.
void run_click(FlightRunner& runner, const Step& step) {
    Gauge& gauge = runner.panel().gauge(step.gauge);
    const MouseNode* first = nullptr;
    for (int i = 0; i < step.count; ++i) {
        const MouseNode* area = gauge.click(*step.x, *step.y);
        if (!area)
            throw HostError("click: " + step.gauge + " has no click area at (" + std::to_string(*step.x) + ", " +
                            std::to_string(*step.y) + ")");
        if (!first) first = area;
    }
    runner.report("click " + at_point(step) + ": handler of row " + std::to_string(first->row_index + 1) + " called" +
                  (step.count > 1 ? " " + std::to_string(step.count) + " times" : ""));
}

// A gauge with no mouse areas reports help id 0 and cursor -1.
void run_probe(FlightRunner& runner, const Step& step) {
    Gauge& gauge = runner.panel().gauge(step.gauge);
    const MouseAreas* areas = gauge.mouse_areas();
    runner.report("probe " + at_point(step) + ": help id " +
                  std::to_string(areas ? areas->help_id_at(*step.x, *step.y) : 0u) + ", cursor " +
                  std::to_string(areas ? areas->cursor_at(*step.x, *step.y) : -1));
}

void run_frame(FlightRunner& runner, const Step& step) { runner.write_frame(step.label, step); }

void run_png(FlightRunner& runner, const Step& step) {
    // The layout is composed into a picture, which is written to the path that file_path resolves
    // from the step's path.
    write_png(runner.layout().compose(), runner.file_path(step.path));
    runner.report("wrote " + step.path);
}

// The file's folder must be there; the file itself is written at its step.
void check_png(const FlightRunner& runner, const Step& step) {
    check_folder_of(runner.file_path(step.path), "png", step.path);
}

// Recording every count updates; when it is turned on, one unlabelled frame is also written at
// once.
void run_record(FlightRunner& runner, const Step& step) {
    runner.record_every(step.count);
    if (step.count > 0) runner.write_frame("", step);
}

// step.key is always set here, because parse_failure returns early without a key only for clear.
void run_fail(FlightRunner& runner, const Step& step) { runner.panel().simulation().failures().fail(*step.key); }

void run_clear(FlightRunner& runner, const Step& step) {
    Failures& failures = runner.panel().simulation().failures();
    if (step.key)
        failures.clear(*step.key);
    else
        failures.clear_all();
}

}  // namespace

// place, set, fail and clear do not start the gauges, so they can prepare what the gauges first
// see. png is the only step with a check.
const std::vector<StepType>& step_types() {
    static const std::vector<StepType> types = {
        {StepKind::kPlace, "place", "MODULE:GAUGE [at X Y] [width MM | zoom Z]", parse_place, false, run_place},
        {StepKind::kSet, "set", "QUANTITY VALUE [QUANTITY VALUE]...", parse_assignments, false, run_set},
        {StepKind::kRamp, "ramp", "QUANTITY VALUE [QUANTITY VALUE]... over N", parse_assignments, true, run_ramp},
        {StepKind::kUpdate, "update", "N", parse_update, true, run_update},
        {StepKind::kStart, "start", "", parse_nothing, true, run_start},
        {StepKind::kClick, "click", "GAUGE X Y [times N]", parse_click, true, run_click},
        {StepKind::kProbe, "probe", "GAUGE X Y", parse_gauge_point, true, run_probe},
        {StepKind::kFrame, "frame", "[LABEL]", parse_frame, true, run_frame},
        {StepKind::kPng, "png", "PATH", parse_png, true, run_png, check_png},
        {StepKind::kRecord, "record", "every N | off", parse_record, true, run_record},
        {StepKind::kFail, "fail", "KEY", parse_failure, false, run_fail},
        {StepKind::kClear, "clear", "KEY | all", parse_failure, false, run_clear},
    };
    return types;
}

// A linear search of the table; a kind the table lacks throws HostError.
const StepType& step_type(StepKind kind) {
    for (const auto& type : step_types())
        if (type.kind == kind) return type;
    throw HostError("a step of an unknown kind");
}

}  // namespace host
