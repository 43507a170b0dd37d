#pragma once

// The structural point (key 30) and line (key 31) records that the generation along axes writes, and their
// reading and writing by whole key. Fresh records are blank: word 0 is 0, every other word four blanks.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <set>
#include <span>
#include <vector>

#include "qvx/geo/numeric/vector.h"
#include "qvx/q/database.h"

namespace qvx::geo::structural_records {

inline constexpr int point_key_high = 30;
inline constexpr int line_key_high = 31;
inline constexpr std::size_t point_words = 46;
inline constexpr std::size_t line_words = 42;
inline constexpr std::size_t beam_words = 26;
inline constexpr std::size_t reference_words = 4;
inline constexpr q::Word line_kind_main = 100;
inline constexpr q::Word line_kind_beam = 101;

/// Word 6 of a point or line record: bit 10 marks an item whose owner numbered it.
inline constexpr q::Word owner_bit = 1024;

namespace point_word {
inline constexpr std::size_t owner = 1;  ///< the axis key, or a number of another owner
inline constexpr std::size_t flags = 6;
inline constexpr std::size_t position = 10;  ///< three reals
inline constexpr std::size_t frame = 13;     ///< the local x, y and z axes, three reals each
}  // namespace point_word

/// A key's records as read.
struct StoredRecords {
    std::vector<q::Record> records;
    bool is_new = false;  ///< records prepared for a key that gets them as its only records

    bool empty() const { return records.empty(); }
    /// The first record after the main one whose word 0 is `kind`; null when there is none.
    const q::Record* first_of(q::Word kind) const;
};

/// The key's records; none when the database cannot give them.
std::optional<StoredRecords> read_records(const q::Database& database, q::Key key);
/// Makes `records` the key's records. False, and the key unchanged, when that fails.
bool write_records(q::Database& database, q::Key key, std::span<const q::Record> records);

/// A fresh record of `words` words naming `owner` in word 1, with `flags` OR-ed into word 6.
q::Record new_record(std::size_t words, q::Word owner, q::Word flags);
/// Whether the record belongs to another owner than axis `axis_key`: to a numbered owner (word 1 a number,
/// word 6 with the owner bit) or to another axis (word 1 another axis's name; a blank word names none).
bool of_other_owner(const q::Record& record, q::Word axis_key);
/// `candidate`, or the next number above it, that is not `taken` and holds no point of another owner than
/// axis `axis_key`; none up to the largest number, or where a point cannot be read.
std::optional<int> free_point_number(const q::Database& database, int candidate, const std::set<int>& taken,
                                     q::Word axis_key);

/// Writes the reals from word `first` on.
void store_reals(q::Record& record, std::size_t first, std::initializer_list<float> values);

/// The point numbers and segment numbers at both ends of a segment.
struct SegmentEnds {
    q::Word start_point = 0;
    q::Word end_point = 0;
    q::Word start_number = 0;  ///< the segment number leaving the start point; negative: continued
    q::Word end_number = 0;    ///< the segment number arriving at the end point
};

/// The records of one structural line.
struct LineRecords {
    q::Record main;
    q::Record beam;
    q::Record reference;
};

/// The main record of a line along row `letter` (0 the axis) of axis `axis_key`, item `axis_item`; with
/// `ends` its start and end points.
q::Record main_line_record(q::Word axis_key, int axis_item, int letter, const SegmentEnds* ends);
/// The beam record `stored` (or a fresh one) with the defaults in its unset (zero or blank) words: item
/// 1, the group, the cross-section rule 15 and the segment numbers, and the z reference.
q::Record beam_record(const q::Record* stored, const SegmentEnds& ends, q::Word group, const Vec3f& z_reference);
/// The reference back to the axis item over the stations from `start` to `end`.
q::Record reference_record(int axis_item, int letter, float start, float end);

/// The records to store for a line: the new line's three records, or the stored ones with the main record,
/// every beam record and every reference replaced in place, each keeping its stored length.
std::vector<q::Record> merged_line(const StoredRecords& stored, const LineRecords& line);

}  // namespace qvx::geo::structural_records
