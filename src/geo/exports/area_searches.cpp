// The exported searches and queries on areas: the perpendicular foot (module QDB_GEO_2), the parameter grid and
// the NURBS data (QDB_GEO_2), boundaries and shells (QDB_GEO_0). An area reference is the address of a
// variable that holds the area (null: none); a descriptor is LENGTH integers; a distance is null when not
// wanted. Points are x, y, z in a row.

#include <array>
#include <span>

#include "exports/forward.h"
#include "qvx/geo/evaluation/area_boundaries.h"
#include "qvx/geo/evaluation/area_foot.h"
#include "qvx/geo/evaluation/area_nurbs_definition.h"
#include "qvx/geo/evaluation/parameter_grid.h"
#include "qvx/geo/storage/area_item.h"

using namespace qvx::geo;
using exports::count_of;
using exports::descriptor_of;

namespace {

template <class Real>
std::span<Vector3<Real>> points_of(Real* values, int count) {
    return {reinterpret_cast<Vector3<Real>*>(values), values ? count_of(count) : 0};
}

/// The caller's array of EXTENT_U x EXTENT_V points; no array holds no points, whatever its extents say.
GridPoints<float> grid_of(float* points, const int* extent_u, const int* extent_v) {
    if (!points) {
        return {};
    }
    const std::size_t size = count_of(*extent_u) * count_of(*extent_v);
    return {std::span(reinterpret_cast<std::array<float, 3>*>(points), size), *extent_u, *extent_v};
}

}  // namespace

/// The foot of POINT on the area ITEM: U and V (in: start values), DISTANCE when not null.
QVX_GEO_API int QDB_GEO_2_mp_QDB_GEO_GARLOT8(Area* const* item, const int* options, const double* point, double* u,
                                             double* v, double* distance) noexcept {
    return exports::guarded([&] { return QDB_GEO_GARLOT8(*item, Options(*options), load3(point), *u, *v, distance); });
}

/// The same on the area a descriptor names.
QVX_GEO_API int QDB_GEO_2_mp_QDB_GEO_GARLOT7(const int* descriptor, const int* length, const int* options,
                                             const double* point, double* u, double* v, double* distance) noexcept {
    return exports::guarded([&] {
        return QDB_GEO_GARLOT7(descriptor_of(descriptor, length), Options(*options), load3(point), *u, *v, distance);
    });
}

/// In single precision on the area a descriptor names.
QVX_GEO_API int QDB_GEO_2_mp_QDB_GEO_GARLOT1(const int* descriptor, const int* length, const int* options,
                                             const float* point, float* u, float* v, float* distance) noexcept {
    return exports::guarded([&] {
        return QDB_GEO_GARLOT1(descriptor_of(descriptor, length), Options(*options), load3(point), *u, *v, distance);
    });
}

/// In single precision on the area ITEM.
QVX_GEO_API int QDB_GEO_2_mp_QDB_GEO_GARLOT2(Area* const* item, const int* options, const float* point, float* u,
                                             float* v, float* distance) noexcept {
    return exports::guarded([&] { return QDB_GEO_GARLOT2(*item, Options(*options), load3(point), *u, *v, distance); });
}

/// Points of the named area into POINTS (3 x EXTENT_U x EXTENT_V, u fastest), NU x NV (in: wanted, out:
/// given). OPTION 1: the area's lookup grid (NU = NV = 0: its counts only); else an even net. 0; 128 no
/// area; 256 fewer than 2 points either way.
QVX_GEO_API int QDB_GEO_2_mp_QDB_GEO_GET_GAR_PGRID1(const int* descriptor, const int* length, const int* option,
                                                    float* points, const int* extent_u, const int* extent_v, int* nu,
                                                    int* nv) noexcept {
    return exports::guarded([&] {
        return QDB_GEO_GET_GAR_PGRID1(descriptor_of(descriptor, length), *option, grid_of(points, extent_u, extent_v),
                                      *nu, *nv);
    });
}

/// The NURBS data of the named area: the degrees, control points (x, y, z, weight; ROOM_U x ROOM_V, u
/// fastest) NU x NV, U_KNOTS (room U_ROOM) with U_COUNT, V_KNOTS likewise; every count in: wanted, out: given
/// (NU = NV = 0: only the counts). 0; 128 no area; 256 no control points.
QVX_GEO_API int QDB_GEO_2_mp_QDB_GEO_GET_GAR_NURBS1(const int* descriptor, const int* length, const int* options,
                                                    int* degree_u, int* degree_v, float* points, const int* room_u,
                                                    const int* room_v, int* nu, int* nv, float* u_knots,
                                                    const int* u_room, int* u_count, float* v_knots,
                                                    const int* v_room, int* v_count) noexcept {
    return exports::guarded([&] {
        const bool query = *nu == 0 && *nv == 0;
        const std::size_t size = query || !points ? 0 : count_of(*room_u) * count_of(*room_v);
        AreaNurbsArrays arrays{0,
                               0,
                               std::span(reinterpret_cast<std::array<float, 4>*>(points), size),
                               *room_u,
                               *room_v,
                               *nu,
                               *nv,
                               std::span(u_knots, query || !u_knots ? 0 : count_of(*u_room)),
                               *u_count,
                               std::span(v_knots, query || !v_knots ? 0 : count_of(*v_room)),
                               *v_count};
        const int code = QDB_GEO_GET_GAR_NURBS1(descriptor_of(descriptor, length), *options, arrays);
        *degree_u = arrays.degree_u;
        *degree_v = arrays.degree_v;
        if (code == 0) {
            *nu = arrays.nu;
            *nv = arrays.nv;
            *u_count = arrays.u_knot_count;
            *v_count = arrays.v_knot_count;
        }
        return code;
    });
}

/// The boundaries of the named structural area: TABLE rows of 4 (line, kind, first point from 1, point
/// count), room TABLE_ROOM; POINTS, room POINT_ROOM; the counts (one above a room that overflowed). UNUSED is
/// not read. 0; 128 no area or a TOLERANCE missing or not above 0.
QVX_GEO_API int QDB_GEO_0_mp_QDB_GEO_GARBOUND1(const int* descriptor, const int* length, const int* /*unused*/,
                                               const float* tolerance, int* table, const int* table_room,
                                               float* points, const int* point_room, int* boundary_count,
                                               int* point_count) noexcept {
    return exports::guarded([&] {
        const std::span rows(reinterpret_cast<AreaBoundary*>(table), table ? count_of(*table_room) : 0);
        return QDB_GEO_GARBOUND1(descriptor_of(descriptor, length), exports::given_tolerance(tolerance), rows,
                                 points_of(points, *point_room), *boundary_count, *point_count);
    });
}

/// The shell of the named area: CELLS (room CELL_ROOM entries, 5 a cell: 4 and the corner numbers, from 1 with
/// OPTIONS 16) and POINTS (room POINT_ROOM), with ENTRY_COUNT and POINT_COUNT. 0; 128 no area or a TOLERANCE
/// missing or not above 0 on a curved area.
QVX_GEO_API int QDB_GEO_0_mp_QDB_GEO_GARSHELL1(const int* descriptor, const int* length, const int* options,
                                               const float* tolerance, int* cells, const int* cell_room,
                                               float* points, const int* point_room, int* entry_count,
                                               int* point_count) noexcept {
    return exports::guarded([&] {
        const std::span<int> entries(cells, cells ? count_of(*cell_room) : 0);
        return QDB_GEO_GARSHELL1(descriptor_of(descriptor, length), *options, exports::given_tolerance(tolerance),
                                 entries, points_of(points, *point_room), *entry_count, *point_count);
    });
}
