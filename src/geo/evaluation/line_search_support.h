#pragma once

// What the searches along lines share: the line's derivatives at a station, the coordinate suppression of
// the option word applied to the search's own points, and the view of a descriptor's line on its main
// item's own axis.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "qvx/geo/evaluation/conventions.h"
#include "qvx/geo/evaluation/line_evaluation.h"
#include "qvx/geo/numeric/nonlinear_solver.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/geo/storage/line_item.h"
#include "secondary_axis_derivatives.h"

namespace qvx::geo::search {

/// The point and its first and second derivatives by the station, with the evaluator's code.
struct Derivatives {
    Vec3 point;
    Vec3 first;
    Vec3 second;
    int code = 0;
};

/// `line` at `station` with `options`, through the line evaluation.
inline Derivatives derivatives_at(const LineView& line, Options options, double station) {
    LinePoint evaluated;
    Derivatives result;
    result.code = QDB_GEO_GAXIS8(line, options, station, {.tangent = true, .second_derivative = true}, evaluated);
    result.point = evaluated.point;
    result.first = evaluated.tangent;
    result.second = evaluated.second_derivative;
    return result;
}

/// `line` at `station` with `options` as `derivatives_at`, but along a secondary axis off the line (one whose
/// offset varies, or a constant offset beside a bend) with the derivatives of that axis itself, so that a solver's
/// gradient follows the points it is given: beside a bend of curvature k an offset d changes the axis's pace by
/// k d, and a solver led by the line's own pace stops short of a small tolerance.
inline Derivatives derivatives_along_axis(const LineView& line, Options options, double station) {
    if (!follows_offset_axis(line)) {
        return derivatives_at(line, options, station);
    }
    LinePoint evaluated;
    Derivatives result;
    result.code = evaluate_along_followed_axis(line, options, station, evaluated);
    result.point = evaluated.point;
    result.first = evaluated.tangent;
    result.second = evaluated.second_derivative;
    return result;
}

/// `value` with the component that `options` suppress set to 0, as the evaluation sets it in its points.
inline Vec3 suppressed(Vec3 value, Options options) {
    if (const auto component = options.suppressed_component()) {
        value[*component] = 0;
    }
    return value;
}

/// The view of the line a descriptor names on the axis the item itself follows: a fourth entry of the
/// descriptor is not read.
inline LineView view_of_item(std::span<const int> descriptor) {
    constexpr std::size_t item_entries = 3;
    return view_line(descriptor.first(std::min(descriptor.size(), item_entries)));
}

/// Whether a search can work on the line: it exists, its type is not negative and its geometry has
/// segments.
inline bool searchable(const LineView& line) {
    return line && line.given->type >= 0 && !line.geometry->geo.empty();
}

/// `station` within the given item's domain where `options` read the line clamped to it (no station-handling bit),
/// else as it is. A solver run bounded by the domain may pass a bound by its step tolerance, where the point is the
/// end's own, so a station answered there is the end's.
inline double within_clamped_domain(const LineView& line, Options options, double station) {
    return options.station_handling() == 0 ? std::clamp(station, line.given->smin, line.given->smax) : station;
}

/// Takes the stations `x` a run of `objective` ended at within `limits`, as the solver lets a station pass a bound
/// by its step tolerance, and measures `solved`'s value there; a failed run is left as it is.
template <int N>
void held_within_limits(QDB_GEOX_SOLVER<N>& objective, std::array<double, N>& x, const SolverLimits<N>& limits,
                        SolverResult& solved) {
    std::array<double, N> within = x;
    for (std::size_t i = 0; i < N; ++i) {
        within[i] = std::clamp(x[i], limits[2 * i], limits[2 * i + 1]);
    }
    if (is_failure(solved.status) || within == x) {
        return;
    }
    x = within;
    typename QDB_GEOX_SOLVER<N>::Vector gradient{};
    typename QDB_GEOX_SOLVER<N>::Matrix hessian{};
    solved.status |= objective.EVAL(x, solved.objective, gradient, hessian);
}

/// The station at which a search takes the end values of a piece of `segment` ending at `end` (and starting at
/// `start`). Beside a line whose curvature jumps where its next segment starts, a secondary axis's tangent jumps
/// too (by 1 - k d), and may turn back there: evaluated at the segment's end it would be the next segment's, so
/// on a secondary axis such a piece is evaluated just before it.
inline double own_end_station(const LineView& line, const LineSegment& segment, double start, double end) {
    return line.secondary > 0 && end == segment.s1 ? std::nextafter(end, start) : end;
}

/// The share of a segment's length by which pieces keep clear of a cusp of a secondary axis on either side, so that
/// their end tangents, which vanish at the cusp, show the way the axis runs. Over so short a stretch about the cusp
/// the axis barely moves: a millionth of the length of its offset's curvature change, squared.
constexpr double cusp_clearance = 1e-6;

/// The ends of a piece of `segment` from `start` to `end`, each moved off the cusp (`offset_cusps`) it lies on, if
/// any, by `cusp_clearance` of the segment's length into the piece, or by a third of a shorter piece, so that the
/// ends never pass each other where a cusp lies that close to a segment end or another cusp.
inline std::pair<double, double> clear_of_cusps(const std::vector<double>& cusps, const LineSegment& segment,
                                                double start, double end) {
    if (cusps.empty()) {
        return {start, end};
    }
    const double clearance = std::min(cusp_clearance * (segment.s1 - segment.s0), (end - start) / 3);
    const auto at_cusp = [&](double station) { return std::ranges::find(cusps, station) != cusps.end(); };
    return {at_cusp(start) ? start + clearance : start, at_cusp(end) ? end - clearance : end};
}

/// Whether `geometry` is a NURBS line with the control points and knots that `visit_hull_points` reads.
inline bool has_control_points(const Line& geometry) {
    return is_nurbs_type(geometry.type) && geometry.degree >= 1 && geometry.cpt_columns() >= 1 && !geometry.knot.empty();
}

/// The pieces [low, high] is cut into at the knots of `geometry` inside it where it is a NURBS line
/// (`has_control_points`), else [low, high] itself: a scan of a line's bending samples each knot span, since the
/// line may bend sharply within a span much shorter than its segment.
inline std::vector<std::pair<double, double>> knot_pieces(const Line& geometry, double low, double high) {
    std::vector<double> ends{low};
    if (has_control_points(geometry)) {
        std::ranges::copy_if(geometry.knot, std::back_inserter(ends),
                             [low, high](double knot) { return knot > low && knot < high; });
    }
    ends.push_back(high);
    std::ranges::sort(ends);
    ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
    std::vector<std::pair<double, double>> pieces;
    for (std::size_t k = 1; k < ends.size(); ++k) {
        pieces.emplace_back(ends[k - 1], ends[k]);
    }
    return pieces;
}

/// Hands `visit` each control point, in Cartesian form, whose basis function reaches into the stations [from, to] of
/// `geometry` (`has_control_points`; its stations are its parameters): the part of the line there lies within their
/// hull. Answers false, having stopped, where a weight is not positive, so that no hull of them holds the line.
template <class Visit>
bool visit_hull_points(const Line& geometry, double from, double to, Visit&& visit) {
    const std::vector<double>& knots = geometry.knot;
    const double first_u = std::min(from, to);
    const double last_u = std::max(from, to);
    // Control point i reaches over [U(i), U(i + degree + 1)] of the whole knot vector U, whose inner knots are
    // `knots` (U(j) = knots[j - 1]).
    const auto reaching = static_cast<int>(std::upper_bound(knots.begin(), knots.end(), last_u) - knots.begin());
    const auto from_knot = static_cast<int>(std::lower_bound(knots.begin(), knots.end(), first_u) - knots.begin());
    const int last = std::min(reaching, geometry.cpt_columns() - 1);
    const int first = std::clamp(from_knot - geometry.degree, 0, last);
    const int weight_row = geometry.type == line_type::nurbs ? -1 : geometry.cpt_rows - 1;
    for (int column = first; column <= last; ++column) {
        const double weight = weight_row < 0 ? 1.0 : geometry.cpt_at(weight_row, column);
        if (!(weight > 0)) {
            return false;
        }
        visit(Vec3{geometry.cpt_at(0, column) / weight, geometry.cpt_at(1, column) / weight,
                   geometry.cpt_at(2, column) / weight});
    }
    return true;
}

/// The station between `low` and `high` where `value_at` is least, by `sections` golden sections of the bracket; none
/// where `value_at` (a station to an optional value) has none at a station it is asked for. The value is taken to
/// fall to its least from both ends of the bracket.
template <class ValueAt>
std::optional<double> least_between(const ValueAt& value_at, double low, double high, int sections) {
    const double shrink = (std::sqrt(5.0) - 1) / 2;
    double a = high - shrink * (high - low);
    double b = low + shrink * (high - low);
    std::optional<double> at_a = value_at(a);
    std::optional<double> at_b = value_at(b);
    for (int k = 0; k < sections && at_a && at_b; ++k) {
        if (*at_a < *at_b) {
            high = b;
            b = a;
            at_b = at_a;
            a = high - shrink * (high - low);
            at_a = value_at(a);
        } else {
            low = a;
            a = b;
            at_a = at_b;
            b = low + shrink * (high - low);
            at_b = value_at(b);
        }
    }
    if (!at_a || !at_b) {
        return std::nullopt;
    }
    return (low + high) / 2;
}

}  // namespace qvx::geo::search
