// The exported routines of the line evaluation and the axis frames. A line is handed as the address of a
// variable holding the item (a null item is a missing line), or as a descriptor of COUNT entries. Absent
// outputs are null; the outputs given are what the call computes beyond the point.

#include <span>

#include "exports/forward.h"
#include "qvx/geo/evaluation/axis_frames.h"
#include "qvx/geo/evaluation/line_coordinate_systems.h"
#include "qvx/geo/evaluation/line_evaluation.h"

using namespace qvx::geo;
using exports::descriptor_of;

namespace {

/// The caller's outputs of a line evaluation in one precision.
template <class Real>
struct LineOutputs {
    Real* point;
    Real* tangent;
    Real* second;
    Real* length;
    Real* frame;

    LineRequest request() const { return {tangent != nullptr, second != nullptr, length != nullptr, frame != nullptr}; }

    template <class Result>
    int write(int code, const Result& result) const {
        store3(result.point, point);
        if (!is_failure(code)) {
            if (tangent) {
                store3(result.tangent, tangent);
            }
            if (second) {
                store3(result.second_derivative, second);
            }
            exports::store_optional(length, result.length);
            if (frame) {
                store9(result.frame, frame);
            }
        }
        return code;
    }
};

/// The caller's outputs of an axis evaluation in one precision.
template <class Real>
struct AxisOutputs {
    Real* point;
    Real* length;
    Real* curvature;
    Real* frenet;
    Real* frame;

    AxisRequest request() const {
        return {length != nullptr, curvature != nullptr, frenet != nullptr, frame != nullptr};
    }

    /// Writes what the call set in `result`, which starts as the caller's values.
    void write(const AxisPointT<Real>& result) const {
        store3(result.point, point);
        exports::store_optional(length, result.length);
        exports::store_optional(curvature, result.curvature);
        if (frenet) {
            store9(result.frenet, frenet);
        }
        if (frame) {
            store9(result.frame, frame);
        }
    }

    AxisPointT<Real> current() const {
        AxisPointT<Real> result;
        result.point = load3(point);
        result.length = length ? *length : 0;
        result.curvature = curvature ? *curvature : 0;
        if (frenet) {
            result.frenet = load9(frenet);
        }
        if (frame) {
            result.frame = load9(frame);
        }
        return result;
    }
};

const Line* item_of(const Line* const* item) {
    return item ? *item : nullptr;
}

/// Runs `call` with the caller's point as it stands and writes back what it set: the point, and the
/// outputs asked for when the call did not fail.
template <class Result, class Real, class Call>
int line_call(const LineOutputs<Real>& outputs, Call&& call) {
    return exports::guarded([&] {
        Result result;
        result.point = load3(outputs.point);
        return outputs.write(call(outputs.request(), result), result);
    });
}

/// Runs `call` on the caller's current outputs and writes back what it set, so that outputs a failing call
/// does not reach stay as they were.
template <class Real, class Call>
int axis_call(const AxisOutputs<Real>& outputs, Call&& call) {
    return exports::guarded([&] {
        AxisPointT<Real> result = outputs.current();
        const int code = call(outputs.request(), result);
        outputs.write(result);
        return code;
    });
}

}  // namespace

/// Evaluates the line ITEM at STATION with option word OPTIONS: 0, or 128 for a missing line.
QVX_GEO_API int QDB_GEO_0_mp_QDB_GEO_GAXIS8(const Line* const* item, const int* options, const double* station,
                                            double* point, double* tangent, double* second, double* length,
                                            double* frame) noexcept {
    return line_call<LinePoint>(LineOutputs<double>{point, tangent, second, length, frame},
                                [&](const LineRequest& request, LinePoint& result) {
                                    return QDB_GEO_GAXIS8(view_line(item_of(item)), Options(*options), *station,
                                                          request, result);
                                });
}

/// As the double-precision routine on the line a descriptor names, in single precision.
QVX_GEO_API int QDB_GEO_0_mp_QDB_GEO_GAXIS1(const int* descriptor, const int* count, const int* options,
                                            const float* station, float* point, float* tangent, float* second,
                                            float* length, float* frame) noexcept {
    return line_call<LinePointf>(LineOutputs<float>{point, tangent, second, length, frame},
                                 [&](const LineRequest& request, LinePointf& result) {
                                     return QDB_GEO_GAXIS1(descriptor_of(descriptor, count), Options(*options),
                                                           *station, request, result);
                                 });
}

/// As the double-precision routine on ITEM, in single precision.
QVX_GEO_API int QDB_GEO_0_mp_QDB_GEO_GAXIS2(const Line* const* item, const int* options, const float* station,
                                            float* point, float* tangent, float* second, float* length,
                                            float* frame) noexcept {
    return line_call<LinePointf>(LineOutputs<float>{point, tangent, second, length, frame},
                                 [&](const LineRequest& request, LinePointf& result) {
                                     return QDB_GEO_GAXIS2(item_of(item), Options(*options), *station, request,
                                                           result);
                                 });
}

/// As the single-precision routine on ITEM following secondary axis SECONDARY.
QVX_GEO_API int QDB_GEO_0_mp_QDB_GEO_GAXIS3(const Line* const* item, const int* secondary, const int* options,
                                            const float* station, float* point, float* tangent, float* second,
                                            float* length, float* frame) noexcept {
    return line_call<LinePointf>(LineOutputs<float>{point, tangent, second, length, frame},
                                 [&](const LineRequest& request, LinePointf& result) {
                                     return QDB_GEO_GAXIS3(item_of(item), *secondary, Options(*options), *station,
                                                           request, result);
                                 });
}

/// The point at POSITION (station, y, z) in the local frame of the line a descriptor names.
QVX_GEO_API int QDB_GEO_0_mp_QDB_GEO_GAXIS4(const int* descriptor, const int* count, const int* options,
                                            const float* position, float* point, float* tangent, float* second,
                                            float* length, float* frame) noexcept {
    return line_call<LinePointf>(LineOutputs<float>{point, tangent, second, length, frame},
                                 [&](const LineRequest& request, LinePointf& result) {
                                     return QDB_GEO_GAXIS4(descriptor_of(descriptor, count), Options(*options),
                                                           load3(position), request, result);
                                 });
}

/// As the double-precision routine on ITEM following secondary axis SECONDARY.
QVX_GEO_API int QDB_GEO_0_mp_QDB_GEO_GAXIS6(const Line* const* item, const int* secondary, const int* options,
                                            const double* station, double* point, double* tangent, double* second,
                                            double* length, double* frame) noexcept {
    return line_call<LinePoint>(LineOutputs<double>{point, tangent, second, length, frame},
                                [&](const LineRequest& request, LinePoint& result) {
                                    return QDB_GEO_GAXIS6(item_of(item), *secondary, Options(*options), *station,
                                                          request, result);
                                });
}

/// The point, length, curvature, Frenet frame and local frame of the line a descriptor names, in single
/// precision: 0, or 128.
QVX_GEO_API int QDB_GEO_0_mp_QDB_GEO_GAXISX1(const int* descriptor, const int* count, const int* options,
                                             const float* station, float* point, float* length, float* curvature,
                                             float* frenet, float* frame) noexcept {
    return axis_call(AxisOutputs<float>{point, length, curvature, frenet, frame},
                     [&](const AxisRequest& request, AxisPointf& result) {
                         return QDB_GEO_GAXISX1(descriptor_of(descriptor, count), Options(*options), *station,
                                                request, result);
                     });
}

/// As the descriptor routine on ITEM.
QVX_GEO_API int QDB_GEO_0_mp_QDB_GEO_GAXISX2(const Line* const* item, const int* options, const float* station,
                                             float* point, float* length, float* curvature, float* frenet,
                                             float* frame) noexcept {
    return axis_call(AxisOutputs<float>{point, length, curvature, frenet, frame},
                     [&](const AxisRequest& request, AxisPointf& result) {
                         return QDB_GEO_GAXISX2(item_of(item), Options(*options), *station, request, result);
                     });
}

/// As the single-precision descriptor routine, in double precision.
QVX_GEO_API int QDB_GEO_0_mp_QDB_GEO_GAXIS7(const int* descriptor, const int* count, const int* options,
                                            const double* station, double* point, double* tangent, double* second,
                                            double* length, double* frame) noexcept {
    return line_call<LinePoint>(LineOutputs<double>{point, tangent, second, length, frame},
                                [&](const LineRequest& request, LinePoint& result) {
                                    return QDB_GEO_GAXIS7(descriptor_of(descriptor, count), Options(*options),
                                                          *station, request, result);
                                });
}

/// As the single-precision descriptor routine, in double precision.
QVX_GEO_API int QDB_GEO_0_mp_QDB_GEO_GAXISX7(const int* descriptor, const int* count, const int* options,
                                             const double* station, double* point, double* length, double* curvature,
                                             double* frenet, double* frame) noexcept {
    return axis_call(AxisOutputs<double>{point, length, curvature, frenet, frame},
                     [&](const AxisRequest& request, AxisPoint& result) {
                         return QDB_GEO_GAXISX7(descriptor_of(descriptor, count), Options(*options), *station,
                                                request, result);
                     });
}

// Beam frames along lines

/// Evaluates the line ITEM at STATION with option word OPTIONS: the point, the length from the start when
/// LENGTH is given and, when FRAME is given, the local frame of the line's beam code there. 0, or 128 for a
/// missing line, when only the point is written.
QVX_GEO_API int QDB_GEO_mp_QDB_GEO_EVAL_GLN(const Line* const* item, const int* options, const double* station,
                                            double* point, double* length, double* frame) noexcept {
    return exports::guarded([&] {
        Vec3 evaluated;
        double along = 0;
        Frame axes;
        const int code = QDB_GEO_EVAL_GLN(item_of(item), Options(*options), *station, evaluated,
                                          length ? &along : nullptr, frame ? &axes : nullptr);
        store3(evaluated, point);
        if (!is_failure(code)) {
            exports::store_optional(length, along);
            if (frame) {
                store9(axes, frame);
            }
        }
        return code;
    });
}

/// The beam frame of beam code CODE with origin ORIGIN and x axis along X_AXIS, turned by ROTATION (full
/// turns), REFERENCE being the reference direction, into FRAME.
QVX_GEO_API void QDB_GEO_mp_QDB_GEO_GET_LINE_COORDSYST(const int* code, const double* reference, const double* rotation,
                                                       const double* origin, const double* x_axis,
                                                       double* frame) noexcept {
    exports::guarded([&] {
        store9(QDB_GEO_GET_LINE_COORDSYST(*code, load3(reference), *rotation, load3(origin), load3(x_axis)), frame);
        return 0;
    });
}
