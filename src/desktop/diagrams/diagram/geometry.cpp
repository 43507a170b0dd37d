#include "diagram/geometry.h"

#include <algorithm>
#include <cmath>

#include "qvx/g/base_draw.h"

namespace qvx::diagram {

bool nearlyEqual(float a, float b) { return std::fabs(a - b) < tolerance; }

bool singleValue(float a, float b)
{
    // In double: the width of a range near the float limits is beyond them.
    return std::fabs(double(a) - b) <= tolerance * std::max(std::fabs(double(a)), std::fabs(double(b)));
}

bool atLeast(float a, float b) { return nearlyEqual(a, b) || a > b; }

bool isPositive(double v) { return v > 0 && !(std::fabs(v) < tolerance); }

bool nearlyEqual(const Point& a, const Point& b) { return nearlyEqual(a.x, b.x) && nearlyEqual(a.y, b.y); }

Point operator+(const Point& p, const qvx::geo::Vector2d& v)
{
    return {static_cast<float>(p.x + v.x()), static_cast<float>(p.y + v.y())};
}

Point operator-(const Point& p, const qvx::geo::Vector2d& v)
{
    return {static_cast<float>(p.x - v.x()), static_cast<float>(p.y - v.y())};
}

qvx::geo::Vector2d operator-(const Point& p, const Point& q)
{
    return {double(p.x) - double(q.x), double(p.y) - double(q.y)};
}

QVX_Point3d toPoint3d(const Point& p) { return {p.x, p.y, 0}; }

ValueBox ValueBox::fromValues(float x1, float x2, float y1, float y2) { return {x1, y1, x2, y2}; }

ValueBox ValueBox::fromPoints(const Point& p, const Point& q)
{
    return {std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)};
}

bool ValueBox::isValid() const
{
    const auto open_low = [](float v) { return v <= -unset_bound || nearlyEqual(v, -unset_bound); };
    const auto open_high = [](float v) { return v >= unset_bound || nearlyEqual(v, unset_bound); };
    return !open_low(minX) && !open_low(minY) && !open_high(maxX) && !open_high(maxY);
}

float ValueBox::width() const { return std::fabs(maxX - minX); }

float ValueBox::height() const { return std::fabs(maxY - minY); }

bool ValueBox::contains(const Point& p) const
{
    return atLeast(p.x, minX) && atLeast(maxX, p.x) && atLeast(p.y, minY) && atLeast(maxY, p.y);
}

ValueBox unite(const ValueBox& a, const ValueBox& b)
{
    if (!a.isValid())
        return b.isValid() ? b : ValueBox{};
    if (!b.isValid())
        return a;
    return {std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX),
            std::max(a.maxY, b.maxY)};
}

Overhang overhang(const ValueBox& outer, const ValueBox& box)
{
    return {std::max(0.0f, box.minX - outer.minX), std::max(0.0f, outer.maxX - box.maxX),
            std::max(0.0f, outer.maxY - box.maxY), std::max(0.0f, box.minY - outer.minY)};
}

namespace {

/// A vertical segment at x: beside the box it crosses nothing, else the y values decide.
std::vector<Point> verticalCrossings(const Point& p, const Point& q, const ValueBox& box)
{
    const float x = p.x;
    if (!atLeast(x, box.minX) || !atLeast(box.maxX, x))
        return {};
    const Point low{x, box.minY};
    const Point high{x, box.maxY};
    const bool p_in = box.contains(p);
    const bool q_in = box.contains(q);
    if (p_in && q_in)
        return {};
    if (p_in != q_in) {
        const Point& outside = p_in ? q : p;
        return {atLeast(box.minY, outside.y) ? low : high};
    }
    if (atLeast(box.minY, p.y)) {
        if (atLeast(box.minY, q.y)) {
            if (nearlyEqual(p.y, box.minY) || nearlyEqual(q.y, box.minY))
                return {low};
            return {};
        }
        return {low, high};
    }
    if (atLeast(q.y, box.minY)) {
        if (nearlyEqual(p.y, box.maxY) || nearlyEqual(q.y, box.maxY))
            return {high};
        return {};
    }
    return {low, high};
}

}  // namespace

std::vector<Point> crossings(const Point& p, const Point& q, const ValueBox& box)
{
    if (nearlyEqual(p, q))
        return {};
    if (nearlyEqual(p.x, q.x))
        return verticalCrossings(p, q, box);

    // Measured from p in double: a steep segment far from the origin keeps its crossings, where a line
    // y = m x + c in floats loses them to the rounding of c.
    const double dx = double(q.x) - double(p.x);
    const double dy = double(q.y) - double(p.y);
    const double m = dy / dx;
    const auto yAt = [&](float x) { return static_cast<float>(p.y + (double(x) - p.x) * m); };
    const auto xAt = [&](float y) { return static_cast<float>(p.x + (double(y) - p.y) * (dx / dy)); };
    const ValueBox span = ValueBox::fromPoints(p, q);
    std::vector<Point> result;
    const auto take = [&](const Point& candidate) {
        if (box.contains(candidate) && span.contains(candidate))
            result.push_back(candidate);
    };
    take({box.minX, yAt(box.minX)});
    take({box.maxX, yAt(box.maxX)});
    // Only a level segment has no single top or bottom crossing: one that rises by less than the tolerance
    // per unit over a long span still crosses them.
    if (result.size() == 2 || dy == 0)
        return result;
    take({xAt(box.maxY), box.maxY});
    take({xAt(box.minY), box.minY});
    return result;
}

SegmentScope::SegmentScope(CQvxBaseDraw* target, const QString& name) : target_(target)
{
    target_->openSegment(name.toUtf8().constData());
}

SegmentScope::~SegmentScope() { target_->closeSegment(); }

}  // namespace qvx::diagram
