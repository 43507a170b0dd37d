#pragma once

// The point and vector value types of the geometry classes, in two and three dimensions.
//
// They are plain values: copying copies the coordinates, nothing is allocated. Coordinates are doubles in
// the caller's length unit, angles radians. A length of at most 1e-10 counts as zero where a function divides
// by a length; tolerance parameters default to 1e-6. Arithmetic follows IEEE rules: no operation guards a
// division by zero, reports an error or throws.
//
// A transformation (`Xform`, qvx/geo/classes/xform.h) applies to points and vectors in two ways: `transform`
// and `Xform * p` multiply the column vector from the left (p' = M p), while `p * Xform` multiplies the row
// vector from the right, which applies the transposed matrix.

#include <array>
#include <cstddef>

#include "qvx/geo/numeric/vector.h"

namespace qvx::geo {

class Xform;
class Vector2d;
class Vector3d;

/// The largest length that counts as zero, also for denominators.
inline constexpr double zero_length = 1e-10;
/// The default of every tolerance parameter of the value types.
inline constexpr double default_tolerance = 1e-6;
/// The most points a polygon sampled at a given count holds: more than any drawing can show, yet a count
/// typed or read from outside never asks for memory that is not there.
inline constexpr int most_polygon_points = 1 << 22;

/// A point (x, y) of the plane.
class Point2d {
  public:
    /// (0, 0). It is modifiable, as callers have always been able to move it.
    static Point2d Origin;

    Point2d() = default;
    Point2d(double x, double y) : m_x{x, y} {}
    /// The two values at `xy`, widened to double.
    explicit Point2d(const float* xy) : m_x{xy[0], xy[1]} {}
    /// The two values at `xy`.
    explicit Point2d(const double* xy) : m_x{xy[0], xy[1]} {}

    Point2d& set(double x, double y);

    double& x() { return m_x[0]; }
    double& y() { return m_x[1]; }
    double x() const { return m_x[0]; }
    double y() const { return m_x[1]; }
    /// Coordinate 0 (x) or 1 (y); the index is not checked.
    double& operator[](std::size_t index) { return m_x[index]; }
    double operator[](std::size_t index) const { return m_x[index]; }

    /// The vector from the origin to this point.
    Vector2d asVector() const;

    Point2d operator+(const Point2d& other) const;
    Point2d operator+(const Vector2d& offset) const;
    Point2d operator-(const Vector2d& offset) const;
    /// The vector from `other` to this point.
    Vector2d operator-(const Point2d& other) const;
    Point2d operator*(double factor) const;
    Point2d operator/(double divisor) const;
    Point2d& operator+=(const Vector2d& offset);
    Point2d& operator-=(const Vector2d& offset);
    Point2d& operator*=(double factor);
    Point2d& operator/=(double divisor);

    double distanceTo(const Point2d& other) const;
    /// True when the distance to `other` is below `tolerance` (strictly: never for a tolerance of 0).
    bool isEqualTo(const Point2d& other, double tolerance = default_tolerance) const;

    /// Applies `xform` (rows and columns 0, 1 and 3) and divides by the homogeneous weight when its magnitude
    /// is above 1e-10.
    Point2d& transform(const Xform& xform);
    /// The row vector (x, y, 1) times `xform` (rows and columns 0, 1 and 3), divided by the weight unless it
    /// is exactly 0: the transposed mapping.
    Point2d operator*(const Xform& xform) const;

  private:
    std::array<double, 2> m_x{};
};

/// A vector (x, y) of the plane.
class Vector2d {
  public:
    Vector2d() = default;
    Vector2d(double x, double y) : m_v{x, y} {}
    explicit Vector2d(const float* xy) : m_v{xy[0], xy[1]} {}
    explicit Vector2d(const double* xy) : m_v{xy[0], xy[1]} {}
    /// The vector from the origin to `point`.
    explicit Vector2d(const Point2d& point) : m_v{point.x(), point.y()} {}
    Vector2d& operator=(const Point2d& point);
    /// Takes the two values at `xy`.
    Vector2d& operator=(const double* xy);

    Vector2d& set(double x, double y);

    double& x() { return m_v[0]; }
    double& y() { return m_v[1]; }
    double x() const { return m_v[0]; }
    double y() const { return m_v[1]; }
    double& operator[](std::size_t index) { return m_v[index]; }
    double operator[](std::size_t index) const { return m_v[index]; }

    Vector2d operator+(const Vector2d& other) const;
    Vector2d operator-(const Vector2d& other) const;
    Vector2d operator*(double factor) const;
    Vector2d operator/(double divisor) const;
    /// The dot product.
    double operator*(const Vector2d& other) const;
    Vector2d& operator+=(const Vector2d& other);
    Vector2d& operator-=(const Vector2d& other);
    Vector2d& operator*=(double factor);
    Vector2d& operator/=(double divisor);

    double length() const;
    /// Scales the vector to unit length; a vector of length at most 1e-10 stays as it is.
    Vector2d& normalize();
    /// The unit vector, or (0, 0) for a vector of length at most 1e-10; NaN for one whose length is NaN.
    Vector2d normal() const;
    Vector2d& reverse();
    Vector2d reversed() const;
    double dotProduct(const Vector2d& other) const;
    /// The vector (c, -c) with c = x other.y - y other.x: the scalar cross product in both components, the
    /// second negated. Callers read either component.
    Vector2d crossProduct(const Vector2d& other) const;
    /// The direction angle atan2(y, x) in [-pi, pi]; 0 when |x| and |y| are both below 1e-10.
    double atanXY() const;

    /// Turns the vector counter-clockwise by `angle`. Exactly +pi/2 and -pi/2 are exact quarter turns.
    Vector2d& rotate(double angle);
    Vector2d rotated(double angle) const;
    /// The signed angle from this vector to `other` (see `angleBetween`).
    double angleTo(const Vector2d& other) const;
    /// True when the angle to `other` is smaller than `tolerance` in magnitude.
    bool isParallel(const Vector2d& other, double tolerance = default_tolerance) const;
    /// True when the magnitude of the angle to `other` is within `tolerance` (exclusive) of pi.
    bool isAntiParallel(const Vector2d& other, double tolerance = default_tolerance) const;

    /// Applies the upper-left 2 x 2 block of `xform`.
    Vector2d& transform(const Xform& xform);
    /// The row vector times the upper-left 2 x 2 block of `xform`: the transposed mapping.
    Vector2d operator*(const Xform& xform) const;

  private:
    std::array<double, 2> m_v{};
};

/// A point (x, y, z) of space.
class Point3d {
  public:
    /// (0, 0, 0). It is modifiable, as callers have always been able to move it.
    static Point3d Origin;

    Point3d() = default;
    Point3d(double x, double y, double z) : m_x{x, y, z} {}
    explicit Point3d(const float* xyz) : m_x{xyz[0], xyz[1], xyz[2]} {}
    explicit Point3d(const double* xyz) : m_x{xyz[0], xyz[1], xyz[2]} {}
    /// The point with the coordinates of a kernel vector.
    explicit Point3d(const Vec3& point) : m_x{point.x, point.y, point.z} {}

    Point3d& set(double x, double y, double z);

    double& x() { return m_x[0]; }
    double& y() { return m_x[1]; }
    double& z() { return m_x[2]; }
    double x() const { return m_x[0]; }
    double y() const { return m_x[1]; }
    double z() const { return m_x[2]; }
    /// Coordinate 0 (x), 1 (y) or 2 (z); the index is not checked.
    double& operator[](std::size_t index) { return m_x[index]; }
    double operator[](std::size_t index) const { return m_x[index]; }

    /// The vector from the origin to this point.
    Vector3d asVector() const;
    /// The coordinates as the numeric kernel's vector type.
    Vec3 toVec3() const { return {m_x[0], m_x[1], m_x[2]}; }

    Point3d operator+(const Point3d& other) const;
    Point3d operator+(const Vector3d& offset) const;
    Point3d operator-(const Vector3d& offset) const;
    /// The vector from `other` to this point.
    Vector3d operator-(const Point3d& other) const;
    Point3d operator*(double factor) const;
    Point3d operator/(double divisor) const;
    Point3d& operator+=(const Vector3d& offset);
    Point3d& operator-=(const Vector3d& offset);
    Point3d& operator*=(double factor);
    Point3d& operator/=(double divisor);

    double distanceTo(const Point3d& other) const;
    /// True when the distance to `other` is below `tolerance` (strictly: never for a tolerance of 0).
    bool isEqualTo(const Point3d& other, double tolerance = default_tolerance) const;

    /// Applies `xform` and divides by the homogeneous weight when its magnitude is above 1e-10.
    Point3d& transform(const Xform& xform);
    /// The row vector (x, y, z, 1) times `xform`, divided by the weight unless it is exactly 0: the
    /// transposed mapping, which for a rotation without translation is its inverse.
    Point3d operator*(const Xform& xform) const;

  private:
    std::array<double, 3> m_x{};
};

/// A vector (x, y, z) of space.
class Vector3d {
  public:
    Vector3d() = default;
    Vector3d(double x, double y, double z) : m_v{x, y, z} {}
    explicit Vector3d(const float* xyz) : m_v{xyz[0], xyz[1], xyz[2]} {}
    explicit Vector3d(const double* xyz) : m_v{xyz[0], xyz[1], xyz[2]} {}
    /// The vector from the origin to `point`.
    explicit Vector3d(const Point3d& point) : m_v{point.x(), point.y(), point.z()} {}
    /// The vector with the components of a kernel vector.
    explicit Vector3d(const Vec3& v) : m_v{v.x, v.y, v.z} {}
    Vector3d& operator=(const Point3d& point);
    /// Takes the three values at `xyz`.
    Vector3d& operator=(const double* xyz);

    Vector3d& set(double x, double y, double z);

    double& x() { return m_v[0]; }
    double& y() { return m_v[1]; }
    double& z() { return m_v[2]; }
    double x() const { return m_v[0]; }
    double y() const { return m_v[1]; }
    double z() const { return m_v[2]; }
    double& operator[](std::size_t index) { return m_v[index]; }
    double operator[](std::size_t index) const { return m_v[index]; }

    /// The components as the numeric kernel's vector type.
    Vec3 toVec3() const { return {m_v[0], m_v[1], m_v[2]}; }

    Vector3d operator+(const Vector3d& other) const;
    Vector3d operator-(const Vector3d& other) const;
    Vector3d operator*(double factor) const;
    Vector3d operator/(double divisor) const;
    /// The dot product.
    double operator*(const Vector3d& other) const;
    Vector3d& operator+=(const Vector3d& other);
    Vector3d& operator-=(const Vector3d& other);
    Vector3d& operator*=(double factor);
    Vector3d& operator/=(double divisor);

    double length() const;
    /// Scales the vector to unit length; a vector of length at most 1e-10 stays as it is.
    Vector3d& normalize();
    /// The unit vector, or an unchanged copy of a vector of length at most 1e-10.
    Vector3d normal() const;
    Vector3d& reverse();
    Vector3d reversed() const;
    double dotProduct(const Vector3d& other) const;
    /// The right-handed cross product this x other.
    Vector3d crossProduct(const Vector3d& other) const;
    /// The unsigned angle to `other`, in [0, pi].
    double angleTo(const Vector3d& other) const;
    /// True when the angle to `other` is at most `tolerance`.
    bool isParallelTo(const Vector3d& other, double tolerance = default_tolerance) const;
    /// True when the angle to `other` is at least pi - `tolerance`.
    bool isAntiParallelTo(const Vector3d& other, double tolerance = default_tolerance) const;

    /// Applies the upper-left 3 x 3 block of `xform`: no translation, no division.
    Vector3d& transform(const Xform& xform);
    /// The row vector times the upper-left 3 x 3 block of `xform`: the transposed mapping.
    Vector3d operator*(const Xform& xform) const;

  private:
    std::array<double, 3> m_v{};
};

Vector2d operator*(double factor, const Vector2d& v);
Vector3d operator*(double factor, const Vector3d& v);

double dotProduct(const Vector2d& a, const Vector2d& b);
double dotProduct(const Vector3d& a, const Vector3d& b);
/// (c, -c) with c = a.x b.y - a.y b.x, as `Vector2d::crossProduct`.
Vector2d crossProduct(const Vector2d& a, const Vector2d& b);
/// The right-handed cross product a x b.
Vector3d crossProduct(const Vector3d& a, const Vector3d& b);

/// The signed angle from `a` to `b`, counter-clockwise positive, in [-pi, pi]: b's direction angle less a's
/// (`atanXY`), brought into range by one full turn. Opposite vectors give +pi from (1, 0) to (-1, 0) and -pi
/// the other way round.
double angleBetween(const Vector2d& a, const Vector2d& b);
/// The unsigned angle between `a` and `b`, atan2(|a x b|, a . b), in [0, pi]; 0 where either is a zero vector,
/// NaN where either holds a value that is not finite.
double angleBetween(const Vector3d& a, const Vector3d& b);

}  // namespace qvx::geo
