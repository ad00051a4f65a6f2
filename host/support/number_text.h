// Numbers written as text: on the command line, in flight scripts and feed
// maps, and in the answers of FlightGear's property server. One reader serves
// them all, so that a number means the same wherever it is written.
//
// A number is decimal, as people write it: an optional sign, digits with at
// most one decimal point among them ("0.5", ".5" and "5." too), and an
// optional exponent ("1.5e3", "2E-7", "1e+20"). The whole text is the
// number: no blanks, nothing before or after it. Hexadecimal ("0x10"), the
// words "inf" and "nan", thousands separators and decimal commas are not
// numbers. The reading does not depend on the locale and gives the double
// nearest to the decimal value, so the shortest decimals the flight recorder
// writes read back bit for bit.
#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace host {

enum class NumberKind {
    number,      // a finite double
    not_number,  // text that is not a decimal number as above
    too_large,   // a decimal number beyond the largest double ("1e400")
};

struct NumberReading {
    NumberKind kind;
    // The number, when kind is number; 0 otherwise. A number too small for a
    // double ("1e-400") reads as 0, with its sign.
    double value;
};

namespace number_text_detail {

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The digits from `i` on; returns where they end.
inline std::size_t skip_digits(std::string_view text, std::size_t i) {
    while (i < text.size() && is_digit(text[i])) ++i;
    return i;
}

}  // namespace number_text_detail

inline NumberReading read_decimal(std::string_view text) {
    using number_text_detail::is_digit;
    using number_text_detail::skip_digits;
    constexpr NumberReading kNotNumber{NumberKind::not_number, 0.0};
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) ++i;
    const std::size_t mantissa = i;
    const std::size_t whole_end = skip_digits(text, i);
    std::size_t fraction_end = whole_end;
    if (whole_end < text.size() && text[whole_end] == '.') fraction_end = skip_digits(text, whole_end + 1);
    const std::size_t digit_count = (whole_end - mantissa) + (fraction_end > whole_end ? fraction_end - whole_end - 1 : 0);
    if (digit_count == 0) return kNotNumber;
    i = fraction_end;
    long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        const bool exponent_negative = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        const std::size_t exponent_start = i;
        for (; i < text.size() && is_digit(text[i]); ++i)
            if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');  // beyond any double's range
        if (i == exponent_start) return kNotNumber;
        if (exponent_negative) exponent = -exponent;
    }
    if (i != text.size()) return kNotNumber;

    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data() + mantissa, end, value, std::chars_format::general);
    if (stop != end) return kNotNumber;  // not expected: the grammar above is from_chars's own
    if (error == std::errc::result_out_of_range) {
        // The power of ten of the first digit that is not 0 tells too large
        // from too small.
        long power = exponent - 1;
        std::size_t first = mantissa;
        while (first < whole_end && text[first] == '0') ++first;
        if (first < whole_end) {
            power += static_cast<long>(whole_end - first);
        } else {
            for (std::size_t j = whole_end + 1; j < fraction_end && text[j] == '0'; ++j) --power;
        }
        if (power > 0) return {NumberKind::too_large, 0.0};
        value = 0.0;
    } else if (error != std::errc()) {
        return kNotNumber;
    }
    return {NumberKind::number, negative ? -value : value};
}

// A finite decimal number, or nothing.
inline std::optional<double> read_number(std::string_view text) {
    const NumberReading reading = read_decimal(text);
    if (reading.kind != NumberKind::number) return std::nullopt;
    return reading.value;
}

// Whether the text is a whole number as people write it, whatever its size:
// an optional sign, then digits only.
inline bool is_whole_number_text(std::string_view text) {
    const std::size_t start = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    return start < text.size() && number_text_detail::skip_digits(text, start) == text.size();
}

// The shortest decimal text that reads back as the same double (read_decimal
// reads it back bit for bit): "0.1", "1e+300", "-0".
inline std::string shortest_decimal(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// A whole number that fits an int, or nothing.
inline std::optional<int> read_whole_number(std::string_view text) {
    if (!is_whole_number_text(text)) return std::nullopt;
    if (text[0] == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace host
