// A cached area lookup, as the evaluation layer makes one at the start of every area operation: 100,000
// lookups in a slot of 100,000 areas, each area once in a fixed random order, beside the same lookups in the same
// order in a plain hash map that holds the very same areas. Each lookup takes its next number from the area it
// found, so that both sides wait on memory for every lookup, the same memory: the areas do not fit the caches,
// and other programs' memory traffic and the processor's speed move both sides alike. The ratio is 1.0 to 1.2.
//
// What the limit of 2 catches is a lookup that reaches more memory than a hash lookup: a search tree gives 2.2 to
// 2.5, a scan hundreds. Work on the processor alone hides under the wait for memory, half a microsecond and more
// a lookup on either side, and passes: a table keyed by strings gives about 1.5, a hash of a string or a lock
// taken for each lookup 1.1 to 1.3. The lookups must not allocate: the program counts the allocations they make
// and fails on any, as a lookup that answers a copy of the area makes one each.

#include <allocation_hook.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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

constexpr int slot_index = 1;
constexpr int area_count = 100'000;
constexpr unsigned cycle_seed = 58;

using PlainAreas = std::unordered_map<std::int32_t, std::shared_ptr<Area>>;

/// Fills the slot with areas numbered 1 to `area_count` and answers a plain map of the same areas. Each area is
/// entered in both tables before the next is made, so that the entries of the two lie alike among the areas.
PlainAreas fill() {
    Slot& slot = *geometry_store().slot(slot_index);
    PlainAreas plain;
    for (int number = 1; number <= area_count; ++number) {
        auto area = std::make_shared<Area>(slot_index, record_kind::structural_area, number);
        area->box = {{static_cast<double>(number), 0, 0}, {0.5, 0.5, 0.5}};
        slot.enter(slot.areas, area, record_kind::structural_area, number, octree_cube(*area));
        plain.emplace(number, std::move(area));
    }
    return plain;
}

/// The order of the lookups, the same on both sides: a cycle through the numbers 1 to `area_count` in a fixed
/// random order, `next[number]` being the number looked up after `number`.
std::vector<std::int32_t> lookup_cycle() {
    std::vector<std::int32_t> order(area_count);
    std::iota(order.begin(), order.end(), 1);
    std::shuffle(order.begin(), order.end(), std::mt19937{cycle_seed});
    std::vector<std::int32_t> next(area_count + 1);
    for (std::size_t at = 0; at < order.size(); ++at) {
        next[static_cast<std::size_t>(order[at])] = order[(at + 1) % order.size()];
    }
    return next;
}

/// Looks up every area once by `look_up(number)`, in the order of `next`; answers the sum of the numbers of the
/// areas found. Each lookup takes the next number from the area it found, so that it cannot start before the one
/// before it has ended, and no prefetch can run ahead of it: every lookup waits on memory, on both sides alike.
/// A lookup that finds nothing in `table` ends the program with a row that says so.
template <class LookUp>
long long follow(std::string_view table, const std::vector<std::int32_t>& next, LookUp&& look_up) {
    long long found = 0;
    std::int32_t number = 1;
    for (int done = 0; done < area_count; ++done) {
        const std::shared_ptr<Area> area = look_up(number);
        if (!area) {
            qvx::bench::fail("cached lookups: " + std::string(table) + " has no area " + std::to_string(number) +
                             ", after " + std::to_string(done) + " areas found");
        }
        found += area->nr;
        number = next[static_cast<std::size_t>(area->nr)];
    }
    return found;
}

/// The lookups in the slot, through the getter the evaluation layer calls.
long long look_up_in_slot(const std::vector<std::int32_t>& next) {
    return follow("the slot", next, [](std::int32_t number) {
        return QDB_GEO_GET_GAR(slot_index, record_kind::structural_area, number);
    });
}

/// The same lookups in `plain`, each taking a share of the area, or null, as the getter does.
long long look_up_in(const PlainAreas& plain, const std::vector<std::int32_t>& next) {
    return follow("the plain map", next, [&plain](std::int32_t number) {
        const auto found = plain.find(number);
        return found == plain.end() ? nullptr : found->second;
    });
}

}  // namespace

int main() {
    qvx::testing::set_allocation_hook(&count_allocation);
    const PlainAreas plain = fill();
    const std::vector<std::int32_t> next = lookup_cycle();

    const long long before = allocations.load();
    const long long in_slot = look_up_in_slot(next);
    const long long made = allocations.load() - before;
    const long long checks = in_slot + look_up_in(plain, next);

    volatile long long sink = checks;
    const auto comparison = qvx::bench::compare(
        "a cached area lookup in a slot of 100,000 areas, against a plain hash map of the same areas",
        [&] { sink = sink + look_up_in_slot(next); }, [&] { sink = sink + look_up_in(plain, next); });
    const bool in_time = qvx::bench::report(comparison, {.at_most = 2});
    const bool no_allocations = qvx::bench::report_check(
        "cached lookups", std::to_string(made) + " allocations in " + std::to_string(area_count) + " lookups", "0",
        made == 0);
    // Each side adds the number of every area it found, once.
    constexpr long long sum_of_numbers = static_cast<long long>(area_count) * (area_count + 1) / 2;
    const bool found = qvx::bench::report_produced("cached lookups: sum of the numbers found in the slot and the map",
                                                   checks, 2 * sum_of_numbers);
    return in_time && no_allocations && found ? 0 : 1;
}
