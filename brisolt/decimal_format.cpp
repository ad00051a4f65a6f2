// Two-decimal fixed-point text from a double's exact decimal expansion.
//
// A finite double is m * 2^e with a whole m below 2^53. For e >= 0 that is
// the whole number m * 2^e; for e < 0 it equals m * 5^-e / 10^-e, the whole
// number m * 5^-e with the decimal point -e places from its right. Either
// way a whole number of at most 2547 bits gives every decimal digit of the
// value exactly, and the two roundings then work on those digits.
#include "decimal_format.h"

#include <bit>
#include <cstdint>

namespace brisolt {

namespace {

using u32 = std::uint32_t;
using u64 = std::uint64_t;

// m * 5^1074 < 2^53 * 2^2494 = 2^2547 bits, the largest number needed.
constexpr int kLimbs = 80;
// Room for the decimal digits of such a number (767) and the leading zeros
// of its last nine-digit chunk.
constexpr int kMaxDigits = 792;
// The digits come out nine at a time: 10^9 is the largest power of ten
// below 2^32.
constexpr u32 kChunk = 1000000000;
constexpr int kChunkDigits = 9;
constexpr int kSignificantDigits = 17;

// A whole number in 32-bit limbs, least significant first.
struct WholeNumber {
    u32 limb[kLimbs];
    int used;
};

void multiply(WholeNumber& number, u32 factor) {
    u64 carry = 0;
    for (int i = 0; i < number.used; ++i) {
        const u64 product = static_cast<u64>(number.limb[i]) * factor + carry;
        number.limb[i] = static_cast<u32>(product);
        carry = product >> 32;
    }
    if (carry != 0) number.limb[number.used++] = static_cast<u32>(carry);
}

// Divides in place and returns the remainder. Each step divides the
// remainder so far and the next limb, a 64-bit number whose high half (the
// remainder) is below the divisor, so its quotient fits 32 bits: that is the
// processor's own 64-by-32-bit division (DIV), which the compiler does not
// use for a 64-bit quotient; it would call a run-time library routine.
u32 divide(WholeNumber& number, u32 divisor) {
    u32 remainder = 0;
    for (int i = number.used - 1; i >= 0; --i) {
        u32 quotient;
        asm("divl %[divisor]"
            : "=a"(quotient), "=d"(remainder)
            : "a"(number.limb[i]), "d"(remainder), [divisor] "rm"(divisor)
            : "cc");
        number.limb[i] = quotient;
    }
    while (number.used > 0 && number.limb[number.used - 1] == 0) --number.used;
    return remainder;
}

// The value 0.d[0] d[1] ... d[count - 1] * 10^point, d[0] not 0 (count 0
// for zero). Digits are numbers 0 to 9, not characters.
struct DecimalDigits {
    char buffer[kMaxDigits];
    char* d;
    int count;
    int point;

    int digit_at(int index) const { return index >= 0 && index < count ? d[index] : 0; }
};

// The exact decimal digits of m * 2^e.
void expand(u64 mantissa, int exponent, DecimalDigits& out) {
    WholeNumber number{};
    number.limb[0] = static_cast<u32>(mantissa);
    number.limb[1] = static_cast<u32>(mantissa >> 32);
    number.used = number.limb[1] != 0 ? 2 : (number.limb[0] != 0 ? 1 : 0);

    int shift = 0;  // the decimal point lies `shift` digits left of the number's end
    if (exponent >= 0) {
        for (int left = exponent; left > 0; left -= 31) multiply(number, u32{1} << (left < 31 ? left : 31));
    } else {
        constexpr u32 five_to_13 = 1220703125;  // the largest power of 5 in 32 bits
        int left = -exponent;
        for (; left >= 13; left -= 13) multiply(number, five_to_13);
        u32 rest = 1;
        for (; left > 0; --left) rest *= 5;
        multiply(number, rest);
        shift = -exponent;
    }

    // Nine digits at a time, from the right end of the buffer leftward.
    int first = kMaxDigits;
    while (number.used > 0) {
        u32 chunk = divide(number, kChunk);
        for (int i = 0; i < kChunkDigits; ++i) {
            out.buffer[--first] = static_cast<char>(chunk % 10);
            chunk /= 10;
        }
    }
    while (first < kMaxDigits && out.buffer[first] == 0) ++first;
    out.d = out.buffer + first;
    out.count = kMaxDigits - first;
    out.point = out.count - shift;
}

// Keeps 17 significant digits, rounding half up on the 18th.
void round_to_significant_digits(DecimalDigits& digits) {
    if (digits.count <= kSignificantDigits) return;
    const bool up = digits.d[kSignificantDigits] >= 5;
    digits.count = kSignificantDigits;
    if (!up) return;
    for (int i = kSignificantDigits - 1; i >= 0; --i) {
        if (digits.d[i] != 9) {
            ++digits.d[i];
            return;
        }
        digits.d[i] = 0;
    }
    // 99...9 became 100...0: one digit more on the left.
    digits.d[0] = 1;
    ++digits.point;
}

// Collects characters, keeping the first size - 1 and counting them all.
struct TextOut {
    char* text;
    unsigned size;
    unsigned length;

    void put(char c) {
        if (length + 1 < size) text[length] = c;
        ++length;
    }
    unsigned finish() {
        text[length + 1 < size ? length : size - 1] = '\0';
        return length;
    }
};

constexpr unsigned kMinimumWidth = 5;

unsigned write_word(TextOut& out, bool negative, const char* word, unsigned word_length) {
    for (unsigned width = word_length + (negative ? 1 : 0); width < kMinimumWidth; ++width) out.put(' ');
    if (negative) out.put('-');
    for (unsigned i = 0; i < word_length; ++i) out.put(word[i]);
    return out.finish();
}

}  // namespace

unsigned format_two_decimals(double value, char* text, unsigned size) {
    TextOut out{text, size, 0};

    const u64 bits = std::bit_cast<u64>(value);
    const bool sign = (bits >> 63) != 0;
    const int biased_exponent = static_cast<int>((bits >> 52) & 0x7FF);
    const u64 fraction = bits & ((u64{1} << 52) - 1);

    if (biased_exponent == 0x7FF)
        return fraction == 0 ? write_word(out, sign, "inf", 3) : write_word(out, false, "nan", 3);

    DecimalDigits digits;
    if (biased_exponent == 0)
        expand(fraction, -1074, digits);  // subnormal, or zero
    else
        expand(fraction | (u64{1} << 52), biased_exponent - 1075, digits);
    const bool negative = sign && digits.count != 0;  // no sign on a negative zero

    round_to_significant_digits(digits);

    // The value in hundredths, its digits left of the second decimal, then
    // rounded on the digit after it. One spare place on the left takes a
    // carry out of the top digit.
    const int whole_hundredths = digits.point + 2;
    char hundredths[1 + kMaxDigits];
    int length = whole_hundredths > 0 ? whole_hundredths : 0;
    hundredths[0] = 0;
    for (int i = 0; i < length; ++i) hundredths[1 + i] = static_cast<char>(digits.digit_at(i));
    ++length;
    char* first = hundredths;
    if (digits.digit_at(whole_hundredths) >= 5) {
        int i = length - 1;
        while (i > 0 && hundredths[i] == 9) hundredths[i--] = 0;
        ++hundredths[i];
    }
    while (length > 1 && first[0] == 0) {
        ++first;
        --length;
    }

    // At least two whole digits and two decimals ("00.00"); a sign takes
    // the place of one padding zero.
    const int minimum_digits = negative ? 3 : 4;
    const int padded = length < minimum_digits ? minimum_digits : length;
    if (negative) out.put('-');
    for (int j = 0; j < padded; ++j) {
        if (j == padded - 2) out.put('.');
        const int i = j - (padded - length);
        out.put(static_cast<char>('0' + (i >= 0 ? first[i] : 0)));
    }
    return out.finish();
}

}  // namespace brisolt
