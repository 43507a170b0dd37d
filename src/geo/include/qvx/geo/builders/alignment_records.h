#pragma once

// The records in which the main points of an alignment travel between the QDB, the alignment builder, the
// element derivation and the element evaluators.
//
// An alignment is a plane axis of main points joined by elements. Element i runs from main point i to main
// point i + 1 and is always handed over as that pair of records: its start (station, start point, start
// direction) comes from record i, its end station and all its geometry from record i + 1. An element is a
// straight lead-in, a first transition, a circular arc and a second transition, each of which may be empty.
//
// Radii are signed, positive turning counter-clockwise (from the first in-plane axis towards the second); a
// radius of 0 stands for a straight (curvature 0).

#include <array>
#include <bit>
#include <cstdint>

#include "qvx/geo/numeric/vector.h"
#include "qvx/geo/storage/line_item.h"

namespace qvx::geo {

/// The record kinds of alignment main points and vertical points.
namespace alignment_record {
inline constexpr std::int32_t main_point = 121;
inline constexpr std::int32_t vertical_point = 122;
/// The given-bits of the closing main point that the alignment set-up appends.
inline constexpr std::int32_t closing_bits = 48;
}  // namespace alignment_record

/// The curvature of a signed radius: 1 / radius, and 0 for the radius 0 that stands for a straight.
constexpr double curvature_of(double radius) {
    return radius == 0 ? 0 : 1 / radius;
}

/// The given-bits (`tagQDB_GAXD_ATB::options`): which values of the element ending at a main point the user
/// gave; the element derivation completes the others.
namespace alignment_given {
inline constexpr std::int32_t station = 1;             ///< the end station; else start station + length
inline constexpr std::int32_t length = 2;              ///< the total length
inline constexpr std::int32_t transition_lengths = 4;  ///< both transition lengths (the parameters follow)
inline constexpr std::int32_t direction = 8;           ///< the end direction
inline constexpr std::int32_t point = 16;              ///< the tangent intersection point
}  // namespace alignment_given

/// A main point of an alignment in double precision, the element ending there and the start of the one
/// beginning there; word for word a QDB record of kind 121 (46 words).
struct tagQDB_GAXD_ATB {
    std::int32_t record_type = alignment_record::main_point;
    std::int32_t options = 0;          ///< `alignment_given` bits of the element ending here
    std::int32_t transition_kind = 0;  ///< of both transitions (`transition_kind`, transition_curves.h)
    std::int32_t reserved_word = 0;
    double station = 0;  ///< end station of the element ending here, start of the one beginning here
    double length = 0;   ///< total length of the element ending here
    double straight_length = 0;
    double entry_transition_length = 0;
    double arc_length = 0;
    double exit_transition_length = 0;
    double arc_radius = 0;
    double start_radius = 0;     ///< at the start of the first transition
    double end_radius = 0;       ///< at the end of the second transition
    double entry_parameter = 0;  ///< signed clothoid parameter A of the first transition
    double exit_parameter = 0;   ///< of the second
    Vec3 point;                  ///< the main point: where the tangents before and after it meet
    Vec3 direction;              ///< unit direction of the tangent leaving the main point
    double tangent_before = 0;   ///< from the start of the element ending here to the main point
    double start_offset = 0;     ///< signed, from the main point along `direction` to the next element's start
    double deflection = 0;       ///< turning of the element ending here, radians
    std::int32_t reserved_value = 0;
    std::array<char, 4> label{};  ///< the main point's name, blank-padded
};
static_assert(sizeof(tagQDB_GAXD_ATB) == 184);

/// The same record as the element derivation and the alignment set-up name it.
using CGAXD_ATB = tagQDB_GAXD_ATB;

/// A main point in single precision: the integers of `tagQDB_GAXD_ATB` without its reserved word, then its
/// reals from the station to `reserved_value` as floats.
struct tagQDB_AXIS_ATB {
    std::int32_t record_type = alignment_record::main_point;
    std::int32_t options = 0;
    std::int32_t transition_kind = 0;
    /// `station` to `deflection`, the vectors three values each; then a float not read.
    std::array<float, 21> values{};
};
static_assert(sizeof(tagQDB_AXIS_ATB) == 96);

/// The reals of a main point that travel between the two precisions: `station` to `deflection`.
inline constexpr int alignment_real_count = 20;

/// Whether every real of the main point, `station` to `deflection`, is a finite number.
bool has_finite_reals(const tagQDB_GAXD_ATB& record);

/// A vertical point of an alignment: a corner of the grade line, rounded by a vertical curve; word for word
/// the first 14 words of a QDB record of kind 122.
struct tagQDB_GAXD_VTB {
    std::int32_t record_type = alignment_record::vertical_point;
    std::int32_t options = 0;  ///< `vertical_given` bits
    std::int32_t reserved_word_1 = 0;
    std::int32_t reserved_word_2 = 0;
    double station = 0;
    double height = 0;          ///< of the grade line at the point
    double radius = 0;          ///< of the vertical curve, positive for a crest, negative for a sag
    double path_length = 0;     ///< the length along the alignment at the point's station (derived)
    double tangent_length = 0;  ///< half the curve's length, in the length along the alignment
};
static_assert(sizeof(tagQDB_GAXD_VTB) == 56);

using CGAXD_VTB = tagQDB_GAXD_VTB;

namespace vertical_given {
inline constexpr std::int32_t tangent_length = 2;  ///< the tangent length is given, else the radius
}  // namespace vertical_given

/// Which part of an element a station lies in, and its curvature there.
template <class Real>
struct AlignmentPart {
    Real curvature = 0;  ///< at the station
    Real part_start_curvature = 0;
    Real part_end_curvature = 0;
    Real part_length = 0;
};
using alignment_part = AlignmentPart<double>;
using alignment_part_f = AlignmentPart<float>;

/// A point of an element's polyline in the alignment's plane.
template <class Real>
struct PolylinePoint {
    Real x = 0;
    Real y = 0;
    Real tx = 0;
    Real ty = 0;
    Real curvature = 0;
};
using p_struct = PolylinePoint<float>;
using atb_dpoints = PolylinePoint<double>;

/// A point of an element's polyline in three coordinates.
struct atb_gpoints {
    Vec3 position;
    Vec3 direction;
    double curvature = 0;
};

/// The points of a polyline up to the end of each part: entry 0 is 1 (the start point), entries 1 to 4 the
/// count after the straight, the first transition, the arc and the second transition; entry 4 is the total.
using part_ends = std::array<int, 5>;

/// A polyline has at most this many points; callers provide room for them.
inline constexpr int polyline_capacity = 99;

/// The record of a stored alignment entry, and back.
inline tagQDB_GAXD_ATB alignment_record_of(const AlignmentEntry& entry) {
    return std::bit_cast<tagQDB_GAXD_ATB>(entry);
}
inline AlignmentEntry entry_of(const tagQDB_GAXD_ATB& record) {
    return std::bit_cast<AlignmentEntry>(record);
}
inline tagQDB_GAXD_VTB vertical_record_of(const VerticalEntry& entry) {
    return std::bit_cast<tagQDB_GAXD_VTB>(entry);
}
inline VerticalEntry entry_of(const tagQDB_GAXD_VTB& record) {
    return std::bit_cast<VerticalEntry>(record);
}

/// The single-precision record widened, with the integers given (the single-precision routines pass their
/// own choice), and back: only the 20 reals change, the record's integers stay.
tagQDB_GAXD_ATB widened(const tagQDB_AXIS_ATB& record, std::int32_t record_type, std::int32_t options);
void narrow_into(const tagQDB_GAXD_ATB& record, tagQDB_AXIS_ATB& target);

}  // namespace qvx::geo
