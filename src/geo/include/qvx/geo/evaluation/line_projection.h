#pragma once

// The projection of a line onto an area: a new line on the area through the perpendicular feet of the
// points of the line's polyline, following the area's boundary where the projection leaves it.

#include <array>
#include <optional>
#include <span>

#include "qvx/geo/evaluation/conventions.h"
#include "qvx/geo/evaluation/perpendicular_foot.h"
#include "qvx/geo/numeric/nonlinear_solver.h"

namespace qvx::geo {

struct Area;
struct Line;

/// How the boundary of the rectangle holds a foot: the bit values of `area_foot_code`, 2 u on a bound, 4 v,
/// 6 both.
namespace border_kind {
inline constexpr int u_fixed = 2;
inline constexpr int v_fixed = 4;
}  // namespace border_kind

/// |A - L(s)|² with A the area point on one edge of the rectangle: u fixed at `fixed` for `border_kind`
/// 2, else v. The unknowns are the other parameter and the station.
class QDB_GEO_GARPRO_SOLVER : public QDB_GEOX_SOLVER<2> {
  public:
    QDB_GEO_GARPRO_SOLVER(const Area& area, const LineView& line, Options options, int kind, double fixed)
        : area_(area), line_(line), options_(options), kind_(kind), fixed_(fixed) {}
    int EVAL(const Vector& x, double& value, Vector& gradient, Matrix& hessian) override;

  private:
    const Area& area_;
    const LineView& line_;
    Options options_;
    int kind_;
    double fixed_;
};

/// Where `line` crosses the edge of `area`'s rectangle on which (`u`, `v`) lies (`kind` as in
/// `border_kind`): the free parameter (v for kind 2, u for kind 4) is replaced by that of the area point
/// nearest to the line on that edge, found by one solver run from (`u`, `v`, `s`) within the rectangle and
/// `stations`. At a corner (kind 6) both edges are searched and the point nearer to the line is taken. The
/// solver's result is not judged otherwise.
void QDB_GEO_PROJ_BORDER(int kind, const Area& area, const LineView& line, Options options,
                         const StationRange& stations, const std::array<double, 4>& rectangle, double& u, double& v,
                         double s);

/// Projects `line` onto `area` and writes the result as the line `target` = (slot, kind, number).
///
/// The line's polyline (as many points as the line needs) is lengthened at each end by |`extension`| along the end
/// tangents when an extension is given (0 included), those points getting the stations start - |e| and end + |e|; each
/// point is moved by the `offset` (a, b): a along the line's tangent, b along n x T within the area. Each point is
/// replaced by its perpendicular foot on the area (with `options`); where feet leave the rectangle (held at a bound
/// farther than the length tolerance), the first point outside and the first one back inside become the line's
/// crossings of the edge, and the points between follow the edge; a crossing does not take the place of the line's
/// own start or end, which stay beside it, nor of a lengthened end's foot held on the edge. The lengthening is searched
/// and refined as the line is, its points taken along the end tangents.
/// Where the line runs through the rectangle between two points outside it, its crossing into it is added and the
/// second point becomes its crossing out of it. A point beyond a corner crosses on whichever of the corner's edges lies
/// nearer to the line. A crossing takes the station where the line crosses (one on the lengthening keeps its point's);
/// a line that starts outside starts at its first point's foot held on the edge. Between two points inside the
/// rectangle, points of the line at halved stations are added while the projection strays from the chord between theirs
/// by more than the polyline's chord tolerance (5e-4 of the station length, at most ten length tolerances): the
/// projection of a straight onto a curved area is curved. Where the new line turns onto the edge (a crossing, or a
/// point whose foot is held at a corner), points of the line are added at stations halving toward the turn, down to ten
/// length tolerances along the line (by its pace, not its stations), so that the spline through the points turns there
/// without swinging out of the area; the same where the projection bends by more than 60 degrees at a point of the
/// line, short of a hairpin (more than about 155 degrees). Area points closer than the length tolerance to the last
/// kept one are dropped; the spline through the rest by their distances along them (its domain then [0, length]) is the
/// new line. Where that spline strays farther than the length tolerance from the area, the points are taken again with
/// chords of a quarter and then a sixteenth of the stray allowed, and a spline that still strays is not written.
///
/// Answers 0 when the line was written; 128 for a missing area or line, a slot that holds no geometry, an
/// offset or extension that is not finite, a failed polyline or one whose points cannot be had, fewer than
/// two points left, a failed spline or a failed write (nothing is then written).
/// Traces with switch 2.
int QDB_GEO_GARPRO8(const Area* area, const LineView& line, Options options, std::span<const int, 3> target,
                    std::optional<std::array<double, 2>> offset = std::nullopt,
                    std::optional<double> extension = std::nullopt);

/// `QDB_GEO_GARPRO8` on `line` following its own secondary axis, with single-precision offset and
/// extension; an absent offset is (0, 0), an absent extension 0 (so the ends are always lengthened).
int QDB_GEO_GARPRO2(const Area* area, const Line* line, Options options, std::span<const int, 3> target,
                    std::optional<std::array<float, 2>> offset = std::nullopt,
                    std::optional<float> extension = std::nullopt);

/// `QDB_GEO_GARPRO2` on the area and the line two descriptors name.
int QDB_GEO_GARPRO1(std::span<const int> area, std::span<const int> line, Options options,
                    std::span<const int, 3> target, std::optional<std::array<float, 2>> offset = std::nullopt,
                    std::optional<float> extension = std::nullopt);

}  // namespace qvx::geo
