// Supports in the flat notation of plane drawings: a triangle with its apex at the support point, a hatched
// ground or wall, a roller line, a crossed square for a support acting across the drawing plane, and the
// bracket, pin or rectangle of held rotations.

#include <array>
#include <cmath>
#include <cstdlib>

#include "qvx/g/base_draw.h"
#include "symbols/support.h"
#include "symbols/vec3.h"

namespace qvx::g::symbols::support {
namespace {

/// An axis whose z component is larger than this in magnitude stands across the drawing plane.
constexpr double across_plane = 0.99;

// For a unit axis this means within about 8 degrees of the z direction, pointing up or down.
bool across(const QVX_Point3d& axis) {
    return std::fabs(static_cast<double>(axis.z)) > across_plane;
}

/// A line through `b` along `n` with five strokes on the side of `h`.
void draw_hatched_line(const Support& s, const QVX_Point3d& b, const QVX_Point3d& h, const QVX_Point3d& n) {
    // `n` is half the line. The strokes start at its two ends, its middle and its quarter points,
    // and each leans back by a quarter of `n` while it rises by half of `h`.
    s.sink.line({b - n, b + n});
    const QVX_Point3d half = n / 2;
    for (int k = 0; k <= 4; ++k) {
        const QVX_Point3d start = b - n + static_cast<float>(k) * half;
        s.sink.line({start, start + h / 2 - half / 2});
    }
}

void draw_crossed_square(const Support& s, const QVX_Point3d& p, const QVX_Point3d& u, const QVX_Point3d& v) {
    // One stroke of the pen draws the four sides and the first diagonal; the second diagonal
    // follows on its own.
    s.sink.line({p + u + v, p - u + v, p - u - v, p + u - v, p + u + v, p - u - v});
    s.sink.line({p - u + v, p + u - v});
}

void draw_plan_rectangle(const Support& s, const QVX_Point3d& p, const QVX_Point3d& u, const QVX_Point3d& v) {
    // The point lies in the middle of one long side, and the rectangle extends from there towards
    // `v`.
    s.sink.line({p - u, p - u + v, p + u + v, p + u, p - u});
}

void draw_plan_triangle(const Support& s, int c, bool free1, bool free2, const QVX_Point3d& a, const QVX_Point3d& n) {
    const QVX_Point3d p = s.record.position;
    s.set_line_colour();
    // A full fixity is shown by the hatched line alone, through the support point and without a
    // triangle.
    if (c == everything_held) {
        draw_hatched_line(s, p, a, n);
        return;
    }
    const QVX_Point3d t1 = p + a + n;
    const QVX_Point3d t2 = p + a - n;
    // This holds only without any rotation. All displacements with some rotations, such as 0x0F,
    // reach the plain triangle in the last branch.
    if (c == all_displacements) {
        s.sink.line({t1, p, t2});
        draw_hatched_line(s, p + a, 0.6f * a, n);
    } else if (free1 || free2) {
        s.sink.line({t1, p, t2, t1});
        // The second line, a fifth of the height beyond the base, marks a support that can move
        // along at least one of the other axes.
        s.sink.line({t2 + 0.2f * a, t1 + 0.2f * a});
    } else {
        s.sink.line({t1, p, t2, t1});
    }
}

/// The in-plane axis a plan symbol is drawn along, and whether it becomes a crossed square.
struct PlanAxis {
    int axis;
    bool crossed;
};

PlanAxis plan_axis(const tagAuflager& r, int c, int selected, const QVX_Point3d* axes) {
    PlanAxis result{std::abs(selected), false};
    // An axis across the plane would shrink to a point, so one of the other two stands in. With
    // axis 3 along z, the value 0x7 gives axis 2 uncrossed, while 0x4 gives axis 1 crossed,
    // because neither in-plane axis is held.
    if (across(axes[result.axis - 1])) {
        const int before = previous_axis(result.axis);
        if (holds_displacement(c, before)) {
            result.axis = before;
        } else {
            result.axis = previous_axis(before);
            result.crossed = !holds_displacement(c, result.axis);
        }
    }
    // An axis across the plane that was explicitly preferred gives the crossed square even though
    // in-plane axes are held. The test for 0 must come first, as 0 would index before the array.
    if (r.preferredAxis != 0 && across(axes[std::abs(r.preferredAxis) - 1]) &&
        (c & all_displacements) == all_displacements) {
        result.crossed = true;
    }
    return result;
}

void draw_plan_rotations(const Support& s, int rotations, const QVX_Point3d* axes, const QVX_Point3d& w,
                         const QVX_Point3d& n, bool crossed) {
    const tagAuflager& r = s.record;
    const QVX_Point3d p = r.position;
    const QVX_Point3d r1 = axes[0] * (r.size / 2);
    const QVX_Point3d r2 = axes[1] * (r.size / 2);
    const QVX_Point3d r3 = axes[2] * (r.size / 2);
    switch (rotations) {
        case 0x08:
            draw_bracket(s, p, r2, r3);
            break;
        case 0x10:
            draw_bracket(s, p, r1, r3);
            break;
        case 0x20:
            draw_bracket(s, p, r1, r2);
            break;
        case 0x18:
            draw_pin(s, p, r3, r1, r2);
            break;
        case 0x28:
            draw_pin(s, p, r2, r3, r1);
            break;
        case 0x30:
            draw_pin(s, p, 0.4f * r1, 0.1f * r2, 0.1f * r3);
            break;
        // All three rotations (0x38) arrive here, since draw_plan returns earlier when none is
        // held.
        default: {
            s.set_line_colour();
            // The crossed square reaches only half of `w` from the point, so the rectangle is
            // halved to stay inside it.
            const QVX_Point3d u = crossed ? w / 2 : w;
            draw_plan_rectangle(s, p, 0.4f * u, 0.4f * n);
        }
    }
}

}  // namespace

int draw_plan(const Support& s, const Group& group) {
    const tagAuflager& r = s.record;
    // Without the marker bit the value can be compared with whole masks: 0x47 counts as 0x07.
    const int c = group.value & ~marker_bit;
    const int selected = select_symbol_axis(r, c, group.number);
    const PlanAxis plan = plan_axis(r, c, selected, group.axes);
    // plan_axis works without signs, so the sign of the selected axis is put back before the
    // orientation is decided.
    const int g = orient_symbol_axis(r, selected < 0 ? -plan.axis : plan.axis, group.flags, group.axes);
    if (g == 0 || g < -3 || g > 3) {
        return -3;
    }
    const QVX_Point3d& axis = group.axes[std::abs(g) - 1];
    // Dropping z before the scaling keeps the symbol flat, also for an axis that is tilted out of
    // the plane.
    const QVX_Point3d in_plane = g < 0 ? QVX_Point3d{-axis.x, -axis.y, 0} : QVX_Point3d{axis.x, axis.y, 0};
    const QVX_Point3d w = unit_times(in_plane, r.size);
    // At right angles to `w` and half as long: (4, 0) gives (0, −2), so the triangle is as wide as
    // it is high.
    const QVX_Point3d n{w.y / 2, -w.x / 2, 0};
    const int m = std::abs(g);
    const int other1 = m == 1 ? 2 : 1;
    const int other2 = m == 3 ? 2 : 3;
    const bool free1 = !holds_displacement(c, other1);
    const bool free2 = !holds_displacement(c, other2);
    if (c & all_displacements) {
        if (plan.crossed) {
            s.set_line_colour();
            draw_crossed_square(s, r.position, w / 2, n);
        } else {
            draw_plan_triangle(s, c, free1, free2, w, n);
        }
    }
    // With everything held, the hatched line or the crossed square already stands for the
    // rotations as well.
    if (c == everything_held || (group.value & all_rotations) == 0) {
        return 0;
    }
    // The crossed form counts only if a square was drawn, which needs a held displacement.
    draw_plan_rotations(s, group.value & all_rotations, group.axes, w, n, plan.crossed && (c & all_displacements));
    return 0;
}

}  // namespace qvx::g::symbols::support
