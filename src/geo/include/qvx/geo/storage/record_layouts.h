#pragma once

// The layouts of the QDB geometry records that the geometry routines read and write, shared by readers,
// writers and test fixtures. Each record is a list of 32-bit words: integers, single-precision reals or
// text packed four characters a word (the first in the lowest byte, blank-padded). The layouts are plain
// aggregates: a new record starts value-initialised ({}) with its kind set.

#include <cstdint>

#include "qvx/q/key.h"

namespace qvx::geo::records {

using q::Word;

/// The key high of the records of an axis; the key low is the axis number.
inline constexpr std::int32_t axis_key_high = 3;
/// The key high of the records of a structural line, whose first word may name another identifier.
inline constexpr std::int32_t line_key_high = 31;

/// Record kinds (word 0) under an axis key.
namespace axis_kind {
inline constexpr Word older_placement = 103;  ///< converted into `placement` before use
inline constexpr Word placement = 107;
inline constexpr Word variable = 110;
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

/// Bits of `AxisVariable::type`.
namespace variable_type {
inline constexpr Word kind_mask = 15;
inline constexpr Word first_formula_kind = 5;
inline constexpr Word spline_point = 4;
inline constexpr Word end_slope_given = 1;    ///< bit 0
inline constexpr Word start_slope_given = 2;  ///< bit 1
inline constexpr Word element_divisor = 32;
}  // namespace variable_type

/// A placement record of an axis (kind 107; kind 103 is its older layout), which may mark a section
/// station and carries the cross inclinations of both sides.
struct AxisPlacement {
    Word kind;
    Word selector;  ///< only records with -1 or 0 here give inclinations
    Word marks;     ///< bit 0: the record marks a section station
    Word unused_3_to_6[4];
    Word side_flags;  ///< `placement_side` bits: sides without a value
    Word unused_8_to_15[8];
    float station;
    float unused_17_to_22[6];
    float right_inclination;
    float left_inclination;  ///< used negated
    Word unused_25_to_46[22];
};
static_assert(sizeof(AxisPlacement) == 47 * sizeof(Word));

namespace placement_side {
inline constexpr Word no_right_value = 0x20;
inline constexpr Word no_left_value = 0x40;
inline constexpr Word marks_section = 1;  ///< of `AxisPlacement::marks`
}  // namespace placement_side

/// An older inclination record: a record of kind 103 or 107 that is only 6 words long.
struct OlderInclination {
    Word kind;
    Word unused_1_to_2[2];
    float station;
    float right_inclination;
    float left_inclination;  ///< not negated
};
static_assert(sizeof(OlderInclination) == 6 * sizeof(Word));

}  // namespace qvx::geo::records
