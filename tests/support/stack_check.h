// How far the stack pointer moved across a call of a gauge routine with raw
// 32-bit argument words. A stdcall routine removes its own arguments, so the
// stack pointer is back where it was before the arguments were pushed: the
// result is 0. A routine that leaves its arguments on the stack gives -4 per
// word.
#pragma once

#include <cstdint>
#include <vector>

#include "x87_call.h"

namespace test_support {

enum class Returns { kWord, kDouble };

inline std::int32_t stack_change_across_call(const void* routine, const std::vector<std::uint32_t>& words,
                                             Returns returns = Returns::kWord) {
    return returns == Returns::kDouble ? hardening::call_returning_double(routine, words).stack_change
                                       : hardening::call_returning_word(routine, words).stack_change;
}

}  // namespace test_support
