// The running segment lengths and the axis-variable table of a line view.

#include "evaluation/line_caches.h"

#include <memory>

#include "evaluation/line_geometry.h"
#include "qvx/geo/storage/line_item.h"
#include "qvx/geo/storage/secondary_axis_offsets.h"

namespace qvx::geo {

namespace {

LineCaches& caches_of(const LineView& line) {
    if (!line.caches) {
        line.caches = std::make_shared<LineCaches>();
    }
    return *line.caches;
}

}  // namespace

std::span<const double> length_sums(const LineView& line) {
    LineCaches& caches = caches_of(line);
    // Made again when the count of segments differs: at first, and rather than read past a changed geometry.
    if (caches.length_sums.size() != line.geometry->geo.size()) {
        double sum = 0;
        caches.length_sums.clear();
        caches.length_sums.reserve(line.geometry->geo.size());
        for (const LineSegment& segment : line.geometry->geo) {
            sum += segment.du;
            caches.length_sums.push_back(sum);
        }
    }
    return caches.length_sums;
}

std::span<const AxisVariableSegment> variable_table(const LineView& line) {
    LineCaches& caches = caches_of(line);
    if (caches.variable_table.size() != line.geometry->var.size()) {
        caches.variable_table = axis_variable_table(line.geometry->var);
    }
    return caches.variable_table;
}

const ControlPolygon& control_polygon(const LineView& line) {
    LineCaches& caches = caches_of(line);
    if (!caches.control_polygon || caches.control_values != line.geometry->cpt.size()) {
        caches.control_polygon = control_polygon_of(*line.geometry);
        caches.control_values = line.geometry->cpt.size();
    }
    return *caches.control_polygon;
}

}  // namespace qvx::geo
