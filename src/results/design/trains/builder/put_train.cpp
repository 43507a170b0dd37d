// Building a train from its head, storing it under its load case, and the flag update without storing.

#include <qvx/q/core_calls.h>
#include <qvx/q/messages.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <span>

#include "../../loadcases/qdb_calls.h"
#include "qvx/d/design_code.h"
#include "qvx/d/train_builder.h"
#include "train_builder.h"

namespace qvx::d {
namespace {

namespace records = results::records;
using trains::TrainBuilder;

using Family = void (*)(TrainBuilder&);

/// The Brazilian classes above this are heavy vehicles, the others lorries.
constexpr float largest_brazilian_lorry = 20;

// The family of a train type; the Brazilian type goes by its class (head P[0]).
Family family_of(int type, float vehicle_class) {
    switch (type) {
        case 1:
            return trains::build_heavy_vehicle;
        case 60:
            return vehicle_class > largest_brazilian_lorry ? trains::build_heavy_vehicle : trains::build_lorry;
        case 2:
        case 3:
            return trains::build_lorry;
        case 4:
        case 5:
        case 11:
        case 12:
        case 63:
            return trains::build_lane_loading;
        case 13:
            return trains::build_abnormal_load;
        case 65:
            return trains::build_centrifugal_loading;
        case 21:
        case 25:
            return trains::build_tandem_with_lane_load;
        case 22:
            return trains::build_single_axle;
        case 23:
        case 55:
        case 56:
            return trains::build_special_vehicle;
        case 24:
            return trains::build_service_vehicle;
        case 26:
        case 28:
            return trains::build_fatigue_lorry;
        case 27:
            return trains::build_fatigue_vehicle;
        case 59:
        case 64:
            return trains::build_pedestrian_load;
        default:
            return nullptr;
    }
}

void report(int number, const char* label, int value) {
    q::Message message = q::make_message(number, label, "");
    message.integers = {value};
    q::report_message(message);
}

bool builds_items(const TrainRecord& head) {
    return head.type > 0 && word_chars(std::bit_cast<Word>(head.P[0])) != "USER";
}

// Appends the items of the head's type; false when the build was abandoned and nothing may be stored.
bool build(int number, std::span<TrainRecord> entries, int& count, int capacity) {
    TrainBuilder builder(number, entries, capacity);
    count = 0;
    if (!builds_items(entries[0])) {
        return true;
    }
    const Family family = family_of(entries[0].type, entries[0].P[0]);
    if (family == nullptr) {
        report(-101, "QDB_LFT_PUT:UNKNOWN TRAIN", entries[0].type);
        return true;
    }
    try {
        family(builder);
    } catch (const trains::BuildAbandoned&) {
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
    for (int index = 0; index <= count; ++index) {
        std::array<Word, records::stored_train_words> stored;
        std::memcpy(stored.data(), &entries[static_cast<std::size_t>(index)].kind, sizeof stored);
        const q::Status status = q::CORE_QDB_WRITE_WORDS(database, key, stored, 1);
        if (status != q::Status::ok) {
            report(q::message_number::storage_failed, "QDB_LFT_PUT", q::to_int(status));
            return;
        }
    }
}

// Clears the direction bits (0-1) and the transverse bits (2-3) that no item needs.
void update_flags(int number, std::span<TrainRecord> entries, int count) {
    constexpr int longitudinal = 2, transverse = 4;
    int present = -number;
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

void QDB_LFT_PUT(int number, std::span<TrainRecord> entries, int& count, int capacity) {
    if (entries.empty()) {
        return;
    }
    if (count <= 0 && !build(number, entries, count, capacity)) {
        return;
    }
    count = std::min(count, static_cast<int>(entries.size()) - 1);
    if (number > 0) {
        store(number, entries, count);
    } else if (entries[0].type > 0 && count > 0) {
        update_flags(number, entries, count);
    }
}

}  // namespace qvx::d
