#pragma once

// The thickness of an area at a point: its uniform thickness, or a polynomial in the area parameters fitted
// by least squares to the thickness samples of its records.

#include "qvx/geo/numeric/vector.h"

namespace qvx::geo {

/// The thickness of area `number` (its records under key (32, number), read through the work database and
/// else the current one) at `point`.
///
/// An area whose main record (word 6) gives a uniform thickness, and none of whose boundary records of kinds
/// 1 to 3 carries a thickness of its own (word 6, in records of 7 words or more), has that thickness; one
/// that is not finite counts as none. Else the samples are the end points of boundary lines (kinds 1 to 6,
/// word 5 not negative; the line's thickness or the point's), the midpoints of boundary lines that carry a
/// thickness and have both end points, and the thickness points (kind 11, word 1 -1 or positive, thickness in
/// word 9 at words 6 to 8). A thickness point whose word 1 is below -1 switches the boundary samples off.
/// Samples closer than 1e-6 to an earlier one count once; a sample with a position or thickness that is not
/// finite is left out. The fit rises through 3, 4, 6 and 10 terms of 1, u, v, uv, u^2, v^2, u^3, u^2 v,
/// u v^2, v^3 until its residual is within 5 % of the largest sample; a system without a solution, or one
/// of 4 terms or more that the samples do not determine, keeps the fit before it (the uniform thickness, or
/// the first boundary sample, before the first). Each fit is the least-squares fit of least norm in the
/// parameters taken from the samples' mean and scaled by their spread, a direction fixed no better than the
/// parameters' single precision left free: two samples apart in v only give the thickness varying in v, and
/// samples along one line, or off it by rounding, a fit that is constant across it, at any scale. Where there are
/// samples, the result is never below the smallest of them, nor below 1.1 when every sample is thicker. No samples give
/// 0; one sample its thickness. Where the thickness varies over the area, a point with a coordinate that is not
/// finite gives 0.
///
/// The fit is kept for the current database's slot, the databases the records came from and the area, and
/// dropped when the slot is initialised or released (qvx/geo/storage/geometry_store.h), or when the library's
/// own builders rewrite the area, or an area it lies on, or any point or line, in one of those databases
/// (qvx/geo/storage/release.h); records written otherwise leave it kept. An area whose records,
/// or one of whose boundary points' records, fail to read (not a point that is missing) has the thickness 0,
/// which is not kept: the next call reads the area again.
float QVX_FLIB_GARTHICK(int number, const Vec3f& point);

}  // namespace qvx::geo
