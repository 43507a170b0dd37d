#pragma once

// The evaluation of an area at its parameters (u, v): the point and, on request, the derivatives, the normal,
// the area element and the second derivatives, for every area type the store holds (planes, NURBS surfaces,
// Coons patches, areas of rotation, swept areas). Every area query ends here.
//
// Domain. Entries 1 to 4 of an area's parameters are its domain [umin, umax] x [vmin, vmax]. Bits 0 and 1 of
// the option word choose how (u, v) meets it: 0 clamps and reports a parameter beyond it (by more than 1e-8
// of the range) in the result bits `outside_u`, `outside_v`; 1 and 3 clamp and continue the area linearly
// beyond it along the boundary derivative; 2 hands (u, v) to the type's own formula as it is. Bits 2 and 3
// (k = (word / 4) AND 3) set z (k = 1), y (2) or x (3) of the point and the derivatives to 0, a projection
// onto a coordinate plane; the normal then becomes du x dv, the area element stays unprojected.
//
// An area that copies its geometry from another (`Area::base`) is evaluated as the end of that chain; only
// the trace line names the area the caller gave.

#include <array>

#include "qvx/geo/evaluation/conventions.h"

namespace qvx::geo {

struct Area;

/// The outputs a caller of the area evaluation wants beyond the point. The others stay as they were.
struct AreaRequest {
    bool frame = false;               ///< normal, du and dv
    bool element = false;             ///< the area element
    bool second_derivatives = false;  ///< duu, duv and dvv

    /// Everything an evaluation can give.
    static constexpr AreaRequest all() { return {true, true, true}; }
};

/// The information bits of the area evaluation's result, OR-ed (a failure is `eval_code::failed`).
namespace area_code {
inline constexpr int outside_u = 1;     ///< u lay beyond the domain (domain handling 0 only)
inline constexpr int outside_v = 2;     ///< v lay beyond the domain
inline constexpr int repaired_du = 16;  ///< a NURBS area's du vanished and was taken from nearby
inline constexpr int repaired_dv = 32;  ///< likewise dv
}  // namespace area_code

/// How far an evaluation differentiates: the point only, also the first, also the second derivatives.
enum class AreaDerivatives { point = 0, first = 1, second = 2 };

/// The derivatives an evaluation must compute for `request`: second for second derivatives; first for the
/// frame or the area element, or when the options extend beyond the domain; else the point only.
constexpr AreaDerivatives derivatives_for(const AreaRequest& request, Options options) {
    if (request.second_derivatives) {
        return AreaDerivatives::second;
    }
    return request.frame || request.element || options.extends() ? AreaDerivatives::first : AreaDerivatives::point;
}

/// The end of the area's reference chain: the area itself when it copies no other.
const Area& last_area(const Area& area);

/// Whether the area holds its domain (parameters 1 to 4).
bool has_domain(const Area& area);

/// Whether the area holds a domain it can be evaluated over: finite bounds, neither range running backwards
/// by more than the rounding of a range of no width.
bool has_sound_domain(const Area& area);

/// Whether the end of the area's chain, where it is a plane, has a finite origin and finite axes; true for the
/// other types, whose geometry lies elsewhere. A plane that has not has no point at all.
bool has_finite_plane(const Area& area);

/// `QDB_GEO_GAREA8`: the area `area` at (u, v) under `options` (see the file comment), into `result`: the
/// point always, the rest as `request` asks.
///
/// Returns the `area_code` bits, or 128 for a null area, parameters that are not finite (the point then 0), an
/// area without a domain or whose domain runs backwards, inconsistent NURBS data (too few knots or control points, a
/// zero weight), a Coons patch of no width or unknown kind, a line of a Coons patch, rotation or sweep that is missing
/// or fails, or a point or result asked for that is not finite (a stored definition or domain holding such a number, an
/// extension far beyond the domain, an overflowing normal; the point then 0). On a failure only
/// the point is written (zero, or as far as the evaluation came). An area type the evaluation does not know (1, 2, 9,
/// 10, above 12, negative) is no failure: the point is (0, 0, 0), every derivative 0, and only the domain bits are set.
/// Writes a trace line ("QDB_GEO_GAREA") when the evaluators' trace switch is on, except on failure.
int QDB_GEO_GAREA8(const Area* area, Options options, double u, double v, const AreaRequest& request,
                   AreaPoint& result);

/// `GAR_TYPE`: the area's type code as stored in `area` itself (callers pass the end of the chain).
int GAR_TYPE(const Area& area);

/// The parameter range a start point search looks in: [u low, u high] x [v low, v high].
struct ParameterRange {
    double u_low = 0;
    double u_high = 0;
    double v_low = 0;
    double v_high = 0;
};

/// `QDB_GEO_GAR_STARTPOINT`: parameters (u, v) within `range` whose point lies near `point`, from the area's
/// parameter grid (`Area::grid`): each grid cell that meets the range is split into two triangles, and the
/// triangle nearest to `point` gives (u, v) by the weights of its nearest point, clamped to the range. Ties
/// keep the first triangle in the order of the cells (v outer, u inner; the cell's lower triangle first).
/// An area without a grid gets one first (`QDB_GEO_GAR_INIT_PGRID`, qvx/geo/evaluation/parameter_grid.h),
/// which stays with it. The centre of the range when the area still has none (a plane, an area that copies
/// another) or no cell meets the range. The grid values must ascend. The search skips cells whose box is farther than
/// the best triangle found, through a hierarchy of cell boxes made on the first search and kept with the grid, so it
/// costs little more on a fine grid than on a coarse one.
std::array<double, 2> QDB_GEO_GAR_STARTPOINT(const Area& area, const ParameterRange& range, const Vec3& point);

}  // namespace qvx::geo
