// Calls a gauge routine, callback or handler with raw 32-bit argument words,
// and reports what the call left behind besides its result: how far
// the stack pointer moved (0 for a routine that removes its own arguments),
// the x87 control word before and after, and the x87 tag word once the
// result is taken off the register stack (0xFFFF: every register empty).
// A callback that changes the rounding or precision and does not restore it,
// or leaves values on the register stack, corrupts the host's arithmetic.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace test_support {

struct CallOutcome {
    double result = 0.0;        // a double result (call_returning_double)
    std::uint32_t word = 0;     // a word result (call_returning_word)
    std::int32_t stack_change = 0;
    std::uint16_t control_before = 0;
    std::uint16_t control_after = 0;
    std::uint16_t tag_word = 0;
};

// With kDoubleResult the result is popped off the x87 stack; otherwise the
// routine returns a word in eax and must leave the x87 stack empty.
template <bool kDoubleResult>
__attribute__((noinline)) CallOutcome checked_call(const void* routine, const std::vector<std::uint32_t>& words) {
    CallOutcome outcome;
    std::uint32_t word = 0;
    std::uint32_t environment[7] = {};  // the 28-byte image fnstenv stores
    const std::uint32_t* last = words.empty() ? nullptr : words.data() + words.size() - 1;
    const std::uint32_t count = static_cast<std::uint32_t>(words.size());
    static const std::uint32_t kPop = kDoubleResult ? 1 : 0;
    asm volatile(
        "fnstcw %[before]\n\t"
        "movl %%esp, %%esi\n\t"
        // push the words last to first, so the first argument lies on top
        "movl %[count], %%ecx\n\t"
        "movl %[last], %%edx\n\t"
        "1:\n\t"
        "testl %%ecx, %%ecx\n\t"
        "jz 2f\n\t"
        "pushl (%%edx)\n\t"
        "subl $4, %%edx\n\t"
        "decl %%ecx\n\t"
        "jmp 1b\n\t"
        "2:\n\t"
        "call *%%ebx\n\t"
        "movl %%eax, %%edi\n\t"
        "movl %%esp, %%eax\n\t"
        "subl %%esi, %%eax\n\t"
        "movl %%esi, %%esp\n\t"
        "fnstcw %[after]\n\t"
        "cmpl $0, %[pop]\n\t"
        "je 3f\n\t"
        "fstpl %[result]\n\t"
        "3:\n\t"
        "fnstenv %[environment]\n\t"
        // whatever the callback left, the caller goes on with a clean unit
        "fninit\n\t"
        "fldcw %[before]\n\t"
        : "=&a"(outcome.stack_change), "=&D"(word), [before] "+m"(outcome.control_before),
          [after] "=m"(outcome.control_after), [result] "=m"(outcome.result), [environment] "=m"(environment)
        : "b"(routine), [count] "m"(count), [last] "m"(last), [pop] "m"(kPop)
        : "ecx", "edx", "esi", "memory", "cc", "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)",
          "st(7)");
    outcome.tag_word = static_cast<std::uint16_t>(environment[2] & 0xFFFF);
    outcome.word = word;
    return outcome;
}

inline CallOutcome call_returning_double(const void* routine, const std::vector<std::uint32_t>& words) {
    return checked_call<true>(routine, words);
}

inline CallOutcome call_returning_word(const void* routine, const std::vector<std::uint32_t>& words) {
    return checked_call<false>(routine, words);
}

// The two words of a double argument, low word first (it lies on top).
inline std::vector<std::uint32_t> double_words(double value) {
    std::uint32_t words[2];
    std::memcpy(words, &value, sizeof value);
    return {words[0], words[1]};
}

// A routine, callback or handler leaves no trace on the machine but its
// result: it removed its own arguments (the standard calling convention),
// left the x87 control word as it found it and the register stack empty.
inline void expect_clean_call(const CallOutcome& outcome) {
    EXPECT_EQ(outcome.stack_change, 0) << "the routine did not remove its own arguments";
    EXPECT_EQ(outcome.control_after, outcome.control_before) << std::hex << "x87 control word changed from 0x"
                                                             << outcome.control_before << " to 0x"
                                                             << outcome.control_after;
    EXPECT_EQ(outcome.tag_word, 0xFFFF) << std::hex << "x87 registers left in use, tag word 0x" << outcome.tag_word;
}

// An address as the 32-bit argument word the host passes.
template <typename T>
std::uint32_t address_word(T* address) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(address));
}

}  // namespace test_support
