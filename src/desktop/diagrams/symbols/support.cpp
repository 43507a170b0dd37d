// Support symbols: the record, the completion and filtering of its held degrees of freedom, the choice of the
// symbol axis, and the two kinds drawn here, reaction arrows and the text label.

#include "symbols/support.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "qvx/g/base_draw.h"
#include "qvx/g/symbols.h"
#include "symbols/record_upgrade.h"
#include "symbols/shell_faces.h"
#include "symbols/vec3.h"

namespace qvx::g::symbols {

// What draw_in_current_layout needs to know about this record: the number of the current layout,
// the sizes of the versions, and how results return to the caller's record.
template <>
struct RecordLayout<tagAuflager> {
    static constexpr int current = 4;
    static constexpr auto sizes = tagAuflager_version_sizes;
    static void derive(tagAuflager&, int) {}
    static void copy_back(const tagAuflager& current, tagAuflager& caller, int) {
        // Only the box is handed back here, and only to a caller that asked for measuring. Changes
        // that draw_current makes to its record, such as a preferred axis reset to 0, are not
        // copied by this function.
        if (caller.mode & support::box_only) {
            caller.boxMin = current.boxMin;
            caller.boxMax = current.boxMax;
        }
    }
};

namespace support {

void Support::set_line_colour() const {
    if (sets_attributes()) {
        sink.drawer().setLineColor(record.colour);
    }
}

void Support::solid(std::span<const QVX_Point3d> points, std::span<const int> faces) const {
    // A filled solid needs the fill style and fill colour, an outlined one only the line colour,
    // so the other attributes of the drawer stay as they were.
    const bool filled = (record.flags & filled_solids) != 0;
    if (sets_attributes()) {
        if (filled) {
            sink.drawer().setFillareaStyle(1);
            sink.drawer().setFillareaColor(record.colour);
        } else {
            sink.drawer().setLineColor(record.colour);
        }
    }
    sink.solid(points, faces, filled);
}

int select_symbol_axis(const tagAuflager& record, int value, int group) {
    // No preference (0) starts the search at axis 3. The sign is put aside here and comes back in
    // the return.
    int axis = record.preferredAxis == 0 ? 3 : std::abs(record.preferredAxis);
    // Rotations count only when no displacement is held: the value 0x0C (displacement 3, rotation
    // 1) is searched by displacements and gives axis 3.
    const bool by_displacement = (value & all_displacements) != 0;
    const auto held = [&](int a) { return by_displacement ? holds_displacement(value, a) : holds_rotation(value, a); };
    // Two steps back reach the third axis, which is then taken without a test. With no preference,
    // the value 0x1 goes 3, 2, 1.
    for (int step = 0; step < 2 && !held(axis); ++step) {
        axis = previous_axis(axis);
    }
    return record.preferredAxis < 0 && group == 1 ? -axis : axis;
}

namespace {

/// True when `p` lies, in some coordinate, strictly below both corners of a box or strictly above both.
bool outside(const QVX_Point3d& p, const QVX_Point3d& a, const QVX_Point3d& b) {
    // The corners may come in either order. A coordinate level with a corner does not count as
    // beyond.
    const auto beyond = [](float v, float c1, float c2) { return (v < c1 && v < c2) || (v > c1 && v > c2); };
    return beyond(p.x, a.x, b.x) || beyond(p.y, a.y, b.y) || beyond(p.z, a.z, b.z);
}

/// The unit direction from `p` to the centre of the box between `a` and `b`, in double: a box far out, or one far
/// from the point, still has a direction.
QVX_Point3d towards_centre(const QVX_Point3d& p, const QVX_Point3d& a, const QVX_Point3d& b) {
    return direction_between(p, midpoint(a, b));
}

}  // namespace

int orient_symbol_axis(const tagAuflager& record, int axis, std::uint32_t flags, const QVX_Point3d* axes) {
    // The flags are asked in order of rank: keeping the direction beats reversing it, and both
    // ignore the sign that `axis` came with. Only when neither is set can the box decide.
    if (flags & keep_axis_direction) {
        return std::abs(axis);
    }
    if (flags & reverse_axis) {
        return -std::abs(axis);
    }
    // The comparison includes the sign, so an axis of 2 is not exempt when −2 is preferred.
    if ((flags & no_reversal_on_preferred) && axis == record.preferredAxis) {
        return axis;
    }
    // Axis numbers start at 1 and the array at 0, so `axis` must not be 0 here.
    const QVX_Point3d v = axis < 0 ? -axes[-axis - 1] : axes[axis - 1];
    // The structure's box takes precedence: when it is given, the local box is not consulted, even
    // if the point lies inside the structure's box and nothing is reversed.
    if (record.mode & structure_box_given) {
        if (outside(record.position, record.structMin, record.structMax)) {
            const QVX_Point3d d = towards_centre(record.position, record.structMin, record.structMax);
            // A positive product means that the axis points towards the box. An axis at right
            // angles to that direction keeps its sign.
            if (dot(v, d) > 0) {
                return -axis;
            }
        }
    } else if (record.mode & local_box_given) {
        if (outside(record.localPoint, record.localMin, record.localMax)) {
            const QVX_Point3d d = towards_centre(record.localPoint, record.localMin, record.localMax);
            // The direction was found in local coordinates and is turned into global ones with the
            // record's first axis set, also when `axes` is the second set, so that it can be
            // compared with `v`.
            const QVX_Point3d global = d.x * record.axes[0] + d.y * record.axes[1] + d.z * record.axes[2];
            if (dot(v, global) > 0) {
                return -axis;
            }
        }
    }
    return axis;
}

namespace {

void clean_record(tagAuflager& r) {
    clean(r.position);
    for (int i = 0; i < 3; ++i) {
        clean(r.axes[i]);
        clean(r.axes2[i]);
    }
    if (r.mode & structure_box_given) {
        clean(r.structMin);
        clean(r.structMax);
    }
    if (r.mode & local_box_given) {
        clean(r.localMin);
        clean(r.localMax);
    }
    if (r.mode & extra_points_given) {
        for (QVX_Point3d& p : r.extraPoints) {
            clean(p);
        }
    }
}

/// The held degrees of freedom that the completion rules imply.
int completed(int f, std::uint32_t flags) {
    // Each rule sees the bits that earlier ones added, because they all work on the same `f`.
    const auto add_if = [&f](bool condition, int bits) {
        if (condition) {
            f |= bits;
        }
    };
    // Rule 1 completes the third rotation to all three and the first two displacements to all
    // three: 0x20 becomes 0x38 and 0x3 becomes 0x7. The last two lines do the same for group 2,
    // whose bits lie seven places higher. When both flags are set, this rule wins.
    if (flags & complete_rule_1) {
        add_if(f & 0x20, 0x18);
        add_if((f & 0x3) == 0x3, 0x4);
        add_if(f & 0x1000, 0xC00);
        add_if((f & 0x180) == 0x180, 0x200);
    } else if (flags & complete_rule_2) {
        // Rule 2 runs the other way: the third displacement brings the first two (0x4 becomes
        // 0x7), and the first two rotations bring the third (0x18 becomes 0x38).
        add_if(f & 0x4, 0x3);
        add_if((f & 0x18) == 0x18, 0x20);
        add_if(f & 0x200, 0x180);
        add_if((f & 0xC00) == 0xC00, 0x1000);
    }
    return f;
}

int filtered_group(int v, int showAll, int showRotations) {
    // Without showAll a group survives only if it holds all displacements but not everything: 0x07
    // and 0x0F stay, while 0x03 and 0x3F are emptied. The marker bit 0x40 lies outside the mask
    // and is kept.
    if (showAll == 0 && ((v & everything_held) == everything_held || (v & all_displacements) != all_displacements)) {
        v &= ~everything_held;
    }
    // A group that passed the first test can still lose its rotations: 0x0F becomes 0x07.
    if (showRotations == 0) {
        v &= ~all_rotations;
    }
    return v;
}

int filtered(int f, const tagAuflager& r) {
    const int group2 = filtered_group((f >> 7) & 0x3F, r.showAll, r.showRotations);
    const int group1 = filtered_group(f & 0x7F, r.showAll, r.showRotations);
    // Group 1 stays below 128, so the sum cannot mix the groups. Without showAll, 0x3BF loses its
    // full group 1 and becomes 0x380.
    return group1 + 128 * group2;
}

// Reaction arrows.

void draw_arrow_cone(const Support& s, const QVX_Point3d& apex, const QVX_Point3d& h, const QVX_Point3d& e1,
                     const QVX_Point3d& e2) {
    const float k = octagon_factor;
    // Point 0 is the apex and points 1 to 8 run round the base; arrow_cone_faces refers to them by
    // index, so their order must not change.
    const QVX_Point3d c = apex + h;
    const std::array<QVX_Point3d, 9> points = {apex,
                                               c + e1,
                                               c + k * e1 + k * e2,
                                               c + e2,
                                               c - k * e1 + k * e2,
                                               c - e1,
                                               c - k * e1 - k * e2,
                                               c - e2,
                                               c + k * e1 - k * e2};
    // The sink is called directly rather than through Support::solid, because draw_arrow_pair has
    // already set the colours for both shaft and head.
    s.sink.solid(points, arrow_cone_faces, (s.record.flags & filled_solids) != 0);
}

void draw_arrow_pair(const Support& s, const QVX_Point3d& m, const QVX_Point3d& e1, const QVX_Point3d& e2,
                     bool displacement, bool rotation) {
    const float size = s.record.size;
    const QVX_Point3d main = unit_times(m, size);
    const QVX_Point3d h = 0.2f * main;
    const QVX_Point3d cross1 = unit_times(e1, 0.1f * size);
    const QVX_Point3d cross2 = unit_times(e2, 0.1f * size);
    QVX_Point3d start = s.record.position;
    // Line and fill colour are both set, since the shaft is a line and the head may be filled.
    const auto set_colours = [&] {
        if (s.sets_attributes()) {
            s.sink.drawer().setLineColor(s.record.colour);
            s.sink.drawer().setFillareaStyle(1);
            s.sink.drawer().setFillareaColor(s.record.colour);
        }
    };
    if (displacement) {
        set_colours();
        // The tip lies at `start` and the shaft runs away from it along `main`; the head takes the
        // first fifth of that length.
        s.sink.line({start, start + main});
        draw_arrow_cone(s, start, h, cross1, cross2);
        // A rotation arrow on the same axis begins where the displacement arrow ends, so the two
        // do not overlap. Without a displacement it starts at the support itself.
        start = start + main;
    }
    if (rotation) {
        set_colours();
        s.sink.line({start, start + main});
        draw_arrow_cone(s, start, h, cross1, cross2);
        // The second head, its apex on the base of the first, tells a rotation from a
        // displacement.
        draw_arrow_cone(s, start + h, h, cross1, cross2);
    }
}

/// An axis is reversed when the point lies below either corner of the box in that axis' coordinate.
void reverse_towards_box(std::array<QVX_Point3d, 3>& axes, const QVX_Point3d& p, const QVX_Point3d& a,
                         const QVX_Point3d& b) {
    const float point[3] = {p.x, p.y, p.z};
    const float first[3] = {a.x, a.y, a.z};
    const float second[3] = {b.x, b.y, b.z};
    for (int i = 0; i < 3; ++i) {
        // With corners at 0 and 10, a point at −1 or 3 reverses the axis and one at 10 or 12
        // leaves it.
        if (point[i] < first[i] || point[i] < second[i]) {
            axes[i] = -axes[i];
        }
    }
}

int draw_arrows(const Support& s, const Group& g) {
    const tagAuflager& r = s.record;
    // A copy, because the reversals below must not reach the record's own axes.
    std::array<QVX_Point3d, 3> axes = {g.axes[0], g.axes[1], g.axes[2]};
    if (!(g.flags & keep_axis_direction)) {
        if (g.flags & reverse_axis) {
            for (QVX_Point3d& a : axes) {
                a = -a;
            }
        } else if (r.mode & structure_box_given) {
            reverse_towards_box(axes, r.position, r.structMin, r.structMax);
        } else if (r.mode & local_box_given) {
            reverse_towards_box(axes, r.localPoint, r.localMin, r.localMax);
        }
    }
    // For each axis, the index of the shaft's direction followed by the two that span the head.
    constexpr std::array<std::array<int, 3>, 3> roles = {{{0, 1, 2}, {1, 0, 2}, {2, 0, 1}}};
    for (int i = 0; i < 3; ++i) {
        const bool displacement = holds_displacement(g.value, i + 1);
        const bool rotation = holds_rotation(g.value, i + 1);
        if (displacement || rotation) {
            const auto& [m, e1, e2] = roles[static_cast<std::size_t>(i)];
            draw_arrow_pair(s, axes[m], axes[e1], axes[e2], displacement, rotation);
        }
    }
    return 0;
}

// Text label.

struct LabelCodes {
    std::array<const char*, 8> codes;  ///< by the three bits of axes 1, 2 and 3
};
// The index has bit 1 for axis 1, 2 for axis 2 and 4 for axis 3. One held axis puts its letter
// after the P or M, two held axes put the letter of the free one in front, and three double the P
// or M: index 3 (axes 1 and 2) gives ZZP.
constexpr LabelCodes group1_displacements{{"", "PXX", "PYY", "ZZP", "PZZ", "YYP", "XXP", "PP"}};
constexpr LabelCodes group1_rotations{{"", "MXX", "MYY", "ZZM", "MZZ", "YYM", "XXM", "MM"}};
constexpr LabelCodes group2_displacements{{"", "PX", "PY", "ZP", "PZ", "YP", "XP", "PP"}};
constexpr LabelCodes group2_rotations{{"", "MX", "MY", "ZM", "MZ", "YM", "XM", "MM"}};

std::string label_text(int f) {
    // A group 2 with all six bits set replaces the whole text, whatever group 1 holds.
    if ((f & 0x1F80) == 0x1F80) {
        return "F ";
    }
    const std::array<std::pair<const LabelCodes*, int>, 4> parts = {{{&group1_displacements, f & 0x7},
                                                                     {&group1_rotations, (f >> 3) & 0x7},
                                                                     {&group2_displacements, (f >> 7) & 0x7},
                                                                     {&group2_rotations, (f >> 10) & 0x7}}};
    std::string text;
    // The parts that hold something are joined by commas: 0x207 gives "PP,PZ".
    for (const auto& [codes, bits] : parts) {
        if (bits != 0) {
            text += text.empty() ? "" : ",";
            text += codes->codes[static_cast<std::size_t>(bits)];
        }
    }
    // Nothing is left to name when the filter has emptied both groups or only the marker bit is
    // set.
    return text.empty() ? "?" : text;
}

int draw_label(const Support& s, int f) {
    const tagAuflager& r = s.record;
    const QVX_Point3d p = r.position;
    const float size = r.size;
    if (!s.sink.measuring()) {
        QVX_Point3d at = p;
        // With keep_attributes the alignment is the drawer's own, so the text goes to the support
        // point without an offset.
        if (s.sets_attributes()) {
            CQvxBaseDraw& d = s.sink.drawer();
            d.setTextColor(r.colour);
            d.setLineColor(r.colour);
            d.setTextHeight(size);
            int horizontal = 2;
            int vertical = 3;
            const float half = size / 2;
            // The text moves half its height away from the point on the side it is aligned to. If
            // both left and right are set, the offsets cancel and the right alignment stays, as it
            // is tested last; top and base behave alike.
            if (r.flags & label_left) {
                horizontal = 1;
                at.x += half;
            }
            if (r.flags & label_right) {
                horizontal = 3;
                at.x -= half;
            }
            if (r.flags & label_top) {
                vertical = 2;
                at.y -= half;
            }
            if (r.flags & label_base) {
                vertical = 4;
                at.y += half;
            }
            d.setTextAlignment(horizontal, vertical);
        }
        s.sink.text(at, label_text(f).c_str());
    }
    if (r.flags & label_star) {
        const float ray = 0.4f * size;
        // The factor 0.7 makes the slanting rays about as long as the straight ones: for a size of
        // 10, 4 and 2.8 by 2.8.
        const float diagonal = 0.7f * ray;
        const auto at = [&](float dx, float dy) { return QVX_Point3d{p.x + dx, p.y + dy, p.z}; };
        s.sink.line({at(ray, 0), at(-ray, 0)});
        s.sink.line({at(0, ray), at(0, -ray)});
        s.sink.line({at(diagonal, diagonal), at(-diagonal, -diagonal)});
        s.sink.line({at(diagonal, -diagonal), at(-diagonal, diagonal)});
    }
    return 0;
}

using GroupDrawing = int (*)(const Support&, const Group&);

/// Draws group 1 and then group 2 of `f` with one kind; the result of the last call, 0 when none.
int draw_both_groups(const Support& s, int f, GroupDrawing draw, bool group2_wanted, std::uint32_t group2_flags) {
    const tagAuflager& r = s.record;
    int result = 0;
    // The mask includes the marker bit, so a value of 0x40 alone still calls the drawing.
    if ((f & 0x7F) != 0) {
        result = draw(s, {f & 0x7F, r.axes, 1, r.flags});
    }
    if (group2_wanted) {
        result = draw(s, {(f >> 7) & 0x3F, r.axes2, 2, group2_flags});
    }
    return result;
}

/// Whether the numbers the drawing reads, by the record's mode, are all finite.
bool finite_record(const tagAuflager& r) {
    const auto& e = r.extraPoints;
    // Boxes and extra points are tested only when the mode says that they are given, so unset ones
    // cannot suppress the symbol. The second axis set is tested even if group 2 holds nothing.
    return all_finite({r.position, r.axes[0], r.axes[1], r.axes[2], r.axes2[0], r.axes2[1], r.axes2[2]}, {r.size}) &&
           (!(r.mode & structure_box_given) || all_finite({r.structMin, r.structMax})) &&
           (!(r.mode & local_box_given) || all_finite({r.localMin, r.localMax, r.localPoint})) &&
           (!(r.mode & extra_points_given) || all_finite({e[0], e[1], e[2], e[3]}));
}

/// The kinds of drawing; 0 stands for 1.
bool known_kind(int kind) {
    return kind >= 0 && kind <= 4;
}

int draw_current(tagAuflager& r, CQvxBaseDraw& drawer) {
    const bool measuring = (r.mode & box_only) != 0;
    // The box of the place, before any symbol widens it; also the answer of a support without a symbol.
    if (measuring && all_finite({r.position})) {
        r.boxMin = r.position;
        r.boxMax = r.position;
    }
    if (!finite_record(r)) {
        // Nothing to draw; an unknown kind is still refused as such, where a fixity asks for a drawing.
        return r.fixity != 0 && !known_kind(r.kind) ? -1 : 0;
    }
    if (r.fixity == 0) {
        return 0;
    }
    // An axis number out of range would index past the three axes later on; 0 means no preference.
    if (r.preferredAxis < -3 || r.preferredAxis > 3) {
        r.preferredAxis = 0;
    }
    clean_record(r);
    const int kind = r.kind == 0 ? 1 : r.kind;
    // Completion comes before the filter, which therefore judges the implied bits too: under rule
    // 2 a fixity of 0x4 becomes 0x7 and passes, where 0x4 alone would be dropped.
    int f = completed(r.fixity, r.flags);
    if (r.flags & apply_filter) {
        f = filtered(f, r);
    }
    const SymbolSink sink(drawer, measuring, r.boxMin, r.boxMax);
    const Support s{r, sink};
    if (s.sets_attributes()) {
        drawer.setLineType(1);
    }
    switch (kind) {
        case 1:
            return draw_both_groups(s, f, draw_solids, (f & 0x1F80) != 0, r.flags);
        case 2:
            // Group 2 is asked for by the fixity as recorded, so draw_plan may receive an emptied
            // group; it then draws nothing and returns 0.
            return draw_both_groups(s, f, draw_plan, (r.fixity & 0x1F80) != 0, r.flags);
        case 3:
            // The flags and the box may turn only the arrows of group 1. Group 2 loses the
            // reversing flag and gains the keeping one, so draw_arrows takes its axes as they are.
            return draw_both_groups(s, f, draw_arrows, (f & 0x1F80) != 0,
                                    (r.flags & ~reverse_axis) | keep_axis_direction);
        case 4:
            return draw_label(s, f);
        default:
            return -1;
    }
}

}  // namespace
}  // namespace support
}  // namespace qvx::g::symbols

// Neither pointer may be null. Among the results of draw_current are 0 for a support without
// fixity and −1 for an unknown kind.
int qvx_DrawBoundaryCond(tagAuflager* support, CQvxBaseDraw* drawer) {
    using namespace qvx::g::symbols;
    return draw_in_current_layout(*support, [drawer](tagAuflager& r) { return support::draw_current(r, *drawer); });
}
