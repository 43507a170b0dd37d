// Spring symbols: the record, its dispatch by type, and the coils, spirals, rings and couplings of the types
// 0 to 7.

#include "symbols/spring.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "qvx/g/base_draw.h"
#include "qvx/g/symbols.h"
#include "symbols/record_upgrade.h"
#include "symbols/vec3.h"

namespace qvx::g::symbols {

template <>
struct RecordLayout<tagFeder> {
    static constexpr int current = 8;
    static constexpr auto sizes = tagFeder_version_sizes;
    static constexpr int first_with_axes = 2;
    static constexpr int first_with_end_codes = 6;

    // Versions 2 to 5 hold both end codes in `releases`, seven bits each with A lowest: 261 =
    // 2·128 + 5 gives A 5 and B 2. Other versions keep the codes they arrive with.
    static void derive(tagFeder& current, int version) {
        if (version >= first_with_axes && version < first_with_end_codes) {
            current.endCodeA = current.releases & 0x7F;
            current.endCodeB = (current.releases >> 7) & 0x7F;
        }
    }
    // Hands back only the outputs. The caller's box stays untouched unless box_only asked for it,
    // and end points are written from version 2 on. An output added to the drawing has to be added
    // here too.
    static void copy_back(const tagFeder& current, tagFeder& caller, int version) {
        if (caller.mode & spring::box_only) {
            caller.boxMin = current.boxMin;
            caller.boxMax = current.boxMax;
        }
        if (version >= first_with_axes) {
            caller.endPointA = current.endPointA;
            caller.endPointB = current.endPointB;
        }
    }
};

namespace spring {
namespace {

/// Rings of a chain beyond this count are drawn only near both ends, with a straight line between.
constexpr double most_chain_rings = 40;
// Twice this must stay below most_chain_rings, or the rings from both ends would meet in a chain
// that is just over the limit.
constexpr int rings_at_each_end = 15;

void clean_record(tagFeder& r) {
    for (QVX_Point3d* p : {&r.start, &r.end, &r.direction, &r.bedDirection}) {
        clean(*p);
    }
    for (int i = 0; i < 3; ++i) {
        clean(r.axes[i]);
        clean(r.axesB[i]);
        // The frame counts only with frame_given; otherwise its contents are neither cleaned,
        // checked by finite_record nor drawn with.
        if (r.mode & frame_given) {
            clean(r.frame[i]);
        }
    }
}

/// The middle of A and B and the ends of the coil part of length `coilLength` along `coilAxis` around it.
struct CoilPart {
    QVX_Point3d middle;
    float half;
    QVX_Point3d c1;
    QVX_Point3d c2;
};

// Expects `coilAxis` as a unit vector from A towards B. For ends at x = 0 and 10 and a coilLength
// of 4 along x, the middle is 5, c1 is 3 and c2 is 7.
CoilPart coil_part(const tagFeder& r) {
    const QVX_Point3d middle = midpoint(r.start, r.end);
    const float half = r.coilLength / 2;
    return {middle, half, middle - half * r.coilAxis, middle + half * r.coilAxis};
}

void draw_spring_along(const Spring& s) {
    const tagFeder& r = s.record;
    s.set_line_colour();
    s.coil(r.start, unit_times(r.direction, r.length / 3), 3);
}

void draw_spring_between(const Spring& s) {
    const tagFeder& r = s.record;
    if (!(r.flags & coil_between_lines)) {
        // A turn is about a third of `length` long: a distance of 12 with length 6 gives 12 / 2 =
        // 6 turns. A zero length would divide by zero, hence the fixed 6, and the span is then
        // shared out so that whole turns end exactly at B.
        const double turns =
            r.length == 0 ? 6.0 : std::max(1.0, whole_quotient(distance(r.start, r.end), r.length / 3));
        if (turns <= most_turns) {
            s.coil(r.start, step_between(r.start, r.end, turns), turns);
        }
        return;
    }
    const CoilPart part = coil_part(r);
    s.sink.line({r.start, part.c1});
    s.sink.line({part.c2, r.end});
    // Here a turn is about half of `length`: a coilLength of 6 with length 2 gives 6 turns of 1
    // each. Beyond most_turns the coil is left out, but the two lines drawn above remain.
    const double turns = !(r.length > 0) ? 6.0 : std::max(1.0, 2 * whole_quotient(r.coilLength, r.length));
    if (turns <= most_turns) {
        s.coil(part.c1, r.coilAxis * (r.coilLength / static_cast<float>(turns)), turns);
    }
}

void draw_rotational_at(const Spring& s) {
    const tagFeder& r = s.record;
    s.set_line_colour();
    const PerpendicularAxes across = perpendicularAxes(r.direction);
    s.spiral(r.start, across.u * (r.length / 2), across.v * (r.length / 2));
}

void draw_rotational_between(const Spring& s) {
    const tagFeder& r = s.record;
    // Half of A − B is a float also where the whole is not (ends further apart than a float holds).
    const QVX_Point3d u = unit_cross(r.direction, step_between(r.end, r.start, 2)) * (r.length / 2);
    s.set_line_colour();
    if (!(r.flags & coil_between_lines)) {
        s.spiral_from(r.end, r.start, u);
        return;
    }
    const CoilPart part = coil_part(r);
    // The line runs straight through the coil part, and the spiral is laid around its middle,
    // across coilAxis. Its size comes from coilLength, not from `length`.
    s.sink.line({r.start, part.c1, part.c2, r.end});
    const PerpendicularAxes across = perpendicularAxes(r.coilAxis);
    s.spiral(part.middle, across.u * part.half, across.v * part.half);
}

// Three rings of diameter `length` around the start, one for each axis of the record's frame, or
// of the global axes without one.
void draw_rings(const Spring& s) {
    const tagFeder& r = s.record;
    const bool framed = (r.mode & frame_given) != 0;
    const std::array<QVX_Point3d, 3> axes =
        framed ? std::array{r.frame[0], r.frame[1], r.frame[2]}
               : std::array{QVX_Point3d{1, 0, 0}, QVX_Point3d{0, 1, 0}, QVX_Point3d{0, 0, 1}};
    s.set_line_colour();
    for (const QVX_Point3d& axis : axes) {
        s.ring(axis, r.start, r.length / 2);
    }
}

void draw_chain(const Spring& s) {
    const tagFeder& r = s.record;
    // A distance of 10 with length 2 gives 5 links, a step of 2 and centres at 1, 3, 5, 7 and 9.
    // The minimum of 1 keeps the step defined when the ends are closer than one link.
    const double links = r.length > 0 ? std::max(1.0, whole_quotient(distance(r.start, r.end), r.length)) : 1.0;
    const QVX_Point3d step = step_between(r.start, r.end, links);
    const PerpendicularAxes across = perpendicularAxes(step);
    // More than half a step, so that neighbouring rings reach into each other by a fifth of a
    // step.
    const float radius = 0.6f * length(step);
    s.set_line_colour();
    const auto link = [&](int k, const QVX_Point3d& centre) {
        // Alternate links turn a quarter round the chain, as `across.u` and `across.v` are
        // perpendicular.
        s.ring(k % 2 == 0 ? across.u : across.v, centre, radius);
    };
    const QVX_Point3d first = r.start + step / 2;
    // Only a count of at most 40 is converted to int; a very large quotient would not fit one.
    if (!(links > most_chain_rings)) {
        for (int k = 0; k < static_cast<int>(links); ++k) {
            link(k, along(first, step, k));
        }
        return;
    }
    // The far rings are counted back from B. With 100 links, rings 0 to 14 and 85 to 99 are drawn,
    // and the line joins the centres of 15 and 84, the first ones left out on either side.
    const QVX_Point3d last = r.end - step / 2;
    for (int k = 0; k < rings_at_each_end; ++k) {
        link(k, along(first, step, k));
    }
    for (int k = 0; k < rings_at_each_end; ++k) {
        link(rings_at_each_end + k, along(last, step, -k));
    }
    s.sink.line({along(first, step, rings_at_each_end), along(last, step, -rings_at_each_end)});
}

void draw_coupling(const Spring& s) {
    s.set_line_colour();
    // Must follow the line type 1 set by draw_current, which would otherwise undo it.
    if (s.sets_attributes()) {
        s.sink.drawer().setLineType(2);
    }
    s.sink.line({s.record.start, s.record.end});
}

void draw_per_axis(const Spring& s) {
    const tagFeder& r = s.record;
    s.set_line_colour();
    for (int i = 0; i < 3; ++i) {
        const QVX_Point3d& axis = r.axes[i];
        // A translational value takes precedence over a rotational one on the same axis.
        // Translations (5, 0, 0) with rotations (7, 3, 0) give a coil on axis 0, a spiral on axis
        // 1 and nothing on axis 2.
        if (r.transValues[i] != 0 || r.transValues2[i] != 0) {
            s.coil(r.start, unit_times(axis, r.length / 3), 3);
        } else if (r.rotValues[i] != 0) {
            const PerpendicularAxes across = perpendicularAxes(axis);
            s.spiral(r.start, across.u * (r.length / 2), across.v * (r.length / 2));
        }
    }
}

using TypeDrawing = void (*)(const Spring&);

/// The drawing of each type; types 8 and 9 answer for themselves.
constexpr std::array<TypeDrawing, 8> type_drawings = {draw_spring_along,       draw_spring_between, draw_rotational_at,
                                                      draw_rotational_between, draw_rings,          draw_chain,
                                                      draw_coupling,           draw_per_axis};

// The numbers are positions in type_drawings, plus 9 for the bedding; reordering the table means
// changing them here too.
bool spans_two_points(int type) {
    return type == 1 || type == 3 || type == 5 || type == 6 || type == 9;
}

/// Whether the numbers the drawing reads are all finite.
bool finite_record(const tagFeder& r) {
    const bool frame = (r.mode & frame_given) != 0;
    return all_finite({r.start, r.end, r.direction, r.bedDirection, r.coilAxis, r.axes[0], r.axes[1], r.axes[2],
                       r.axesB[0], r.axesB[1], r.axesB[2]},
                      {r.length, r.width, r.coilLength, r.bedSpacing, r.bedTrans, r.bedSecond, r.bedRot,
                       r.transValues[0], r.transValues[1], r.transValues[2], r.transValues2[0], r.transValues2[1],
                       r.transValues2[2], r.rotValues[0], r.rotValues[1], r.rotValues[2]}) &&
           (!frame || all_finite({r.frame[0], r.frame[1], r.frame[2]}));
}

// Has to agree with what draw_current dispatches, the table's 0 to 7 and then 8 and 9, so that a
// type gets the same answer whether its numbers are finite or not.
bool known_type(int type) {
    return type >= 0 && type <= 9;
}

/// The box of the record's own points, before any symbol widens it.
void begin_box(tagFeder& r) {
    r.boxMin = r.start;
    r.boxMax = r.start;
    if (spans_two_points(r.type)) {
        CQvxBaseDraw::UpdateBoundingRect(1, &r.end, r.boxMin, r.boxMax);
    }
}

/// The outputs of a record that has no symbol: a joint's element line runs between its own ends, and the box
/// holds the record's points where they are finite.
void answer_no_symbol(tagFeder& r) {
    if (r.type == 8) {
        r.endPointA = r.start;
        r.endPointB = r.end;
    }
    // With an end that is not finite the box keeps the values it came with.
    if ((r.mode & box_only) != 0 && all_finite({r.start, r.end})) {
        begin_box(r);
    }
}

// The order matters: numbers are checked before anything computes with them, and the box is begun
// before the sink gets it to widen. A known type with numbers that are not finite answers 0
// without drawing; an unknown type answers -1.
int draw_current(tagFeder& r, CQvxBaseDraw& drawer) {
    if (!finite_record(r)) {
        // Nothing to draw; an unknown type is still refused as such.
        answer_no_symbol(r);
        return known_type(r.type) ? 0 : -1;
    }
    clean_record(r);
    const bool measuring = (r.mode & box_only) != 0;
    if (measuring) {
        // Measuring sets no line type, so asking for the box leaves the drawer's attributes alone
        // at this point.
        begin_box(r);
    } else if (!(r.flags & keep_attributes)) {
        drawer.setLineType(1);
    }
    const SymbolSink sink(drawer, measuring, r.boxMin, r.boxMax);
    const Spring s{r, sink};
    if (r.type >= 0 && r.type < static_cast<int>(type_drawings.size())) {
        type_drawings[static_cast<std::size_t>(r.type)](s);
        return 0;
    }
    if (r.type == 8) {
        return draw_joint_ends(s);
    }
    if (r.type == 9) {
        return draw_bedding(s);
    }
    return -1;
}

}  // namespace
}  // namespace spring
}  // namespace qvx::g::symbols

// Neither pointer may be null, as both are dereferenced without a test.
int qvx_DrawFeder(tagFeder* spring, CQvxBaseDraw* drawer) {
    using namespace qvx::g::symbols;
    return draw_in_current_layout(*spring, [drawer](tagFeder& r) { return spring::draw_current(r, *drawer); });
}
