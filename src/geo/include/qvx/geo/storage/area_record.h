#pragma once

// The definition record of a geometric area: the head record stored first under an area's key (kind 32
// for geometric areas, 5 for an area's raw and normalised surface data and for the areas numbered
// 1,000,000 and above, the low word the area number). The builders write it and the store reads it as the
// main record of those areas. 60 words, reals in single precision.

#include <cstddef>
#include <cstdint>
#include <span>

namespace qvx::geo {

/// The unset box: minima start at +1e30, maxima at -1e30.
inline constexpr float unset_box_minimum = 1e30F;

struct tagQDB_AREA {
    std::int32_t record_type = 0;  ///< 0: the definition (head) record of its key
    std::int32_t area_type = 0;    ///< the area's kind (`area_kind`): 0, 3 to 8, 11 or 12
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

inline constexpr std::size_t area_definition_words = sizeof(tagQDB_AREA) / sizeof(std::int32_t);

/// Whether `record` is an area's definition record. The older area record of the boundary builder begins with
/// the same type word 0 and is told apart by its length, which does not reach the definition's.
inline bool is_area_definition(std::span<const std::int32_t> record) {
    return !record.empty() && record[0] == 0 && record.size() >= area_definition_words;
}

}  // namespace qvx::geo
