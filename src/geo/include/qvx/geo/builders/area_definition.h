#pragma once

// The definition record of a geometric area, shared by the area builders: the head record stored first
// under an area's key (kind 32 for geometric areas, 5 for an area's raw and normalised surface data, the
// low word the area number), and the head of an area's raw surface data. 60 words, reals in single
// precision. Areas numbered 1,000,000 and above are internal ones.

#include <cstdint>

#include "qvx/geo/numeric/vector.h"

namespace qvx::geo {

/// The area kinds of `tagQDB_AREA::area_type`.
namespace area_kind {
inline constexpr std::int32_t plane = 0;
inline constexpr std::int32_t point_grid = 3;  ///< a grid of points to interpolate
inline constexpr std::int32_t coons = 4;       ///< Coons patch (bilinear unless its record says otherwise)
inline constexpr std::int32_t coons_cubic = 5;
inline constexpr std::int32_t nurbs = 7;
inline constexpr std::int32_t rational_nurbs = 8;
inline constexpr std::int32_t rotation = 11;
inline constexpr std::int32_t sweep = 12;
}  // namespace area_kind

/// Record keys of areas.
namespace area_key {
inline constexpr std::int32_t geometric = 32;
inline constexpr std::int32_t surface_data = 5;
inline constexpr std::int32_t first_internal = 1000000;
}  // namespace area_key

/// The unset box: minima start at +1e30, maxima at -1e30.
inline constexpr float unset_box_minimum = 1e30F;

struct tagQDB_AREA {
    std::int32_t record_type = 0;  ///< 0: the definition (head) record of its key
    std::int32_t area_type = 0;    ///< an `area_kind`
    std::int32_t line = 0;         ///< rotation: the generating line; sweep: the profile line
    std::int32_t path_line = 0;    ///< sweep: the path line; 0 or below: extruded along a direction
    std::int32_t count_u = 0;      ///< NURBS: control points in u and v
    std::int32_t count_v = 0;
    std::int32_t degree_u = 0;  ///< NURBS: degrees in u and v
    std::int32_t degree_v = 0;
    std::int32_t flags = 0;    ///< rotation: 2 more than a full turn; NURBS: 1 closed in u, 2 in v; Coons: warnings
    float vector_1[3]{};       ///< plane: e1; rotation: the axis; sweep: extrusion direction (first choice)
    float vector_2[3]{};       ///< plane: e2; rotation (out): the local x axis of the turn
    float vector_3[3]{};       ///< plane: the normal; rotation (out): the local y axis; sweep: second choice
    float origin[3]{};         ///< plane: the parallelogram's origin; rotation: a point of the axis
    float parameter_area = 0;  ///< |u range| |v range|
    float u_start = 0;         ///< rotation (in): the start station on the generating line
    float u_end = 0;
    float v_start = 0;  ///< rotation (in): the start angle
    float v_end = 0;
    float w_start = 0;  ///< the range of the normal coordinate: Coons -h and +h
    float w_end = 0;
    float t_min = 0;  ///< NURBS: the range of the value carried with the input points
    float t_max = 0;
    std::int32_t unused_30_31[2]{};
    float station_factor = 0;    ///< rotation: from the first area coordinate (or the radius) to the station
    float cone_angle = 0;        ///< rotation: 0 for the cylinder-like form, else the angle of chord and axis
    float reference_radius = 0;  ///< rotation: where angles become arc lengths, or where the polar radius starts
    float cone_cos = 0;
    float cone_sin = 0;
    float x_min = unset_box_minimum;
    float x_max = -unset_box_minimum;
    float y_min = unset_box_minimum;
    float y_max = -unset_box_minimum;
    float z_min = unset_box_minimum;
    float z_max = -unset_box_minimum;
    std::int32_t tail_words[17]{};  ///< not interpreted; kept as stored
};
static_assert(sizeof(tagQDB_AREA) == 60 * sizeof(std::int32_t));

/// The direction of the signed axis code of the area builders: |code| 1, 2, 3 names x, y or z; a positive
/// code points back along that axis, a negative one forward; 0 or a magnitude above 3 counts as -3 (+z).
/// The axis builders read the sign the other way round (`unit_of_axis_code`).
Vec3f area_axis_direction(int axis_code);

/// Sets the box to unset: minima +1e30, maxima -1e30.
void reset_box(tagQDB_AREA& area);

/// Widens the record's box to hold `point`.
void widen_box(tagQDB_AREA& area, const Vec3f& point);

}  // namespace qvx::geo
