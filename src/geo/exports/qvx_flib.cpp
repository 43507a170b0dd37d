// The flat QVX_FLIB_ routines: frames (also of beams and quads), the plane frame of a polygon, the circle
// through three points and axis labels, in single precision except where the name ends in 8. A frame is nine
// reals, the local x, y and z axes one after the other.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "exports/forward.h"
#include "qvx/geo/builders/element_frames.h"
#include "qvx/geo/builders/node_frames.h"
#include "qvx/geo/numeric/flat_frames.h"

using namespace qvx::geo;
using namespace qvx::geo::exports;

/// C = A x B; C may be the same array as A or B.
QVX_GEO_API void QVX_FLIB_VECPROD(const float* a, const float* b, float* c) noexcept {
    store3(QVX_FLIB_VECPROD(load3(a), load3(b)), c);
}

QVX_GEO_API void QVX_FLIB_GSET_TGX(float* frame, const float* x_direction, const float* y_reference) noexcept {
    store9(QVX_FLIB_GSET_TGX(load3(x_direction), load3(y_reference)), frame);
}

QVX_GEO_API void QVX_FLIB_GSET_TGXUP(float* frame, const float* x_direction, const float* up) noexcept {
    store9(QVX_FLIB_GSET_TGXUP(load3(x_direction), load3(up)), frame);
}

QVX_GEO_API void QVX_FLIB_GSET_TGZ(float* frame, const float* z_direction, const float* x_reference) noexcept {
    store9(QVX_FLIB_GSET_TGZ(load3(z_direction), load3(x_reference)), frame);
}

/// On entry the frame's z holds the normal and its x a hint (which may be zero).
QVX_GEO_API void QVX_FLIB_GSET_TG(float* frame, const int* code) noexcept {
    store9(QVX_FLIB_GSET_TG(load9(frame), *code), frame);
}

/// The record is twelve reals: the frame, then the centroid. On entry its x may hold a hint (codes 13, 14).
QVX_GEO_API void QVX_FLIB_GARTRAX(const float* points, const int* n, float* record, const int* code) noexcept {
    guarded([&] {
        const std::size_t count = static_cast<std::size_t>(*n > 0 ? *n : 0);
        std::vector<Vec3f> polygon;
        for (std::size_t i = 0; i < count; ++i) {
            polygon.push_back(load3(points + 3 * i));
        }
        const PlaneFrame plane = QVX_FLIB_GARTRAX(polygon, load3(record), *code);
        store9(plane.frame, record);
        store3(plane.centroid, record + 9);
        return 0;
    });
}

/// Answers the radius, which it also stores in R; IERR is 0 or the column without a pivot.
QVX_GEO_API float QVX_FLIB_CENTER(const float* p1, const float* p2, const float* p3, float* centre, float* radius,
                                  int* status) noexcept {
    const FlatCircle circle = QVX_FLIB_CENTER(load3(p1), load3(p2), load3(p3));
    store3(circle.centre, centre);
    *radius = circle.radius;
    *status = circle.status;
    return circle.radius;
}

/// Writes exactly 6 characters (no terminating zero).
QVX_GEO_API void QVX_FLIB_GAXTXT(const int* axis, char* text) noexcept {
    guarded([&] {
        std::memcpy(text, QVX_FLIB_GAXTXT(*axis).data(), 6);
        return 0;
    });
}

/// On entry the frame's x holds the unit tangent and its y the reference of codes 13 to 15; ANGLE (full
/// turns) may be null; MODE -1 takes the current slot's frame mode.
QVX_GEO_API void QVX_FLIB_GSET_TGBEAM8(double* frame, const int* code, const double* angle, const int* mode) noexcept {
    store9(QVX_FLIB_GSET_TGBEAM8(load9(frame), *code, optional_argument(angle), *mode), frame);
}

QVX_GEO_API void QVX_FLIB_GSET_TGBEAM(float* frame, const int* code, const float* angle, const int* mode) noexcept {
    store9(QVX_FLIB_GSET_TGBEAM(load9(frame), *code, optional_argument(angle), *mode), frame);
}

/// On entry the frame's z holds the quad's normal (spatial systems) and its x the hint or the components the
/// code leaves (plane systems); ANGLE (full turns) may be null.
QVX_GEO_API void QVX_FLIB_GSET_TGQUAD(float* frame, const int* code, const float* angle) noexcept {
    store9(QVX_FLIB_GSET_TGQUAD(load9(frame), *code, optional_argument(angle)), frame);
}

/// RECORD: the twelve reals of a node frame (the frame, then the position); REFERENCE: item 256 + kind 64.
QVX_GEO_API void QVX_FLIB_GSET_TGNODE(float* record, const int* node, const int* reference, int* status) noexcept {
    *status = guarded([&] {
        NodeFrame frame;
        std::copy_n(record, frame.size(), frame.begin());
        const int outcome = QVX_FLIB_GSET_TGNODE(frame, *node, *reference);
        std::copy(frame.begin(), frame.end(), record);
        return outcome;
    });
}
