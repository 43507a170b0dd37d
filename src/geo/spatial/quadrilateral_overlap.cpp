// The overlap of two quadrilaterals in their x-y projection, on one prepared quadrilateral record.

#include "qvx/geo/spatial/quadrilateral_overlap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "qvx/q/printer.h"

namespace qvx::geo {
namespace {

// Finds where quadrilaterals E and L overlap and gives each point of the overlap in the natural
// coordinates of both. CQHID0 derives the bounds, mapping coefficients and tolerances that the
// other three functions read, so it has to run on a record first. CQHID3 drives the work: it
// prepares a second record for L, tests the corners of each quadrilateral in the other through
// CQHID1, and returns early on full cover. Otherwise it cuts the edges of L with E through CQHID2
// and merges the inner corners and crossings into one ordered list. A single trace flag switches
// the printing in all four.
constexpr float zero_tolerance = 1e-6f;
constexpr float relative_size = 1e-5f;
constexpr float smallest_size = 0.001f;
// Multiplied by EPS squared this gives the bound below which Q and k count as zero; with EPS 1e-6
// the bound is 1e-7.
constexpr float quadratic_scale = 1e5f;
// Written to both s and t by CQHID1 when the mapping equations have no solution.
constexpr float no_solution = -999.0f;

// Crossings of a segment slightly beyond its ends still count; farther ones are moved onto the ends.
constexpr float segment_reach = 0.0001f;
// Two crossings whose segment fractions differ by less than this are not clipped, as the division
// by their difference would be meaningless.
constexpr float least_spread = 1e-5f;
// The perimeter of E is 4 long, so a step above this between two crossings is taken the other way
// round, through corner 1.
constexpr float perimeter_wrap = 2.9f;
constexpr float last_edge_end = 4.999f;
constexpr float first_edges_end = 2.001f;

// What an edge of L must give to contribute crossing points.
constexpr float natural_reach = 1.001f;
constexpr float edge_start_reach = -0.0005f;
constexpr float edge_end_reach = 1.0005f;
constexpr float edge_end = 0.9999f;
// In natural coordinates, for each of s and t separately.
constexpr float same_point = 0.0001f;
// Used for perimeter values in perimeter_list and for angles in radians in angular_list.
constexpr float same_order_value = 0.001f;
constexpr std::size_t most_points = 8;

// Entry k belongs to x[k] and y[k]; the signs in the coefficients of CQHID0 follow this order, so
// neither can change alone.
constexpr std::array<std::array<float, 2>, 4> own_corners = {{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};

struct Natural {
    float s = 0;
    float t = 0;
};

/// One point of the overlap: its natural coordinates in E and in L, and the value it is ordered by.
struct OverlapPoint {
    Natural in_e;
    Natural in_l;
    // A perimeter coordinate in perimeter_list, an angle in angular_list. The two scales never
    // meet in one list, because angular_list overwrites the order of every entry.
    float order = 0;
    // Set for corners of E only; angular_list appends these in their own order instead of
    // inserting them by angle.
    bool e_corner = false;
};

/// A crossing point of an edge of L with E.
struct EdgeCrossing {
    Natural in_e;
    // Runs from 1 at the first corner to 5 back at the same corner, one unit an edge, so a whole
    // number is a corner and 1 and 5 are the same place.
    float perimeter = 0;  ///< on E
    Natural in_l;
};

void trace_reals(q::LinePrinter& printer, std::initializer_list<float> values, double format) {
    for (const float value : values) {
        printer.real(value, format);
    }
}

void trace_points(const char* title, const std::array<std::array<float, 3>, 8>& rows, int count) {
    // A multiple of the three values of a point, so no point is split between lines: five points
    // fill a line and eight need two.
    constexpr int values_a_line = 15;
    q::LinePrinter& printer = q::line_printer();
    printer.text(title);
    int on_line = 0;
    for (int point = 0; point < count; ++point) {
        for (const float value : rows[static_cast<std::size_t>(point)]) {
            if (on_line == values_a_line) {
                printer.end();
                on_line = 0;
            }
            printer.real(value, 7.3);
            ++on_line;
        }
    }
    printer.end();
}

/// t from s by the better conditioned of the two equations; empty for a divisor of exactly 0.
std::optional<float> t_from_s(const QHID_QUAD& quad, float s, float rx, float ry) {
    // The mapping gives a_xi s + a_eta t + a_xi_eta s t + rx = 0 for x, and the same with the b
    // coefficients and ry for y. For a known s each is linear in t; p and q are the factors of t,
    // and the larger one becomes the divisor.
    const float p = quad.b_eta + quad.b_xi_eta * s;
    const float q = quad.a_eta + quad.a_xi_eta * s;
    if (std::fabs(p) < std::fabs(q)) {
        return -(rx + s * quad.a_xi) / q;
    }
    if (p == 0) {
        return std::nullopt;
    }
    return -(ry + s * quad.b_xi) / p;
}

/// s from t likewise.
std::optional<float> s_from_t(const QHID_QUAD& quad, float t, float rx, float ry) {
    const float p = quad.b_xi + quad.b_xi_eta * t;
    const float q = quad.a_xi + quad.a_xi_eta * t;
    if (std::fabs(p) < std::fabs(q)) {
        return -(t * quad.a_eta + rx) / q;
    }
    if (p == 0) {
        return std::nullopt;
    }
    return -(t * quad.b_eta + ry) / p;
}

// With zero_divisor the point has been filled as far as it was found; with no_solution and
// not_this_case it is left untouched.
enum class Solved { yes, no_solution, zero_divisor, not_this_case };

/// s from one linear coordinate equation (coefficients c_xi, c_eta, c_xi_eta and remainder r), then t.
Solved solve_linear_case(const QHID_QUAD& quad, float c_xi, float c_eta, float r, float rx, float ry, Natural& at) {
    const auto small = [&](float value) { return std::fabs(value) < quad.EPS; };
    if (small(c_eta)) {
        // With both factors negligible the equation contains neither unknown, so it cannot place
        // the point.
        if (small(c_xi)) {
            return Solved::no_solution;
        }
        at.s = -r / c_xi;
    } else if (small(c_xi)) {
        // Here the equation fixes t alone. s follows from it, and t is then computed once more
        // from s below, so both branches end in the same zero divisor check.
        const float t0 = -r / c_eta;
        const auto s = s_from_t(quad, t0, rx, ry);
        if (!s) {
            at = {0, t0};
            return Solved::zero_divisor;
        }
        at.s = *s;
    } else {
        // Both unknowns appear in the equation, so one alone cannot be read from it; solve goes on
        // to the other equation or the general case.
        return Solved::not_this_case;
    }
    const auto t = t_from_s(quad, at.s, rx, ry);
    at.t = t.value_or(0);
    return t ? Solved::yes : Solved::zero_divisor;
}

/// The roots -(k - root) / 2Q and -(k + root) / 2Q of Q s² + k s + c = 0. The one whose numerator cancels is
/// taken as 2c over the other numerator: in single precision a small Q would otherwise leave it few digits.
std::pair<float, float> quadratic_roots(float Q, float k, float c, float root) {
    // Neither term of the sum is negative, so nothing cancels, and it is 0 only when k and root
    // both are, which makes 0 a double root. For Q = 1, k = 3, c = 2 the root is 1 and the sum 4,
    // giving -4 / 4 = -1 and -4 / 2 = -2.
    if (k >= 0) {
        const float sum = k + root;
        return {sum == 0 ? 0.0f : -2 * c / sum, -sum / (2 * Q)};
    }
    // With k negative, k - root is below zero, so this division needs no check.
    return {-(k - root) / (2 * Q), -2 * c / (k - root)};
}

Solved solve_general_case(const QHID_QUAD& quad, float rx, float ry, Natural& at) {
    // Eliminating t from the two mapping equations leaves Q s² + k s + c = 0. g is the determinant
    // of the linear terms and is also the value of k when both mixed coefficients are 0.
    const float g = quad.b_eta * quad.a_xi - quad.b_xi * quad.a_eta;
    const float k = quad.b_xi_eta * rx + g - quad.a_xi_eta * ry;
    const float c = rx * quad.b_eta - ry * quad.a_eta;
    const float bound = quadratic_scale * quad.EPS * quad.EPS;
    if (std::fabs(quad.Q) >= bound) {
        const float discriminant = k * k - 4 * quad.Q * c;
        if (discriminant < 0) {
            return Solved::no_solution;
        }
        const auto [s1, s2] = quadratic_roots(quad.Q, k, c, std::sqrt(discriminant));
        // Points inside have s between about -1 and 1, so the root nearer to 0 is the candidate.
        at.s = std::fabs(s2) < std::fabs(s1) ? s2 : s1;
    } else if (std::fabs(k) >= bound) {
        // Without a quadratic term the equation is k s + c = 0.
        at.s = -c / k;
    } else {
        const float d = -g;
        if (d == 0) {
            return Solved::no_solution;
        }
        // Cramer's rule on the two mapping equations with their mixed terms dropped.
        at = {(quad.b_eta * rx - quad.a_eta * ry) / d, (ry * quad.a_xi - rx * quad.b_xi) / d};
        return Solved::yes;
    }
    const auto t = t_from_s(quad, at.s, rx, ry);
    at.t = t.value_or(0);
    return t ? Solved::yes : Solved::zero_divisor;
}

// Tries the x equation, then the y equation, each only when its mixed coefficient is below EPS and
// it is therefore linear. For the unit square and the point (0.75, 0.5), rx is 2 - 3 = -1 and a_xi
// is 2, so s = 0.5, and the y equation then gives t = 0.
Solved solve(const QHID_QUAD& quad, float rx, float ry, Natural& at) {
    const bool xi_eta_small_in_x = std::fabs(quad.a_xi_eta) < quad.EPS;
    if (xi_eta_small_in_x) {
        const Solved solved = solve_linear_case(quad, quad.a_xi, quad.a_eta, rx, rx, ry, at);
        if (solved != Solved::not_this_case) {
            return solved;
        }
    }
    if (std::fabs(quad.b_xi_eta) < quad.EPS) {
        const Solved solved = solve_linear_case(quad, quad.b_xi, quad.b_eta, ry, rx, ry, at);
        if (solved != Solved::not_this_case) {
            return solved;
        }
    }
    return solve_general_case(quad, rx, ry, at);
}

// CQHID1 leaves s and t alone for a point outside the bounds, so they start from the caller's
// values and `at` keeps those in that case.
int locate(const QHID_QUAD& quad, float x, float y, Natural& at) {
    float s = at.s;
    float t = at.t;
    const int inside = CQHID1(quad, x, y, s, t);
    at = {s, t};
    return inside;
}

/// Moves crossing `moved` along the segment to the fraction `target`, toward the other crossing.
void clip_crossing(SegmentCrossing& crossing, std::size_t moved, float target) {
    const std::size_t other = 1 - moved;
    const float spread = crossing.S[other] - crossing.S[moved];
    if (std::fabs(spread) < least_spread) {
        return;
    }
    // The share of the way to the other crossing. It exceeds 1 when the segment ends before
    // reaching E, and the point then lands beyond the other crossing, outside E; collect_crossings
    // sorts such points out.
    const float fraction = -(crossing.S[moved] - target) / spread;
    // Set, not stepped there: a step as long as a far crossing's fraction would lose the target in rounding.
    crossing.S[moved] = target;
    for (std::size_t row = 0; row < 2; ++row) {
        crossing.R[moved][row] += fraction * (crossing.R[other][row] - crossing.R[moved][row]);
    }
    // CQHID2 calls this before sorting by fraction, while the crossings are still in the order in
    // which the edges of E were walked.
    float step = crossing.R[1][2] - crossing.R[0][2];
    if (step > perimeter_wrap) {
        step -= 4;
    }
    // The step was taken from crossing 0 to crossing 1; moving crossing 1 goes the opposite way.
    if (moved == 1) {
        step = -step;
    }
    // Values of 5 and more wrap to the start. fmod keeps the sign, so going back past corner 1
    // gives a value below 1: from 1.5 with fraction 0.8 and step -1 the result is 0.7.
    crossing.R[moved][2] = std::fmod(crossing.R[moved][2] + fraction * step - 1, 4.0f) + 1;
}

/// The segment fraction, from `start` in steps of `length`, of the point at `u` along the edge from `from` to
/// `to`; in double precision, as the edge's span may pass the float range where its corners do not. Infinite
/// where the fraction does.
float fraction_along(float from, float to, float u, float start, float length) {
    const double point = from + u * (static_cast<double>(to) - from);
    const double fraction = (point - start) / length;
    return std::fabs(fraction) <= std::numeric_limits<float>::max() ? static_cast<float>(fraction)
                                                                     : std::numeric_limits<float>::infinity();
}

/// The natural coordinates in E and the perimeter coordinate of the crossing at `u` along edge `edge` (0-based).
std::array<float, 3> edge_point(std::size_t edge, float u) {
    const float along = 2 * u - 1;
    switch (edge) {
        case 0:
            return {along, -1, 1 + u};
        case 1:
            return {1, along, 2 + u};
        case 2:
            return {-along, 1, 3 + u};
        default:
            return {-1, -along, 4 + u};
    }
}

bool near(const Natural& a, float s, float t) {
    return std::fabs(a.s - s) <= same_point && std::fabs(a.t - t) <= same_point;
}

/// The crossing points of L's edges with E, as an edge contributes them.
std::vector<EdgeCrossing> collect_crossings(const QHID_QUAD& quad, const std::array<float, 4>& lx,
                                            const std::array<float, 4>& ly, const std::array<int, 4>& l_inside) {
    std::vector<EdgeCrossing> crossings;
    for (std::size_t k = 0; k < 4; ++k) {
        const std::size_t next = (k + 1) % 4;
        SegmentCrossing crossing;
        if (CQHID2(quad, lx[k], lx[next], ly[k], ly[next], crossing) == 0) {
            continue;
        }
        // Rejects points that clipping has carried beyond E. With crossings at fractions -0.5 and
        // -0.2 on s = -1 and s = 1, moving the first to fraction 0 takes it to s = 2.33.
        const bool within = std::all_of(crossing.R.begin(), crossing.R.end(), [](const auto& r) {
            return std::fabs(r[0]) <= natural_reach && std::fabs(r[1]) <= natural_reach;
        });
        // After clipping, fractions outside these limits remain only where the two crossings were
        // too close together to be moved.
        if (!within || crossing.S[1] < edge_start_reach || crossing.S[0] > edge_end_reach) {
            continue;
        }
        const auto add = [&](std::size_t n) {
            // The same fraction applies in L, whose edge k runs from its corner k to the next:
            // 0.25 along edge 0 is (-0.5, -1).
            const float along = crossing.S[n];
            const Natural in_l{own_corners[k][0] + along * (own_corners[next][0] - own_corners[k][0]),
                               own_corners[k][1] + along * (own_corners[next][1] - own_corners[k][1])};
            // Neighbouring edges share a corner of L and can yield the same point twice. Only the
            // crossing added last is compared, so a repeat between the last and the first edge is
            // not caught here.
            if (!crossings.empty() && near(crossings.back().in_e, crossing.R[n][0], crossing.R[n][1])) {
                return;
            }
            crossings.push_back({{crossing.R[n][0], crossing.R[n][1]}, crossing.R[n][2], in_l});
        };
        // If the edge starts at a corner inside E, the first crossing is that corner, which CQHID3
        // lists itself; adding it would give the point twice.
        if (crossing.S[0] > segment_reach || !l_inside[k]) {
            add(0);
        }
        // The same rule for the corner at the end of the edge.
        if (!(crossing.S[1] >= edge_end && l_inside[next])) {
            add(1);
        }
    }
    return crossings;
}

/// Inserts `point` before the first listed point whose order value exceeds its own by more than the step,
/// drops it when one lies within the step, appends it otherwise.
void insert_ordered(std::vector<OverlapPoint>& points, const OverlapPoint& point) {
    // Works only on a list already in ascending order, which both callers set up from the corners
    // of E.
    for (auto listed = points.begin(); listed != points.end(); ++listed) {
        if (std::fabs(listed->order - point.order) <= same_order_value) {
            return;
        }
        if (listed->order - point.order > same_order_value) {
            points.insert(listed, point);
            return;
        }
    }
    points.push_back(point);
}

int corner_of_perimeter(float perimeter) {
    const int nearest = static_cast<int>(std::lround(perimeter));
    return (nearest + 3) % 4;  // 0-based; 0 counts as corner 4 and 5 as corner 1
}

void write_result(QuadOverlap& overlap, const std::vector<OverlapPoint>& points) {
    overlap.N = static_cast<int>(points.size());
    for (std::size_t j = 0; j < points.size(); ++j) {
        overlap.STR_E[j] = {points[j].in_e.s, points[j].in_e.t, 0};
        overlap.STR_L[j] = {points[j].in_l.s, points[j].in_l.t, 0};
    }
}

void write_corners(QuadOverlap& overlap, const std::array<Natural, 4>& own_in_other, bool e_corners) {
    overlap.N = 4;
    for (std::size_t k = 0; k < 4; ++k) {
        // The quadrilateral whose corners form the overlap gets plain corner values; the other one
        // gets the places found for these corners.
        auto& own = e_corners ? overlap.STR_E[k] : overlap.STR_L[k];
        auto& other = e_corners ? overlap.STR_L[k] : overlap.STR_E[k];
        own[0] = own_corners[k][0];
        own[1] = own_corners[k][1];
        other[0] = own_in_other[k].s;
        other[1] = own_in_other[k].t;
    }
}

void trace_corner_flags(const char* title, const std::array<int, 4>& flags) {
    if (!quad_overlap_trace()) {
        return;
    }
    q::LinePrinter& printer = q::line_printer();
    printer.text(title);
    for (const int flag : flags) {
        printer.integer(flag, 4);
    }
    printer.end();
}

void trace_overlap(int result, int e_in_l, int l_in_e, int crossings, const std::array<float, 4>& lx,
                   const std::array<float, 4>& ly, const QuadOverlap& overlap) {
    if (!quad_overlap_trace()) {
        return;
    }
    q::LinePrinter& printer = q::line_printer();
    printer.text(" CQHID3");
    for (const int value : {result, e_in_l, l_in_e, crossings, overlap.N}) {
        printer.integer(value, 3);
    }
    for (const auto* corners : {&lx, &ly}) {
        for (const float value : *corners) {
            printer.real(value, 10.3);
        }
    }
    printer.end();
    if (result != overlap_result::none) {
        trace_points("  S1,T1,R1", overlap.STR_E, overlap.N);
        trace_points("  S2,T2,R2", overlap.STR_L, overlap.N);
    }
}

/// The overlap list when no corner of L remains inside E: ordered along E's perimeter.
std::vector<OverlapPoint> perimeter_list(const std::vector<OverlapPoint>& e_corners,
                                         const std::vector<EdgeCrossing>& crossings) {
    std::vector<OverlapPoint> points = e_corners;
    for (const EdgeCrossing& crossing : crossings) {
        // The wrap turns 5 into 1, so a crossing at the end of the last edge meets corner 1 and is
        // dropped as a repeat if that corner is listed.
        insert_ordered(points, {crossing.in_e, crossing.in_l, std::fmod(crossing.perimeter - 1, 4.0f) + 1});
    }
    return points;
}

/// The overlap list when corners of L lie inside E: ordered by angle about the points' centre in E.
std::vector<OverlapPoint> angular_list(const QHID_QUAD& quad, const std::vector<OverlapPoint>& e_corners,
                                       const std::vector<OverlapPoint>& l_corners,
                                       const std::vector<EdgeCrossing>& crossings,
                                       const std::array<int, 4>& e_inside) {
    std::vector<OverlapPoint> entries = e_corners;
    entries.insert(entries.end(), l_corners.begin(), l_corners.end());
    for (const EdgeCrossing& crossing : crossings) {
        // A crossing on a corner of E that is already listed would repeat that point.
        const float nearest = std::round(crossing.perimeter);
        const bool on_inner_corner = std::fabs(crossing.perimeter - nearest) <= quad.RTOL &&
                                     e_inside[static_cast<std::size_t>(corner_of_perimeter(crossing.perimeter))];
        if (!on_inner_corner) {
            entries.push_back({crossing.in_e, crossing.in_l});
        }
    }
    if (entries.size() < 3) {
        return {};
    }
    Natural centre;
    for (const OverlapPoint& entry : entries) {
        centre.s += entry.in_e.s;
        centre.t += entry.in_e.t;
    }
    centre.s /= static_cast<float>(entries.size());
    centre.t /= static_cast<float>(entries.size());
    for (OverlapPoint& entry : entries) {
        const float ds = entry.in_e.s - centre.s;
        const float dt = entry.in_e.t - centre.t;
        // A point on the centre has no direction, so it gets angle 0.
        entry.order = std::fabs(ds) <= quad.RTOL && std::fabs(dt) <= quad.RTOL ? 0.0f : std::atan2(dt, ds);
    }
    std::vector<OverlapPoint> points;
    for (const OverlapPoint& entry : entries) {
        // Corners of E come first in the entries, and about a centre within E their angles rise in
        // corner order, because the jump of atan2 from pi to -pi lies between corners 4 and 1.
        // Appending them thus gives the ascending list that insert_ordered needs.
        if (entry.e_corner) {
            points.push_back(entry);
        } else {
            insert_ordered(points, entry);
        }
    }
    return points;
}

/// Whether every corner coordinate is a finite number.
bool all_finite(const std::array<float, 4>& values) {
    return std::all_of(values.begin(), values.end(), [](float value) { return std::isfinite(value); });
}

}  // namespace

// One flag for the whole program, off at first; callers switch it through the returned reference.
bool& quad_overlap_trace() {
    static bool trace = false;
    return trace;
}

void CQHID0(QHID_QUAD& quad) {
    // A tolerance of exactly 0 means unset and is replaced in the record, so a copy of the record
    // carries the replacement along.
    if (quad.tolerance_x == 0) {
        quad.tolerance_x = zero_tolerance;
    }
    if (quad.tolerance_y == 0) {
        quad.tolerance_y = zero_tolerance;
    }
    const auto& x = quad.x;
    const auto& y = quad.y;
    quad.x_min = std::min({x[0], x[1], x[2], x[3]}) - quad.tolerance_x;
    quad.x_max = std::max({x[0], x[1], x[2], x[3]}) + quad.tolerance_x;
    quad.y_min = std::min({y[0], y[1], y[2], y[3]}) - quad.tolerance_y;
    quad.y_max = std::max({y[0], y[1], y[2], y[3]}) + quad.tolerance_y;
    // The cross product of the diagonals, positive for corners in counter-clockwise order; the
    // unit square gives 2.
    quad.doubled_area = (x[1] - x[3]) * (y[2] - y[0]) - (y[1] - y[3]) * (x[2] - x[0]);
    quad.sum_x = x[0] + x[1] + x[2] + x[3];
    // These sums are four times the bilinear mapping coefficients, which is why CQHID1 works with
    // 4x and 4y. For the unit square a_xi and b_eta are 2 and the mixed coefficients 0.
    quad.a_xi = -x[0] + x[1] + x[2] - x[3];
    quad.a_eta = -x[0] - x[1] + x[2] + x[3];
    quad.a_xi_eta = x[0] - x[1] + x[2] - x[3];
    quad.sum_y = y[0] + y[1] + y[2] + y[3];
    quad.b_xi = -y[0] + y[1] + y[2] - y[3];
    quad.b_eta = -y[0] - y[1] + y[2] + y[3];
    quad.b_xi_eta = y[0] - y[1] + y[2] - y[3];
    // The factor of s² once t is eliminated; it vanishes for a parallelogram, whose mixed
    // coefficients are 0.
    quad.Q = quad.b_xi_eta * quad.a_xi - quad.b_xi * quad.a_xi_eta;
    const float size = std::max(quad.x_max - quad.x_min, quad.y_max - quad.y_min);
    // The length tolerance in natural units, where a side spans 2: for the unit square with
    // tolerances of 1e-6 it is about 2e-6.
    quad.RTOL = 2 * std::max(quad.tolerance_x, quad.tolerance_y) / size;
    quad.EPS = std::min({quad.tolerance_x, quad.tolerance_y, relative_size * std::max(size, smallest_size)});
    if (quad_overlap_trace()) {
        q::LinePrinter& printer = q::line_printer();
        printer.text(" CQHID0");
        trace_reals(printer, {quad.x_min, quad.x_max, quad.y_min, quad.y_max, quad.doubled_area, quad.Q, quad.EPS,
                              quad.RTOL},
                    10.3);
        printer.end();
    }
}

int CQHID1(const QHID_QUAD& quad, float x, float y, float& s, float& t) {
    // A quick rejection that leaves s and t as the caller passed them, unlike the case without a
    // solution, which overwrites them.
    if (x < quad.x_min || x > quad.x_max || y < quad.y_min || y > quad.y_max) {
        return 0;
    }
    Natural at;
    const Solved solved = solve(quad, quad.sum_x - 4 * x, quad.sum_y - 4 * y, at);
    int inside = 0;
    if (solved == Solved::no_solution) {
        at = {no_solution, no_solution};
    } else if (solved == Solved::yes) {
        // The range is widened by RTOL, so a point on an edge counts as inside despite rounding. A
        // zero divisor yields coordinates but never counts as inside.
        const float reach = 1 + quad.RTOL;
        inside = -reach < at.s && at.s < reach && -reach < at.t && at.t < reach ? 1 : 0;
    }
    s = at.s;
    t = at.t;
    if (quad_overlap_trace()) {
        q::LinePrinter& printer = q::line_printer();
        printer.text(" CQHID1");
        printer.integer(inside, 3);
        trace_reals(printer, {x, y}, 10.3);
        printer.text(" S,T");
        trace_reals(printer, {s, t}, 7.3);
        printer.end();
    }
    return inside;
}

// Cuts the segment from a to b with the edges of E. On 1 the crossing holds two points in
// ascending order of their fraction S, moved onto the segment's ends where they lay farther out;
// on 0 its contents have no meaning.
int CQHID2(const QHID_QUAD& quad, float xa, float xb, float ya, float yb, SegmentCrossing& crossing) {
    if (!all_finite(quad.x) || !all_finite(quad.y) || !all_finite({xa, xb, ya, yb})) {
        return 0;
    }
    const float dx = xb - xa;
    const float dy = yb - ya;
    const float tolerance = std::max(quad.tolerance_x, quad.tolerance_y);
    // The larger component with its sign, so that fractions run from a to b in either direction.
    // The lower limit keeps a segment of almost no length from dividing by 0.
    float length = std::fabs(dx) > std::fabs(dy) ? dx : dy;
    if (std::fabs(length) < tolerance) {
        length = tolerance;
    }
    // The side values below are distances from the line multiplied by the segment's length, so the
    // tolerance is scaled likewise.
    const float band = tolerance * std::fabs(length);
    std::array<float, 4> side{};
    bool below = false, above = false, before_end = false, after_start = false;
    for (std::size_t k = 0; k < 4; ++k) {
        side[k] = (quad.y[k] - ya) * dx - (quad.x[k] - xa) * dy;
        below = below || side[k] < band;
        above = above || side[k] > -band;
        // Together these two projections require a corner of E before the segment's end and one
        // after its start; otherwise E lies wholly beyond one end.
        before_end = before_end || (quad.y[k] - yb) * dy + (quad.x[k] - xb) * dx < -band;
        after_start = after_start || (quad.y[k] - ya) * dy + (quad.x[k] - xa) * dx > band;
    }
    // Sides beyond the float range leave no crossing that can be placed.
    if (!below || !above || !before_end || !after_start || !all_finite(side)) {
        return 0;
    }
    // Shifts the dividing line by the band toward the bulk of E, so an edge lying on the segment
    // still yields two crossings. For the unit square and the segment from (0, 0) to (1, 0) the
    // sides are 0, 0, 1, 1: corners 1 and 2 count as below the level, and edges 1 and 3 are
    // crossed.
    const float level = (side[0] + side[1] + side[2] + side[3]) / 4 >= 0 ? band : -band;
    std::size_t found = 0;
    for (std::size_t k = 0; k < 4 && found < 2; ++k) {
        const std::size_t next = (k + 1) % 4;
        const bool both_on_line = std::fabs(side[k]) <= band && std::fabs(side[next]) <= band;
        if (both_on_line || (side[k] <= level) == (side[next] <= level)) {
            continue;
        }
        // The two sides differ here, so the divisor is not 0. The level is not quite the line
        // itself, so both sides can have the same sign, which would put u slightly outside the
        // edge without the clamp.
        const float u = std::clamp(side[k] / (side[k] - side[next]), 0.0f, 1.0f);
        crossing.R[found] = edge_point(k, u);
        // The choice of coordinate matches the choice of length above, equal components going to y
        // in both; the two conditions have to change together.
        crossing.S[found] = std::fabs(dy) < std::fabs(dx) ? fraction_along(quad.x[k], quad.x[next], u, xa, length)
                                                          : fraction_along(quad.y[k], quad.y[next], u, ya, length);
        ++found;
    }
    if (found < 2 || !std::isfinite(crossing.S[0]) || !std::isfinite(crossing.S[1])) {
        return 0;
    }
    // The second pass works with the first crossing as already moved.
    for (std::size_t n = 0; n < 2; ++n) {
        if (crossing.S[n] < -segment_reach) {
            clip_crossing(crossing, n, 0);
        }
        if (crossing.S[n] > 1 + segment_reach) {
            clip_crossing(crossing, n, 1);
        }
    }
    if (crossing.S[0] > crossing.S[1]) {
        std::swap(crossing.S[0], crossing.S[1]);
        std::swap(crossing.R[0], crossing.R[1]);
    }
    // Corner 1 is 5 when reached by the last edge. Paired with a crossing on the first edge it
    // becomes 1, so the two values stay close: the bottom edge of the unit square gives 5 and 2,
    // which turns into 1 and 2.
    if (crossing.R[0][2] > last_edge_end && crossing.R[1][2] < first_edges_end) {
        crossing.R[0][2] = 1;
    }
    if (crossing.R[1][2] > last_edge_end && crossing.R[0][2] < first_edges_end) {
        crossing.R[1][2] = 1;
    }
    if (quad_overlap_trace()) {
        q::LinePrinter& printer = q::line_printer();
        printer.text(" CQHID2");
        printer.integer(1, 3);
        trace_reals(printer, {crossing.S[0], crossing.S[1], xa, xb, ya, yb}, 8.3);
        printer.text(" S,T,R");
        trace_reals(printer, {crossing.R[0][0], crossing.R[0][1], crossing.R[0][2], crossing.R[1][0],
                              crossing.R[1][1], crossing.R[1][2]},
                    7.3);
        printer.end();
    }
    return 1;
}

int CQHID3(const QHID_QUAD& quad, const std::array<float, 4>& lx, const std::array<float, 4>& ly,
           QuadOverlap& overlap) {
    // A corner that is no number has no place, so nothing of either quadrilateral can be said to overlap.
    if (!all_finite(quad.x) || !all_finite(quad.y) || !all_finite(lx) || !all_finite(ly)) {
        overlap.N = 0;
        return overlap_result::none;
    }
    if (*std::max_element(lx.begin(), lx.end()) < quad.x_min || *std::max_element(ly.begin(), ly.end()) < quad.y_min ||
        *std::min_element(lx.begin(), lx.end()) > quad.x_max || *std::min_element(ly.begin(), ly.end()) > quad.y_max) {
        return overlap_result::none;
    }
    // The copy takes over the tolerances of E; CQHID0 replaces everything derived from the
    // corners.
    QHID_QUAD other = quad;
    other.x = lx;
    other.y = ly;
    CQHID0(other);

    std::array<int, 4> e_inside{};
    std::array<Natural, 4> e_in_l{};
    int e_count = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        e_inside[k] = locate(other, quad.x[k], quad.y[k], e_in_l[k]);
        e_count += e_inside[k];
    }
    if (e_count >= 3) {
        write_corners(overlap, e_in_l, true);
        trace_overlap(overlap_result::e_in_l, e_count, 0, 0, lx, ly, overlap);
        return overlap_result::e_in_l;
    }
    trace_corner_flags(" QUAD2(L) VERDECKT QUAD1(E) NICHT VOLLSTAENDIG", e_inside);

    std::array<int, 4> l_inside{};
    std::array<Natural, 4> l_in_e{};
    int l_count = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        l_inside[k] = locate(quad, lx[k], ly[k], l_in_e[k]);
        l_count += l_inside[k];
    }
    if (l_count == 4) {
        write_corners(overlap, l_in_e, false);
        trace_overlap(overlap_result::l_in_e, e_count, 0, 0, lx, ly, overlap);
        return overlap_result::l_in_e;
    }
    trace_corner_flags(" QUAD1(E) VERDECKT QUAD2(L) NICHT VOLLSTAENDIG", l_inside);
    // Has to run before the loop below clears flags in l_inside: a cleared corner would look like
    // one outside E and be added as a crossing too.
    const std::vector<EdgeCrossing> crossings = collect_crossings(quad, lx, ly, l_inside);

    // A corner of L on a corner of E makes that corner of E one inside L.
    int l_remaining = l_count;
    for (std::size_t k = 0; k < 4; ++k) {
        const Natural& at = l_in_e[k];
        if (!l_inside[k] || std::fabs(std::fabs(at.s) - 1) > quad.RTOL || std::fabs(std::fabs(at.t) - 1) > quad.RTOL) {
            continue;
        }
        // Both coordinates are close to 1 in size here, so their signs alone name the corner.
        const std::size_t corner = at.t <= 0 ? (at.s <= 0 ? 0 : 1) : (at.s > 0 ? 2 : 3);
        if (!e_inside[corner]) {
            e_inside[corner] = 1;
            ++e_count;
            e_in_l[corner] = {own_corners[k][0], own_corners[k][1]};
            if (e_count == 4) {
                write_corners(overlap, e_in_l, true);
                trace_overlap(overlap_result::e_in_l, e_count, l_count, static_cast<int>(crossings.size()), lx, ly,
                              overlap);
                return overlap_result::e_in_l;
            }
        }
        // The point is now represented by the corner of E, so L must not list it again.
        l_inside[k] = 0;
        --l_remaining;
    }
    // Fewer than three points enclose no area.
    if (e_count + static_cast<int>(crossings.size()) + l_remaining < 3) {
        overlap.N = 0;
        trace_overlap(overlap_result::none, e_count, l_count, static_cast<int>(crossings.size()), lx, ly, overlap);
        return overlap_result::none;
    }

    std::vector<OverlapPoint> e_corners;
    std::vector<OverlapPoint> l_corners;
    for (std::size_t k = 0; k < 4; ++k) {
        if (e_inside[k]) {
            // The order value k + 1 is the corner's perimeter coordinate, so crossings can be
            // compared with it directly.
            e_corners.push_back(
                {{own_corners[k][0], own_corners[k][1]}, e_in_l[k], static_cast<float>(k + 1), true});
        }
        if (l_inside[k]) {
            l_corners.push_back({l_in_e[k], {own_corners[k][0], own_corners[k][1]}});
        }
    }
    // A corner of L in the interior of E has no perimeter coordinate, so the ordering by angle is
    // needed as soon as one remains.
    std::vector<OverlapPoint> points = l_remaining == 0 ? perimeter_list(e_corners, crossings)
                                                        : angular_list(quad, e_corners, l_corners, crossings, e_inside);
    // The result arrays hold eight points, which is also the most that two convex quadrilaterals
    // can have in common as corners of their overlap.
    if (points.size() > most_points) {
        points.resize(most_points);
    }
    // Repeats dropped during insertion can bring the list below three although the count above was
    // sufficient.
    const int result = points.size() >= 3 ? overlap_result::partial : overlap_result::none;
    if (result == overlap_result::none) {
        points.clear();
    }
    write_result(overlap, points);
    trace_overlap(result, e_count, l_count, static_cast<int>(crossings.size()), lx, ly, overlap);
    return result;
}

}  // namespace qvx::geo
