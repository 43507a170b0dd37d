#pragma once

// Real functions of one real variable: the abstract `ScalarFunction` and the piecewise cubic Bezier function
// over sorted break points, built from spline segments in power form or from supporting points with slopes.

#include <memory>
#include <string>
#include <vector>

#include "qvx/geo/classes/interval.h"
#include "qvx/geo/classes/points_and_vectors.h"

namespace qvx::math {

class ScalarFunction {
  public:
    ScalarFunction() = default;
    explicit ScalarFunction(std::string name) : m_name(std::move(name)) {}
    ScalarFunction(const ScalarFunction&) = default;
    ScalarFunction& operator=(const ScalarFunction&) = default;
    virtual ~ScalarFunction() = default;

    /// The range of the variable over which the function is defined.
    virtual geo::Interval x_range() const = 0;
    virtual double eval(double x) const = 0;
    /// The graph sampled as points (x, f(x)).
    virtual std::vector<geo::Point2d> getPolygonalApproximation(int n) const = 0;

    double operator()(double x) const { return eval(x); }
    const std::string& name() const { return m_name; }

  protected:
    std::string m_name;
};

/// A continuous function of cubic Bezier segments between break points x0 < x1 < ... < xn: segment k has the
/// four ordinates 3k to 3k + 3, so neighbours share the value at their break point. A break point repeated is
/// a jump.
class SegmentalBezierFunction : public ScalarFunction {
  public:
    /// The function from `x_value` to the next segment's: y + dy d + ddy d² + dddy d³ (the cubic term is
    /// not used: the segment ends at the next segment's value).
    struct SplineSegment {
        double x_value = 0;
        double y_value = 0;
        double dy_value = 0;
        double ddy_value = 0;
        double dddy_value = 0;
        SplineSegment() = default;
        SplineSegment(double x, double y, double dy = 0, double ddy = 0, double dddy = 0)
            : x_value(x), y_value(y), dy_value(dy), ddy_value(ddy), dddy_value(dddy) {}
    };

    /// `type`: which slopes `dy_value` gives: 0 none, 1 arriving, 2 leaving, 3 both; 4 both estimated from the
    /// neighbours.
    struct SupportingPoint {
        int type = 0;
        double x_value = 0;
        double y_value = 0;
        double dy_value = 0;
    };

    /// Empty for fewer than two segments, when all their abscissae coincide, when a break point lies 1e-12 or
    /// more below an earlier one (steps back within 1e-12 are one abscissa, but may not add up to more), or when a break point, a segment's width or an ordinate is not a finite
    /// double (NaN or infinite input, or values near the largest double).
    static std::unique_ptr<SegmentalBezierFunction> create(const std::vector<SplineSegment>& segments,
                                                           const std::string& name = std::string());
    /// Empty for fewer than two points, where an abscissa lies 1e-12 or more below an earlier one (steps back
    /// within 1e-12, each a jump, may not add up to more), or where
    /// a break point, a width or an ordinate is not finite.
    static std::unique_ptr<SegmentalBezierFunction> create(const std::vector<SupportingPoint>& points,
                                                           const std::string& name = std::string());

    /// [first break point, last break point]; (0, 0) without any.
    geo::Interval x_range() const override;
    /// The value at x clamped into the range; at a jump the segment that starts there, and at a jump that ends
    /// the function the last ordinate. NaN for an x that is NaN.
    double eval(double x) const override;
    /// `n` points a segment at equal steps (a jump gives its two ends), then the last break point; empty
    /// where that would be more than `geo::most_polygon_points`.
    std::vector<geo::Point2d> getPolygonalApproximation(int n) const override;

    const std::vector<double>& breakPoints() const { return m_x; }
    const std::vector<double>& ordinates() const { return m_y; }

  private:
    SegmentalBezierFunction() = default;
    bool initialize(const std::vector<SplineSegment>& segments, const std::string& name);
    bool initialize(const std::vector<SupportingPoint>& points, const std::string& name);
    double segmentValue(std::size_t segment, double x) const;

    std::vector<double> m_x;
    std::vector<double> m_y;
};

}  // namespace qvx::math
