#pragma once

// The flat NURBS area the tests of drawing and meeting areas share.

#include "qvx/geo/storage/area_item.h"

namespace qvx::geo {

/// Gives `area`, over [0, 10] x [0, 5], the geometry of the flat NURBS (u, v, 0) of degree 1 in u and v.
inline void make_flat_nurbs(Area& area) {
    area.definition = {2, 2, 1, 1, 0};
    area.u_knots = {0, 10};
    area.v_knots = {0, 5};
    area.control_points = ControlNet(4, 2, 2);
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            area.control_points.at(0, i, j) = 10.0 * i;
            area.control_points.at(1, i, j) = 5.0 * j;
            area.control_points.at(3, i, j) = 1;
        }
    }
}

}  // namespace qvx::geo
