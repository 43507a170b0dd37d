// New axes made from areas: their numbers, their keys and their reading back.

#include "derived_lines.h"

#include <cstdint>

#include "../builders/axis_record_writing.h"
#include "qvx/geo/evaluation/area_intersection.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/geo/storage/line_reading.h"
#include "qvx/q/database.h"
#include "qvx/q/databases.h"

namespace qvx::geo {

namespace {

/// New numbers lie above this, up to `derived_numbers_end`.
constexpr std::int32_t derived_numbers_base = 2000000;
constexpr std::int32_t derived_numbers_end = 3000000;
/// Four blanks read as one integer: a number that stored records use as "none".
constexpr std::int32_t blank_word = 0x20202020;
constexpr std::size_t start_record_words = 23;

}  // namespace

std::optional<int> derived_line_number(int slot) {
    return free_key_number(slot, line_kind::axis, derived_numbers_base + 1, derived_numbers_end);
}

namespace derived_lines {

bool start_axis_key(int slot, int number) {
    q::Record record(start_record_words, blank_word);
    record[0] = 0;
    return replace_axis_records(slot, q::Key{line_kind::axis, number}, std::span(&record, 1));
}

int build_axis(int slot, int number, int options, std::span<float, axis_input::reals> input, int axis_code) {
    q::Database* database = q::databases().find(slot);
    if (!database) {
        return axis_build::failed;
    }
    try {
        // What the key held stays unless the axis is built there.
        q::Database::Savepoint axis(*database);
        if (!start_axis_key(slot, number)) {
            return axis_build::failed;
        }
        const int built = QDB_GEO_GAXB(slot, line_kind::axis, number, options, input, axis_code);
        if (built == axis_build::done) {
            axis.keep();
        }
        return built;
    } catch (const q::StorageError&) {
        return axis_build::failed;
    }
}

LineHandle read_back(int slot, int number, bool keep) {
    if (Slot* kept = QDB_GEO_DATA_GET_QDB(slot)) {
        kept->leave(kept->axes, number);
    }
    return QDB_GEO_GET_GLN(slot, line_kind::axis, number, keep ? line_option::keep : 0);
}

LineHandle stored_and_read_back(int slot, int number, bool keep, const std::function<bool()>& store) {
    q::Database* database = q::databases().find(slot);
    if (!database) {
        return store() ? read_back(slot, number, keep) : nullptr;
    }
    try {
        // A line that cannot be read back is not answered, so it does not take the place of what the key held.
        q::Database::Savepoint stored(*database);
        if (!store()) {
            return nullptr;
        }
        LineHandle line = read_back(slot, number, keep);
        if (line) {
            stored.keep();
        }
        return line;
    } catch (const q::StorageError&) {
        return nullptr;
    }
}

}  // namespace derived_lines

}  // namespace qvx::geo
