// The fourteen text callbacks, run by the host during the gauge's update:
// the texts they write and the numbers they return.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <string>

#include "engine_display.h"

using namespace brisolt_test;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Equal as the host received it: NaN matches NaN, and 0 and -0 differ.
void expect_same_double(double actual, double expected) {
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << "returned " << actual << ", expected NaN";
    } else {
        EXPECT_EQ(actual, expected);
        EXPECT_EQ(std::signbit(actual), std::signbit(expected)) << "returned " << actual;
    }
}

// No callback writes more than 11 characters and the NUL: the rest of the
// host's buffer stays as the host cleared it.
void expect_within_twelve_bytes(const host::ElementState& field) {
    EXPECT_LE(std::strlen(field.text()), 11u) << field.text();
    for (std::size_t i = 12; i < host::kTextBufferSize; ++i)
        if (field.text_buffer[i] != 0) {
            ADD_FAILURE() << "byte " << i << " of the text buffer was written";
            return;
        }
}

struct Case {
    double input;
    const char* text;
    double returned;
};

// N1 and N2: raw 16384 = 100 %, shown in whole percent; above 110 % reads 0.
const Case kPercentCases[] = {
    {14745.6, "090", 90.0},
    {16384.0, "100", 100.0},
    {18022.0, "109", 109.99755859375},
    {18022.4, "110", 110.0},  // exactly 110 % stays
    {18023.0, "000", 0.0},
    {163.83, "000", 163.83 / 163.84},
    {0.0, "000", 0.0},
    {-0.0, "000", -0.0},
    {1e300, "000", 0.0},
    // Below zero, outside the display's scale: whole percent with a sign.
    {-1638.4, "-10", -10.0},
    {-163.83, "000", -163.83 / 163.84},
    {-1e300, "000", -1e300 / 163.84},  // beyond 64 bits
    {kInf, "000", 0.0},
    {-kInf, "000", -kInf},
    {kNaN, "000", kNaN},
};

// Fuel flow: whole pounds per hour, the number returned as it came.
const Case kFuelFlowCases[] = {
    {987.6, "0987", 987.6},
    {1200.0, "1200", 1200.0},
    {12000.0, "12000", 12000.0},
    {0.0, "0000", 0.0},
    {0.99, "0000", 0.99},
    {-0.5, "0000", -0.5},
    {-5.0, "-005", -5.0},
    // Truncated to 64 bits, of which the lower 32 are printed.
    {2147483647.0, "2147483647", 2147483647.0},
    {2147483648.0, "-2147483648", 2147483648.0},
    {4294967303.0, "0007", 4294967303.0},
    {1e16, "1874919424", 1e16},
    {-9223372036854775808.0, "0000", -9223372036854775808.0},
    {1e19, "0000", 1e19},  // beyond 64 bits
    {kInf, "0000", kInf},
    {-kInf, "0000", -kInf},
    {kNaN, "0000", kNaN},
};

// Total fuel: thousands of pounds, 0 to 999.9, two decimals.
const Case kTotalFuelCases[] = {
    {18000.0, "18.00", 18.0},
    {5000.0, "05.00", 5.0},
    {999.0, "01.00", 0.999},
    {12625.0, "12.63", 12.625},  // an exact half goes up
    {125.0, "00.13", 0.125},
    {105.0, "00.11", 0.105},  // 0.10499999999999999611 is 0.10500000000000000 in 17 digits
    {145.0, "00.14", 0.145},  // 0.14499999999999999001 stays below the half
    {99994.0, "99.99", 99.994},
    {99995.0, "100.00", 99.995},
    {999900.0, "999.90", 999.9},
    {2000000.0, "999.90", 999.9},
    {0.0, "00.00", 0.0},
    {-0.0, "00.00", -0.0},
    {-500.0, "00.00", 0.0},
    {kInf, "999.90", 999.9},
    {-kInf, "00.00", 0.0},
    {kNaN, "00.00", 0.0},
};

class EngineFamily : public testing::TestWithParam<Readout> {};

// The same rows drive all four engines of a family at once; each field
// shows its own.
TEST_P(EngineFamily, TextsAndReturnedValues) {
    const Readout family = GetParam();
    const auto cases = family == Readout::kFuelFlow ? std::span<const Case>(kFuelFlowCases)
                                                    : std::span<const Case>(kPercentCases);
    EngineDisplay display;
    display.gauge().start();
    for (const Case& row : cases) {
        SCOPED_TRACE(testing::Message() << readout_name(family) << " input " << row.input);
        for (int engine = 1; engine <= kEngineCount; ++engine) display.set(token_of(family, engine), row.input);
        display.gauge().update();
        for (int engine = 1; engine <= kEngineCount; ++engine) {
            SCOPED_TRACE(testing::Message() << "engine " << engine);
            EXPECT_EQ(display.text(family, engine), row.text);
            expect_same_double(display.result(family, engine), row.returned);
            expect_within_twelve_bytes(display.readout(family, engine));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Readouts, EngineFamily, testing::Values(Readout::kN1, Readout::kFuelFlow, Readout::kN2),
                         [](const auto& info) {
                             return std::string(info.param == Readout::kN1         ? "N1"
                                                : info.param == Readout::kFuelFlow ? "FuelFlow"
                                                                                   : "N2");
                         });

TEST(TotalFuel, TextsAndReturnedValues) {
    EngineDisplay display;
    display.gauge().start();
    for (const Case& row : kTotalFuelCases) {
        SCOPED_TRACE(testing::Message() << "total fuel " << row.input);
        display.set(kTotalFuelToken, row.input);
        display.gauge().update();
        EXPECT_EQ(display.text(Readout::kTotalFuel), row.text);
        expect_same_double(display.result(Readout::kTotalFuel), row.returned);
        expect_within_twelve_bytes(display.readout(Readout::kTotalFuel));
    }
}

struct EnduranceCase {
    double total_fuel;
    double flows[4];
    const char* text;
    double returned;
};

const EnduranceCase kEnduranceCases[] = {
    {12000.0, {750, 750, 750, 750}, "04.00", 4.0},
    {5000.0, {300, 300, 300, 300}, "04.17", 5000.0 / 1200.0},
    {16500.0, {1000, 1000, 1000, 1000}, "04.13", 4.125},  // an exact half goes up
    {18000.0, {1000, 1000, 1000, 1000}, "04.50", 4.5},
    {18000.0, {2000, 1000, 500, 500}, "04.50", 4.5},  // the sum, however shared
    {39998.0, {100, 100, 100, 100}, "100.00", 99.995},
    {399960.0, {1000, 1000, 1000, 1000}, "99.99", 99.99},
    {400000.0, {1000, 1000, 1000, 1000}, "99.99", 99.99},  // 100 hours
    {500000.0, {1000, 1000, 1000, 1000}, "99.99", 99.99},  // 125 hours
    {0.0, {1000, 1000, 1000, 1000}, "00.00", 0.0},
    {0.0, {-1000, -1000, -1000, -1000}, "00.00", -0.0},  // negative zero
    {12000.0, {0, 0, 0, 0}, "99.99", 99.99},             // +inf
    {0.0, {0, 0, 0, 0}, "99.99", 99.99},                 // not a number
    {-500.0, {0, 0, 0, 0}, "99.99", 99.99},              // -inf
    {-500.0, {1000, 1000, 1000, 1000}, "99.99", 99.99},
    {12000.0, {-1000, -1000, -1000, -1000}, "99.99", 99.99},
    {kInf, {1000, 1000, 1000, 1000}, "99.99", 99.99},
    {-kInf, {1000, 1000, 1000, 1000}, "99.99", 99.99},
    {kNaN, {1000, 1000, 1000, 1000}, "99.99", 99.99},
    {12000.0, {kNaN, 1000, 1000, 1000}, "99.99", 99.99},
    {12000.0, {1000, 1000, 1000, kInf}, "00.00", 0.0},
    {kInf, {kInf, 0, 0, 0}, "99.99", 99.99},
    // Added first to fourth, in that order: the same four flows sum to 0
    // (1e16 + 1 rounds back to 1e16) or to 2.
    {100.0, {1e16, 1, 1, -1e16}, "99.99", 99.99},
    {100.0, {1e16, -1e16, 1, 1}, "50.00", 50.0},
};

TEST(Endurance, TextsAndReturnedValues) {
    EngineDisplay display;
    display.gauge().start();
    for (const EnduranceCase& row : kEnduranceCases) {
        SCOPED_TRACE(testing::Message() << "total fuel " << row.total_fuel << ", fuel flows " << row.flows[0]
                                        << ", " << row.flows[1] << ", " << row.flows[2] << ", " << row.flows[3]);
        display.set(kTotalFuelToken, row.total_fuel);
        display.set_fuel_flows(row.flows[0], row.flows[1], row.flows[2], row.flows[3]);
        display.gauge().update();
        EXPECT_EQ(display.text(Readout::kEndurance), row.text);
        expect_same_double(display.result(Readout::kEndurance), row.returned);
        expect_within_twelve_bytes(display.readout(Readout::kEndurance));
    }
}

// The endurance sums the values that the four fuel-flow fields hold, not
// the host variables: with the fields' values set by hand, the host's
// variables play no part.
TEST(Endurance, ReadsTheFuelFlowFieldsValues) {
    EngineDisplay display;
    display.set_fuel_flows(5000, 5000, 5000, 5000);
    display.gauge().start();
    const double flows[] = {100, 200, 300, 400};
    for (int engine = 1; engine <= kEngineCount; ++engine) {
        auto& field = display.readout(Readout::kFuelFlow, engine).text_field();
        field.sources[0].value = flows[engine - 1];
    }
    auto& endurance = display.readout(Readout::kEndurance);
    expect_same_double(endurance.text_field().text_callback(2500.0), 2.5);
    EXPECT_STREQ(endurance.text(), "02.50");
}

// Until the host has stored fuel flows in the fields, their values are the
// image's 0.0 and the endurance reads 99.99.
TEST(Endurance, BeforeAnyFuelFlowIsKnown) {
    EngineDisplay display;
    display.gauge().install();
    display.gauge().initialize();
    auto& endurance = display.readout(Readout::kEndurance);
    endurance.text_field().text = endurance.text_buffer.data();
    expect_same_double(endurance.text_field().text_callback(12000.0), 99.99);
    EXPECT_STREQ(endurance.text(), "99.99");
}

// Every engine's field shows that engine: distinct values on all twelve
// engine variables land in twelve distinct fields.
TEST(Readouts, EachFieldShowsItsOwnEngine) {
    EngineDisplay display;
    const double n1_percent[] = {81.5, 82.5, 83.5, 84.5};
    const double n2_percent[] = {91.5, 92.5, 93.5, 94.5};
    const double fuel_flows[] = {1001, 1002, 1003, 1004};
    for (int engine = 1; engine <= kEngineCount; ++engine) {
        display.set(engine_n1_token(engine), n1_percent[engine - 1] * 163.84);
        display.set(engine_n2_token(engine), n2_percent[engine - 1] * 163.84);
        display.set(engine_fuel_flow_token(engine), fuel_flows[engine - 1]);
    }
    display.set(kTotalFuelToken, 20100.0);
    display.gauge().start();
    for (int engine = 1; engine <= kEngineCount; ++engine) {
        SCOPED_TRACE(testing::Message() << "engine " << engine);
        EXPECT_EQ(display.text(Readout::kN1, engine), "08" + std::to_string(engine));
        EXPECT_EQ(display.text(Readout::kN2, engine), "09" + std::to_string(engine));
        EXPECT_EQ(display.text(Readout::kFuelFlow, engine), "100" + std::to_string(engine));
    }
    EXPECT_EQ(display.text(Readout::kTotalFuel), "20.10");
    EXPECT_EQ(display.text(Readout::kEndurance), "05.01");  // 20100 / 4010 = 5.0124...
}

}  // namespace
