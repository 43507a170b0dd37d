#pragma once

// The layouts of the QDB geometry records that the geometry routines read and write, shared by readers,
// writers and test fixtures. Each record is a list of 32-bit words: integers, single-precision reals or
// text packed four characters a word (the first in the lowest byte, blank-padded). The layouts are plain
// aggregates: a new record starts value-initialised ({}) with its kind set.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "qvx/q/key.h"

namespace qvx::geo::records {

using q::Word;

/// The record's words laid out as `Layout`: words it lacks read 0, words beyond the layout are ignored.
template <class Layout>
Layout layout_of(std::span<const Word> record) {
    Layout layout;
    q::Record words(sizeof(Layout) / sizeof(Word), 0);
    std::copy_n(record.begin(), std::min(record.size(), words.size()), words.begin());
    std::memcpy(static_cast<void*>(&layout), words.data(), sizeof(Layout));
    return layout;
}

/// The words of a layout.
template <class Layout>
q::Record record_of(const Layout& layout) {
    q::Record words(sizeof(Layout) / sizeof(Word));
    std::memcpy(words.data(), &layout, sizeof(Layout));
    return words;
}

/// The key high of the records of an axis; the key low is the axis number.
inline constexpr std::int32_t axis_key_high = 3;
/// The key high of the records of a structural line, whose first word may name another identifier.
inline constexpr std::int32_t line_key_high = 31;

/// Record kinds (word 0) under an axis key.
namespace axis_kind {
inline constexpr Word older_placement = 103;  ///< converted into `placement` before use
inline constexpr Word placement = 107;
inline constexpr Word variable = 110;
inline constexpr Word lane = 300;
}  // namespace axis_kind

/// One segment of an axis variable (kind 110): from its start station on, a cubic in the distance from
/// there or a formula. Consecutive records with the same name form one variable.
struct AxisVariable {
    Word kind;
    Word name[4];  ///< 16 characters
    /// Bits 0-3: the kind, 0 to 4 a cubic segment (4: a point of a spline run), 5 to 15 a formula segment.
    /// Bit 0: a1 is prescribed as the end slope of the segment ending here; bit 1: as the start slope of
    /// this one. The word / 32 (towards zero) is the element index of the variable (0 for a scalar).
    Word type;
    float start;             ///< start station s0
    float coefficients[4];   ///< a0 ... a3 of a0 + a1 x + a2 x² + a3 x³, x = station - s0
    Word start_formula[5];   ///< 20 characters: the formula of s0 (taking part when word 0 > 0)
    Word value_formula[10];  ///< 40 characters: the value of a formula segment, and the formula of a0
    Word slope_formula[10];  ///< 40 characters: the formula of a1
};
static_assert(sizeof(AxisVariable) == 36 * sizeof(Word));
/// The words of an axis-variable segment up to its cubic's last coefficient, and up to the end of its value's
/// formula.
inline constexpr int axis_variable_cubic_words = offsetof(AxisVariable, start_formula) / sizeof(Word);
inline constexpr int axis_variable_formula_words = offsetof(AxisVariable, slope_formula) / sizeof(Word);

/// Bits of `AxisVariable::type`.
namespace variable_type {
inline constexpr Word kind_mask = 15;
inline constexpr Word first_formula_kind = 5;
inline constexpr Word spline_point = 4;
inline constexpr Word end_slope_given = 1;    ///< bit 0
inline constexpr Word start_slope_given = 2;  ///< bit 1
inline constexpr Word element_divisor = 32;
}  // namespace variable_type

/// Whether the axis-variable segment of `name` from `start` takes effect before the one of `other_name` from
/// `other_start`: by name, then by start, so that of a variable's segments the one from the largest start at or
/// below a station gives its value there, whatever their order in the database. A start that is no number comes
/// last.
inline bool axis_variable_before(std::span<const Word, 4> name, double start, std::span<const Word, 4> other_name,
                                 double other_start) {
    if (!std::ranges::equal(name, other_name)) {
        return std::ranges::lexicographical_compare(name, other_name);
    }
    if (std::isnan(start) || std::isnan(other_start)) {
        return !std::isnan(start);
    }
    return start < other_start;
}

/// Whether an axis-variable segment holds the words of its value: its cubic up to the last coefficient or, for a
/// formula segment, its value's formula to the end, whose missing characters would make another formula. A
/// segment cut shorter gives no value.
inline bool holds_axis_variable_value(std::span<const Word> record) {
    const auto layout = layout_of<AxisVariable>(record);
    const bool formula = (layout.type & variable_type::kind_mask) >= variable_type::first_formula_kind;
    return record.size() >= static_cast<std::size_t>(formula ? axis_variable_formula_words : axis_variable_cubic_words);
}

/// Whether an axis-variable segment holds each of its three formulas whole or not at all: one cut within its
/// words would be read as another formula.
inline bool holds_axis_variable_formulas_whole(std::span<const Word> record) {
    constexpr std::size_t field_ends[] = {offsetof(AxisVariable, start_formula) / sizeof(Word),
                                          offsetof(AxisVariable, value_formula) / sizeof(Word),
                                          offsetof(AxisVariable, slope_formula) / sizeof(Word)};
    return record.size() >= sizeof(AxisVariable) / sizeof(Word) ||
           std::find(std::begin(field_ends), std::end(field_ends), record.size()) != std::end(field_ends);
}

/// A placement record of an axis (kind 107; kind 103 is its older layout), which may mark a section
/// station and carries the cross inclinations of both sides.
struct AxisPlacement {
    Word kind;
    Word selector;  ///< only records with -1 or 0 here give inclinations
    Word marks;     ///< bit 0: the record marks a section station
    Word unused_3_to_6[4];
    Word side_flags;  ///< `placement_side` bits: sides without a value
    Word number;      ///< the placement's own number
    Word unused_9_to_15[7];
    float station;
    float unused_17_to_18[2];
    float angles[4];  ///< of a support line: radians, or degrees when above 6.4 in magnitude
    float right_inclination;
    float left_inclination;  ///< used negated
    Word unused_25_to_46[22];
};
static_assert(sizeof(AxisPlacement) == 47 * sizeof(Word));
/// The words of a placement record up to its left inclination, the last value read of it; the older layout
/// (kind 103) keeps them eight words lower.
inline constexpr std::size_t placement_value_words = offsetof(AxisPlacement, unused_25_to_46) / sizeof(Word);
inline constexpr std::size_t older_placement_value_words = placement_value_words - 8;

/// Whether a placement record holds its values up to its left inclination: one cut shorter would give the
/// missing ones, its station among them, as zeros.
inline bool holds_placement_values(std::span<const Word> record) {
    const bool older_layout = !record.empty() && record[0] == axis_kind::older_placement;
    return record.size() >= (older_layout ? older_placement_value_words : placement_value_words);
}

namespace placement_side {
inline constexpr Word no_right_value = 0x20;
inline constexpr Word no_left_value = 0x40;
inline constexpr Word marks_section = 1;  ///< of `AxisPlacement::marks`
}  // namespace placement_side

/// Bits of `AxisPlacement::marks` that make it a support line.
namespace support_flag {
inline constexpr Word intermediate = 1;
inline constexpr Word first = 4;
inline constexpr Word last = 8;
}  // namespace support_flag

/// A lane or track of an axis (kind 300): its stations, offsets (left positive) and rail values.
struct LaneRecord {
    Word kind;
    Word lane_kind;
    Word unused_2_to_3[2];
    float start_station;
    float end_station;
    float centre[2];  ///< at start and end
    float left[2];    ///< the left limit, the larger offset
    float right[2];
    float parameter;  ///< the length of its dynamic factor and lane factor
    float lever[2];
    float gradient[2];
    float rail[5];
};
static_assert(sizeof(LaneRecord) == 22 * sizeof(Word));

/// An older inclination record: a record of kind 103 or 107 that is only 6 words long.
struct OlderInclination {
    Word kind;
    Word unused_1_to_2[2];
    float station;
    float right_inclination;
    float left_inclination;  ///< not negated
};
static_assert(sizeof(OlderInclination) == 6 * sizeof(Word));

// The records of lines (key high 31) and axes (key high 3).

/// Record kinds (word 0) of lines and axes. A negative kind is a reference: it names the line referred to.
namespace line_record {
inline constexpr Word head = 0;          ///< a line's first record: its two attributes
inline constexpr Word header = 9;        ///< normal and box (an axis's also its plane code)
inline constexpr Word attributes = 100;  ///< a line's attribute record
inline constexpr Word properties = 101;  ///< a line's local-axes rule; under an axis key: an older alignment entry
inline constexpr Word secondary_axis = 104;
inline constexpr Word alignment = 121;
inline constexpr Word vertical = 122;
inline constexpr Word double_segment_offset = 180;  ///< double-precision segment kinds are 181 to 184
inline constexpr Word knots = 190;
inline constexpr Word control_point = 191;
inline constexpr Word other_control_point = 192;  ///< counted, not read
inline constexpr Word list = 998;
inline constexpr Word element_list = 121;  ///< under a line key: the elements generated along it

/// Whether `record_kind` is one of the double-precision segment kinds 181 to 184.
constexpr bool is_double_segment(Word record_kind) {
    constexpr Word largest_segment_type = 4;
    return record_kind > double_segment_offset && record_kind <= double_segment_offset + largest_segment_type;
}
}  // namespace line_record

/// A reference to another line or axis, whose number is -`negated_target`.
struct LineReference {
    Word negated_target;
    Word letter;  ///< 1 to 26: the secondary axis of the item referred to that is followed
    float start;  ///< the referring line's own domain
    float end;
};
static_assert(sizeof(LineReference) == 4 * sizeof(Word));

/// A line's first record (kind 0).
struct LineHead {
    Word kind;
    Word attributes[2];
    Word unused_3_to_4[2];
    Word code;  ///< the line's boundary-condition code
    Word unused_6_to_21[16];
    Word title[17];  ///< 68 characters
};
static_assert(sizeof(LineHead) == 39 * sizeof(Word));
inline constexpr int line_title_offset = offsetof(LineHead, title);

/// The head of a list of the elements generated along a line (kind `line_record::element_list`), followed
/// by its entries to the record's end: a number L above 0 is that element, L of 0 or below every number
/// from the previous single element + 1 up to -L.
struct LineElementListHead {
    Word kind;
    Word element_key_high;  ///< the family of the elements listed (100 beams)
    Word flags;             ///< bit 0: the elements run against the line
};
static_assert(sizeof(LineElementListHead) == 3 * sizeof(Word));

/// A segment in single precision: a line's segment is its first 22 words (kinds 1 to 7), an axis's all 23.
struct SegmentRecord {
    Word kind;  ///< the segment type
    float radius;
    float u0;
    float du;
    float s0;
    float p0[3];
    float t0[3];
    float k0;
    float extra0;
    float s1;
    float p1[3];
    float t1[3];
    float k1;
    float extra1;
    float extra2;  ///< axes only
};
static_assert(sizeof(SegmentRecord) == 23 * sizeof(Word));
inline constexpr int line_segment_words = 22;

/// The header of a line (22 words) or an axis (23 words, with its plane code as text from word 1).
struct LineHeader {
    Word kind;
    Word plane_text[7];
    float normal[3];
    float unused_11_to_13[3];
    float centre[3];
    float half_extents[3];
    float unused_20_to_22[3];
};
static_assert(sizeof(LineHeader) == 23 * sizeof(Word));
inline constexpr int line_header_words = 22;
inline constexpr int axis_header_words = 23;
/// The words of a header up to the end of its normal, and of its box.
inline constexpr int header_normal_words = offsetof(LineHeader, unused_11_to_13) / sizeof(Word);
inline constexpr int header_box_words = offsetof(LineHeader, unused_20_to_22) / sizeof(Word);

/// A line's attribute record: the two attributes replace those of the head when positive.
struct LineAttributes {
    Word kind;
    Word unused_1_to_3[3];
    Word attributes[2];
    Word unused_6_to_41[36];
};
static_assert(sizeof(LineAttributes) == 42 * sizeof(Word));

/// A line's property record: the rule of its local axes.
struct LineProperties {
    Word kind;
    Word unused_1_to_10[10];
    float orient;  ///< the rule code, as a real
    Word unused_12_to_21[10];
    float orient_value;
    float orient_dir[3];
};
static_assert(sizeof(LineProperties) == 26 * sizeof(Word));

/// A secondary axis of an axis.
struct SecondaryAxisRecord {
    Word kind;
    Word letter;  ///< 1 to 26, or four packed characters of which the first is the letter
    Word line;    ///< the line that defines the secondary axis; 0 when the offsets do
    Word unused_3_to_4[2];
    float dy;
    float dz;
    Word variable_y[4];  ///< 16 characters: the variable that varies dy
    Word variable_z[4];
};
static_assert(sizeof(SecondaryAxisRecord) == 15 * sizeof(Word));
/// The words of a secondary axis up to its line, and up to its offsets; the names after them may be missing.
inline constexpr int secondary_axis_line_words = offsetof(SecondaryAxisRecord, unused_3_to_4) / sizeof(Word);
inline constexpr int secondary_axis_offset_words = offsetof(SecondaryAxisRecord, variable_y) / sizeof(Word);

/// The letter word of a secondary axis given as text: "A   " packed is this plus 1.
inline constexpr Word letter_text_base = 538976320;

/// A knot record of up to `knots_per_record` knots: 2 + 2 k words for k knots.
inline constexpr int knots_per_record = 256;
struct KnotRecordHead {
    Word kind;
    Word degree;
};
static_assert(sizeof(KnotRecordHead) == 2 * sizeof(Word));

/// A control point: unweighted coordinates with their weight.
struct ControlPointRecord {
    Word kind;
    Word unused_1;
    double weight;
    double xyz[3];
    double further[3];  ///< the three further values of a seven-row point, unweighted
};
static_assert(sizeof(ControlPointRecord) == 16 * sizeof(Word));

/// The words of an alignment entry (121) and a vertical entry (122), kept whole.
inline constexpr int alignment_words = 46;
inline constexpr int vertical_words = 14;
/// The words of an alignment entry up to its last real. Its reserved word and label follow; an older
/// single-precision entry without its final unread word widens to this length.
inline constexpr int alignment_value_words = 44;
/// The words of a control point up to its z, before its three further values.
inline constexpr int control_point_position_words = offsetof(ControlPointRecord, further) / sizeof(Word);
/// The words of a double-precision segment (181 to 184): two integers and 22 doubles.
inline constexpr int double_segment_words = 46;

/// The key high of the records of a structural point; the key low is the point number.
inline constexpr std::int32_t point_key_high = 30;

/// A point's main record (word 0 = 0) comes in two forms: the short one of up to 36 words, and the long one
/// of 46 words that the geometry routines write. The long form maps onto the short one word range by word
/// range; short words 17 and 18 have no counterpart and stay 0.
inline constexpr std::size_t point_short_words = 36;
inline constexpr std::size_t point_long_words = 46;
/// Where the title starts in each form, in bytes.
inline constexpr int point_short_title_offset = 19 * 4;
inline constexpr int point_long_title_offset = 29 * 4;

struct PointFormRange {
    std::size_t from;  ///< the first word in the long form
    std::size_t to;    ///< the first word in the short form
    std::size_t count;
};
inline constexpr PointFormRange point_long_to_short[] = {{0, 0, 1}, {7, 1, 1}, {10, 2, 15}, {29, 19, 1}, {30, 20, 16}};

/// A point's main record of `length` words in its short form: a short record as it stands (cut to 36
/// words), a longer one mapped.
inline void point_short_form(std::span<const Word> record, std::size_t length, std::span<Word> short_form) {
    std::fill(short_form.begin(), short_form.end(), 0);
    const auto copy = [&](std::size_t from, std::size_t to, std::size_t count) {
        for (std::size_t k = 0; k < count && from + k < record.size() && to + k < short_form.size(); ++k) {
            short_form[to + k] = record[from + k];
        }
    };
    if (length <= point_short_words) {
        copy(0, 0, std::min(length, point_short_words));
        return;
    }
    for (const PointFormRange& range : point_long_to_short) {
        copy(range.from, range.to, range.count);
    }
}

/// The key high of the records of a structural area (numbers up to 1,000,000).
inline constexpr std::int32_t area_key_high = 32;
/// The key high of the records of an area numbered above 1,000,000.
inline constexpr std::int32_t large_area_key_high = 5;

/// The main record of a structural area (identifier 10; a negative identifier -n instead refers to the
/// base area n). A record of 42 words or more continues with NURBS data (`AreaNurbsData`).
struct AreaMainRecord {
    Word identifier;
    /// 0 a plane, 1 and up the line a rotation turns, -3, -7, -8 a NURBS surface, -4 to -6 a Coons patch.
    Word code;
    Word counts[4];  ///< NURBS: control points along u and v, each less 1, and the two degrees; else 2 integers
    float axes[9];   ///< three directions, x, y, z each
    float origin[3];
    float parameters[16];
    float box[6];  ///< x min, x max, y min, y max, z min, z max
    Word unused_40;
};
static_assert(sizeof(AreaMainRecord) == 41 * sizeof(Word));

/// Where a main record of a structural area of 42 words or more keeps its NURBS data: the knots of each
/// parameter as reals, then four reals a control point (x, y, z, weight), the v index fastest. Such a
/// record is read up to `longest_words`.
namespace area_nurbs_data {
inline constexpr std::size_t shortest_words = 42;
inline constexpr std::size_t u_knot_word = 40;
inline constexpr std::size_t v_knot_word = 168;
inline constexpr std::size_t knots_per_parameter = 128;
inline constexpr std::size_t point_word = 296;
inline constexpr std::size_t values_per_point = 4;
inline constexpr std::size_t longest_words = 20'736;
}  // namespace area_nurbs_data

/// A control point or knot of a structural area (identifier 11).
struct AreaPointRecord {
    Word identifier;
    Word code;     ///< 3, 7, 8 a control point, 9 a knot
    Word i;        ///< the control point's u index from 1, or the u knot's index
    Word j;        ///< the v index from 1, or the v knot's index where i is below 1
    float weight;  ///< code 8
    float x;       ///< or the knot value
    float y;
    float z;
    Word unused_8_to_9[2];
};
static_assert(sizeof(AreaPointRecord) == 10 * sizeof(Word));

/// The Coons data of an area (identifier 12).
struct AreaCoonsRecord {
    Word identifier;
    Word mode;
    Word boundary_lines[4];
    float parameters[64];  ///< the area's parameters 9 to 72
};
static_assert(sizeof(AreaCoonsRecord) == 70 * sizeof(Word));

/// A control point or knot of an area above 1,000,000 (type 290); older files store `OlderLargeAreaPoint`.
struct LargeAreaPointRecord {
    Word type;
    Word code;  ///< 3, 7, 8 a control point, 9 a knot
    Word i;
    Word j;
    double weight;  ///< code 8
    double x;       ///< or the knot value
    double y;
    double z;
    double fifth;
};
static_assert(sizeof(LargeAreaPointRecord) == 14 * sizeof(Word));

/// The single-precision form of `LargeAreaPointRecord` (type 11).
struct OlderLargeAreaPoint {
    Word type;
    Word code;
    Word i;
    Word j;
    float weight;
    float x;
    float y;
    float z;
    float fifth;
};
static_assert(sizeof(OlderLargeAreaPoint) == 9 * sizeof(Word));

/// Record types of an area above 1,000,000 besides the main record (`tagQDB_AREA`): the Coons data as
/// `AreaCoonsRecord`, a point, and runs of knots (type, an unused word, then doubles; older files: 91, 92
/// with reals).
namespace large_area_record {
inline constexpr Word coons = 12;
inline constexpr Word older_point = 11;
inline constexpr Word point = 290;
inline constexpr Word older_u_knots = 91;
inline constexpr Word older_v_knots = 92;
inline constexpr Word u_knots = 291;
inline constexpr Word v_knots = 292;
}  // namespace large_area_record

/// The word of a record at which a field of its layout starts: `word_of(offsetof(Layout, field))`.
constexpr std::size_t word_of(std::size_t byte_offset) {
    return byte_offset / sizeof(Word);
}

}  // namespace qvx::geo::records
