// Piecewise cubic Bezier functions of one variable.

#include "qvx/geo/classes/scalar_function.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace qvx::math {

namespace {

/// Abscissae closer than this are one.
constexpr double same_abscissa = 1e-12;
/// Neighbours closer than this give no slope estimate.
constexpr double shortest_slope_interval = 1e-6;
/// The inner ordinates of a jump lie at these fractions (as they always have, not 2/3 and 1/3).
constexpr double jump_near = 0.666;
constexpr double jump_far = 0.334;

using SupportingPoint = SegmentalBezierFunction::SupportingPoint;

/// The slope at the middle of three points, each difference divided by its own interval and the two weighted
/// by the other interval's share; 0 when either interval is shorter than 1e-6.
double estimatedSlope(const SupportingPoint& a, const SupportingPoint& b, const SupportingPoint& c) {
    const double h1 = b.x_value - a.x_value;
    const double h2 = c.x_value - b.x_value;
    if (std::abs(h1) < shortest_slope_interval || std::abs(h2) < shortest_slope_interval) {
        return 0;
    }
    const double lambda = h1 / (c.x_value - a.x_value);
    return (1 - lambda) * (b.y_value - a.y_value) / h1 + lambda * (c.y_value - b.y_value) / h2;
}

double bezier(double p0, double p1, double p2, double p3, double t) {
    const double a = p0 + t * (p1 - p0);
    const double b = p1 + t * (p2 - p1);
    const double c = p2 + t * (p3 - p2);
    const double d = a + t * (b - a);
    const double e = b + t * (c - b);
    return d + t * (e - d);
}

/// Whether no break point lies 1e-12 or more below an earlier one. Steps back within the tolerance are one
/// abscissa, but they may not add up to more: the search for a segment needs the break points sorted. The
/// step is measured as a difference, since far from 0 subtracting 1e-12 leaves the highest point as it is.
bool sorted_within_tolerance(const std::vector<double>& x) {
    double highest = -std::numeric_limits<double>::infinity();
    for (const double value : x) {
        if (highest - value >= same_abscissa) {
            return false;
        }
        highest = std::max(highest, value);
    }
    return true;
}

/// Whether every break point, every segment's width and every ordinate is a finite double, so that no value of
/// the function is NaN for an input within its range.
bool representable(const std::vector<double>& x, const std::vector<double>& y) {
    const auto finite = [](double v) { return std::isfinite(v); };
    for (std::size_t k = 0; k + 1 < x.size(); ++k) {
        if (!std::isfinite(x[k + 1] - x[k])) {
            return false;
        }
    }
    return std::all_of(x.begin(), x.end(), finite) && std::all_of(y.begin(), y.end(), finite);
}

}  // namespace

std::unique_ptr<SegmentalBezierFunction> SegmentalBezierFunction::create(const std::vector<SplineSegment>& segments,
                                                                         const std::string& name) {
    std::unique_ptr<SegmentalBezierFunction> function(new SegmentalBezierFunction);
    return function->initialize(segments, name) ? std::move(function) : nullptr;
}

std::unique_ptr<SegmentalBezierFunction> SegmentalBezierFunction::create(const std::vector<SupportingPoint>& points,
                                                                         const std::string& name) {
    std::unique_ptr<SegmentalBezierFunction> function(new SegmentalBezierFunction);
    return function->initialize(points, name) ? std::move(function) : nullptr;
}

bool SegmentalBezierFunction::initialize(const std::vector<SplineSegment>& segments, const std::string& name) {
    m_name = name;
    m_x.clear();
    m_y.clear();
    if (segments.size() < 2) {
        return false;
    }
    for (std::size_t i = 0; i + 1 < segments.size(); ++i) {
        const SplineSegment& s = segments[i];
        const double h = segments[i + 1].x_value - s.x_value;
        if (std::abs(h) < same_abscissa) {
            continue;
        }
        const double p1 = s.y_value + s.dy_value * h / 3;
        m_x.push_back(s.x_value);
        m_y.insert(m_y.end(), {s.y_value, p1, 2 * p1 - s.y_value + s.ddy_value * h * h / 3});
    }
    // Abscissae that all coincide leave no segment to evaluate.
    if (m_x.empty()) {
        return false;
    }
    m_x.push_back(segments.back().x_value);
    m_y.push_back(segments.back().y_value);
    return sorted_within_tolerance(m_x) && representable(m_x, m_y);
}

bool SegmentalBezierFunction::initialize(const std::vector<SupportingPoint>& points, const std::string& name) {
    m_name = name;
    m_x.clear();
    m_y.clear();
    if (points.size() < 2) {
        return false;
    }
    const std::size_t m = points.size() - 1;
    m_x.push_back(points[0].x_value);
    m_y.push_back(points[0].y_value);
    for (std::size_t i = 1; i <= m; ++i) {
        const SupportingPoint& a = points[i - 1];
        const SupportingPoint& b = points[i];
        const double h = b.x_value - a.x_value;
        m_x.push_back(b.x_value);
        if (std::abs(h) < same_abscissa) {
            m_y.insert(m_y.end(), {jump_near * a.y_value + jump_far * b.y_value,
                                   jump_near * b.y_value + jump_far * a.y_value, b.y_value});
            continue;
        }
        std::optional<double> leaving;
        if (a.type == 2 || a.type == 3) {
            leaving = a.dy_value;
        } else if (a.type == 4 && i > 1) {
            leaving = estimatedSlope(points[i - 2], a, b);
        }
        std::optional<double> arriving;
        if (b.type == 1 || b.type == 3) {
            arriving = b.dy_value;
        } else if (b.type == 4 && i < m) {
            arriving = estimatedSlope(a, b, points[i + 1]);
        }
        double p1 = a.y_value + (b.y_value - a.y_value) / 3;
        double p2 = b.y_value - (b.y_value - a.y_value) / 3;
        if (leaving && arriving) {
            p1 = a.y_value + *leaving * h / 3;
            p2 = b.y_value - *arriving * h / 3;
        } else if (leaving) {
            p1 = a.y_value + *leaving * h / 3;
            p2 = (b.y_value + p1) / 2;
        } else if (arriving) {
            p2 = b.y_value - *arriving * h / 3;
            p1 = (p2 + a.y_value) / 2;
        }
        m_y.insert(m_y.end(), {p1, p2, b.y_value});
    }
    return sorted_within_tolerance(m_x) && representable(m_x, m_y);
}

geo::Interval SegmentalBezierFunction::x_range() const {
    return m_x.empty() ? geo::Interval(0, 0) : geo::Interval(m_x.front(), m_x.back());
}

double SegmentalBezierFunction::segmentValue(std::size_t k, double x) const {
    const double width = m_x[k + 1] - m_x[k];
    // Only a jump that ends the function is reached here (before any other a point belongs to the segment
    // after it): it answers the value after the jump, the last ordinate, and not the middle of its ordinates.
    const double t = std::abs(width) <= same_abscissa ? 1.0 : (x - m_x[k]) / width;
    return bezier(m_y[3 * k], m_y[3 * k + 1], m_y[3 * k + 2], m_y[3 * k + 3], t);
}

double SegmentalBezierFunction::eval(double x) const {
    // No segment holds an abscissa that is no number; the search would put it in the last one, which at a jump
    // answers a value.
    if (std::isnan(x)) {
        return x;
    }
    if (m_x.size() < 2) {
        return m_y.empty() ? 0 : m_y.front();
    }
    x = std::max(std::min(x, m_x.back() - same_abscissa), m_x.front());
    const auto above = std::upper_bound(m_x.begin(), m_x.end(), x + same_abscissa);
    const std::size_t last = m_x.size() - 2;
    const auto index = static_cast<std::size_t>(std::max<std::ptrdiff_t>(above - m_x.begin() - 1, 0));
    return segmentValue(std::min(index, last), x);
}

std::vector<geo::Point2d> SegmentalBezierFunction::getPolygonalApproximation(int n) const {
    std::vector<geo::Point2d> points;
    if (m_x.empty() || static_cast<std::int64_t>(n) * (std::ssize(m_x) - 1) + 1 > geo::most_polygon_points) {
        return points;
    }
    for (std::size_t k = 0; k + 1 < m_x.size(); ++k) {
        if (std::abs(m_x[k + 1] - m_x[k]) < same_abscissa) {
            points.emplace_back(m_x[k], m_y[3 * k]);
            points.emplace_back(m_x[k + 1], m_y[3 * k + 3]);
            continue;
        }
        for (int j = 0; j < n; ++j) {
            const double f = static_cast<double>(j) / n;
            const double x = f * m_x[k + 1] + (1 - f) * m_x[k];
            points.emplace_back(x, segmentValue(k, x));
        }
    }
    points.emplace_back(m_x.back(), m_y.back());
    return points;
}

}  // namespace qvx::math
