// Every value and text callback of both gauges fed the doubles that break
// naive arithmetic: NaN, both infinities, both zeros, the largest, the
// smallest normal and the smallest subnormal doubles of either sign. Each
// must give what its rules give, write nothing past its text, and leave the
// stack and the x87 unit as it found them. (Every routine, callback and
// handler called with ordinary values: tests/frame/calling_convention_test.cpp.)
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gauge_test_support.h"
#include "reference_models.h"
#include "x87_call.h"

using namespace hardening;
using namespace test_support;

namespace {

std::string describe(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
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

}  // namespace
