// Every value and text callback of both gauges fed the doubles that break
// naive arithmetic: NaN, both infinities, both zeros, the largest, the
// smallest normal and the smallest subnormal doubles of either sign. Each
// must give what its rules give, write nothing past its text, and leave the
// stack and the x87 unit as it found them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gauge_test_support.h"
#include "reference_models.h"
#include "x87_call.h"

using namespace hardening;
using test_support::FreshGauge;

namespace {

std::string describe(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// A routine, callback or handler leaves no trace on the machine but its result.
void expect_clean_call(const CallOutcome& outcome) {
    EXPECT_EQ(outcome.stack_change, 0) << "the callback did not remove its own arguments";
    EXPECT_EQ(outcome.control_after, outcome.control_before) << std::hex << "x87 control word changed from 0x"
                                                             << outcome.control_before << " to 0x"
                                                             << outcome.control_after;
    EXPECT_EQ(outcome.tag_word, 0xFFFF) << std::hex << "x87 registers left in use, tag word 0x" << outcome.tag_word;
}

constexpr std::size_t kBufferSize = 64;
constexpr char kUntouched = 0x5A;

TEST(TextCallbacks, AwkwardValuesGiveTheirTextsAndWriteNothingPastThem) {
    FreshGauge fresh(test_support::kBrisolt);
    fresh.gauge().start();
    auto& elements = fresh.gauge().tree().elements();

    std::vector<gauge::TextField*> flow_fields;
    for (auto& state : elements)
        if (state.element->kind == gauge::kTextField &&
            readout_of(state.text_field().sources[0].token, false) == Readout::kFuelFlow)
            flow_fields.push_back(&state.text_field());
    ASSERT_EQ(flow_fields.size(), 4u);

    for (double value : kAwkwardDoubles) {
        // The endurance divides by the fuel-flow fields' values: ordinary
        // ones, and the awkward value itself.
        for (bool awkward_flows : {false, true}) {
            const double flow = awkward_flows ? value : 1000.0;
            const double flows[4] = {flow, flow, flow, flow};
            for (gauge::TextField* field : flow_fields) field->sources[0].value = flow;

            bool total_fuel_seen = false;
            for (auto& state : elements) {
                if (state.element->kind != gauge::kTextField) continue;
                gauge::TextField& field = state.text_field();
                const Readout readout = readout_of(field.sources[0].token, total_fuel_seen);
                total_fuel_seen |= readout == Readout::kTotalFuel;
                SCOPED_TRACE("token " + std::to_string(field.sources[0].token) + ", value " + describe(value) +
                             ", fuel flows " + describe(flow));

                char buffer[kBufferSize];
                std::memset(buffer, kUntouched, sizeof buffer);
                char* const host_buffer = field.text;
                field.text = buffer;
                const CallOutcome outcome =
                    call_returning_double(reinterpret_cast<const void*>(field.text_callback), double_words(value));
                field.text = host_buffer;

                expect_clean_call(outcome);
                const std::size_t length = strnlen(buffer, sizeof buffer);
                ASSERT_LT(length, sizeof buffer) << "no NUL";
                EXPECT_LE(length, 11u) << buffer;
                for (std::size_t i = length + 1; i < sizeof buffer; ++i)
                    if (buffer[i] != kUntouched) {
                        ADD_FAILURE() << "byte " << i << " written past the text \"" << buffer << "\"";
                        break;
                    }
                const TextAndResult expected = expected_readout(readout, value, flows);
                EXPECT_EQ(std::string(buffer), expected.text);
                EXPECT_TRUE(same_double(outcome.result, expected.result))
                    << "returned " << describe(outcome.result) << ", expected " << describe(expected.result);
            }
        }
    }
}

TEST(TextCallbacks, AwkwardValuesThroughTheHostsUpdate) {
    std::vector<std::uint32_t> tokens = {gauge::kTotalFuelToken};
    for (int engine = 1; engine <= gauge::kEngineCount; ++engine)
        for (std::uint32_t token : {gauge::engine_n1_token(engine), gauge::engine_n2_token(engine),
                                    gauge::engine_fuel_flow_token(engine)})
            tokens.push_back(token);
    FreshGauge fresh(test_support::kBrisolt);
    fresh.gauge().start();
    for (double value : kAwkwardDoubles) {
        SCOPED_TRACE("every variable " + describe(value));
        for (std::uint32_t token : tokens) fresh.simulation().set(token, value);
        ASSERT_NO_THROW(fresh.gauge().update());  // the host checks its buffer's guard zone
        EXPECT_NO_THROW(fresh.gauge().draw());
        const double flows[4] = {value, value, value, value};
        bool total_fuel_seen = false;
        for (auto& state : fresh.gauge().tree().elements()) {
            if (state.element->kind != gauge::kTextField) continue;
            const Readout readout = readout_of(state.text_field().sources[0].token, total_fuel_seen);
            total_fuel_seen |= readout == Readout::kTotalFuel;
            EXPECT_EQ(std::string(state.text()), expected_readout(readout, value, flows).text)
                << "token " << state.text_field().sources[0].token;
        }
    }
}

TEST(ValueCallbacks, NeedlesGiveTheirValuesForAwkwardInput) {
    FreshGauge fresh(test_support::kCorvane);
    fresh.gauge().start();
    int needles = 0;
    for (auto& state : fresh.gauge().tree().elements()) {
        if (state.element->kind != gauge::kNeedle) continue;
        ++needles;
        gauge::Needle& needle = state.needle();
        const auto* callback = reinterpret_cast<const void*>(needle.value_callback);
        ASSERT_NE(callback, nullptr);
        const auto record = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&needle.source));
        const double stored = needle.source.value;
        needle.source.value = 0.0;
        const double at_zero = call_returning_double(callback, {record}).result;
        for (double value : kAwkwardDoubles) {
            SCOPED_TRACE("needle with token " + std::to_string(needle.source.token) + ", value " + describe(value));
            needle.source.value = value;
            const CallOutcome outcome = call_returning_double(callback, {record});
            expect_clean_call(outcome);
            double expected = at_zero;  // a reference bug shows its slot, whatever the record holds
            switch (needle.source.token) {
                case gauge::kIndicatedAirspeedToken: expected = pointer_knots(value, 1.0); break;
                case gauge::kMaxSpeedToken: expected = pointer_knots(value, 128.0); break;
                // the command bug shows the host's value as it is
                case gauge::kCommandSpeedToken: expected = value; break;
            }
            EXPECT_TRUE(same_double(outcome.result, expected))
                << "returned " << describe(outcome.result) << ", expected " << describe(expected);
        }
        needle.source.value = stored;
    }
    EXPECT_GE(needles, 2);
}

// The drums' callbacks return what the update stored; the awkward values
// reach them through the airspeed and Mach readings. A fresh module for
// each value, since the smoothing remembers what it has seen.
TEST(ValueCallbacks, DrumsAndCoverFollowAwkwardReadings) {
    for (double value : kAwkwardDoubles) {
        SCOPED_TRACE("airspeed and Mach reading " + describe(value));
        FreshGauge fresh(test_support::kCorvane);
        CorvaneReadouts model;
        fresh.gauge().start();
        model.update(0.0, 0.0);
        // The awkward reading, then ordinary ones: what the smoothing makes
        // of the way back.
        const double readings[][2] = {{value, value}, {250.0, 16384.0}, {250.0, 16384.0}};
        for (const auto& reading : readings) {
            fresh.simulation().set(gauge::kIndicatedAirspeedToken, reading[0]);
            fresh.simulation().set(gauge::kMachToken, reading[1]);
            // The maximum-speed pointer and the command bug get the same.
            fresh.simulation().set(gauge::kMaxSpeedToken, reading[0]);
            fresh.simulation().set(gauge::kCommandSpeedToken, reading[0]);
            fresh.gauge().update();
            model.update(reading[0], reading[1]);

            std::vector<double> positions;
            bool cover_hidden = false;
            for (auto& state : fresh.gauge().tree().elements()) {
                if (state.element->kind == gauge::kMovingImage) {
                    gauge::MovingImage& drum = state.moving_image();
                    const auto address = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(state.element));
                    const CallOutcome x = call_returning_double(reinterpret_cast<const void*>(drum.callback_x), {address});
                    const CallOutcome y = call_returning_double(reinterpret_cast<const void*>(drum.callback_y), {address});
                    expect_clean_call(x);
                    expect_clean_call(y);
                    EXPECT_EQ(x.result, 1.0);
                    EXPECT_TRUE(same_double(y.result, state.y_value));
                    positions.push_back(y.result);
                } else if (state.element->kind == gauge::kStaticImage && state.parent) {
                    cover_hidden = (state.element->draw_flags & gauge::kHiddenFlag) != 0;
                }
            }
            // Chain order: Mach hundredths, Mach tenths, knots units, tens, hundreds.
            ASSERT_EQ(positions.size(), 5u);
            const double expected[] = {model.mach_hundredths, model.mach_tenths, model.knots_units,
                                       model.knots_tens, model.knots_hundreds};
            for (int i = 0; i < 5; ++i)
                EXPECT_TRUE(same_double(positions[i], expected[i]))
                    << "drum " << i << " at " << describe(positions[i]) << ", expected " << describe(expected[i]);
            EXPECT_EQ(cover_hidden, model.cover_hidden);
            // The host draws whatever the drums and pointers hold.
            EXPECT_NO_THROW(fresh.gauge().draw());
        }
    }
}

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
    const CallOutcome extra = call_returning_double(reinterpret_cast<const void*>(faulty_extra_value), {0});
    EXPECT_NE(extra.tag_word, 0xFFFF);
    const CallOutcome rounding = call_returning_double(reinterpret_cast<const void*>(faulty_rounding), {0});
    EXPECT_NE(rounding.control_after, rounding.control_before);
    const CallOutcome argument = call_returning_double(reinterpret_cast<const void*>(faulty_argument_left), {0});
    EXPECT_EQ(argument.stack_change, -4);
    for (const CallOutcome& outcome : {extra, rounding, argument}) EXPECT_EQ(outcome.result, 1.0);
}

// The gauges' routines and mouse handlers, which do arithmetic of their own
// (the drums, the command speed's truncation), leave the x87 unit as well
// as the stack as they found them.
TEST(Routines, EveryRoutineAndHandlerLeavesTheX87AsItFoundIt) {
    for (const char* name : {test_support::kCorvane, test_support::kBrisolt}) {
        SCOPED_TRACE(name);
        FreshGauge fresh(name);
        host::Gauge& gauge = fresh.gauge();
        host::Panel& panel = fresh.panel();
        const gauge::GaugeHeader& header = gauge.header();
        const auto handle = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(gauge.library().handle()));
        fresh.simulation().set(gauge::kIndicatedAirspeedToken, 253.46);
        fresh.simulation().set(gauge::kMachToken, 16281.6);  // Mach 0.795, the tenths drum carrying
        fresh.simulation().set(gauge::kCommandSpeedToken, 100.5);
        fresh.simulation().set(gauge::kTotalFuelToken, 16500.0);
        fresh.simulation().set(gauge::engine_fuel_flow_token(1), 1000.0);

        struct Call {
            const char* routine;
            const void* address;
            std::vector<std::uint32_t> words;
        };
        const Call calls[] = {
            {"query", reinterpret_cast<const void*>(header.query), {}},
            {"install", reinterpret_cast<const void*>(header.install), {handle}},
            {"initialize", reinterpret_cast<const void*>(header.initialize), {}},
            {"update", reinterpret_cast<const void*>(header.update), {}},
            {"update", reinterpret_cast<const void*>(header.update), {}},
            {"generate", reinterpret_cast<const void*>(header.generate), {0}},
            {"draw", reinterpret_cast<const void*>(header.draw), {}},
        };
        panel.set_current_gauge(&gauge);
        for (const Call& call : calls) {
            SCOPED_TRACE(call.routine);
            expect_clean_call(call_returning_word(call.address, call.words));
            EXPECT_EQ(panel.take_reported_error(), "");
        }
        for (const gauge::MouseArea* row = gauge.mouse_areas()->list(); row->kind != gauge::kListEnd; ++row) {
            if (!row->handler) continue;
            SCOPED_TRACE("handler of the area at " + std::to_string(row->box.x) + ", " + std::to_string(row->box.y));
            const CallOutcome outcome = call_returning_word(reinterpret_cast<const void*>(row->handler), {3, 4});
            expect_clean_call(outcome);
            EXPECT_EQ(outcome.word, 0u);
            EXPECT_EQ(panel.take_reported_error(), "");
        }
        SCOPED_TRACE("kill");
        expect_clean_call(call_returning_word(reinterpret_cast<const void*>(header.kill), {}));
        EXPECT_EQ(panel.take_reported_error(), "");
        panel.set_current_gauge(nullptr);
    }
}

}  // namespace
