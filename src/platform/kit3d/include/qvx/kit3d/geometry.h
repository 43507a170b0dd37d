#pragma once
// The value types of the 3D kit: single-precision points, vectors, colours and 4 x 4 transforms.

#include <array>
#include <cmath>

namespace qvx::kit3d {

struct Vector {
    float x = 0;
    float y = 0;
    float z = 0;

    friend Vector operator+(Vector a, Vector b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vector operator-(Vector a, Vector b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vector operator-(Vector a) { return {-a.x, -a.y, -a.z}; }
    friend Vector operator*(Vector a, float f) { return {a.x * f, a.y * f, a.z * f}; }
    friend Vector operator*(float f, Vector a) { return a * f; }
    friend bool operator==(const Vector&, const Vector&) = default;
};

struct Point {
    float x = 0;
    float y = 0;
    float z = 0;

    friend Point operator+(Point p, Vector v) { return {p.x + v.x, p.y + v.y, p.z + v.z}; }
    friend Point operator-(Point p, Vector v) { return {p.x - v.x, p.y - v.y, p.z - v.z}; }
    friend Vector operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend bool operator==(const Point&, const Point&) = default;
};

inline float dot(Vector a, Vector b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vector cross(Vector a, Vector b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
/// The length of `v`, squared in double so that a vector of any finite size has one: in floats the square of 1e20
/// is beyond them and that of 1e-20 below them.
inline float length(Vector v) {
    const double x = v.x, y = v.y, z = v.z;
    return static_cast<float>(std::sqrt(x * x + y * y + z * z));
}
/// `v` scaled to length 1, whatever its finite size; the zero vector stays zero.
inline Vector normalized(Vector v) {
    const double x = v.x, y = v.y, z = v.z;
    const double l = std::sqrt(x * x + y * y + z * z);
    if (!(l > 0))
        return v;
    return {static_cast<float>(x / l), static_cast<float>(y / l), static_cast<float>(z / l)};
}

/// Red, green, blue and alpha, each from 0 to 1.
struct Color {
    float red = 0;
    float green = 0;
    float blue = 0;
    float alpha = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

/// A plane a x + b y + c z + d = 0.
struct Plane {
    float a = 0;
    float b = 0;
    float c = 1;
    float d = 0;
    friend bool operator==(const Plane&, const Plane&) = default;
};

/// A transform of points (affine for modelling, projective for the camera), stored by columns as OpenGL takes it: element (row, column) is
/// `elements[column * 4 + row]`.
class Matrix {
public:
    /// The identity.
    Matrix() = default;
    static Matrix translation(Vector offset);
    /// A turn by `degrees` counter-clockwise about `axis` (through the origin) as seen from its tip.
    static Matrix rotation(Vector axis, float degrees);
    static Matrix scaling(float x, float y, float z);
    /// The matrix of 16 elements by columns.
    static Matrix from_elements(const std::array<float, 16>& elements);

    float at(int row, int column) const { return elements_[column * 4 + row]; }
    const std::array<float, 16>& elements() const { return elements_; }

    /// This transform applied after `other`.
    Matrix operator*(const Matrix& other) const;
    Point transform(Point p) const;
    /// Turns and scales `v`, without the translation.
    Vector transform(Vector v) const;
    friend bool operator==(const Matrix&, const Matrix&) = default;

private:
    std::array<float, 16> elements_{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

}  // namespace qvx::kit3d
