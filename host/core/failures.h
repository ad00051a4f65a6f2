// The simulated aircraft's instrument failures, as the host applies them to
// the gauges' elements.
//
// An element may carry a failure list: records of a failure key and an
// action. While a key is failed, every element whose list names that key
// with gauge::kFreezeAction stops following its value: the host no longer
// refreshes its variables nor calls its callbacks, so it stays drawn where it
// stood (a needle stops where it had turned to, a strip or text keeps its
// last position) until the failure is cleared. Other actions are not given a
// meaning by this host and do nothing.
//
// The keys this host names (any other key may be failed too; it affects
// exactly the elements that list it), as the frame names them:
//   6  airspeed_indicator  gauge::kAirspeedIndicatorFailure
//   3  pitot_static        gauge::kPitotStaticFailure
// Corvane's airspeed and maximum-speed pointers list both keys with action 1,
// so either failure freezes both pointers; its drums and bugs, and every
// element of Brisolt, carry no list and never freeze.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "meanings.h"
#include "records.h"

namespace host {

struct FailureKeyName {
    gauge::u32 key;
    const char* name;
    const char* meaning;
};

// The failure keys this host gives a name and a meaning.
const std::vector<FailureKeyName>& named_failure_keys();

// A key written as its number ("6") or its name ("airspeed_indicator");
// nothing for any other text.
std::optional<gauge::u32> parse_failure_key(std::string_view text);

// "6 (airspeed_indicator)" for a named key, "17" for another.
std::string describe_failure_key(gauge::u32 key);

class Failures {
public:
    void fail(gauge::u32 key) { failed_.insert(key); }
    void clear(gauge::u32 key) { failed_.erase(key); }
    void clear_all() { failed_.clear(); }
    bool failed(gauge::u32 key) const { return failed_.count(key) != 0; }
    const std::set<gauge::u32>& failed_keys() const { return failed_; }

    // Whether the element's failure list names a failed key with the freeze
    // action. The list ends at its first record of three zeros.
    bool freezes(const gauge::Element& element) const;

private:
    std::set<gauge::u32> failed_;
};

}  // namespace host
