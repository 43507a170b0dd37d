#pragma once

// The record layouts of the cross-section reference routines: the reference entry, the words of a section
// record, the summary and geometry of a section save, and the variable (97) and rule (99) records.
// Words are 32 bits: integers signed, reals single precision, a name four packed characters.

#include <array>
#include <cstddef>
#include <cstdint>

#include "qvx/q/key.h"

namespace qvx::h::sections {

using q::Word;

/// The key high of a cross-section's records: key (9, section number).
inline constexpr std::int32_t section_key_high = 9;
/// The longest section record the routines read, and the buffer that holds one (one word more).
inline constexpr std::size_t section_record_words = 1027;
inline constexpr std::size_t section_buffer_words = 1028;

/// The words of every section record.
namespace section_word {
inline constexpr std::size_t type = 0;
inline constexpr std::size_t number = 1;  ///< material, group or property number, or a kind
inline constexpr std::size_t flags = 2;
inline constexpr std::size_t name = 3;
inline constexpr std::size_t first_value = 4;
}  // namespace section_word

/// A real converted to an integer as the core library does: truncated towards zero, the integer range's
/// bound beyond it, and 0 for not-a-number, so that damaged values never convert out of range.
inline int truncated(float value) {
    if (!(value == value)) {
        return 0;
    }
    if (value >= 2147483520.0f) {
        return 2147483647;
    }
    if (value <= -2147483648.0f) {
        return -2147483647 - 1;
    }
    return static_cast<int>(value);
}

/// Sums and magnitudes of record words wrap around as the stored 32-bit words do, so damaged numbers never
/// overflow.
inline Word wrapped_sum(Word a, Word b) {
    return static_cast<Word>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline Word magnitude(Word value) {
    return value < 0 ? static_cast<Word>(0u - static_cast<std::uint32_t>(value)) : value;
}

/// Values of this size and more mean that a value is not given.
inline constexpr float not_given = 99990.0f;

/// The geometry of an item in one state: its point, angle and twelve further values.
struct EntryGeometry {
    float y = 0;
    float z = 0;
    float angle = 0;  ///< radians
    std::array<float, 12> values{};
};
static_assert(sizeof(EntryGeometry) == 15 * sizeof(Word));

inline constexpr std::size_t expression_characters = 256;

/// The rule-code bits of a reference entry.
namespace rule_bit {
inline constexpr int kind_mask = 7;
inline constexpr int direction_from_second = 16;  ///< the second reference point taken as a vector
inline constexpr int direction_from_angle = 32;
inline constexpr int third_from_group = 64;  ///< in a stored rule: the third reference is an axis variable
/// Reference j (1 to 3) is an axis variable: bit 6 + j.
constexpr int axis_variable(int reference) {
    return 64 << reference;
}
inline constexpr int axis_variables = 128 | 256 | 512;
inline constexpr int used = 1023;
}  // namespace rule_bit

/// The expression-flag bits of a reference entry.
namespace expression_bit {
/// Expression j (1 to 3) is present: bit j.
constexpr int present(int expression) {
    return 1 << expression;
}
/// Expression j gives current value j instead of y, z or the angle: bit 3 + j.
constexpr int gives_value(int expression) {
    return 8 << expression;
}
}  // namespace expression_bit

/// The status of a reference entry.
namespace entry_status {
inline constexpr Word fixed = -1;
inline constexpr Word pending = 0;
inline constexpr Word taken = 1;
inline constexpr Word evaluated = 2;
}  // namespace entry_status

/// One point or value of a section item, with the rule that ties it to other entries.
struct ReferenceEntry {
    Word number = 0;      ///< item number, positive
    Word name = 0;        ///< the item's four characters
    Word type = 0;        ///< record type; below 109 a geometric item that rules may refer to
    Word sub_number = 0;  ///< 0 the point itself, 1 to 3 the first to third point, -1 a single value
    Word item_flags = 0;
    Word rule_code = 0;                       ///< `rule_bit`, low 10 bits
    std::array<Word, 3> resolved{};           ///< entry indexes from 1, negative for a mirrored point, 0 none
    std::array<Word, 3> reference_sub{};      ///< sub-numbers of the referenced entries, 0 to 127
    Word status = 0;                          ///< `entry_status`
    std::array<Word, 3> reference_numbers{};  ///< item numbers (sign: mirrored) or axis-variable numbers
    EntryGeometry base;
    std::array<float, 3> variable_y{};  ///< points of references given by axis variables
    std::array<float, 3> variable_z{};
    EntryGeometry current;
    Word expression_flags = 0;  ///< `expression_bit`
    std::array<std::array<char, expression_characters>, 3> expressions{};
};
static_assert(sizeof(ReferenceEntry) == 245 * sizeof(Word));
static_assert(offsetof(ReferenceEntry, base) == 16 * sizeof(Word));
static_assert(offsetof(ReferenceEntry, current) == 37 * sizeof(Word));
static_assert(offsetof(ReferenceEntry, expressions) == 53 * sizeof(Word));

/// Entry types below this one are geometric.
inline constexpr Word first_nongeometric_type = 109;

/// The summary a section save collects.
struct TEMPLATE_INFO {
    std::array<Word, 328> words{};
};
static_assert(sizeof(TEMPLATE_INFO) == 328 * sizeof(Word));

/// The words of `TEMPLATE_INFO` with a meaning of their own.
namespace info_word {
inline constexpr std::size_t status = 0;
inline constexpr std::size_t material_count = 7;
inline constexpr std::size_t group_count = 8;
inline constexpr std::size_t flags_and_level = 9;
inline constexpr std::size_t value_record = 10;  ///< 999 until a type 6 or 7 record sets it
inline constexpr std::size_t property_13 = 13;
inline constexpr std::size_t three_points = 18;
inline constexpr std::size_t parametric = 20;  ///< words 20 to 22
inline constexpr std::size_t points = 60;
inline constexpr std::size_t polygons = 61;
inline constexpr std::size_t circles = 62;
inline constexpr std::size_t plates = 63;
inline constexpr std::size_t welds = 64;
inline constexpr std::size_t open_polygons = 67;
inline constexpr std::size_t marked_points = 68;
inline constexpr std::size_t lines = 69;
inline constexpr std::size_t items_200 = 70;
inline constexpr std::size_t items_201 = 71;
inline constexpr std::size_t items_202 = 72;
inline constexpr std::size_t items_203 = 73;
inline constexpr std::size_t group_table = 193;    ///< 32 pairs
inline constexpr std::size_t material_list = 257;  ///< 31 pairs
inline constexpr Word unset_value_record = 999;
inline constexpr Word preset_property = -999;
}  // namespace info_word

/// The real values a section save collects.
struct TEMPLATE_GEOM {
    std::array<float, 64> values{};
};
static_assert(sizeof(TEMPLATE_GEOM) == 64 * sizeof(Word));

/// The words of `TEMPLATE_GEOM` with a meaning of their own.
namespace geom_word {
inline constexpr std::size_t maximum_segment = 19;
inline constexpr std::size_t chord_tolerance = 21;
inline constexpr std::size_t property_13 = 36;  ///< words 36 to 38
inline constexpr std::size_t thinnest_plate = 39;
inline constexpr std::size_t widest_plate = 40;
inline constexpr std::size_t least_y = 41;
inline constexpr std::size_t greatest_y = 42;
inline constexpr std::size_t least_z = 43;
inline constexpr std::size_t greatest_z = 44;
inline constexpr std::size_t value_record = 50;  ///< words 50 to 63
inline constexpr std::size_t value_record_room = 14;
}  // namespace geom_word

/// The head of a variable record (type 97), followed by the values of indices `first` to `last`.
struct VariableRecordHead {
    Word type = 97;
    Word first = -1;
    Word last = -1;
    Word kind = 0;
    std::array<Word, 4> name{};  ///< 16 characters
};
static_assert(sizeof(VariableRecordHead) == 8 * sizeof(Word));
inline constexpr Word variable_record_type = 97;
inline constexpr std::size_t variable_record_values = 1020;

/// A reference rule record (type 99), read with at most 203 words.
struct RuleRecord {
    Word type = 99;
    Word slot_code = 0;  ///< 100 + slot; a remainder 99 by 100 clears all slots; from 1024 the slots are kept
    Word rule_code = 0;
    std::array<Word, 3> reference_numbers{};
    std::array<std::array<Word, 8>, 3> expressions{};  ///< 32 characters each; word 6 negative: raw form
    std::array<Word, 173> rest{};
};
static_assert(sizeof(RuleRecord) == 203 * sizeof(Word));
inline constexpr Word rule_record_type = 99;

}  // namespace qvx::h::sections
