#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "qvx/model/cad/v1/barmark.h"

namespace quorvex::model::cad::v1 {
namespace {

using qvx::geo::Curve3d;
using qvx::geo::Point3d;
using qvx::geo::PolyCurve3d;
using qvx::geo::Vector3d;

using CurveList = std::vector<std::unique_ptr<Curve3d>>;

bool is_straight(const Curve3d& curve) {
    return curve.objectType() == Curve3d::LINE3D;
}

Vector3d derivative_at(const Curve3d& curve, double station) {
    Point3d point;
    Vector3d tangent;
    curve.eval(station, point, tangent);
    return tangent;
}

// The normal of `t` in the plane, turned to the side of `towards`.
Vector3d normal_towards(const Vector3d& t, const Vector3d& towards) {
    Vector3d n = Vector3d(-t.y(), t.x(), 0).normal();
    return n.dotProduct(towards) < 0 ? n * -1 : n;
}

// Where the line through `a` along `da` meets the line through `b` along `db`; nothing when they are
// parallel.
std::optional<Point3d> crossing(const Point3d& a, const Vector3d& da, const Point3d& b, const Vector3d& db) {
    const double denominator = da.x() * db.y() - da.y() * db.x();
    if (std::abs(denominator) <= 1e-9 * da.length() * db.length()) {
        return std::nullopt;
    }
    const Vector3d ab = b - a;
    const double s = (ab.x() * db.y() - ab.y() * db.x()) / denominator;
    const Point3d c = a + da * s;
    return Point3d(c.x(), c.y(), 0);
}

std::unique_ptr<Curve3d> copy_of(const Curve3d& curve) {
    return std::unique_ptr<Curve3d>(curve.duplicate());
}

// Rounds the corner after `index` with `radius`; whether an arc was inserted.
bool round_corner(CurveList& list, std::size_t index, double radius) {
    CurveList parts = fillet_lines(*list[index], *list[index + 1], radius);
    if (parts.empty()) {
        return false;
    }
    list[index] = std::move(parts[0]);
    list[index + 1] = std::move(parts[2]);
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index) + 1, std::move(parts[1]));
    return true;
}

}  // namespace

CurveList fillet_lines(const Curve3d& first, const Curve3d& second, double r) {
    if (!is_straight(first) || !is_straight(second) || r < 1e-6 || first.domain().length() - r < 1e-6 ||
        r > second.domain().length()) {
        return {};
    }
    const Vector3d t1 = derivative_at(first, first.domain().end());
    const Vector3d t2 = derivative_at(second, second.domain().start());
    const Vector3d n1 = normal_towards(t1, t2);
    const Vector3d n2 = normal_towards(t2, t1 * -1);
    // Lines running straight on or turned back have parallel offsets, and no arc fits between them.
    const auto centre = crossing(first.startPoint() + n1 * r, t1, second.startPoint() + n2 * r, t2);
    if (!centre) {
        return {};
    }
    const Point3d t1_point = *centre - n1 * r;
    const Point3d t2_point = *centre - n2 * r;
    // A sharp turn needs more of each line than the radius: the arc has to start and end on them.
    if (first.endPoint().distanceTo(t1_point) > first.domain().length() ||
        second.startPoint().distanceTo(t2_point) > second.domain().length()) {
        return {};
    }
    const Point3d middle = *centre + (t1 - t2).normal() * r;
    CurveList result;
    result.push_back(qvx::geo::Line3d::create(first.startPoint(), t1_point, 0));
    result.push_back(qvx::geo::Arc3d::create(t1_point, t2_point, middle, 0));
    result.push_back(qvx::geo::Line3d::create(t2_point, second.endPoint(), 0));
    if (!result[0] || !result[1] || !result[2]) {
        return {};
    }
    return result;
}

std::unique_ptr<PolyCurve3d> fillet_base_curve(const BarmarkRenderer& renderer, double bend_radius) {
    const PolyCurve3d& base = renderer.base_curve();
    auto result = PolyCurve3d::create(0);
    CurveList list;
    for (int i = 0; i < base.size(); ++i) {
        list.push_back(copy_of(*base.at(i)));
    }
    std::vector<FilletRequest> requests = renderer.fillets();
    for (const FilletRequest& request : requests) {
        if (request.first < 0 || static_cast<std::size_t>(request.first) + 1 >= list.size()) {
            throw std::out_of_range("fillet of curve " + std::to_string(request.first) + " outside the bar's " +
                                    std::to_string(list.size()) + " curves");
        }
    }
    if (list.size() > 1) {
        // From the largest index down, so that an inserted arc never moves a corner still to be rounded.
        std::sort(requests.begin(), requests.end(),
                  [](const FilletRequest& a, const FilletRequest& b) { return a.first > b.first; });
        for (const FilletRequest& request : requests) {
            round_corner(list, static_cast<std::size_t>(request.first), request.radius);
        }
        for (std::size_t k = 0; k + 1 < list.size();) {
            k += round_corner(list, k, bend_radius) ? 2 : 1;
        }
    }
    for (auto& curve : list) {
        result->push_back(std::move(curve));
    }
    return result;
}

}  // namespace quorvex::model::cad::v1
