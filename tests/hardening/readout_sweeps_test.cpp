// The readouts swept densely against the models of their rules: Brisolt's
// two-decimal readouts over every whole pound of total fuel and dense runs
// of endurance quotients (every ending .xx5, and every value a double holds
// just below or above such a half), its percent readouts over every
// hundredth of a raw unit, and Corvane's drums over every hundredth of a
// knot and every step of the Mach variable, where the carries begin.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "gauge_test_support.h"
#include "reference_models.h"

using namespace hardening;

namespace {

// Pointers into the started gauge's tree, so they stay valid only while that gauge lives; a
// readout that is not found stays null.
struct Fields {
    gauge::TextField* total_fuel = nullptr;
    gauge::TextField* endurance = nullptr;
    gauge::TextField* flows[4] = {};
};

// Fields are walked in tree order. Total fuel and endurance show the same variable, so the first
// such field is taken as total fuel and any later one as endurance. Fuel-flow fields fill the four
// slots in order, and any beyond four are dropped.
Fields find_fields(host::Gauge& gauge) {
    Fields fields;
    int flow = 0;
    bool total_fuel_seen = false;
    for (auto& state : gauge.tree().elements()) {
        if (state.element->kind != gauge::kTextField) continue;
        gauge::TextField& field = state.text_field();
        switch (readout_of(field.sources[0].token, total_fuel_seen)) {
            case Readout::kTotalFuel: fields.total_fuel = &field; total_fuel_seen = true; break;
            case Readout::kEndurance: fields.endurance = &field; break;
            case Readout::kFuelFlow: if (flow < 4) fields.flows[flow++] = &field; break;
            default: break;
        }
    }
    return fields;
}

// Rounding uses 17 significant digits. For example, 0.105 prints as 1.0500000000000000e-01, so its
// digits begin 1,0,5. The hundredths come to 10, and the rounding digit is '5', which gives 11 and
// "00.11". The 0.145 case keeps a '4' in that place and gives "00.14".
TEST(DecimalTexts, TheModelRoundsAsStated) {
    const std::pair<double, const char*> cases[] = {
        {12.625, "12.63"}, {0.125, "00.13"}, {0.105, "00.11"}, {0.145, "00.14"}, {99.994, "99.99"},
        {99.995, "100.00"}, {999.9, "999.90"}, {4.125, "04.13"}, {5000.0 / 1200.0, "04.17"}, {0.0, "00.00"},
        {-0.0, "00.00"}, {0.004999, "00.00"}, {0.005, "00.01"},
    };
    // Streaming the value names the input when a case fails.
    for (const auto& [value, text] : cases) EXPECT_EQ(two_decimals(value), text) << value;
}

TEST(DecimalTexts, TotalFuelAtEveryWholePoundUpTo200000) {
    test_support::FreshGauge fresh(test_support::kBrisolt);
    fresh.gauge().start();
    gauge::TextField& field = *find_fields(fresh.gauge()).total_fuel;
    int failures = 0;
    // Stopping after ten failures keeps the output short. 200000 lb is 200 thousands, which stays
    // under the 999.9 clamp.
    for (int pounds = 0; pounds <= 200000 && failures < 10; ++pounds) {
        // The callback writes field.text and returns the result, so both the text and the returned
        // value are checked against the model.
        const double result = field.text_callback(pounds);
        const TextAndResult expected = total_fuel_readout(pounds);
        if (expected.text != field.text || result != expected.result) {
            ++failures;
            ADD_FAILURE() << pounds << " lb: \"" << field.text << "\", expected \"" << expected.text << "\"";
        }
    }
}

TEST(DecimalTexts, EnduranceOverDenseRunsOfQuotients) {
    test_support::FreshGauge fresh(test_support::kBrisolt);
    fresh.gauge().start();
    Fields fields = find_fields(fresh.gauge());
    // Total flows whose quotients end in halves often (4000, 8000), repeat
    // (1200, 3000), or have no short decimal form at all (3 x 1234.5 + 987).
    const double flow_sets[][4] = {
        {1000, 1000, 1000, 1000}, {2000, 2000, 2000, 2000}, {300, 300, 300, 300},
        {750, 750, 750, 750},     {1234.5, 1234.5, 1234.5, 987}, {0.5, 0.25, 0.125, 0.125},
    };
    int failures = 0;
    for (const auto& flows : flow_sets) {
        // The endurance callback divides by these four flow values, so each flow set changes every
        // quotient in the pound sweep below.
        for (int k = 0; k < 4; ++k) fields.flows[k]->sources[0].value = flows[k];
        // The flows {300, 300, 300, 300} add up to 1200, so 5000 lb gives 4.1666… hours and
        // "04.17". The last set adds up to 1, so from 100 lb upward the hours hit the 99.99 clamp.
        for (int pounds = 0; pounds <= 60000 && failures < 10; ++pounds) {
            const double result = fields.endurance->text_callback(pounds);
            const TextAndResult expected = endurance_readout(pounds, flows);
            if (expected.text != fields.endurance->text || !same_double(result, expected.result)) {
                ++failures;
                ADD_FAILURE() << pounds << " lb over flows " << flows[0] << ", " << flows[1] << ", " << flows[2]
                              << ", " << flows[3] << ": \"" << fields.endurance->text << "\", expected \""
                              << expected.text << "\"";
            }
        }
    }
}

TEST(PercentTexts, EveryHundredthOfARawUnitFromBelowZeroPast110Percent) {
    test_support::FreshGauge fresh(test_support::kBrisolt);
    fresh.gauge().start();
    std::vector<gauge::TextField*> fields;
    for (auto& state : fresh.gauge().tree().elements())
        if (state.element->kind == gauge::kTextField) {
            const Readout readout = readout_of(state.text_field().sources[0].token, false);
            if (readout == Readout::kN1 || readout == Readout::kN2) fields.push_back(&state.text_field());
        }
    // The sweep is spread over all eight N1 and N2 fields, a different one for each step.
    ASSERT_EQ(fields.size(), 8u);
    int failures = 0;
    // Raw runs from -200 to 20000. 20000 / 163.84 is about 122, so the top of the sweep crosses
    // 110 percent (raw 18022.4), where the model resets to 0. The negative start covers signed
    // texts.
    for (int hundredths = -20000; hundredths <= 2000000 && failures < 10; ++hundredths) {
        const double raw = hundredths / 100.0;
        // The unsigned cast wraps negative indexes modulo 2^32, and 2^32 divides by 8, so the
        // rotation stays even across zero.
        gauge::TextField& field = *fields[static_cast<unsigned>(hundredths) % 8];
        const double result = field.text_callback(raw);
        const TextAndResult expected = percent_readout(raw);
        if (expected.text != field.text || !same_double(result, expected.result)) {
            ++failures;
            ADD_FAILURE() << "raw " << raw << ": \"" << field.text << "\", expected \"" << expected.text << "\"";
        }
    }
}

// A reading of 0 before each reading makes the update adopt the reading as
// it is (a smoothed value of exactly 0 takes the next reading unchanged), so
// every reading of the sweep is split and carried as it stands.
TEST(DrumPositions, EveryHundredthOfAKnotAndEveryStepOfMach) {
    test_support::FreshGauge fresh(test_support::kCorvane);
    host::Gauge& gauge = fresh.gauge();
    gauge.start();
    std::vector<const host::ElementState*> drums;
    const host::ElementState* cover = nullptr;
    for (const auto& state : gauge.tree().elements()) {
        if (state.element->kind == gauge::kMovingImage) drums.push_back(&state);
        if (state.element->kind == gauge::kStaticImage && state.parent) cover = &state;
    }
    // Drums are taken in tree order and are compared in the model's order: Mach hundredths, Mach
    // tenths, then knots units, tens and hundreds.
    ASSERT_EQ(drums.size(), 5u);
    CorvaneReadouts model;
    // Sets the model to a zero reading before the sweep, so that it starts where the started gauge
    // does.
    model.update(0.0, 0.0);
    int failures = 0;
    auto read = [&](double knots, double mach_raw) {
        for (int i = 0; i < 2; ++i) {
            // The first pass writes 0 so both smoothed values become 0. The second pass writes the
            // reading, which a zero smoothed value takes unchanged.
            const double k = i == 0 ? 0.0 : knots, m = i == 0 ? 0.0 : mach_raw;
            fresh.simulation().set(gauge::kIndicatedAirspeedToken, k);
            fresh.simulation().set(gauge::kMachToken, m);
            gauge.update();
            model.update(k, m);
        }
        const double expected[] = {model.mach_hundredths, model.mach_tenths, model.knots_units, model.knots_tens,
                                   model.knots_hundreds};
        // The cover's hidden flag must match the model, as must all five drum positions.
        bool right = ((cover->element->draw_flags & gauge::kHiddenFlag) != 0) == model.cover_hidden;
        for (int i = 0; i < 5; ++i) right = right && same_double(drums[i]->y_value, expected[i]);
        if (!right && ++failures <= 10)
            ADD_FAILURE() << knots << " kn, Mach raw " << mach_raw << ": drums " << drums[0]->y_value << " "
                          << drums[1]->y_value << " " << drums[2]->y_value << " " << drums[3]->y_value << " "
                          << drums[4]->y_value << ", expected " << expected[0] << " " << expected[1] << " "
                          << expected[2] << " " << expected[3] << " " << expected[4];
    };
    // For 199.95 kn, x = 1.9995 and y = 9.995, with both fractions above 0.9. The hundreds digit
    // becomes about 1.95 and the tens about 9.95, so the hundreds drum rolls partway, to about
    // 8.05.
    for (int hundredths = 0; hundredths <= 99999 && failures < 10; ++hundredths) read(hundredths / 100.0, 0.0);
    // Raw 24576 / 2048 is 12, Mach 1.2. The cover hides from raw 8192 (Mach 0.4) upward, and only
    // then are the Mach drums set.
    for (int raw = 0; raw <= 24576 && failures < 10; ++raw) read(0.0, raw);
}

}  // namespace
