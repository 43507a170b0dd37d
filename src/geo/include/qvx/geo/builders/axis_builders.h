#pragma once

// Simple axes written straight into a QDB: a straight line, a full circle or a circular arc from points,
// and the check that makes the segments of a stored axis join and its stations run on.
//
// An axis is stored under its line's key as a head record (`AxisHeadRecord`, always single precision)
// followed by segment records: 23 words in single precision (`records::SegmentRecord`), 46 words in double
// precision (laid out as `LineSegment`).

#include <cstdint>
#include <span>

#include "qvx/geo/numeric/vector.h"

namespace qvx::geo {

/// The input of the builders: five points of three reals, then the start and end stations.
namespace axis_input {
inline constexpr int reals = 17;
inline constexpr int centre = 0;   ///< P0: centre or reference point (receives the centre of kind 3)
inline constexpr int start = 3;    ///< P1
inline constexpr int end = 6;      ///< P2
inline constexpr int through = 9;  ///< P3: the intermediate point of a three-point arc
inline constexpr int normal = 12;  ///< N: the normal of the axis plane
inline constexpr int start_station = 15;
inline constexpr int end_station = 16;  ///< receives start + length when not above the start station
}  // namespace axis_input

/// The option word of the builders: the kind in bits 0 and 1, then flags.
namespace axis_build {
inline constexpr int kind_mask = 3;
inline constexpr int straight = 0;            ///< from P1 to P2
inline constexpr int full_circle = 1;         ///< about P0 through P1 in the plane of N
inline constexpr int arc_about_centre = 2;    ///< about P0 from P1 to the ray towards P2, counter-clockwise about N
inline constexpr int arc_through_points = 3;  ///< from P1 through P3 to P2
inline constexpr int pieces = 4;              ///< an arc as several segments of at most about 60 degrees
inline constexpr int no_head = 8;             ///< append the segments to an axis that already has a head
inline constexpr int given_stations = 16;     ///< stations from the input's reals 15 and 16
inline constexpr int clockwise = 32;          ///< turn clockwise about N: negative radius

/// Results of the builders.
inline constexpr int done = 0;
inline constexpr int degenerate_input = 2;  ///< a straight of zero length, a zero radius, a start on the axis
inline constexpr int degenerate_arc = 3;    ///< an end on the axis, collinear points of a three-point arc
inline constexpr int failed = 128;          ///< the slot holds no database, or its records could not be written
}  // namespace axis_build

/// Segment types of the axis records.
namespace axis_segment {
inline constexpr std::int32_t single_arc = 1;  ///< straight (radius 0) or arc, single precision
inline constexpr std::int32_t single_gap = 3;  ///< connecting straight, single precision
inline constexpr std::int32_t double_arc = 181;
inline constexpr std::int32_t double_gap = 183;
inline constexpr std::int32_t head = 9;
}  // namespace axis_segment

/// The first record of an axis written by the builders (23 words).
struct AxisHeadRecord {
    std::int32_t kind = axis_segment::head;
    std::int32_t unused_1_to_4[4]{};
    float origin[3]{};  ///< P0; the computed centre of a three-point arc
    float normal[3]{};  ///< unit normal of the axis plane
    float unused_11_to_13[3]{};
    float box_centre[3]{};
    float box_half_size[3]{};
    float unused_20_to_22[3]{};
};
static_assert(sizeof(AxisHeadRecord) == 23 * sizeof(std::int32_t));

/// The unit vector of a signed axis code (1, 2, 3: x, y, z, negative: pointing back); any other code, 0
/// included, counts as -3: (0, 0, -1).
template <class Real>
Vector3<Real> unit_of_axis_code(int code) {
    const int axis = code >= -3 && code <= 3 && code != 0 ? code : -3;
    Vector3<Real> unit;
    unit[(axis < 0 ? -axis : axis) - 1] = axis < 0 ? Real(-1) : Real(1);
    return unit;
}

/// Writes an axis from points under the key (`kwh`, `kwl`) of the database of data slot `slot`: unless
/// `axis_build::no_head` is set a head record with P0, the plane normal and a box of the axis enlarged by
/// 20 percent, then the segments (single precision: type 1). A zero normal is the unit vector of
/// `default_axis_code` (`unit_of_axis_code`); a three-point arc lies in the plane of its points however small
/// its circle. A full circle is written as an arc of one whole turn from P1.
///
/// `input` is read as `axis_input` describes; kind 3 writes the centre into P0, `axis_build::given_stations`
/// may write the end station. Degenerate input writes nothing; so does input that is not finite, or so large
/// that the axis's numbers overflow (in the single-precision head too): both answer
/// `axis_build::degenerate_input`. A failed write leaves the key as it was. A line of the key kept in the
/// slot's table, and every kept line that refers to it, is released once the records are written, so that
/// each is read again with them.
/// Answers an `axis_build` result; a centre that cannot be formed through three points gives its status
/// (the column without a pivot) when P1 and P2 coincide within 1e-6.
int QDB_GEO_GAXB(int slot, int kwh, int kwl, int options, std::span<float, axis_input::reals> input,
                 int default_axis_code);

/// `QDB_GEO_GAXB` in double precision: the segments are 46-word records of type 181; the head stays single
/// precision. A centre that cannot be formed gives the centre routine's negative status.
int QDB_GEO_GAXB8(int slot, int kwh, int kwl, int options, std::span<double, axis_input::reals> input,
                  int default_axis_code);

/// The option and the result bits of `QDB_GEO_GAXB_CHECK`.
namespace axis_check {
inline constexpr int close_gaps = 1;      ///< option: close gaps by connecting straights
inline constexpr int open_gap = 1;        ///< a gap above 1e-4 was found and not closed
inline constexpr int older_segments = 2;  ///< the axis holds a segment of type 2 to 8 or 182 to 184
inline constexpr int failed = 128;        ///< the records could not be read or written
}  // namespace axis_check

/// Reads the axis under the key (`kwh`, `kwl`) of slot `slot`, closes the gaps between consecutive segments
/// of each precision by connecting straights when `axis_check::close_gaps` is set, makes each segment's
/// stations follow on from the previous segment's end keeping its station length, and writes the records
/// again in the order: a 23-word record of type 0, the head, the single-precision segments, the
/// double-precision segments, then every other record in its stored order.
///
/// Nothing is rewritten when a gap stays open (a joint at a point that is no number or at infinity always
/// does), when the axis holds a segment of another type, or when the key holds no records. A rewritten axis kept in the slot's table is released, as by `QDB_GEO_GAXB`.
/// A station that is no number, or stations that would run on beyond the range of numbers, leave the axis as it
/// is, answered `axis_check::failed`. Answers 0 or the `axis_check` bits.
int QDB_GEO_GAXB_CHECK(int slot, int kwh, int kwl, int options);

}  // namespace qvx::geo
