/*
 * Answers which origin numbers a structural line or area lists, whether a candidate number belongs
 * to it, and which six words a section holds. The line and area functions fetch their item through
 * the geometry getters and then share one copying and one matching helper, since the two differ
 * just in the pointer that leads along the chain. The section function reads the database directly
 * and reports a storage failure through the state word.
 */
#include "qvx/geo/storage/structural_origins.h"

#include <algorithm>
#include <vector>

#include "qvx/geo/storage/area_item.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/geo/storage/line_reading.h"
#include "qvx/q/database.h"
#include "qvx/q/databases.h"
#include "qvx/q/record_view.h"

namespace qvx::geo {

namespace {

/// The key high of section records.
constexpr std::int32_t section_kind = 9;

// Copies as much as fits and returns the number written, so a list of 5 given room for 3 returns 3
// and the caller cannot tell that it was cut.
int copy_origins(std::span<const std::int32_t> list, std::span<std::int32_t> origins) {
    const std::size_t count = std::min(list.size(), origins.size());
    std::copy_n(list.begin(), count, origins.begin());
    return static_cast<int>(count);
}

/// Whether `candidate` is among the item's `origins` (a small candidate) or an item after it along the
/// chain that `next` follows (a large one).
template <class Item, class Next>
bool matches(const Item& item, std::span<const std::int32_t> origins, int candidate, Next next) {
    if (candidate <= chain_candidate_threshold) {
        return std::find(origins.begin(), origins.end(), candidate) != origins.end();
    }
    // The walk begins at the item's successor, so the item's own number is not found here; the
    // callers compare it first.
    for (const Item* link = next(item); link; link = next(*link)) {
        if (link->nr == candidate) {
            return true;
        }
    }
    return false;
}

// The span borrows the line's list, so the handle must outlive it.
std::span<const std::int32_t> origins_of(const LineHandle& line) {
    return line && line->list ? std::span<const std::int32_t>(*line->list) : std::span<const std::int32_t>();
}

}  // namespace

int QDB_GEO_SLN_ORIGINS(std::optional<int> slot, std::optional<int> number, std::span<std::int32_t> origins) {
    return copy_origins(origins_of(QDB_GEO_GET_GLN(slot, line_kind::structural, number)), origins);
}

int QDB_GEO_SAR_ORIGINS(int slot, int number, std::span<std::int32_t> origins) {
    const std::shared_ptr<Area> area = QDB_GEO_GET_GAR(slot, record_kind::structural_area, number);
    return area ? copy_origins(area->list, origins) : 0;
}

bool QDB_GEO_SLN_MATCH(std::optional<int> slot, int number, int candidate) {
    const LineHandle line = QDB_GEO_GET_GLN(slot, line_kind::structural, number);
    // An item matches its own number even when it does not read.
    return number == candidate ||
           (line && matches(*line, origins_of(line), candidate, [](const Line& link) { return link.ref.get(); }));
}

bool QDB_GEO_SAR_MATCH(int slot, int number, int candidate) {
    const std::shared_ptr<Area> area = QDB_GEO_GET_GAR(slot, record_kind::structural_area, number);
    return number == candidate ||
           (area && matches(*area, area->list, candidate, [](const Area& link) { return link.base.get(); }));
}

std::array<std::int32_t, 6> QDB_GEO_GET_SECT(int index, int number) {
    std::array<std::int32_t, 6> result{};
    const q::Database* database = q::databases().find(index);
    if (!database) {
        return result;
    }
    INIT_QDB_STATE(index);
    std::vector<q::Record> records;
    try {
        records = database->records({section_kind, number});
    } catch (const q::StorageError&) {
        // The words stay zeros, as for a missing section; the state word tells the two apart.
        ASSERT_QDB_STATE(index, q::Status::storage_failed);
        return result;
    }
    if (records.empty() || q::RecordView(records[0]).word(0) != 0) {
        return result;
    }
    const q::RecordView first(records[0]);
    result[0] = first.word(10);
    result[1] = first.word(11);
    // The last four words come from words 4 to 7 of a second record that starts with 4; otherwise
    // they stay zeros.
    if (records.size() > 1 && q::RecordView(records[1]).word(0) == 4) {
        const q::RecordView second(records[1]);
        for (std::size_t word = 0; word < 4; ++word) {
            result[2 + word] = second.word(4 + word);
        }
    }
    return result;
}

}  // namespace qvx::geo
