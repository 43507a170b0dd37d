// The plane area.

#include "qvx/geo/evaluation/area_types.h"
#include "qvx/geo/storage/area_item.h"

namespace qvx::geo {

// Only the point varies with u and v; derivatives, normal and element come from the stored axes,
// which are never normalised here.
void evaluate_plane(const Area& area, double u, double v, AreaPoint& result) {
    const auto& [e1, e2, e3] = area.axes;
    result.point = area.origin + u * e1 + v * e2;
    result.du = e1;
    result.dv = e2;
    result.normal = e3;
    result.element = length(e3);
}

}  // namespace qvx::geo
