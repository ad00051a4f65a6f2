// The fourteen text callbacks: N1 and N2 in whole percent, fuel flow in
// whole pounds per hour, total fuel in thousands of pounds and endurance in
// hours with two decimals.
//
// The host passes a callback nothing but the value, so each callback knows
// its own field: the engine families are templates on the engine number.
// No callback writes more than 11 characters and the NUL into its field's
// buffer: a 32-bit integer needs at most 11 ("-2147483648"), and the decimal
// readouts are clamped to at most six ("999.90").
#include <windows.h>

#include "brisolt.h"
#include "decimal_format.h"

namespace brisolt {

namespace {

// Room for the longest text a callback writes, NUL included.
constexpr unsigned kTextCapacity = 12;

// N1 and N2 arrive in units of which kPercentUnitsPerHundred make 100 %.
constexpr double raw_per_percent = kPercentUnitsPerHundred / 100.0;
// Above this the percentage is not believed and reads 0.
constexpr double highest_percent = 110.0;

constexpr double pounds_per_thousand = 1000.0;
constexpr double most_thousands_of_pounds = 999.9;

// Endurance: 100 hours or more, and anything that does not compare as 0 or
// more, reads 99.99.
constexpr double endurance_limit = 100.0;
constexpr double endurance_out_of_range = 99.99;

// Truncates toward zero to a signed 64-bit integer and keeps its lower 32
// bits as a signed 32-bit integer. A value that is not a number, infinite or
// beyond the 64-bit range gives what the x87 stores for an invalid
// conversion, 0x8000000000000000, whose lower 32 bits are 0.
s32 to_integer(double value) {
    constexpr double two_to_the_63 = 9223372036854775808.0;
    if (!(value > -two_to_the_63 && value < two_to_the_63)) return 0;
    const auto whole = static_cast<unsigned long long>(static_cast<long long>(value));
    return static_cast<s32>(static_cast<u32>(whole));
}

// One body for the eight N1 and N2 callbacks, not a copy inlined into each:
// that would cost the module another 512-byte block of code.
[[gnu::noinline]] double write_percent(TextField& field, double raw) {
    double percent = raw / raw_per_percent;
    // Strictly greater: 110 itself stays, and a value that is not a number
    // passes on (and prints as 000).
    if (percent > highest_percent) percent = 0.0;
    wsprintfA(field.text, "%03d", to_integer(percent));
    return percent;
}

void write_decimal(TextField& field, double value) { format_two_decimals(value, field.text, kTextCapacity); }

}  // namespace

template <int engine>
double GAUGE_CALL n1_text(double value) {
    return write_percent(n1_readout[engine - 1], value);
}

template <int engine>
double GAUGE_CALL n2_text(double value) {
    return write_percent(n2_readout[engine - 1], value);
}

template <int engine>
double GAUGE_CALL fuel_flow_text(double pounds_per_hour) {
    wsprintfA(fuel_flow_readout[engine - 1].text, "%04d", to_integer(pounds_per_hour));
    return pounds_per_hour;
}

double GAUGE_CALL total_fuel_text(double pounds) {
    double thousands = pounds / pounds_per_thousand;
    if (thousands > most_thousands_of_pounds) thousands = most_thousands_of_pounds;
    if (!(thousands >= 0.0)) thousands = 0.0;  // negative, or not a number
    write_decimal(total_fuel_readout, thousands);
    return thousands;
}

// Hours that the total fuel lasts at the sum of the four fuel flows, as the
// fuel-flow fields hold them (the host refreshes those fields before this
// one, as they stand before it in the background's children).
double GAUGE_CALL endurance_text(double pounds) {
    const double pounds_per_hour =
        ((fuel_flow_readout[0].sources[0].value + fuel_flow_readout[1].sources[0].value) +
         fuel_flow_readout[2].sources[0].value) +
        fuel_flow_readout[3].sources[0].value;
    double hours = pounds / pounds_per_hour;
    // Two tests of different sense, in this order: the first catches 100 and
    // more (a positive total over no flow included), the second everything
    // that does not compare as 0 or more (negative, -inf, not a number).
    if (hours >= endurance_limit) hours = endurance_out_of_range;
    if (!(hours >= 0.0)) hours = endurance_out_of_range;
    write_decimal(endurance_readout, hours);
    return hours;
}

template double GAUGE_CALL n1_text<1>(double);
template double GAUGE_CALL n1_text<2>(double);
template double GAUGE_CALL n1_text<3>(double);
template double GAUGE_CALL n1_text<4>(double);
template double GAUGE_CALL fuel_flow_text<1>(double);
template double GAUGE_CALL fuel_flow_text<2>(double);
template double GAUGE_CALL fuel_flow_text<3>(double);
template double GAUGE_CALL fuel_flow_text<4>(double);
template double GAUGE_CALL n2_text<1>(double);
template double GAUGE_CALL n2_text<2>(double);
template double GAUGE_CALL n2_text<3>(double);
template double GAUGE_CALL n2_text<4>(double);

}  // namespace brisolt
