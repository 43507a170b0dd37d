#include "qvx/geo/numeric/minimum_norm_fit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace qvx::geo {
namespace {

// One-sided Jacobi rotations make the columns of A V orthogonal; their lengths are then the singular values.
// Each sweep squares the remaining coupling, so a few sweeps reach rounding; the cap only ends a sweep that
// rounding keeps from settling.
constexpr int most_sweeps = 60;
constexpr double coupling_tolerance = std::numeric_limits<double>::epsilon();

/// Columns of `rows` values each, over one flat array.
class Columns {
  public:
    Columns(std::size_t rows, std::size_t columns) : rows_(rows), values_(rows * columns, 0.0) {}
    double* column(std::size_t c) { return values_.data() + c * rows_; }
    double& operator()(std::size_t r, std::size_t c) { return values_[r + c * rows_]; }
    std::size_t rows() const { return rows_; }

  private:
    std::size_t rows_;
    std::vector<double> values_;
};

double dot(const double* a, const double* b, std::size_t count) {
    double sum = 0;
    for (std::size_t k = 0; k < count; ++k) {
        sum += a[k] * b[k];
    }
    return sum;
}

void rotate(double* p, double* q, std::size_t count, double cosine, double sine) {
    for (std::size_t k = 0; k < count; ++k) {
        const double a = p[k];
        const double b = q[k];
        p[k] = cosine * a - sine * b;
        q[k] = sine * a + cosine * b;
    }
}

/// Rotates the pair (p, q) of `w` and `v` so that those columns of `w` are orthogonal; false when they are so.
bool orthogonalise(Columns& w, Columns& v, std::size_t p, std::size_t q) {
    const double alpha = dot(w.column(p), w.column(p), w.rows());
    const double beta = dot(w.column(q), w.column(q), w.rows());
    const double gamma = dot(w.column(p), w.column(q), w.rows());
    if (gamma == 0 || std::fabs(gamma) <= coupling_tolerance * std::sqrt(alpha * beta)) {
        return false;
    }
    const double zeta = (beta - alpha) / (2 * gamma);
    const double t = std::copysign(1.0, zeta) / (std::fabs(zeta) + std::hypot(1.0, zeta));
    const double cosine = 1 / std::hypot(1.0, t);
    rotate(w.column(p), w.column(q), w.rows(), cosine, cosine * t);
    rotate(v.column(p), v.column(q), v.rows(), cosine, cosine * t);
    return true;
}

bool all_finite(std::span<const double> values) {
    return std::all_of(values.begin(), values.end(), [](double value) { return std::isfinite(value); });
}

/// The scale of each column: the one given, or its length (1 for a null column).
std::vector<double> scales_of(Columns& w, std::size_t n, std::span<const double> given) {
    std::vector<double> scale(n, 1.0);
    for (std::size_t k = 0; k < n; ++k) {
        const double length = given.empty() ? std::sqrt(dot(w.column(k), w.column(k), w.rows())) : given[k];
        if (length > 0) {
            scale[k] = length;
        }
    }
    return scale;
}

/// The triangle R of w = Q R (Householder reflections), with Q^T applied to `rhs`, whose first columns-many values
/// are then those of Q^T b. Rotating the triangle instead of w gives the same singular values and right vectors
/// at a cost that does not grow with the rows.
Columns triangle_of(Columns& w, std::size_t n, std::vector<double>& rhs) {
    const std::size_t m = w.rows();
    for (std::size_t k = 0; k < n; ++k) {
        double* x = w.column(k) + k;
        const std::size_t count = m - k;
        const double norm = std::sqrt(dot(x, x, count));
        if (norm == 0) {
            continue;
        }
        // The reflection sends x to -sign(x0) |x| e0; its vector is x + sign(x0) |x| e0, kept in x.
        const double alpha = -std::copysign(norm, x[0]);
        x[0] -= alpha;
        const double vv = dot(x, x, count);
        const auto reflect = [&](double* y) {
            const double f = 2 * dot(x, y, count) / vv;
            for (std::size_t i = 0; i < count; ++i) {
                y[i] -= f * x[i];
            }
        };
        for (std::size_t c = k + 1; c < n; ++c) {
            reflect(w.column(c) + k);
        }
        reflect(rhs.data() + k);
        x[0] = alpha;
        std::fill(x + 1, x + count, 0.0);
    }
    Columns r(n, n);
    for (std::size_t c = 0; c < n; ++c) {
        std::copy_n(w.column(c), std::min(c + 1, n), r.column(c));
    }
    return r;
}

bool valid_scales(std::span<const double> scales, std::size_t n) {
    return scales.empty() ||
           (scales.size() >= n && std::all_of(scales.begin(), scales.begin() + static_cast<std::ptrdiff_t>(n),
                                              [](double s) { return std::isfinite(s) && s > 0; }));
}

}  // namespace

std::optional<MinimumNormFit> minimum_norm_fit(std::span<const double> matrix, std::span<const double> right_side,
                                               int equations, int unknowns, double relative_tolerance,
                                               std::span<const double> column_scales) {
    const std::size_t m = static_cast<std::size_t>(std::max(equations, 0));
    const std::size_t n = static_cast<std::size_t>(std::max(unknowns, 0));
    const std::span<const double> a = matrix.first(m * n);
    const std::span<const double> b = right_side.first(m);
    if (!all_finite(a) || !all_finite(b) || !valid_scales(column_scales, n)) {
        return std::nullopt;
    }
    Columns w(m, n);
    Columns v(n, n);
    std::copy(a.begin(), a.end(), w.column(0));
    // The tolerance then measures how far a scaled column lies from the others, and the least norm is that of
    // the scaled unknowns.
    const std::vector<double> scale = scales_of(w, n, column_scales);
    for (std::size_t k = 0; k < n; ++k) {
        const double s = scale[k];
        std::for_each(w.column(k), w.column(k) + m, [s](double& value) { value /= s; });
        v(k, k) = 1;
    }
    std::vector<double> rhs(b.begin(), b.end());
    if (m > n) {
        w = triangle_of(w, n, rhs);
    }
    const std::size_t rows = w.rows();
    for (int sweep = 0; sweep < most_sweeps; ++sweep) {
        bool rotated = false;
        for (std::size_t p = 0; p + 1 < n; ++p) {
            for (std::size_t q = p + 1; q < n; ++q) {
                rotated = orthogonalise(w, v, p, q) || rotated;
            }
        }
        if (!rotated) {
            break;
        }
    }
    std::vector<double> singular(n);
    for (std::size_t k = 0; k < n; ++k) {
        singular[k] = std::sqrt(dot(w.column(k), w.column(k), rows));
    }
    const double largest = n > 0 ? *std::max_element(singular.begin(), singular.end()) : 0.0;
    MinimumNormFit fit;
    fit.solution.assign(n, 0.0);
    for (std::size_t k = 0; k < n; ++k) {
        if (singular[k] == 0 || singular[k] <= relative_tolerance * largest) {
            continue;
        }
        ++fit.rank;
        // w's column is the singular value times the left singular vector.
        const double weight = dot(w.column(k), rhs.data(), rows) / (singular[k] * singular[k]);
        for (std::size_t j = 0; j < n; ++j) {
            fit.solution[j] += weight * v(j, k);
        }
    }
    for (std::size_t k = 0; k < n; ++k) {
        fit.solution[k] /= scale[k];
    }
    for (std::size_t r = 0; r < m; ++r) {
        double residual = b[r];
        for (std::size_t c = 0; c < n; ++c) {
            residual -= a[r + c * m] * fit.solution[c];
        }
        fit.residual_sum_of_squares += residual * residual;
    }
    return fit;
}

}  // namespace qvx::geo
