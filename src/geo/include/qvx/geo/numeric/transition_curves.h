#pragma once

// Plane transition curves of alignments: the element between a straight and an arc, or between two arcs,
// integrated along its arc length.

#include "qvx/geo/numeric/vector.h"

namespace qvx::geo {

/// The curvature laws of transition elements.
namespace transition_kind {
inline constexpr int clothoid = 0;        ///< curvature linear in the arc length
inline constexpr int cubic_parabola = 1;  ///< parametrised along its start tangent, with the turning as the slope
inline constexpr int bloss = 2;           ///< cubic curvature
inline constexpr int straight = 3;        ///< along its start tangent, without curvature; so is every unknown kind
inline constexpr int sine_wave = 4;       ///< curvature k1 + (k2 - k1) (xi - sin(2 pi xi) / (2 pi))
inline constexpr int cosine = 5;          ///< curvature k1 + (k2 - k1) (1 - cos(pi xi)) / 2
}  // namespace transition_kind

/// A transition element: curvature at its start and end (1 / length unit) and its length.
struct TransitionElement {
    double start_curvature = 0;
    double end_curvature = 0;
    double length = 0;
};

/// The integrand at one arc length: d(x, y)/ds, and the curvature there, which the straight kinds do not
/// define (`has_curvature` false).
struct TransitionDerivative {
    Vec2 derivative;
    bool has_curvature = false;
    double curvature = 0;
};

/// How far the direction has turned from the element's start to arc length `s` (radians): the integral of
/// the curvature law. 0 for the straight kinds; for the cubic parabola the clothoid's, a slope there.
double transition_turning(double s, int kind, const TransitionElement& element);

/// The angle between the element's start tangent and its tangent at arc length `s` (radians): the turning,
/// except for the cubic parabola, whose tangent there has the turning as its slope.
double transition_direction_change(double s, int kind, const TransitionElement& element);

/// The derivative of the position along the element at arc length `s` (from its start), for an element
/// whose direction angle at its start is `start_angle` (radians). The direction angle at s follows from
/// the integrated curvature law; the derivative is (cos, sin) of it, the start direction for the straight kinds, and
/// for the cubic parabola (1, turning) in the frame of its start tangent, turned into the plane.
TransitionDerivative FUNC(double s, int kind, double start_angle, const TransitionElement& element);

/// Where an integration ended.
struct TransitionPoint {
    Vec2 position;
    Vec2 tangent;      ///< unit direction at the end (the derivative there)
    double curvature;  ///< at the end
};

/// Integrates the element from arc length `from` to `to` (not below `from`) starting at `position`, with
/// the Runge-Kutta-Fehlberg 4(5) pair under a relative error of 2.2e-13 and an absolute one of 1e-9 of the
/// element's length a step, at most 1e-4: the point is within about 2e-9 of the length of its curve, at any scale.
/// - |to - from| below the absolute error of a step: nothing moves; the curvature is the law's at `from` (0 for
///   the straight kinds).
/// - both curvatures 0 (a straight): the position advances by (to - from) along `tangent`, curvature 0.
/// - otherwise the tangent is the derivative at `to` (normalised for the cubic parabola) and the curvature
///   that of the law at `to`; the straight kinds run along `start_angle` with curvature 0.
/// - `from` or `to` not finite, a step that is not, or a run of a million steps: every value NaN.
TransitionPoint QDB_GEOX_EVAL_TRANS(int kind, double from, double to, double start_angle,
                                    const TransitionElement& element, Vec2 position, Vec2 tangent);

}  // namespace qvx::geo
