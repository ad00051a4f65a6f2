// The steps of a flight script, as one table: each step's name, the words it
// takes, how they are read, whether the step needs the gauges running, and
// what it does. The parser, its messages and the runner all work from it.
#pragma once

#include <string>
#include <vector>

#include "flight_script.h"

namespace host {

class FlightRunner;

// The words of one line, read left to right; every failure is a ScriptError
// naming the line.
class LineParser {
public:
    LineParser(std::string where, std::vector<std::string> words)
        : where_(std::move(where)), words_(std::move(words)) {}

    [[noreturn]] void fail(const std::string& what) const;

    const std::string& command() const { return words_[0]; }
    bool at_end() const { return next_ >= words_.size(); }
    const std::string& peek() const { return words_[next_]; }

    const std::string& word(const char* what);
    double number(const char* what);
    // A whole number from `least` to `most`.
    int whole(const char* what, int least, int most);
    // A number of updates, clicks or the like: from 1 to a million.
    int count(const char* what);
    void expect(const char* keyword);
    void finish() const;
    Assignment assignment();

private:
    std::string where_;
    std::vector<std::string> words_;
    std::size_t next_ = 1;
};

struct StepType {
    StepKind kind;
    const char* name;
    const char* usage;  // the words after the name, as a help text shows them
    // Reads the words after the name into the step.
    void (*parse)(LineParser& words, Step& step);
    // The gauges start (install, initialize, a first update and draw) just
    // before the first step that needs them; the steps before it prepare
    // what they first see.
    bool starts_gauges;
    void (*run)(FlightRunner& runner, const Step& step);
    // What the step needs that can be seen before any gauge runs (the
    // runner checks every step of a script first); may be null.
    void (*check)(const FlightRunner& runner, const Step& step) = nullptr;
};

// Every step, in the order a help text lists them.
const std::vector<StepType>& step_types();
const StepType& step_type(StepKind kind);

}  // namespace host
