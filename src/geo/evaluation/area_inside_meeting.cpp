// The search for where two areas meet inside both rectangles: places of a grid over each nearer the other area
// than their neighbours, settled by Newton steps, and the areas' nearest approach where none settles.

#include "area_inside_meeting.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "area_meeting_steps.h"
#include "qvx/geo/evaluation/area_evaluation.h"
#include "qvx/geo/evaluation/area_foot.h"
#include "qvx/geo/numeric/tolerances.h"
#include "qvx/geo/numeric/vector_algebra.h"
#include "qvx/geo/storage/area_item.h"

namespace qvx::geo::meeting {

namespace {

/// A curve that closes inside both rectangles crosses no edge, and areas touching at a point meet on none:
/// places on a grid of this many steps each way over each rectangle stand in for the edges' places.
constexpr int grid_steps = 20;
/// The most places of one grid from which Newton steps are tried, the nearest first.
constexpr int most_grid_starts = 16;
/// The most trial moves of the search for the areas' nearest approach.
constexpr int most_approach_moves = 400;

/// The place of a grid over area A's rectangle, its foot on area B and how far it lies from there.
struct GridPlace {
    double u = 0;
    double v = 0;
    double ub = 0;
    double vb = 0;
    double distance = std::numeric_limits<double>::infinity();
    double spacing = 0;  ///< how far its neighbours lie from it in space
};

/// One area's parameters against the other's, as the pair (A, B) or (B, A) of `x` holds them.
class GridPair {
  public:
    GridPair(const Area& a, const Area& b, bool a_first) : a_(&a), b_(&b), a_first_(a_first) {}

    const Area& a() const { return *a_; }

    State state(double u, double v, double ub, double vb) const {
        return a_first_ ? State{u, v, ub, vb} : State{ub, vb, u, v};
    }

    /// The distance from A's point at (u, v) to its foot on B, which goes into (ub, vb); empty on a failure.
    std::optional<double> distance(double u, double v, double& ub, double& vb) const {
        int code = 0;
        const AreaPoint at = evaluated(*a_, Options(), u, v, code);
        double distance = 0;
        if (is_failure(code) || is_failure(QDB_GEO_GARLOT8(b_, Options(), at.point, ub, vb, &distance)) ||
            !std::isfinite(distance)) {
            return std::nullopt;
        }
        return distance;
    }

  private:
    const Area* a_;
    const Area* b_;
    bool a_first_;
};

/// The places of a grid over A's rectangle that lie nearer B than all their neighbours and nearer than the
/// neighbours lie apart (the curve may pass between them), the nearest first, and the nearest place of all.
std::pair<std::vector<GridPlace>, GridPlace> grid_candidates(const GridPair& pair) {
    const std::vector<double>& p = pair.a().parameters;
    constexpr int side = grid_steps + 1;
    std::vector<GridPlace> grid(side * side);
    std::vector<Vec3> points(grid.size());
    const auto at = [](int i, int j) { return static_cast<std::size_t>(i * side + j); };
    for (int i = 0; i < side; ++i) {
        for (int j = 0; j < side; ++j) {
            GridPlace& place = grid[at(i, j)];
            place.u = p[1] + (p[2] - p[1]) * i / grid_steps;
            place.v = p[3] + (p[4] - p[3]) * j / grid_steps;
            int code = 0;
            points[at(i, j)] = evaluated(pair.a(), Options(), place.u, place.v, code).point;
            place.distance =
                pair.distance(place.u, place.v, place.ub, place.vb).value_or(std::numeric_limits<double>::infinity());
        }
    }
    std::vector<GridPlace> candidates;
    GridPlace nearest;
    for (int i = 0; i < side; ++i) {
        for (int j = 0; j < side; ++j) {
            GridPlace& place = grid[at(i, j)];
            bool least = true;
            for (int di = -1; di <= 1; ++di) {
                for (int dj = -1; dj <= 1; ++dj) {
                    const int ni = i + di;
                    const int nj = j + dj;
                    if ((di == 0 && dj == 0) || ni < 0 || nj < 0 || ni >= side || nj >= side) {
                        continue;
                    }
                    place.spacing = std::max(place.spacing, length(points[at(ni, nj)] - points[at(i, j)]));
                    least = least && !(grid[at(ni, nj)].distance < place.distance);
                }
            }
            if (place.distance < nearest.distance) {
                nearest = place;
            }
            if (least && place.distance < place.spacing) {
                candidates.push_back(place);
            }
        }
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const GridPlace& x, const GridPlace& y) { return x.distance < y.distance; });
    if (candidates.size() > most_grid_starts) {
        candidates.resize(most_grid_starts);
    }
    return {candidates, nearest};
}

/// Whether every parameter of `x` lies in its range, within `tolerance`.
bool inside(const State& x, const RectanglePair& bounds, double tolerance) {
    for (std::size_t k = 0; k < x.size(); ++k) {
        if (!(x[k] >= bounds[2 * k] - tolerance && x[k] <= bounds[2 * k + 1] + tolerance)) {
            return false;
        }
    }
    return true;
}

/// The sine of the angle between the areas' normals at `x`; empty where an area cannot be evaluated there or
/// its normal vanishes, or so nearly that its parameters race about the place (at a pole of an area of
/// rotation): that tells nothing of touching, and no march starts there.
std::optional<double> normals_sine(const Area& area1, const Area& area2, const State& x) {
    int code1 = 0;
    int code2 = 0;
    const AreaPoint a1 = evaluated(area1, Options(), x[0], x[1], code1);
    const AreaPoint a2 = evaluated(area2, Options(), x[2], x[3], code2);
    if (is_failure(code1) || is_failure(code2) || normal_vanishes(area1, a1, racing_element) ||
        normal_vanishes(area2, a2, racing_element)) {
        return std::nullopt;
    }
    return QDB_GEOX_DSINVEC(a1.normal, a2.normal);
}

/// Where Newton steps from `x` bring both areas together inside both rectangles: a point on their curve, or
/// that they touch there. Nothing where the steps do not settle, or settle where a normal vanishes.
InsideMeeting meeting_from(const Area& area1, const Area& area2, const RectanglePair& bounds, State x,
                           double tolerance) {
    const SettlingTurn newton = [](const AreaPoint& a1, const AreaPoint& a2, const State& at) {
        return meeting_step(a1, a2, at, std::nullopt);
    };
    if (!settled_by(area1, area2, settled_share * tolerance, newton, x) || !inside(x, bounds, tolerance)) {
        return {};
    }
    const std::optional<double> sine = normals_sine(area1, area2, x);
    if (!sine) {
        return {};
    }
    // As tangent as the march's own test at its seed takes it.
    if (*sine < static_cast<double>(0.1f) * QDB_GEOX_GET_DATOL() && !cross_where_parallel(area1, area2, x, tolerance)) {
        return {std::nullopt, true};
    }
    int code1 = 0;
    int code2 = 0;
    const AreaPoint a1 = evaluated(area1, Options(), x[0], x[1], code1);
    const AreaPoint a2 = evaluated(area2, Options(), x[2], x[3], code2);
    return {(a1.point + a2.point) / 2.0, false};
}

/// The place of A nearest B, from `start`, by moves along A's parameters that halve where none comes nearer.
/// The distance of two areas that touch has its least value 0 there, with both normals parallel.
GridPlace nearest_approach(const GridPair& pair, GridPlace start) {
    const std::vector<double>& p = pair.a().parameters;
    double du = (p[2] - p[1]) / grid_steps;
    double dv = (p[4] - p[3]) / grid_steps;
    const double finest = 1e-12;
    GridPlace best = start;
    for (int moves = 0; moves < most_approach_moves && (du > finest * (p[2] - p[1]) || dv > finest * (p[4] - p[3]));) {
        bool nearer = false;
        for (const auto& [su, sv] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            GridPlace trial = best;
            trial.u = std::clamp(best.u + su * du, p[1], p[2]);
            trial.v = std::clamp(best.v + sv * dv, p[3], p[4]);
            ++moves;
            const std::optional<double> distance = pair.distance(trial.u, trial.v, trial.ub, trial.vb);
            if (distance && *distance < best.distance) {
                trial.distance = *distance;
                best = trial;
                nearer = true;
            }
        }
        if (!nearer) {
            du /= 2;
            dv /= 2;
        }
    }
    return best;
}

}  // namespace

InsideMeeting meeting_inside(const Area& end1, const Area& end2, const RectanglePair& bounds, double tolerance) {
    GridPlace nearest;
    std::optional<GridPair> nearest_pair;
    for (const bool first : {true, false}) {
        const GridPair pair = first ? GridPair(end1, end2, true) : GridPair(end2, end1, false);
        const auto [candidates, closest] = grid_candidates(pair);
        for (const GridPlace& place : candidates) {
            const InsideMeeting met =
                meeting_from(end1, end2, bounds, pair.state(place.u, place.v, place.ub, place.vb), tolerance);
            if (met.seed || met.touching) {
                return met;
            }
        }
        if (closest.distance < nearest.distance) {
            nearest = closest;
            nearest_pair = pair;
        }
    }
    if (!nearest_pair) {
        return {};
    }
    const GridPlace approach = nearest_approach(*nearest_pair, nearest);
    if (!(approach.distance < seed_factor * tolerance)) {
        return {};
    }
    // Areas that cross at a small angle in a small curve come nearest on it, their normals parallel within the
    // angle tolerance there: a plane two length tolerances below a sphere's top, whose circle the grid's places
    // about the top do not settle on, was answered as touching. Where the Newton steps settle, their own test
    // tells a curve from a contact; where they do not (areas apart, the gap along both normals), the normals do.
    const State x = nearest_pair->state(approach.u, approach.v, approach.ub, approach.vb);
    const InsideMeeting met = meeting_from(end1, end2, bounds, x, tolerance);
    if (met.seed || met.touching) {
        return met;
    }
    const std::optional<double> sine = normals_sine(end1, end2, x);
    return {std::nullopt, sine && *sine < QDB_GEOX_GET_DATOL()};
}

}  // namespace qvx::geo::meeting
