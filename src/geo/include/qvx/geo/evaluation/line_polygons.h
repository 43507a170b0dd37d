#pragma once

// Lines as polylines, for drawing, meshing and boundaries: adaptively, each segment's ends kept and every
// curved segment halved at station midpoints until its chords lie close enough to the curve, resumable where
// the caller's arrays ran full; or at equal station steps.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "qvx/geo/evaluation/conventions.h"
#include "qvx/geo/evaluation/line_evaluation.h"

namespace qvx::geo {

/// Flags of polyline points.
namespace polygon_flag {
inline constexpr int inserted = 0;     ///< a point inserted between the ends of a segment
inline constexpr int segment_end = 1;  ///< the first point or the end of a segment
}  // namespace polygon_flag

/// A point of a polyline: its station, the point and the tangent there, and its `polygon_flag`.
template <class Real>
struct PolygonPoint {
    Real station = 0;
    Vector3<Real> point;
    Vector3<Real> tangent;
    int flag = polygon_flag::inserted;
};

/// A polyline and the station it reached: the end of the last segment taken, or the station of its last
/// point when the capacity ran out (a further call from there goes on, that point first again).
template <class Real>
struct LinePolygon {
    std::vector<PolygonPoint<Real>> points;
    Real station = 0;
};

/// Result codes of the polylines.
namespace polygon_code {
inline constexpr int no_line = -2;          ///< the line does not exist or its type is negative
inline constexpr int no_memory = -1;        ///< the working storage could not be had
inline constexpr int too_few_points = 256;  ///< room for too few points to go on beyond the start
}  // namespace polygon_code

/// The chord tolerance taken for none: relative, 5e-4 of the station window.
inline constexpr double default_chord_tolerance = static_cast<double>(-5.0e-4f);

/// The adaptive polyline of `line` in its domain narrowed to `window` (start, end), from `station` (the
/// window's start when absent or before it) on, with at most `capacity` points. Chords lie within
/// `tolerance` of the curve; a negative tolerance is relative to the window's length, 0 is
/// `default_chord_tolerance`. `options` go to every evaluation. A straight segment keeps its two ends, an arc
/// is halved at least once and a cubic segment three times, each knot span of a NURBS line within it on its own
/// (the knots are inserted points), unless the line runs less than ten length tolerances (or the chord tolerance,
/// where that is less) there by its pace and chord; the line keeps within the tolerance of every chord at the
/// stations checked. An arc of more than half a turn is halved in pieces of at most a quarter turn, joined by
/// inserted points. A
/// segment is begun only while the room left holds as many points as the previous segment had. 0, or
/// `polygon_code::no_line` with `result` untouched; `polygon_code::too_few_points`, `result` untouched, for a capacity
/// below 2, which could never go on beyond its start; 128 (the failure of every evaluation), `result` untouched, for a
/// start, tolerance or window bound that is NaN (infinite ones reach as far as the line does), and where the line
/// cannot be evaluated at a segment's end (a damaged record); a failure between the ends only stops the halving there.
int QDB_GEO_GAX8(const LineView& line, Options options, std::size_t capacity, LinePolygon<double>& result,
                 std::optional<double> station = {}, double tolerance = 0,
                 std::optional<std::array<double, 2>> window = {});

/// `QDB_GEO_GAX8` on `item` in single precision, following secondary axis `secondary` when it is positive.
/// `polygon_code::no_memory` when the working storage cannot be had; 128, `result` untouched, for a polyline
/// beyond the largest float; `polygon_code::too_few_points`, `result` untouched, where the room runs out
/// before the next float above the start station (points closer together than the floats at such stations
/// could then never be paged beyond).
int QDB_GEO_GAX4(const Line* item, int secondary, Options options, std::size_t capacity, LinePolygon<float>& result,
                 std::optional<float> station = {}, float tolerance = 0);

/// The same for the line a descriptor names.
int QDB_GEO_GAX3(std::span<const int> descriptor, int secondary, Options options, std::size_t capacity,
                 LinePolygon<float>& result, std::optional<float> station = {}, float tolerance = 0);

/// Points of `item` at equal station steps from `start` to `end` (its geometry's domain where absent): 2 for
/// a straight line, else five a segment, at most `capacity`. Answers 0; `polygon_code::too_few_points` for a
/// capacity below 2 and 128 for a null item, a start or end that is not finite, or a point that cannot be
/// evaluated (beyond the largest float among them), with no points.
int QDB_GEO_GAXIS5(const Line* item, std::size_t capacity, std::vector<Vec3f>& points, std::optional<float> start = {},
                   std::optional<float> end = {});

}  // namespace qvx::geo
