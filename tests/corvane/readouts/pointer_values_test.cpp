// The two pointers' value callbacks: airspeed in knots and maximum speed at
// 128 to the knot, both kept within the scale's 0 to 600 knots.
#include <cmath>
#include <limits>

#include "corvane_chain.h"

namespace corvane_test {
namespace {

struct PointerCase {
    const char* name;
    Link pointer;
    std::uint32_t token;
    double reported;
    double shown;
};

void PrintTo(const PointerCase& c, std::ostream* os) { *os << c.name; }

class PointerValues : public CorvaneTest, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(PointerValues, ShowKnotsKeptOnTheScale) {
    const PointerCase& c = GetParam();
    set(c.token, c.reported);
    gauge().start();
    const double shown = link(c.pointer).needle_value;
    EXPECT_EQ(shown, c.shown);
    // The clamps are strict: a reported -0 is not below 0 and passes as it is.
    EXPECT_EQ(std::signbit(shown), std::signbit(c.shown));
    // The other pointer follows its own token, which reads 0 here.
    const Link other = c.pointer == kAirspeedNeedle ? kMaxSpeedNeedle : kAirspeedNeedle;
    EXPECT_EQ(link(other).needle_value, 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    Corvane, PointerValues,
    ::testing::Values(
        PointerCase{"airspeed_250", kAirspeedNeedle, kIndicatedAirspeedToken, 250.0, 250.0},
        PointerCase{"airspeed_below_0", kAirspeedNeedle, kIndicatedAirspeedToken, -3.0, 0.0},
        PointerCase{"airspeed_above_600", kAirspeedNeedle, kIndicatedAirspeedToken, 612.5, 600.0},
        PointerCase{"airspeed_600", kAirspeedNeedle, kIndicatedAirspeedToken, 600.0, 600.0},
        PointerCase{"airspeed_just_above_600", kAirspeedNeedle, kIndicatedAirspeedToken, 600.0000000000001, 600.0},
        PointerCase{"airspeed_negative_zero", kAirspeedNeedle, kIndicatedAirspeedToken, -0.0, -0.0},
        PointerCase{"airspeed_not_scaled", kAirspeedNeedle, kIndicatedAirspeedToken, 128.0, 128.0},
        PointerCase{"max_speed_340", kMaxSpeedNeedle, kMaxSpeedToken, 43520.0, 340.0},
        PointerCase{"max_speed_above_600", kMaxSpeedNeedle, kMaxSpeedToken, 128000.0, 600.0},
        PointerCase{"max_speed_below_0", kMaxSpeedNeedle, kMaxSpeedToken, -128.0, 0.0},
        PointerCase{"max_speed_300", kMaxSpeedNeedle, kMaxSpeedToken, 38400.0, 300.0},
        PointerCase{"max_speed_600", kMaxSpeedNeedle, kMaxSpeedToken, 76800.0, 600.0},
        PointerCase{"max_speed_fraction", kMaxSpeedNeedle, kMaxSpeedToken, 32.0, 0.25},
        PointerCase{"max_speed_negative_zero", kMaxSpeedNeedle, kMaxSpeedToken, -0.0, -0.0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvane_test
