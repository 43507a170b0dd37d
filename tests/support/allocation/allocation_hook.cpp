#include "allocation_hook.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace qvx::testing {
namespace {

std::atomic<AllocationHook> current_hook{nullptr};

}  // namespace

void set_allocation_hook(AllocationHook hook) {
    current_hook.store(hook, std::memory_order_relaxed);
}

}  // namespace qvx::testing

void* operator new(std::size_t size) {
    const qvx::testing::AllocationHook hook = qvx::testing::current_hook.load(std::memory_order_relaxed);
    if (hook != nullptr && !hook(size)) {
        throw std::bad_alloc();
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

// The replacement pair allocates with malloc and frees with free, which the compiler cannot see.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
#pragma GCC diagnostic pop
