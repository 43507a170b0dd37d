// Where the distance of a point from a NURBS line may stop falling or rising.
//
// On a knot span the line is A(t) / w(t), A and w polynomials of the line's degree p, here with the point moved to
// the origin. The slope of the distance, (X - P) . X', has the sign of h = w (A . A') - w' (A . A), a polynomial
// of degree 3p - 1 (2p - 1 for equal weights, where h = A . A'), so its sign changes are the roots of h. In the
// Bernstein form over an interval, h has no more roots there than its coefficients have sign changes, and as many
// as that less an even number; halving the interval makes the coefficients follow h closely.

#include "distance_slope_brackets.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "line_search_support.h"
#include "qvx/geo/numeric/vector_algebra.h"

namespace qvx::geo::search {
namespace {

/// Halvings of one knot span, at most: a billionth of it is finer than any foot settles.
constexpr int deepest_halving = 30;
/// Halvings of one knot span in all: where the slope is nearly flat everywhere (a point at the centre of a circle)
/// the sign changes of its rounded coefficients would be halved without end.
constexpr int most_halvings = 400;

using Polynomial = std::vector<double>;  ///< Bernstein coefficients over [0, 1]

/// Degrees of the polynomials multiplied here, at most: 3p - 1 for the highest degree whose slope is isolated.
constexpr int most_product_degree = 3 * highest_isolated_degree - 1;

/// C(n, k) for n up to `most_product_degree`, from Pascal's triangle.
double binomial(int n, int k) {
    static const std::vector<std::vector<double>> table = [] {
        std::vector<std::vector<double>> rows(most_product_degree + 1);
        for (std::size_t row = 0; row < rows.size(); ++row) {
            rows[row].assign(row + 1, 1.0);
            for (std::size_t k = 1; k < row; ++k) {
                rows[row][k] = rows[row - 1][k - 1] + rows[row - 1][k];
            }
        }
        return rows;
    }();
    return table[static_cast<std::size_t>(n)][static_cast<std::size_t>(k)];
}

Polynomial product(const Polynomial& a, const Polynomial& b) {
    const int m = static_cast<int>(a.size()) - 1;
    const int n = static_cast<int>(b.size()) - 1;
    Polynomial result(static_cast<std::size_t>(m + n + 1), 0.0);
    for (int i = 0; i <= m; ++i) {
        for (int j = 0; j <= n; ++j) {
            result[static_cast<std::size_t>(i + j)] +=
                binomial(m, i) * binomial(n, j) * a[static_cast<std::size_t>(i)] * b[static_cast<std::size_t>(j)];
        }
    }
    for (int k = 0; k <= m + n; ++k) {
        result[static_cast<std::size_t>(k)] /= binomial(m + n, k);
    }
    return result;
}

void add_to(Polynomial& sum, const Polynomial& term, double factor) {
    if (sum.empty()) {
        sum.assign(term.size(), 0.0);
    }
    for (std::size_t k = 0; k < term.size(); ++k) {
        sum[k] += factor * term[k];
    }
}

/// The derivative by t, of one degree less.
Polynomial derivative(const Polynomial& a) {
    const auto degree = static_cast<double>(a.size() - 1);
    Polynomial result(a.size() - 1);
    for (std::size_t k = 0; k + 1 < a.size(); ++k) {
        result[k] = degree * (a[k + 1] - a[k]);
    }
    return result;
}

/// Control points `first` to `last` of a NURBS line as the comparison sees them, homogeneous: (w (x - P),
/// w (y - P), w (z - P), w), suppressed as the point is. Empty where a weight is not positive.
std::vector<std::array<double, 4>> moved_control_points(const Line& geometry, Options options, const Vec3& point,
                                                        int first, int last) {
    const int weight_row = geometry.type == line_type::nurbs ? -1 : geometry.cpt_rows - 1;
    std::vector<std::array<double, 4>> moved;
    for (int column = first; column <= last; ++column) {
        const double weight = weight_row < 0 ? 1.0 : geometry.cpt_at(weight_row, column);
        if (!(weight > 0)) {
            return {};
        }
        const Vec3 control = suppressed(
            Vec3{geometry.cpt_at(0, column), geometry.cpt_at(1, column), geometry.cpt_at(2, column)}, options);
        moved.push_back(
            {control.x - weight * point.x, control.y - weight * point.y, control.z - weight * point.z, weight});
    }
    return moved;
}

/// The knot U(index) of the full knot vector, whose inner knots `knots` are stored (U(j) = knots[j - 1]).
double full_knot(const std::vector<double>& knots, int index) {
    return knots[static_cast<std::size_t>(std::clamp(index - 1, 0, static_cast<int>(knots.size()) - 1))];
}

/// The Bezier points of span `span` (U(span) <= u < U(span + 1)) cut to [a, b], from its de Boor points
/// `span_points`: their blossoms at a repeated p - j times and b repeated j times.
std::vector<std::array<double, 4>> bezier_points(std::span<const std::array<double, 4>> span_points,
                                                 const std::vector<double>& knots, int degree, int span, double a,
                                                 double b) {
    std::vector<std::array<double, 4>> bezier;
    std::vector<std::array<double, 4>> work(static_cast<std::size_t>(degree + 1));
    for (int j = 0; j <= degree; ++j) {
        for (int i = 0; i <= degree; ++i) {
            work[static_cast<std::size_t>(i)] = span_points[static_cast<std::size_t>(i)];
        }
        for (int r = 1; r <= degree; ++r) {
            const double argument = r <= degree - j ? a : b;
            for (int i = degree; i >= r; --i) {
                const int knot = span - degree + i;
                const double low = full_knot(knots, knot);
                const double high = full_knot(knots, knot + degree - r + 1);
                const double share = high > low ? (argument - low) / (high - low) : 0.0;
                for (std::size_t m = 0; m < 4; ++m) {
                    work[static_cast<std::size_t>(i)][m] = (1 - share) * work[static_cast<std::size_t>(i - 1)][m] +
                                                           share * work[static_cast<std::size_t>(i)][m];
                }
            }
        }
        bezier.push_back(work[static_cast<std::size_t>(degree)]);
    }
    return bezier;
}

/// h of the file comment from the Bezier points of a piece.
Polynomial slope_numerator(const std::vector<std::array<double, 4>>& bezier, bool weighted) {
    std::array<Polynomial, 4> coordinates;
    for (const auto& point : bezier) {
        for (std::size_t m = 0; m < 4; ++m) {
            coordinates[m].push_back(point[m]);
        }
    }
    Polynomial along;   // A . A'
    Polynomial square;  // A . A
    for (std::size_t m = 0; m < 3; ++m) {
        add_to(along, product(coordinates[m], derivative(coordinates[m])), 1.0);
        if (weighted) {
            add_to(square, product(coordinates[m], coordinates[m]), 1.0);
        }
    }
    if (!weighted) {
        return along;
    }
    Polynomial numerator = product(coordinates[3], along);
    add_to(numerator, product(derivative(coordinates[3]), square), -1.0);
    return numerator;
}

int sign_changes(const Polynomial& coefficients) {
    int changes = 0;
    int last = 0;
    for (const double value : coefficients) {
        const int sign = value > 0 ? 1 : value < 0 ? -1 : 0;
        if (sign == 0) {
            // A zero coefficient hides how the signs about it go: count it as a change either way.
            ++changes;
        } else if (last != 0 && sign != last) {
            ++changes;
        }
        if (sign != 0) {
            last = sign;
        }
    }
    return changes;
}

/// The coefficients over [0, 1/2] and [1/2, 1], by de Casteljau's halving.
std::pair<Polynomial, Polynomial> halves(Polynomial coefficients) {
    const std::size_t count = coefficients.size();
    Polynomial left(count);
    Polynomial right(count);
    for (std::size_t level = 0; level < count; ++level) {
        left[level] = coefficients.front();
        right[count - 1 - level] = coefficients[count - 1 - level];
        for (std::size_t k = 0; k + 1 + level < count; ++k) {
            coefficients[k] = (coefficients[k] + coefficients[k + 1]) / 2;
        }
    }
    return {left, right};
}

/// Adds to `stations` the ends of the parts of [from, to] where `coefficients` (over it) may change sign more
/// than once, halving while `halvings` last.
void isolate(const Polynomial& coefficients, double from, double to, int depth, int& halvings,
             std::vector<double>& stations) {
    const int changes = sign_changes(coefficients);
    if (changes == 0) {
        return;
    }
    const double middle = from + (to - from) / 2;
    if (changes == 1 || depth >= deepest_halving || halvings <= 0 || !(middle > from && middle < to)) {
        stations.push_back(from);
        stations.push_back(to);
        return;
    }
    --halvings;
    const auto [left, right] = halves(coefficients);
    isolate(left, from, middle, depth + 1, halvings, stations);
    isolate(right, middle, to, depth + 1, halvings, stations);
}

/// The distance of the point (the origin of the moved control points) from the box of `controls`: the part of the
/// line they shape comes no nearer.
double hull_distance(std::span<const std::array<double, 4>> controls) {
    Vec3 outside;
    for (int m = 0; m < 3; ++m) {
        double low = controls.front()[static_cast<std::size_t>(m)] / controls.front()[3];
        double high = low;
        for (const auto& control : controls) {
            const double coordinate = control[static_cast<std::size_t>(m)] / control[3];
            low = std::min(low, coordinate);
            high = std::max(high, coordinate);
        }
        outside[m] = std::max({low, -high, 0.0});
    }
    return length_in_range(outside);
}

}  // namespace

std::optional<std::vector<double>> distance_slope_brackets(const Line& geometry, Options options, const Vec3& point,
                                                           double from, double to, double within) {
    if (!has_control_points(geometry) || geometry.degree > highest_isolated_degree || !(from < to)) {
        return std::nullopt;
    }
    // Spans k hold U(k) <= u < U(k + 1), for k from the degree to the last control point.
    const std::vector<double>& knots = geometry.knot;
    const int degree = geometry.degree;
    const int last_span = std::min(geometry.cpt_columns() - 1, static_cast<int>(knots.size()) - degree);
    if (last_span < degree) {
        return std::nullopt;
    }
    const int first_span = std::clamp(
        static_cast<int>(std::upper_bound(knots.begin(), knots.end(), from) - knots.begin()), degree, last_span);
    const int end_span = std::clamp(static_cast<int>(std::lower_bound(knots.begin(), knots.end(), to) - knots.begin()),
                                    first_span, last_span);
    const int first_column = first_span - degree;
    const std::vector<std::array<double, 4>> controls =
        moved_control_points(geometry, options, point, first_column, end_span);
    if (controls.empty()) {
        return std::nullopt;
    }
    const bool weighted = std::any_of(controls.begin(), controls.end(),
                                      [&](const std::array<double, 4>& c) { return c[3] != controls.front()[3]; });
    std::vector<double> stations;
    for (int span = first_span; span <= end_span; ++span) {
        const double a = std::max(from, full_knot(knots, span));
        const double b = std::min(to, full_knot(knots, span + 1));
        const auto about_span = std::span(controls).subspan(static_cast<std::size_t>(span - degree - first_column),
                                                            static_cast<std::size_t>(degree + 1));
        if (!(a < b) || hull_distance(about_span) >= within) {
            continue;
        }
        // The Bezier points of the piece hold it more closely than the de Boor points about it.
        const std::vector<std::array<double, 4>> bezier = bezier_points(about_span, knots, degree, span, a, b);
        if (hull_distance(bezier) >= within) {
            continue;
        }
        const Polynomial numerator = slope_numerator(bezier, weighted);
        int halvings = most_halvings;
        isolate(numerator, a, b, 0, halvings, stations);
    }
    std::erase_if(stations, [&](double station) { return !(station > from && station < to); });
    std::sort(stations.begin(), stations.end());
    stations.erase(std::unique(stations.begin(), stations.end()), stations.end());
    return stations;
}

}  // namespace qvx::geo::search
