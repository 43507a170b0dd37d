// Building a train from its head, storing it under its load case, and the flag update without storing.

#include <qvx/q/core_calls.h>
#include <qvx/q/messages.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

#include "../../loadcases/qdb_calls.h"
#include "qvx/d/design_code.h"
#include "qvx/d/train_builder.h"
#include "train_builder.h"

namespace qvx::d {
namespace {

namespace records = results::records;
using trains::report;
using trains::TrainBuilder;

using Family = void (*)(TrainBuilder&);

/// The Brazilian classes above this are heavy vehicles, the others lorries.
constexpr float largest_brazilian_lorry = 20;
// This type has no row in the table below because its class decides between two families, so
// family_of handles it before searching. The builders of both families branch on the same number
// and must agree with it.
constexpr int brazilian_type = 60;

struct FamilyOfType {
    int type;
    Family family;
};

// Searched from the front by type, so the order of rows is free, but a second row for a type would
// have no effect. A type without a row is reported and ends up with no items.
constexpr FamilyOfType families[] = {
    {1, trains::build_heavy_vehicle},
    {2, trains::build_lorry},
    {3, trains::build_lorry},
    {4, trains::build_lane_loading},
    {5, trains::build_lane_loading},
    {6, trains::build_aashto_lane},
    {7, trains::build_aashto_lane},
    {8, trains::build_aashto_truck},
    {9, trains::build_aashto_truck},
    {10, trains::build_irc},
    {11, trains::build_lane_loading},
    {12, trains::build_lane_loading},
    {13, trains::build_abnormal_load},
    {14, trains::build_jra_t_load},
    {15, trains::build_jra_l_load},
    {16, trains::build_as5100_axle},
    {17, trains::build_as5100_traffic},
    {18, trains::build_as5100_traffic},
    {19, trains::build_heavy_load_platform},
    {20, trains::build_military_class},
    {21, trains::build_tandem_with_lane_load},
    {22, trains::build_single_axle},
    {23, trains::build_special_vehicle},
    {24, trains::build_service_vehicle},
    {25, trains::build_tandem_with_lane_load},
    {26, trains::build_fatigue_lorry},
    {27, trains::build_fatigue_vehicle},
    {28, trains::build_fatigue_lorry},
    {31, trains::build_lm71},
    {32, trains::build_heavy_rail},
    {33, trains::build_heavy_rail},
    {34, trains::build_real_train},
    {35, trains::build_high_speed},
    {36, trains::build_bs5400_railway},
    {37, trains::build_australian_railway},
    {38, trains::build_lm71},
    {39, trains::build_heavy_rail},
    {40, trains::build_heavy_rail},
    {41, trains::build_high_speed},
    {42, trains::build_high_speed},
    {51, trains::build_bro},
    {52, trains::build_bro},
    {53, trains::build_bro},
    {54, trains::build_bro},
    {55, trains::build_special_vehicle},
    {56, trains::build_special_vehicle},
    {57, trains::build_canadian_truck},
    {58, trains::build_canadian_truck},
    {59, trains::build_pedestrian_load},
    {61, trains::build_ak_load},
    {62, trains::build_hk_load},
    {63, trains::build_lane_loading},
    {64, trains::build_pedestrian_load},
    {65, trains::build_centrifugal_loading},
};

// The family of a train type; the Brazilian type goes by its class (head P[0]). None for a type without one.
Family family_of(int type, float vehicle_class) {
    // The limit itself still counts as a lorry: class 20 goes to build_lorry, class 30 to
    // build_heavy_vehicle.
    if (type == brazilian_type) {
        return vehicle_class > largest_brazilian_lorry ? trains::build_heavy_vehicle : trains::build_lorry;
    }
    const auto* found = std::ranges::find(families, type, &FamilyOfType::type);
    return found == std::end(families) ? nullptr : found->family;
}

// P[0] can hold characters in place of a number, so its bits are read as text rather than its
// value converted. A head marked this way, or one whose type is zero or negative, gets no items
// from a family.
bool builds_items(const TrainRecord& head) {
    return head.type > 0 && word_chars(std::bit_cast<Word>(head.P[0])) != "USER";
}

// Appends the items of the head's type; false when the build was abandoned and nothing may be stored.
bool build(int number, std::span<TrainRecord> entries, int& count, int capacity) {
    TrainBuilder builder(number, entries, capacity);
    // The incoming count may be negative; the early returns below must leave zero, so that the
    // head alone is stored.
    count = 0;
    if (!builds_items(entries[0])) {
        return true;
    }
    const Family family = family_of(entries[0].type, entries[0].P[0]);
    if (family == nullptr) {
        report(-101, "QDB_LFT_PUT:UNKNOWN TRAIN", entries[0].type);
        // An unknown type still counts as built: with a positive number its head is stored without
        // items.
        return true;
    }
    try {
        family(builder);
    } catch (const trains::BuildAbandoned&) {
        // The caller still learns how many items were in place when the family gave up, although
        // QDB_LFT_PUT then neither stores nor changes flags.
        count = builder.count();
        return false;
    }
    count = builder.count();
    return true;
}

// Writes the head and items 1 to `count`, stopping at the first write that fails.
void store(int number, std::span<TrainRecord> entries, int count) {
    entries[0].kind = records::train_kind::head;
    const int database = qdb::current();
    const q::Key key{records::key_high::loadcase, number};
    // Index 0 is the head, so a count of 3 writes four records.
    for (int index = 0; index <= count; ++index) {
        std::array<Word, records::stored_train_words> stored;
        // The stored words start at the member kind, so anything ahead of it in the record stays
        // out of the database. Kind and the members after it must therefore remain contiguous and
        // in stored order.
        std::memcpy(stored.data(), &entries[static_cast<std::size_t>(index)].kind, sizeof stored);
        const q::Status status = q::CORE_QDB_WRITE_WORDS(database, key, stored, 1);
        if (status != q::Status::ok) {
            report(q::message_number::storage_failed, "QDB_LFT_PUT", q::to_int(status));
            // Records written before the failure are not taken back here, and the caller's count
            // stays unchanged.
            return;
        }
    }
}

// Clears the direction bits (0-1) and the transverse bits (2-3) that no item needs.
void update_flags(int number, std::span<TrainRecord> entries, int count) {
    constexpr int longitudinal = 2, transverse = 4, longitudinal_or_transverse = longitudinal | transverse;
    // In 64 bits: the lowest integer has no negative in an int.
    int present = static_cast<int>(-static_cast<std::int64_t>(number) & longitudinal_or_transverse);
    // Forces are tested item by item, not summed, so opposite forces do not cancel out. With
    // number 0, flags 15 and items that have only P[4] set, the flags become 12.
    for (const TrainRecord& item : entries.subspan(1, static_cast<std::size_t>(count))) {
        present |= item.P[3] != 0 ? longitudinal : 0;
        present |= item.P[4] != 0 ? transverse : 0;
    }
    if ((present & longitudinal) == 0) {
        entries[0].flags &= ~3;
    }
    if ((present & transverse) == 0) {
        entries[0].flags &= ~12;
    }
}

}  // namespace

// A count of zero or less asks for the items to be built from the head; a positive count means
// that entries 1 to count are already filled and are taken as they are. A positive number then
// stores the train under that load case, while zero or a negative one writes nothing and only
// adjusts the head's flags in the caller's entries.
void QDB_LFT_PUT(int number, std::span<TrainRecord> entries, int& count, int capacity) {
    if (entries.empty()) {
        return;
    }
    if (count <= 0 && !build(number, entries, count, capacity)) {
        return;
    }
    // One entry belongs to the head, so a span of 10 limits a count of 12 to 9. This keeps the
    // loops of store and update_flags inside the span, and the caller sees the reduced count.
    count = std::min(count, static_cast<int>(entries.size()) - 1);
    if (number > 0) {
        store(number, entries, count);
    } else if (entries[0].type > 0 && count > 0) {
        // Without items the flags stay as given rather than being cleared.
        update_flags(number, entries, count);
    }
}

}  // namespace qvx::d
