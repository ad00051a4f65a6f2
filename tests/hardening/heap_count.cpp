// Replaces the global allocation functions with counting ones. The program
// is single-threaded, so plain counters do.
#include "heap_count.h"

#include <malloc.h>

#include <cstdlib>
#include <new>

namespace {

// Live counts start at zero; each successful allocate adds one block and its usable size, and each
// release of a non-null block takes away the same amounts.
hardening::HeapCount live = {0, 0};

void* allocate(std::size_t size) noexcept {
    // A zero-byte request still asks for one byte, so the block can be counted; bytes come from
    // _msize, the usable size, which release later subtracts in full.
    void* block = std::malloc(size ? size : 1);
    if (block) {
        ++live.blocks;
        live.bytes += static_cast<long long>(_msize(block));
    }
    return block;
}

void release(void* block) noexcept {
    // Deleting null is allowed and leaves the counts as they are.
    if (!block) return;
    --live.blocks;
    live.bytes -= static_cast<long long>(_msize(block));
    std::free(block);
}

void* allocate_or_throw(std::size_t size) {
    // The throwing forms turn a null block into bad_alloc; the nothrow forms return the null.
    if (void* block = allocate(size)) return block;
    throw std::bad_alloc();
}

}  // namespace

namespace hardening {
// Returns a copy, so a test can compare one snapshot with a later one.
HeapCount live_heap() { return live; }
}  // namespace hardening

void* operator new(std::size_t size) { return allocate_or_throw(size); }
void* operator new[](std::size_t size) { return allocate_or_throw(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
// Every delete form ignores any size it is given and releases through _msize, matching what
// allocate counted.
void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
void operator delete(void* block, std::size_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t) noexcept { release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { release(block); }
