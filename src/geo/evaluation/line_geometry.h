#pragma once

// The geometry of a line at one station, by its type: straights, lines of segments and NURBS curves. The
// line evaluation (qvx/geo/evaluation/line_evaluation.h) wraps station handling, frames and secondary axes
// around it.

#include <array>
#include <optional>
#include <span>

#include "evaluation/line_caches.h"
#include "qvx/geo/evaluation/conventions.h"
#include "qvx/geo/storage/line_item.h"

namespace qvx::geo {

/// What a geometry evaluation computes besides the point.
struct GeometryRequest {
    int order = 0;             ///< the highest derivative: 0, 1 or 2
    bool length = false;       ///< the length along the line from its start
    double length_origin = 0;  ///< the station a straight measures its length from
    /// The running segment lengths of the line (`length_sums`); read for lines of segments asked for a length.
    std::span<const double> length_sums;
};

/// The point, derivatives up to `request.order` and, when asked for, the length of `geometry` (the end of a
/// line's reference chain) at `station`, into `result`'s point, tangent, second derivative and length; the
/// derivatives not computed are 0. `up` is the line's z reference; a type-7 NURBS line replaces it by the
/// direction it carries at the station. Answers 0, or 128 for a negative or unknown type, a line of segments
/// without segments and NURBS data that do not fit or cannot be evaluated.
int evaluate_geometry(const Line& geometry, double station, const GeometryRequest& request, Vec3& up,
                      LinePoint& result);

/// The control polygon of a NURBS line (see `ControlPolygon`); a kept view's is `control_polygon(view)`.
ControlPolygon control_polygon_of(const Line& geometry);

/// The speed at which the line runs on the whole. Where the stations are lengths along the line, that is 1
/// however long it is; a NURBS line runs its control polygon's length over its domain. A polygon shorter than
/// 1e-8 is taken to run at least at the smaller of its domain's length and its inverse (a polygon of 1 on a
/// domain longer than 1): a line standing all but still (its points all but one) has no frame, while one that
/// merely is short or runs slowly over a long domain has. Where its points give no speed, the domain's length
/// stands in for it.
double mean_speed(const LineView& line);

/// What the rounding of a NURBS line's derivatives at a station grows with.
struct NurbsRoundingScale {
    double span = 0;           ///< the length of the knot span evaluated there
    double weight_spread = 1;  ///< the largest weight of the span's control points over the curve's weight there
};

/// The `NurbsRoundingScale` of `geometry` at `station` (a weight spread of 1 without weights), or nothing where
/// its NURBS data do not fit.
std::optional<NurbsRoundingScale> nurbs_rounding_scale(const Line& geometry, double station);

/// The point at `station` of the straight from `start` at station `a` to `end` at `b` (a != b): the ends weighed
/// by the stations between them; at the ends and beyond them taken from the nearer end, as there those weights
/// have opposite signs and cancel what the ends share, far out all of it, and at the ends themselves they are
/// not always the ends again once rounded.
Vec3 straight_point(const Vec3& start, const Vec3& end, double a, double b, double station);

/// Evaluates one segment at `station` with derivatives up to `order` and z reference `up` into `result`'s
/// point, tangent and second derivative.
void evaluate_segment(const LineSegment& segment, double station, const Vec3& up, int order, LinePoint& result);

/// The curvature of `segment` where it starts and where it ends, as stored (`k0`, `k1`), except for a piece of a
/// transition element whose curvature follows a law: a piece stores the element's end curvatures, and where it
/// starts or ends inside the element it has the law's curvature there (for the cubic parabola its clothoid's).
std::array<double, 2> segment_end_curvatures(const LineSegment& segment);

/// The station strictly inside `segment`, a transition element or a piece of one, where its curvature passes
/// `curvature`; every law runs one way between its end curvatures, so there is one at most (the cubic parabola's,
/// its clothoid's over the growing slope, passes 0 where the clothoid's does). Nothing for any other segment, for
/// the straight kinds, or where the part the segment covers keeps to one side of `curvature`.
std::optional<double> transition_station_of_curvature(const LineSegment& segment, double curvature);

}  // namespace qvx::geo
