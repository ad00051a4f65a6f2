// Instrument failures: which elements a failed key freezes.
#include <gtest/gtest.h>

#include "failures.h"

namespace {

TEST(Failures, AnElementFreezesWhileAKeyItListsWithActionOneIsFailed) {
    // Records of key and action: keys 6 and 3, each with action 1, ending at the all-zero record.
    gauge::FailureRecord pointer_list[] = {{6, 1, 0}, {3, 1, 0}, {0, 0, 0}};
    // Key 6 with action 2: the cases show it freezes nothing even while 6 is failed.
    gauge::FailureRecord other_action[] = {{6, 2, 0}, {0, 0, 0}};
    // The list ends at its first all-zero record: the record after it is
    // not part of the list.
    gauge::FailureRecord ended_early[] = {{0, 0, 0}, {6, 1, 0}, {0, 0, 0}};
    // without_list keeps the null `failures` it gets from value-initialisation, so it never
    // freezes.
    gauge::Element pointer{}, without_list{}, second_action{}, empty_list{};
    pointer.failures = pointer_list;
    second_action.failures = other_action;
    empty_list.failures = ended_early;

    struct Case {
        std::vector<gauge::u32> failed;
        bool pointer, without_list, second_action, empty_list;
    };
    // Key 7 appears in no list, so failing it freezes none of the elements.
    const Case cases[] = {
        {{}, false, false, false, false},
        {{6}, true, false, false, false},
        {{3}, true, false, false, false},
        {{3, 6}, true, false, false, false},
        {{7}, false, false, false, false},
    };
    for (const auto& c : cases) {
        // A new Failures for each case, so keys failed in one case are gone by the next.
        host::Failures failures;
        for (auto key : c.failed) failures.fail(key);
        SCOPED_TRACE(testing::PrintToString(c.failed));
        EXPECT_EQ(failures.freezes(pointer), c.pointer);
        EXPECT_EQ(failures.freezes(without_list), c.without_list);
        EXPECT_EQ(failures.freezes(second_action), c.second_action);
        EXPECT_EQ(failures.freezes(empty_list), c.empty_list);
    }
}

TEST(Failures, ClearingAKeyEndsItsFreeze) {
    gauge::FailureRecord list[] = {{6, 1, 0}, {3, 1, 0}, {0, 0, 0}};
    gauge::Element pointer{};
    pointer.failures = list;
    host::Failures failures;
    failures.fail(6);
    failures.fail(3);
    failures.clear(gauge::kAirspeedIndicatorFailure);
    // With one key cleared the other is still failed, and it alone keeps the pointer frozen.
    EXPECT_TRUE(failures.freezes(pointer));
    failures.clear(gauge::kPitotStaticFailure);
    EXPECT_FALSE(failures.freezes(pointer));
    failures.fail(6);
    // clear_all ends every freeze and empties the list of failed keys.
    failures.clear_all();
    EXPECT_FALSE(failures.freezes(pointer));
    EXPECT_TRUE(failures.failed_keys().empty());
}

TEST(Failures, KeysByNumberOrName) {
    // A key is parsed from a decimal number or a name; a number with no name, such as 42, is
    // accepted as it stands.
    EXPECT_EQ(host::parse_failure_key("6"), 6u);
    EXPECT_EQ(host::parse_failure_key("airspeed_indicator"), 6u);
    EXPECT_EQ(host::parse_failure_key("pitot_static"), 3u);
    EXPECT_EQ(host::parse_failure_key("42"), 42u);
    // Zero, the empty string, a sign, trailing characters and a partial name are all refused.
    for (const char* bad : {"0", "", "-3", "6a", "pitot"}) EXPECT_FALSE(host::parse_failure_key(bad)) << bad;
    // The name is added in parentheses only when the key has one.
    EXPECT_EQ(host::describe_failure_key(6), "6 (airspeed_indicator)");
    EXPECT_EQ(host::describe_failure_key(42), "42");
}

}  // namespace
