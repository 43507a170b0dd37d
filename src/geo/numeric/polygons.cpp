#include "qvx/geo/numeric/polygons.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

#include "qvx/geo/numeric/vector_algebra.h"

namespace qvx::geo {
namespace {

constexpr double default_tolerance = 1e-12f;
// An edge subtends an angle within this of pi when the point lies on it: 0.01 pi.
constexpr double on_edge_deviation = 0.031415925833697254;
// Angle sums below this in magnitude (0.4 pi) mean the point is outside.
constexpr double outside_angle_sum = 1.2566370801612687;
constexpr double shortest_normal = 1e-12f;

// The sums of Newell's method over the closed loop.
Vec3 newell_sums(std::span<const Vec3> vertices) {
    Vec3 sums;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vec3& a = vertices[i];
        const Vec3& b = vertices[(i + 1) % vertices.size()];
        sums.x += (a.y - b.y) * (a.z + b.z);
        sums.y += (a.z - b.z) * (a.x + b.x);
        sums.z += (a.x - b.x) * (a.y + b.y);
    }
    return sums;
}

// Newell's sums and the exponent of the power of two they are to be taken by. Where the products overflow or
// vanish, for a polygon however large or small, they are taken of the vertices scaled by one power of two that
// brings the largest coordinate near 1, which gives the same sums, bit for bit, where they do not.
ScaledVector<double> newell_normal(std::span<const Vec3> vertices) {
    if (const Vec3 sums = newell_sums(vertices); in_ordinary_range(squared_length(sums))) {
        return {sums, 0};
    }
    double largest = 0;
    for (const Vec3& v : vertices) {
        largest = std::max({largest, std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
    }
    const int shift = largest > 0 && std::isfinite(largest) ? binary_exponent(largest) : 0;
    std::vector<Vec3> scaled;
    scaled.reserve(vertices.size());
    for (const Vec3& v : vertices) {
        scaled.push_back(times_power_of_two(v, -shift));
    }
    return {newell_sums(scaled), 2 * shift};
}

// The side of a point at `offset` from an edge's start, and the tolerance it is compared with. Where the product
// overflows or vanishes, in a polygon however large or small, both are taken at the scale of the edge and the
// offset each scaled by its power of two, which gives the same comparisons where it does not.
std::pair<double, double> side_of(const Vec3& edge, const Vec3& offset, double limit) {
    if (const double side = edge.x * offset.y - offset.x * edge.y; in_ordinary_range(side)) {
        return {side, limit};
    }
    const ScaledVector<double> e = scaled_near_one(edge);
    const ScaledVector<double> o = scaled_near_one(offset);
    return {e.v.x * o.v.y - o.v.x * e.v.y, times_power_of_two(limit, -(e.exponent + o.exponent))};
}

// An edge from `a` to `b` and the offset of a point from `a`, both scaled by 2^-exponent. Near the top of the range
// the difference of two numbers can exceed every number; both are then taken of the halved coordinates, which is
// exact, and elsewhere as they stand.
struct EdgeAndOffset {
    Vec3 edge;
    Vec3 offset;
    int exponent = 0;
};

EdgeAndOffset edge_and_offset(const Vec2& a, const Vec2& b, const Vec2& point) {
    const Vec3 edge{b.x - a.x, b.y - a.y, 0};
    const Vec3 offset{point.x - a.x, point.y - a.y, 0};
    if (is_finite(edge) && is_finite(offset)) {
        return {edge, offset, 0};
    }
    const auto half = [](double x) { return x / 2; };
    return {Vec3{half(b.x) - half(a.x), half(b.y) - half(a.y), 0},
            Vec3{half(point.x) - half(a.x), half(point.y) - half(a.y), 0}, 1};
}

// The offset of a single-precision vertex from the point, scaled where its length would overflow or vanish.
// Where the difference itself exceeds every single-precision number it is taken in double precision.
ScaledVector<float> vertex_offset(const Vec2f& vertex, const Vec2f& point) {
    const Vec3f raw{vertex.x - point.x, vertex.y - point.y, 0};
    if (in_ordinary_range(squared_length(raw))) {
        return {raw, 0};
    }
    const Vec3 wide{double{vertex.x} - double{point.x}, double{vertex.y} - double{point.y}, 0};
    if (is_finite(raw) || !is_finite(wide)) {
        return scaled_near_one(raw);
    }
    const ScaledVector<double> scaled = scaled_near_one(wide);
    return {convert<float>(scaled.v), scaled.exponent};
}

// Loops that cancel to this part of the area they enclose leave Newell's normal to the vertices' noise off their
// plane: a bow tie whose corners lie a ten-thousandth of its size off the plane turned its normal into the plane.
constexpr double cancelled_area_fraction = 1e-3;

// A bound on the rounding of a sum of `terms` terms of the magnitudes that add up to `magnitude`.
double rounding_of_sum(std::size_t terms, double magnitude) {
    return 8.0 * static_cast<double>(terms) * std::numeric_limits<double>::epsilon() * magnitude;
}

// The normal whose largest component picks the plane a spatial polygon is projected onto: Newell's. A polygon
// that crosses itself can enclose as much area turning one way as the other (a bow tie, or a spike out and
// back), and Newell's sums, its net area, then cancel to nothing, to their rounding or to the vertices' noise off
// the plane, which would project it onto a line. Its plane is then that of its largest triangle of the fan from the
// first vertex or of two edges that meet; one with none of area (all its vertices on a line) keeps Newell's.
Vec3 projection_normal(std::span<const Vec3> vertices) {
    const Vec3 newell = newell_normal(vertices).v;
    const std::size_t n = vertices.size();
    if (n < 3) {
        return newell;
    }
    Vec3 net;
    Vec3 largest;
    double gross = 0;
    const auto consider = [&](const Vec3& triangle) {
        if (squared_length(triangle) > squared_length(largest)) {
            largest = triangle;
        }
    };
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const Vec3 fan = cross(vertices[i] - vertices[0], vertices[i + 1] - vertices[0]);
        net = net + fan;
        gross += length(fan);
        consider(fan);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3& a = vertices[i];
        const Vec3& b = vertices[(i + 1) % n];
        consider(cross(b - a, vertices[(i + 2) % n] - b));
    }
    // Comparisons with a NaN, of a polygon beyond the range of its differences, keep Newell's normal.
    const bool cancelled = length(net) <= std::max(rounding_of_sum(n, gross), cancelled_area_fraction * gross);
    return cancelled && squared_length(largest) > 0 && is_finite(largest) ? largest : newell;
}

// The normal of a plane through a polygon whose vertices all lie on one line (it encloses nothing) and through
// the point: the projection onto it keeps the line a line and a point beside it beside it. A point on the line
// takes a plane through the line along the axis the line runs least along. Zero for a polygon of one point.
Vec3 plane_through_line_and(const Vec3& point, std::span<const Vec3> vertices) {
    Vec3 direction;
    for (const Vec3& vertex : vertices) {
        if (squared_length(vertex - vertices[0]) > squared_length(direction)) {
            direction = vertex - vertices[0];
        }
    }
    if (const Vec3 beside = cross(direction, point - vertices[0]); squared_length(beside) > 0) {
        return beside;
    }
    int least = 0;
    for (int axis = 1; axis < 3; ++axis) {
        if (std::fabs(direction[axis]) < std::fabs(direction[least])) {
            least = axis;
        }
    }
    Vec3 along_least;
    along_least[least] = 1;
    return cross(direction, along_least);
}

}  // namespace

int QDB_GEOX_DPTINPOLY2D(const Vec2& point, std::span<const Vec2> vertices, std::optional<double> tolerance) {
    // An edge to a vertex that is no number crosses nothing, so the edges left could wind about the point.
    const auto finite = [](const Vec2& p) { return std::isfinite(p.x) && std::isfinite(p.y); };
    if (!finite(point) || !std::ranges::all_of(vertices, finite)) {
        return polygon_result::outside;
    }
    const double limit = tolerance ? *tolerance : default_tolerance;
    int winding = 0;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vec2& a = vertices[i];
        const Vec2& b = vertices[(i + 1) % vertices.size()];
        const EdgeAndOffset scaled = edge_and_offset(a, b, point);
        const double edge_limit = times_power_of_two(limit, -scaled.exponent);
        if (std::fabs(scaled.edge.x) <= edge_limit && std::fabs(scaled.edge.y) <= edge_limit) {
            continue;
        }
        const auto [side, bound] =
            side_of(scaled.edge, scaled.offset, times_power_of_two(limit, -2 * scaled.exponent));
        if (std::fabs(side) <= bound) {
            return static_cast<int>(i) + 1;
        }
        if (a.y <= point.y) {
            if (b.y > point.y && side > bound) {
                ++winding;
            }
        } else if (b.y <= point.y && side < -bound) {
            --winding;
        }
    }
    return winding != 0 ? polygon_result::inside : polygon_result::outside;
}

int QDB_GEOX_DPTINPOLY3D(const Vec3& point, std::span<const Vec3> vertices, std::optional<double> tolerance) {
    Vec3 normal = projection_normal(vertices);
    if (squared_length(normal) == 0 && !vertices.empty()) {
        normal = plane_through_line_and(point, vertices);
    }
    // The coordinate the projection drops would hide a point that is no point; a normal that is none, from a
    // vertex that is none, would choose the plane at random.
    if (!is_finite(point) || !is_finite(normal)) {
        return polygon_result::outside;
    }
    int dropped = 0;
    for (int axis = 1; axis < 3; ++axis) {
        if (std::fabs(normal[axis]) > std::fabs(normal[dropped])) {
            dropped = axis;
        }
    }
    const int first = dropped == 0 ? 1 : 0;
    const int second = dropped == 2 ? 1 : 2;
    std::vector<Vec2> projected;
    projected.reserve(vertices.size());
    for (const Vec3& vertex : vertices) {
        projected.push_back({vertex[first], vertex[second]});
    }
    return QDB_GEOX_DPTINPOLY2D({point[first], point[second]}, projected, tolerance);
}

int QDB_GEOX_PTINPOLY(const Vec2f& point, std::span<const Vec2f> vertices, float tolerance) {
    if (vertices.size() < 2) {
        return polygon_result::outside;
    }
    // The walk starts at the first vertex not within the tolerance of the point, so that no angle is taken
    // from a null vector.
    // Offsets whose lengths would overflow or vanish are taken scaled by their powers of two, however large or
    // small the polygon; the angles, ratios of their products, are the same bit for bit.
    std::size_t start = 0;
    auto offset = [&](std::size_t i) { return vertex_offset(vertices[i], point); };
    auto distance = [](const ScaledVector<float>& v) { return times_power_of_two(length(v.v), v.exponent); };
    while (start + 1 < vertices.size() && distance(offset(start)) < tolerance) {
        ++start;
    }
    ScaledVector<float> d = offset(start);
    float angle_sum = 0;
    int on_edge = 0;
    double closest = std::numeric_limits<float>::max();
    for (std::size_t i = start + 1; i < vertices.size(); ++i) {
        const ScaledVector<float> e = offset(i);
        if (distance(e) < tolerance) {
            continue;
        }
        const float lengths = length(d.v) * length(e.v);
        const float angle =
            std::atan2((d.v.x * e.v.y - d.v.y * e.v.x) / lengths, (d.v.x * e.v.x + d.v.y * e.v.y) / lengths);
        const double deviation = std::fabs(std::fabs(double{angle}) - std::numbers::pi);
        if (deviation < closest && deviation < on_edge_deviation) {
            on_edge = static_cast<int>(i);  // the edge that ends at vertex i + 1, counted from 1
        }
        angle_sum += angle;
        closest = std::min(closest, deviation);
        d = e;
    }
    // A point or vertex that is no number makes the sum none, which lies in no polygon.
    if (std::isnan(angle_sum) || std::fabs(angle_sum) < outside_angle_sum) {
        return on_edge <= 1 ? polygon_result::outside : -on_edge;
    }
    return on_edge;
}

Vec3 QDB_GEOX_DPOLYNORM3D(std::span<const Vec3> vertices) {
    const ScaledVector<double> sums = newell_normal(vertices);
    // The sums of a long narrow polygon, scaled by its length, may be too small to square.
    if (times_power_of_two(length_in_range(sums.v), sums.exponent) > shortest_normal) {
        return over_length(sums.v);
    }
    return times_power_of_two(sums.v, sums.exponent);
}

}  // namespace qvx::geo
