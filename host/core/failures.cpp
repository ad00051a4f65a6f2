/*
 * Names the failure keys, turns text into a key and back, and decides whether an element's failure
 * list freezes it; the element tree asks freezes of each element before updating it.
 */
#include "failures.h"

#include <charconv>

namespace host {

namespace {

// A failure list longer than this has lost its terminating record.
constexpr int kMaxFailureRecords = 256;

bool is_end(const gauge::FailureRecord& record) {
    // Only a record of all three zeros ends a list; a zero key with a nonzero action does not.
    return record.key == 0 && record.action == 0 && record.reserved == 0;
}

}  // namespace

const std::vector<FailureKeyName>& named_failure_keys() {
    static const std::vector<FailureKeyName> keys = {
        {gauge::kPitotStaticFailure, "pitot_static",
         "pitot-static system blocked: the airspeed instruments get no air data"},
        {gauge::kAirspeedIndicatorFailure, "airspeed_indicator", "airspeed indicator failed"},
    };
    return keys;
}

// A name is tried before a number. Trailing text, an empty string, a failed parse and key 0 all
// give nothing: "6x" and "0" are refused, "17" gives 17.
std::optional<gauge::u32> parse_failure_key(std::string_view text) {
    for (const auto& named : named_failure_keys())
        if (text == named.name) return named.key;
    gauge::u32 key = 0;
    const char* end = text.data() + text.size();
    auto [next, error] = std::from_chars(text.data(), end, key);
    if (text.empty() || error != std::errc() || next != end || key == 0) return std::nullopt;
    return key;
}

std::string describe_failure_key(gauge::u32 key) {
    for (const auto& named : named_failure_keys())
        if (named.key == key) return std::to_string(key) + " (" + named.name + ")";
    return std::to_string(key);
}

bool Failures::freezes(const gauge::Element& element) const {
    // With no failed key or no list there is nothing to scan.
    if (failed_.empty() || !element.failures) return false;
    // A list with no end record within 256 records is read no further and freezes nothing.
    for (int i = 0; i < kMaxFailureRecords; ++i) {
        const auto& record = element.failures[i];
        if (is_end(record)) return false;
        if (record.action == gauge::kFreezeAction && failed(record.key)) return true;
    }
    return false;
}

}  // namespace host
