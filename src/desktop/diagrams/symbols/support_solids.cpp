// Supports drawn as small solids in space: a pyramid or a wedge for held displacements, with rails where the
// support slides, and a bracket, a pin or a small cube for held rotations.

#include <array>
#include <cstdlib>

#include "qvx/g/base_draw.h"
#include "symbols/shell_faces.h"
#include "symbols/support.h"
#include "symbols/vec3.h"

namespace qvx::g::symbols::support {
namespace {

constexpr float thick_line = 3.0f;
// Set again after thick lines; the width the drawer had before is not restored.
constexpr float normal_line = 1.0f;

/// Thick lines beside a base with corners b[0] to b[3], offset by `d`, along each free width direction.
void draw_rails(const Support& s, const std::array<QVX_Point3d, 4>& b, const QVX_Point3d& d, const QVX_Point3d& e1,
                const QVX_Point3d& e2, bool free1, bool free2) {
    if (s.sets_attributes()) {
        s.sink.drawer().setLineWidth(thick_line);
        s.sink.drawer().setLineColor(s.record.colour);
    }
    // Corners 0 and 1 differ only along the first direction, so this pair runs along it, pushed
    // outward by `e2`. Corner 3 lies diagonally opposite corner 0, hence the minus signs.
    if (free1) {
        s.sink.line({b[0] + d + e2, b[1] + d + e2});
        s.sink.line({b[3] + d - e2, b[2] + d - e2});
    }
    // With a size of 1, a pyramid's base lies 1 from the support point and reaches 0.5 to each
    // side; its rails lie 1.2 away and 0.6 to the side.
    if (free2) {
        s.sink.line({b[0] + d + e1, b[2] + d + e1});
        s.sink.line({b[3] + d - e1, b[1] + d - e1});
    }
    if (s.sets_attributes()) {
        s.sink.drawer().setLineWidth(normal_line);
    }
}

// The tip sits at `p` and the base around `p + a`; `b` and `c` are half the base's edges.
void draw_pyramid(const Support& s, const QVX_Point3d& p, const QVX_Point3d& a, const QVX_Point3d& b,
                  const QVX_Point3d& c, bool free1, bool free2) {
    const QVX_Point3d t = p + a;
    // The base corners go in rows, not round the base: 0 to 1 and 2 to 3 run along `b`, 0 to 2 and
    // 1 to 3 along `c`. draw_rails relies on this order.
    const std::array<QVX_Point3d, 5> points = {t + b + c, t - b + c, t + b - c, t - b - c, p};
    s.solid(points, pyramid_faces);
    if (free1 || free2) {
        draw_rails(s, {points[0], points[1], points[2], points[3]}, 0.2f * a, 0.2f * b, 0.2f * c, free1, free2);
    }
}

// The upper edge is centred on `p` and half as long as the base along `ridge`. `free1` belongs to
// `ridge` and `free2` to `width`, so a caller that swaps the vectors must swap the flags too.
void draw_wedge(const Support& s, const QVX_Point3d& p, const QVX_Point3d& a, const QVX_Point3d& ridge,
                const QVX_Point3d& width, bool free1, bool free2) {
    const QVX_Point3d t = p + a;
    const std::array<QVX_Point3d, 6> points = {t + ridge + width, t - ridge + width, t + ridge - width,
                                               t - ridge - width, p + ridge / 2,     p - ridge / 2};
    s.solid(points, wedge_faces);
    if (free1 || free2) {
        draw_rails(s, {points[0], points[1], points[2], points[3]}, 0.2f * a, 0.2f * ridge, 0.2f * width, free1, free2);
    }
}

// `q` is the centre of one face, not of the block, which extends from there by `d`. The corners go
// round each face, so they do not fit the row order draw_rails expects.
void draw_block(const Support& s, const QVX_Point3d& q, const QVX_Point3d& d, const QVX_Point3d& e1,
                const QVX_Point3d& e2) {
    const std::array<QVX_Point3d, 8> points = {q + e1 + e2,     q - e1 + e2,     q - e1 - e2,     q + e1 - e2,
                                               q + e1 + e2 + d, q - e1 + e2 + d, q - e1 - e2 + d, q + e1 - e2 + d};
    s.solid(points, block_faces);
}

void draw_star(const Support& s, const QVX_Point3d& p, const QVX_Point3d& b, const QVX_Point3d& c) {
    s.set_line_colour();
    s.sink.line({p + b, p - b});
    s.sink.line({p + c, p - c});
    s.sink.line({p + b + c, p - b - c});
    s.sink.line({p + b - c, p - b + c});
}

/// The axes of a symbol along signed axis `g`: main, second and third, the first two turned with a negative `g`.
struct Roles {
    int axis[3];
    QVX_Point3d vector[3];
};

// `g` must lie in ±1 to ±3: 0 would read before the start of `axes`. The axis numbers stay
// positive for the tests of held directions; only the vectors carry the sign.
Roles roles_of(int g, const QVX_Point3d* axes) {
    const int m = std::abs(g);
    // The cyclic order keeps the handedness: 2 gives 2, 3, 1 and 3 gives 3, 1, 2.
    Roles roles{{m, m % 3 + 1, (m + 1) % 3 + 1}, {}};
    for (int i = 0; i < 3; ++i) {
        roles.vector[i] = axes[roles.axis[i] - 1];
    }
    // Negating two vectors keeps the handedness, which negating one would flip.
    if (g < 0) {
        roles.vector[0] = -roles.vector[0];
        roles.vector[1] = -roles.vector[1];
    }
    return roles;
}

}  // namespace

// Three sides of a rectangle centred on `p`, open towards `-v`: `u` is its full width, and its
// sides are 1.5 times `v` long.
void draw_bracket(const Support& s, const QVX_Point3d& p, const QVX_Point3d& u, const QVX_Point3d& v) {
    const QVX_Point3d half = u / 2;
    const QVX_Point3d side = 0.75f * v;
    if (s.sets_attributes()) {
        s.sink.drawer().setLineWidth(thick_line);
        s.sink.drawer().setLineColor(s.record.colour);
    }
    s.sink.line({p - half - side, p - half + side, p + half + side, p + half - side});
    if (s.sets_attributes()) {
        s.sink.drawer().setLineWidth(normal_line);
    }
}

// An eight-sided prism centred on `p`, as long as `axis`, with a radius of a fifth of `u` and `v`.
void draw_pin(const Support& s, const QVX_Point3d& p, const QVX_Point3d& axis, const QVX_Point3d& u,
              const QVX_Point3d& v) {
    const float k = octagon_factor;
    const QVX_Point3d r1 = 0.2f * u;
    const QVX_Point3d r2 = 0.2f * v;
    const QVX_Point3d c = p + axis / 2;
    const std::array<QVX_Point3d, 8> ring = {c + r1, c + k * r1 + k * r2, c + r2, c - k * r1 + k * r2,
                                             c - r1, c - k * r1 - k * r2, c - r2, c + k * r1 - k * r2};
    std::array<QVX_Point3d, 16> points;
    // Corner i + 8 lies opposite corner i, on the ring at `p - axis / 2`.
    for (std::size_t i = 0; i < ring.size(); ++i) {
        points[i] = ring[i];
        points[i + 8] = ring[i] - axis;
    }
    s.solid(points, pin_faces);
}

// Returns 0 after drawing, or -3 with nothing drawn when no usable axis is found. Displacements
// are drawn first, then held rotations on top of them.
int draw_solids(const Support& s, const Group& group) {
    const tagAuflager& r = s.record;
    // With the marker bit left in, the comparison with `everything_held` could fail.
    const int c = group.value & ~marker_bit;
    const int g = orient_symbol_axis(r, select_symbol_axis(r, c, group.number), group.flags, group.axes);
    if (g == 0 || g < -3 || g > 3) {
        return -3;
    }
    const Roles roles = roles_of(g, group.axes);
    const QVX_Point3d p = r.position;
    // Normalising first makes the symbol's size independent of the length of the group's axes.
    const QVX_Point3d a = unit_times(roles.vector[0], r.size);
    const QVX_Point3d b = unit_times(roles.vector[1], r.size / 2);
    const QVX_Point3d c3 = unit_times(roles.vector[2], r.size / 2);
    // Bit 1 stands for a held rotation about the second axis, 2 about the third, 4 about the main
    // one: main and second held give 5.
    const int code = (holds_rotation(c, roles.axis[1]) ? 1 : 0) + (holds_rotation(c, roles.axis[2]) ? 2 : 0) +
                     (holds_rotation(c, roles.axis[0]) ? 4 : 0);
    const bool second_free = !holds_displacement(c, roles.axis[1]);
    const bool third_free = !holds_displacement(c, roles.axis[2]);
    if (c == everything_held) {
        draw_block(s, p, a, b, c3);
        return 0;
    }
    if (c & all_displacements) {
        // With 5 only the rotation about the third axis is free, so the wedge's edge lies along
        // it, and the two free flags change places with the vectors.
        if (code == 5) {
            draw_wedge(s, p, a, c3, b, third_free, second_free);
        } else if (code == 6) {
            draw_wedge(s, p, a, b, c3, second_free, third_free);
        } else {
            draw_pyramid(s, p, a, b, c3, second_free, third_free);
        }
    }
    if ((c & all_rotations) == 0) {
        if ((c & all_displacements) == 0) {
            draw_star(s, p, b, c3);
        }
        return 0;
    }
    // Half the main vector is as long as `b` and `c3`, so brackets and pins keep their proportions
    // in any plane.
    const QVX_Point3d a2 = a / 2;
    // One held rotation gives a bracket in the plane across its axis; two give a pin along the
    // axis left free.
    switch (code) {
        case 1:
            draw_bracket(s, p, c3, a2);
            break;
        case 2:
            draw_bracket(s, p, b, a2);
            break;
        case 3:
            draw_pin(s, p, a2, b, c3);
            break;
        case 4:
            draw_bracket(s, p, b, c3);
            break;
        case 5:
            draw_pin(s, p, c3, b, a2);
            break;
        case 6:
            draw_pin(s, p, b, c3, a2);
            break;
        default:
            if (c & all_displacements) {
                // A cube centred on `p`: with a size of 1 it runs from -0.25 to 0.25 in each
                // direction.
                draw_block(s, p - a2 / 2, a2, b / 2, c3 / 2);
            } else {
                // All rotations but no displacement: the pin of case 6 together with the bracket
                // of case 1.
                draw_pin(s, p, b, a2, c3);
                draw_bracket(s, p, c3, a2);
            }
    }
    return 0;
}

}  // namespace qvx::g::symbols::support
