// Brisolt's two-decimal readouts swept over every whole pound of total fuel
// and over dense runs of endurance quotients, against the model of their
// rounding: 17 significant digits first, then the second decimal, halves up.
// The sweep passes every ending .xx5 and every value a double holds just
// below or above such a half.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "gauge_test_support.h"
#include "reference_models.h"

using namespace hardening;

namespace {

struct Fields {
    gauge::TextField* total_fuel = nullptr;
    gauge::TextField* endurance = nullptr;
    gauge::TextField* flows[4] = {};
};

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

TEST(DecimalTexts, TheModelRoundsAsStated) {
    const std::pair<double, const char*> cases[] = {
        {12.625, "12.63"}, {0.125, "00.13"}, {0.105, "00.11"}, {0.145, "00.14"}, {99.994, "99.99"},
        {99.995, "100.00"}, {999.9, "999.90"}, {4.125, "04.13"}, {5000.0 / 1200.0, "04.17"}, {0.0, "00.00"},
        {-0.0, "00.00"}, {0.004999, "00.00"}, {0.005, "00.01"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(two_decimals(value), text) << value;
}

TEST(DecimalTexts, TotalFuelAtEveryWholePoundUpTo200000) {
    test_support::FreshGauge fresh(test_support::kBrisolt);
    fresh.gauge().start();
    gauge::TextField& field = *find_fields(fresh.gauge()).total_fuel;
    int failures = 0;
    for (int pounds = 0; pounds <= 200000 && failures < 10; ++pounds) {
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
        for (int k = 0; k < 4; ++k) fields.flows[k]->sources[0].value = flows[k];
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

}  // namespace
