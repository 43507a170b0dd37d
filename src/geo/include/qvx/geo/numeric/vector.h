#pragma once

// The value types of the geometry kernel: points and vectors of two and three components, 3 x 3 matrices
// (frames) and their storage in the flat arrays of the exported routines.
//
// Every kernel routine comes in single and double precision; the types are templates on the real type and
// the aliases below name the two forms. Arithmetic is written out component by component, left to right,
// so that results do not depend on the compiler's choices (the build forbids fused multiply-adds).

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace qvx::geo {

/// A point or vector (x, y, z) in the model's length unit.
template <class Real>
struct Vector3 {
    Real x = 0;
    Real y = 0;
    Real z = 0;

    /// Component 0 (x), 1 (y) or 2 (z).
    constexpr Real& operator[](int axis) { return axis == 0 ? x : (axis == 1 ? y : z); }
    constexpr Real operator[](int axis) const { return axis == 0 ? x : (axis == 1 ? y : z); }

    constexpr Vector3& operator+=(const Vector3& other) {
        x += other.x;
        y += other.y;
        z += other.z;
        return *this;
    }
    constexpr Vector3& operator-=(const Vector3& other) {
        x -= other.x;
        y -= other.y;
        z -= other.z;
        return *this;
    }

    friend constexpr bool operator==(const Vector3&, const Vector3&) = default;
};

using Vec3 = Vector3<double>;
using Vec3f = Vector3<float>;

template <class Real>
constexpr Vector3<Real> operator+(const Vector3<Real>& a, const Vector3<Real>& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
template <class Real>
constexpr Vector3<Real> operator-(const Vector3<Real>& a, const Vector3<Real>& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
template <class Real>
constexpr Vector3<Real> operator-(const Vector3<Real>& a) {
    return {-a.x, -a.y, -a.z};
}
template <class Real>
constexpr Vector3<Real> operator*(const Vector3<Real>& a, Real factor) {
    return {a.x * factor, a.y * factor, a.z * factor};
}
template <class Real>
constexpr Vector3<Real> operator*(Real factor, const Vector3<Real>& a) {
    return {factor * a.x, factor * a.y, factor * a.z};
}
template <class Real>
constexpr Vector3<Real> operator/(const Vector3<Real>& a, Real divisor) {
    return {a.x / divisor, a.y / divisor, a.z / divisor};
}

/// a.b
template <class Real>
constexpr Real dot(const Vector3<Real>& a, const Vector3<Real>& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

/// a x b = (ay bz - az by, az bx - ax bz, ax by - ay bx).
template <class Real>
constexpr Vector3<Real> cross(const Vector3<Real>& a, const Vector3<Real>& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

/// x² + y² + z²
template <class Real>
constexpr Real squared_length(const Vector3<Real>& a) {
    return dot(a, a);
}

/// The Euclidean length sqrt(x² + y² + z²).
template <class Real>
Real length(const Vector3<Real>& a) {
    return std::sqrt(squared_length(a));
}

/// Whether every component is a finite number (neither infinite nor NaN).
template <class Real>
bool is_finite(const Vector3<Real>& a) {
    return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z);
}

/// Whether every component of every one of `vectors` is a finite number.
template <class... Vectors>
bool all_finite_vectors(const Vectors&... vectors) {
    return (is_finite(vectors) && ...);
}

/// Whether every value of `values` (reals of either precision) is a finite number: the routines that take
/// points, stations or values refuse any other.
template <class Values>
bool all_finite(const Values& values) {
    return std::ranges::all_of(values, [](auto value) { return std::isfinite(value); });
}

/// The vector in another precision (to single precision: the nearest value of each component).
template <class To, class From>
constexpr Vector3<To> convert(const Vector3<From>& a) {
    return {static_cast<To>(a.x), static_cast<To>(a.y), static_cast<To>(a.z)};
}

/// Whether `value` is a finite number in single precision: its nearest float is finite. A number beyond the
/// largest float by less than half its last step rounds to it; one further on has no single-precision form.
inline bool is_finite_float(double value) {
    return std::isfinite(static_cast<float>(value));
}

/// Whether every component of every one of `vectors` is a finite number in single precision: not beyond the
/// largest float either.
template <class... Vectors>
bool all_finite_floats(const Vectors&... vectors) {
    return (is_finite(convert<float>(vectors)) && ...);
}

/// The three reals at `values` as a vector.
template <class Real>
constexpr Vector3<Real> load3(const Real* values) {
    return {values[0], values[1], values[2]};
}

/// Writes the vector to three reals at `values`.
template <class Real>
constexpr void store3(const Vector3<Real>& a, Real* values) {
    values[0] = a.x;
    values[1] = a.y;
    values[2] = a.z;
}

/// A point (x, y) of a plane.
template <class Real>
struct Vector2 {
    Real x = 0;
    Real y = 0;
    friend constexpr bool operator==(const Vector2&, const Vector2&) = default;
};

using Vec2 = Vector2<double>;
using Vec2f = Vector2<float>;

/// A 3 x 3 matrix held as its three columns. As a frame its columns are the unit vectors of the local x, y
/// and z axes in global coordinates; stored flat it is nine reals column by column (x1, x2, x3, y1, ...).
template <class Real>
struct Matrix3 {
    std::array<Vector3<Real>, 3> columns{};

    /// Element (row, column), both counted from 0.
    constexpr Real& operator()(int row, int column) { return columns[static_cast<std::size_t>(column)][row]; }
    constexpr Real operator()(int row, int column) const { return columns[static_cast<std::size_t>(column)][row]; }

    constexpr Vector3<Real>& column(int index) { return columns[static_cast<std::size_t>(index)]; }
    constexpr const Vector3<Real>& column(int index) const { return columns[static_cast<std::size_t>(index)]; }

    static constexpr Matrix3 identity() { return {{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}}; }

    friend constexpr bool operator==(const Matrix3&, const Matrix3&) = default;
};

using Mat3 = Matrix3<double>;
using Mat3f = Matrix3<float>;

/// Whether every element of `m` is a finite number.
template <class Real>
bool is_finite_matrix(const Matrix3<Real>& m) {
    return all_finite_vectors(m.column(0), m.column(1), m.column(2));
}

/// A local frame: a right-handed set of unit axes as the columns of a matrix.
template <class Real>
using Frame3 = Matrix3<Real>;
using Frame = Frame3<double>;
using Framef = Frame3<float>;

/// m v
template <class Real>
constexpr Vector3<Real> operator*(const Matrix3<Real>& m, const Vector3<Real>& v) {
    Vector3<Real> result;
    for (int row = 0; row < 3; ++row) {
        result[row] = m(row, 0) * v.x + m(row, 1) * v.y + m(row, 2) * v.z;
    }
    return result;
}

/// a b
template <class Real>
constexpr Matrix3<Real> operator*(const Matrix3<Real>& a, const Matrix3<Real>& b) {
    Matrix3<Real> product;
    for (int column = 0; column < 3; ++column) {
        product.column(column) = a * b.column(column);
    }
    return product;
}

/// The matrix in another precision.
template <class To, class From>
constexpr Matrix3<To> convert(const Matrix3<From>& m) {
    return {{{convert<To>(m.columns[0]), convert<To>(m.columns[1]), convert<To>(m.columns[2])}}};
}

/// The nine reals at `values`, column by column, as a matrix.
template <class Real>
constexpr Matrix3<Real> load9(const Real* values) {
    return {{{load3(values), load3(values + 3), load3(values + 6)}}};
}

/// Writes the matrix to nine reals at `values`, column by column.
template <class Real>
constexpr void store9(const Matrix3<Real>& m, Real* values) {
    for (int column = 0; column < 3; ++column) {
        store3(m.column(column), values + 3 * column);
    }
}

}  // namespace qvx::geo
