// Live heap blocks and bytes of this test program, C++ allocations only:
// every operator new and delete of the program (the panel host's included,
// which is linked in) is counted. Tells whether the host's memory grows.
#pragma once

#include <cstddef>

namespace hardening {

struct HeapCount {
    long long blocks;
    long long bytes;
};

HeapCount live_heap();

}  // namespace hardening
