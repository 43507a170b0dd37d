#pragma once

// The perpendicular foot of a point on an area: the parameters (u, v) of the area point nearest to the
// point, and that nearest distance.
//
// A plane is solved in closed form. Other areas are solved by one run of the bounded Newton solver on the
// squared distance, started on NURBS areas, Coons patches and swept areas from the area's parameter grid
// (`QDB_GEO_GAR_STARTPOINT`, which builds the grid on first need), on areas of rotation from the foot on the
// generating line, and on every other type, or with `Options::start_value_mode`, from the caller's (u, v).
// The solver keeps the best point it visits, which may be a local nearest point only. Its tolerance is a share of
// the parameter ranges, so Newton steps go on from its end until one moves the point on the area by no more than
// a hundredth of the length tolerance, on areas of any size and parametrisation; a step that lengthens the
// distance is halved, as where a point near the centre of a large sphere sees the distance nearly flat.
//
// The option word is handed to the area evaluation and the solver as it is: with both domain-handling bits
// clear the foot stays in the parameter rectangle; with either set it may lie on the area's continuation
// (on an area of rotation bit value 2 also widens v by half a turn each way). With a projection selector
// (k = (word / 4) AND 3) the comparison and the distance are in the coordinate plane it leaves.

#include <array>
#include <span>

#include "qvx/geo/evaluation/conventions.h"
#include "qvx/geo/numeric/nonlinear_solver.h"

namespace qvx::geo {

struct Area;

/// Bits of the foot's result besides `eval_code`.
namespace area_foot_code {
inline constexpr int held_u = 2;  ///< u was held at a bound of the rectangle
inline constexpr int held_v = 4;  ///< v likewise
/// A plane whose axes, projected by the selector, are shorter than 1e-6 or parallel.
inline constexpr int degenerate_projection = 256;
}  // namespace area_foot_code

/// The squared distance of a point from an area over (u, v), as the solver minimises it: the value d.d with
/// d = S(u, v) - P, the gradient (d.Su, d.Sv) and the Hessian of Su.Su + d.Suu, Su.Sv + d.Suv, Sv.Sv + d.Svv
/// (half the true ones, which leaves the steps unchanged). `point` must be projected as the options project.
class QDB_GEO_GARLOT_SOLVER : public QDB_GEOX_SOLVER<2> {
  public:
    QDB_GEO_GARLOT_SOLVER(const Area& area, Options options, const Vec3& point)
        : area_(area), options_(options), point_(point) {}
    int EVAL(const Vector& x, double& value, Vector& gradient, Matrix& hessian) override;

  private:
    const Area& area_;
    Options options_;
    Vec3 point_;
};

/// `QDB_GEO_GARLOT8`: the foot of `point` on `area` into (`u`, `v`), the distance into `distance` when
/// given; the rectangle is the area's own, the geometry that of the end of its chain.
///
/// Answers 0 or `area_foot_code` bits (u or v held at a bound, by the solver or, on a plane, by more than
/// the length tolerance); 128 for a null area, a rectangle that is not finite or runs backwards, a plane whose
/// origin or axes are not finite, a point that is not finite or a distance beyond the largest number;
/// `area_foot_code::degenerate_projection`; the code of a failed area evaluation (128 or more). On a
/// failure u = v = 0 and the distance is not written. Traces "QDB_GEO_GARLOT" with the searches' trace
/// switch.
int QDB_GEO_GARLOT8(const Area* area, Options options, const Vec3& point, double& u, double& v,
                    double* distance = nullptr);

/// `QDB_GEO_GARLOT8` on the area a descriptor names.
int QDB_GEO_GARLOT7(std::span<const int> descriptor, Options options, const Vec3& point, double& u, double& v,
                    double* distance = nullptr);

/// `QDB_GEO_GARLOT8` in single precision: u and v are written back whatever the result. 128 too where u, v or
/// the distance lie beyond the numbers of single precision.
int QDB_GEO_GARLOT2(const Area* area, Options options, const Vec3f& point, float& u, float& v,
                    float* distance = nullptr);

/// `QDB_GEO_GARLOT2` on the area a descriptor names.
int QDB_GEO_GARLOT1(std::span<const int> descriptor, Options options, const Vec3f& point, float& u, float& v,
                    float* distance = nullptr);

/// `QDB_GEO_GARLOT_ROT`: start values on an area of rotation (the end of a chain): u from the foot of the
/// point, turned into the half plane of the second axis, on the generating line; v from the point's angle
/// about the axis, brought into the rectangle by whole turns where that reaches it and clamped. In polar form
/// (u, v) are the Cartesian coordinates of radius and angle. The centre of the rectangle, or as far as it
/// came, when the generating line is missing or fails.
std::array<double, 2> QDB_GEO_GARLOT_ROT(const Area& area, Options options, const Vec3& point);

/// Start values on a swept area and their distance, from the feet on its path and its profile.
struct SweepStart {
    double u = 0;
    double v = 0;
    double distance = 0;
    int code = 0;  ///< that of the last foot; 128 for a missing or failing line
};

/// `QDB_GEO_GARLOT_SWEE`: start values on a swept area (the end of a chain): u from the foot on the path
/// line (or along the first axis without one), v from the foot on the profile of the point carried back to
/// it, both clamped to the rectangle when both domain-handling bits are clear. The searches take their start
/// values from the parameter grid instead; this is offered to callers who want them from the lines.
SweepStart QDB_GEO_GARLOT_SWEE(const Area& area, Options options, const Vec3& point);

}  // namespace qvx::geo
