// The symbol of a coordinate system: an arrow with a pyramid head and a label for each shown axis.

#include <array>
#include <cmath>

#include "qvx/g/base_draw.h"
#include "qvx/g/symbols.h"
#include "symbols/shell_faces.h"
#include "symbols/symbol_sink.h"
#include "symbols/vec3.h"

namespace qvx::g::symbols {
namespace {

constexpr int first_layout_with_axes = 2;

struct ArrowSpec {
    const char* segment;
    const char* default_label;
    int colour;  ///< when coloured; otherwise black
    QVX_Point3d tagDrawCoordSys::*axis;
    QVX_Point3d tagDrawCoordSys::*second;
    QVX_Point3d tagDrawCoordSys::*third;
    const char* tagDrawCoordSys::*label;
};

constexpr std::array<ArrowSpec, 3> arrow_specs = {{
    {"DrawCSRicht_X", "X", 2, &tagDrawCoordSys::xAxis, &tagDrawCoordSys::yAxis, &tagDrawCoordSys::zAxis,
     &tagDrawCoordSys::xLabel},
    {"DrawCSRicht_Y", "Y", 3, &tagDrawCoordSys::yAxis, &tagDrawCoordSys::zAxis, &tagDrawCoordSys::xAxis,
     &tagDrawCoordSys::yLabel},
    {"DrawCSRicht_Z", "Z", 4, &tagDrawCoordSys::zAxis, &tagDrawCoordSys::xAxis, &tagDrawCoordSys::yAxis,
     &tagDrawCoordSys::zLabel},
}};

/// One arrow. Of a record near the top of the floats, a shaft, head or label that would lie beyond them is left
/// out, as the sink leaves out such lines, shells and texts of every symbol.
void draw_arrow(const tagDrawCoordSys& r, const ArrowSpec& spec, CQvxBaseDraw& d) {
    const int colour = r.coloured ? spec.colour : 1;
    d.openSegment(spec.segment);
    d.setLineColor(colour);
    d.setFillareaColor(colour);
    d.setTextColor(colour);
    const QVX_Point3d a = unit_times(r.*spec.axis, r.length);
    const QVX_Point3d b = unit_times(r.*spec.second, r.length / 10);
    const QVX_Point3d c = unit_times(r.*spec.third, r.length / 10);
    const QVX_Point3d tip = r.origin + a;
    QVX_Point3d box_min, box_max;
    const SymbolSink sink(d, false, box_min, box_max);
    sink.line({r.origin, tip});
    sink.shell(std::array{tip + b, tip + c, tip - b, tip - c, tip + 0.2f * a}, axis_head_faces);
    sink.text(tip + 0.5f * a, r.*spec.label ? r.*spec.label : spec.default_label);
    d.closeSegment();
}

}  // namespace
}  // namespace qvx::g::symbols

int qvx_DrawCS(tagDrawCoordSys& system, CQvxBaseDraw* drawer) {
    using namespace qvx::g::symbols;
    if (system.version < first_layout_with_axes ||
        !all_finite({system.origin, system.xAxis, system.yAxis, system.zAxis}, {system.length, system.textHeight})) {
        return 0;
    }
    constexpr std::array<std::array<int, 3>, 3> shown = {{{0, 1, 2}, {0, 1, -1}, {1, 2, -1}}};
    drawer->setFillareaStyle(1);
    drawer->setTextHeight(-std::fabs(system.textHeight));
    if (system.axesShown < 0 || system.axesShown > 2) {
        return 0;
    }
    for (const int arrow : shown[static_cast<std::size_t>(system.axesShown)]) {
        if (arrow >= 0) {
            draw_arrow(system, arrow_specs[static_cast<std::size_t>(arrow)], *drawer);
        }
    }
    return 0;
}
