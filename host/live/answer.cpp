#include "answer.h"

#include <string>

#include "number_text.h"

namespace live {

namespace {

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// The words with which a C++ program prints a value that is no finite
// number, as FlightGear prints such a property: "nan", "-nan", "inf".
bool names_no_finite_number(std::string_view text) {
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
    std::string word;
    for (char c : text) word += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return word == "nan" || word == "inf" || word == "infinity" || word.rfind("nan(", 0) == 0;
}

}  // namespace

Answer read_answer(std::string_view text) {
    text = trimmed(text);
    if (text.empty()) return {AnswerKind::empty, 0.0};
    const host::NumberReading reading = host::read_decimal(text);
    switch (reading.kind) {
        case host::NumberKind::number:
            return {AnswerKind::number, reading.value};
        case host::NumberKind::too_large:
            return {AnswerKind::not_finite, 0.0};
        case host::NumberKind::not_number:
            break;
    }
    if (names_no_finite_number(text)) return {AnswerKind::not_finite, 0.0};
    return {AnswerKind::not_number, 0.0};
}

}  // namespace live
