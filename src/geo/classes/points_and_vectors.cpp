/*
 * Arithmetic, lengths, rotation and angle tests for points and vectors in two and three
 * dimensions. Subtracting points gives a vector, and distances are the length of that vector.
 * Compound operators, named operations and the parallel tests are built on a few basic ones, so a
 * change to length or angleBetween reaches many callers. The two dimensions differ on purpose of
 * use: a plane angle is signed and comes from two headings, a space angle is unsigned and comes
 * from the cross and dot products.
 */
#include "qvx/geo/classes/points_and_vectors.h"

#include <cmath>
#include <limits>

#include "qvx/geo/numeric/vector_algebra.h"

namespace qvx::geo {

namespace {

constexpr double pi = 3.141592653589793;
constexpr double full_turn = 6.283185307179586;
// rotate compares its angle with this exact double, so an angle a rounding step away takes the
// general path.
constexpr double quarter_turn = 1.5707963267948966;

// v, longer than zero, at length 1.
Vector2d unit_of(const Vector2d& v) {
    // The plane vector is lifted to z = 0, which adds nothing to its length, so one helper serves
    // both dimensions.
    const Vec3 unit = at_unit_length(Vec3{v.x(), v.y(), 0});
    return {unit.x, unit.y};
}
Vector3d unit_of(const Vector3d& v) {
    return Vector3d(at_unit_length(v.toVec3()));
}

}  // namespace

// One shared object that is not const: an assignment to it is seen by every later reader.
Point2d Point2d::Origin{0, 0};
Point3d Point3d::Origin{0, 0, 0};

// Point2d

Point2d& Point2d::set(double x, double y) {
    m_x = {x, y};
    return *this;
}

Vector2d Point2d::asVector() const {
    return {m_x[0], m_x[1]};
}

Point2d Point2d::operator+(const Point2d& other) const {
    return {m_x[0] + other.m_x[0], m_x[1] + other.m_x[1]};
}
Point2d Point2d::operator+(const Vector2d& offset) const {
    return {m_x[0] + offset.x(), m_x[1] + offset.y()};
}
Point2d Point2d::operator-(const Vector2d& offset) const {
    return {m_x[0] - offset.x(), m_x[1] - offset.y()};
}
Vector2d Point2d::operator-(const Point2d& other) const {
    return {m_x[0] - other.m_x[0], m_x[1] - other.m_x[1]};
}
Point2d Point2d::operator*(double factor) const {
    return {m_x[0] * factor, m_x[1] * factor};
}
// There is no test for 0: such a divisor gives infinite or NaN coordinates.
Point2d Point2d::operator/(double divisor) const {
    return {m_x[0] / divisor, m_x[1] / divisor};
}
Point2d& Point2d::operator+=(const Vector2d& offset) {
    return *this = *this + offset;
}
Point2d& Point2d::operator-=(const Vector2d& offset) {
    return *this = *this - offset;
}
Point2d& Point2d::operator*=(double factor) {
    return *this = *this * factor;
}
Point2d& Point2d::operator/=(double divisor) {
    return *this = *this / divisor;
}

double Point2d::distanceTo(const Point2d& other) const {
    return (*this - other).length();
}
// The comparison is strict: points 5 apart are equal at a tolerance of 5.1 but not at 5, and at a
// tolerance of 0 a point does not even equal itself. A NaN distance is never equal.
bool Point2d::isEqualTo(const Point2d& other, double tolerance) const {
    return tolerance > distanceTo(other);
}

// Vector2d

Vector2d& Vector2d::operator=(const Point2d& point) {
    return set(point.x(), point.y());
}
// Reads two consecutive doubles, which the caller must provide; the pointer is not tested for
// null.
Vector2d& Vector2d::operator=(const double* xy) {
    return set(xy[0], xy[1]);
}
Vector2d& Vector2d::set(double x, double y) {
    m_v = {x, y};
    return *this;
}

Vector2d Vector2d::operator+(const Vector2d& other) const {
    return {m_v[0] + other.m_v[0], m_v[1] + other.m_v[1]};
}
Vector2d Vector2d::operator-(const Vector2d& other) const {
    return {m_v[0] - other.m_v[0], m_v[1] - other.m_v[1]};
}
Vector2d Vector2d::operator*(double factor) const {
    return {m_v[0] * factor, m_v[1] * factor};
}
Vector2d Vector2d::operator/(double divisor) const {
    return {m_v[0] / divisor, m_v[1] / divisor};
}
// Between two vectors the operator is the dot product and gives a number; with a double it scales.
double Vector2d::operator*(const Vector2d& other) const {
    return dotProduct(other);
}
Vector2d& Vector2d::operator+=(const Vector2d& other) {
    // The sum is complete before it is assigned, so adding a vector to itself doubles it
    // correctly.
    return *this = *this + other;
}
Vector2d& Vector2d::operator-=(const Vector2d& other) {
    return *this = *this - other;
}
Vector2d& Vector2d::operator*=(double factor) {
    return *this = *this * factor;
}
Vector2d& Vector2d::operator/=(double divisor) {
    return *this = *this / divisor;
}

double Vector2d::length() const {
    return length_in_range(Vec3{m_v[0], m_v[1], 0});
}
Vector2d& Vector2d::normalize() {
    // A vector no longer than zero_length stays as it is here, whereas normal returns the zero
    // vector for it.
    if (length() > zero_length) {
        *this = unit_of(*this);
    }
    return *this;
}
// Only a vector of no length has the zero vector as its unit vector; one whose length is no number keeps the
// NaN, as `normalize` does, rather than passing for a direction parallel to every other.
Vector2d Vector2d::normal() const {
    return length() <= zero_length ? Vector2d{} : unit_of(*this);
}
Vector2d& Vector2d::reverse() {
    return *this = reversed();
}
Vector2d Vector2d::reversed() const {
    // A component of 0 turns into -0, which equals 0 but can change the sign of a heading: the
    // reverse of (1, 0) is at -pi, while (-1, 0) is at pi.
    return {-m_v[0], -m_v[1]};
}
double Vector2d::dotProduct(const Vector2d& other) const {
    return m_v[0] * other.m_v[0] + m_v[1] * other.m_v[1];
}
// The single cross value is returned twice, with opposite signs: (1, 0) and (0, 1) give (1, -1).
// The first component is positive where the other vector lies counterclockwise from this one.
Vector2d Vector2d::crossProduct(const Vector2d& other) const {
    const double cross = m_v[0] * other.m_v[1] - m_v[1] * other.m_v[0];
    return {cross, -cross};
}
double Vector2d::atanXY() const {
    // Both components must be tiny for the heading to default to 0; such a vector then measures
    // like one along the x axis.
    if (std::abs(m_v[0]) < zero_length && std::abs(m_v[1]) < zero_length) {
        return 0;
    }
    return std::atan2(m_v[1], m_v[0]);
}

Vector2d& Vector2d::rotate(double angle) {
    // Quarter turns are exact, so that turned axes stay axes.
    if (angle == quarter_turn) {
        return set(-m_v[1], m_v[0]);
    }
    if (angle == -quarter_turn) {
        return set(m_v[1], -m_v[0]);
    }
    // Other angles, a half turn included, carry the rounding of cosine and sine.
    const double cosine = std::cos(angle);
    const double sine = std::sin(angle);
    // Both arguments are worked out from the old components before set stores either.
    return set(m_v[0] * cosine - m_v[1] * sine, m_v[1] * cosine + m_v[0] * sine);
}
Vector2d Vector2d::rotated(double angle) const {
    Vector2d copy = *this;
    // rotate returns a reference to the local copy; returning by value copies it out before the
    // local ends.
    return copy.rotate(angle);
}
double Vector2d::angleTo(const Vector2d& other) const {
    return angleBetween(*this, other);
}
// Direction counts: opposite vectors measure pi and are not parallel at a small tolerance. The
// test is strict, so a tolerance of 0 accepts nothing.
bool Vector2d::isParallel(const Vector2d& other, double tolerance) const {
    return tolerance > std::abs(angleBetween(*this, other));
}
bool Vector2d::isAntiParallel(const Vector2d& other, double tolerance) const {
    // The inner absolute value brings -pi and pi together, as an opposite vector may measure
    // either. An angle of -3.14 is about 0.0016 from pi and passes at a tolerance of 0.01.
    return tolerance > std::abs(std::abs(angleBetween(*this, other)) - pi);
}

// Point3d

Point3d& Point3d::set(double x, double y, double z) {
    m_x = {x, y, z};
    return *this;
}

Vector3d Point3d::asVector() const {
    return {m_x[0], m_x[1], m_x[2]};
}

Point3d Point3d::operator+(const Point3d& other) const {
    return {m_x[0] + other.m_x[0], m_x[1] + other.m_x[1], m_x[2] + other.m_x[2]};
}
Point3d Point3d::operator+(const Vector3d& offset) const {
    return {m_x[0] + offset.x(), m_x[1] + offset.y(), m_x[2] + offset.z()};
}
Point3d Point3d::operator-(const Vector3d& offset) const {
    return {m_x[0] - offset.x(), m_x[1] - offset.y(), m_x[2] - offset.z()};
}
Vector3d Point3d::operator-(const Point3d& other) const {
    return {m_x[0] - other.m_x[0], m_x[1] - other.m_x[1], m_x[2] - other.m_x[2]};
}
Point3d Point3d::operator*(double factor) const {
    return {m_x[0] * factor, m_x[1] * factor, m_x[2] * factor};
}
Point3d Point3d::operator/(double divisor) const {
    return {m_x[0] / divisor, m_x[1] / divisor, m_x[2] / divisor};
}
Point3d& Point3d::operator+=(const Vector3d& offset) {
    return *this = *this + offset;
}
Point3d& Point3d::operator-=(const Vector3d& offset) {
    return *this = *this - offset;
}
Point3d& Point3d::operator*=(double factor) {
    return *this = *this * factor;
}
Point3d& Point3d::operator/=(double divisor) {
    return *this = *this / divisor;
}

double Point3d::distanceTo(const Point3d& other) const {
    // Goes through Vector3d::length, so distances and lengths share one way of measuring.
    return (*this - other).length();
}
bool Point3d::isEqualTo(const Point3d& other, double tolerance) const {
    return tolerance > distanceTo(other);
}

// Vector3d

Vector3d& Vector3d::operator=(const Point3d& point) {
    return set(point.x(), point.y(), point.z());
}
// Reads three consecutive doubles, which the caller must provide; the pointer is not tested for
// null.
Vector3d& Vector3d::operator=(const double* xyz) {
    return set(xyz[0], xyz[1], xyz[2]);
}
Vector3d& Vector3d::set(double x, double y, double z) {
    m_v = {x, y, z};
    return *this;
}

Vector3d Vector3d::operator+(const Vector3d& other) const {
    return {m_v[0] + other.m_v[0], m_v[1] + other.m_v[1], m_v[2] + other.m_v[2]};
}
Vector3d Vector3d::operator-(const Vector3d& other) const {
    return {m_v[0] - other.m_v[0], m_v[1] - other.m_v[1], m_v[2] - other.m_v[2]};
}
Vector3d Vector3d::operator*(double factor) const {
    return {m_v[0] * factor, m_v[1] * factor, m_v[2] * factor};
}
Vector3d Vector3d::operator/(double divisor) const {
    return {m_v[0] / divisor, m_v[1] / divisor, m_v[2] / divisor};
}
double Vector3d::operator*(const Vector3d& other) const {
    return dotProduct(other);
}
Vector3d& Vector3d::operator+=(const Vector3d& other) {
    return *this = *this + other;
}
Vector3d& Vector3d::operator-=(const Vector3d& other) {
    return *this = *this - other;
}
Vector3d& Vector3d::operator*=(double factor) {
    return *this = *this * factor;
}
Vector3d& Vector3d::operator/=(double divisor) {
    return *this = *this / divisor;
}

double Vector3d::length() const {
    return length_in_range(toVec3());
}
Vector3d& Vector3d::normalize() {
    if (length() > zero_length) {
        *this = unit_of(*this);
    }
    return *this;
}
Vector3d Vector3d::normal() const {
    // Unlike the plane version, a vector no longer than zero_length comes back unchanged, not as
    // the zero vector. One with a NaN length also fails the comparison and comes back as it is.
    return length() > zero_length ? unit_of(*this) : *this;
}
Vector3d& Vector3d::reverse() {
    return *this = reversed();
}
Vector3d Vector3d::reversed() const {
    return {-m_v[0], -m_v[1], -m_v[2]};
}
double Vector3d::dotProduct(const Vector3d& other) const {
    return dot(toVec3(), other.toVec3());
}
Vector3d Vector3d::crossProduct(const Vector3d& other) const {
    return Vector3d(cross(toVec3(), other.toVec3()));
}
double Vector3d::angleTo(const Vector3d& other) const {
    return angleBetween(*this, other);
}
// The space angle is never negative, so no absolute value is needed. The bound is included: a
// tolerance of 0 accepts an angle of exactly 0. A zero vector measures 0 against any finite vector
// and so counts as parallel to it, while a NaN angle fails the test.
bool Vector3d::isParallelTo(const Vector3d& other, double tolerance) const {
    return tolerance >= angleBetween(*this, other);
}
bool Vector3d::isAntiParallelTo(const Vector3d& other, double tolerance) const {
    // Angles end at pi, so one lower bound is enough; at a tolerance of 0.01 the angle must reach
    // about 3.1316.
    return angleBetween(*this, other) >= pi - tolerance;
}

// Free functions

Vector2d operator*(double factor, const Vector2d& v) {
    return {factor * v.x(), factor * v.y()};
}
Vector3d operator*(double factor, const Vector3d& v) {
    return {factor * v.x(), factor * v.y(), factor * v.z()};
}

// The free forms forward to the members, so both spellings give the same result.
double dotProduct(const Vector2d& a, const Vector2d& b) {
    return a.dotProduct(b);
}
double dotProduct(const Vector3d& a, const Vector3d& b) {
    return a.dotProduct(b);
}
Vector2d crossProduct(const Vector2d& a, const Vector2d& b) {
    return a.crossProduct(b);
}
Vector3d crossProduct(const Vector3d& a, const Vector3d& b) {
    return a.crossProduct(b);
}

// The signed turn from a to b, positive counterclockwise; swapping the arguments flips its sign.
double angleBetween(const Vector2d& a, const Vector2d& b) {
    // Each heading lies in -pi to pi, so their difference spans at most a full turn either way and
    // one correction folds it back. From 170 degrees to -170 degrees the difference is -340, which
    // becomes 20. Exactly -pi or pi stays as it is.
    double angle = b.atanXY() - a.atanXY();
    if (angle < -pi) {
        angle += full_turn;
    } else if (angle > pi) {
        angle -= full_turn;
    }
    return angle;
}

// atan2(|a x b|, a . b), of a and b scaled so that neither product overflows nor vanishes. A zero vector has no
// direction and stands at 0, also one of negative zeros, whose dot product may be -0. A vector holding a value
// that is no finite number has no angle to any, a zero vector included, so that no predicate on it holds.
double angleBetween(const Vector3d& a, const Vector3d& b) {
    if (!is_finite(a.toVec3()) || !is_finite(b.toVec3())) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (a.toVec3() == Vec3{} || b.toVec3() == Vec3{}) {
        return 0;
    }
    // Scaling the vectors keeps the angle, since atan2 depends on the ratio of its arguments and
    // their signs.
    const Vec3 scaled_a = scaled_near_one(a.toVec3()).v;
    const Vec3 scaled_b = scaled_near_one(b.toVec3()).v;
    // The first argument is a length and not negative, so the result runs from 0 to pi. For (1, 0,
    // 0) and (1, 1, 0) cross length and dot product are equal, which gives pi / 4. Unlike an arc
    // cosine, this stays accurate for nearly parallel vectors.
    return std::atan2(length_in_range(cross(scaled_a, scaled_b)), dot(scaled_a, scaled_b));
}

}  // namespace qvx::geo
