#pragma once
// The space points and transformations that the drawing layer and the desktop libraries pass to one another.
// Plain values of single-precision floats, laid out as the exported drawing calls take them.

/// A point or a direction in space.
struct QVX_Point3d {
    float x = 0;
    float y = 0;
    float z = 0;
};
static_assert(sizeof(QVX_Point3d) == 12);

/// An affine transformation of space: a linear part given by the images of the x, y and z axes (its rows) and
/// a translation. The default is the identity.
struct QVX_Trans {
    QVX_Point3d r0{1, 0, 0};
    QVX_Point3d r1{0, 1, 0};
    QVX_Point3d r2{0, 0, 1};
    QVX_Point3d t{};

    /// p.x·r0 + p.y·r1 + p.z·r2, the image of a direction: the translation is left out.
    QVX_Point3d map_direction(const QVX_Point3d& p) const {
        return {p.x * r0.x + p.y * r1.x + p.z * r2.x, p.x * r0.y + p.y * r1.y + p.z * r2.y,
                p.x * r0.z + p.y * r1.z + p.z * r2.z};
    }

    /// The image of a point: the direction's image plus the translation.
    QVX_Point3d map_point(const QVX_Point3d& p) const {
        const QVX_Point3d d = map_direction(p);
        return {d.x + t.x, d.y + t.y, d.z + t.z};
    }
};
static_assert(sizeof(QVX_Trans) == 48);
