// Small models of what the gauges must compute, written from the rules
// alone: Corvane's drum positions and Mach cover, its pointers' values, and
// Brisolt's fourteen texts. The long-run and bad-input tests compare the
// real modules against them.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "meanings.h"

namespace hardening {

// Equal as doubles the host received: NaN matches NaN, 0 and -0 differ.
inline bool same_double(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

// --- Corvane ------------------------------------------------------------------

struct CorvaneReadouts {
    double filtered_knots = 0.0;
    double filtered_mach_x10 = 0.0;
    double knots_hundreds = 0.0;
    double knots_tens = 0.0;
    double knots_units = 0.0;
    double mach_tenths = 0.0;
    double mach_hundredths = 0.0;
    bool cover_hidden = false;

    // One run of the update with these host readings (token 61 in knots,
    // token 64 with 20480 to Mach 1). A reading that is not a finite number
    // (after the airspeed's limit of 999, which takes +infinity) leaves its
    // smoothed value as it was.
    void update(double airspeed, double mach_raw) {
        double k = airspeed;
        if (k > 999.0) k = 999.0;
        if (std::isfinite(k))
            filtered_knots = filtered_knots != 0.0 ? filtered_knots + (k - filtered_knots) / 10.0 : k;
        if (filtered_knots < 0.0) filtered_knots = 0.0;
        const double x = filtered_knots / 100.0;
        double h = std::trunc(x);
        const double f1 = x - h;
        const double y = f1 * 10.0;
        double t = std::trunc(y);
        const double f2 = y - t;
        if (f1 > 0.9 && f2 > 0.9) h = h - (1.0 - f2) * 10.0 + 1.0;
        if (f2 > 0.9) t = t - (1.0 - f2) * 10.0 + 1.0;
        const double u = f2 * 10.0;
        knots_hundreds = 10.0 - h;
        knots_tens = 10.0 - t;
        knots_units = 10.0 - u;

        const double m = mach_raw / 2048.0;
        if (std::isfinite(m))
            filtered_mach_x10 = filtered_mach_x10 != 0.0 ? filtered_mach_x10 + (m - filtered_mach_x10) / 10.0 : m;
        if (filtered_mach_x10 < 0.0) filtered_mach_x10 = 0.0;
        if (filtered_mach_x10 < 4.0) {
            cover_hidden = false;
            return;
        }
        cover_hidden = true;
        double whole = std::trunc(filtered_mach_x10);
        const double f = filtered_mach_x10 - whole;
        if (f > 0.9) whole = whole - (1.0 - f) * 10.0 + 1.0;
        mach_tenths = 10.0 - whole;
        mach_hundredths = 10.0 - f * 10.0;
    }
};

// The knots a pointer shows for its variable's value, which counts
// `per_knot` to the knot: kept within 0 to 600 by strict tests.
inline double pointer_knots(double value, double per_knot) {
    double knots = per_knot == 1.0 ? value : value / per_knot;
    if (knots < 0.0) knots = 0.0;
    if (knots > 600.0) knots = 600.0;
    return knots;
}

// --- Brisolt ------------------------------------------------------------------

// Truncation toward zero to 64 bits, of which the lower 32 count as a signed
// integer; what cannot convert gives 0.
inline std::int32_t low_word_of_truncation(double value) {
    constexpr double two_to_the_63 = 9223372036854775808.0;
    if (!(value > -two_to_the_63 && value < two_to_the_63)) return 0;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(value))));
}

// "%0<width>d": at least `width` characters, the sign counted, zeros after
// the sign.
inline std::string integer_text(int width, std::int32_t value) {
    const bool negative = value < 0;
    std::uint32_t magnitude = negative ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    char digits[16];
    int count = 0;
    do digits[count++] = static_cast<char>('0' + magnitude % 10);
    while ((magnitude /= 10) != 0);
    std::string text = negative ? "-" : "";
    for (int pad = width - count - (negative ? 1 : 0); pad > 0; --pad) text += '0';
    while (count > 0) text += digits[--count];
    return text;
}

// "%05.2f" of a value of 0 or more (or -0), rounded on its 17 significant
// digits, half away from zero.
inline std::string two_decimals(double value) {
    std::string whole_text = "0";
    long long hundredths = 0;
    if (value != 0.0) {
        char text[48];
        std::snprintf(text, sizeof text, "%.16e", value);  // d.dddddddddddddddde+XX
        std::string digits(1, text[0]);
        digits.append(text + 2, 16);
        const int exponent = std::atoi(std::strchr(text, 'e') + 1);
        // Digit i stands for 10^(exponent - i); keep the places down to 10^-2.
        for (int i = 0; exponent - i >= -2; ++i) hundredths = hundredths * 10 + (i < 17 ? digits[i] - '0' : 0);
        const int rounding = exponent + 3;
        if (rounding >= 0 && rounding < 17 && digits[rounding] >= '5') ++hundredths;
    }
    char text[48];
    std::snprintf(text, sizeof text, "%lld.%02lld", hundredths / 100, hundredths % 100);
    const std::string result = text;
    return result.size() < 5 ? std::string(5 - result.size(), '0') + result : result;
}

struct TextAndResult {
    std::string text;
    double result;
};

inline TextAndResult percent_readout(double raw) {
    double percent = raw / 163.84;
    if (percent > 110.0) percent = 0.0;
    return {integer_text(3, low_word_of_truncation(percent)), percent};
}

inline TextAndResult fuel_flow_readout(double pounds_per_hour) {
    return {integer_text(4, low_word_of_truncation(pounds_per_hour)), pounds_per_hour};
}

inline TextAndResult total_fuel_readout(double pounds) {
    double thousands = pounds / 1000.0;
    if (thousands > 999.9) thousands = 999.9;
    if (!(thousands >= 0.0)) thousands = 0.0;
    return {two_decimals(thousands), thousands};
}

inline TextAndResult endurance_readout(double pounds, const double flows[4]) {
    const double total_flow = ((flows[0] + flows[1]) + flows[2]) + flows[3];
    double hours = pounds / total_flow;
    if (hours >= 100.0) hours = 99.99;
    if (!(hours >= 0.0)) hours = 99.99;
    return {two_decimals(hours), hours};
}

// Which readout a Brisolt text field is, by the variable it shows; the
// total-fuel field comes before the endurance field, which shows the same.
enum class Readout { kN1, kN2, kFuelFlow, kTotalFuel, kEndurance };

inline Readout readout_of(std::uint32_t token, bool total_fuel_seen) {
    for (int engine = 1; engine <= gauge::kEngineCount; ++engine) {
        if (token == gauge::engine_n1_token(engine)) return Readout::kN1;
        if (token == gauge::engine_n2_token(engine)) return Readout::kN2;
        if (token == gauge::engine_fuel_flow_token(engine)) return Readout::kFuelFlow;
    }
    return total_fuel_seen ? Readout::kEndurance : Readout::kTotalFuel;
}

inline TextAndResult expected_readout(Readout readout, double value, const double flows[4]) {
    switch (readout) {
        case Readout::kN1:
        case Readout::kN2: return percent_readout(value);
        case Readout::kFuelFlow: return fuel_flow_readout(value);
        case Readout::kTotalFuel: return total_fuel_readout(value);
        case Readout::kEndurance: return endurance_readout(value, flows);
    }
    return {};
}

// Inputs that break naive arithmetic.
inline const double kAwkwardDoubles[] = {
    std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
    -0.0,
    0.0,
    std::numeric_limits<double>::max(),
    std::numeric_limits<double>::lowest(),
    std::numeric_limits<double>::min(),
    -std::numeric_limits<double>::min(),
    std::numeric_limits<double>::denorm_min(),
    -std::numeric_limits<double>::denorm_min(),
};

}  // namespace hardening
