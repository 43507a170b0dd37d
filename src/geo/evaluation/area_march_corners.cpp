// The other branch of a marched curve where it turns at a corner, a point where one area's normal vanishes.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "area_march_state.h"
#include "qvx/geo/evaluation/area_evaluation.h"
#include "qvx/geo/evaluation/area_foot.h"
#include "qvx/geo/evaluation/area_meeting_forms.h"
#include "qvx/geo/numeric/vector_algebra.h"
#include "qvx/geo/storage/area_item.h"

namespace qvx::geo::meeting {

std::optional<March::Corner> March::corner_beyond(const State& last, const Vec3& heading,
                                                  const std::vector<Vec3>& came_along) const {
    int code1 = 0;
    int code2 = 0;
    const AreaPoint a1 = evaluated(area1_, marched_options, last[0], last[1], code1);
    const AreaPoint a2 = evaluated(area2_, marched_options, last[2], last[3], code2);
    const bool first_vanishes = normal_vanishes(area1_, a1, racing_element) || repaired(code1);
    const bool second_vanishes = normal_vanishes(area2_, a2, racing_element) || repaired(code2);
    if (is_failure(code1) || is_failure(code2) || first_vanishes == second_vanishes || !(length(heading) > 0)) {
        return std::nullopt;
    }
    const Area& round = first_vanishes ? area1_ : area2_;
    const Area& flat = first_vanishes ? area2_ : area1_;
    const AreaPoint& on_flat = first_vanishes ? a2 : a1;
    const Vec3 normal = on_flat.normal / length(on_flat.normal);
    const Vec3 along = heading / length(heading);
    const Vec3 across = along - dot(along, normal) * normal;
    if (!(length(across) > 0.5)) {
        return std::nullopt;
    }
    const Vec3 e1 = across / length(across);
    const Vec3 centre = (a1.point + a2.point) / 2.0;
    // The march may have stopped short of the corner, where the parameters began to race: rings of growing
    // size up to the march's step are tried until one holds the corner well inside.
    const double largest = corner_steps * step_;
    for (double reach = corner_reach * tolerance_;; reach *= corner_spacing) {
        const double ring = std::min(reach, largest);
        if (std::optional<Corner> corner =
                corner_on_ring(round, flat, last, centre, normal, e1, along, ring, came_along)) {
            return corner;
        }
        if (!(reach < largest)) {
            return std::nullopt;
        }
    }
}

std::optional<March::Corner> March::corner_on_ring(const Area& round, const Area& flat, const State& last,
                                                   const Vec3& centre, const Vec3& normal, const Vec3& e1,
                                                   const Vec3& along, double reach,
                                                   const std::vector<Vec3>& came_along) const {
    const Vec3 e2 = cross(normal, e1);
    const auto ring = [&](double angle) { return centre + reach * (std::cos(angle) * e1 + std::sin(angle) * e2); };
    // The offset from the round area of the flat one's point nearest to the ring's point at `angle`.
    const auto offset = [&](double angle) -> std::optional<double> {
        double u = 0;
        double v = 0;
        if (is_failure(QDB_GEO_GARLOT8(&flat, Options(), ring(angle), u, v))) {
            return std::nullopt;
        }
        int status = 0;
        const Vec3 point = evaluated(flat, Options(), u, v, status).point;
        if (is_failure(status) || is_failure(QDB_GEO_GARLOT8(&round, Options(), point, u, v))) {
            return std::nullopt;
        }
        const AreaPoint foot = evaluated(round, Options(), u, v, status);
        if (is_failure(status) || normal_vanishes(round, foot, racing_element)) {
            return std::nullopt;
        }
        return dot(point - foot.point, foot.normal / length(foot.normal));
    };
    // The branches crossing the ring, but for the way the curve came (`is_way_back`); of the others the one
    // that goes on most nearly ahead is taken.
    std::optional<Corner> taken;
    const std::vector<double> angles = ring_angles();
    std::optional<double> before = offset(angles.front());
    for (std::size_t k = 1; k < angles.size(); ++k) {
        const std::optional<double> now = offset(angles[k]);
        if (before && now && (*before < 0) != (*now < 0)) {
            std::optional<Corner> corner =
                branch_between(angles[k - 1], angles[k], offset, ring, last, centre, along, reach);
            if (corner && !is_way_back(*corner, centre, reach, came_along) &&
                (!taken || corner->ahead > taken->ahead)) {
                taken = std::move(corner);
            }
        }
        before = now;
    }
    return taken;
}

std::vector<double> March::ring_angles() {
    const double turn = 2 * std::numbers::pi / corner_samples;
    std::vector<double> angles{-turn};
    for (int k = 0; k < corner_samples; ++k) {
        const double low = (k - 1) * turn;
        const bool behind = std::cos(low + turn / 2) < -came_back;
        const int parts = behind ? behind_subdivisions : 1;
        for (int part = 1; part <= parts; ++part) {
            angles.push_back(low + turn * part / parts);
        }
    }
    return angles;
}

bool March::is_way_back(const Corner& corner, const Vec3& centre, double reach,
                        const std::vector<Vec3>& came_along) const {
    if (corner.ahead > -came_back) {
        return false;
    }
    const bool reaches_ring =
        std::ranges::any_of(came_along, [&](const Vec3& point) { return length(point - centre) >= reach; });
    if (!reaches_ring) {
        return true;
    }
    const Vec3 crossing = curve_point(corner.out_of.back()).first;
    for (std::size_t k = 1; k < came_along.size(); ++k) {
        if (distance_to_segment(crossing, came_along[k - 1], came_along[k]) <= way_back_share * reach) {
            return true;
        }
    }
    return false;
}

double March::distance_to_segment(const Vec3& point, const Vec3& a, const Vec3& b) {
    const Vec3 span = b - a;
    const double squared = dot(span, span);
    const double share = squared > 0 ? std::clamp(dot(point - a, span) / squared, 0.0, 1.0) : 0.0;
    return length(point - (a + share * span));
}

template <typename Offset, typename Ring>
std::optional<March::Corner> March::branch_between(double low, double high, const Offset& offset, const Ring& ring,
                                                   const State& last, const Vec3& centre, const Vec3& along,
                                                   double reach) const {
    const bool low_below = *offset(low) < 0;
    for (int k = 0; k < corner_bisections; ++k) {
        const double middle = (low + high) / 2;
        const std::optional<double> at = offset(middle);
        if (!at) {
            return std::nullopt;
        }
        ((*at < 0) == low_below ? low : high) = middle;
    }
    const std::optional<State> branch = settled_near(ring((low + high) / 2));
    if (!branch) {
        return std::nullopt;
    }
    const Vec3 point = curve_point(*branch).first;
    const Vec3 out = point - centre;
    if (length(out) < 0.5 * reach || length(out) > 2 * reach) {
        return std::nullopt;
    }
    int code1 = 0;
    int code2 = 0;
    const AreaPoint b1 = evaluated(area1_, marched_options, (*branch)[0], (*branch)[1], code1);
    const AreaPoint b2 = evaluated(area2_, marched_options, (*branch)[2], (*branch)[3], code2);
    const Vec3 tangent = cross(b2.normal, b1.normal);
    if (!(length(tangent) > 0)) {
        return std::nullopt;
    }
    Corner corner;
    corner.ahead = dot(out, along) / length(out);
    corner.sense = dot(tangent, out) > 0 ? 1 : -1;
    // Where the line the curve came along and the branch's tangent line pass nearest.
    const Vec3 leaving = corner.sense * tangent / length(tangent);
    const Vec3 apex = nearest_between(centre, along, point, leaving);
    // A corner estimated within the tolerance of the last state is that state: the round area has no normal
    // there, and the feet of a point so close to its collapsed point may not settle, as between a plane and
    // a cone whose generators meet at 20 to 40 degrees.
    const std::optional<State> at_apex =
        length(apex - centre) <= tolerance_ ? std::optional<State>(last) : settled_near(apex);
    if (!at_apex) {
        return std::nullopt;
    }
    // Points at shrinking distances along the chords from the corner to the ring's points on both branches.
    const Vec3 corner_point = curve_point(*at_apex).first;
    if (length(corner_point - centre) > 0.5 * reach) {
        return std::nullopt;
    }
    const auto towards_corner = [&](const Vec3& from, std::vector<State>& kept) {
        const double span = length(from - corner_point);
        for (double gap = span / corner_spacing; gap > nearest_corner_share * tolerance_; gap /= corner_spacing) {
            const Vec3 near = corner_point + (gap / span) * (from - corner_point);
            if (const std::optional<State> x = settled_near(near, gap)) {
                kept.push_back(*x);
            }
        }
    };
    towards_corner(centre, corner.into);
    corner.into.push_back(*at_apex);
    towards_corner(point, corner.out_of);
    std::reverse(corner.out_of.begin(), corner.out_of.end());
    corner.out_of.push_back(*branch);
    return corner;
}

Vec3 March::nearest_between(const Vec3& p, const Vec3& a, const Vec3& q, const Vec3& b) {
    const double c = dot(a, b);
    const double d = 1 - c * c;
    if (!(d > 1e-12)) {
        return q;
    }
    const Vec3 w = p - q;
    const double s = (c * dot(b, w) - dot(a, w)) / d;
    const double t = (dot(b, w) - c * dot(a, w)) / d;
    return (p + s * a + q + t * b) / 2.0;
}

}  // namespace qvx::geo::meeting
