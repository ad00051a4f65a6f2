// Corvane's speed bugs through the real module in the panel host: the bug
// needles and their callbacks, the click areas and their handlers, the rules
// by which a click moves a reference bug and pushes its neighbours, and the
// command bug's key event.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "corvane_on_panel.h"

namespace bug_tests {
namespace {

// --- The needles. ---------------------------------------------------------------

TEST(SpeedBugNeedles, AFreshModuleShowsTheDefaultBugsAndTheHostsCommandSpeed) {
    // An empty folder of its own means no settings file from an earlier case is there, so the
    // reference bugs start from their defaults.
    WorkingFolder folder;
    CorvaneOnPanel corvane;
    // Set before start() so the very first evaluation already reads this command speed.
    corvane.simulation().set(kCommandSpeedToken, 235.75);
    corvane.gauge().start();
    // reference_bugs() runs one more update before reading the five needles, so this compares what
    // the needles show and not only what was loaded.
    EXPECT_EQ(corvane.reference_bugs(), kDefaultBugs);
    EXPECT_EQ(corvane.command_bug(), 235.75);
    // Passed on as the host reports it, not clamped to the scale.
    corvane.simulation().set(kCommandSpeedToken, 612.5);
    EXPECT_EQ(corvane.command_bug(), 612.5);
    corvane.simulation().set(kCommandSpeedToken, -4);
    EXPECT_EQ(corvane.command_bug(), -4);
}

// Only the fields that differ between the command bug and the reference bugs; position, the zeroed
// words and the scale are the same for all six and are checked inline.
struct NeedleFacts {
    const char* name;
    int image_id;
    gauge::Point pivot;
    gauge::u32 draw_flags;
    gauge::u32 token;
    gauge::u32 turn_limit;
};

TEST(SpeedBugNeedles, RecordsAsStoredEachWithItsOwnScale) {
    WorkingFolder folder;
    CorvaneOnPanel corvane;
    // Installed only, with no initialize or update, so the records are seen as the module stores
    // them.
    corvane.gauge().install();
    const NeedleFacts facts[] = {
        {"command bug", 2020, {-74, 5}, 7, 116, 0},
        {"bug 1", 2030, {-78, 5}, 3, 0, 6},
        {"bug 2", 2030, {-78, 5}, 3, 0, 6},
        {"bug 3", 2030, {-78, 5}, 3, 0, 6},
        {"bug 4", 2030, {-78, 5}, 3, 0, 6},
        {"bug 5", 2030, {-78, 5}, 3, 0, 6},
    };
    // One scale of eight rows (x, y, value, reserved), its values running from 0 to 600; every
    // needle must hold these same rows, yet in a table of its own.
    const gauge::NonlinearityPoint scale[8] = {
        {81, 19, 0, 0},     {91, 10, 60, 0},    {130, 156, 160, 0}, {85, 166, 200, 0},
        {33, 140, 250, 0},  {17, 109, 300, 0},  {59, 21, 450, 0},   {74, 14, 600, 0},
    };
    // Command bug first and then the chain in order, so needles[i] lines up with facts[i].
    std::vector<gauge::Needle*> needles = {&corvane.command_bug_needle()};
    for (gauge::Needle* bug : corvane.reference_bug_needles()) needles.push_back(bug);
    // Each table already checked, so every later needle can be compared against all earlier ones.
    std::vector<const gauge::NonlinearityPoint*> tables;

    for (std::size_t i = 0; i < needles.size(); ++i) {
        SCOPED_TRACE(facts[i].name);
        const gauge::Needle& needle = *needles[i];
        const gauge::Element& element = needle.element;
        EXPECT_EQ(element.kind, gauge::kNeedle);
        EXPECT_EQ(element.image_id, facts[i].image_id);
        EXPECT_EQ(element.position.x, 92);
        EXPECT_EQ(element.position.y, 88);
        EXPECT_EQ(element.pivot.x, facts[i].pivot.x);
        EXPECT_EQ(element.pivot.y, facts[i].pivot.y);
        EXPECT_EQ(element.gauge, &corvane.gauge().header());
        EXPECT_EQ(element.failures, nullptr);
        EXPECT_EQ(element.draw_flags, facts[i].draw_flags);
        EXPECT_EQ(element.reserved0[0], 0);
        EXPECT_EQ(element.reserved0[1], 0);
        EXPECT_EQ(element.reserved2[0], 0u);
        EXPECT_EQ(element.reserved2[1], 0u);
        EXPECT_EQ(element.reserved1, nullptr);
        // Each link holds the next alone; the last bug ends the chain.
        if (i + 1 < needles.size()) {
            // An ASSERT, so a missing child list stops the case before children[0] is read.
            ASSERT_NE(element.children, nullptr);
            EXPECT_EQ(element.children[0], &needles[i + 1]->element);
            // A null second entry ends the child list, so each link has exactly one child.
            EXPECT_EQ(element.children[1], nullptr);
        } else {
            EXPECT_EQ(element.children, nullptr);
        }
        EXPECT_EQ(needle.source.token, facts[i].token);
        EXPECT_EQ(needle.source.reserved0[0], 0u);
        EXPECT_EQ(needle.source.reserved0[1], 0u);
        EXPECT_EQ(needle.source.reserved1, 0.0);
        EXPECT_NE(needle.value_callback, nullptr);
        EXPECT_EQ(std::vector<gauge::u32>(needle.needle_words, needle.needle_words + 5),
                  (std::vector<gauge::u32>{0, 0, 0, 0, 5}));
        // An ASSERT, so the row loop never reads past a table shorter than eight rows.
        ASSERT_EQ(needle.table_rows, 8u);
        for (int row = 0; row < 8; ++row) {
            EXPECT_EQ(needle.table[row].x, scale[row].x) << "row " << row + 1;
            EXPECT_EQ(needle.table[row].y, scale[row].y) << "row " << row + 1;
            EXPECT_EQ(needle.table[row].value, scale[row].value) << "row " << row + 1;
            EXPECT_EQ(needle.table[row].reserved, 0.0) << "row " << row + 1;
        }
        EXPECT_EQ(needle.turn_limit, facts[i].turn_limit);
        for (gauge::u32 word : needle.reserved) EXPECT_EQ(word, 0u);
        // The rows are equal by value, so only the pointers can show that no two needles share one
        // table.
        for (const auto* other : tables) EXPECT_NE(needle.table, other) << "shares a scale table";
        tables.push_back(needle.table);
    }
}

TEST(SpeedBugNeedles, TheCommandBugHangsBelowTheAirspeedPointer) {
    WorkingFolder folder;
    CorvaneOnPanel corvane;
    corvane.gauge().install();
    // The tree's state records the parent element, which the module's own record does not hold.
    const auto& state = corvane.gauge().tree().state_of(&corvane.command_bug_needle().element);
    ASSERT_NE(state.parent, nullptr);
    EXPECT_EQ(state.parent->kind, gauge::kNeedle);
    EXPECT_EQ(state.parent->image_id, 2000) << "the command bug's parent is not the airspeed pointer";
}

// --- The mouse areas. -------------------------------------------------------------

struct AreaRow {
    gauge::u32 kind;
    gauge::Box box;
    gauge::s32 cursor;
    bool has_handler;
};

// Fifteen rows: one region opener, twelve areas, the region end and the list end, read in stored
// order from the start of the list.
TEST(SpeedBugAreas, FifteenRowsAsStored) {
    WorkingFolder folder;
    CorvaneOnPanel corvane;
    corvane.gauge().install();
    ASSERT_NE(corvane.gauge().mouse_areas(), nullptr);
    const gauge::MouseArea* list = corvane.gauge().mouse_areas()->list();
    // Each reference bug has a pair of areas side by side at its kBugAreaTop: x 160 to 175 with
    // cursor 2 is lower, and x 175 to 190 with cursor 1 is raise. For example, raise(3) = (178,
    // 90) falls in {175, 80, 15, 20}. The command pair sits at y 145, where kCommandDown (7, 155)
    // and kCommandUp (22, 155) fall.
    const AreaRow rows[] = {
        {gauge::kRegion, {0, 0, 0, 0}, -1, false},
        {gauge::kArea, {160, 0, 15, 20}, 2, true},    {gauge::kArea, {175, 0, 15, 20}, 1, true},
        {gauge::kArea, {160, 35, 15, 20}, 2, true},   {gauge::kArea, {175, 35, 15, 20}, 1, true},
        {gauge::kArea, {160, 80, 15, 20}, 2, true},   {gauge::kArea, {175, 80, 15, 20}, 1, true},
        {gauge::kArea, {160, 125, 15, 20}, 2, true},  {gauge::kArea, {175, 125, 15, 20}, 1, true},
        {gauge::kArea, {160, 160, 15, 20}, 2, true},  {gauge::kArea, {175, 160, 15, 20}, 1, true},
        {gauge::kArea, {0, 145, 15, 20}, 2, true},    {gauge::kArea, {15, 145, 15, 20}, 1, true},
        {gauge::kRegionEnd, {0, 0, 0, 0}, -1, false},
        {gauge::kListEnd, {0, 0, 0, 0}, -1, false},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE("row " + std::to_string(i + 1));
        const gauge::MouseArea& row = list[i];
        // Only the twelve areas carry flags; the region and end rows must have zero.
        const bool area = rows[i].kind == gauge::kArea;
        EXPECT_EQ(row.kind, rows[i].kind);
        EXPECT_EQ(row.box.x, rows[i].box.x);
        EXPECT_EQ(row.box.y, rows[i].box.y);
        EXPECT_EQ(row.box.width, rows[i].box.width);
        EXPECT_EQ(row.box.height, rows[i].box.height);
        EXPECT_EQ(row.cursor, rows[i].cursor);
        EXPECT_EQ(row.help_id, 0u);
        EXPECT_EQ(row.flags, area ? 0x20200000u : 0u);
        EXPECT_EQ(row.event_id, 0u);
        EXPECT_EQ(row.handler != nullptr, rows[i].has_handler);
        EXPECT_EQ(row.reserved, 0u);
    }
    // Twelve handlers of their own.
    for (std::size_t i = 1; i <= 12; ++i)
        for (std::size_t j = 1; j < i; ++j) EXPECT_NE(list[i].handler, list[j].handler) << i + 1 << ", " << j + 1;
}

// --- Moving the reference bugs. ----------------------------------------------------

struct BugMoves {
    const char* name;
    const char* settings;  // the bugs as loaded from the settings file, or none for the defaults
    std::vector<Click> clicks;
    Bugs expected;
};

// Lets gtest print a failing case by its name rather than as the struct's raw bytes.
void PrintTo(const BugMoves& moves, std::ostream* out) { *out << moves.name; }

// Traced on the defaults: three raises take bug 1 from 153 to 156, two below bug 2's 158; the
// fourth makes 157 and pushes bug 2 to 159, keeping a gap of two. Pushes go only in the direction
// of the click, and limits (60 low, 450 high) stop only the clicked bug.
const BugMoves kBugMoves[] = {
    {"ThreeRaisesOfBug1StopTwoBelowBug2", nullptr, {raise(1), raise(1), raise(1)}, {156, 158, 164, 200, 240}},
    {"FourthRaiseOfBug1PushesBug2", nullptr, {raise(1), raise(1), raise(1), raise(1)}, {157, 159, 164, 200, 240}},
    {"ALoweredBugPushesTheBugBelow", nullptr, {lower(2), lower(2), lower(2), lower(2)}, {152, 154, 164, 200, 240}},
    {"RaisingBug1MovesARunTwoApartAsOne", "100 102 104 106 108", {raise(1)}, {101, 103, 105, 107, 109}},
    {"LoweringBug5MovesARunTwoApartAsOne", "100 102 104 106 108", {lower(5)}, {99, 101, 103, 105, 107}},
    {"RaisingPushesOnlyUpward", "100 102 104 106 108", {raise(3)}, {100, 102, 105, 107, 109}},
    {"LoweringPushesOnlyDownward", "100 102 104 106 108", {lower(3)}, {99, 101, 103, 106, 108}},
    {"Bug5RaisedTo450AndNoFurther", "153 158 164 200 449", {raise(5), raise(5)}, {153, 158, 164, 200, 450}},
    {"Bug1LoweredTo60AndNoFurther", "61 158 164 200 240", {lower(1), lower(1)}, {60, 158, 164, 200, 240}},
    {"NoBugLowersBelowItsLowerLimit", "60 62 64 66 68",
     {lower(1), lower(2), lower(3), lower(4), lower(5)}, {60, 62, 64, 66, 68}},
    {"NoBugRaisesAboveItsUpperLimit", "442 444 446 448 449",
     {raise(5), raise(1), raise(2), raise(3), raise(4), raise(5)}, {442, 444, 446, 448, 450}},
    {"EachUpperLimitHoldsAlone", "442 444 446 448 449", {raise(4), raise(3), raise(2), raise(1)},
     {442, 444, 446, 448, 449}},
    {"ABugAboveItsRangeIsNotRaised", "153 158 447 448 449", {raise(3)}, {153, 158, 447, 448, 449}},
    {"ABugBelowItsRangeIsNotLowered", "153 158 63 200 240", {lower(3)}, {153, 158, 63, 200, 240}},
    {"OutOfOrderBugsArePushedAndStayOutOfOrder", "300 200 164 200 240", {raise(1)}, {301, 201, 165, 200, 240}},
    {"OutOfOrderBugsArePushedDownward", "153 158 164 200 150", {lower(5)}, {153, 158, 164, 199, 149}},
    {"EqualBugsMoveAsOneKeepingNoSpacing", "100 100 100 100 100", {raise(1)}, {101, 101, 101, 101, 101}},
    {"EqualBugsMoveDownAsOne", "100 100 100 100 100", {lower(5)}, {99, 99, 99, 99, 99}},
    // Bugs 1 and 2 are far apart, yet the walk goes on: bug 3 is pushed past
    // its own upper limit (a push tests no limit), and bug 4, below it, on.
    {"TheWalkNeverStopsEarlyAndAPushTestsNoLimit", "100 449 449 200 240", {raise(1)}, {101, 449, 450, 201, 240}},
    {"TheDownwardWalkNeverStopsEarly", "100 200 61 61 240", {lower(5)}, {100, 199, 60, 61, 239}},
    {"ACommandBugClickLeavesTheReferenceBugs", nullptr, {kCommandUp, kCommandDown}, {153, 158, 164, 200, 240}},
};

class ReferenceBugClicks : public testing::TestWithParam<BugMoves> {};

TEST_P(ReferenceBugClicks, MoveTheBugsAsTheRulesSay) {
    const BugMoves& moves = GetParam();
    WorkingFolder folder;
    // Written before CorvaneOnPanel is built, so the module finds the file in the current folder
    // from the moment it is loaded.
    if (moves.settings) folder.write(kBugSettingsFile, moves.settings);
    CorvaneOnPanel corvane;
    // start() comes before the clicks; reference_bugs() then adds the one update after them.
    corvane.gauge().start();
    for (const Click& click : moves.clicks) corvane.click(click);
    EXPECT_EQ(corvane.reference_bugs(), moves.expected);
}

// The case name becomes the test name, so each name must be unique and usable as a gtest
// identifier.
INSTANTIATE_TEST_SUITE_P(Cases, ReferenceBugClicks, testing::ValuesIn(kBugMoves),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReferenceBugClicks, NeverSendAKeyEventNorChangeTheCommandBug) {
    WorkingFolder folder;
    CorvaneOnPanel corvane;
    corvane.gauge().install();
    // No update is run, so nothing is evaluated before the clicks.
    corvane.gauge().initialize();
    for (int bug = 1; bug <= 5; ++bug) {
        corvane.click(raise(bug));
        corvane.click(lower(bug));
    }
    // Ten reference clicks, a raise and a lower for each bug, and still no key event.
    EXPECT_TRUE(corvane.simulation().key_events().empty());
    // The command bug's slot still holds its load value: a raise sends 251.
    corvane.click(kCommandUp);
    // 250 + 1, the same start value that the command cases with no host speed use.
    EXPECT_EQ(corvane.command_speeds_sent(), std::vector<gauge::s32>{251});
}

// --- The command bug. ---------------------------------------------------------------

struct CommandClicks {
    const char* name;
    std::optional<double> host_speed;  // token 116 at the first update; none: no update before the clicks
    std::vector<Click> clicks;
    std::vector<gauge::s32> sent;
};

void PrintTo(const CommandClicks& clicks, std::ostream* out) { *out << clicks.name; }

// Traced: at 100.5 a lower gives 99.5, sent truncated as 99; the second lower finds 99.5 already
// below 100 and changes nothing, so 99 again. At 449.5 a raise gives 450.5, sent as 450; the next
// finds it above 450 and sends 450 unchanged. A lower acts only above 100 and a raise only below
// 450, and the kept value holds its fraction.
const CommandClicks kCommandClicks[] = {
    {"RaiseBeforeTheFirstEvaluationStartsFrom250", std::nullopt, {kCommandUp}, {251}},
    {"LowerBeforeTheFirstEvaluationStartsFrom250", std::nullopt, {kCommandDown}, {249}},
    {"RaiseAt450SendsTheUnchanged450", 450, {kCommandUp}, {450}},
    {"LowerAt450", 450, {kCommandDown}, {449}},
    {"LowerAt100SendsTheUnchanged100", 100, {kCommandDown}, {100}},
    {"RaiseAt100", 100, {kCommandUp}, {101}},
    {"LowerAt100Point5Sends99", 100.5, {kCommandDown, kCommandDown}, {99, 99}},
    {"AFractionIsKeptAndTruncated", 250.7, {kCommandUp, kCommandUp, kCommandDown}, {251, 252, 251}},
    {"RaiseJustBelow450GoesPastIt", 449.5, {kCommandUp, kCommandUp}, {450, 450}},
    {"RaiseAbove450ChangesNothing", 450.5, {kCommandUp}, {450}},
    {"LowerBelow100ChangesNothing", 99.9, {kCommandDown}, {99}},
    {"TruncationGoesTowardZero", -3.7, {kCommandDown, kCommandUp}, {-3, -2}},
    {"ClicksBetweenUpdatesAddUp", 200, {kCommandUp, kCommandUp, kCommandUp, kCommandDown}, {201, 202, 203, 202}},
};

class CommandBugClicks : public testing::TestWithParam<CommandClicks> {};

TEST_P(CommandBugClicks, SendTheNewSpeedOnEveryClick) {
    const CommandClicks& clicks = GetParam();
    WorkingFolder folder;
    CorvaneOnPanel corvane;
    corvane.gauge().install();
    corvane.gauge().initialize();
    // Without a host speed there is no update at all, so the clicks start from the value the
    // module loads with.
    if (clicks.host_speed) {
        corvane.simulation().set(kCommandSpeedToken, *clicks.host_speed);
        corvane.gauge().update();
    }
    // Only what the clicks log is compared; anything logged by initialize or the update is
    // dropped.
    corvane.panel().log().clear();
    for (const Click& click : clicks.clicks) corvane.click(click);
    EXPECT_EQ(corvane.command_speeds_sent(), clicks.sent);
    std::vector<std::string> log;
    // Each click must log exactly one send_key_event line, with its event number and the sent
    // value, in click order.
    for (gauge::s32 value : clicks.sent) log.push_back("send_key_event 66037 " + std::to_string(value));
    EXPECT_EQ(corvane.panel().log().lines(), log);
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandBugClicks, testing::ValuesIn(kCommandClicks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CommandBugClicks, TheBugShowsWhatTheHostAdoptsAndStartsAgainFromIt) {
    WorkingFolder folder;
    CorvaneOnPanel corvane;
    // Set before start() so the first evaluation takes 300 as the command speed.
    corvane.simulation().set(kCommandSpeedToken, 300);
    corvane.gauge().start();
    corvane.click(kCommandUp);
    // The host adopts the key event's speed.
    EXPECT_EQ(corvane.command_bug(), 301);
    corvane.click(kCommandUp);
    // A host that does not adopt it: the next evaluation undoes the click ...
    corvane.simulation().set(kCommandSpeedToken, 300);
    EXPECT_EQ(corvane.command_bug(), 300);
    // ... and the next click starts from the host's value again.
    corvane.click(kCommandDown);
    // 300 + 1, then 301 + 1 from the adopted value, then 300 - 1 after the host's 300 replaced the
    // kept 302.
    EXPECT_EQ(corvane.command_speeds_sent(), (std::vector<gauge::s32>{301, 302, 299}));
}

}  // namespace
}  // namespace bug_tests
