/*
 * Builds, merges and stores the word records that describe a line of a structural model, and finds
 * numbers for its points. Fresh records start out filled with blanks, so a blank word means "not
 * given" until a builder fills it. The main, beam and reference records built here meet the stored
 * ones in merged_line, whose result has the form write_records takes. Storage errors come back as
 * an empty optional or false, so callers must check before going on.
 */
#include "builders/structural_records.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <limits>

#include "qvx/q/record_view.h"
#include "qvx/q/text.h"

namespace qvx::geo::structural_records {
namespace {

namespace line_word {
inline constexpr std::size_t axis_key = 1;
inline constexpr std::size_t axis_item = 2;
inline constexpr std::size_t letter = 3;
inline constexpr std::size_t start_point = 4;
inline constexpr std::size_t end_point = 5;
inline constexpr std::size_t flags = 6;
}  // namespace line_word
// new_record writes a line's axis key and flags where a point keeps its owner and flags.
static_assert(line_word::axis_key == point_word::owner && line_word::flags == point_word::flags);

namespace beam_word {
inline constexpr std::size_t item = 1;
inline constexpr std::size_t group = 2;
inline constexpr std::size_t start_number = 3;
inline constexpr std::size_t end_number = 4;
inline constexpr std::size_t start_flags = 6;
inline constexpr std::size_t end_flags = 7;
inline constexpr std::size_t section_rule = 11;  ///< real
// The three reals take words 23 to 25, so a beam record needs at least 26 words.
inline constexpr std::size_t z_reference = 23;   ///< three reals
}  // namespace beam_word

constexpr float default_section_rule = 15.0f;

/// A word that holds no value: 0, or four blanks as in a fresh record.
bool unset(q::Word word) {
    return word == 0 || word == q::blank_word;
}

/// The segment number without its sign; the most negative number, which has no positive counterpart, as
/// it stands.
q::Word magnitude(q::Word number) {
    return number == std::numeric_limits<q::Word>::min() ? number : std::abs(number);
}

/// The words of `replacement` over those of `record`, as far as `record` reaches.
q::Record overlaid(q::Record record, const q::Record& replacement) {
    // Blank words of the replacement overwrite too. The record keeps its own length: 30 words
    // overlaid with 26 keep their last four, while 20 words take only the first 20.
    std::copy_n(replacement.begin(), std::min(record.size(), replacement.size()), record.begin());
    return record;
}

}  // namespace

// The search skips the front record, which merged_line treats as the main one whatever its kind.
// The pointer leads into `records` and holds only while that vector is unchanged.
const q::Record* StoredRecords::first_of(q::Word kind) const {
    for (std::size_t index = 1; index < records.size(); ++index) {
        if (q::RecordView(records[index]).word(0) == kind) {
            return &records[index];
        }
    }
    return nullptr;
}

std::optional<StoredRecords> read_records(const q::Database& database, q::Key key) {
    try {
        return StoredRecords{database.records(key)};
    } catch (const q::StorageError&) {
        return std::nullopt;
    }
}

bool write_records(q::Database& database, q::Key key, std::span<const q::Record> records) {
    try {
        database.replace(key, records);
        return true;
    } catch (const q::StorageError&) {
        return false;
    }
}

q::Record new_record(std::size_t words, q::Word owner, q::Word flags) {
    q::Record record(words, q::blank_word);
    record[0] = 0;
    record[point_word::owner] = owner;
    // The bits join the blank pattern instead of replacing it, so this word is to be tested by
    // bit, not compared as a whole.
    record[point_word::flags] |= flags;
    return record;
}

bool of_other_owner(const q::Record& record, q::Word axis_key) {
    const q::RecordView view(record);
    const q::Word owner = view.word(point_word::owner);
    // An owner word below the blank pattern is not compared with the axis key; the owner bit alone
    // decides. A blank owner belongs to nobody, and a greater one must equal the key.
    if (owner < q::blank_word) {
        return (view.word(point_word::flags) & owner_bit) != 0;
    }
    return owner != q::blank_word && owner != axis_key;
}

// Tries the candidate itself first, then counts upwards. A number is free if nothing is stored
// under it or its front record has no other owner. The result is not entered in `taken`; a caller
// picking several numbers must do that.
std::optional<int> free_point_number(const q::Database& database, int candidate, const std::set<int>& taken,
                                     q::Word axis_key) {
    for (int number = candidate;; ++number) {
        if (!taken.contains(number)) {
            const std::optional<StoredRecords> stored = read_records(database, {point_key_high, number});
            if (!stored) {
                return std::nullopt;
            }
            if (stored->empty() || !of_other_owner(stored->records.front(), axis_key)) {
                return number;
            }
        }
        // Checked before the increment, which would overflow at the greatest integer.
        if (number == std::numeric_limits<int>::max()) {
            return std::nullopt;
        }
    }
}

// Stores the bit patterns without a bounds check, so the record must already reach past the last
// value.
void store_reals(q::Record& record, std::size_t first, std::initializer_list<float> values) {
    for (const float value : values) {
        record[first++] = std::bit_cast<q::Word>(value);
    }
}

q::Record main_line_record(q::Word axis_key, int axis_item, int letter, const SegmentEnds* ends) {
    q::Record record = new_record(line_words, axis_key, owner_bit);
    record[0] = line_kind_main;
    record[line_word::axis_item] = axis_item;
    record[line_word::letter] = letter;
    if (ends) {
        record[line_word::start_point] = ends->start_point;
        record[line_word::end_point] = ends->end_point;
    }
    return record;
}

q::Record beam_record(const q::Record* stored, const SegmentEnds& ends, q::Word group, const Vec3f& z_reference) {
    q::Record record = stored ? *stored : q::Record(beam_words, q::blank_word);
    // Lengthens a short stored record so that the fixed word positions below exist; a longer one
    // keeps its tail.
    record.resize(std::max(record.size(), beam_words), q::blank_word);
    record[0] = line_kind_beam;
    if (unset(record[beam_word::item])) {
        record[beam_word::item] = 1;
    }
    if (unset(record[beam_word::group])) {
        record[beam_word::group] = group;
    }
    // The start number decides for both ends: if it is unset, a stored end number is replaced as
    // well.
    if (unset(record[beam_word::start_number])) {
        record[beam_word::start_number] = magnitude(ends.start_number);
        record[beam_word::end_number] = magnitude(ends.end_number);
        // The signs survive only as flags, and only if the magnitudes differ: -3 and 5 give 3 and
        // 5 with the start flagged, while -4 and 4 give 4 twice and no flag.
        if (record[beam_word::start_number] != record[beam_word::end_number]) {
            if (ends.start_number < 0) {
                record[beam_word::start_flags] |= owner_bit;
            }
            if (ends.end_number < 0) {
                record[beam_word::end_flags] |= owner_bit;
            }
        }
    }
    // A stored real of 0.0 has the bit pattern 0, so it counts as unset and becomes 15.
    if (unset(record[beam_word::section_rule])) {
        store_reals(record, beam_word::section_rule, {default_section_rule});
    }
    store_reals(record, beam_word::z_reference, {z_reference.x, z_reference.y, z_reference.z});
    return record;
}

q::Record reference_record(int axis_item, int letter, float start, float end) {
    q::Record record(reference_words, q::blank_word);
    // The negated item serves as the record's kind: item 7 gives -7. merged_line knows reference
    // records by that sign, so the item must be positive.
    record[0] = -axis_item;
    record[1] = letter;
    store_reals(record, 2, {start, end});
    return record;
}

std::vector<q::Record> merged_line(const StoredRecords& stored, const LineRecords& line) {
    if (stored.empty()) {
        return {line.main, line.beam, line.reference};
    }
    // The stored records keep their number and order. Kinds without a counterpart in `line` pass
    // through unchanged, and a beam or reference record that was not stored is not added.
    std::vector<q::Record> records = stored.records;
    records.front() = overlaid(records.front(), line.main);
    for (std::size_t index = 1; index < records.size(); ++index) {
        const q::Word kind = q::RecordView(records[index]).word(0);
        if (kind == line_kind_beam) {
            records[index] = overlaid(records[index], line.beam);
        } else if (kind < 0) {
            records[index] = overlaid(records[index], line.reference);
        }
    }
    return records;
}

}  // namespace qvx::geo::structural_records
