// The exported evaluators of one alignment element at a station. A pair is the address of two consecutive
// main-point records; positions and directions are two reals (three for the plane-code form), the part four
// reals. The transition distance is written only when the station lies in a transition.

#include "qvx/geo/builders/alignment_elements.h"

#include "exports/forward.h"

using namespace qvx::geo;

namespace {

template <class Real, class Part>
void store_part(const Part& part, Real* values) {
    values[0] = part.curvature;
    values[1] = part.part_start_curvature;
    values[2] = part.part_end_curvature;
    values[3] = part.part_length;
}

template <class Real, class Point>
void store_in_plane(const Point& point, Real* position, Real* direction, Real* part, Real* transition_distance) {
    position[0] = point.position.x;
    position[1] = point.position.y;
    direction[0] = point.direction.x;
    direction[1] = point.direction.y;
    store_part(point.part, part);
    if (point.transition_distance) {
        *transition_distance = *point.transition_distance;
    }
}

}  // namespace

QVX_GEO_API void QDB_GEO_GAXD_EVAL0(const tagQDB_GAXD_ATB* pair, const double* station, double* position,
                                    double* direction, double* part, double* transition_distance) noexcept {
    store_in_plane(QDB_GEO_GAXD_EVAL0(pair[0], pair[1], *station), position, direction, part, transition_distance);
}

QVX_GEO_API void QDB_GEO_GAXA_EVAL0(const tagQDB_AXIS_ATB* pair, const float* station, float* position,
                                    float* direction, float* part, float* transition_distance) noexcept {
    store_in_plane(QDB_GEO_GAXA_EVAL0(pair[0], pair[1], *station), position, direction, part, transition_distance);
}

QVX_GEO_API void QDB_GEO_GAXG_EVAL0(const int* plane_code, const tagQDB_GAXD_ATB* pair, const double* station,
                                    double* position, double* direction, double* part,
                                    double* transition_distance) noexcept {
    const ElementPoint3 point = QDB_GEO_GAXG_EVAL0(*plane_code, pair[0], pair[1], *station);
    store3(point.position, position);
    store3(point.direction, direction);
    store_part(point.part, part);
    if (point.transition_distance) {
        *transition_distance = *point.transition_distance;
    }
}
