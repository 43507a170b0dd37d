#include "diagram/curve_data.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "qvx/geo/classes/curves2d.h"
#include "qvx/units/c_face.h"

namespace qvx::diagram {

namespace {

/// A cubic piece is sampled with at most this many inner points.
constexpr int max_subdivisions = 15;
/// How strongly the curvature coefficients call for inner points.
constexpr float curvature_weight = 200000.0f;

/// Inner points for a piece starting at `start`. The magnitudes are added, so that a2 and a3 of opposite
/// signs cannot cancel and draw a curved piece as a straight line.
int subdivisions(const CurveSegment& segment)
{
    float v = 0;
    if (segment.kind == CurveSegment::Cubic)
        v = std::fabs(segment.start.a3) * 15 + std::fabs(segment.start.a2);
    v = std::fabs(v * curvature_weight);
    if (std::isnan(v))
        return max_subdivisions;
    return static_cast<int>(std::min(float(max_subdivisions), std::max(0.0f, v)));
}

bool isFinite(const QVX_Point3d& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

bool isFinite(const QVX_G_SplinePoint& p)
{
    return std::isfinite(p.x) && std::isfinite(p.a0) && std::isfinite(p.a1) && std::isfinite(p.a2) &&
           std::isfinite(p.a3);
}

/// The points of `points` whose values are all finite, in order: the others cannot be drawn, and one would
/// make every coefficient of a spline through it NaN.
template <class P>
std::vector<P> finiteOnly(const std::vector<P>& points)
{
    std::vector<P> kept;
    std::copy_if(points.begin(), points.end(), std::back_inserter(kept), [](const P& p) { return isFinite(p); });
    return kept;
}

ValueBox boxOf(const std::vector<Point>& points)
{
    if (points.empty())
        return {};
    ValueBox box = ValueBox::fromPoints(points.front(), points.front());
    for (const Point& p : points)
        box = unite(box, ValueBox::fromPoints(p, p));
    return box;
}

/// The natural cubic spline through the points as spline points (x, y, b, c, d) in the distance from each x;
/// empty when two x coincide or the system is singular. Worked out in double, so that values near the float
/// limits do not overflow on the way.
std::vector<QVX_G_SplinePoint> naturalSpline(const std::vector<QVX_Point3d>& pts)
{
    const std::size_t count = pts.size();
    if (count < 2)
        return {};
    const std::size_t n = count - 1;
    const auto x = [&](std::size_t i) { return double(pts[i].x); };
    const auto y = [&](std::size_t i) { return double(pts[i].y); };
    std::vector<double> h(n);
    for (std::size_t i = 0; i < n; ++i) {
        h[i] = x(i + 1) - x(i);
        if (std::fabs(h[i]) < tolerance)
            return {};
    }
    std::vector<double> mu(count, 0), z(count, 0), c(count, 0);
    for (std::size_t i = 1; i < n; ++i) {
        const double alpha = 3 * (y(i + 1) - y(i)) / h[i] - 3 * (y(i) - y(i - 1)) / h[i - 1];
        const double l = 2 * (x(i + 1) - x(i - 1)) - h[i - 1] * mu[i - 1];
        if (std::fabs(l) < tolerance)
            return {};
        mu[i] = h[i] / l;
        z[i] = (alpha - h[i - 1] * z[i - 1]) / l;
    }
    std::vector<QVX_G_SplinePoint> result(count);
    result[n] = {pts[n].x, pts[n].y};
    for (std::size_t j = n; j-- > 0;) {
        c[j] = z[j] - mu[j] * c[j + 1];
        const double b = (y(j + 1) - y(j)) / h[j] - h[j] * (c[j + 1] + 2 * c[j]) / 3;
        const double d = (c[j + 1] - c[j]) / (3 * h[j]);
        result[j] = {pts[j].x, pts[j].y, float(b), float(c[j]), float(d)};
    }
    return result;
}

}  // namespace

void CurveSegment::sample(int mode)
{
    points.clear();
    if (mode == Straight) {
        points.push_back({start.x, start.a0});
        return;
    }
    const int n = subdivisions(*this);
    const float step = (end.x - start.x) / float(n + 1);
    const float offset = mode == AbsoluteCubic ? start.x : 0.0f;
    for (int i = 0; i <= n + 1; ++i) {
        const float e = float(i) * step;
        const float t = e + offset;
        const double y = ((double(start.a3) * t + start.a2) * t + start.a1) * t + start.a0;
        // A piece that leaves the float range there is left out where it does.
        if (std::isfinite(float(y)))
            points.push_back({start.x + e, float(y)});
    }
}

void CurveData::buildFromSplinePoints(const std::vector<QVX_G_SplinePoint>& given, int mode)
{
    const std::vector<QVX_G_SplinePoint> points = finiteOnly(given);
    segments.clear();
    single.reset();
    if (points.size() == 1) {
        single = Point{points[0].x, points[0].a0};
        return;
    }
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        CurveSegment segment;
        segment.kind = CurveSegment::Cubic;
        segment.start = points[i];
        segment.end = points[i + 1];
        segment.sample(mode);
        segments.push_back(std::move(segment));
    }
}

void CurveData::buildFromPoints(const std::vector<QVX_Point3d>& given, int mode)
{
    const std::vector<QVX_Point3d> points = finiteOnly(given);
    segments.clear();
    single.reset();
    if (points.size() == 1) {
        single = Point{points[0].x, points[0].y};
        return;
    }
    if (mode == Straight) {
        joinStraight(points);
    } else if (mode == NaturalSpline) {
        const std::vector<QVX_G_SplinePoint> spline = naturalSpline(points);
        // A spline through values near the float limits has coefficients beyond them, which its points cannot
        // hold: its points are joined straight instead, so that they are still drawn.
        if (std::all_of(spline.begin(), spline.end(), [](const QVX_G_SplinePoint& p) { return isFinite(p); }))
            buildFromSplinePoints(spline, 0);
        else
            joinStraight(points);
    }
}

void CurveData::joinStraight(const std::vector<QVX_Point3d>& points)
{
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        CurveSegment segment;
        segment.points = {{points[i].x, points[i].y}, {points[i + 1].x, points[i + 1].y}};
        segments.push_back(std::move(segment));
    }
}

void CurveData::buildFromFloats(const float* values, int count, int mode)
{
    std::vector<QVX_G_SplinePoint> points;
    points.reserve(static_cast<std::size_t>(count));  // a negative count is a length error here
    for (int i = 0; i < count; ++i) {
        const float* v = values + 5 * i;
        points.emplace_back(v[0], v[1], v[2], v[3], v[4]);
    }
    CurveData built;
    built.buildFromSplinePoints(points, mode);
    *this = std::move(built);
}

std::vector<Point> CurveData::polyline() const
{
    std::vector<Point> line;
    if (segments.empty()) {
        if (single)
            line.push_back(*single);
        return line;
    }
    for (const CurveSegment& segment : segments) {
        if (segment.points.empty())
            continue;
        auto first = segment.points.begin();
        if (!line.empty() && nearlyEqual(line.back(), *first))
            ++first;
        line.insert(line.end(), first, segment.points.end());
    }
    return line;
}

ValueBox CurveData::boundingBox() const
{
    if (segments.empty())
        return single ? ValueBox::fromPoints(*single, *single) : ValueBox{};
    ValueBox box;
    for (const CurveSegment& segment : segments)
        box = unite(box, boxOf(segment.points));
    return box;
}

std::unique_ptr<std::vector<ValuePoint>> SplineData::values()
{
    auto result = std::make_unique<std::vector<ValuePoint>>();
    for (const Point& p : curve_.polyline())
        result->push_back({p.x, p.y, 0, 0});
    return result;
}

void SplineData::valueRange(ValuePoint& min, ValuePoint& max)
{
    const ValueBox box = curve_.boundingBox();
    min = {box.minX, box.minY, 0, 0};
    max.x = box.maxX;
    max.y = box.maxY;
}

namespace {

int sideOf(const Point& p, float level)
{
    if (p.y - level >= tolerance)
        return SplitPart::Above;
    return nearlyEqual(p.y, level) ? SplitPart::On : SplitPart::Below;
}

Point crossingWithBase(const Point& from, const Point& to, const qvx::geo::Curve2d& base, float level)
{
    const qvx::geo::Line2d line({from.x, from.y}, {to.x, to.y});
    double s_line = 0;
    double s_base = 0;
    if (!line.intersect(base, s_line, s_base, qvx::geo::Curve2d::STANDARD))
        return {to.x, level};
    qvx::geo::Point2d at;
    qvx::geo::Vector2d tangent;
    line.eval(s_line, at, tangent, qvx::geo::Curve2d::STANDARD);
    return {static_cast<float>(at.x()), static_cast<float>(at.y())};
}

}  // namespace

std::vector<SplitPart> splitAtBase(const std::vector<Point>& polyline, const qvx::geo::Curve2d& base)
{
    std::vector<SplitPart> result;
    if (polyline.size() < 2)
        return result;
    const float level = static_cast<float>(base.startPoint().y());
    SplitPart current{{{polyline.front().x, level}}, SplitPart::On};
    for (std::size_t i = 0; i < polyline.size(); ++i) {
        const Point& p = polyline[i];
        const int side = sideOf(p, level);
        if (i > 0 && current.side != SplitPart::On && current.side != side) {
            const Point crossing = crossingWithBase(current.points.back(), p, base, level);
            current.points.push_back(crossing);
            result.push_back(current);
            current.points = {crossing};
        }
        current.side = side;
        current.points.push_back(p);
    }
    current.points.push_back({polyline.back().x, level});
    result.push_back(std::move(current));
    return result;
}

ValuePoint rescaled(const ValuePoint& point, int targetX, int targetY)
{
    ValuePoint result = point;
    if (point.unitX != 0 && targetX != 0) {
        result.x = point.x * (1 / qvx_q_unit_factor(targetX, point.unitX));
        result.unitX = targetX;
    }
    if (point.unitY != 0 && targetY != 0) {
        result.y = point.y * (1 / qvx_q_unit_factor(targetY, point.unitY));
        result.unitY = targetY;
    }
    return result;
}

}  // namespace qvx::diagram
