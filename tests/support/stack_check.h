// Calls a routine of a gauge module with raw 32-bit argument words and tells
// how far the stack pointer moved across the call. A stdcall routine removes
// its own arguments, so the stack pointer is back where it was before the
// arguments were pushed: the result is 0. A routine that leaves its
// arguments on the stack gives -4 per word.
#pragma once

#include <cstdint>
#include <vector>

namespace test_support {

enum class Returns { kWord, kDouble };

__attribute__((noinline)) inline std::int32_t stack_change_across_call(const void* routine,
                                                                       const std::vector<std::uint32_t>& words,
                                                                       Returns returns = Returns::kWord) {
    std::int32_t change;
    const std::uint32_t* last = words.empty() ? nullptr : words.data() + words.size() - 1;
    const std::uint32_t count = static_cast<std::uint32_t>(words.size());
    asm volatile(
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
        "call *%[routine]\n\t"
        "movl %%esp, %%eax\n\t"
        "subl %%esi, %%eax\n\t"
        "movl %%esi, %%esp\n\t"
        : "=a"(change)
        : [routine] "b"(routine), [count] "m"(count), [last] "m"(last)
        : "ecx", "edx", "esi", "memory", "cc");
    if (returns == Returns::kDouble) asm volatile("fstp %%st(0)" ::: "st");
    return change;
}

}  // namespace test_support
