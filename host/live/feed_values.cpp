#include "feed_values.h"

#include <cmath>

#include "feed_error.h"

namespace live {

namespace {

// An answer as a warning quotes it: short, and one line.
std::string quoted(std::string_view text) {
    constexpr std::size_t kLongest = 40;
    std::string shown;
    for (char c : text.substr(0, kLongest)) shown += (c == '\r' || c == '\n') ? ' ' : c;
    if (text.size() > kLongest) shown += "...";
    return "'" + shown + "'";
}

}  // namespace

FeedValues::FeedValues(FeedMap map) : map_(std::move(map)), states_(map_.lines.size()) {}

std::vector<std::string> FeedValues::apply(const std::vector<std::string>& answers, const std::vector<bool>& held) {
    if (answers.size() != map_.lines.size())
        throw FeedError("feed: " + std::to_string(answers.size()) + " answers for a map of " +
                        std::to_string(map_.lines.size()) + " properties");
    std::vector<std::string> warnings;
    for (std::size_t i = 0; i < answers.size(); ++i) {
        if (i < held.size() && held[i]) continue;
        State& state = states_[i];
        Answer answer = read_answer(answers[i]);
        if (answer.kind == AnswerKind::number) {
            answer.value *= map_.lines[i].factor;
            if (!std::isfinite(answer.value)) answer.kind = AnswerKind::not_finite;
        }
        if (answer.kind == AnswerKind::number) {
            state.value = answer.value;
        } else if (answer.kind != state.last) {
            warnings.push_back(warning(map_.lines[i], answer, answers[i]));
        }
        state.last = answer.kind;
    }
    return warnings;
}

std::string FeedValues::warning(const FeedLine& line, const Answer& answer, std::string_view text) const {
    const std::string keeps = " (" + line.quantity + " keeps its value)";
    switch (answer.kind) {
        case AnswerKind::empty:
            return "feed: no value at " + line.path + keeps;
        case AnswerKind::not_number:
            return "feed: " + line.path + " answers " + quoted(text) + ", not a number" + keeps;
        case AnswerKind::not_finite:
            return "feed: " + line.path + " answers " + quoted(text) + ", not a finite number: dropped" + keeps;
        case AnswerKind::number:
            break;
    }
    return {};
}

void FeedValues::set(std::string_view quantity, double value) {
    for (std::size_t i = 0; i < map_.lines.size(); ++i)
        if (map_.lines[i].quantity == quantity) states_[i].value = value;
}

std::optional<double> FeedValues::value(std::string_view quantity) const {
    for (std::size_t i = 0; i < map_.lines.size(); ++i)
        if (map_.lines[i].quantity == quantity) return states_[i].value;
    return std::nullopt;
}

std::vector<QuantityValue> FeedValues::values() const {
    std::vector<QuantityValue> all;
    for (std::size_t i = 0; i < map_.lines.size(); ++i)
        if (states_[i].value) all.push_back({map_.lines[i].quantity, *states_[i].value});
    const std::optional<double> airspeed = value("airspeed");
    const std::optional<double> mach = value("mach");
    if (airspeed && mach) all.push_back({"max_speed", map_.max_speed(*airspeed, *mach)});
    return all;
}

}  // namespace live
