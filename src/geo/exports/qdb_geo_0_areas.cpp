// The exported area evaluation of module QDB_GEO_0. An area reference is the address of a variable that holds
// the area (null: none); a descriptor is LENGTH integers. Optional outputs are null when not wanted: the
// point has 3 values, the frame 9 (normal, du, dv), the second derivatives 9 (duu, duv, dvv).

#include <span>

#include "exports/forward.h"
#include "qvx/geo/evaluation/area_entry_points.h"
#include "qvx/geo/storage/area_item.h"

using namespace qvx::geo;

namespace {

std::span<const int> descriptor_of(const int* descriptor, const int* length) {
    return {descriptor, exports::count_of(*length)};
}

AreaRequest request_for(const void* frame, const void* element, const void* second) {
    return {frame != nullptr, element != nullptr, second != nullptr};
}

/// The caller's outputs as they are, so that what the evaluation does not write goes back unchanged.
template <class Real, class Point>
void load_point(Point& result, const Real* point, const Real* frame, const Real* element, const Real* second) {
    result.point = load3(point);
    if (frame) {
        result.normal = load3(frame);
        result.du = load3(frame + 3);
        result.dv = load3(frame + 6);
    }
    if (element) {
        result.element = *element;
    }
    if (second) {
        result.duu = load3(second);
        result.duv = load3(second + 3);
        result.dvv = load3(second + 6);
    }
}

template <class Real, class Point>
void store_point(const Point& result, Real* point, Real* frame, Real* element, Real* second) {
    store3(result.point, point);
    if (frame) {
        store3(result.normal, frame);
        store3(result.du, frame + 3);
        store3(result.dv, frame + 6);
    }
    exports::store_optional(element, result.element);
    if (second) {
        store3(result.duu, second);
        store3(result.duv, second + 3);
        store3(result.dvv, second + 6);
    }
}

}  // namespace

/// The area ITEM at (U, V) under OPTIONS; answers the evaluation's code (128: no area or a failure).
QVX_GEO_API int QDB_GEO_0_mp_QDB_GEO_GAREA8(Area* const* item, const int* options, const double* u, const double* v,
                                            double* point, double* frame, double* element, double* second) noexcept {
    return exports::guarded([&] {
        AreaPoint result;
        load_point(result, point, frame, element, second);
        const int code = QDB_GEO_GAREA8(*item, Options(*options), *u, *v, request_for(frame, element, second), result);
        store_point(result, point, frame, element, second);
        return code;
    });
}

/// The same on the area a descriptor names.
QVX_GEO_API int QDB_GEO_0_mp_QDB_GEO_GAREA7(const int* descriptor, const int* length, const int* options,
                                            const double* u, const double* v, double* point, double* frame,
                                            double* element, double* second) noexcept {
    return exports::guarded([&] {
        AreaPoint result;
        load_point(result, point, frame, element, second);
        const int code = QDB_GEO_GAREA7(descriptor_of(descriptor, length), Options(*options), *u, *v,
                                        request_for(frame, element, second), result);
        store_point(result, point, frame, element, second);
        return code;
    });
}

/// In single precision on the area a descriptor names.
QVX_GEO_API int QDB_GEO_0_mp_QDB_GEO_GAREA1(const int* descriptor, const int* length, const int* options,
                                            const float* u, const float* v, float* point, float* frame, float* element,
                                            float* second) noexcept {
    return exports::guarded([&] {
        AreaPointf result;
        load_point(result, point, frame, element, second);
        const int code = QDB_GEO_GAREA1(descriptor_of(descriptor, length), Options(*options), *u, *v,
                                        request_for(frame, element, second), result);
        store_point(result, point, frame, element, second);
        return code;
    });
}

/// In single precision on the area ITEM.
QVX_GEO_API int QDB_GEO_0_mp_QDB_GEO_GAREA2(Area* const* item, const int* options, const float* u, const float* v,
                                            float* point, float* frame, float* element, float* second) noexcept {
    return exports::guarded([&] {
        AreaPointf result;
        load_point(result, point, frame, element, second);
        const int code = QDB_GEO_GAREA2(*item, Options(*options), *u, *v, request_for(frame, element, second), result);
        store_point(result, point, frame, element, second);
        return code;
    });
}

/// The named area at the centre of its domain: the point, the frame and the area estimate, each when not null.
QVX_GEO_API int QDB_GEO_0_mp_QDB_GEO_GAREA0(const int* descriptor, const int* length, const int* options, float* point,
                                            float* frame, float* estimate) noexcept {
    return exports::guarded([&] {
        AreaCentre result;
        result.point = load3(point);
        if (frame) {
            result.normal = load3(frame);
            result.du = load3(frame + 3);
            result.dv = load3(frame + 6);
        }
        const int code = QDB_GEO_GAREA0(descriptor_of(descriptor, length), Options(*options), result);
        store3(result.point, point);
        if (frame) {
            store3(result.normal, frame);
            store3(result.du, frame + 3);
            store3(result.dv, frame + 6);
        }
        if (estimate && result.estimate) {
            *estimate = *result.estimate;
        }
        return code;
    });
}

/// The type code stored in the named area; -1 when there is none.
QVX_GEO_API int QDB_GEO_0_mp_QDB_GEO_GAR_TYPE1(const int* descriptor, const int* length) noexcept {
    return exports::guarded([&] { return QDB_GEO_GAR_TYPE1(descriptor_of(descriptor, length)); });
}

/// The stored properties of the named area, each output when not null: TYPE; the domain U0, U1, V0, V1; the
/// area value P0; AXES (9); ORIGIN (3); BOX (6: least corner, greatest corner). 0; 128 no area; 256 no domain.
QVX_GEO_API int QDB_GEO_0_mp_QDB_GEO_GAR_PROPERTIES1(const int* descriptor, const int* length, int* type, float* u0,
                                                     float* u1, float* v0, float* v1, float* p0, float* axes,
                                                     float* origin, float* box) noexcept {
    return exports::guarded([&] {
        AreaProperties result;
        const int code = QDB_GEO_GAR_PROPERTIES1(descriptor_of(descriptor, length), result);
        if (code != eval_code::done) {
            return code;
        }
        exports::store_optional(type, result.type);
        exports::store_optional(u0, result.domain[0]);
        exports::store_optional(u1, result.domain[1]);
        exports::store_optional(v0, result.domain[2]);
        exports::store_optional(v1, result.domain[3]);
        exports::store_optional(p0, result.value);
        if (axes) {
            std::copy(result.axes.begin(), result.axes.end(), axes);
        }
        if (origin) {
            std::copy(result.origin.begin(), result.origin.end(), origin);
        }
        if (box) {
            std::copy(result.box.begin(), result.box.end(), box);
        }
        return code;
    });
}
