#pragma once

// A line's own geometry at a station (its Frenet frame and curvature, beside the point, the length and the
// local frame), and a secondary axis applied to a point already evaluated on the line.

#include <span>

#include "qvx/geo/evaluation/conventions.h"

namespace qvx::geo {

/// The outputs a caller of `QDB_GEO_GAXISX8` wants beyond the point.
struct AxisRequest {
    bool length = false;
    bool curvature = false;
    bool frenet = false;  ///< unit tangent, principal normal, binormal (qvx/geo/evaluation/frenet_frame.h)
    bool frame = false;   ///< the local frame of the line evaluation
};

/// What the axis evaluation gives at one station; fields not asked for stay as they were.
template <class Real>
struct AxisPointT {
    Vector3<Real> point{};
    Real length = 0;
    Real curvature = 0;
    Frame3<Real> frenet{};
    Frame3<Real> frame{};
};
using AxisPoint = AxisPointT<double>;
using AxisPointf = AxisPointT<float>;

/// The point of `line` at `station` (qvx/geo/evaluation/line_evaluation.h), with the curvature |r' x r''| /
/// |r'|³ and the Frenet frame of its derivatives r', r'' by the station when asked for; a line that does not
/// turn there has curvature 0 and a zero normal and binormal: where |r' x r''| is at most 1e-8 and where it is
/// at most 1e-8 also with the line (its station range, or a NURBS line's control polygon) drawn to a length of 1
/// over a domain of 1. Where the stations are lengths along the line, that is a
/// curvature turning it by at most 1e-8 rad over its whole length, so that an arc of radius 1e8 or more keeps
/// its curvature 1 / R. A NURBS line is also straight where |r' x r''| is no more than the rounding of its
/// points' coordinates gives its derivatives, as a straight far from the origin.
/// Answers 0; 128 (nothing written) for a line that is missing, has a negative type or fails to evaluate;
/// 128 also for a tangent shorter than 1e-8 of the line's speed on the whole (1 where the stations are lengths
/// along the line, however long; a NURBS line's control polygon length over its domain, but no less than the
/// smaller of its domain's length and its inverse, the speed of a polygon of 1 on a longer domain), or of no
/// length, or
/// derivatives whose curvature or Frenet frame is not finite (a damaged record), when the curvature or the
/// Frenet frame is asked for, after the point, the length and the local frame have been written.
int QDB_GEO_GAXISX8(const LineView& line, Options options, double station, const AxisRequest& request,
                    AxisPoint& result);

/// `QDB_GEO_GAXISX8` on the line a descriptor names, in single precision. Without a fourth entry (the
/// secondary axis) it works as `QDB_GEO_GAXISX2`. Where the point or an output asked for lies beyond the
/// largest float, every single-precision member answers 128 and writes nothing.
int QDB_GEO_GAXISX1(std::span<const int> descriptor, Options options, float station, const AxisRequest& request,
                    AxisPointf& result);

/// `QDB_GEO_GAXISX8` on `item` following its own secondary axis, in single precision. It always computes
/// every output (so its trace line always has the length and the curvature) and writes those asked for; a
/// too short tangent writes the curvature as 0 and no Frenet frame.
int QDB_GEO_GAXISX2(const Line* item, Options options, float station, const AxisRequest& request,
                    AxisPointf& result);

/// `QDB_GEO_GAXISX2` through a view that the caller keeps (`view_line(item)`), for many points of one line:
/// what the view works out once, such as the running segment lengths, serves every call.
int QDB_GEO_GAXISX2(const LineView& line, Options options, float station, const AxisRequest& request,
                    AxisPointf& result);

/// `QDB_GEO_GAXISX2` following secondary axis `secondary` (0 the main axis).
int QDB_GEO_GAXISX3(const Line* item, int secondary, Options options, float station, const AxisRequest& request,
                    AxisPointf& result);

/// `QDB_GEO_GAXISX8` on `item` following secondary axis `secondary` (0 the main axis).
int QDB_GEO_GAXISX6(const Line* item, int secondary, Options options, double station, const AxisRequest& request,
                    AxisPoint& result);

/// `QDB_GEO_GAXISX8` on the line a descriptor names.
int QDB_GEO_GAXISX7(std::span<const int> descriptor, Options options, double station, const AxisRequest& request,
                    AxisPoint& result);

/// Applies secondary axis `secondary` of `line`'s geometry at `station` to a point already evaluated on the
/// line: `result.point` and `result.tangent` in, the point moved by the axis's eccentricities along the y and
/// z axes of `frame` (when null, the frame of the tangent and the geometry's z reference), or point, tangent
/// and second derivative replaced by the axis's replacing line, extended beyond its ends. A number the
/// geometry has no axis for changes nothing.
/// Answers 0, or 128 (nothing changed) for a missing line, a replacing line that fails or leads back to the
/// axis, and an eccentric point that is not finite.
int QDB_GEO_EVAL_SECONDARY8(const LineView& line, int secondary, double station, LinePoint& result,
                            const Frame* frame);

/// `QDB_GEO_EVAL_SECONDARY8` in single precision on a point and tangent; both are written back, and left
/// as they were (128) where the moved point has no single-precision form.
int QDB_GEO_EVAL_SECONDARY1(const LineView& line, int secondary, float station, Vec3f& point, Vec3f& tangent,
                            const Framef* frame);

}  // namespace qvx::geo
