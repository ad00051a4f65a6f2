#include "flight_script.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>

#include "failures.h"
#include "number_text.h"
#include "panel.h"
#include "panel_layout.h"

namespace host {

// --- Quantities ----------------------------------------------------------

const std::vector<QuantityName>& quantities() {
    static const std::vector<QuantityName> names = {
        {"airspeed", {61}, 1, 1, "knots", "indicated airspeed"},
        {"max_speed", {63}, 128, 1, "knots", "maximum allowed airspeed"},
        {"mach", {64}, 20480, 1, "Mach", "Mach number"},
        {"command_speed", {116}, 1, 1, "knots", "autopilot command speed"},
        {"n1", {136, 171, 206, 241}, 16384, 100, "%", "N1 of all four engines"},
        {"n1_1", {136}, 16384, 100, "%", "N1 of engine 1"},
        {"n1_2", {171}, 16384, 100, "%", "N1 of engine 2"},
        {"n1_3", {206}, 16384, 100, "%", "N1 of engine 3"},
        {"n1_4", {241}, 16384, 100, "%", "N1 of engine 4"},
        {"n2", {135, 170, 205, 240}, 16384, 100, "%", "N2 of all four engines"},
        {"n2_1", {135}, 16384, 100, "%", "N2 of engine 1"},
        {"n2_2", {170}, 16384, 100, "%", "N2 of engine 2"},
        {"n2_3", {205}, 16384, 100, "%", "N2 of engine 3"},
        {"n2_4", {240}, 16384, 100, "%", "N2 of engine 4"},
        {"fuel_flow", {628, 647, 666, 685}, 1, 1, "lb/h", "fuel flow of all four engines"},
        {"fuel_flow_1", {628}, 1, 1, "lb/h", "fuel flow of engine 1"},
        {"fuel_flow_2", {647}, 1, 1, "lb/h", "fuel flow of engine 2"},
        {"fuel_flow_3", {666}, 1, 1, "lb/h", "fuel flow of engine 3"},
        {"fuel_flow_4", {685}, 1, 1, "lb/h", "fuel flow of engine 4"},
        {"fuel", {791}, 1, 1, "lb", "total fuel"},
    };
    return names;
}

std::optional<Quantity> find_quantity(std::string_view name) {
    Quantity quantity;
    quantity.name = std::string(name);
    if (name.substr(0, 4) == "var:") {
        if (name.size() == 4) return std::nullopt;
        quantity.variable = std::string(name.substr(4));
        return quantity;
    }
    for (const auto& known : quantities()) {
        if (name != known.name) continue;
        quantity.tokens = known.tokens;
        quantity.multiply = known.multiply;
        quantity.divide = known.divide;
        quantity.unit = known.unit;
        return quantity;
    }
    gauge::u32 token = 0;
    const char* end = name.data() + name.size();
    auto [next, error] = std::from_chars(name.data(), end, token);
    if (name.empty() || error != std::errc() || next != end || token == 0) return std::nullopt;
    quantity.tokens = {token};
    return quantity;
}

double Quantity::read(Panel& panel) const {
    if (tokens.empty()) return panel.named_variables().value(variable);
    return panel.simulation().value(tokens.front()) * divide / multiply;
}

void Quantity::write(Panel& panel, double value) const {
    if (tokens.empty()) {
        panel.named_variables().set(variable, value);
        return;
    }
    for (auto token : tokens) panel.simulation().set(token, value * multiply / divide);
}

// --- Parsing -------------------------------------------------------------

namespace {

constexpr int kMaxCount = 1000000;

class LineParser {
public:
    LineParser(const std::string& file, int line, std::vector<std::string> words)
        : file_(file), line_(line), words_(std::move(words)) {}

    [[noreturn]] void fail(const std::string& what) const { throw ScriptError(file_, line_, what); }

    const std::string& command() const { return words_[0]; }
    std::size_t size() const { return words_.size(); }
    bool at_end() const { return next_ >= words_.size(); }
    const std::string& peek() const { return words_[next_]; }

    const std::string& word(const char* what) {
        if (at_end()) fail(command() + ": " + what + " is missing");
        return words_[next_++];
    }

    double number(const char* what) {
        const std::string& text = word(what);
        const auto value = read_number(text);
        if (!value) fail(command() + ": " + what + " \"" + text + "\" is not a number");
        return *value;
    }

    int whole(const char* what, int least) {
        const std::string& text = word(what);
        const auto parsed = read_whole_number(text);
        if (!parsed) fail(command() + ": " + what + " \"" + text + "\" is not a whole number");
        const int value = *parsed;
        if (value < least || value > kMaxCount)
            fail(command() + ": " + what + " " + text + " is out of range (" + std::to_string(least) + " to " +
                 std::to_string(kMaxCount) + ")");
        return value;
    }

    void expect(const char* keyword) {
        const std::string& found = word((std::string("'") + keyword + "'").c_str());
        if (found != keyword) fail(command() + ": expected '" + keyword + "', found \"" + found + "\"");
    }

    void finish() const {
        if (!at_end()) fail(command() + ": unexpected \"" + peek() + "\" at the end of the line");
    }

    Assignment assignment() {
        const std::string& name = word("a quantity");
        auto quantity = find_quantity(name);
        if (!quantity)
            fail(command() + ": unknown quantity \"" + name +
                 "\" (use a name such as airspeed, mach, n1_2 or fuel, a token number, or var:NAME)");
        return {*quantity, number("the value")};
    }

private:
    std::string file_;
    int line_;
    std::vector<std::string> words_;
    std::size_t next_ = 1;
};

std::vector<std::string> split(std::string_view text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        std::size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i > start) words.emplace_back(text.substr(start, i - start));
    }
    return words;
}

bool valid_label(const std::string& label) {
    for (char c : label)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
    return true;
}

Step parse_step(LineParser& p) {
    Step step;
    const std::string& command = p.command();
    if (command == "place") {
        step.kind = StepKind::kPlace;
        const std::string& what = p.word("MODULE:GAUGE");
        const auto colon = what.rfind(':');
        if (colon == std::string::npos || colon == 0 || colon + 1 == what.size() ||
            what.find_first_of("/\\", colon) != std::string::npos)
            p.fail("place: expected MODULE:GAUGE, such as Corvane.gau:Corvane, found \"" + what + "\"");
        step.module = what.substr(0, colon);
        step.gauge = what.substr(colon + 1);
        while (!p.at_end()) {
            const std::string option = p.word("an option");
            if (option == "at" && !step.x) {
                step.x = p.whole("x", -100000);
                step.y = p.whole("y", -100000);
            } else if (option == "width" && !step.width_mm) {
                step.width_mm = p.number("the width");
                if (!(*step.width_mm > 0)) p.fail("place: the width must be more than 0 millimetres");
            } else {
                p.fail("place: expected 'at X Y' or 'width MM', found \"" + option + "\"");
            }
        }
    } else if (command == "set" || command == "ramp") {
        step.kind = command == "set" ? StepKind::kSet : StepKind::kRamp;
        do {
            step.assignments.push_back(p.assignment());
        } while (!p.at_end() && p.peek() != "over");
        if (step.kind == StepKind::kRamp) {
            p.expect("over");
            step.count = p.whole("the number of updates", 1);
        }
    } else if (command == "update") {
        step.kind = StepKind::kUpdate;
        step.count = p.whole("the number of updates", 1);
    } else if (command == "click") {
        step.kind = StepKind::kClick;
        step.gauge = p.word("the gauge name");
        step.x = p.whole("x", 0);
        step.y = p.whole("y", 0);
        step.count = 1;
        if (!p.at_end()) {
            p.expect("times");
            step.count = p.whole("the number of clicks", 1);
        }
    } else if (command == "frame") {
        step.kind = StepKind::kFrame;
        if (!p.at_end()) {
            step.label = p.word("the label");
            if (!valid_label(step.label))
                p.fail("frame: the label \"" + step.label + "\" may hold only letters, digits, '_', '-' and '.'");
        }
    } else if (command == "record") {
        step.kind = StepKind::kRecord;
        const std::string& how = p.word("'every N' or 'off'");
        if (how == "every") {
            step.count = p.whole("the number of updates", 1);
        } else if (how != "off") {
            p.fail("record: expected 'every N' or 'off', found \"" + how + "\"");
        }
    } else if (command == "fail" || command == "clear") {
        step.kind = command == "fail" ? StepKind::kFail : StepKind::kClear;
        const std::string& key = p.word("the failure key");
        if (!(command == "clear" && key == "all")) {
            step.key = parse_failure_key(key);
            if (!step.key)
                p.fail(command + ": unknown failure key \"" + key +
                       "\" (a number from 1 on, airspeed_indicator or pitot_static" +
                       (command == "clear" ? ", or all)" : ")"));
        }
    } else {
        p.fail("unknown step \"" + command +
               "\" (expected place, set, ramp, update, click, frame, record, fail or clear)");
    }
    p.finish();
    return step;
}

}  // namespace

long FlightScript::total_updates() const {
    long total = 0;
    for (const auto& step : steps) total += step.updates();
    return total;
}

FlightScript parse_flight_script(std::string_view text, const std::string& file) {
    FlightScript script;
    script.file = file;
    bool placing = true;
    int line = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view content = text.substr(start, end - start);
        ++line;
        start = end + 1;
        if (auto hash = content.find('#'); hash != std::string_view::npos) content = content.substr(0, hash);
        auto words = split(content);
        if (words.empty()) continue;
        LineParser parser(file, line, std::move(words));
        Step step = parse_step(parser);
        step.line = line;
        if (step.kind == StepKind::kPlace && !placing)
            parser.fail("place: every gauge must be placed before the other steps");
        if (step.kind != StepKind::kPlace) placing = false;
        script.steps.push_back(std::move(step));
    }
    return script;
}

FlightScript load_flight_script(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw HostError(path + ": cannot open the flight script");
    std::ostringstream text;
    text << in.rdbuf();
    return parse_flight_script(text.str(), path);
}

// --- Running -------------------------------------------------------------

FlightRunner::FlightRunner(PanelLayout& layout, std::string module_folder)
    : layout_(layout), module_folder_(std::move(module_folder)) {}

std::string FlightRunner::module_path(const std::string& module) const {
    const bool absolute = (!module.empty() && (module[0] == '/' || module[0] == '\\')) ||
                          (module.size() > 1 && module[1] == ':');
    if (absolute || module_folder_.empty()) return module;
    return module_folder_ + "/" + module;
}

void FlightRunner::run(const FlightScript& script, const FlightObserver& observer, bool keep_running) {
    total_updates_ = updates_done_ + script.total_updates();
    int last_line = 0;
    for (const auto& step : script.steps) {
        last_line = step.line;
        try {
            execute(step, observer);
        } catch (const ScriptError&) {
            throw;
        } catch (const std::exception& error) {
            throw ScriptError(script.file, step.line, error.what());
        }
        if (observer.after_step) observer.after_step(step);
    }
    try {
        if (!keep_running) kill_gauges();
    } catch (const std::exception& error) {
        throw ScriptError(script.file, last_line, std::string("at the end of the flight: ") + error.what());
    }
}

void FlightRunner::start_gauges() {
    if (started_) return;
    if (layout_.slots().empty()) throw HostError("no gauge is placed on the panel (a script places one with 'place')");
    for (const auto& slot : layout_.slots()) slot.gauge->start();
    layout_.arrange();
    started_ = true;
}

void FlightRunner::kill_gauges() {
    if (!started_) return;
    started_ = false;
    for (const auto& slot : layout_.slots())
        if (slot.gauge->installed()) slot.gauge->kill();
}

void FlightRunner::execute(const Step& step, const FlightObserver& observer) {
    Panel& panel = layout_.panel();
    switch (step.kind) {
        case StepKind::kPlace:
            if (started_) throw HostError("place: the gauges have started; place every gauge first");
            layout_.place(module_path(step.module), step.gauge, step.x, step.y, step.width_mm);
            return;
        case StepKind::kSet:
            for (const auto& assignment : step.assignments) assignment.target.write(panel, assignment.value);
            return;
        case StepKind::kFail:
            panel.simulation().failures().fail(*step.key);
            return;
        case StepKind::kClear:
            if (step.key)
                panel.simulation().failures().clear(*step.key);
            else
                panel.simulation().failures().clear_all();
            return;
        default:
            break;
    }
    start_gauges();
    switch (step.kind) {
        case StepKind::kRamp: {
            std::vector<double> from;
            for (const auto& assignment : step.assignments) from.push_back(assignment.target.read(panel));
            for (int i = 1; i <= step.count; ++i) {
                for (std::size_t a = 0; a < from.size(); ++a) {
                    const auto& assignment = step.assignments[a];
                    const double value =
                        i == step.count ? assignment.value : from[a] + (assignment.value - from[a]) * i / step.count;
                    assignment.target.write(panel, value);
                }
                cycle(step, observer);
            }
            return;
        }
        case StepKind::kUpdate:
            for (int i = 0; i < step.count; ++i) cycle(step, observer);
            return;
        case StepKind::kClick: {
            Gauge& gauge = panel.gauge(step.gauge);
            for (int i = 0; i < step.count; ++i)
                if (!gauge.click(*step.x, *step.y))
                    throw HostError("click: " + step.gauge + " has no click area at (" + std::to_string(*step.x) +
                                    ", " + std::to_string(*step.y) + ")");
            return;
        }
        case StepKind::kFrame:
            write_frame(step.label, step, observer);
            return;
        case StepKind::kRecord:
            record_every_ = step.count;
            updates_since_frame_ = 0;
            if (record_every_ > 0) write_frame("", step, observer);
            return;
        default:
            return;
    }
}

void FlightRunner::cycle(const Step& step, const FlightObserver& observer) {
    layout_.panel().cycle();
    ++updates_done_;
    if (observer.progress) observer.progress(updates_done_, total_updates_);
    if (record_every_ > 0 && ++updates_since_frame_ == record_every_) {
        updates_since_frame_ = 0;
        write_frame("", step, observer);
    }
}

void FlightRunner::write_frame(const std::string& label, const Step& step, const FlightObserver& observer) {
    ++frames_written_;
    if (observer.frame) observer.frame(frames_written_, label, step);
}

}  // namespace host
