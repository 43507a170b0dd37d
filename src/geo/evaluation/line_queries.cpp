// Small queries on one line item.

#include "qvx/geo/evaluation/line_queries.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "evaluation/line_geometry.h"
#include "qvx/geo/evaluation/conventions.h"
#include "qvx/geo/evaluation/line_evaluation.h"

namespace qvx::geo {

namespace {

/// A domain shorter than this is a point. A single-precision constant.
constexpr double point_domain = static_cast<double>(1.0e-10f);

/// The item evaluated at `station` with the default options.
LinePoint evaluated(const Line& item, double station, const LineRequest& request) {
    LinePoint result;
    QDB_GEO_GAXIS8(view_line(&item), Options(), station, request, result);
    return result;
}

}  // namespace

int GLN_SECONDARY_INDEX(const Line& item, int number) {
    const auto found = std::find_if(item.sec.begin(), item.sec.end(),
                                    [number](const SecondaryAxis& axis) { return axis.id == number; });
    return found == item.sec.end() ? 0 : static_cast<int>(found - item.sec.begin()) + 1;
}

bool GLN_ISSTRAIGHT(const Line& item) {
    return item.type == line_type::straight;
}

bool GLN_ISCIRCLE(const Line& item) {
    const Line& geometry = chain_end(item);
    if (geometry.type > line_type::arcs || geometry.geo.empty()) {
        return false;
    }
    const double radius = geometry.geo.front().radius;
    return radius != 0 && std::all_of(geometry.geo.begin(), geometry.geo.end(),
                                      [radius](const LineSegment& segment) { return segment.radius == radius; });
}

double GLN_SMIN(const Line& item) {
    return item.smin;
}

double GLN_SMAX(const Line& item) {
    return item.smax;
}

Vec3 GLN_XYZA(const Line& item) {
    return item.geo.empty() ? evaluated(item, item.smin, {}).point : item.geo.front().p0;
}

Vec3 GLN_XYZE(const Line& item) {
    return item.geo.empty() ? evaluated(item, item.smax, {}).point : item.geo.back().p1;
}

Vec3 GLN_DXYZA(const Line& item) {
    return item.geo.empty() ? evaluated(item, item.smin, {.tangent = true}).tangent : item.geo.front().t0;
}

Vec3 GLN_DXYZE(const Line& item) {
    return item.geo.empty() ? evaluated(item, item.smax, {.tangent = true}).tangent : item.geo.back().t1;
}

Vec3 GLN_TNORM(const Line& item) {
    return item.tnorm;
}

ItemBox GLN_CBOX(const Line& item) {
    return item.cbox;
}

BoxCorners GLN_EBOX(const Line& item) {
    const ItemBox& box = item.cbox;
    return {box.centre - box.half_extents, box.centre + box.half_extents};
}

BoxCube GLN_SBOX(const Line& item) {
    const Vec3& half = item.cbox.half_extents;
    double largest = -std::numeric_limits<double>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        largest = std::max(largest, half[axis]);
    }
    return {largest, item.cbox.centre};
}

double GLN_AL(const Line& item) {
    // One view for both ends, so that the running segment lengths are summed once.
    const LineView line = view_line(&item);
    LinePoint start;
    LinePoint end;
    QDB_GEO_GAXIS8(line, Options(), item.smin, {.length = true}, start);
    QDB_GEO_GAXIS8(line, Options(), item.smax, {.length = true}, end);
    return std::fabs(end.length - start.length);
}

int GLN_EVAL_STRAIGHT(const Line& item, double station, Vec3& point, Vec3& tangent) {
    if (item.geo.empty()) {
        return eval_code::failed;
    }
    const LineSegment& segment = item.geo.front();
    const double a = item.smin;
    const double b = item.smax;
    if (std::fabs(b - a) > point_domain) {
        point = straight_point(segment.p0, segment.p1, a, b, station);
        tangent = segment.t0;
    } else {
        point = segment.p0;
        tangent = {};
    }
    return eval_code::done;
}

}  // namespace qvx::geo
