/*
 * Appends the segments of a curve to a group as separate paths, in curve order and with one shared
 * stroke index.
 */
#include "qvx/geo/v2/curves.h"

namespace qvx::gs::vg {

void append_curve(Group& group, const PolyCurve2d& curve, std::int32_t stroke) {
    for (const auto& segment : curve.segments) {
        Path path;
        if (const auto* line = std::get_if<Line2d>(&segment)) {
            path.line = Segment{line->start, line->end};
        } else {
            // Whatever is not a line must be an arc: std::get throws std::bad_variant_access for
            // another kind.
            const auto& arc = std::get<Arc2d>(segment);
            path.arc = CircleArc{arc.center, arc.radius, arc.start_angle, arc.sweep};
        }
        path.stroke = stroke;
        group.paths.push_back(std::move(path));
    }
}

}  // namespace qvx::gs::vg
