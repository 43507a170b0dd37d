#pragma once

// Where a line meets an area: for each meeting the distance left between line and area, the area
// parameters (u, v), the station on the line and a word of flags.
//
// A plane area is met segment by segment of the line: a straight line in closed form from its chord, any
// other line by solver runs started where the segment's chord and, for a bending segment, the segment itself
// cross the plane. Every other area is scanned in overlapping windows of the line's station range, each with
// one solver run on the squared distance over (u, v, s) (qvx/geo/evaluation/evaluation_distance.h).

#include <span>

#include "qvx/geo/evaluation/conventions.h"
#include "qvx/geo/numeric/nonlinear_solver.h"

namespace qvx::geo {

struct Area;
struct Line;

/// Flag bits of an area-line meeting, OR-ed into the result of the call.
namespace area_line_flag {
/// The chord ran parallel to the plane, the solver found the objective flat, or (window scan) the line lies
/// in the area's tangent plane there within the angle tolerance.
inline constexpr int tangential = 1;
inline constexpr int u_at_bound = 2;   ///< u lies on (or was snapped to) a bound of the u range
inline constexpr int v_at_bound = 4;   ///< v likewise
inline constexpr int s_at_end = 8;     ///< s lies on the line's start or end station
}  // namespace area_line_flag

/// One meeting of a line and an area.
struct AreaLineRow {
    double distance = 0;  ///< zero or below where a straight pierces a plane
    double u = 0;
    double v = 0;
    double s = 0;  ///< station on the line
    int flags = 0;
};

/// The same in single precision.
struct AreaLineRowf {
    float distance = 0;
    float u = 0;
    float v = 0;
    float s = 0;
    int flags = 0;
};

/// |A(u, v) - L(s)|² over (u, v, s), area and line evaluated with the option word.
class QDB_GEO_GARGLN_SOLVER : public QDB_GEOX_SOLVER<3> {
  public:
    QDB_GEO_GARGLN_SOLVER(const Area& area, const LineView& line, Options options)
        : area_(area), line_(line), options_(options) {}
    int EVAL(const Vector& x, double& value, Vector& gradient, Matrix& hessian) override;

  private:
    const Area& area_;
    const LineView& line_;
    Options options_;
};

/// The meetings of `line` with `area`, written to `rows` (never more than `rows.size()`), their number to
/// `count`. A meeting is a point where line and area lie within `tolerance`. With no domain-handling bit its
/// parameters lie within the rectangle and its station within the line's domain.
///
/// - `Options::start_value_mode`: one solver run from the (u, v, s) of `rows[0]`; the row is written (count
///   1, flags the solver's bits) when the distance does not exceed the tolerance, else the count is 0.
/// - A plane: for each segment of the line the crossing of its chord with the plane. On a straight line that
///   is the meeting: the distance is the smaller signed height of the chord's ends above the plane when they
///   lie on both sides (zero or below), else the smaller absolute height; parameters within the tolerance of
///   a bound are snapped to it (flags 2, 4, 8); a chord parallel to the plane gives the plane coordinates of
///   its start and flag 1. The meeting counts only where the area point and the line point at the snapped
///   parameters lie within the tolerance. On other lines the crossing starts a solver run over the whole
///   range, and every segment that bends (an arc, a transition, a cubic or NURBS span) also gives a run from
///   each station where it crosses the plane itself, its chord's meeting not repeated, so that a curve is met
///   wherever it crosses, however its chord lies. A meeting at a joint of two segments is reported by both. On
///   a secondary axis off the line (a constant offset other than 0, or one a variable gives) the runs start
///   where that axis crosses the plane.
/// - Other areas: `QDB_GEO_GARGLNX`.
///
/// Answers the OR of the flags written (0 when none); in the start-value mode the solver's bits; 128 with
/// `rows` and `count` unchanged for a missing area or line, an area (or the end of its chain) whose rectangle
/// is not finite or runs backwards, a plane whose origin or axes are not finite, a NaN tolerance, a start that
/// is not finite, a failed start-value run, or a window scan in which no run could evaluate the area and the
/// line. Traces with switch 2.
int QDB_GEO_GARGLN8(const Area* area, const LineView& line, Options options, std::span<AreaLineRow> rows, int& count,
                    double tolerance);

/// The window scan of `area` (the end of its chain) against `line`: 2 windows a segment, at least 4, each
/// twice as wide as their spacing, each with one solver run from its centre station. The start parameters
/// come from the parameter grid on NURBS areas and Coons patches, from the generating line on areas of
/// rotation, and otherwise from the end of the previous run, the first run starting at the centre of the
/// rectangle. A meeting repeating the last one written (all three parameters within the length tolerance)
/// is dropped. A window whose run fails is judged by its distance, and so leaves nothing; where every window's
/// run fails, the scan answers 128. Results and the start-value mode as `QDB_GEO_GARGLN8`.
int QDB_GEO_GARGLNX(const Area& area, const LineView& line, Options options, std::span<AreaLineRow> rows,
                    int& count, double tolerance);

/// `QDB_GEO_GARGLN8` on `line` following its own secondary axis, in single precision: every row of the
/// capacity widened (the first may carry start values), the rows written narrowed back.
int QDB_GEO_GARGLN2(const Area* area, const Line* line, Options options, std::span<AreaLineRowf> rows, int& count,
                    float tolerance);

/// `QDB_GEO_GARGLN2` on the area and the line two descriptors name.
int QDB_GEO_GARGLN1(std::span<const int> area, std::span<const int> line, Options options,
                    std::span<AreaLineRowf> rows, int& count, float tolerance);

}  // namespace qvx::geo
