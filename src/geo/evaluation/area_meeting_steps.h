#pragma once

// Steps that bring a point of each of two areas together onto the curve where the areas meet, shared by the
// searches for the curve's seeds and its march.

#include <array>
#include <cstddef>
#include <functional>
#include <optional>

#include "qvx/geo/evaluation/conventions.h"

namespace qvx::geo {
struct Area;
}

namespace qvx::geo::meeting {

/// The parameters (u1, v1, u2, v2) of both areas.
inline constexpr int unknowns = 4;
using State = std::array<double, unknowns>;

/// How near both areas' points lie once settled, as a share of the length tolerance.
inline constexpr double settled_share = 1e-3;
/// Seeds, their repeats and their distance from both areas are judged in this many length tolerances.
inline constexpr double seed_factor = 10;

/// The point, derivatives and normal of `area` at (u, v); `status` gets the evaluation's code.
AreaPoint evaluated(const Area& area, Options options, double u, double v, int& status);

/// One Newton step from `x` towards the curve where the areas meet: the change of the four parameters that
/// closes the gap between both points to first order. With `held` (a parameter on its rectangle's edge) that
/// one stays and the other three are solved for; else the least change of all four is taken. Empty where the
/// areas' derivatives span no space.
std::optional<State> meeting_step(const AreaPoint& a1, const AreaPoint& a2, const State& x,
                                  std::optional<std::size_t> held);

/// The next parameters of a settling turn from the areas' points at the current ones; empty where it fails.
using SettlingTurn = std::function<std::optional<State>(const AreaPoint&, const AreaPoint&, const State&)>;

/// Whether the turns (at most 50) bring the two areas' points within `settled` of each other, starting from
/// `x`; `x` then holds the parameters they reached. Else `x` stays as it was.
bool settled_by(const Area& area1, const Area& area2, double settled, const SettlingTurn& turn, State& x,
                const Options& options = Options());

/// Areas whose normals are parallel within an angle tolerance still cross, rather than touch, where the
/// crossing their angle makes reaches deeper between them than this share of the length tolerance.
inline constexpr double touching_depth_share = 0.1;

/// Whether the areas, meeting at the parameters `x` with their normals nearly parallel, cross there: the
/// depth their crossing reaches between them, the squared sine of their angle over twice the difference of
/// their curvatures across the curve, exceeds the touching share of `tolerance`. An angle alone ignores
/// size: a plane 1e-3 deep into a sphere of radius 5000 cuts a circle 20 long at an angle of 6e-4, where
/// areas touching at a point come as near to parallel within their tolerance. False where an area cannot be
/// evaluated there, or where their points lie farther apart than the touching share of `tolerance`.
bool cross_where_parallel(const Area& area1, const Area& area2, const State& x, double tolerance,
                          const Options& options = Options());

/// An area element below this share of the rectangle's mean is none: the normal vanishes there.
inline constexpr double vanishing_element = 1e-6;
/// Below this share the parameters race about such a point (a sphere's angle near its pole), so that no march
/// starts there.
inline constexpr double racing_element = 1e-3;

/// Whether `area`'s normal at `at` nearly vanishes: its area element below `share` of the rectangle's mean
/// (the area's value over the rectangle), as at a sphere's pole, a cone's apex or a NURBS edge drawn into one
/// point. The normal's direction there, and so the curve's tangent, is rounding noise. Without a value, the
/// element is compared with the larger derivative squared.
bool normal_vanishes(const Area& area, const AreaPoint& at, double share = vanishing_element);

/// The normal of `area` at (`u`, `v`), whose point is `at`; where it vanishes, the normal a millionth of the
/// rectangle's ranges inside from there towards its middle: the limit the normal takes there, as the axis at a
/// sphere's pole.
Vec3 normal_or_limit(const Area& area, double u, double v, const AreaPoint& at);

/// Whether `around`, at its point `at` (`u`, `v`) where its normal vanishes, lies on one side of `other` all
/// about that place: at places a thousandth of its rectangle's range inside from there, spread along the
/// parameter whose derivative vanishes (round a cone's apex or a sphere's pole), and at that place itself where
/// it lies off `other` by more than the touching share of `tolerance`. The areas then meet there at a point,
/// not along a curve through it or about it. False where a foot or an evaluation fails.
bool one_side_about(const Area& around, const Area& other, double u, double v, const AreaPoint& at,
                    double tolerance);

/// The curvature of the curve where the areas meet at the parameters `x`, from both areas' normal curvatures
/// along it; empty where an area cannot be evaluated there, a normal vanishes or the normals are parallel.
std::optional<double> meeting_curvature(const Area& area1, const Area& area2, const State& x,
                                        const Options& options = Options());

/// Whether the edges of `area`'s rectangle at both bounds of parameter `k` (0 for u, 1 for v) are one line in
/// space, within `tolerance` at points spread along them: a whole turn of a sphere or a pipe, whose seam a
/// curve crosses from the one edge onto the other.
bool edges_joined(const Area& area, const std::array<double, 4>& rectangle, std::size_t k, double tolerance);

}  // namespace qvx::geo::meeting
