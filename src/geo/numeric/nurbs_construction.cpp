#include "qvx/geo/numeric/nurbs_construction.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "qvx/geo/numeric/knot_spans.h"
#include "qvx/geo/numeric/vector_algebra.h"

namespace qvx::geo {
namespace {

constexpr double short_vector = 1.0e-6f;
constexpr double flat_arc = 1.0e-5f;
constexpr double equal_knots_elevation = 1.0e-10f;
constexpr double equal_knots_insertion = 1.0e-6f;

std::size_t index(int value) {
    return static_cast<std::size_t>(value);
}

// A list of control points of `rows` values each, addressed by column.
class Columns {
  public:
    Columns(int rows, int columns) : rows_(rows), values_(index(rows) * index(std::max(columns, 0)), 0.0) {}
    double* operator[](int column) { return values_.data() + index(column) * index(rows_); }
    const double* operator[](int column) const { return values_.data() + index(column) * index(rows_); }
    int rows() const { return rows_; }
    // column `to` = a column `from_a` + b column `from_b`, for columns of this or another list
    void blend(int to, double a, const double* first, double b, const double* second) {
        double* target = (*this)[to];
        for (int row = 0; row < rows_; ++row) {
            target[row] = a * first[row] + b * second[row];
        }
    }
    void copy(int to, const double* source) { std::copy(source, source + rows_, (*this)[to]); }
    std::vector<double>& values() { return values_; }

  private:
    int rows_;
    std::vector<double> values_;
};

// bezalfs(i, j): the weight of control point j of a Bezier piece of degree p in point i of the piece raised
// by t degrees.
using Coefficients = std::vector<std::vector<double>>;

Coefficients elevation_coefficients(int p, int t) {
    const int ph = p + t;
    const int ph2 = ph / 2;
    Coefficients bezalfs(index(ph + 1), std::vector<double>(index(p + 1), 0.0));
    bezalfs[0][0] = 1;
    bezalfs[index(ph)][index(p)] = 1;
    for (int i = 1; i <= ph2; ++i) {
        const double inverse = 1.0 / QDB_GEO_BINOMIAL_COEFFICIENT(ph, i);
        for (int j = std::max(0, i - t); j <= std::min(p, i); ++j) {
            bezalfs[index(i)][index(j)] =
                static_cast<double>(QDB_GEO_BINOMIAL_COEFFICIENT(p, j) * QDB_GEO_BINOMIAL_COEFFICIENT(t, i - j)) *
                inverse;
        }
    }
    for (int i = ph2 + 1; i <= ph - 1; ++i) {
        for (int j = std::max(0, i - t); j <= std::min(p, i); ++j) {
            bezalfs[index(i)][index(j)] = bezalfs[index(ph - i)][index(p - j)];
        }
    }
    return bezalfs;
}

// Points `first` .. p + t of the Bezier piece `bpts` raised by t degrees, into `ebpts`.
void elevate_piece(const Coefficients& bezalfs, const Columns& bpts, int t, int first, Columns& ebpts) {
    const int ph = static_cast<int>(bezalfs.size()) - 1;
    const int p = ph - t;
    for (int i = first; i <= ph; ++i) {
        double* target = ebpts[i];
        std::fill(target, target + ebpts.rows(), 0.0);
        for (int j = std::max(0, i - t); j <= std::min(p, i); ++j) {
            for (int row = 0; row < ebpts.rows(); ++row) {
                target[row] += bezalfs[index(i)][index(j)] * bpts[j][row];
            }
        }
    }
}

/// The highest degree whose binomial coefficients all fit 32 bits (C(34, 17) does not).
constexpr int highest_elevated_degree = 33;

/// The lengths of the runs of equal knots, knots within 1e-10 of the one before counting as equal.
std::vector<int> knot_runs(std::span<const double> knots) {
    std::vector<int> runs{1};
    for (std::size_t i = 1; i < knots.size(); ++i) {
        if (std::abs(knots[i] - knots[i - 1]) <= equal_knots_elevation) {
            ++runs.back();
        } else {
            runs.push_back(1);
        }
    }
    return runs;
}

/// True when the elevation can take the curve apart into Bezier pieces: a finite, non-decreasing, clamped
/// knot vector (its first and last degree + 1 knots equal, a domain of some length between) whose inner
/// knots have multiplicity up to the degree, and finite control points. Anything else would make it blend
/// outside its pieces.
bool decomposable(std::span<const double> control_points, std::span<const double> knots, int degree) {
    if (!all_finite(control_points) || !knots_in_order(knots)) {
        return false;
    }
    const std::vector<int> runs = knot_runs(knots);
    const auto clamped = degree + 1;
    return runs.size() >= 2 && runs.front() == clamped && runs.back() == clamped &&
           std::all_of(runs.begin() + 1, runs.end() - 1, [&](int run) { return run <= degree; });
}

}  // namespace

std::array<Vec3, 4> QDB_GEOX_SEGMENT_TO_BEZIER(const Vec3& start, const Vec3& start_tangent, const Vec3& end,
                                               const Vec3& end_tangent, double length) {
    const double third = std::abs(length) / 3;
    return {start, start + third * start_tangent, end - third * end_tangent, end};
}

int QDB_GEO_BINOMIAL_COEFFICIENT(int n, int k) {
    if (k < 0 || k > n) {
        return 0;
    }
    std::int64_t result = 1;
    for (int i = 1; i <= std::min(k, n - k); ++i) {
        result = result * (n - std::min(k, n - k) + i) / i;
    }
    return static_cast<int>(result);
}

std::optional<RationalArc> QDB_GEO_CIRCLE2NURBS(const Vec3& start, const Vec3& start_tangent, const Vec3& end,
                                                const Vec3& end_tangent, int count) {
    if (count < 3 || !all_finite_vectors(start, start_tangent, end, end_tangent)) {
        return std::nullopt;
    }
    // Lengths taken of the vectors scaled near length 1, so that an arc however large or small keeps them.
    const double start_tangent_length = length_in_range(start_tangent);
    const double end_tangent_length = length_in_range(end_tangent);
    const Vec3 chord = end - start;
    const double chord_length = length_in_range(chord);
    if (start_tangent_length < short_vector || end_tangent_length < short_vector || chord_length < short_vector) {
        return std::nullopt;
    }
    const Vec3 t0 = start_tangent / start_tangent_length;
    const Vec3 t1 = end_tangent / end_tangent_length;
    const double mean_cosine = 0.5 * (dot(t0, chord) / chord_length + dot(t1, chord) / chord_length);
    if (mean_cosine < flat_arc) {
        return std::nullopt;
    }
    const Vec3 chord_direction = chord / chord_length;
    // 1 less the cosine of each tangent's angle with the chord, as half the squared distance of the unit vectors:
    // 1 less the square of a cosine rounded to 1 is 0, and an arc of a huge radius, whose tangents lie within
    // 1e-8 of its chord, then got no radius and no length and was refused.
    const double mean_versine = 0.25 * (squared_length(t0 - chord_direction) + squared_length(t1 - chord_direction));
    const double mean_sine = std::sqrt(mean_versine * (2 - mean_versine));
    const Vec3 normal = cross(chord, t0) - cross(chord, t1);
    const double normal_length = length_in_range(normal);

    const Vec3 midpoint = 0.5 * (start + end);
    Vec3 apex = midpoint;
    double half_angle = 0;
    double arc_length = chord_length;
    double radius = 0;
    if (normal_length >= flat_arc) {
        const Vec3 bulge = cross(normal / normal_length, chord_direction);
        apex = midpoint + bulge / length(bulge) * (0.5 * chord_length * mean_sine / mean_cosine);
        half_angle = std::atan2(mean_sine, mean_cosine);
        radius = 0.5 * chord_length / mean_sine;
        arc_length = 2 * half_angle * radius;
    }
    const double middle_weight = std::cos(half_angle);
    const std::vector<double> quadratic = {start.x,
                                           start.y,
                                           start.z,
                                           1.0,
                                           middle_weight * apex.x,
                                           middle_weight * apex.y,
                                           middle_weight * apex.z,
                                           middle_weight,
                                           end.x,
                                           end.y,
                                           end.z,
                                           1.0};
    const std::vector<double> quadratic_knots = {0, 0, 0, arc_length, arc_length, arc_length};
    ElevatedCurve elevated = QDB_GEO_DEGREEELEVATECURVE(quadratic, quadratic_knots, 4, 2, 2, count - 3);
    // Refused for ends so far apart that the chord overflows, or a degree too high to blend exactly.
    if (elevated.last_index != count - 1) {
        return std::nullopt;
    }
    // The full knot vector has count zeros and count times L; the stored form here leaves out the first.
    std::vector<double> knots(elevated.knots.begin() + 1, elevated.knots.begin() + 2 * count);
    return RationalArc{std::move(elevated.control_points), std::move(knots), radius};
}

ElevatedCurve QDB_GEO_DEGREEELEVATECURVE(std::span<const double> control_points, std::span<const double> knots,
                                         int dimension, int last_index, int degree, int raise) {
    const int p = degree;
    const int t = raise;
    const int n = last_index;
    const int m = n + p + 1;
    const int ph = p + t;
    if (dimension < 1 || p < 1 || n < p || t < 0 || ph > highest_elevated_degree || knots.size() < index(m + 1) ||
        control_points.size() < index(dimension) * index(n + 1)) {
        return {};
    }
    knots = knots.first(index(m + 1));
    control_points = control_points.first(index(dimension) * index(n + 1));
    if (!decomposable(control_points, knots, p)) {
        return {};
    }
    auto U = [&](int i) { return knots[index(i)]; };
    auto Pw = [&](int column) { return control_points.data() + index(column) * index(dimension); };

    const Coefficients bezalfs = elevation_coefficients(p, t);

    const int most_columns = n + 1 + t * (n + 1);
    Columns Qw(dimension, most_columns);
    std::vector<double> Uh(index(most_columns + ph + 1), 0.0);
    Columns bpts(dimension, p + 1);
    Columns ebpts(dimension, ph + 1);
    Columns next_bpts(dimension, std::max(p - 1, 1));
    std::vector<double> alfs(index(std::max(p - 1, 1)), 0.0);

    int mh = ph;
    int kind = ph + 1;
    int r = -1;
    int a = p;
    int b = p + 1;
    int cind = 1;
    double ua = U(0);
    Qw.copy(0, Pw(0));
    for (int i = 0; i <= ph; ++i) {
        Uh[index(i)] = ua;
    }
    for (int i = 0; i <= p; ++i) {
        bpts.copy(i, Pw(i));
    }
    while (b < m) {
        const int i0 = b;
        while (b < m && std::abs(U(b + 1) - U(b)) <= equal_knots_elevation) {
            ++b;
        }
        const int mul = b - i0 + 1;
        mh += mul + t;
        const double ub = U(b);
        const int oldr = r;
        r = p - mul;
        const int lbz = oldr > 0 ? (oldr + 2) / 2 : 1;
        const int rbz = r > 0 ? ph - (r + 1) / 2 : ph;
        if (r > 0) {
            // Insert ub r times into the Bezier piece.
            const double numerator = ub - ua;
            for (int k = p; k > mul; --k) {
                alfs[index(k - mul - 1)] = numerator / (U(a + k) - ua);
            }
            for (int j = 1; j <= r; ++j) {
                const int save = r - j;
                const int s = mul + j;
                for (int k = p; k >= s; --k) {
                    const double alpha = alfs[index(k - s)];
                    bpts.blend(k, alpha, bpts[k], 1 - alpha, bpts[k - 1]);
                }
                next_bpts.copy(save, bpts[p]);
            }
        }
        elevate_piece(bezalfs, bpts, t, lbz, ebpts);
        if (oldr > 1) {
            // Remove the knot ua oldr - 1 times.
            int first = kind - 2;
            int last = kind;
            const double den = ub - ua;
            const double bet = (ub - Uh[index(kind - 1)]) / den;
            for (int tr = 1; tr < oldr; ++tr) {
                int i = first;
                int j = last;
                int kj = j - kind + 1;
                while (j - i > tr) {
                    if (i < cind) {
                        const double alf = (ub - Uh[index(i)]) / (ua - Uh[index(i)]);
                        Qw.blend(i, alf, Qw[i], 1 - alf, Qw[i - 1]);
                    }
                    if (j >= lbz) {
                        if (j - tr <= kind - ph + oldr) {
                            const double gam = (ub - Uh[index(j - tr)]) / den;
                            ebpts.blend(kj, gam, ebpts[kj], 1 - gam, ebpts[kj + 1]);
                        } else {
                            ebpts.blend(kj, bet, ebpts[kj], 1 - bet, ebpts[kj + 1]);
                        }
                    }
                    ++i;
                    --j;
                    --kj;
                }
                --first;
                ++last;
            }
        }
        if (a != p) {
            for (int i = 0; i < ph - oldr; ++i) {
                Uh[index(kind++)] = ua;
            }
        }
        for (int j = lbz; j <= rbz; ++j) {
            Qw.copy(cind++, ebpts[j]);
        }
        if (b < m) {
            for (int j = 0; j < r; ++j) {
                bpts.copy(j, next_bpts[j]);
            }
            for (int j = r; j <= p; ++j) {
                bpts.copy(j, Pw(b - p + j));
            }
            a = b;
            ++b;
            ua = ub;
        } else {
            for (int i = 0; i <= ph; ++i) {
                Uh[index(kind + i)] = ub;
            }
        }
    }
    const int nh = mh - ph - 1;
    ElevatedCurve result;
    result.last_index = nh;
    result.control_points = std::move(Qw.values());
    result.control_points.resize(index(nh + 1) * index(dimension));
    Uh.resize(index(nh + ph + 2));
    result.knots = std::move(Uh);
    return result;
}

KnotInsertion QDB_GEO_INSERTKNOT(std::span<const double> control_points, int dimension, int point_count,
                                 std::span<const double> knots, int degree, double u, int multiplicity) {
    const int p = degree;
    const int rows = std::min(dimension, 4);
    KnotInsertion result;
    result.rows = rows;
    // Counts beyond the values given, or knots that are no number or run backwards, make no curve.
    const std::size_t stored_knots = index(std::max(point_count + p - 1, 0));
    if (p < 1 || point_count <= p || dimension < 1 || knots.size() < stored_knots ||
        control_points.size() < index(dimension) * index(point_count) || !all_finite(knots.first(stored_knots)) ||
        !std::ranges::is_sorted(knots.first(stored_knots))) {
        return result;
    }
    auto K = [&](int i) { return knots[index(i - 1)]; };
    int k = p - 1 + QDB_GEO_IS_IN_SPAN(u, knots, point_count, p);
    // At the end of the domain u falls into the last span, whose closing knot it may be; the blending
    // needs the span that u's own knots open, as everywhere inside. On open knots that run of u may go on
    // past the domain's end, up to the last knot.
    const int last_knot = point_count + p - 1;
    while (p >= 1 && k + 1 < last_knot && std::abs(K(k + 1) - u) < equal_knots_insertion) {
        ++k;
    }
    result.span = k;
    // A knot beyond the domain, or no number, would make the knots run backwards: the span there lacks the
    // points before or after it. An open curve's domain lies inside its first and last knots.
    if (!(u >= K(p) - equal_knots_insertion && u <= K(point_count) + equal_knots_insertion)) {
        return result;
    }

    int s = 0;
    for (int i = std::max(1, k - p); i <= std::min(point_count + p - 1, k + p); ++i) {
        if (std::abs(K(i) - u) < equal_knots_insertion) {
            ++s;
        }
    }
    const int r = std::min(multiplicity, p) - s;
    if (r <= 0) {
        return result;
    }
    Columns R(rows, p - s + 1);
    for (int i = 0; i <= p - s; ++i) {
        R.copy(i, control_points.data() + index(k - p + i) * index(dimension));
    }
    if (!all_finite(R.values())) {
        return result;  // a point blended is no number
    }
    const int count = p - s + r - 1;
    Columns Q(rows, count);
    for (int j = 1; j <= r; ++j) {
        const int L = k - p + j;
        for (int i = 0; i <= p - j - s; ++i) {
            const double alpha = (u - K(L + i)) / (K(i + k + 1) - K(L + i));
            R.blend(i, alpha, R[i + 1], 1 - alpha, R[i]);
        }
        Q.copy(j - 1, R[0]);
        Q.copy(p - s + r - j - 1, R[p - j - s]);
    }
    for (int column = r + 1; column <= p - s - 1; ++column) {
        Q.copy(column - 1, R[column - r]);
    }
    result.new_points = std::move(Q.values());
    result.count = count;
    result.first = k - p + 2;
    result.replaced = p - s - 1;
    return result;
}

}  // namespace qvx::geo
