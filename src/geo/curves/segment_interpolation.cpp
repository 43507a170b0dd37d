// A line of cubic spans through points, with corner arcs and straight pieces laid through chosen points.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "curves/local_tangents.h"
#include "curves/nurbs_geometry.h"
#include "qvx/geo/curves/line_interpolation.h"
#include "qvx/geo/curves/nurbs_lines.h"
#include "qvx/geo/numeric/vector_algebra.h"

namespace qvx::geo {
namespace {

constexpr int cubic_span = 3;
constexpr int corner_piece = 1;
constexpr double equal_parameters = 1.0e-8f;
constexpr double no_tangent = 1.0e-10f;
constexpr double no_radius = 1.0e-10f;
constexpr double straight_radius = 1.0e10f;
constexpr double no_length = 1.0e-8f;
constexpr double in_line = 1.0e-6f;

enum class Corner { none, placed, failed };

// The data of the points: positions, parameters and tangents.
struct Stations {
    std::vector<Vec3> points;
    std::vector<double> u;
    std::vector<Vec3> tangents;
    int count() const { return static_cast<int>(points.size()); }
};

// The tangents still missing, or false for a division by a parameter step of zero.
bool complete_tangents(Stations& s, bool rescale_given) {
    const int n = s.count();
    for (int k = 1; k + 1 < n; ++k) {
        const std::size_t i = static_cast<std::size_t>(k);
        const double d0 = s.u[i] - s.u[i - 1];
        const double d1 = s.u[i + 1] - s.u[i];
        if (std::abs(d0) < equal_parameters || std::abs(d1) < equal_parameters) {
            continue;
        }
        Vec3& tangent = s.tangents[i];
        if (length(tangent) > no_tangent) {
            if (rescale_given) {
                const double speed =
                    0.5 * length(s.points[i] - s.points[i - 1]) / d0 + 0.5 * length(s.points[i + 1] - s.points[i]) / d1;
                tangent = over_length(tangent) * speed;
            }
        } else {
            tangent = curves::parabola_tangent(s.points[i - 1], s.points[i], s.points[i + 1], d0, d1);
        }
    }
    const std::size_t last = static_cast<std::size_t>(n - 1);
    const struct { std::size_t end, inner; } ends[] = {{0, 1}, {last, last - 1}};
    for (const auto& [end, inner] : ends) {
        if (length(s.tangents[end]) >= no_tangent) {
            continue;
        }
        const double d = end == 0 ? s.u[1] - s.u[0] : s.u[end] - s.u[inner];
        if (std::abs(d) < equal_parameters) {
            return false;
        }
        const Vec3 chord = end == 0 ? s.points[1] - s.points[0] : s.points[end] - s.points[inner];
        // Where the handles are bounded, the end span is laid with its inner tangent within its chord; a natural
        // end through the longer one would start off backwards and run before its end point.
        const Vec3 neighbour =
            rescale_given ? curves::within_chord(s.tangents[inner], d, length(chord)) : s.tangents[inner];
        s.tangents[end] = 1.5 * (chord / d) - 0.5 * neighbour;
    }
    return true;
}

// The neighbourhood of point m (from 0) that a corner segment replaces.
struct CornerPoint {
    const Stations& s;
    int m;
    double radius;
    double before_length;
    double after_length;

    std::size_t index() const { return static_cast<std::size_t>(m); }
    bool before() const { return m >= 1; }
    bool after() const { return m + 1 < s.count(); }
    const Vec3& point() const { return s.points[index()]; }
    const Vec3& tangent() const { return s.tangents[index()]; }
};

// A straight piece along the point's tangent, from `before_length` before the point to `after_length` after it.
Corner straight_corner(const CornerPoint& c, LineSegment& w) {
    if (c.before_length < no_length && c.after_length < no_length) {
        return Corner::none;
    }
    // A length below nothing is none: the piece still passes through its point.
    const double before_length = std::max(c.before_length, 0.0);
    const double after_length = std::max(c.after_length, 0.0);
    const double speed = length(c.tangent());
    if (speed == 0) {
        return Corner::failed;
    }
    if (c.before()) {
        w.p0 = c.point() - c.tangent() * (before_length / speed);
    }
    if (c.after()) {
        w.p1 = c.point() + c.tangent() * (after_length / speed);
    }
    w.type = corner_piece;
    w.radius = 0;
    w.du = length(w.p1 - w.p0);
    return Corner::placed;
}

// The arc of the corner's radius tangent at the point, turning towards the neighbours, each side at most half
// its chord long.
Corner arc_corner(const CornerPoint& c, LineSegment& w) {
    const Vec3& point = c.point();
    const Vec3 incoming = c.before() ? point - c.s.points[c.index() - 1] : c.tangent();
    const Vec3 outgoing = c.after() ? c.s.points[c.index() + 1] - point : c.tangent();
    Vec3 normal = cross(outgoing, incoming);
    if (length(normal) < in_line) {
        return Corner::none;
    }
    const double speed = length(c.tangent());
    if (speed == 0) {
        return Corner::failed;
    }
    normal = normal / length(normal);
    const double radius = c.radius;
    const Vec3 e1 = c.tangent() / speed;
    const Vec3 e2 = cross(normal, e1);
    const Vec3 centre = point - radius * e2;
    double angle_before = 0;
    double angle_after = 0;
    if (c.before()) {
        angle_before = c.before_length > 0 ? c.before_length / radius : QDB_GEOX_DANGLE(e1, incoming);
        angle_before = std::min(angle_before, 0.5 * length(incoming) / radius);
        w.p0 = centre + radius * (std::cos(angle_before) * e2 - std::sin(angle_before) * e1);
        w.t0 = std::cos(angle_before) * e1 + std::sin(angle_before) * e2;
    }
    if (c.after()) {
        angle_after = c.after_length > 0 ? c.after_length / radius : QDB_GEOX_DANGLE(outgoing, e1);
        angle_after = std::min(angle_after, 0.5 * length(outgoing) / radius);
        w.p1 = centre + radius * (std::cos(angle_after) * e2 + std::sin(angle_after) * e1);
        w.t1 = std::cos(angle_after) * e1 - std::sin(angle_after) * e2;
    }
    w.type = corner_piece;
    w.radius = radius;
    w.du = (angle_before + angle_after) * radius;
    return Corner::placed;
}

// The corner's stations, on the parameter scale of its neighbours in proportion to the distances, and its end
// tangents scaled to them.
Corner station_corner(const CornerPoint& c, LineSegment& w) {
    const std::size_t i = c.index();
    if (c.after()) {
        const double p = length(w.p1 - c.point());
        const double q = length(c.s.points[i + 1] - w.p1);
        if (p + q == 0) {
            return Corner::failed;
        }
        w.s1 = c.s.u[i] + p / (p + q) * (c.s.u[i + 1] - c.s.u[i]);
    }
    if (c.before()) {
        const double p = length(w.p0 - c.s.points[i - 1]);
        const double q = length(c.point() - w.p0);
        if (p + q == 0) {
            return Corner::failed;
        }
        w.s0 = c.s.u[i] - q / (p + q) * (c.s.u[i] - c.s.u[i - 1]);
    }
    if (w.s1 == w.s0 || length(w.t0) == 0 || length(w.t1) == 0) {
        return Corner::failed;
    }
    if (c.before()) {
        w.t0 = w.t0 / length(w.t0) * (w.du / (w.s1 - w.s0));
    }
    if (c.after()) {
        w.t1 = w.t1 / length(w.t1) * (w.du / (w.s1 - w.s0));
    }
    return Corner::placed;
}

// Places in `w` the corner segment of point m (from 0) given by its corner column: radius R, the lengths
// before and after the point. Without one, `w` ends at the point, where the next span starts.
Corner corner_segment(const Stations& s, int m, const double* corner, LineSegment& w) {
    const CornerPoint c{s, m, corner[0], corner[1], corner[2]};
    if (c.radius < no_radius) {
        return Corner::none;
    }
    w.s0 = w.s1 = s.u[c.index()];
    w.p0 = w.p1 = c.point();
    w.t0 = w.t1 = c.tangent();
    const Corner shape = c.radius > straight_radius ? straight_corner(c, w) : arc_corner(c, w);
    return shape == Corner::placed ? station_corner(c, w) : shape;
}

std::optional<std::vector<LineSegment>> spans_and_corners(const Stations& s, const std::optional<PointList>& corners) {
    std::vector<LineSegment> segments;
    LineSegment w;
    w.s1 = s.u[0];
    w.p1 = s.points[0];
    w.t1 = s.tangents[0];
    auto corner_at = [&](int m) { return corners ? corner_segment(s, m, corners->column(m), w) : Corner::none; };
    Corner corner = corner_at(0);
    if (corner == Corner::failed) {
        return std::nullopt;
    }
    if (corner == Corner::placed) {
        segments.push_back(w);
    }
    for (int k = 1; k < s.count(); ++k) {
        w.s0 = w.s1;
        w.p0 = w.p1;
        w.t0 = w.t1;
        w.s1 = s.u[static_cast<std::size_t>(k)];
        w.p1 = s.points[static_cast<std::size_t>(k)];
        w.t1 = s.tangents[static_cast<std::size_t>(k)];
        w.type = cubic_span;
        w.radius = 0;
        w.du = length(w.p1 - w.p0);
        segments.push_back(w);
        corner = corner_at(k);
        if (corner == Corner::failed) {
            return std::nullopt;
        }
        if (corner == Corner::placed) {
            // The span ends where the corner begins; the next one starts where it ends.
            LineSegment& span = segments.back();
            span.s1 = w.s0;
            span.p1 = w.p0;
            span.t1 = w.t0;
            span.du = length(span.p1 - span.p0);
            segments.push_back(w);
        }
    }
    return segments;
}

// Keeps the handles of every cubic span within its chord, where the tangents' speeds are the interpolation's own.
void bound_handles(std::vector<LineSegment>& segments) {
    for (LineSegment& span : segments) {
        if (span.type != cubic_span) {
            continue;
        }
        const double step = span.s1 - span.s0;
        const double chord = length(span.p1 - span.p0);
        span.t0 = curves::within_chord(span.t0, step, chord);
        span.t1 = curves::within_chord(span.t1, step, chord);
    }
}

// True when the corner pieces on each chord stay apart: the piece after a point and the piece before the next
// reach no further together along the chord than it is long. A straight piece reaching past the next point, and
// pieces reaching over each other, leave the span between them running back, so the line folds over itself.
// Pieces leaving the chord at an angle reach along it only as far as they go its way. Pieces that only meet
// leave a span of no length, which may differ from a point by rounding.
bool corner_pieces_apart(const Stations& s, const std::vector<LineSegment>& segments) {
    constexpr double rounding = 64 * std::numeric_limits<double>::epsilon();
    std::size_t k = 0;
    for (const LineSegment& span : segments) {
        if (span.type != cubic_span) {
            continue;
        }
        const Vec3& from = s.points[k];
        const Vec3& to = s.points[k + 1];
        ++k;
        const double chord = length(to - from);
        const Vec3 way = chord > 0 ? (to - from) / chord : Vec3{};
        const double reach = dot(span.p0 - from, way) + dot(to - span.p1, way);
        // Rounding is that of the largest coordinate taken: a long piece at a steep angle ends far off the chord.
        const double scale = std::max({chord, length(from), length(to), length(span.p0), length(span.p1)});
        if (reach - chord > rounding * scale) {
            return false;
        }
    }
    return true;
}

}  // namespace

GeoStatus QDB_GEO_GLN_LOCALINTER2(Line& line, int flags, const PointList& points, const PointList& tangents,
                                  std::optional<std::span<const double>> parameters, std::optional<PointList> corners) {
    Line& target = chain_end(line);
    if (points.rows < 3 || tangents.rows < 3 || (corners && corners->rows < 3)) {
        return GeoStatus::failed;
    }
    int n = std::min(points.columns(), tangents.columns());
    if (corners && corners->columns() >= 1) {
        n = std::min(n, corners->columns());
    }
    if (parameters && !parameters->empty()) {
        n = std::min(n, static_cast<int>(parameters->size()));
    }
    if (corners && corners->columns() < n) {
        corners.reset();
    }
    // Every row of the points takes part in their distances; of the tangents and corners only x, y and z are read.
    if (n < 2 || !leading_rows_finite(points, points.rows, n) || !xyz_finite(tangents, n) ||
        (corners && !xyz_finite(*corners, n)) || !used_values_finite(parameters, n)) {
        return GeoStatus::failed;
    }
    Stations s;
    for (int k = 0; k < n; ++k) {
        s.points.push_back(load3(points.column(k)));
        s.tangents.push_back(load3(tangents.column(k)));
    }
    s.u = parameters && !parameters->empty() ? std::vector<double>(parameters->begin(), parameters->begin() + n)
                                             : curves::centripetal_parameters(points, n);
    const bool rescale_given = (flags & line_interpolation::rescale_given_tangents) != 0;
    if (!curves::parameters_follow_points(points, s.u, n) || !complete_tangents(s, rescale_given)) {
        return GeoStatus::failed;
    }
    auto segments = spans_and_corners(s, corners);
    if (segments && rescale_given) {
        bound_handles(*segments);
    }
    // Points of extreme size can overflow a span's length or station, and such a line cannot be evaluated.
    if (!segments || !std::ranges::all_of(*segments, [](const LineSegment& segment) { return is_finite(segment); }) ||
        !corner_pieces_apart(s, *segments)) {
        return GeoStatus::failed;
    }
    target.cpt = {};
    target.cpt_rows = 0;
    target.knot = {};
    target.nseg = static_cast<int>(segments->size());
    target.type = cubic_span;
    target.plane = 0;
    target.degree = 0;
    target.smin = segments->front().s0;
    target.smax = segments->back().s1;
    target.geo = std::move(*segments);
    QDB_GEO_GLN_UPDATEBBOX(target);
    return GeoStatus::ok;
}

}  // namespace qvx::geo
