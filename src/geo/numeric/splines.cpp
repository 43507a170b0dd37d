/*
 * Fits a curve through a table of stations and values and evaluates it, as cubics or as splines
 * under tension. CSPLI checks the input, merges nearly coincident stations, splits the table at
 * its flags into straight, parabolic and spline pieces, and writes their coefficients back into
 * the caller's records. CSPLIV reads those same records, so set-up must come first. The fields b,
 * c and d change meaning with the type: for cubics they are polynomial coefficients along the
 * unsigned distance from the segment's start; under tension b and c are the second derivatives at
 * its two ends and d is the tension. The evaluation mode must therefore match the set-up type.
 */
#include "qvx/geo/numeric/splines.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "qvx/geo/numeric/integration_rules.h"
#include "qvx/geo/numeric/trace.h"
#include "qvx/geo/numeric/vector.h"

namespace qvx::geo {
namespace {

// A fraction of the whole span, not a length: over stations 0 to 10, points within 1e-4 of each
// other are merged.
constexpr float merge_tolerance = 1.0e-5f;
// Put on the diagonal at a free end with a zero right side, it forces the second derivative there
// to practically zero without changing the shape of the system.
constexpr double natural_end_diagonal = 1.0e20;
// Bound on |tension * length|: up to it the series are used, above it the exponentials, which
// would lose digits by cancellation for small products and divide by zero at zero tension.
constexpr float series_switch = 0.5f;
// Also a fraction of the span: a station this little beyond an end is still evaluated on the end
// segment.
constexpr float evaluation_tolerance = 1.0e-6f;
constexpr float largest_chosen_tension = 15;

// Series coefficients of the tension functions for small products of tension and length.
constexpr float phi1_1 = 2.7713991169e-6f;
constexpr float phi1_2 = 0.00019840927713f;
constexpr float phi1_3 = 0.0083333336379f;
constexpr float phi1_4_setup = 0.16666666666f;
constexpr float phi1_4_evaluation = 0.16666666667f;
constexpr float phi2_1 = 2.4942592052e-5f;
constexpr float phi2_2 = 0.0013888649399f;
constexpr float phi2_3 = 0.041666668189f;
constexpr float phi2_4 = 0.5f;
constexpr float phi3_1 = 0.00019954073641f;
constexpr float phi3_2 = 0.0083331896395f;
constexpr float phi3_3 = 0.16666667275f;

std::size_t at(int index) {
    return static_cast<std::size_t>(index);
}

// A number too wide for its field becomes asterisks, so the columns of a record keep their places.
// Text cut off by the buffer is still wider than the widths used here and ends as asterisks too.
std::string fixed_field(double value, int width, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%*.*f", width, decimals, value);
    if (static_cast<int>(std::string(text).size()) > width) {
        return std::string(static_cast<std::size_t>(width), '*');
    }
    return text;
}

std::string integer_field(int value, int width) {
    char text[32];
    std::snprintf(text, sizeof text, "%*d", width, value);
    if (static_cast<int>(std::string(text).size()) > width) {
        return std::string(static_cast<std::size_t>(width), '*');
    }
    return text;
}

// The argument of these three is the square of x, a product of tension and length. phi1
// approximates (sinh x - x) / x^3, phi2 (cosh x - 1) / x^2 and phi3 sinh x / x; all stay finite at
// x = 0, where they give 1/6, 1/2 and 1.
float phi1(float u, float last) {
    return ((phi1_1 * u + phi1_2) * u + phi1_3) * u + last;
}
float phi2(float u) {
    return ((phi2_1 * u + phi2_2) * u + phi2_3) * u + phi2_4;
}
float phi3(float u) {
    return ((phi3_1 * u + phi3_2) * u + phi3_3) * u + 1;
}

// Zero counts as positive, so a factor taken from here never wipes out a slope.
float sign_of(float value) {
    return value < 0 ? -1.0f : 1.0f;
}

// The tridiagonal system of one spline piece, in double precision.
struct PieceSystem {
    // The matrix is symmetric, so one off-diagonal is kept: entry m couples unknowns m and m + 1,
    // and the last entry stays unused.
    std::vector<double> diagonal, off_diagonal, right;
    explicit PieceSystem(int unknowns)
        : diagonal(at(unknowns), 0.0), off_diagonal(at(unknowns), 0.0), right(at(unknowns), 0.0) {}

    // Elimination downwards, then substitution upwards, without pivoting. It overwrites the
    // diagonal and the right side, so a system can be solved only once; solve_piece builds a new
    // one for each pass.
    std::vector<double> solve() {
        const auto n = diagonal.size() - 1;
        for (std::size_t m = 1; m <= n; ++m) {
            const double ratio = off_diagonal[m - 1] / diagonal[m - 1];
            diagonal[m] -= off_diagonal[m - 1] * ratio;
            right[m] -= ratio * right[m - 1];
        }
        std::vector<double> solution(n + 1);
        solution[n] = right[n] / diagonal[n];
        // Counts from n - 1 down to 0; the test comes before the decrement because the unsigned
        // index cannot go below zero.
        for (std::size_t m = n; m-- > 0;) {
            solution[m] = (right[m] - off_diagonal[m] * solution[m + 1]) / diagonal[m];
        }
        return solution;
    }
};

// The two coefficients of a segment's row under tension: alpha off the diagonal, beta on it.
std::pair<float, float> tension_coefficients(float length, float tension) {
    // The magnitude is taken because a negative tension is a request to choose one, and the first
    // solution uses its size as a starting value.
    const float p = std::abs(tension * length);
    if (p <= series_switch) {
        const float P = p * p;
        const float Q = P / 4;
        // At zero tension s1 is 1/6 and s2 is 1, which gives alpha = length / 6 and beta = length
        // / 3, the coefficients of the plain cubic. A segment of length 3 gets 0.5 and 1.
        const float s1 = phi1(P, phi1_4_setup);
        const float a = length / (P * s1 + 1);
        const float s2 = Q * phi1(Q, phi1_4_setup) + 1;
        return {s1 * a, (s2 * 0.5f * s2 - s1) * a};
    }
    // The hyperbolic functions are written with exp(-p) alone, which fades to zero for a large p
    // where exp(p) would overflow.
    const float E = std::exp(-p);
    const float D = 1 - E * E;
    const float a = D / p;
    const float c = p * D / length;
    return {(a - 2 * E) / c, ((1 - a) + E * E) / c};
}

// A view of the caller's arrays: writes through it change them directly. Only count is its own,
// and CSPLI must copy it back when points are dropped.
struct Table {
    std::span<int> flags;
    std::span<SplinePoint> points;
    int count;
    SplinePoint& point(int index) { return points[at(index - 1)]; }  // from 1
    int& flag(int index) { return flags[at(index - 1)]; }
};

// A straight segment from point i to i + 1.
void make_straight(Table& table, int i, bool tension) {
    SplinePoint& start = table.point(i);
    const SplinePoint& end = table.point(i + 1);
    const float run = std::abs(end.station - start.station);
    // Under tension b must be 0 because it holds a second derivative; zero b, c and d then
    // evaluate to the chord. For a cubic it is the slope, left at 0 between coincident points to
    // avoid a division by zero.
    start.b = !tension && run != 0 ? (end.value - start.value) / run : 0.0f;
    start.c = 0;
    start.d = 0;
}

// The parabola through points i, i + 1 and i + 2 in place of the two segments between them.
void make_parabola(Table& table, int i) {
    SplinePoint& p0 = table.point(i);
    SplinePoint& p1 = table.point(i + 1);
    const SplinePoint& p2 = table.point(i + 2);
    const float h1 = std::abs(p0.station - p1.station);
    const float h2 = std::abs(p1.station - p2.station);
    const float h02 = std::abs(p0.station - p2.station);
    // The second divided difference. Stations 0, 1, 3 with values 0, 1, 9 give c = (0 - 3 + 9) / 6
    // = 1 and b = 1 - 1 = 0, and the second segment starts with slope 2. The three stations must
    // differ.
    const float c = (p0.value * h2 - p1.value * h02 + p2.value * h1) / (h2 * h02 * h1);
    const float b = (p1.value - p0.value) / h1 - h1 * c;
    p0.b = b;
    p0.c = c;
    p0.d = 0;
    p1.b = b + 2 * c * h1;
    p1.c = c;
    p1.d = 0;
}

// The last point takes the slope at the end of the last cubic segment.
void take_end_slope(Table& table) {
    const SplinePoint& last_segment = table.point(table.count - 1);
    SplinePoint& last = table.point(table.count);
    const float h = std::abs(last.station - last_segment.station);
    // The derivative of the last cubic at its full length h. CSPLIV uses this b as the slope for
    // stations beyond the end.
    last.b = last_segment.b + h * (2 * last_segment.c + 3 * h * last_segment.d);
    last.c = 0;
    last.d = 0;
}

// Sets up the piece from point `first` to point `last` with `slopes` the prescribed end slopes along |s|.
void solve_piece(Table& table, int first, int last, bool tension, int start_flag, int end_flag, float start_slope,
                 float end_slope) {
    // The unknowns are the second derivatives at the n + 1 points. Each segment adds its share to
    // the rows of both its ends, so an inner row reads: the coupled second derivatives equal the
    // slope of the next chord minus that of the previous one. No segment may have zero length.
    const int n = last - first;
    PieceSystem system(n + 1);
    for (int m = 0; m < n; ++m) {
        const SplinePoint& p0 = table.point(first + m);
        const SplinePoint& p1 = table.point(first + m + 1);
        const float h = std::abs(p1.station - p0.station);
        const float q = (p1.value - p0.value) / h;
        float alpha = h / 6;
        float beta = 2 * alpha;
        if (tension) {
            std::tie(alpha, beta) = tension_coefficients(h, p0.d);
        }
        system.diagonal[at(m)] += beta;
        system.off_diagonal[at(m)] = alpha;
        system.right[at(m)] += q;
        system.diagonal[at(m + 1)] += beta;
        system.right[at(m + 1)] -= q;
    }
    // With a prescribed slope the first row keeps its equation and its right side becomes chord
    // slope minus end slope; the last row below is the mirror image. Otherwise the end is free and
    // its second derivative is held at zero.
    if (start_flag == spline_flag::prescribed_slope) {
        system.right[0] -= start_slope;
    } else {
        system.diagonal[0] = natural_end_diagonal;
        system.right[0] = 0;
    }
    if (end_flag == spline_flag::prescribed_slope) {
        system.right[at(n)] += end_slope;
    } else {
        system.diagonal[at(n)] = natural_end_diagonal;
        system.right[at(n)] = 0;
    }
    const std::vector<double> M = system.solve();
    // Only the records from first to last - 1 are written, so a slope prescribed in b of the last
    // point is still there when the next piece starts from it.
    for (int m = 0; m < n; ++m) {
        SplinePoint& p0 = table.point(first + m);
        const SplinePoint& p1 = table.point(first + m + 1);
        const float m0 = static_cast<float>(M[at(m)]);
        const float m1 = static_cast<float>(M[at(m + 1)]);
        if (tension) {
            // d is left alone: it still holds the tension, or the request for one that
            // choose_tensions looks for.
            p0.b = m0;
            p0.c = m1;
        } else {
            const float h = std::abs(p1.station - p0.station);
            const float q = (p1.value - p0.value) / h;
            // Turns the end second derivatives into cubic coefficients. With m0 = m1 = 2, h = 1
            // and q = 1 this gives c = 1, b = 0 and d = 0, the parabola through 0 and 1.
            p0.c = 0.5f * m0;
            p0.b = q - (2 * m0 + m1) * h / 6;
            p0.d = (m1 - m0) / (6 * h);
        }
    }
}

// Chooses the tensions asked for (negative) on the segments of a piece from the arc length of the
// segment; true when any segment got a tension from its arc length.
bool choose_tensions(Table& table, int first, int last, float span_tolerance) {
    const auto rule = CINTGW(4, quadrature_type::gauss_unit);
    bool chosen = false;
    for (int m = first; m < last; ++m) {
        SplinePoint& p0 = table.point(m);
        const SplinePoint& p1 = table.point(m + 1);
        // A tension of zero or more was given by the caller and is kept; only negative ones are
        // replaced.
        if (p0.d >= 0) {
            continue;
        }
        const float tension = std::abs(p0.d);
        const float run = p1.station - p0.station;
        const float rise = p1.value - p0.value;
        const float chord = std::sqrt(run * run + rise * rise);
        // b and c hold the second derivatives from the solution just made, so opposite signs mean
        // that the curvature changes side within the segment.
        if (std::abs(run) > span_tolerance && p0.b * p0.c < 0) {
            // An inflection inside: the more the curve winds, the more tension.
            const SplinePoint segment[2] = {{p0.station, p0.value, p0.b, p0.c, tension}, p1};
            float sum = 0;
            for (std::size_t g = 0; g < rule->points.size(); ++g) {
                const float station = p0.station + static_cast<float>(rule->points[g]) * run;
                // The letter B selects tension on the first segment without a search, so the
                // two-record table is enough. With tracing on, each of these calls writes its own
                // record.
                const float slope = CSPLIV('B', station, segment, 2).first_derivative;
                sum += static_cast<float>(rule->weights[g]) * std::sqrt(1 + slope * slope);
            }
            // No curve is shorter than its chord, so an arc that the quadrature puts below it is
            // raised to the chord.
            const float arc = std::max(std::abs(run * sum), chord);
            // A chord of 10 and an arc of 12 give 4 + 10 * 0.2 = 6; from an arc of 2.1 times the
            // chord the ceiling of 15 holds. This is tension times length, hence the division by
            // run below.
            const float chosen_tension = std::min(largest_chosen_tension, 4 + 10 * std::abs((arc - chord) / chord));
            p0.d = chosen_tension / run;
            chosen = true;
            if (trace_on()) {
                write_trace_record(" SPLINE (LAMDA)" + integer_field(m, 5) + fixed_field(chord, 12, 4) +
                                   fixed_field(arc, 12, 4) + fixed_field(chosen_tension, 12, 4));
            }
        } else {
            p0.d = tension;
        }
    }
    return chosen;
}

// Drops the zero-length segments of coincident points: the first record of each run of equal stations
// stays, with the value and coefficients of the last.
void drop_coincident(Table& table) {
    int kept = 1;
    for (int k = 2; k <= table.count; ++k) {
        SplinePoint& survivor = table.point(kept);
        const SplinePoint& point = table.point(k);
        if (point.station == survivor.station) {
            // Record k describes the segment that leaves the shared station, so its coefficients
            // must win. The segment arriving there is a cubic held wholly in the record before,
            // and keeps its own end value even where the values jump.
            survivor = {survivor.station, point.value, point.b, point.c, point.d};
            table.flag(kept) = table.flag(k);
        } else {
            ++kept;
            table.point(kept) = point;
            table.flag(kept) = table.flag(k);
        }
    }
    table.count = kept;
}

void trace_table(Table& table) {
    write_trace_record(" SPLINE (CSPLI)" + integer_field(table.count, 5));
    for (int k = 1; k <= table.count; ++k) {
        const SplinePoint& p = table.point(k);
        write_trace_record(std::string(7, ' ') + integer_field(table.flag(k), 5) + fixed_field(p.station, 12, 4) +
                           exponent_field(p.value, 12, 4, 1) + exponent_field(p.b, 12, 4, 1) +
                           exponent_field(p.c, 12, 4, 1) + exponent_field(p.d, 12, 4, 1));
    }
}

// The flag point k (from 1) takes for `type`: every flag 1 from type 5, the end flags 2 from type 7.
int flag_for_type(Table& table, int type, int k) {
    if (type >= 7 && (k == 1 || k == table.count)) {
        return spline_flag::prescribed_slope;
    }
    return type >= 5 ? spline_flag::spline_point : table.flag(k);
}

// The first point (from 1) whose station, value, prescribed slope or tension is not a finite number;
// 0 when every number the set-up reads is finite.
int first_unusable_input(Table& table, int type, bool tension) {
    for (int k = 1; k <= table.count; ++k) {
        const SplinePoint& p = table.point(k);
        std::array<float, 4> read{p.station, p.value};
        std::size_t count = 2;
        if (flag_for_type(table, type, k) == spline_flag::prescribed_slope) {
            read[count++] = p.b;
        }
        if (tension && k < table.count && flag_for_type(table, type, k + 1) > 0) {
            read[count++] = p.d;
        }
        if (!all_finite(std::span(read).first(count))) {
            return k;
        }
    }
    return 0;
}

// The first point (from 1) whose record came out of the set-up with a number that is not finite (finite
// input of extreme size can overflow single precision); 0 when all are finite. Under tension the last
// point's coefficients are not written.
int first_overflowing_record(Table& table, bool tension) {
    for (int k = 1; k <= table.count; ++k) {
        const SplinePoint& p = table.point(k);
        if (!all_finite(std::array{p.station, p.value}) ||
            ((k < table.count || !tension) && !all_finite(std::array{p.b, p.c, p.d}))) {
            return k;
        }
    }
    return 0;
}

// Sets up the pieces of the table whose stations have been checked and merged.
void set_up_pieces(Table& table, int type, bool tension, float direction, float tolerance) {
    const int n = table.count;
    int i = 1;
    while (true) {
        // The flag of a segment's end point decides its form: zero or less makes it straight,
        // unless a spline piece is already running up to that point.
        while (i <= n - 1 && table.flag(i + 1) <= 0) {
            make_straight(table, i, tension);
            ++i;
        }
        if (i >= n) {
            table.point(n).b = table.point(n - 1).b;
            table.point(n).c = 0;
            table.point(n).d = 0;
            return;
        }
        // The piece goes on through plain spline points and includes the point that stops it: one
        // with a flag below 1, one with a prescribed slope, or the last. Flags 0, 1, 1, 0 make one
        // piece of three segments.
        int j = i + 1;
        if (table.flag(j) != spline_flag::prescribed_slope) {
            while (j < n && table.flag(j) >= 1 && table.flag(j) != spline_flag::prescribed_slope) {
                ++j;
            }
        }
        const int segments = j - i;
        const int start_flag = table.flag(i);
        const int end_flag = table.flag(j);
        // Prescribed slopes are per unit of station, while the system counts distance along the
        // piece, so they change sign when stations decrease. They are saved here because the first
        // solution overwrites b and a second one may need them.
        const float start_slope = direction * table.point(i).b;
        const float end_slope = direction * table.point(j).b;
        // With free ends and at most two segments, these types take a line or a parabola instead
        // of a spline with zero end curvature.
        if (type < 3 && segments <= 2 && start_flag != spline_flag::prescribed_slope &&
            end_flag != spline_flag::prescribed_slope) {
            for (int m = i; m < j; ++m) {
                make_straight(table, m, false);
            }
            if (segments == 2) {
                make_parabola(table, i);
            }
        } else {
            solve_piece(table, i, j, tension, start_flag, end_flag, start_slope, end_slope);
            if (tension && choose_tensions(table, i, j, tolerance)) {
                // The system depends on the tensions, so the second derivatives must be solved
                // again for the new ones. This is done once; the tensions are not chosen anew from
                // the second solution.
                solve_piece(table, i, j, tension, start_flag, end_flag, start_slope, end_slope);
            }
        }
        if (j >= n) {
            if (!tension) {
                take_end_slope(table);
            }
            return;
        }
        i = j;
    }
}

}  // namespace

// Returns 0 on success, otherwise the number from 1 of the point at fault, or 1 when there are
// fewer than two points or no usable span. Works in place on flags and points; count changes only
// for type 1.
int CSPLI(int type, std::span<int> flags, std::span<SplinePoint> points, int& count) {
    const int n = std::min({count, static_cast<int>(flags.size()), static_cast<int>(points.size())});
    if (n < 2) {
        return 1;
    }
    Table table{flags, points, n};
    const bool tension = type == 4 || type == 6 || type == 8;
    if (const int unusable = first_unusable_input(table, type, tension)) {
        return unusable;
    }
    // Signed on purpose: it is negative for decreasing stations, and its sign gives the direction
    // of the whole table.
    float tolerance = (table.point(n).station - table.point(1).station) * merge_tolerance;
    // A span beyond single precision has no usable merge tolerance.
    if (tolerance == 0 || !std::isfinite(tolerance)) {
        return 1;
    }
    if (type >= 5) {
        std::fill(flags.begin(), flags.begin() + n, spline_flag::spline_point);
    }
    if (type >= 7) {
        table.flag(1) = table.flag(n) = spline_flag::prescribed_slope;
    }
    const float direction = sign_of(tolerance);
    for (int k = 2; k <= n; ++k) {
        SplinePoint& point = table.point(k);
        const float previous = table.point(k - 1).station;
        // Subtracting the signed tolerance allows a small step back either way. For stations from
        // 10 to 0 it is -1e-4, so after 5 a station of 5.00005 passes and is merged, while 5.01 is
        // refused.
        const bool backwards =
            direction > 0 ? point.station < previous - tolerance : point.station > previous - tolerance;
        if (backwards) {
            return k;
        }
        // A negative flag keeps a short step forward as a segment of its own; equal stations or a
        // short step back are merged all the same.
        const bool kept_apart = table.flag(k) < 0 && (point.station - previous) * direction > 0;
        if (!kept_apart && std::abs(point.station - previous) <= std::abs(tolerance)) {
            // Flagging both points ends the spline before the pair and starts a new one after it,
            // so the curve may have a corner or a jump there and no spline segment gets zero
            // length.
            table.flag(k - 1) = table.flag(k) = spline_flag::straight_to_here;
            point.station = previous;
        }
    }
    // Taken after merging and before any coefficient is written, so that an overflow gives back
    // the caller's slopes and tensions with the merged stations.
    const std::vector<SplinePoint> merged(points.begin(), points.begin() + n);
    set_up_pieces(table, type, tension, direction, std::abs(tolerance));
    if (const int overflowing = first_overflowing_record(table, tension)) {
        std::copy(merged.begin(), merged.end(), points.begin());
        return overflowing;
    }
    if (type == 1) {
        drop_coincident(table);
        count = table.count;
    }
    if (trace_on()) {
        trace_table(table);
    }
    return 0;
}

SplineValue CSPLIV(char type, float station, std::span<const SplinePoint> table, int count) {
    const int n = std::min(count, static_cast<int>(table.size()));
    SplineValue result;
    if (n < 1) {
        return result;
    }
    auto point = [&](int index) -> const SplinePoint& { return table[at(index - 1)]; };
    if (n < 2) {
        return {0, point(1).value, 0, 0};
    }
    // The low five bits give a letter's place in the alphabet whatever its case: A is 1, B 2, C 3,
    // D 4. Up to 2 the first segment is used without a search, from 3 the segment is looked up; 1
    // and 3 are cubic, 2 and 4 under tension. Lower case sets bit 32 and asks for extension beyond
    // the ends.
    const int mode = static_cast<unsigned char>(type) % 32;
    const bool extend = (static_cast<unsigned char>(type) & 32) != 0;
    const bool increasing = point(n).station >= point(1).station;
    int k = 1;
    float f = std::abs(station - point(1).station);
    if (mode >= 3) {
        const float tolerance = std::abs(point(n).station - point(1).station) * evaluation_tolerance;
        int found = 0;
        for (int m = 1; m <= n - 1 && found == 0; ++m) {
            const float s0 = point(m).station;
            const float s1 = point(m + 1).station;
            // The strict comparison of s0 and s1 skips zero-length segments, and the first match
            // wins: with stations 0, 5, 5, 10 a station of 5 is answered by segment 1, on the near
            // side of a jump.
            if (increasing ? (s0 < s1 && s0 <= station && station <= s1)
                           : (s1 < s0 && s0 >= station && station >= s1)) {
                found = m;
            }
        }
        if (found > 0) {
            k = found;
            f = std::abs(station - point(k).station);
        } else {
            const bool before_first = increasing ? station <= point(1).station : station >= point(1).station;
            const int end = before_first ? 1 : n;
            if (std::abs(station - point(end).station) <= tolerance || extend) {
                k = before_first ? 1 : n - 1;
                // Evaluates exactly at the end of the table, not at the station itself; the
                // extension further down adds the rest along the tangent.
                f = before_first ? 0 : std::abs(point(n).station - point(n - 1).station);
            } else {
                // Beyond the ends the value stays constant and the segment is 0. Only cubics
                // report the end slope, turned back to the direction of the stations; under
                // tension b is no slope.
                const float slope = mode == 3 ? (increasing ? point(end).b : -point(end).b) : 0.0f;
                return {0, point(end).value, slope, 0};
            }
        }
    }
    result.segment = k;
    const SplinePoint& p0 = point(k);
    const SplinePoint& p1 = point(k + 1);
    const float e = p1.station - p0.station;
    if (mode <= 1 || mode == 3) {
        // The coefficients run along the unsigned distance f, so the first derivative changes sign
        // for decreasing stations; the second does not.
        result.first_derivative = ((3 * f * p0.d + 2 * p0.c) * f + p0.b) * sign_of(e);
        result.second_derivative = 2 * p0.c + 6 * f * p0.d;
        result.value = ((f * p0.d + p0.c) * f + p0.b) * f + p0.value;
    } else {
        const float y0 = p0.value;
        const float y1 = p1.value;
        const float z0 = p0.b;
        const float z1 = p0.c;
        const float sigma = p0.d;
        const float C = std::abs(e * sigma);
        const float x = f / std::abs(e);
        const float x1 = 1 - x;
        if (C > series_switch) {
            // J, G and H have exponents of zero or less and cannot overflow. From them O = sinh(C
            // x) / sinh(C) and K = sinh(C x1) / sinh(C), the weights of the two end second
            // derivatives: at x = 0 they are 0 and 1, which leaves y0 and z0.
            const float J = std::exp(-C * x1);
            const float G = std::exp(-C * x);
            const float H = std::exp(-C);
            const float I = 1 - H * H;
            result.first_derivative =
                (y1 - y0) / e + ((J * C * (G * G + 1) / I - 1) * z1 - (C * G * (J * J + 1) / I - 1) * z0) /
                                    (sign_of(e) * std::abs(sigma * C));
            const float O = J * (1 - G * G) / I;
            const float K = G * (1 - J * J) / I;
            result.second_derivative = z1 * O + z0 * K;
            result.value = x1 * y0 + x * y1 + ((O - x) * z1 + (K - x1) * z0) / (sigma * sigma);
        } else {
            // The same formulas with the division by sigma squared cancelled out, so zero tension
            // is allowed: h is then 1 and the result is the ordinary cubic with end second
            // derivatives z0 and z1.
            const float P = C * C;
            const float Hs = phi1(P, phi1_4_evaluation);
            const float h = 1 / (P * Hs + 1);
            const float a = (C * x) * (C * x);
            const float a1 = (C * x1) * (C * x1);
            result.first_derivative =
                (y1 - y0) / e + e * h * ((x * x * phi2(a) - Hs) * z1 - (x1 * x1 * phi2(a1) - Hs) * z0);
            result.value = x1 * y0 + x * y1 +
                           e * e * h *
                               (x1 * z0 * (x1 * x1 * phi1(a1, phi1_4_evaluation) - Hs) +
                                x * z1 * (x * x * phi1(a, phi1_4_evaluation) - Hs));
            result.second_derivative = h * (z0 * x1 * phi3(a1) + z1 * x * phi3(a));
        }
    }
    if (extend) {
        const float first = point(1).station;
        const float last = point(n).station;
        // Continues along the end tangent with no curvature. For a table ending at 10 with value 4
        // and slope 2, station 12 gives 4 + 2 * 2 = 8.
        if (increasing ? station < first : station > first) {
            result.value -= (first - station) * result.first_derivative;
            result.second_derivative = 0;
        } else if (increasing ? station > last : station < last) {
            result.value += (station - last) * result.first_derivative;
            result.second_derivative = 0;
        }
    }
    if (trace_on()) {
        write_trace_record(" CSPLIV" + integer_field(result.segment, 5) + fixed_field(station, 12, 5) +
                           fixed_field(result.value, 12, 5) + fixed_field(result.first_derivative, 12, 5) +
                           fixed_field(result.second_derivative, 12, 5));
    }
    return result;
}

}  // namespace qvx::geo
