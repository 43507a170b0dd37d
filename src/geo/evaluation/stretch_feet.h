#pragma once

// The nearest foot of a point on a stretch of a line that may hold several: where the curvature varies, a point
// beyond the centres of curvature has a foot on either side of a place where the distance is greatest, and one
// solver start finds one of them.

#include <optional>
#include <span>
#include <vector>

#include "qvx/geo/evaluation/conventions.h"
#include "qvx/geo/numeric/vector.h"

namespace qvx::geo::search {

/// The stretch to look along, between its end stations `from` and `to`.
struct Stretch {
    double from = 0;
    double to = 0;
    /// Stations where the line may bend sharply (knots where its curvature may jump), and where it may turn a corner
    /// (its tangent jumps): each sampled, a corner on either side. Those outside the stretch are passed over, but an
    /// end on a corner is sampled on its own side.
    std::span<const double> bends;
    std::span<const double> corners;
    /// Where known, stations that bound every place where the slope of the distance may change sign
    /// (`distance_slope_brackets`): the stretch is then sampled at them, its ends and its corners alone.
    std::optional<std::span<const double>> brackets;
    /// Whether an end where the distance rises into the stretch is a foot: not where the line goes on beyond it.
    bool start_counts = true;
    bool end_counts = true;
};

/// The foot found on a stretch.
struct StretchFoot {
    double station = 0;
    double distance = 0;
    int iterations = 0;  ///< evaluations of the Newton steps that settled it; 0 for an end
};

/// The nearest foot of `point` on `stretch` of `line`, compared after the coordinate suppression of `options`
/// (`point` suppressed alike). The slope of the distance is sampled at the ends and at the brackets, or where there
/// are none at the bends and between them, more closely where the tangent turns far between two samples; each place
/// where it turns from falling to rising is settled by Newton steps kept within the samples about it (`start` is their
/// first station where it lies there), and the ends count as `stretch` says. At a sample where the slope is 0 to its
/// rounding (an end, a joint or a bracket on the normal through the point) its bending tells which way the distance
/// goes on either side. Nothing where an evaluation fails or the stretch holds no foot.
std::optional<StretchFoot> nearest_on_stretch(const LineView& line, Options options, const Vec3& point,
                                              const Stretch& stretch, std::optional<double> start);

/// What a look along a NURBS line works with: the point (suppressed as `options` say), the range the foot is kept
/// to, the length tolerance, whether the foot may leave the line beyond an open end, and how far the secondary axis
/// followed lies off the line (0 on the main axis).
struct NurbsFootSearch {
    const LineView& line;
    Options options;
    Vec3 point;
    double low = 0;
    double high = 0;
    double tolerance = 0;
    bool extends = false;
    double offset = 0;
};

/// A foot of the point on the NURBS line `search.line`, on the axis it follows within the range, nearer than `found`
/// by more than a tenth of the tolerance: each segment, cut to the range, whose control points (widened by the
/// axis's offset) may come nearer is looked along by `nearest_on_stretch`. On the line itself it is sampled where the
/// slope of the distance may change sign; beside it, or where a weight is not positive, at its knots where the
/// curvature or the tangent may jump. Nothing where there is none, and for a line without control points.
std::optional<StretchFoot> nearer_nurbs_foot(const NurbsFootSearch& search, const StretchFoot& found);

/// A foot of the point on the main axis of `search.line` within the range, nearer than `found` by more than a tenth
/// of the tolerance, on one of its transition segments: each one, cut to the range, that may come nearer (its chord's
/// middle less half its length) and along which the point lies beyond a centre of curvature, where it may hold more
/// than one foot, is looked along by `nearest_on_stretch`, sampled at least at every quarter turn and where its
/// curvature passes 0. Nothing where there is none.
std::optional<StretchFoot> nearer_transition_foot(const NurbsFootSearch& search, const StretchFoot& found);

}  // namespace qvx::geo::search
