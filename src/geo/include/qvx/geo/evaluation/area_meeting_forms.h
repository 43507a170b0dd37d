#pragma once

// Two further forms of the meeting of two areas: the march's derivative that picks its direction from the sense
// of one parameter, and the least-squares problem of a point on an edge of one area that lies on the other.

#include <array>
#include <span>

#include "qvx/geo/evaluation/conventions.h"
#include "qvx/geo/numeric/nonlinear_solver.h"
#include "qvx/geo/numeric/vector.h"

namespace qvx::geo {

struct Area;

/// The rates of (u1, v1, u2, v2) that move both areas' points by `unit_tangent`, a direction in both tangent
/// planes: A1u du1 + A1v dv1 = A2u du2 + A2v dv2 = unit_tangent. `first` and `second` carry their
/// derivatives and normals.
std::array<double, 4> meeting_rates(const AreaPoint& first, const AreaPoint& second, const Vec3& unit_tangent);

/// The derivative of the four parameters by arc length along the curve where two areas meet, its direction
/// chosen on the first evaluation: parameter `parameter` (1 u1, 2 v1, 3 u2, 4 v2) then grows when `sense`
/// is 1 and shrinks otherwise, and keeps the direction from then on.
class GARSCT_MARCH {
  public:
    /// The direction state before the first evaluation; then 0 (n1 x n2) or 1 (n2 x n1).
    static constexpr int unset = -1;

    GARSCT_MARCH(const Area& area1, const Area& area2, double parallel_tolerance, int parameter, int sense);

    /// The rates at `x` into `dx`; answers 0, 1 where the normals are parallel within the tolerance (the
    /// direction is not chosen then), or the failing evaluation's code. `dx` is left as it was on a non-zero
    /// answer.
    int operator()(std::span<const double, 4> x, std::span<double, 4> dx);

    int direction() const { return direction_; }

  private:
    const Area& area1_;
    const Area& area2_;
    double parallel_tolerance_;
    int parameter_;
    int sense_;
    int direction_ = unset;
};

/// Which parameter an edge point of `QDB_GEO_GARSCTBD_SOLVER` holds: bits of its option word.
namespace edge_parameter {
inline constexpr int u1 = 2;
inline constexpr int v1 = 4;
inline constexpr int u2 = 8;
inline constexpr int v2 = 16;
}  // namespace edge_parameter

/// The residual of a point on an edge of one area that lies on the other: P1 - P2, and its Jacobian by the
/// three unknowns (column by column).
struct EdgeResidual {
    Vec3 residual;
    std::array<Vec3, 3> jacobian;
};

/// A point where an edge of one area meets the other. `options` names the parameter held at `fixed`
/// (`edge_parameter`); the unknowns are the other parameter of that area, then the two of the other area.
/// The objective is the squared length of the residual, with the Gauss-Newton gradient J^T r and Hessian
/// J^T J, so that the solver solves the square system r = 0.
class QDB_GEO_GARSCTBD_SOLVER : public QDB_GEOX_SOLVER<3> {
  public:
    QDB_GEO_GARSCTBD_SOLVER(const Area& area1, const Area& area2, int options, double fixed)
        : area1_(area1), area2_(area2), options_(options), fixed_(fixed) {}

    /// The residual and Jacobian at `x`; answers 0, 128 when `options` holds no parameter, or the failing
    /// evaluation's code.
    int residual(const Vector& x, EdgeResidual& result) const;

    int EVAL(const Vector& x, double& value, Vector& gradient, Matrix& hessian) override;

  private:
    const Area& area1_;
    const Area& area2_;
    int options_;
    double fixed_;
};

/// The objective of `problem` at `x` (its `EVAL`).
int QDB_GEO_GARSCTBD_OBJECTIVE(QDB_GEO_GARSCTBD_SOLVER& problem, const std::array<double, 3>& x, double& value,
                               std::array<double, 3>& gradient, std::array<double, 9>& hessian);

}  // namespace qvx::geo
