#pragma once

// The curve along which two areas meet, stored as a new axis of the first area's database.
//
// Two planes meet in a straight line, cut to both rectangles. Any other pair is searched for seeds along
// the four edges of each rectangle, and where they hold none, inside both rectangles; from the first seed the
// curve is marched both ways, in the four parameters of both areas with a Runge-Kutta-Fehlberg integrator,
// until a rectangle ends, the areas touch, or the curve closes back where the line starts. The marched points
// are joined by a C1 cubic.

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "qvx/geo/numeric/vector.h"
#include "qvx/geo/storage/line_item.h"

namespace qvx::geo {

struct Area;

/// Results of the intersection of two areas.
namespace area_intersection_code {
inline constexpr int done = 0;
/// Missing or identical areas, a rectangle that is not finite or runs backwards, a plane whose origin or axes
/// are not finite, no free number, failed feet or interpolation, a line not read back.
inline constexpr int failed = 128;
inline constexpr int seed_off_areas = 144;  ///< the seed does not lie on both areas
/// The areas touch at the seed, or so near it that their normals turn parallel before the march's first point;
/// or two planes are parallel, their line is not bounded by the rectangles, or
/// a plane's two axes are parallel.
inline constexpr int tangent = 160;
/// Two planes' line misses a rectangle, is shorter than the length tolerance, or cannot be stored.
inline constexpr int not_stored = -1;
}  // namespace area_intersection_code

/// Where a new line of an intersection or a parameter curve is stored: list 3 of the first area's slot.
/// Without a number it is one above the largest number above 2,000,000 and below 3,000,000 in use there,
/// else 2,000,001; where 3,000,000 is taken, the highest free number below it. None when every number
/// above 2,000,000 up to 3,000,000 is taken.
std::optional<int> derived_line_number(int slot);

/// The most steps of one direction of the march; a curve that needs more is refused, not cut.
inline constexpr int most_march_steps = 100000;

/// The parameter rectangles of two areas: u1 low, u1 high, v1 low, v1 high, then the same of area 2.
using RectanglePair = std::array<double, 8>;

/// Marches the intersection of `area1` and `area2` (ends of their chains) from `seed` both ways, within
/// `bounds`, and stores the curve as axis `number` of `area1`'s slot (see `QDB_GEO_GARSCT8`). The step, in
/// arc length, is a fiftieth of the first rectangle's area over its perimeter, both measured in space, at most
/// 0.2, or in areas whose smaller area value is above 1600 at most 0.2 times the root of that value over 40;
/// where the chord of a step would bow from the curve by more than a tenth of the length tolerance, the step is
/// shortened. 128, with nothing stored, when a direction does not end within `most_march_steps`.
int QDB_GEO_GARSCT_FREE(const Area& area1, const Area& area2, const Vec3& seed, const RectanglePair& bounds,
                        int number);

/// The intersection of `area1` and `area2` through the first of `seeds` (two planes need none), stored as
/// the axis `number` (or `derived_line_number`) of `area1`'s slot and read back into `result` (kept in the
/// slot's table; a line kept there before under the number is dropped first). The line of two planes runs
/// from where it enters the overlap of both rectangles to where it leaves, the rectangles taken in each
/// plane's own axes, which need not be orthogonal. Answers an
/// `area_intersection_code`; `result` is empty on every failure.
int QDB_GEO_GARSCT9(const Area* area1, const Area* area2, std::span<const Vec3> seeds, LineHandle& result,
                    std::optional<int> number = std::nullopt);

/// `QDB_GEO_GARSCT9` from a single-precision seed.
int QDB_GEO_GARSCT3(const Area* area1, const Area* area2, const Vec3f& seed, LineHandle& result,
                    std::optional<int> number = std::nullopt);

/// The intersection of `area1` and `area2` as the axis numbered by the third value of `target` (0:
/// `derived_line_number`). Planes go straight to `QDB_GEO_GARSCT9`. Otherwise the seeds are searched along
/// the edges of both rectangles under a relative tolerance of at least 1e-4 and a reference length of the
/// root of the smaller area value, within [1, 10]; the kernel's tolerances are restored on return. Where no
/// seed of the edges gives a line, a grid of 21 x 21 places over each rectangle is searched for a curve that
/// closes inside both (marched from there until it comes back to its start) or meets an edge only at a pole,
/// and for a place where the areas touch, their nearest points within ten length tolerances and their normals
/// parallel within the angle tolerance: 160 and no line, as where every seed that gives no line lies beside a
/// point of contact. Answers 0 without a line when the areas do not meet, 128 when no line results, else as
/// `QDB_GEO_GARSCT9`. `count`,
/// when given, is set to 0. Traces with switches 2 and 8.
int QDB_GEO_GARSCT8(const Area* area1, const Area* area2, std::span<const int, 3> target, int* count = nullptr);

/// `QDB_GEO_GARSCT8` on the areas two descriptors name (the reserved value and the tolerance of the
/// exported form are not read).
int QDB_GEO_GARSCT1(std::span<const int> area1, std::span<const int> area2, std::span<const int, 3> target,
                    int* count = nullptr);

}  // namespace qvx::geo
