// The values of the fed quantities, as the property server's answers give
// them, with the rules that keep a bad answer away from the gauges:
//
// - an empty answer (the property is missing, or empty) leaves the quantity
//   at its value; so does text that is not a number ("true", "-ERR ...");
// - an answer that is not a finite number ("nan", "inf") is dropped the
//   same way: a gauge never sees it;
// - each gives one warning (the path, the quantity and the answer), when
//   the property starts answering so (not again at every round while it
//   goes on); the caller puts it in words.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "answer.h"
#include "feed_map.h"

namespace live {

// A property of the map that answered no usable number this round, where
// it answered one, or another kind of bad answer, before.
struct PropertyWarning {
    std::string path;      // the property path
    std::string quantity;  // the quantity it feeds, which keeps its value
    AnswerKind kind;       // empty, not_number or not_finite
    std::string answer;    // the answer as it came, byte for byte

    bool operator==(const PropertyWarning&) const = default;
};

struct QuantityValue {
    std::string quantity;  // a flight-script name, or "max_speed"
    double value;          // in the flight scripts' unit
};

class FeedValues {
public:
    explicit FeedValues(FeedMap map);

    const FeedMap& map() const { return map_; }

    // Reads one round of answers, one for each line of the map in its order,
    // and returns the warnings it gives. Lines marked in `held` are left as
    // they are (their answers may predate a value the host set).
    std::vector<PropertyWarning> apply(const std::vector<std::string>& answers, const std::vector<bool>& held = {});

    // Whether any answer so far was a usable number (a quantity got a value
    // from the feed, not only from set()).
    bool delivered() const { return delivered_; }

    // A value the host itself gave a quantity (the command speed it sent).
    void set(std::string_view quantity, double value);

    // The quantity's value, in its unit; nothing before a good answer.
    std::optional<double> value(std::string_view quantity) const;

    // Every quantity that has a value, in the map's order, then max_speed
    // once both airspeed and mach have one.
    std::vector<QuantityValue> values() const;

private:
    struct State {
        std::optional<double> value;
        AnswerKind last = AnswerKind::number;  // the kind of the last answer
    };

    FeedMap map_;
    std::vector<State> states_;  // one for each map line
    bool delivered_ = false;
};

}  // namespace live
