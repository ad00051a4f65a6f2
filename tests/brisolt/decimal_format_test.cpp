// The two-decimal formatter on its own: rounding on the exact decimal
// expansion (17 significant digits, then the second decimal, halves up),
// padding, signs, the extremes of the double range, and cutting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "../../brisolt/decimal_format.h"

namespace {

std::string formatted(double value) {
    char text[brisolt::kLongestDecimalText];
    std::memset(text, 'X', sizeof text);
    const unsigned length = brisolt::format_two_decimals(value, text, sizeof text);
    EXPECT_EQ(length, std::strlen(text)) << "the returned length is the text's";
    return text;
}

struct Case {
    double value;
    const char* text;
};

const Case kRounding[] = {
    // Exact halves go up, where printf takes them to the even digit.
    {12.625, "12.63"},
    {0.125, "00.13"},
    {4.125, "04.13"},
    {1000000.125, "1000000.13"},
    // Doubles just below a half whose 17 significant digits reach it:
    // 0.10499999999999999611 -> 0.10500000000000000, and so on.
    {0.105, "00.11"},
    {1.075, "01.08"},
    {0.245, "00.25"},
    {0.995, "01.00"},
    // ... and ones whose 17 digits stay below it.
    {0.145, "00.14"},   // 0.14499999999999999
    {1.005, "01.00"},   // 1.0049999999999999
    {2.675, "02.67"},   // 2.6749999999999998
    {9.995, "09.99"},   // 9.9949999999999992
    {0.015, "00.01"},   // 0.014999999999999999
    {0.004999999999999999, "00.00"},
    // Doubles just above a half.
    {0.005, "00.01"},   // 0.0050000000000000001
    {99.995, "100.00"},  // 99.995000000000005
    // Carries through every digit.
    {9.999, "10.00"},
    {99.999, "100.00"},
    {999.995, "1000.00"},
    {0.49999999999999994, "00.50"},
    // The 17th significant digit rounds on an 18th of exactly 5.
    {100000000000000.125, "100000000000000.13"},
    {10000000000000.00390625, "10000000000000.00"},
    // Plain values and padding.
    {0.0, "00.00"},
    {0.01, "00.01"},
    {0.994999, "00.99"},
    {5.0, "05.00"},
    {18.0, "18.00"},
    {99.994, "99.99"},
    {999.9, "999.90"},
};

TEST(DecimalFormat, RoundsOnTheExactDigits) {
    for (const Case& row : kRounding) EXPECT_EQ(formatted(row.value), row.text) << "value " << row.value;
}

const Case kExtremes[] = {
    {5e-324, "00.00"},                      // the smallest subnormal
    {2.2250738585072014e-308, "00.00"},     // the smallest normal
    {1e20, "100000000000000000000.00"},
    {9007199254740992.0, "9007199254740992.00"},
    {123456789012345678.0, "123456789012345680.00"},  // 1.2345678901234568e17
    {4294967296.0, "4294967296.00"},
};

TEST(DecimalFormat, TinyAndHugeValues) {
    for (const Case& row : kExtremes) EXPECT_EQ(formatted(row.value), row.text) << "value " << row.value;
}

TEST(DecimalFormat, LargestDoubleKeepsSeventeenSignificantDigits) {
    const std::string text = formatted(std::numeric_limits<double>::max());
    EXPECT_EQ(text, "17976931348623157" + std::string(292, '0') + ".00");
    EXPECT_EQ(text.size(), 1 + 308 + 1 + 2u);
}

const Case kSigns[] = {
    {-0.0, "00.00"},  // negative zero has no sign
    {-1.5, "-1.50"},
    {-12.625, "-12.63"},  // away from zero
    {-0.005, "-0.01"},
    {-0.001, "-0.00"},
    {-std::numeric_limits<double>::infinity(), " -inf"},
    {std::numeric_limits<double>::infinity(), "  inf"},
    {std::numeric_limits<double>::quiet_NaN(), "  nan"},
};

TEST(DecimalFormat, SignsAndValuesThatAreNotNumbers) {
    for (const Case& row : kSigns) EXPECT_EQ(formatted(row.value), row.text) << "value " << row.value;
}

// A short buffer gets the first size - 1 characters and a NUL, and the
// result tells the whole length.
TEST(DecimalFormat, CutsToTheBufferAndTellsTheFullLength) {
    char text[8];
    std::memset(text, 'X', sizeof text);
    EXPECT_EQ(brisolt::format_two_decimals(12.625, text, 4), 5u);
    EXPECT_STREQ(text, "12.");
    EXPECT_EQ(text[4], 'X') << "nothing written past the size";

    EXPECT_EQ(brisolt::format_two_decimals(99.995, text, 1), 6u);
    EXPECT_STREQ(text, "");

    EXPECT_EQ(brisolt::format_two_decimals(99.995, text, 7), 6u);
    EXPECT_STREQ(text, "100.00");
}

}  // namespace

namespace {

// The same rule built another way: the C run-time's 17 significant digits
// ("%.16e", correctly rounded from the exact value), then the second decimal
// rounded up on a following 5 or more. Valid for non-negative values whose
// 18th digit is never a lone tie, as for every quotient k / 1000 below.
std::string by_the_run_time(double value) {
    char scientific[40];
    std::snprintf(scientific, sizeof scientific, "%.16e", value);
    std::string digits;  // 17 digits, the first before the point
    digits += scientific[0];
    digits.append(scientific + 2, 16);
    const int exponent = std::atoi(scientific + 19);
    // Hundredths: the digits down to the second decimal, as a whole number.
    const int whole_hundredths = exponent + 3;
    std::string hundredths = "0";
    for (int i = 0; i < whole_hundredths; ++i) hundredths += i < 17 ? digits[i] : '0';
    const char next = whole_hundredths >= 0 && whole_hundredths < 17 ? digits[whole_hundredths] : '0';
    if (next >= '5') {
        int i = static_cast<int>(hundredths.size()) - 1;
        while (hundredths[i] == '9') hundredths[i--] = '0';
        ++hundredths[i];
    }
    hundredths.erase(0, std::min(hundredths.find_first_not_of('0'), hundredths.size() - 1));
    if (hundredths.size() < 4) hundredths.insert(0, 4 - hundredths.size(), '0');
    return hundredths.substr(0, hundredths.size() - 2) + "." + hundredths.substr(hundredths.size() - 2);
}

// A total fuel of k pounds becomes k / 1000 thousands of pounds: every such
// quotient below 100, and every ninth up to 999.999, formats as the
// run-time's digits say.
TEST(DecimalFormat, ThousandthsAgreeWithTheRunTimesDigits) {
    int mismatches = 0;
    for (int k = 0; k < 1000000 && mismatches < 10; k += k < 100000 ? 1 : 9) {
        const double value = k / 1000.0;
        const std::string expected = by_the_run_time(value);
        const std::string actual = formatted(value);
        if (actual != expected) {
            ADD_FAILURE() << "k / 1000 for k = " << k << ": " << actual << ", expected " << expected;
            ++mismatches;
        }
    }
}

}  // namespace
