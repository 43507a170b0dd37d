#pragma once
// Building and applying the affine transforms of the scene model.

#include "qvx/gs/vg/scene.h"

namespace qvx::gs::vg {

Xform translation(float dx, float dy);
Xform scaling(float sx, float sy);
/// A turn by `angle` radians about the origin.
Xform rotation(float angle);

/// Whether every entry of `m` is finite.
bool has_finite_entries(const Xform& m);

/// The product a * b, which applies b first.
Xform operator*(const Xform& a, const Xform& b);
/// The inverse of `m`, also where its determinant, or a product of its scaling and translation, is beyond the
/// floats while the inverse's entries are not, as for a scaling by 1e30 or by 2e18 with a translation of 2e20; in
/// the ordinary range as Boost.QVM inverts, bit for bit. Throws boost::qvm::zero_determinant_error when `m` is
/// singular.
Xform inverse(const Xform& m);

/// `m` applied to a point (with the translation).
Point apply(const Xform& m, Point p);
/// The 2x2 part of `m` applied to a vector (without the translation).
Vector apply_linear(const Xform& m, Vector v);

/// The length of the first column: how much `m` scales a size, also where its square is beyond the floats; in the
/// ordinary range the square root of the sum of squares, bit for bit.
float size_scale(const Xform& m);
/// m00 m11 - m01 m10: negative when `m` mirrors.
float linear_determinant(const Xform& m);

// Point and vector arithmetic in float.
inline Vector operator-(Point a, Point b) {
    return {a.x - b.x, a.y - b.y};
}
inline Point operator+(Point p, Vector v) {
    return {p.x + v.x, p.y + v.y};
}
inline Point operator-(Point p, Vector v) {
    return {p.x - v.x, p.y - v.y};
}
inline Vector operator+(Vector a, Vector b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vector operator-(Vector a, Vector b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vector operator-(Vector v) {
    return {-v.x, -v.y};
}
inline Vector operator*(float s, Vector v) {
    return {s * v.x, s * v.y};
}
inline Vector operator/(Vector v, float s) {
    return {v.x / s, v.y / s};
}

/// The length of `v`, computed as Boost.QVM does.
float length(Vector v);
/// The length of `v`, also where its squared length would overflow or vanish; in the ordinary range it is
/// `length(v)`, bit for bit. Infinite only where the length itself is beyond the floats.
float length_in_range(Vector v);
/// `v` scaled to length 1, also where its squared length would overflow or vanish; in the ordinary range as
/// Boost.QVM normalises, bit for bit. Throws boost::qvm::zero_magnitude_error for a vector of length 0.
Vector normalized(Vector v);

}  // namespace qvx::gs::vg
