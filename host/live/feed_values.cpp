/*
 * Turns each round of property-server answers into quantity values. apply reads the answers in
 * map-line order, scales each number by its line's factor, keeps the last good value for each
 * line, and warns only when a line's kind of answer changes. values lists what is known and adds
 * max_speed.
 */
#include "feed_values.h"

#include <cmath>

#include "feed_error.h"

namespace live {

FeedValues::FeedValues(FeedMap map) : map_(std::move(map)), states_(map_.lines.size()) {}

std::vector<PropertyWarning> FeedValues::apply(const std::vector<std::string>& answers, const std::vector<bool>& held) {
    // The size check throws before any state changes.
    if (answers.size() != map_.lines.size())
        throw FeedError("feed: " + std::to_string(answers.size()) + " answers for a map of " +
                        std::to_string(map_.lines.size()) + " properties");
    std::vector<PropertyWarning> warnings;
    for (std::size_t i = 0; i < answers.size(); ++i) {
        // A held line is skipped entirely, so its last kind stays as it was and the next unheld
        // answer is compared with that.
        if (i < held.size() && held[i]) continue;
        State& state = states_[i];
        Answer answer = read_answer(answers[i]);
        if (answer.kind == AnswerKind::number) {
            answer.value *= map_.lines[i].factor;
            // Scaling can overflow: 1e308 with factor 10 becomes infinite and is treated as not
            // finite.
            if (!std::isfinite(answer.value)) answer.kind = AnswerKind::not_finite;
        }
        if (answer.kind == AnswerKind::number) {
            state.value = answer.value;
            delivered_ = true;
        } else if (answer.kind != state.last) {
            warnings.push_back({map_.lines[i].path, map_.lines[i].quantity, answer.kind, answers[i]});
        }
        state.last = answer.kind;
    }
    return warnings;
}

void FeedValues::set(std::string_view quantity, double value) {
    // Only the stored value changes, so delivered stays as it was and last keeps the feed's kind.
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
