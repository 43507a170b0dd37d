// The items of an applied train, kept for the next application of the same train.

#include "train_reading.h"

#include <qvx/q/database.h>

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

#include "kept_source.h"
#include "qvx/results/record_layouts.h"

namespace qvx::d::apply {
namespace {

/// What a reading was made from. The region is compared by its bits: a read tells -0 from 0.
struct Source {
    KeySource key;
    std::array<std::uint32_t, 3> region{};
    int options = 0;
    std::size_t room = 0;

    friend bool operator==(const Source&, const Source&) = default;
};

struct KeptItems {
    std::optional<Source> source;
    int count = 0;
    std::vector<TrainRecord> entries;  ///< the head and the items written
};

KeptItems& kept() {
    static KeptItems items;
    return items;
}

std::array<std::uint32_t, 3> bits_of(const TrainRegion& region) {
    return {std::bit_cast<std::uint32_t>(region.shift), std::bit_cast<std::uint32_t>(region.upper),
            std::bit_cast<std::uint32_t>(region.lower)};
}

}  // namespace

int read_train_items(int loadcase, std::span<TrainRecord> entries, const TrainRegion& region, int options) {
    KeptItems& last = kept();
    std::optional<KeySource> key;
    try {
        key = key_source({results::records::key_high::loadcase, loadcase});
    } catch (const q::StorageError&) {
        last = {};
        return -q::to_int(q::Status::storage_failed);
    }
    const std::optional<Source> source =
        key ? std::optional<Source>(Source{*key, bits_of(region), options, entries.size()}) : std::nullopt;
    if (source && last.source == source) {
        std::ranges::copy(last.entries, entries.begin());
        return last.count;
    }
    const int count = QDB_LFT_GET(loadcase, entries, region, options);
    if (count < no_train_head) {
        // A reading that failed is not kept: the next application reads the train again.
        last = {};
        return count;
    }
    const std::size_t written = std::min(static_cast<std::size_t>(std::max(count, 0)) + 1, entries.size());
    last = {source, count, std::vector<TrainRecord>(entries.begin(), entries.begin() + written)};
    return count;
}

}  // namespace qvx::d::apply
