#pragma once

namespace qvx::bench {

/// Keeps the memory that the program frees in its own heap for the next run, instead of handing it back to the
/// system, which zeroes every page of it afresh when it is touched again. A program that compares a large run with
/// a small one calls this first: by default the heap is cut back after the large run frees its memory, down to what
/// the small run left in use, so that the large side pays for fresh pages on every run and the small side never
/// does, a cost of where the allocator draws its line and not of the work. With it both sides reuse the pages of
/// the runs before them. Allocations larger than 32 MB still come from the system and go back to it, on either side.
void keep_freed_memory();

}  // namespace qvx::bench
