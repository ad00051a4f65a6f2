#include "answer.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace live {

namespace {

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

Answer read_answer(std::string_view text) {
    text = trimmed(text);
    if (text.empty()) return {AnswerKind::empty, 0.0};
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (stop != end) return {AnswerKind::not_number, 0.0};
    if (error == std::errc::result_out_of_range) {
        // Too large is no finite number; too small is zero, or nearly.
        value = std::strtod(std::string(text).c_str(), nullptr);
        if (!std::isfinite(value)) return {AnswerKind::not_finite, 0.0};
        return {AnswerKind::number, value};
    }
    if (error != std::errc()) return {AnswerKind::not_number, 0.0};
    if (!std::isfinite(value)) return {AnswerKind::not_finite, 0.0};
    return {AnswerKind::number, value};
}

}  // namespace live
