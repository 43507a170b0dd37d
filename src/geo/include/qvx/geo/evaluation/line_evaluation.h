#pragma once

// The evaluation of a line or axis at one station: the point and, on request, its first and second
// derivative by the station, the length along the line from its start and the local frame. Every other line
// operation (searches, intersections, boxes, polygons) reduces to calls of `QDB_GEO_GAXIS8`.
//
// Line types: 0 a straight; 1 to 4 lines of segments (straights, arcs, alignment elements with their height
// profile, cubic Hermite segments); 5 to 7 NURBS curves (type 7 carries the line's z reference along the
// curve). Around the geometry the evaluation clamps or extends the station, follows a secondary axis (an
// eccentric axis or a replacing line), builds the frame, suppresses a coordinate and repairs a vanishing
// tangent (see `Options`, qvx/geo/evaluation/conventions.h).

#include <cmath>
#include <span>

#include "qvx/geo/evaluation/conventions.h"

namespace qvx::geo {

/// `LinePoint` in single precision, as the members 1 to 4 give it.
struct LinePointf {
    Vec3f point{};
    Vec3f tangent{};
    Vec3f second_derivative{};
    float length = 0;
    Framef frame{};
};

/// Whether the point of `at` and every output `request` asks for are finite numbers in the precision of `at`.
template <class Point>
bool finite_parts(const Point& at, const LineRequest& request) {
    return is_finite(at.point) && (!request.tangent || is_finite(at.tangent)) &&
           (!request.second_derivative || is_finite(at.second_derivative)) &&
           (!request.length || std::isfinite(at.length)) && (!request.frame || is_finite_matrix(at.frame));
}

/// Evaluates `line` at `station` into `result`: the point always, the outputs of `request` besides.
///
/// - The station is clamped to the given item's domain unless the options leave it unclamped; with the
///   extension bit a station beyond an end (by more than 1e-5 of the domain) moves along the end tangent from
///   the clamped point, the second derivative there being 0.
/// - The frame (`request.frame`) has x along the tangent and z towards the line's z reference; a line whose
///   local-axis rule is positive takes the beam frame of that rule instead (qvx/geo/builders/element_frames.h),
///   unless the options ask for the frame from the tangent. It is built before the secondary axis is applied.
/// - A secondary axis moves the point by its eccentricities in that frame, or replaces point and derivatives
///   by those of its replacing line (evaluated with extension).
/// - A tangent shorter than 1e-4 is replaced by the mean of the tangents 1/10 of the domain ahead and behind
///   (not for a straight); on a NURBS line running slower than 1 on the whole (its control polygon over its
///   domain), shorter than 1e-4 times that speed.
/// - A geometry of no station span (below 1e-12) gives its first segment's start point and zero derivatives.
///
/// Answers 0, or 128 (`result.point` then (0, 0, 0), nothing else written) for a station that is not finite,
/// a missing line, a negative, unknown or incomplete type (a line of segments without segments, NURBS data
/// that do not fit or cannot be evaluated), a replacing line that leads back to an axis being evaluated, and
/// a point or an output asked for that is not finite (segments of a damaged record).
int QDB_GEO_GAXIS8(const LineView& line, Options options, double station, const LineRequest& request,
                   LinePoint& result);

/// `QDB_GEO_GAXIS8` on the line a descriptor names (qvx/geo/evaluation/conventions.h, `view_line`), in single
/// precision. With a fourth entry (the secondary axis) a line not found answers 128 and writes nothing;
/// otherwise the point is then (0, 0, 0). A point, or an output asked for, beyond the largest float answers 128
/// with the point (0, 0, 0), in every single-precision member.
int QDB_GEO_GAXIS1(std::span<const int> descriptor, Options options, float station, const LineRequest& request,
                   LinePointf& result);

/// `QDB_GEO_GAXIS8` on `item` following its own secondary axis, in single precision. A request for the second
/// derivative, the length or the frame evaluates all outputs; the outputs not asked for are not written.
int QDB_GEO_GAXIS2(const Line* item, Options options, float station, const LineRequest& request,
                   LinePointf& result);

/// `QDB_GEO_GAXIS2` following secondary axis `secondary` (0 the main axis). A null item answers 128 and writes
/// nothing.
int QDB_GEO_GAXIS3(const Line* item, int secondary, Options options, float station, const LineRequest& request,
                   LinePointf& result);

/// The point at `position` = (station, y, z) in the line's local frame: `QDB_GEO_GAXIS1` at the station, all
/// outputs evaluated, the point moved by y and z along the frame's y and z axes in single precision. A y or z
/// that is not finite, or that moves the point beyond the largest float, answers 128 with nothing written.
int QDB_GEO_GAXIS4(std::span<const int> descriptor, Options options, const Vec3f& position,
                   const LineRequest& request, LinePointf& result);

/// `QDB_GEO_GAXIS8` on `item` following secondary axis `secondary` (0 the main axis). A null item answers 128
/// and writes nothing.
int QDB_GEO_GAXIS6(const Line* item, int secondary, Options options, double station, const LineRequest& request,
                   LinePoint& result);

/// `QDB_GEO_GAXIS8` on the line a descriptor names. With a fourth entry a line not found answers 128 and
/// writes nothing; otherwise the point is then (0, 0, 0).
int QDB_GEO_GAXIS7(std::span<const int> descriptor, Options options, double station, const LineRequest& request,
                   LinePoint& result);

/// The type code of `item` itself, without following its reference (a referring item carries its chain
/// end's type).
int GLN_TYPE(const Line& item);

}  // namespace qvx::geo
