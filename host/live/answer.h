// One answer line of FlightGear's property server, read as a number.
//
// In data mode a `get` answers the property's value as text: a number
// ("231.0469"), "true"/"false", a string, or an empty line when the property
// does not exist or has no value. A string property can hold anything,
// "nan" included (FlightGear stores what a `set` gives it).
#pragma once

#include <string_view>

namespace live {

enum class AnswerKind {
    number,       // a finite decimal number
    empty,        // nothing: the property is missing or empty
    not_number,   // text that is not a number ("true", "-ERR ...")
    not_finite,   // a number that is not finite ("nan", "inf", "1e400")
};

struct Answer {
    AnswerKind kind;
    double value;  // the number, when kind is number; 0 otherwise
};

// Blanks around the text are ignored. A number is decimal, as every input of
// the host reads one (number_text.h): "0x1A" is not one. The words "nan" and
// "inf", as a program prints such a value, are numbers that are not finite.
Answer read_answer(std::string_view text);

}  // namespace live
