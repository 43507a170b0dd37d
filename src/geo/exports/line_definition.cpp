// The exported routines of the line definition data: straight ends, circles and NURBS data.

#include "qvx/geo/evaluation/line_definition.h"

#include <span>

#include "exports/forward.h"

using namespace qvx::geo;
using exports::count_of;
using exports::descriptor_of;

namespace {

template <class Real>
void store_circle(const LineCircle<Real>& circle, Real* start, Real* end, Real* centre, Real* radius, Real* normal) {
    store3(circle.start, start);
    store3(circle.end, end);
    store3(circle.centre, centre);
    *radius = circle.radius;
    store3(circle.normal, normal);
}

}  // namespace

/// The start and end point of the line the descriptor of LENGTH entries names (OPTIONS bit 1: evaluated for
/// a structural line): 0 for a straight line, 2 for another, plus 256 when its ends define no centre; 128
/// (nothing written) for a missing line.
QVX_GEO_API int QDB_GEO_1_mp_QDB_GEO_GET_GLN_STRAIGHT1(const int* descriptor, const int* length, const int* options,
                                                       float* start, float* end) noexcept {
    return exports::guarded([&] {
        Vec3f a;
        Vec3f e;
        const int code = QDB_GEO_GET_GLN_STRAIGHT1(descriptor_of(descriptor, length), *options, a, e);
        if (code != 128) {
            store3(a, start);
            store3(e, end);
        }
        return code;
    });
}

/// The ends, centre, radius and normal of the circle of the line: a circle code (0, 2, 4, 6, 256, 258), or
/// 128 (nothing written) for a missing line.
QVX_GEO_API int QDB_GEO_1_mp_QDB_GEO_GET_GLN_CIRCLE1(const int* descriptor, const int* length, const int* options,
                                                     float* start, float* end, float* centre, float* radius,
                                                     float* normal) noexcept {
    return exports::guarded([&] {
        LineCircle<float> circle;
        const int code = QDB_GEO_GET_GLN_CIRCLE1(descriptor_of(descriptor, length), *options, circle);
        if (code != 128) {
            store_circle(circle, start, end, centre, radius, normal);
        }
        return code;
    });
}

/// The same on ITEM.
QVX_GEO_API int QDB_GEO_1_mp_QDB_GEO_GET_GLN_CIRCLE2(const Line* item, const int* options, float* start, float* end,
                                                     float* centre, float* radius, float* normal) noexcept {
    return exports::guarded([&] {
        LineCircle<float> circle;
        const int code = QDB_GEO_GET_GLN_CIRCLE2(item, *options, circle);
        if (code != 128) {
            store_circle(circle, start, end, centre, radius, normal);
        }
        return code;
    });
}

/// The NURBS data of the line: DEGREE, up to POINT_CAPACITY control points (x, y, z, weight) with
/// POINT_COUNT (in: wanted, below 1 only the counts and the degree; out: given), up to KNOT_CAPACITY knots
/// with KNOT_COUNT. 0; 128 (degree 0) for a missing line or a control point or knot that is not finite as a
/// float; 256 without control points.
QVX_GEO_API int QDB_GEO_1_mp_QDB_GEO_GET_GLN_NURBS1(const int* descriptor, const int* length, const int* options,
                                                    int* degree, float* points, const int* point_capacity,
                                                    int* point_count, float* knots, const int* knot_capacity,
                                                    int* knot_count) noexcept {
    return exports::guarded([&] {
        const bool query = *point_count < 1;
        auto* columns = reinterpret_cast<std::array<float, 4>*>(points);
        // No array holds nothing, whatever its capacity says.
        NurbsArrays<float> arrays{0, std::span(columns, query || !points ? 0 : count_of(*point_capacity)), *point_count,
                                  std::span(knots, query || !knots ? 0 : count_of(*knot_capacity)), *knot_count};
        const int code = QDB_GEO_GET_GLN_NURBS1(descriptor_of(descriptor, length), *options, arrays);
        *degree = arrays.degree;
        if (code == 0) {
            *point_count = arrays.point_count;
            *knot_count = arrays.knot_count;
        }
        return code;
    });
}
