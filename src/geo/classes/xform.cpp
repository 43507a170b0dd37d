#include "qvx/geo/classes/xform.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace qvx::geo {

namespace {

constexpr double snap_to_unit = 0.9999999999;

using Matrix4 = std::array<std::array<double, 4>, 4>;

/// The row and column of the largest magnitude among rows and columns `step` to `size` - 1 of `rows`, the first of
/// equal magnitudes winning.
std::pair<int, int> largest_remaining(const Matrix4& rows, int step, int size) {
    int pivot_row = step;
    int pivot_column = step;
    for (int row = step; row < size; ++row) {
        for (int column = step; column < size; ++column) {
            if (std::abs(rows[row][column]) > std::abs(rows[pivot_row][pivot_column])) {
                pivot_row = row;
                pivot_column = column;
            }
        }
    }
    return {pivot_row, pivot_column};
}

/// Whether `rows` is affine: its last row (0, 0, 0, 1), so that only its upper-left 3 x 3 block is inverted
/// and its translation merely carried along.
bool is_affine(const Matrix4& rows) {
    return rows[3][0] == 0 && rows[3][1] == 0 && rows[3][2] == 0 && rows[3][3] == 1;
}

/// Whether elimination with full pivoting of the upper-left `size` x `size` block of `rows` meets a pivot at
/// most `size` times the machine epsilon times the block's largest entry. Beside such a pivot a change of the
/// entries within their own rounding can make the block singular, so its inverse would be rounding magnified
/// (rows (1, 2, 3), (4, 5, 6), (7, 8, 9) gave entries of 3e15).
bool is_numerically_singular(Matrix4 rows, int size) {
    double largest = 0;
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            largest = std::max(largest, std::abs(rows[row][column]));
        }
    }
    const double bound = size * std::numeric_limits<double>::epsilon() * largest;
    for (int step = 0; step < size; ++step) {
        const auto [pivot_row, pivot_column] = largest_remaining(rows, step, size);
        const double pivot = rows[pivot_row][pivot_column];
        if (!(std::abs(pivot) > bound)) {
            return true;
        }
        std::swap(rows[pivot_row], rows[step]);
        for (auto& row : rows) {
            std::swap(row[pivot_column], row[step]);
        }
        for (int row = step + 1; row < size; ++row) {
            const double factor = rows[row][step] / pivot;
            for (int column = step; column < size; ++column) {
                rows[row][column] -= factor * rows[step][column];
            }
        }
    }
    return false;
}

}  // namespace

struct Xform::Inversion {
    Rows result;
    int rank = 0;
    double smallest_pivot = 0;
};

Xform::Xform() : m_t{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}} {}

Xform::Xform(const double m[][4]) : m_t{} {
    for (int row = 0; row < 4; ++row) {
        std::copy(m[row], m[row] + 4, m_t[row].begin());
    }
}

Xform Xform::identity() {
    return {};
}

Xform Xform::frame(const Point3d& origin, const Vector3d& x, const Vector3d& y, const Vector3d& z) {
    Xform result;
    for (int row = 0; row < 3; ++row) {
        const auto index = static_cast<std::size_t>(row);
        result.m_t[row] = {x[index], y[index], z[index], origin[index]};
    }
    return result;
}

Point3d Xform::origin() const {
    return {m_t[0][3], m_t[1][3], m_t[2][3]};
}
Vector3d Xform::x_axis() const {
    return {m_t[0][0], m_t[1][0], m_t[2][0]};
}
Vector3d Xform::y_axis() const {
    return {m_t[0][1], m_t[1][1], m_t[2][1]};
}
Vector3d Xform::z_axis() const {
    return {m_t[0][2], m_t[1][2], m_t[2][2]};
}

// Builders

Xform Xform::translation(double dx, double dy, double dz) {
    Xform result;
    result.m_t[0][3] = dx;
    result.m_t[1][3] = dy;
    result.m_t[2][3] = dz;
    return result;
}
Xform Xform::translation(const Vector3d& offset) {
    return translation(offset.x(), offset.y(), offset.z());
}
Xform Xform::translation(const Vector2d& offset) {
    return translation(offset.x(), offset.y(), 0);
}

namespace {

// The sine and cosine on the unit circle, exact at quarter and half turns; empty for no turn at all.
std::optional<std::pair<double, double>> snapped_turn(double sine, double cosine) {
    if (std::abs(sine) > snap_to_unit && std::abs(cosine) < zero_length) {
        return std::pair{sine < 0 ? -1.0 : 1.0, 0.0};
    }
    if (std::abs(cosine) > snap_to_unit && std::abs(sine) < zero_length) {
        return cosine >= 0 ? std::nullopt : std::optional{std::pair{0.0, -1.0}};
    }
    const double squared = sine * sine + cosine * cosine;
    if (std::abs(squared - 1) > zero_length) {
        // Taken to unit length scaled by a power of two, which holds for a pair whose squares or whose length
        // overflow; a pair no longer than zero_length stays as it is.
        const Vector2d unit = Vector2d(sine, cosine).normalize();
        sine = unit.x();
        cosine = unit.y();
    } else {
        sine = std::clamp(sine, -1.0, 1.0);
        cosine = std::clamp(cosine, -1.0, 1.0);
    }
    if (sine == 0 && cosine == 1) {
        return std::nullopt;
    }
    return std::pair{sine, cosine};
}

}  // namespace

Xform Xform::rotation(double sine, double cosine, const Point3d& centre, const Vector3d& axis) {
    Xform result;
    const auto turn = snapped_turn(sine, cosine);
    if (!turn) {
        return result;
    }
    const auto [s, c] = *turn;
    Vector3d a = axis;
    // Taken to unit length scaled by a power of two, which holds for an axis whose length overflows; an axis no
    // longer than zero_length stays as it is.
    if (std::abs(a.length() - 1) > zero_length) {
        a.normalize();
    }
    const double t = 1 - c;
    const double ax = a.x();
    const double ay = a.y();
    const double az = a.z();
    result.m_t[0] = {ax * ax * t + c, ax * ay * t - az * s, ax * az * t + ay * s, 0};
    result.m_t[1] = {ax * ay * t + az * s, ay * ay * t + c, ay * az * t - ax * s, 0};
    result.m_t[2] = {ax * az * t - ay * s, ay * az * t + ax * s, az * az * t + c, 0};
    if (centre.x() != 0 || centre.y() != 0 || centre.z() != 0) {
        // The centre stays where it is.
        const Vector3d rotated_centre = result * centre.asVector();
        for (int row = 0; row < 3; ++row) {
            const auto index = static_cast<std::size_t>(row);
            result.m_t[row][3] = centre[index] - rotated_centre[index];
        }
    }
    return result;
}

Xform Xform::rotation(double angle, const Point3d& centre, const Vector3d& axis) {
    return rotation(std::sin(angle), std::cos(angle), centre, axis);
}
Xform Xform::rotation(double angle, const Point2d& centre) {
    return rotation(std::sin(angle), std::cos(angle), centre);
}
Xform Xform::rotation(double sine, double cosine, const Point2d& centre) {
    return rotation(sine, cosine, Point3d(centre.x(), centre.y(), 0), Vector3d(0, 0, 1));
}

Xform Xform::scaling(double factor) {
    return scaling(Vector3d(factor, factor, factor));
}
Xform Xform::scaling(const Vector3d& factors) {
    Xform result;
    result.m_t[0][0] = factors.x();
    result.m_t[1][1] = factors.y();
    result.m_t[2][2] = factors.z();
    return result;
}
Xform Xform::scaling(const Vector2d& factors) {
    return scaling(Vector3d(factors.x(), factors.y(), 0));
}
Xform Xform::scaling(const Point3d& centre, const Vector3d& factors) {
    if (centre.distanceTo(Point3d::Origin) < zero_length) {
        return scaling(factors);
    }
    return translation(centre - Point3d::Origin) * scaling(factors) * translation(Point3d::Origin - centre);
}
Xform Xform::scaling(const Point2d& centre, const Vector2d& factors) {
    return scaling(Point3d(centre.x(), centre.y(), 0), Vector3d(factors.x(), factors.y(), 0));
}

// Modifiers

Xform& Xform::translate(double dx, double dy, double dz) {
    return *this = translation(dx, dy, dz) * *this;
}
Xform& Xform::translate(const Vector3d& offset) {
    return *this = translation(offset) * *this;
}
Xform& Xform::translate(const Vector2d& offset) {
    return *this = translation(offset) * *this;
}
Xform& Xform::rotate(double sine, double cosine, const Point3d& centre, const Vector3d& axis) {
    return *this = rotation(sine, cosine, centre, axis) * *this;
}
Xform& Xform::rotate(double angle, const Point3d& centre, const Vector3d& axis) {
    return *this = rotation(angle, centre, axis) * *this;
}
Xform& Xform::rotate(double angle, const Point2d& centre) {
    return *this = rotation(angle, centre) * *this;
}
Xform& Xform::rotate(double sine, double cosine, const Point2d& centre) {
    return *this = rotation(sine, cosine, centre) * *this;
}
Xform& Xform::scale(double factor) {
    return *this = scaling(factor) * *this;
}
Xform& Xform::scale(const Vector3d& factors) {
    return *this = scaling(factors) * *this;
}
Xform& Xform::scale(const Vector2d& factors) {
    return *this = scaling(factors) * *this;
}
Xform& Xform::scale(const Point3d& centre, const Vector3d& factors) {
    return *this = scaling(centre, factors) * *this;
}
Xform& Xform::scale(const Point2d& centre, const Vector2d& factors) {
    return *this = scaling(centre, factors) * *this;
}

// Matrix arithmetic

Xform Xform::operator*(const Xform& other) const {
    Rows product{};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) {
                sum += m_t[row][k] * other.m_t[k][column];
            }
            product[row][column] = sum;
        }
    }
    return Xform(product);
}

Xform Xform::operator+(const Xform& other) const {
    Rows sum = m_t;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            sum[row][column] += other.m_t[row][column];
        }
    }
    return Xform(sum);
}

Xform Xform::operator-(const Xform& other) const {
    Rows difference = m_t;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            difference[row][column] -= other.m_t[row][column];
        }
    }
    return Xform(difference);
}

Xform& Xform::operator*=(const Xform& other) {
    return *this = *this * other;
}

Xform::Inversion Xform::invertedRows() const {
    Rows matrix = m_t;
    Rows result = Xform().m_t;
    std::array<int, 4> swapped_column{};
    Inversion inversion;
    int step = 0;
    for (; step < 4; ++step) {
        const auto [pivot_row, pivot_column] = largest_remaining(matrix, step, 4);
        const double pivot = matrix[pivot_row][pivot_column];
        const double magnitude = std::abs(pivot);
        inversion.smallest_pivot = step == 0 ? magnitude : std::min(inversion.smallest_pivot, magnitude);
        std::swap(matrix[pivot_row], matrix[step]);
        std::swap(result[pivot_row], result[step]);
        for (auto& row : matrix) {
            std::swap(row[pivot_column], row[step]);
        }
        swapped_column[step] = pivot_column;
        if (magnitude == 0) {
            break;
        }
        for (int column = 0; column < 4; ++column) {
            matrix[step][column] /= pivot;
            result[step][column] /= pivot;
        }
        for (int row = 0; row < 4; ++row) {
            const double factor = matrix[row][step];
            // Every other entry of the pivot column goes, however small beside the pivot: an entry of 1 beside
            // a pivot of 1e10 (a translation that far, or a turn about a centre that far) is no rounding, and
            // leaving it gave an inverse that took points elsewhere.
            if (row == step || factor == 0) {
                continue;
            }
            for (int column = 0; column < 4; ++column) {
                matrix[row][column] -= factor * matrix[step][column];
                result[row][column] -= factor * result[step][column];
            }
        }
    }
    inversion.rank = step;
    // The column exchanges of the matrix become row exchanges of its inverse, undone last to first.
    for (int undone = std::min(step, 3); undone >= 0; --undone) {
        std::swap(result[undone], result[swapped_column[undone]]);
    }
    inversion.result = result;
    // A matrix holding a value that is not finite, or whose inverse overflows, has no inverse to use: its
    // result is NaN or infinite where elimination passed such a value on, or the limit of a matrix that has
    // none (an infinite element inverted as 0).
    const auto finite = [](const Rows& rows) {
        return std::ranges::all_of(rows, [](const auto& row) {
            return std::ranges::all_of(row, [](double element) { return std::isfinite(element); });
        });
    };
    // An affine matrix is judged by its linear part alone: a translation of 1e10 beside unit axes is no
    // sign of singularity, though full pivoting of the whole matrix meets a pivot of 1e-10 there.
    if (!finite(m_t) || !finite(result) || is_numerically_singular(m_t, is_affine(m_t) ? 3 : 4)) {
        inversion.rank = 0;
        inversion.smallest_pivot = 0;
    }
    return inversion;
}

Xform Xform::inverse(double* minPivot) const {
    const Inversion inversion = invertedRows();
    if (minPivot) {
        *minPivot = inversion.smallest_pivot;
    }
    return Xform(inversion.result);
}

bool Xform::invert(double* minPivot) {
    const Inversion inversion = invertedRows();
    if (minPivot) {
        *minPivot = inversion.smallest_pivot;
    }
    m_t = inversion.result;
    return inversion.rank == 4;
}

bool Xform::isIdentity(double tolerance) const {
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            const double expected = row == column ? 1 : 0;
            // Written so that an element or a tolerance of no number fails the test.
            if (!(std::abs(m_t[row][column] - expected) <= tolerance)) {
                return false;
            }
        }
    }
    return true;
}

// Points and vectors through the matrix, as columns from the left

Point3d Xform::operator*(const Point3d& point) const {
    Point3d mapped = point;
    return mapped.transform(*this);
}
Point2d Xform::operator*(const Point2d& point) const {
    Point2d mapped = point;
    return mapped.transform(*this);
}
Vector3d Xform::operator*(const Vector3d& v) const {
    Vector3d mapped = v;
    return mapped.transform(*this);
}
Vector2d Xform::operator*(const Vector2d& v) const {
    Vector2d mapped = v;
    return mapped.transform(*this);
}

Point3d& Point3d::transform(const Xform& m) {
    const double x = m(0, 0) * m_x[0] + m(0, 1) * m_x[1] + m(0, 2) * m_x[2] + m(0, 3);
    const double y = m(1, 0) * m_x[0] + m(1, 1) * m_x[1] + m(1, 2) * m_x[2] + m(1, 3);
    const double z = m(2, 0) * m_x[0] + m(2, 1) * m_x[1] + m(2, 2) * m_x[2] + m(2, 3);
    const double w = m(3, 0) * m_x[0] + m(3, 1) * m_x[1] + m(3, 2) * m_x[2] + m(3, 3);
    set(x, y, z);
    if (std::abs(w) > zero_length) {
        *this /= w;
    }
    return *this;
}

Point2d& Point2d::transform(const Xform& m) {
    const double x = m(0, 0) * m_x[0] + m(0, 1) * m_x[1] + m(0, 3);
    const double y = m(1, 0) * m_x[0] + m(1, 1) * m_x[1] + m(1, 3);
    const double w = m(3, 0) * m_x[0] + m(3, 1) * m_x[1] + m(3, 3);
    set(x, y);
    if (std::abs(w) > zero_length) {
        *this /= w;
    }
    return *this;
}

Vector3d& Vector3d::transform(const Xform& m) {
    return set(m(0, 0) * m_v[0] + m(0, 1) * m_v[1] + m(0, 2) * m_v[2],
               m(1, 0) * m_v[0] + m(1, 1) * m_v[1] + m(1, 2) * m_v[2],
               m(2, 0) * m_v[0] + m(2, 1) * m_v[1] + m(2, 2) * m_v[2]);
}

Vector2d& Vector2d::transform(const Xform& m) {
    return set(m(0, 0) * m_v[0] + m(0, 1) * m_v[1], m(1, 0) * m_v[0] + m(1, 1) * m_v[1]);
}

// Points and vectors as rows from the right: the transposed mapping, kept for the callers that rely on it.

Point3d Point3d::operator*(const Xform& m) const {
    Point3d mapped(m(0, 0) * m_x[0] + m(1, 0) * m_x[1] + m(2, 0) * m_x[2] + m(3, 0),
                   m(0, 1) * m_x[0] + m(1, 1) * m_x[1] + m(2, 1) * m_x[2] + m(3, 1),
                   m(0, 2) * m_x[0] + m(1, 2) * m_x[1] + m(2, 2) * m_x[2] + m(3, 2));
    const double w = m(0, 3) * m_x[0] + m(1, 3) * m_x[1] + m(2, 3) * m_x[2] + m(3, 3);
    return w != 0 ? mapped / w : mapped;
}

Point2d Point2d::operator*(const Xform& m) const {
    Point2d mapped(m(0, 0) * m_x[0] + m(1, 0) * m_x[1] + m(3, 0), m(0, 1) * m_x[0] + m(1, 1) * m_x[1] + m(3, 1));
    const double w = m(0, 3) * m_x[0] + m(1, 3) * m_x[1] + m(3, 3);
    return w != 0 ? mapped / w : mapped;
}

Vector3d Vector3d::operator*(const Xform& m) const {
    return {m(0, 0) * m_v[0] + m(1, 0) * m_v[1] + m(2, 0) * m_v[2],
            m(0, 1) * m_v[0] + m(1, 1) * m_v[1] + m(2, 1) * m_v[2],
            m(0, 2) * m_v[0] + m(1, 2) * m_v[1] + m(2, 2) * m_v[2]};
}

Vector2d Vector2d::operator*(const Xform& m) const {
    return {m(0, 0) * m_v[0] + m(1, 0) * m_v[1], m(0, 1) * m_v[0] + m(1, 1) * m_v[1]};
}

}  // namespace qvx::geo
