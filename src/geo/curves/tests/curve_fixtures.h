#pragma once

// Lines to work on, their points, and SciPy's curves to compare them with.

#include <initializer_list>
#include <string>
#include <vector>

#include "qvx/geo/curves/nurbs_lines.h"
#include "qvx/geo/numeric/vector.h"
#include "qvx/geo/storage/line_item.h"

namespace qvx::geo::testing {

/// A new undefined structural line of slot 0.
LineHandle new_line();

/// A NURBS line set up from control points of `rows` values each (flat, column by column) and knots.
LineHandle nurbs_line(std::vector<double> points, int rows, std::vector<double> knots, int degree, int options);

/// The cubic (0,0), (2,4), (5,-3), (8,4), (10,0) with the knots 0, 0, 0, 5, 10, 10, 10, its parameters kept.
LineHandle sample_cubic();

/// The point of the NURBS line at parameter t.
Vec3 point_at(const Line& line, double t);

/// The Cartesian control point `column` of a NURBS line.
Vec3 control_point(const Line& line, int column);

/// Expects `actual` within `tolerance` of `expected` in every coordinate.
void expect_near(const Vec3& actual, const Vec3& expected, double tolerance = 1e-12);

/// What SciPy answers to `request` (see curve_oracle.py), one value a line.
std::vector<double> scipy(const std::string& request);

/// Numbers as a request's words: the count, then the values.
std::string words(const std::vector<double>& values);

}  // namespace qvx::geo::testing
