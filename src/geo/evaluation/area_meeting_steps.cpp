// Newton steps and settling turns that bring both areas' points onto the curve where they meet.

#include "area_meeting_steps.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "qvx/geo/evaluation/area_evaluation.h"
#include "qvx/geo/evaluation/area_foot.h"
#include "qvx/geo/numeric/linear_systems.h"
#include "qvx/geo/numeric/vector_algebra.h"
#include "qvx/geo/storage/area_item.h"

namespace qvx::geo::meeting {

namespace {

/// The most turns of feet, or Newton steps, that settle a seed on the curve where the areas meet.
constexpr int most_settling_turns = 50;

/// A sine of the normals' angle no greater than this is no angle at all: coincident areas.
constexpr double no_angle = 1e-10;

/// The normal curvature of the area at `at` along the direction `along` in space (projected onto its tangent
/// plane), towards the unit normal `normal`; empty where its tangents span no plane.
std::optional<double> curvature_along(const AreaPoint& at, const Vec3& normal, const Vec3& along) {
    // The first fundamental form of the tangents. Its determinant is the squared length of du x
    // dv, so a zero, or a NaN from a bad evaluation, fails the test below before anything is
    // divided by it.
    const double uu = dot(at.du, at.du);
    const double uv = dot(at.du, at.dv);
    const double vv = dot(at.dv, at.dv);
    const double determinant = uu * vv - uv * uv;
    if (!(determinant > 0)) {
        return std::nullopt;
    }
    // Solves the two-by-two system for a and b such that a du + b dv is the projection of `along`.
    // With du = (2, 0, 0), dv = (0, 1, 0) and `along` = (1, 0, 0), wu is 2, the determinant 4 and
    // a = 0.5, b = 0.
    const double wu = dot(along, at.du);
    const double wv = dot(along, at.dv);
    const double a = (vv * wu - uv * wv) / determinant;
    const double b = (uu * wv - uv * wu) / determinant;
    // The squared length of the projected direction, zero where `along` stands square to the
    // tangent plane.
    const double speed = dot(a * at.du + b * at.dv, a * at.du + b * at.dv);
    if (!(speed > 0)) {
        return std::nullopt;
    }
    // Dividing by the squared length makes the answer independent of how long `along` is; its sign
    // follows `normal`.
    return dot(normal, a * a * at.duu + 2 * a * b * at.duv + b * b * at.dvv) / speed;
}

}  // namespace

// Asks for the frame only; the curvature tests below need second derivatives and call the
// evaluator themselves with the full request. `status` has to be checked before the point is used.
AreaPoint evaluated(const Area& area, Options options, double u, double v, int& status) {
    AreaPoint at;
    status = QDB_GEO_GAREA8(&area, options, u, v, {.frame = true}, at);
    return at;
}

// One Newton step on P1 - P2 = 0, three equations in four parameters. Holding one parameter leaves
// a square system; otherwise the smallest parameter change is taken, which keeps the state from
// sliding along the curve. For (u, v, 0) and (0, s, t) at x = (1, 1, 0, 0) the gap is (1, 1, 0)
// and the step gives (0, 0.5, 0.5, 0): both areas move halfway in y.
std::optional<State> meeting_step(const AreaPoint& a1, const AreaPoint& a2, const State& x,
                                  std::optional<std::size_t> held) {
    const Vec3 columns[] = {a1.du, a1.dv, -1.0 * a2.du, -1.0 * a2.dv};
    const Vec3 gap = a1.point - a2.point;
    std::array<double, 3> solved{-gap.x, -gap.y, -gap.z};
    State next = x;
    if (held) {
        std::vector<std::size_t> free;
        std::array<double, 9> jacobian{};
        for (std::size_t k = 0; k < x.size(); ++k) {
            if (k != *held) {
                for (int row = 0; row < 3; ++row) {
                    // Column by column, `free.size()` being the column now filled. With parameter
                    // 1 held, columns 0, 1, 2 belong to parameters 0, 2, 3, and `free` maps the
                    // solution back. `held` must lie in 0 to 3, so that exactly three columns fill
                    // the matrix.
                    jacobian[static_cast<std::size_t>(row) + 3 * free.size()] = columns[k][row];
                }
                free.push_back(k);
            }
        }
        if (DSOL2(jacobian, solved, 3, 1, pivoting::every_column) != 0) {
            return std::nullopt;
        }
        for (std::size_t c = 0; c < free.size(); ++c) {
            next[free[c]] += solved[c];
        }
        return next;
    }
    // The sum of each column times its own transpose, J J^T. It is singular where both tangent
    // planes coincide, since all four columns then lie in one plane.
    std::array<double, 9> normal_matrix{};
    for (const Vec3& column : columns) {
        for (int row = 0; row < 3; ++row) {
            for (int other = 0; other < 3; ++other) {
                normal_matrix[static_cast<std::size_t>(row + 3 * other)] += column[row] * column[other];
            }
        }
    }
    if (DSOL2(normal_matrix, solved, 3, 1, pivoting::every_column) != 0) {
        return std::nullopt;
    }
    const Vec3 along{solved[0], solved[1], solved[2]};
    // The solution is a vector in space; its product with each column turns it into that
    // parameter's change.
    for (std::size_t k = 0; k < next.size(); ++k) {
        next[k] += dot(columns[k], along);
    }
    return next;
}

// Repeats `turn` until the two points lie closer than `settled`. The caller's `x` is written only
// on success, so a failed evaluation, a turn without an answer or too many turns leave it as it
// was.
bool settled_by(const Area& area1, const Area& area2, double settled, const SettlingTurn& turn, State& x,
                const Options& options) {
    State turned = x;
    for (int count = 0; count < most_settling_turns; ++count) {
        int code1 = 0;
        int code2 = 0;
        const AreaPoint a1 = evaluated(area1, options, turned[0], turned[1], code1);
        const AreaPoint a2 = evaluated(area2, options, turned[2], turned[3], code2);
        if (is_failure(code1) || is_failure(code2)) {
            return false;
        }
        // Tested before turning, so a state that is already settled comes back unchanged.
        if (length(a1.point - a2.point) < settled) {
            x = turned;
            return true;
        }
        const std::optional<State> next = turn(a1, a2, turned);
        if (!next) {
            return false;
        }
        turned = *next;
    }
    return false;
}

// Tells a real crossing at a slight angle from a mere touch, by how deep the areas pass through
// each other beside the curve. Any failure or missing curvature answers no.
bool cross_where_parallel(const Area& area1, const Area& area2, const State& x, double tolerance,
                          const Options& options) {
    AreaPoint a1;
    AreaPoint a2;
    if (is_failure(QDB_GEO_GAREA8(&area1, options, x[0], x[1], AreaRequest::all(), a1)) ||
        is_failure(QDB_GEO_GAREA8(&area2, options, x[2], x[3], AreaRequest::all(), a2)) ||
        !(length(a1.normal) > 0 && length(a2.normal) > 0)) {
        return false;
    }
    // Only where they meet: areas apart by less than the tolerance, their normals nearly parallel, have no
    // curve to follow however they curve.
    if (!(length(a1.point - a2.point) <= touching_depth_share * tolerance)) {
        return false;
    }
    const Vec3 n1 = a1.normal / length(a1.normal);
    Vec3 n2 = a2.normal / length(a2.normal);
    // Both curvatures must be measured towards the same side. Two areas bending alike at 0.2 but
    // oriented oppositely would otherwise seem to differ by 0.4 instead of 0.
    if (dot(n1, n2) < 0) {
        n2 = -1.0 * n2;
    }
    const Vec3 tangent = cross(n2, n1);
    const double sine = length(tangent);
    if (!(sine > no_angle)) {
        return false;
    }
    // Across the curve the gap between the areas opens at the sine and closes again at their difference of
    // curvature: between the crossing and where they meet again it reaches sine squared over twice that.
    const Vec3 across = cross(n1, tangent / sine);
    const std::optional<double> k1 = curvature_along(a1, n1, across);
    const std::optional<double> k2 = curvature_along(a2, n2, across);
    if (!k1 || !k2) {
        return false;
    }
    const double bending = std::fabs(*k1 - *k2);
    // A sine of 1e-3 with curvatures 1e-3 apart gives 1e-6 / 2e-3 = 5e-4. With equal curvatures
    // the gap never closes again to this order, hence infinity.
    const double depth = bending > 0 ? sine * sine / (2 * bending) : std::numeric_limits<double>::infinity();
    return depth > touching_depth_share * tolerance;
}

// Judges the normal's length against a scale of the area itself, so that neither the model's size
// nor the parameters' range decides. The comparisons are negated so that a NaN counts as
// vanishing.
bool normal_vanishes(const Area& area, const AreaPoint& at, double share) {
    const double element = length(at.normal);
    const std::vector<double>& p = area.parameters;
    const double rectangle = p.size() > 4 ? (p[2] - p[1]) * (p[4] - p[3]) : 0;
    // With p = {8, 0, 2, 0, 4} the rectangle is 8 and the mean 1, so a share of 0.01 calls normals
    // up to 0.01 long vanished.
    const double mean = rectangle > 0 && p[0] > 0 ? p[0] / rectangle : 0;
    if (std::isfinite(mean) && mean > 0) {
        return !(element > share * mean);
    }
    // Without a usable mean, the longer tangent squared is the scale: it is the normal's length if
    // both tangents were that long and at right angles.
    const double larger = std::max(length(at.du), length(at.dv));
    return !(element > share * larger * larger);
}

Vec3 normal_or_limit(const Area& area, double u, double v, const AreaPoint& at) {
    const std::vector<double>& p = area.parameters;
    if (!normal_vanishes(area, at) || p.size() < 5) {
        return at.normal;
    }
    constexpr double inward = 1e-6;
    int status = 0;
    // Steps a millionth of the way to the rectangle's centre in both parameters, as either may be
    // the one on a collapsed edge: from u = 0 in [0, 10] to 5e-6. The normal found there can be
    // very short, so its direction is what counts.
    const AreaPoint near = evaluated(area, Options(), u + inward * ((p[1] + p[2]) / 2 - u),
                                     v + inward * ((p[3] + p[4]) / 2 - v), status);
    return is_failure(status) ? at.normal : near.normal;
}

// Samples places just inside the rectangle along the edge that shrinks to the point `at`, and asks
// whether they all lie on one side of `other`. A failed foot or evaluation answers no.
bool one_side_about(const Area& around, const Area& other, double u, double v, const AreaPoint& at,
                    double tolerance) {
    const std::vector<double>& p = around.parameters;
    if (p.size() < 5) {
        return false;
    }
    constexpr double inward = 1e-3;
    constexpr int places = 8;
    // Along v where the v derivative vanishes (the edge u = u is one point), else along u.
    const bool along_v = length(at.dv) <= length(at.du);
    int above = 0;
    int below = 0;
    // The signed distance from the foot on `other`, positive on its normal's side. The value means
    // something only if `status` is no failure.
    const auto side_of = [&](const Vec3& point, int& status) {
        double ub = 0;
        double vb = 0;
        status = QDB_GEO_GARLOT8(&other, Options(), point, ub, vb);
        if (is_failure(status)) {
            return 0.0;
        }
        const AreaPoint foot = evaluated(other, Options(), ub, vb, status);
        return dot(point - foot.point, foot.normal / length(foot.normal));
    };
    int status = 0;
    const double centre = side_of(at.point, status);
    if (is_failure(status)) {
        return false;
    }
    // The centre takes a side only when clearly off `other`; a point touching it leaves the
    // decision to the places around.
    if (std::fabs(centre) > touching_depth_share * tolerance) {
        above += centre > 0 ? 1 : 0;
        below += centre < 0 ? 1 : 0;
    }
    for (int k = 0; k < places; ++k) {
        // Midpoints of eight equal parts, 0.0625 to 0.9375, so no place falls on the ends of the
        // range, which may be one line in space.
        const double spread = (k + 0.5) / places;
        const double at_u = along_v ? u + inward * ((p[1] + p[2]) / 2 - u) : p[1] + spread * (p[2] - p[1]);
        const double at_v = along_v ? p[3] + spread * (p[4] - p[3]) : v + inward * ((p[3] + p[4]) / 2 - v);
        const AreaPoint place = evaluated(around, Options(), at_u, at_v, status);
        // `status` still holds the place's own failure when the foot is skipped, so the single
        // check below catches both.
        const double side = is_failure(status) ? 0 : side_of(place.point, status);
        if (is_failure(status)) {
            return false;
        }
        above += side > 0 ? 1 : 0;
        below += side < 0 ? 1 : 0;
    }
    // Nine counts are possible with the centre, so a centre clearly above allows one place at
    // exactly zero, while a single place on the other side refuses.
    return (above >= places && below == 0) || (below >= places && above == 0);
}

std::optional<double> meeting_curvature(const Area& area1, const Area& area2, const State& x,
                                        const Options& options) {
    AreaPoint a1;
    AreaPoint a2;
    if (is_failure(QDB_GEO_GAREA8(&area1, options, x[0], x[1], AreaRequest::all(), a1)) ||
        is_failure(QDB_GEO_GAREA8(&area2, options, x[2], x[3], AreaRequest::all(), a2)) ||
        normal_vanishes(area1, a1) || normal_vanishes(area2, a2)) {
        return std::nullopt;
    }
    // The normals need no common side here: turning one over changes the sign of both its
    // curvature and the cosine, and the product below stays the same.
    const Vec3 n1 = a1.normal / length(a1.normal);
    const Vec3 n2 = a2.normal / length(a2.normal);
    const Vec3 tangent = cross(n2, n1);
    const double sine_squared = dot(tangent, tangent);
    if (!(sine_squared > no_angle * no_angle)) {
        return std::nullopt;
    }
    const Vec3 along = tangent / std::sqrt(sine_squared);
    const std::optional<double> k1 = curvature_along(a1, n1, along);
    const std::optional<double> k2 = curvature_along(a2, n2, along);
    if (!k1 || !k2) {
        return std::nullopt;
    }
    // The curve's curvature vector lies in the plane of both normals, and its part along each is that area's
    // normal curvature.
    const double cosine = dot(n1, n2);
    // A sphere of radius 5 cut by a plane 3 from its centre has k1 = 0.2 in size, k2 = 0 and a
    // sine of 0.8, giving 0.25, the curvature of the circle of radius 4. The clamp keeps rounding
    // from putting a negative number under the root.
    return std::sqrt(std::max(0.0, *k1 * *k1 + *k2 * *k2 - 2 * cosine * *k1 * *k2) / sine_squared);
}

// Whether the edges at both ends of parameter `k` (0 for u, 1 for v) are one line in space,
// compared at equal values of the other parameter; edges that coincide but run in opposite
// directions do not pass.
bool edges_joined(const Area& area, const std::array<double, 4>& rectangle, std::size_t k, double tolerance) {
    const double low = rectangle[2 * k];
    const double high = rectangle[2 * k + 1];
    const double across_low = rectangle[2 * (1 - k)];
    const double across_high = rectangle[2 * (1 - k) + 1];
    // An empty range would compare an edge with itself and pass as joined.
    if (!(high > low)) {
        return false;
    }
    constexpr int spans = 8;
    // Nine places, both ends included; one pair farther apart than the tolerance settles the
    // answer.
    for (int j = 0; j <= spans; ++j) {
        const double across = across_low + (across_high - across_low) * j / spans;
        std::array<double, 2> at_low{low, across};
        std::array<double, 2> at_high{high, across};
        // The pairs are built with parameter `k` first, while the evaluator takes u first: for k =
        // 1, low = 0 and across = 3, (0, 3) becomes (3, 0).
        if (k == 1) {
            std::swap(at_low[0], at_low[1]);
            std::swap(at_high[0], at_high[1]);
        }
        int code_low = 0;
        int code_high = 0;
        const Vec3 first = evaluated(area, Options(), at_low[0], at_low[1], code_low).point;
        const Vec3 second = evaluated(area, Options(), at_high[0], at_high[1], code_high).point;
        if (is_failure(code_low) || is_failure(code_high) || !(length(first - second) <= tolerance)) {
            return false;
        }
    }
    return true;
}

}  // namespace qvx::geo::meeting
