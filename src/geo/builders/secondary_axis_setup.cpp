// The secondary axes that a primary line asks for in its records.

#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

#include "builders/axis_record_writing.h"
#include "builders/structural_records.h"
#include "qvx/geo/builders/spline_axes.h"
#include "qvx/geo/evaluation/synchronized_axes.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/geo/storage/line_reading.h"
#include "qvx/geo/storage/line_writing.h"
#include "qvx/geo/storage/record_layouts.h"
#include "qvx/geo/storage/release.h"
#include "qvx/q/database.h"
#include "qvx/q/databases.h"
#include "qvx/q/record_view.h"

namespace qvx::geo {
namespace {

/// The word of a request that holds minus the reference line until the axis is set up, then the new axis.
constexpr std::size_t request_line_word = records::word_of(offsetof(records::SecondaryAxisRecord, line));
/// New secondary axes are numbered from here up to `last_secondary_number`.
constexpr int first_secondary_number = 4'000'001;
constexpr int last_secondary_number = 5'000'000;
/// The first record of a new secondary axis: word 0 is 0, the others blank.
constexpr std::size_t head_words = 23;

/// One above the highest axis number from `first_secondary_number` below `last_secondary_number`, or
/// `first_secondary_number`; where `last_secondary_number` is taken, the highest free number below it.
std::optional<int> next_secondary_number(int slot) {
    return free_key_number(slot, line_kind::axis, first_secondary_number, last_secondary_number);
}

/// Builds and stores the secondary axis of `primary` along `reference`; answers its number, or none.
std::optional<int> set_up_axis(int slot, const Line& primary, const Line& reference, bool& failed) {
    const std::optional<int> number = next_secondary_number(slot);
    if (!number) {
        failed = true;
        return std::nullopt;
    }
    const LineHandle axis = QDB_GEO_GLN_ALLOCATE(slot, line_kind::axis, *number);
    if (QDB_GEO_GAX_CREATE_SYNCHRONIZED(primary, reference, axis.get()) != 0) {
        return std::nullopt;
    }
    const q::Record head = structural_records::new_record(head_words, q::blank_word, 0);
    if (!replace_axis_records(slot, {line_kind::axis, *number}, std::vector<q::Record>{head}) ||
        QDB_GEO_WRITE_GLN(*axis) != GeoStatus::ok) {
        failed = true;
        return std::nullopt;
    }
    return number;
}

/// Sets up the axis that request `index` of `records`, the primary's records under `key`, asks for along
/// `reference`, and names it in the request. The new axis stays only with the request that names it: where
/// a write fails, neither is written. False where no axis was set up.
bool set_up_request(int slot, const Line& primary, q::Key key, std::vector<q::Record> records, std::size_t index,
                    const Line& reference, bool& failed) {
    try {
        q::Database::Savepoint secondary(*q::databases().find(slot));
        const std::optional<int> number = set_up_axis(slot, primary, reference, failed);
        if (!number) {
            return false;
        }
        records[index][request_line_word] = *number;
        if (!replace_axis_records(slot, key, records)) {
            // The axis goes with the savepoint; nothing kept may answer it.
            release_rewritten_line(slot, line_kind::axis, *number);
            failed = true;
            return false;
        }
        secondary.keep();
        return true;
    } catch (const q::StorageError&) {
        failed = true;
        return false;
    }
}

/// The line (`kwh`, `number`) of the slot, where it is an axis whose only fault is a secondary axis with an
/// eccentricity that is not finite read without that secondary axis: setting up follows the line's own
/// geometry, which such a secondary axis does not touch. Null for a line that is missing or cannot be read,
/// the slot's state then telling which.
LineHandle line_to_follow(int slot, int kwh, int number) {
    INIT_QDB_STATE(slot);
    const LineHandle line = QDB_GEO_GET_GLN(slot, kwh, number);
    if (line || kwh != line_kind::axis || ASSERT_QDB_STATE(slot)) {
        return line;
    }
    std::vector<int> left_out;
    return read_axis_without_damaged_secondary_axes(slot, number, left_out);
}

}  // namespace

int QDB_GEO_SETUP_GAXS(int slot, int kwh, int kwl) {
    const LineHandle primary = line_to_follow(slot, kwh, kwl);
    if (!primary) {
        return ASSERT_QDB_STATE(slot) ? -1 : 0;
    }
    const q::Key key{kwh, kwl};
    bool failed = false;
    int set_up = 0;
    for (std::size_t index = 0;; ++index) {
        // Read again for every request: setting one up may add keys, and rewrites this one.
        const std::optional<std::vector<q::Record>> records = read_axis_records(slot, key);
        if (!records) {
            return -1;
        }
        if (index >= records->size()) {
            break;
        }
        q::Record request = (*records)[index];
        const q::RecordView view(request);
        const q::Word line_word = view.word(request_line_word);
        // The most negative word has no positive counterpart and names no reference.
        if (view.word(0) != records::line_record::secondary_axis || line_word >= 0 ||
            line_word == std::numeric_limits<q::Word>::min()) {
            continue;
        }
        const LineHandle reference = line_to_follow(slot, kwh, -line_word);
        if (!reference) {
            // A missing reference leaves its request for later; one that cannot be read is a failure.
            failed = failed || ASSERT_QDB_STATE(slot);
        } else if (set_up_request(slot, *primary, key, *records, index, *reference, failed)) {
            ++set_up;
        }
    }
    if (set_up > 0) {
        release_rewritten_line(slot, kwh, kwl);
    }
    return failed ? -1 : set_up;
}

}  // namespace qvx::geo
