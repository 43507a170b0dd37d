#pragma once

// A structural line as a polyline for drawing it with its cross-section: points along its segments, each
// with its station, the section's outline box and, where the line curves, a centre vector as long as the
// radius, flagged by what they mark. In single precision.

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "qvx/geo/evaluation/record_text.h"
#include "qvx/geo/numeric/vector.h"

namespace qvx::geo {

/// Bits of the flags of a structural polyline's points. A segment end carries
/// `structural_flag::segment_end` plus 128 times the fourth and 1024 times the fifth header value.
namespace structural_flag {
inline constexpr int inserted = 0;
inline constexpr int segment_end = 1;
inline constexpr int centre = 2;  ///< the point carries a centre vector; alone: the second point of a kink in curvature
inline constexpr int per_fourth_header = 128;
inline constexpr int per_section = 1024;
}  // namespace structural_flag

/// The outline extents of a section: lower and upper in one direction, then in the other.
using SectionBox = std::array<float, 4>;

/// The box of a line without a usable section record.
inline constexpr SectionBox tiny_section_box{-1.0e-4f, 1.0e-4f, -1.0e-4f, 1.0e-4f};

/// One point of a structural polyline.
struct StructuralPoint {
    int flag = structural_flag::inserted;
    float station = 0;
    Vec3f point;
    SectionBox section = tiny_section_box;
    /// Across the line, as long as the radius: the tangent times the z reference, scaled by the curvature's
    /// reciprocal. With curvature signed positive for a turn about the z reference (to the left seen from
    /// it), as the line's records give it, the vector points from the centre of curvature to the point,
    /// whichever way the line turns; readers of the exported record rely on that direction. Only with
    /// `structural_flag::centre`.
    Vec3f centre;
};

/// A structural polyline with the header values and the text of the line's first record.
struct StructuralPolygon {
    std::array<int, 6> header{};  ///< the fifth is the section number, under which list 9 keeps the section
    std::vector<StructuralPoint> points;
    RecordText text{};
    /// Set with `structural_code::no_head` where a record of the line or its section could not be read, so
    /// that a caller can tell a storage failure from a line without a head.
    bool unreadable = false;
};

/// Result codes of `QDB_GEO_GAX1`.
namespace structural_code {
inline constexpr int done = 0;
/// A record of the line or its section cannot be read, or the first does not begin with 0.
inline constexpr int no_head = 1;
/// No such line.
inline constexpr int no_line = 2;
/// A point of the polyline cannot be evaluated or lies beyond the largest float: no points are given.
inline constexpr int unevaluated = 128;
}  // namespace structural_code

/// The polyline of the structural line a descriptor names, with at most `capacity` points. Each segment
/// inside the line's domain gives its two ends and, when it is curved, interior points at equal station
/// steps: the sag of its chord in hundredths of the chord's length, rounded, but no more than its share of the
/// capacity. The section box comes from the section record of a line of kind 31 (or from its width), else
/// it is `tiny_section_box`. 0 also for a line without segments; `result` then has no points.
int QDB_GEO_GAX1(std::span<const int> descriptor, std::size_t capacity, StructuralPolygon& result);

}  // namespace qvx::geo
