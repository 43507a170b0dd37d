#pragma once

// Free-form areas built from the raw surface records under an area key of kind 5: a grid of points to pass
// through, or the control net, weights and knots of a NURBS surface.

#include <optional>
#include <vector>

#include "qvx/geo/storage/area_record.h"
#include "qvx/geo/storage/record_layouts.h"

namespace qvx::geo {

/// The key kind, record types, surface kinds and results of `QDB_GEO_GARS`.
namespace surface_area {
inline constexpr int key_kind = records::large_area_key_high;

inline constexpr int kind_grid = 3;      ///< points the surface passes through
inline constexpr int kind_nurbs = 7;     ///< control points, every weight 1
inline constexpr int kind_rational = 8;  ///< weighted control points
inline constexpr int kind_knot = 9;      ///< a point record that carries one knot

inline constexpr int closed_u = 1;  ///< header `extension` (flags) bits
inline constexpr int closed_v = 2;

inline constexpr int done = 0;
inline constexpr int failed = 128;
}  // namespace surface_area

/// One parameter direction of a raw surface.
struct SurfaceDirection {
    int control_points = 0;     ///< n
    int degree = 0;             ///< p
    std::vector<double> knots;  ///< the n + p - 1 stored knots: the clamped vector without its outer two
    int knots_read = 0;         ///< the highest knot index met, at most `knots.size()`
};

/// The raw surface of a key as read: its header, the net and the knots.
struct RawSurface {
    tagQDB_AREA header = records::layout_of<tagQDB_AREA>({});  ///< all zero until a head record is read
    SurfaceDirection u;
    SurfaceDirection v;
    /// Five reals a control point (x, y, z, weight, t), point (i, j) at 5 (i + n j), i fastest.
    std::vector<double> net;
};

/// Reads and sizes the raw surface records of key (`key_kind`, `number`) in the database of slot `slot`
/// (older single-precision records are converted first):
/// - the last header record (type 0) gives the start values of the surface kind, the point counts, the
///   degrees and every word that is not recomputed;
/// - point records (290) of kind 3, 7 or 8 raise the counts to their indices and the kind to theirs (a
///   weight above 0 other than 1 makes the kind 8); their coordinates, weight and t (0 when not above 1e-6)
///   go into the net; the header's box and t range are those of these points;
/// - knot records (291, 292) give the degree (when positive) and knots continuing those read; a point record
///   of kind 9 gives knot i (j = 0) or j (i = 0) in its x and the degree in its y.
/// A grid (kind 3) of N points gets degree min(N - 1, 3) and N + 2 control points from 4 points on; a NURBS
/// degree of 0 or of the point count or more becomes min(n - 1, 3).
///
/// Empty when the key cannot be read, a direction has fewer than 2 points, the kind is not 3, 7 or 8, or the
/// net would exceed `largest_raw_net` points.
std::optional<RawSurface> GARS_READ_RAW(int slot, int key_kind, int number);

/// The most control points a raw net may have (its counts are read from outside).
inline constexpr long long largest_raw_net = 1 << 22;

/// Builds the NURBS surface of area `number` from the raw records under key (`key_kind`, `number`) of
/// database 0 and writes it under the same key of the database of slot `slot`: a header (type 0, kind 7 or
/// 8, the counts and degrees, the frame at the middle parameters with the normal Su x Sv turned towards the
/// stored `vector_3` by reversing v, the parameter ranges 0 to the mean lengths of the control polygons
/// along the first, middle and last rows, the closedness bits, the box and t range), knot records of at
/// most 256 knots, and one point record a control point (unweighted coordinates), i slowest.
///
/// A grid is interpolated first; NURBS knots whose leading run is not the degree are made uniform between
/// the end of that run and the last knot read. The raw records are consumed (the key of database 0 emptied)
/// only when the surface is written.
///
/// Answers 0; `surface_area::failed` for another key kind, raw records that `GARS_READ_RAW` refuses, a knot
/// vector whose ends coincide, a knot or weight that is no number, a middle point that cannot be evaluated, a
/// header whose box, t range, origin or parameter ranges lie beyond the largest float, or a write that fails
/// (the raw records then stay); the interpolation's result when it fails (128 or more).
int QDB_GEO_GARS(int slot, int key_kind, int number);

}  // namespace qvx::geo
