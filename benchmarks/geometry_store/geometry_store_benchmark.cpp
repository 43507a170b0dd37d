// A cached area lookup, as the evaluation layer makes one at the start of every area operation: 100,000
// lookups in a slot of 100,000 areas beside the same lookups in a slot of 10,000 (each area ten times). A
// table whose lookup grows with its size shows as a ratio near 10; the hash table's is 1.1 to 2 by the machine:
// the 100,000 areas no longer fit the caches, so the large slot's lookups wait on memory and the small slot's
// on the processor, and the two move apart with the memory traffic of other programs and the speed the
// processor is given from moment to moment. The lookups must not allocate: the program counts the
// allocations they make and fails on any.

#include <allocation_hook.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <memory>

#include "qvx/bench/side_by_side.h"
#include "qvx/geo/storage/area_item.h"
#include "qvx/geo/storage/geometry_store.h"

namespace {

std::atomic<long long> allocations{0};

bool count_allocation(std::size_t) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return true;
}

using namespace qvx::geo;

constexpr int small_slot = 1;
constexpr int large_slot = 2;
constexpr int small_count = 10'000;
constexpr int large_count = 100'000;
constexpr int lookups = large_count;

void fill(int slot_index, int count) {
    Slot& slot = *geometry_store().slot(slot_index);
    for (int number = 1; number <= count; ++number) {
        auto area = std::make_shared<Area>(slot_index, record_kind::structural_area, number);
        area->box = {{static_cast<double>(number), 0, 0}, {0.5, 0.5, 0.5}};
        slot.enter(slot.areas, area, record_kind::structural_area, number, octree_cube(*area));
    }
}

/// Looks up `lookups` areas of the slot, its `count` numbers in turn; answers a sum of what it found.
long long look_up(int slot_index, int count) {
    long long found = 0;
    for (int done = 0; done < lookups; ++done) {
        const auto area = QDB_GEO_GET_GAR(slot_index, record_kind::structural_area, done % count + 1);
        found += area->nr;
    }
    return found;
}

}  // namespace

int main() {
    qvx::testing::set_allocation_hook(&count_allocation);
    fill(small_slot, small_count);
    fill(large_slot, large_count);

    const long long before = allocations.load();
    const long long checks = look_up(small_slot, small_count) + look_up(large_slot, large_count);
    const long long made = allocations.load() - before;

    volatile long long sink = checks;
    const auto comparison = qvx::bench::compare(
        "a cached area lookup in a slot of 100,000 areas, against one of 10,000",
        [&] { sink = sink + look_up(large_slot, large_count); },
        [&] { sink = sink + look_up(small_slot, small_count); });
    const bool in_time = qvx::bench::report(comparison, {.at_most = 2});
    const bool no_allocations = qvx::bench::report_check(
        "cached lookups", std::to_string(made) + " allocations in " + std::to_string(2 * lookups) + " lookups", "0",
        made == 0);
    // Each lookup adds the number of the area it found: the numbers of the large slot once, those of the small one
    // ten times.
    const auto sum_to = [](long long last) { return last * (last + 1) / 2; };
    const bool found = qvx::bench::report_produced("cached lookups: sum of the numbers found", checks,
                                                   sum_to(large_count) + lookups / small_count * sum_to(small_count));
    return in_time && no_allocations && found ? 0 : 1;
}
