/*
 * Permutes vector components between global axes and a plane's own axes, without changing signs;
 * both directions take their order from plane_axes, so for a plane code one undoes the other.
 */
#include "qvx/geo/evaluation/alignment_planes.h"

#include <cstdlib>
#include <utility>

namespace qvx::geo {

PlaneAxes plane_axes(int code) {
    if (!is_plane_code(code)) {
        return {};
    }
    const int normal = std::abs(code) - 1;
    PlaneAxes axes{(normal + 1) % 3, (normal + 2) % 3, normal};
    // A negative code swaps the in-plane axes and so mirrors the plane: 2 gives axes 2, 0 and
    // normal 1, while -2 gives 0, 2 and normal 1.
    if (code < 0) {
        std::swap(axes.first, axes.second);
    }
    return axes;
}

Vec3 to_local(int code, const Vec3& global) {
    const PlaneAxes axes = plane_axes(code);
    return {global[axes.first], global[axes.second], global[axes.normal]};
}

Vec3 to_global(int code, const Vec3& local) {
    const PlaneAxes axes = plane_axes(code);
    Vec3 global;
    global[axes.first] = local.x;
    global[axes.second] = local.y;
    global[axes.normal] = local.z;
    return global;
}

Vec3 QDB_GEO_GAXA_VEC_L2G(int code, const Vec2& in_plane) {
    return to_global(code, {in_plane.x, in_plane.y, 0});
}

// The result is in global coordinates, with zero along the normal.
Vec3 CONVERT_VEC_TO_LOCAL(int code, const Vec2& in_plane) {
    return QDB_GEO_GAXA_VEC_L2G(code, in_plane);
}

tagQDB_GAXD_ATB QDB_GEO_GAXA_ATB_G2L(int code, const tagQDB_GAXD_ATB& source) {
    tagQDB_GAXD_ATB local = source;
    CONVERT_ATB_TO_LOCAL(code, local);
    return local;
}

// Works in place, so a second call would permute the components again.
void CONVERT_ATB_TO_LOCAL(int code, tagQDB_GAXD_ATB& record) {
    record.point = to_local(code, record.point);
    record.direction = to_local(code, record.direction);
}

void CONVERT_ATB_TO_GLOBAL(int code, tagQDB_GAXD_ATB& record) {
    record.point = to_global(code, record.point);
    record.direction = to_global(code, record.direction);
}

}  // namespace qvx::geo
