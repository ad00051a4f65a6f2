// The calling convention of everything a gauge hands the host: the Linkage's
// two routines, the header's seven, every needle, strip and text callback of
// the element tree and every mouse handler, called as the host calls them.
// Each must remove its own arguments (stdcall), leave the x87 control word
// and register stack as it found them, ask the host for nothing it may not
// have, and a handler must return 0 whatever it did.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "gauge_test_support.h"
#include "module_facts.h"
#include "x87_call.h"

namespace {

using test_support::address_word;
using test_support::CallOutcome;
using test_support::double_words;
using test_support::expect_clean_call;
using test_support::FreshGauge;
using test_support::ModuleFacts;

enum class Kind { kRoutine, kNeedleCallback, kAxisCallback, kTextCallback, kMouseHandler };

// One call the host makes: what it calls, with which argument words, and
// whether the result comes back on the x87 stack (callbacks) or in eax.
struct Entry {
    std::string name;
    Kind kind;
    const void* address;
    std::vector<std::uint32_t> words;
    bool returns_double = false;
};

const void* code(auto routine) { return reinterpret_cast<const void*>(routine); }

// The header's and the Linkage's routines in the order of a gauge's life up
// to its first drawn frame; kill comes last, after the callbacks and handlers.
std::vector<Entry> routines_up_to_draw(host::Gauge& gauge) {
    const gauge::GaugeHeader& header = gauge.header();
    const gauge::Linkage& linkage = gauge.library().linkage();
    const std::uint32_t module_handle = address_word(gauge.library().handle());
    return {
        {"Linkage init", Kind::kRoutine, code(linkage.init), {}},
        {"Linkage deinit", Kind::kRoutine, code(linkage.deinit), {}},
        {"query", Kind::kRoutine, code(header.query), {}},
        {"install", Kind::kRoutine, code(header.install), {module_handle}},
        {"initialize", Kind::kRoutine, code(header.initialize), {}},
        {"update", Kind::kRoutine, code(header.update), {}},
        {"update again", Kind::kRoutine, code(header.update), {}},
        {"generate", Kind::kRoutine, code(header.generate), {3}},
        {"draw", Kind::kRoutine, code(header.draw), {}},
    };
}

// Every callback of the installed tree, with the argument the host passes:
// a needle's own source record, an element's address for a strip axis (the
// gauges ignore it), the first source's value for a text field.
std::vector<Entry> callbacks(host::Gauge& gauge) {
    std::vector<Entry> entries;
    int index = 0;
    for (auto& state : gauge.tree().elements()) {
        const std::string element = "element " + std::to_string(index++);
        switch (state.element->kind) {
            case gauge::kNeedle: {
                gauge::Needle& needle = state.needle();
                entries.push_back({element + " value_callback", Kind::kNeedleCallback, code(needle.value_callback),
                                   {address_word(&needle.source)}, true});
                break;
            }
            case gauge::kMovingImage: {
                gauge::MovingImage& strip = state.moving_image();
                const std::uint32_t argument = address_word(state.element);
                if (strip.callback_x)
                    entries.push_back({element + " callback_x", Kind::kAxisCallback, code(strip.callback_x),
                                       {argument}, true});
                if (strip.callback_y)
                    entries.push_back({element + " callback_y", Kind::kAxisCallback, code(strip.callback_y),
                                       {argument}, true});
                break;
            }
            case gauge::kTextField: {
                gauge::TextField& field = state.text_field();
                entries.push_back({element + " text_callback", Kind::kTextCallback, code(field.text_callback),
                                   double_words(field.sources[0].value), true});
                break;
            }
            default: break;
        }
    }
    return entries;
}

// Every click area's handler, called with a point of the host's choosing.
std::vector<Entry> mouse_handlers(host::Gauge& gauge, std::uint32_t x, std::uint32_t y) {
    std::vector<Entry> entries;
    int row = 1;
    for (const gauge::MouseArea* area = gauge.mouse_areas()->list(); area->kind != gauge::kListEnd; ++area, ++row)
        if (area->handler)
            entries.push_back({"handler of mouse row " + std::to_string(row), Kind::kMouseHandler,
                               code(area->handler), {x, y}});
    return entries;
}

int count(const std::vector<Entry>& entries, Kind kind) {
    int n = 0;
    for (const Entry& entry : entries) n += entry.kind == kind;
    return n;
}

// A gauge in a state that makes its routines do real work: the values the
// host reports, and for Corvane the settings file it reads at install.
struct Case {
    const char* name;
    const ModuleFacts* module;
    const char* settings;  // Corvane's settings file, or none
    std::vector<std::pair<std::uint32_t, double>> values;
    std::uint32_t click_x, click_y;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

const ModuleFacts* const kCorvaneFacts = &test_support::kModules[0];
const ModuleFacts* const kBrisoltFacts = &test_support::kModules[1];

const Case kCases[] = {
    // The drums carry (253.46 knots, Mach 0.795), and the command speed lies
    // just above its lower limit: the second lowering click does nothing.
    {"CorvaneDrumsCarrying",
     kCorvaneFacts,
     nullptr,
     {{gauge::kIndicatedAirspeedToken, 253.46},
      {gauge::kMachToken, 0.795 * gauge::kMachUnitsPerMach},
      {gauge::kMaxSpeedToken, 340 * gauge::kMaxSpeedUnitsPerKnot},
      {gauge::kCommandSpeedToken, 100.5}},
     3,
     4},
    // Every reference bug at its lower limit, so that the lowering clicks
    // change nothing while the raising ones push their neighbours.
    {"CorvaneBugsAtTheirLimits", kCorvaneFacts, "60 62 64 66 68", {}, 0x1234, 0x5678},
    {"Brisolt",
     kBrisoltFacts,
     nullptr,
     {{gauge::engine_n1_token(1), 0.855 * gauge::kPercentUnitsPerHundred},
      {gauge::engine_n2_token(4), 0.92 * gauge::kPercentUnitsPerHundred},
      {gauge::engine_fuel_flow_token(1), 1000.0},
      {gauge::engine_fuel_flow_token(2), 1000.0},
      {gauge::engine_fuel_flow_token(3), 1000.0},
      {gauge::engine_fuel_flow_token(4), 1000.0},
      {gauge::kTotalFuelToken, 16500.0}},
     3,
     4},
};

class CallingConvention : public testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        std::remove(gauge::kBugSettingsFile);
        if (const char* settings = GetParam().settings) {
            FILE* file = std::fopen(gauge::kBugSettingsFile, "wb");
            ASSERT_NE(file, nullptr);
            std::fputs(settings, file);
            std::fclose(file);
        }
    }
    void TearDown() override { std::remove(gauge::kBugSettingsFile); }
};

TEST_P(CallingConvention, EveryRoutineCallbackAndHandlerLeavesStackAndX87AsItFoundThem) {
    const Case& c = GetParam();
    FreshGauge fresh(c.module->gauge_name);
    host::Gauge& gauge = fresh.gauge();
    host::Panel& panel = fresh.panel();
    for (const auto& [token, value] : c.values) fresh.simulation().set(token, value);

    auto call = [&](const Entry& entry) {
        SCOPED_TRACE(entry.name);
        ASSERT_NE(entry.address, nullptr);
        const CallOutcome outcome = entry.returns_double
                                        ? test_support::call_returning_double(entry.address, entry.words)
                                        : test_support::call_returning_word(entry.address, entry.words);
        expect_clean_call(outcome);
        if (entry.kind == Kind::kMouseHandler) EXPECT_EQ(outcome.word, 0u) << "a handler returns 0";
        EXPECT_EQ(panel.take_reported_error(), "");
    };

    panel.set_current_gauge(&gauge);
    for (const Entry& entry : routines_up_to_draw(gauge)) call(entry);

    const std::vector<Entry> tree_callbacks = callbacks(gauge);
    EXPECT_EQ(count(tree_callbacks, Kind::kNeedleCallback), c.module->needle_callbacks);
    EXPECT_EQ(count(tree_callbacks, Kind::kAxisCallback), c.module->axis_callbacks);
    EXPECT_EQ(count(tree_callbacks, Kind::kTextCallback), c.module->text_callbacks);
    for (const Entry& entry : tree_callbacks) call(entry);

    const std::vector<Entry> handlers = mouse_handlers(gauge, c.click_x, c.click_y);
    EXPECT_EQ(count(handlers, Kind::kMouseHandler), c.module->mouse_handlers);
    // Twice round: the second round starts from where the first left the bugs.
    for (int round = 0; round < 2; ++round)
        for (const Entry& entry : handlers) call(entry);

    call({"kill", Kind::kRoutine, code(gauge.header().kill), {}});
    panel.set_current_gauge(nullptr);
}

INSTANTIATE_TEST_SUITE_P(BothModules, CallingConvention, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Three faulty callbacks, to show that the check sees each fault: one leaves
// a second value on the x87 stack, one leaves the rounding set to truncate,
// one leaves its argument on the stack. (C names carry a leading underscore
// on this target.)
asm(".text\n"
    "_faulty_extra_value:\n\t fld1\n\t fld1\n\t ret $4\n"
    "_faulty_rounding:\n\t subl $4, %esp\n\t fnstcw (%esp)\n\t orw $0x0C00, (%esp)\n\t fldcw (%esp)\n\t"
    " addl $4, %esp\n\t fld1\n\t ret $4\n"
    "_faulty_argument_left:\n\t fld1\n\t ret\n");
extern "C" void faulty_extra_value();
extern "C" void faulty_rounding();
extern "C" void faulty_argument_left();

TEST(CleanCallCheck, SeesEachFault) {
    using test_support::call_returning_double;
    const CallOutcome extra = call_returning_double(code(faulty_extra_value), {0});
    EXPECT_NE(extra.tag_word, 0xFFFF);
    const CallOutcome rounding = call_returning_double(code(faulty_rounding), {0});
    EXPECT_NE(rounding.control_after, rounding.control_before);
    const CallOutcome argument = call_returning_double(code(faulty_argument_left), {0});
    EXPECT_EQ(argument.stack_change, -4);
    for (const CallOutcome& outcome : {extra, rounding, argument}) EXPECT_EQ(outcome.result, 1.0);
}

}  // namespace
