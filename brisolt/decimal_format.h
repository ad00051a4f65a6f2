// Fixed-point text with two decimals, as "%05.2f" lays it out, with the
// rounding the engine display shows.
//
// The value is first taken to 17 significant decimal digits (rounded half
// up at the 17th, from the double's exact decimal expansion), and that digit
// string is rounded at the second decimal, a following digit of 5 or more
// rounding up. Halves therefore go away from zero: 12.625 gives "12.63",
// 0.125 gives "00.13". The text is zero-padded on the left to at least five
// characters and never cut short of its digits. A negative value carries a
// '-' (as "-1.50"); negative zero is written without one, as "00.00".
// Infinities and values that are not a number are written "inf", "-inf" and
// "nan", padded on the left with spaces to five characters.
//
// Integer arithmetic only, no heap: usable inside a gauge module.
#pragma once

namespace brisolt {

// The longest text, NUL included: a sign, 309 whole digits, the point and
// two decimals.
constexpr unsigned kLongestDecimalText = 1 + 309 + 1 + 2 + 1;

// Writes the text of `value` into `text`, which has room for `size` bytes
// (size >= 1): at most size - 1 characters, then a NUL. Returns the length
// of the whole text, so a result of size or more means it was cut.
unsigned format_two_decimals(double value, char* text, unsigned size);

}  // namespace brisolt
