#pragma once

// Hidden-surface work on quadrilaterals in their x-y projection, in single precision: the natural coordinates
// of a point in a quadrilateral E, where a segment crosses E, and the region where a second quadrilateral L
// overlaps E, given in the natural coordinates of both.
//
// Natural coordinates and corner order are those of qvx/geo/spatial/point_location.h: corners 1 to 4 at
// (-1, -1), (1, -1), (1, 1), (-1, 1). A point on edge k (corner k to corner k + 1, corner 5 being corner 1)
// at the fraction u along it has the perimeter coordinate k + u.

#include <array>

namespace qvx::geo {

/// One prepared quadrilateral E. The caller fills the corners and the tolerances, then calls `CQHID0`.
struct QHID_QUAD {
    std::array<float, 4> x{};  ///< corners 1 to 4
    std::array<float, 4> y{};
    float tolerance_x = 0;  ///< absolute; 0 becomes 1e-6 when prepared
    float tolerance_y = 0;

    // Set by `CQHID0`.
    float x_min = 0, x_max = 0, y_min = 0, y_max = 0;  ///< the corners' extremes widened by the tolerances
    float doubled_area = 0;  ///< positive for counter-clockwise corners; only traced
    float EPS = 0;           ///< below this a coefficient counts as 0
    float RTOL = 0;          ///< the tolerance in natural coordinates
    float sum_x = 0, a_xi = 0, a_eta = 0, a_xi_eta = 0;  ///< 4x = sum_x + a_xi s + a_eta t + a_xi_eta s t
    float sum_y = 0, b_xi = 0, b_eta = 0, b_xi_eta = 0;
    float Q = 0;  ///< b_xi_eta a_xi - b_xi a_xi_eta
};

/// Whether the routines of this header write their trace lines to the line printer; off unless a test
/// turns it on.
bool& quad_overlap_trace();

/// Prepares `quad` from its corners and tolerances.
void CQHID0(QHID_QUAD& quad);

/// The natural coordinates (s, t) of the point (x, y) in `quad`: 1 when it lies inside within `RTOL`, else 0.
/// A point outside the widened box gives 0 and leaves s and t as they were; where the bilinear equations have
/// no solution s = t = -999.
int CQHID1(const QHID_QUAD& quad, float x, float y, float& s, float& t);

/// Where a segment crosses a quadrilateral: the segment fractions `S` of the two crossings, ascending, and
/// each crossing's natural coordinates and perimeter coordinate in the quadrilateral (`R`[n] = s, t, r).
struct SegmentCrossing {
    std::array<float, 2> S{};
    std::array<std::array<float, 3>, 2> R{};
};

/// Where the segment from (xa, ya) to (xb, yb) crosses `quad`: 1 with `crossing` filled, 0 when it has fewer
/// than two crossings (then `crossing` may hold a partial result), when a corner or an end is no finite
/// number and when their products pass the float range. Crossings beyond the segment's ends are moved back
/// onto them along the segment.
int CQHID2(const QHID_QUAD& quad, float xa, float xb, float ya, float yb, SegmentCrossing& crossing);

/// The overlap of L with E as a polygon of up to 8 points. Row j of `STR_E` holds point j's natural
/// coordinates in E and row j of `STR_L` those in L; the third word is 0, except in the cases below.
struct QuadOverlap {
    std::array<std::array<float, 3>, 8> STR_E{};
    std::array<std::array<float, 3>, 8> STR_L{};
    int N = 0;
};

/// What `CQHID3` found.
namespace overlap_result {
inline constexpr int none = 0;
inline constexpr int l_in_e = 1;    ///< the points are L's corners
inline constexpr int partial = 2;   ///< the points are the overlap polygon, in order around it
inline constexpr int e_in_l = 3;    ///< the points are E's corners; also when three of E's corners lie in L
}  // namespace overlap_result

/// The region where the quadrilateral L (corners `lx`, `ly`) overlaps the prepared `quad` E. Disjoint boxes
/// give `none` with `overlap` untouched; an overlap of fewer than three points, and a corner of either that is
/// no finite number, give `none` with N = 0. For `l_in_e` and `e_in_l` the third words are not written.
int CQHID3(const QHID_QUAD& quad, const std::array<float, 4>& lx, const std::array<float, 4>& ly,
           QuadOverlap& overlap);

}  // namespace qvx::geo
