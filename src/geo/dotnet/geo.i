/* The .NET binding of the geometry classes: plain C exports over the classes, with pointer handles and the
   callbacks that the managed caller registers. The declarations below restate the classes as the managed
   side sees them; where that differs from the C++ interface (raw pointers for numeric outputs, the forms
   with and without a mode in their exported order, results released from unique pointers) the members are
   written out in %extend blocks. */

%module geo

%{
#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "container_operations.h"
#include "qvx/geo/classes/alignment_curve3d.h"
#include "qvx/geo/classes/bounding_box.h"
#include "qvx/geo/classes/curve3d.h"
#include "qvx/geo/classes/curves2d.h"
#include "qvx/geo/classes/poly_curve2d.h"
#include "qvx/geo/classes/curves3d.h"
#include "qvx/geo/classes/infinite_plane.h"
#include "qvx/geo/classes/interval.h"
#include "qvx/geo/classes/points_and_vectors.h"
#include "qvx/geo/classes/poly_curve3d.h"
#include "qvx/geo/classes/scalar_function.h"
#include "qvx/geo/classes/xform.h"

// The record types cross under their plain names.
using qvx::geo::tagQDB_GAXD_ATB;
using qvx::geo::tagQDB_GAXD_VTB;

namespace qvx::geo::dotnet {
// The 16 values of a transformation, row by row: the matrix is its only member.
inline double* xformValues(Xform& xform) {
    static_assert(sizeof(Xform) == 16 * sizeof(double));
    return reinterpret_cast<double*>(&xform);
}

// The points of an approximation without consecutive repeats: a point is kept when it differs by more than
// 1e-6 from the last point kept.
inline std::vector<Point3d>* withoutRepeats(std::vector<Point3d> points) {
    auto* kept = new std::vector<Point3d>();
    kept->reserve(points.size());
    for (const Point3d& point : points)
        if (kept->empty() || !kept->back().isEqualTo(point, 1e-6)) kept->push_back(point);
    return kept;
}

// The control points of a NURBS curve as stored (for the rational forms in their weighted coordinates), with
// their weights: the last stored value of each point for the rational forms, 1 for three values a point.
inline std::vector<std::pair<Point3d, double>>* controlPointsAndWeights(const NurbsCurve3d& curve, int& rows,
                                                                       int& count) {
    auto* points = new std::vector<std::pair<Point3d, double>>();
    const double* values = curve.getControlPoints(rows, count);
    if (!values) count = 0;
    points->reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double* point = values + static_cast<std::ptrdiff_t>(i) * rows;
        points->emplace_back(Point3d(point), rows > 3 ? point[rows - 1] : 1.0);
    }
    return points;
}

inline std::vector<Point3d>* controlPoints(const NurbsCurve3d& curve, int& rows, int& count) {
    auto* points = new std::vector<Point3d>();
    const double* values = curve.getControlPoints(rows, count);
    if (!values) count = 0;
    points->reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) points->emplace_back(values + static_cast<std::ptrdiff_t>(i) * rows);
    return points;
}
}  // namespace qvx::geo::dotnet
%}

/* A null reference is reported through argument callback 1 with the type as the C++ side spells it. */
%typemap(in, canthrow=1) SWIGTYPE & %{
  $1 = ($1_ltype)$input;
  if (!$1) {
    SWIG_CSharpSetPendingExceptionArgument(SWIG_CSharpArgumentNullException, "$1_type type is null", 0);
    return $null;
  }
%}

/* No exception crosses into the caller: a range error goes to argument callback 2 with its text as the
   parameter name, every other error to argument callback 0 with its text as the message. */
%exception %{
  try {
    $action
  } catch (const std::out_of_range& error) {
    SWIG_CSharpSetPendingExceptionArgument(SWIG_CSharpArgumentOutOfRangeException, 0, error.what());
    return $null;
  } catch (const std::exception& error) {
    SWIG_CSharpSetPendingExceptionArgument(SWIG_CSharpArgumentException, error.what(), "");
    return $null;
  } catch (...) {
    SWIG_CSharpSetPendingExceptionArgument(SWIG_CSharpArgumentException, "unknown error", "");
    return $null;
  }
%}

/* A field set from a null value keeps what it holds, as setting it on a null handle does. */
%typemap(memberin) double [ANY] %{
  if (arg1 && $input) std::copy($input, $input + $1_dim0, $1);
%}
%typemap(memberin) qvx::geo::Point3d %{
  if (arg1 && $input) $1 = *$input;
%}

%include <std_string.i>

/* A string handed out goes through the registered string callback; without one the result is null. */
%typemap(out) const std::string & %{
  $result = SWIG_csharp_string_callback ? SWIG_csharp_string_callback($1->c_str()) : 0;
%}

%constant double QVX_GEO_EPS = 1e-10;

%include "points2d.i"
%include "points3d.i"
%include "planes.i"
%include "curves2d.i"
%include "curves3d.i"
%include "nurbs3d.i"
%include "chains3d.i"
%include "secondary3d.i"
%include "alignments3d.i"
%include "scalar_functions.i"
%include "containers.i"
