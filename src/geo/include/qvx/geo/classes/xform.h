#pragma once

// The one transformation type of the geometry classes: a 4 x 4 homogeneous matrix.
//
// Points and vectors are columns multiplied from the right, p' = M p. Columns 0, 1 and 2 hold the images of
// the unit vectors x, y and z (the axes of a frame), column 3 the image of the origin. Row 3 is (0, 0, 0, 1)
// for an affine transformation; the point mappings divide by the homogeneous weight all the same. A 2D point
// uses rows and columns 0, 1 and 3 with z taken as 0, a 2D vector the upper-left 2 x 2 block.
//
// `Xform * p` and `p.transform(M)` apply M; `p * Xform` applies the transpose (qvx/geo/classes/
// points_and_vectors.h). Composition reads right to left: (A * B) applies B first.

#include <array>

#include "qvx/geo/classes/infinite_plane.h"
#include "qvx/geo/classes/points_and_vectors.h"

namespace qvx::geo {

class Xform {
  public:
    /// The identity.
    Xform();
    /// Sixteen values row by row: m[row][column].
    explicit Xform(const double m[][4]);

    static Xform identity();
    /// The frame with the given axes as columns 0 to 2 and `origin` as column 3, stored as given (neither
    /// normalised nor checked for orthogonality). It maps local coordinates to global ones.
    static Xform frame(const Point3d& origin, const Vector3d& x, const Vector3d& y, const Vector3d& z);

    /// Element (row, column), both from 0.
    double operator()(int row, int column) const { return m_t[row][column]; }
    /// Column 3.
    Point3d origin() const;
    Vector3d x_axis() const;
    Vector3d y_axis() const;
    Vector3d z_axis() const;

    static Xform translation(double dx, double dy, double dz);
    static Xform translation(const Vector3d& offset);
    /// The translation by (x, y, 0).
    static Xform translation(const Vector2d& offset);

    /// The counter-clockwise rotation about `axis` through `centre` by the angle with sine `sine` and cosine
    /// `cosine`. The pair is brought to unit length, and snapped to an exact quarter or half turn when within
    /// 1e-10 of one; a turn by 0 is the identity. An axis of length at most 1e-10 is used as given.
    static Xform rotation(double sine, double cosine, const Point3d& centre, const Vector3d& axis);
    /// The rotation by `angle` in radians.
    static Xform rotation(double angle, const Point3d& centre, const Vector3d& axis);
    /// The rotation about the z axis through (centre.x, centre.y, 0).
    static Xform rotation(double angle, const Point2d& centre);
    static Xform rotation(double sine, double cosine, const Point2d& centre);

    /// Scaling by `factor` on all three axes about the origin.
    static Xform scaling(double factor);
    static Xform scaling(const Vector3d& factors);
    /// Scaling by (f.x, f.y) in the plane: the z factor is 0, so the result lies in z = 0.
    static Xform scaling(const Vector2d& factors);
    /// Scaling by `factors` about `centre`, which stays fixed.
    static Xform scaling(const Point3d& centre, const Vector3d& factors);
    /// Scaling about (centre.x, centre.y, 0) by (f.x, f.y, 0).
    static Xform scaling(const Point2d& centre, const Vector2d& factors);

    // Each modifier applies its step after the existing ones (M becomes B * M) and returns the object.
    Xform& translate(double dx, double dy, double dz);
    Xform& translate(const Vector3d& offset);
    Xform& translate(const Vector2d& offset);
    Xform& rotate(double sine, double cosine, const Point3d& centre, const Vector3d& axis);
    Xform& rotate(double angle, const Point3d& centre, const Vector3d& axis);
    Xform& rotate(double angle, const Point2d& centre);
    Xform& rotate(double sine, double cosine, const Point2d& centre);
    Xform& scale(double factor);
    Xform& scale(const Vector3d& factors);
    Xform& scale(const Vector2d& factors);
    Xform& scale(const Point3d& centre, const Vector3d& factors);
    Xform& scale(const Point2d& centre, const Vector2d& factors);

    /// The matrix product: applying it applies `other` first, then this.
    Xform operator*(const Xform& other) const;
    Xform operator+(const Xform& other) const;
    Xform operator-(const Xform& other) const;
    /// This becomes this * `other`.
    Xform& operator*=(const Xform& other);

    /// The inverse by Gauss-Jordan elimination with full pivoting. A singular matrix gives a partial result.
    /// A matrix counts as singular where elimination of the part that is inverted (the upper-left 3 x 3 block of
    /// an affine matrix, else the whole) meets a pivot at most n times the machine epsilon times that part's
    /// largest entry, n being its size: such a matrix lies within rounding of a singular one. `minPivot`, when
    /// given, receives the smallest pivot magnitude met, 0 for a singular matrix and for one holding a value that
    /// is not finite or whose inverse overflows.
    Xform inverse(double* minPivot = nullptr) const;
    /// Replaces the matrix by `inverse` (also when singular); true only for full rank and a finite inverse.
    bool invert(double* minPivot = nullptr);
    /// True when the diagonal is within `tolerance` of 1 and every other element within it of 0.
    bool isIdentity(double tolerance = 1e-10) const;

    Point3d operator*(const Point3d& point) const;
    Point2d operator*(const Point2d& point) const;
    Vector3d operator*(const Vector3d& v) const;
    Vector2d operator*(const Vector2d& v) const;

  private:
    using Rows = std::array<std::array<double, 4>, 4>;
    struct Inversion;

    explicit Xform(const Rows& rows) : m_t(rows) {}
    Inversion invertedRows() const;

    Rows m_t;
};

}  // namespace qvx::geo
