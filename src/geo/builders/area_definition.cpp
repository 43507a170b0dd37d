/*
 * Supplies an area's axis direction, the reverse of the axis code's unit vector, and its bounding
 * box. `reset_box` must come before the first `widen_box`, which only ever moves bounds outwards.
 */
#include "qvx/geo/builders/area_definition.h"

#include <algorithm>

#include "qvx/geo/builders/axis_builders.h"

namespace qvx::geo {

Vec3f area_axis_direction(int axis_code) {
    const Vec3f forward_reading = unit_of_axis_code<float>(axis_code);
    return {-forward_reading.x, -forward_reading.y, -forward_reading.z};
}

void reset_box(tagQDB_AREA& area) {
    area.x_min = area.y_min = area.z_min = unset_box_minimum;
    area.x_max = area.y_max = area.z_max = -unset_box_minimum;
}

void widen_box(tagQDB_AREA& area, const Vec3f& point) {
    // With the old bound as first argument, a NaN coordinate leaves it unchanged.
    area.x_min = std::min(area.x_min, point.x);
    area.x_max = std::max(area.x_max, point.x);
    area.y_min = std::min(area.y_min, point.y);
    area.y_max = std::max(area.y_max, point.y);
    area.z_min = std::min(area.z_min, point.z);
    area.z_max = std::max(area.z_max, point.z);
}

}  // namespace qvx::geo
