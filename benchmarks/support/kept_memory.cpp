#include "qvx/bench/kept_memory.h"

#include <malloc.h>

#include <cstdio>

#include "qvx/bench/side_by_side.h"

namespace qvx::bench {
namespace {

/// The largest block that glibc serves from its heap rather than by a mapping of its own.
constexpr int largest_heap_block = 32 * 1024 * 1024;
/// Tells glibc never to cut the heap back.
constexpr int never_trim = -1;

}  // namespace

void keep_freed_memory() {
    // Either setting also stops glibc from moving both lines on its own as blocks are freed.
    if (mallopt(M_MMAP_THRESHOLD, largest_heap_block) != 1 || mallopt(M_TRIM_THRESHOLD, never_trim) != 1)
        std::fprintf(stderr, "%s: the heap cannot be told to keep freed memory; large runs pay for fresh pages\n",
                     this_benchmark().c_str());
}

}  // namespace qvx::bench
