// Cross-sections of a QDB: the record, the placement of a section in space and the outline of one section.

#include "symbols/section_drawing.h"

#include <array>
#include <cmath>
#include <vector>

#include "qvx/g/base_draw.h"
#include "qvx/g/symbols.h"
#include "symbols/record_upgrade.h"
#include "symbols/symbol_sink.h"
#include "symbols/vec3.h"

namespace qvx::g::symbols {

template <>
struct RecordLayout<tagSectionVisualize> {
    static constexpr int current = 6;
    static constexpr auto sizes = tagSectionVisualize_version_sizes;
    static constexpr int first_with_points = 2;

    static void derive(tagSectionVisualize& current, int) { current.pointCount = 0; }
    static void copy_back(const tagSectionVisualize& current, tagSectionVisualize& caller, int version) {
        if (caller.options2 & section::box_only) {
            caller.boxMin = current.boxMin;
            caller.boxMax = current.boxMax;
        }
        if (version >= first_with_points) {
            caller.pointCount = current.pointCount;
        }
    }
};

namespace section {

QVX_Trans place(const tagSectionVisualize& record, const QVX_Trans& placement, const QVX_Point3d& position,
                const SectionShape& shape) {
    QVX_Trans t = placement;
    float dy = 0;
    float dz = 0;
    bool offset = false;
    if ((record.options & to_reference_point) && (shape.refY != 0 || shape.refZ != 0)) {
        dy = -shape.refY;
        dz = -shape.refZ;
        offset = true;
    }
    if ((record.options & add_offset) && shape.offsetZ != 0) {
        dz += shape.offsetZ;
        offset = true;
    }
    if (offset) {
        t.t = t.t + (dy * record.scaleY) * t.r1 + (dz * record.scaleZ) * t.r2;
    }
    t.t = t.t + position;
    if (record.options2 & apply_placement_c) {
        const QVX_Trans& c = record.placementC;
        t = {c.map_direction(t.r0), c.map_direction(t.r1), c.map_direction(t.r2), c.map_point(t.t)};
    }
    return t;
}

QVX_Point3d placed(const tagSectionVisualize& record, const QVX_Trans& placement, float y, float z) {
    return placement.map_point({0, y * record.scaleY, z * record.scaleZ});
}

std::array<float, 2> plate_face_offset(const tagSectionVisualize& record, const SectionPlate& plate) {
    // In double: a plate whose ends lie further apart than a float holds, or whose squared length lies beyond
    // the floats, still has a direction across it.
    const double dy = double{plate.y2} - plate.y1;
    const double dz = double{plate.z2} - plate.z1;
    const double length = std::hypot(dy, dz);
    if (!(length > shortest_normalisable)) {
        return {0, 0};
    }
    const float h = plate.thickness / 2;
    const auto across_y = static_cast<float>(-dz / length);
    const auto across_z = static_cast<float>(dy / length);
    return {across_y * h * record.scaleY, across_z * h * record.scaleZ};
}

namespace {

/// The 36 points of the unit circle drawn for circle loops with fixed circles, counterclockwise from (1, 0).
constexpr std::array<float, 9> unit_sines = {0, 0.17f, 0.34f, 0.5f, 0.64f, 0.76f, 0.86f, 0.93f, 0.98f};
constexpr std::array<float, 9> unit_cosines = {1, 0.98f, 0.93f, 0.86f, 0.76f, 0.64f, 0.5f, 0.34f, 0.17f};

std::array<std::array<float, 2>, 36> fixed_unit_circle() {
    std::array<std::array<float, 2>, 36> circle{};
    for (std::size_t k = 0; k < 9; ++k) {
        const float s = unit_sines[k];
        const float c = unit_cosines[k];
        circle[k] = {c, s};
        circle[9 + k] = {-s, c};
        circle[18 + k] = {-c, -s};
        circle[27 + k] = {s, -c};
    }
    return circle;
}

constexpr float circle_code = 3;
constexpr float hole_circle_code = 6;
constexpr float polygon_code = 2;
constexpr float hole_polygon_code = 5;

/// The caller's list of placed points: entries beyond its capacity are only counted.
class PointList {
  public:
    explicit PointList(tagSectionVisualize& record) : record_(record) {}

    bool wanted() const { return record_.points != nullptr; }
    void add(float code, const QVX_Point3d& point) {
        if (record_.pointCount < record_.pointCapacity) {
            record_.points[record_.pointCount] = {code, point};
        }
        ++record_.pointCount;
    }
    void add_circle(float code, const QVX_Point3d& centre, const QVX_Point3d& rim) {
        if (record_.pointCount + 2 < record_.pointCapacity) {
            record_.points[record_.pointCount] = {code, centre};
            record_.points[record_.pointCount + 1] = {code, rim};
            record_.points[record_.pointCount + 2].code = 0;
        }
        record_.pointCount += 2;
    }
    void end_loop() {
        if (record_.pointCount < record_.pointCapacity) {
            record_.points[record_.pointCount].code = 0;
        }
    }

  private:
    tagSectionVisualize& record_;
};

/// The placed points of one loop in order, not closed; empty for a fallback circle drawn with fixed circles.
std::vector<QVX_Point3d> placed_points(const tagSectionVisualize& record, const SectionLoop& loop,
                                       const QVX_Trans& place) {
    std::vector<QVX_Point3d> points;
    if (record.options & fixed_circles) {
        if (loop.isFallback) {
            return points;
        }
        if (loop.isCircle) {
            for (const auto [y, z] : fixed_unit_circle()) {
                points.push_back(placed(record, place, loop.centreY + loop.radius * y, loop.centreZ + loop.radius * z));
            }
            return points;
        }
    }
    for (std::size_t i = 0; i < loop.y.size(); ++i) {
        points.push_back(placed(record, place, loop.y[i], loop.z[i]));
    }
    return points;
}

/// Hands a drawn loop to the caller's point list: a circle as its centre and the point at its radius, any other
/// loop point by point with the end mark after it.
void list_loop(tagSectionVisualize& record, const SectionLoop& loop, const QVX_Trans& place,
               const std::vector<QVX_Point3d>& points) {
    PointList list(record);
    if (!list.wanted()) {
        return;
    }
    const bool hole = loop.kind == 1;
    if (loop.isCircle) {
        const QVX_Point3d centre = placed(record, place, loop.centreY, loop.centreZ);
        const QVX_Point3d rim = placed(record, place, loop.centreY + loop.radius, loop.centreZ);
        if (all_finite({centre, rim})) {
            list.add_circle(hole ? hole_circle_code : circle_code, centre, rim);
        }
        return;
    }
    const float code = hole ? hole_polygon_code : polygon_code;
    for (std::size_t i = 0; i < points.size(); ++i) {
        list.add(i + 1 == points.size() ? -code : code, points[i]);
    }
    list.end_loop();
}

/// The placed outline of one loop, closed, after its entries went to the caller's point list. Empty for a
/// fallback circle drawn with fixed circles, and for a loop with a point beyond the floats: that has no place to
/// be drawn or listed.
std::vector<QVX_Point3d> loop_outline(tagSectionVisualize& record, const SectionLoop& loop, const QVX_Trans& place) {
    std::vector<QVX_Point3d> outline = placed_points(record, loop, place);
    if (outline.empty() || !all_finite(outline)) {
        return {};
    }
    list_loop(record, loop, place, outline);
    outline.push_back(outline.front());
    return outline;
}

/// The rectangle of a plate around its centre line, closed, in scaled section coordinates.
std::array<std::array<float, 2>, 5> plate_rectangle(const tagSectionVisualize& record, const SectionPlate& plate) {
    const float y1 = plate.y1 * record.scaleY;
    const float z1 = plate.z1 * record.scaleZ;
    const float y2 = plate.y2 * record.scaleY;
    const float z2 = plate.z2 * record.scaleZ;
    const auto [oy, oz] = plate_face_offset(record, plate);
    return {{{y1 + oy, z1 + oz}, {y1 - oy, z1 - oz}, {y2 - oy, z2 - oz}, {y2 + oy, z2 + oz}, {y1 + oy, z1 + oz}}};
}

bool sets_attributes(const tagSectionVisualize& record, const SymbolSink& sink) {
    return !(record.options & keep_attributes) && !sink.measuring();
}

void draw_plates(const tagSectionVisualize& record, const SectionShape& shape, const QVX_Trans& place,
                 const SymbolSink& sink) {
    for (const SectionPlate& plate : shape.plates) {
        std::vector<QVX_Point3d> corners;
        for (const auto [y, z] : plate_rectangle(record, plate)) {
            corners.push_back(place.map_point({0, y, z}));
        }
        if (sets_attributes(record, sink)) {
            sink.drawer().setLineColor(record.colour);
        }
        sink.line(corners);
    }
}

void draw_loops(tagSectionVisualize& record, const SectionShape& shape, const QVX_Trans& place,
                const SymbolSink& sink) {
    if (sets_attributes(record, sink)) {
        sink.drawer().setLineColor(record.colour);
    }
    for (const SectionLoop& loop : shape.loops) {
        const std::vector<QVX_Point3d> outline = loop_outline(record, loop, place);
        if (!outline.empty()) {
            sink.line(outline);
        }
    }
}

int draw_outline(tagSectionVisualize& record, CQvxBaseDraw& drawer) {
    const SectionShape& shape = cacheFor(record.database).section(record.sectionA);
    const QVX_Trans placement = place(record, record.placementA, record.positionA, shape);
    const SymbolSink sink(drawer, (record.options2 & box_only) != 0, record.boxMin, record.boxMax);
    if (shape.thinWalled) {
        draw_plates(record, shape, placement, sink);
    } else {
        draw_loops(record, shape, placement, sink);
    }
    return 0;
}

constexpr int solid_mode = 0;
constexpr int outline_mode = 1;

/// Whether the placement, the scales and the axis line width of the record are all finite.
bool finite_placement(const tagSectionVisualize& r) {
    const auto finite_trans = [](const QVX_Trans& t) { return all_finite({t.r0, t.r1, t.r2, t.t}); };
    return all_finite({r.positionA, r.positionB}, {r.scaleY, r.scaleZ, r.axisLineWidth}) &&
           finite_trans(r.placementA) && finite_trans(r.placementB) && finite_trans(r.placementC);
}

int draw_current(tagSectionVisualize& record, CQvxBaseDraw& drawer) {
    const bool measuring = (record.options2 & box_only) != 0;
    // The box of the place and no listed points, before the drawing adds any; also the answer of a section
    // that cannot be drawn.
    if (measuring && all_finite({record.positionA})) {
        record.boxMin = record.positionA;
        record.boxMax = record.positionA;
    }
    if (record.points) {
        record.pointCount = 0;
    }
    // A section placed at or scaled by a number that is not finite has nowhere to be drawn; an unknown mode is
    // still refused as such.
    if (!finite_placement(record)) {
        return record.mode == solid_mode || record.mode == outline_mode ? 0 : -1;
    }
    if (!(record.options & keep_attributes) && !(measuring && record.mode == outline_mode)) {
        drawer.setLineType(1);
    }
    switch (record.mode) {
        case solid_mode:
            return draw_solid(record, drawer);
        case outline_mode:
            return draw_outline(record, drawer);
        default:
            return -1;
    }
}

}  // namespace
}  // namespace section
}  // namespace qvx::g::symbols

int qvx_DrawSection(tagSectionVisualize& section, CQvxBaseDraw* drawer) {
    using namespace qvx::g::symbols;
    return draw_in_current_layout(section,
                                  [drawer](tagSectionVisualize& r) { return section::draw_current(r, *drawer); });
}
