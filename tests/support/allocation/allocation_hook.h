#pragma once

// The global operator new of a test or benchmark program that links allocation_test_support: it asks a hook
// before every allocation, so that the program can count allocations or make a chosen one fail.

#include <cstddef>

namespace qvx::testing {

/// Asked with the size in bytes before each allocation of the global operator new (and so of new[]); an
/// allocation it refuses (false) throws std::bad_alloc, as one the system has no memory for.
using AllocationHook = bool (*)(std::size_t size);

/// Sets the hook that every allocation from now on asks; null, the default, serves every allocation.
void set_allocation_hook(AllocationHook hook);

}  // namespace qvx::testing
