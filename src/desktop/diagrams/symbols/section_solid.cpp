// The solid of a member between two cross-sections: prisms between matching outline loops, strips or slabs
// between the plates of thin-walled sections, and the member axis.

#include <array>
#include <cstdlib>
#include <optional>
#include <vector>

#include "qvx/g/base_draw.h"
#include "symbols/section_drawing.h"
#include "symbols/vec3.h"

namespace qvx::g::symbols::section {
namespace {

// An axis width of 1 or more is used as given; 0.99 or less, an unset 0 included, becomes
// default_axis_width.
constexpr float thinnest_axis_line = 0.99f;
constexpr float default_axis_width = 3.0f;
constexpr int axis_colour = 2;
constexpr int axis_line_type = 2;

/// The vertices and quadrilateral faces of one shell.
struct ShellBuilder {
    std::vector<QVX_Point3d> vertices;
    // Flat list with five ints per face: the corner count 4, then four 0-based indices into
    // `vertices`. The shell gets the length in ints, not in faces.
    std::vector<int> faces;

    void face(int a, int b, int c, int d) { faces.insert(faces.end(), {4, a, b, c, d}); }
    // A single vertex that is not finite drops the whole shell, so one bad plate or loop also
    // takes the others of the member with it.
    void draw(CQvxBaseDraw& drawer) {
        if (all_finite(vertices)) {
            drawer.Shell(static_cast<int>(vertices.size()), vertices.data(), static_cast<int>(faces.size()),
                         faces.data());
        }
    }
};

// With the same section at both ends, `a` and `b` refer to one cached object, which draw_prisms
// recognises by its address.
struct Ends {
    const SectionShape& a;
    const SectionShape& b;
    QVX_Trans placeA;
    QVX_Trans placeB;
};

/// The loop of B that loop `index` of A is joined with, and the number of points joined.
struct Partner {
    const SectionLoop* loop;
    std::size_t points;
};

// Looks for a loop of the same kind, so that a hole is not joined with an outer contour. The
// search starts at A's own index and wraps round B's loops. With 4 points in A's loop 1 and 6, 5
// and 4 points in B's loops of that kind, it visits 5 (gap 1), then 4, and returns the latter. B's
// loops are not marked as taken, so two loops of A can share one.
std::optional<Partner> partner_of(const Ends& ends, std::size_t index) {
    const SectionLoop& p = ends.a.loops[index];
    const std::vector<SectionLoop>& candidates = ends.b.loops;
    if (candidates.empty()) {
        return std::nullopt;
    }
    const std::size_t start = index < candidates.size() ? index : 0;
    const SectionLoop* closest = nullptr;
    std::size_t closest_gap = 0;
    for (std::size_t step = 0; step < candidates.size(); ++step) {
        const SectionLoop& r = candidates[(start + step) % candidates.size()];
        if (r.kind != p.kind) {
            continue;
        }
        if (r.y.size() == p.y.size()) {
            return Partner{&r, p.y.size()};
        }
        const std::size_t gap = r.y.size() > p.y.size() ? r.y.size() - p.y.size() : p.y.size() - r.y.size();
        // The strict comparison leaves a tie with the loop visited first, the one nearest after
        // A's own index.
        if (!closest || gap < closest_gap) {
            closest = &r;
            closest_gap = gap;
        }
    }
    // Without a loop of its kind in B, the loop of A is left out of the solid.
    if (!closest) {
        return std::nullopt;
    }
    // Only the first points common to both are joined: 6 against 4 gives 4, and the closing face
    // then runs from point 3 back to point 0.
    return Partner{closest, std::min(closest->y.size(), p.y.size())};
}

// Adds an open tube without end caps: `m` points of `p` at A, then `m` points of `r` at B. `m`
// must not exceed the size of either loop.
void join_loops(const tagSectionVisualize& record, const Ends& ends, const SectionLoop& p, const SectionLoop& r,
                std::size_t m, ShellBuilder& shell) {
    if (m == 0) {
        return;
    }
    // Indices are relative to the points already there, as all loops go into one shell. With b = 8
    // and m = 4 the first face is 8, 12, 13, 9.
    const int b = static_cast<int>(shell.vertices.size());
    for (std::size_t j = 0; j < m; ++j) {
        shell.vertices.push_back(placed(record, ends.placeA, p.y[j], p.z[j]));
    }
    for (std::size_t j = 0; j < m; ++j) {
        shell.vertices.push_back(placed(record, ends.placeB, r.y[j], r.z[j]));
    }
    const int n = static_cast<int>(m);
    for (int j = 0; j + 1 < n; ++j) {
        shell.face(b + j, b + n + j, b + n + j + 1, b + j + 1);
    }
    // Closes the ring from the last point to the first; for b = 8 and m = 4 this is 11, 15, 12, 8.
    // For a circle, whose last point repeats the first, this face has no width.
    shell.face(b + n - 1, b + 2 * n - 1, b + n, b);
}

void set_fill(const tagSectionVisualize& record, CQvxBaseDraw& drawer) {
    if (!(record.options & keep_attributes)) {
        drawer.setFillareaStyle(1);
        drawer.setFillareaColor(record.colour);
    }
}

void draw_axis(const tagSectionVisualize& record, const Ends& ends, CQvxBaseDraw& drawer) {
    std::vector<QVX_Point3d> axis = {placed(record, ends.placeA, ends.a.refY, ends.a.refZ),
                                     placed(record, ends.placeB, ends.b.refY, ends.b.refZ)};
    drawer.setLineWidth(record.axisLineWidth > thinnest_axis_line ? record.axisLineWidth : default_axis_width);
    drawer.setLineColor(axis_colour);
    drawer.setLineType(axis_line_type);
    if (all_finite(axis)) {
        drawer.Polyline(2, axis.data());
    }
}

int draw_prisms(const tagSectionVisualize& record, const Ends& ends, CQvxBaseDraw& drawer) {
    ShellBuilder shell;
    // The budget counts at least one point more than each loop has, so twice the budget holds the
    // rings of both ends without reallocation.
    shell.vertices.reserve(2 * static_cast<std::size_t>(outlinePointBudget(ends.a)));
    const bool same = &ends.a == &ends.b;
    for (std::size_t i = 0; i < ends.a.loops.size(); ++i) {
        const SectionLoop& p = ends.a.loops[i];
        if (same) {
            join_loops(record, ends, p, p, p.y.size(), shell);
        } else if (const std::optional<Partner> partner = partner_of(ends, i)) {
            join_loops(record, ends, p, *partner->loop, partner->points, shell);
        }
    }
    // No joined loop means no axis either, and still counts as success.
    if (shell.vertices.empty()) {
        return 0;
    }
    set_fill(record, drawer);
    // Comes after set_fill so that the RGB fill replaces the record's colour; it applies with
    // keep_attributes too.
    if (record.options & rgb_fill) {
        drawer.setFillareaStyle(1);
        drawer.setFillareaColor(record.fillRed, record.fillGreen, record.fillBlue, 255);
    }
    shell.draw(drawer);
    if (record.options & member_axis) {
        draw_axis(record, ends, drawer);
    }
    return 0;
}

/// A plate's ends scaled.
struct ScaledPlate {
    float y1, z1, y2, z2;
};

// The result goes straight to map_point; passing it to `placed` would scale it a second time.
ScaledPlate scaled(const tagSectionVisualize& record, const SectionPlate& plate) {
    return {plate.y1 * record.scaleY, plate.z1 * record.scaleZ, plate.y2 * record.scaleY, plate.z2 * record.scaleZ};
}

// Plate i of A is joined with plate i of B, so both sections need the same number of plates, which
// draw_solid checks beforehand.
int draw_strips(const tagSectionVisualize& record, const Ends& ends, CQvxBaseDraw& drawer) {
    const int n = static_cast<int>(ends.a.plates.size());
    const bool slabs = (record.options & plates_as_slabs) != 0;
    ShellBuilder shell;
    // Vertices lie in blocks of n, one block per corner: A end 2, A end 1, B end 1, B end 2. Slabs
    // repeat the four blocks for the opposite face. With n = 3, plate 1 has the corners 1, 4, 7,
    // 10 and, as a slab, also 13, 16, 19, 22.
    shell.vertices.resize(static_cast<std::size_t>(slabs ? 8 * n : 4 * n));
    const auto at = [&](int index) -> QVX_Point3d& { return shell.vertices[static_cast<std::size_t>(index)]; };
    for (int i = 0; i < n; ++i) {
        const ScaledPlate a = scaled(record, ends.a.plates[static_cast<std::size_t>(i)]);
        const ScaledPlate b = scaled(record, ends.b.plates[static_cast<std::size_t>(i)]);
        // Both ends take the faces of A's plate.
        const std::array<float, 2> offset =
            slabs ? plate_face_offset(record, ends.a.plates[static_cast<std::size_t>(i)]) : std::array<float, 2>{0, 0};
        const float oy = offset[0];
        const float oz = offset[1];
        const auto put = [&](int first, float sign) {
            at(first + i) = ends.placeA.map_point({0, a.y2 + sign * oy, a.z2 + sign * oz});
            at(first + n + i) = ends.placeA.map_point({0, a.y1 + sign * oy, a.z1 + sign * oz});
            at(first + 2 * n + i) = ends.placeB.map_point({0, b.y1 + sign * oy, b.z1 + sign * oz});
            at(first + 3 * n + i) = ends.placeB.map_point({0, b.y2 + sign * oy, b.z2 + sign * oz});
        };
        put(0, 1);
        shell.face(i, n + i, 2 * n + i, 3 * n + i);
        // A slab adds the two long edges and the opposite face; its ends at A and B stay open.
        if (slabs) {
            put(4 * n, -1);
            shell.face(i, 3 * n + i, 7 * n + i, 4 * n + i);
            shell.face(n + i, 5 * n + i, 6 * n + i, 2 * n + i);
            shell.face(4 * n + i, 7 * n + i, 6 * n + i, 5 * n + i);
        }
    }
    set_fill(record, drawer);
    shell.draw(drawer);
    return 0;
}

}  // namespace

// Answers -1 and draws nothing if just one section is thin-walled or the plate counts differ, such
// as 5 against 6. Loops of a section that also has plates are not drawn.
int draw_solid(tagSectionVisualize& record, CQvxBaseDraw& drawer) {
    SectionCache& cache = cacheFor(record.database);
    const SectionShape& a = cache.section(record.sectionA);
    const SectionShape& b = cache.section(record.sectionB);
    const Ends ends{a, b, place(record, record.placementA, record.positionA, a),
                    place(record, record.placementB, record.positionB, b)};
    if (a.thinWalled && b.thinWalled && a.plates.size() == b.plates.size()) {
        return draw_strips(record, ends, drawer);
    }
    if (!a.thinWalled && !b.thinWalled) {
        return draw_prisms(record, ends, drawer);
    }
    return -1;
}

}  // namespace qvx::g::symbols::section
