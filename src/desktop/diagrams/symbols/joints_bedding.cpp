// The end symbols of an element's joints and the springs of an elastic bedding along a line.

#include <array>
#include <cmath>

#include "qvx/g/base_draw.h"
#include "symbols/shell_faces.h"
#include "symbols/spring.h"
#include "symbols/vec3.h"

namespace qvx::g::symbols::spring {
namespace {

/// Joint codes drawn as a disc about one axis; codes from 0x80 and the two of double rotations as a cube.
constexpr int disc_about_axis_3 = 0x10;
constexpr int disc_about_axis_2 = 0x20;
constexpr int first_cube_code = 0x80;
constexpr int cube_codes[] = {0x30, 0x38};

constexpr float k = octagon_factor;

void draw_chamfered_cube(const Spring& s, const QVX_Point3d& m) {
    const tagFeder& r = s.record;
    const QVX_Point3d big1 = r.axes[0] * (r.length / 2);
    const QVX_Point3d big2 = r.axes[1] * (r.length / 2);
    const QVX_Point3d big3 = r.axes[2] * (r.length / 2);
    const QVX_Point3d r1 = 0.4f * big1;
    const QVX_Point3d r2 = 0.4f * big2;
    const QVX_Point3d r3 = 0.4f * big3;
    const std::array<QVX_Point3d, 8> ring = {r1 + big2,  -r1 + big2, -big1 + r2, -big1 - r2,
                                             -r1 - big2, r1 - big2,  big1 - r2,  big1 + r2};
    std::array<QVX_Point3d, 24> points;
    const std::array<QVX_Point3d, 4> cap = {r1 + r2, -r1 + r2, -r1 - r2, r1 - r2};
    for (std::size_t i = 0; i < 4; ++i) {
        points[i] = m + big3 + cap[i];
        points[20 + i] = m - big3 + cap[i];
    }
    for (std::size_t i = 0; i < 8; ++i) {
        points[4 + i] = m + r3 + ring[i];
        points[12 + i] = m - r3 + ring[i];
    }
    s.sink.shell(points, chamfered_cube_faces);
}

void draw_diamond(const Spring& s, const QVX_Point3d& p, const QVX_Point3d& q) {
    const tagFeder& r = s.record;
    const QVX_Point3d m = midpoint(p, q);
    const float radius = 0.6f * r.length;
    const QVX_Point3d e = unit_times(r.axes[1], radius);
    const QVX_Point3d f = unit_times(r.axes[2], radius);
    const std::array<QVX_Point3d, 6> points = {p, q, m + e, m + f, m - e, m - f};
    s.sink.shell(points, diamond_faces);
}

void draw_disc(const Spring& s, const QVX_Point3d& p, const QVX_Point3d& u, const QVX_Point3d& v) {
    const std::array<QVX_Point3d, 8> points = {p + k * u - k * v, p + u, p + k * u + k * v, p + v,
                                               p - k * u + k * v, p - u, p - k * u - k * v, p - v};
    s.sink.shell(points, disc_faces);
}

bool cube_code(int code) {
    return code >= first_cube_code || code == cube_codes[0] || code == cube_codes[1];
}

/// The symbol of joint `code` at `p`, with `inwards` the unit direction into the element; answers where the
/// element's line leaves the symbol.
QVX_Point3d draw_joint(const Spring& s, const QVX_Point3d& p, const QVX_Point3d* axes, int code,
                       const QVX_Point3d& inwards) {
    const float size = s.record.length;
    s.set_line_colour();
    if (cube_code(code)) {
        draw_chamfered_cube(s, p + (size / 2) * inwards);
        return p + size * inwards;
    }
    if (code == disc_about_axis_3 || code == disc_about_axis_2) {
        // The line leaves the disc along axis 1 on the element's side; at end B axis 1 points out of the element.
        const QVX_Point3d along_axis = dot(axes[0], inwards) < 0 ? -axes[0] : axes[0];
        draw_disc(s, p, size * axes[0], size * (code == disc_about_axis_3 ? axes[2] : axes[1]));
        return p + size * along_axis;
    }
    const QVX_Point3d far = p + size * inwards;
    draw_diamond(s, p, far);
    return far;
}

void draw_five_rays(const Spring& s, const QVX_Point3d& x, const QVX_Point3d& u, const QVX_Point3d& v) {
    // Rays 72° apart, with the two-digit factors the other programs draw them with.
    constexpr std::array<std::array<float, 2>, 5> rays = {
        {{1, 0}, {0.31f, 0.95f}, {-0.81f, 0.59f}, {-0.81f, -0.59f}, {0.31f, -0.95f}}};
    for (const auto [cu, cv] : rays) {
        s.sink.line({x, x + cu * u + cv * v});
    }
}

/// Where the bedding springs stand: the first position, the step and the count; no positions when the
/// spacing and the count give none that can be drawn.
struct BeddingRow {
    QVX_Point3d first;
    QVX_Point3d step;
    int count = 0;
};

/// The springs by spacing stand centred on the line. The direction and the middle are taken in double, so that
/// they stand between ends further apart than a float holds, or both far out on one side, too.
BeddingRow bedding_row_by_spacing(const tagFeder& r) {
    if (!(r.bedSpacing > 0)) {
        return {};
    }
    const double n = whole_quotient(distance(r.start, r.end), r.bedSpacing);
    if (!(n <= most_bedding_springs)) {
        return {};
    }
    const QVX_Point3d step = direction_between(r.start, r.end) * r.bedSpacing;
    return {along(midpoint(r.start, r.end), step, -n / 2), step, std::max(1, static_cast<int>(n))};
}

BeddingRow bedding_row(const tagFeder& r) {
    if (r.bedCount == 0) {
        return bedding_row_by_spacing(r);
    }
    if (r.bedCount < 0 || r.bedCount > most_bedding_springs) {
        return {};
    }
    const QVX_Point3d step = step_between(r.start, r.end, r.bedCount);
    return {r.start + step / 2, step, r.bedCount};
}

/// Where the element's line leaves a joint symbol at `end`: a symbol whose far side lies beyond the floats is not
/// drawn, and the line then runs from the end itself.
QVX_Point3d line_end(const QVX_Point3d& far_side, const QVX_Point3d& end) {
    return all_finite({far_side}) ? far_side : end;
}

}  // namespace

int draw_joint_ends(const Spring& s) {
    tagFeder& r = s.record;
    // In double: the ends of an element may lie further apart than a float holds.
    const QVX_Point3d inwards = direction_between(r.start, r.end);
    r.endPointA = r.start;
    if (r.endCodeA != 0) {
        r.endPointA = line_end(draw_joint(s, r.start, r.axes, r.endCodeA, inwards), r.start);
    }
    r.endPointB = r.end;
    if (r.endCodeB != 0) {
        const QVX_Point3d* axes = (r.flags & end_b_own_axes) ? r.axesB : r.axes;
        r.endPointB = line_end(draw_joint(s, r.end, axes, r.endCodeB, -inwards), r.end);
    }
    return 0;
}

int draw_bedding(const Spring& s) {
    const tagFeder& r = s.record;
    const QVX_Point3d a1 = unit_times(r.axes[0], r.length / 3);
    const bool coil_second = r.bedSecond != 0 && (r.flags & bedding_coil_direction);
    const QVX_Point3d d2 = unit_times(r.bedDirection, r.length / 3);
    const QVX_Point3d r2 = r.bedRot != 0 ? unit_times(r.axes[1], r.length / 2) : r.axes[1];
    const QVX_Point3d r3 = r.bedRot != 0 ? unit_times(r.axes[2], r.length / 2) : r.axes[2];
    const BeddingRow row = bedding_row(r);
    for (int at = 0; at < row.count; ++at) {
        const QVX_Point3d x = along(row.first, row.step, at);
        if (r.bedTrans != 0) {
            s.set_line_colour();
            s.coil(x, a1, 3);
        }
        if (r.bedSecond != 0) {
            s.set_line_colour();
            if (coil_second) {
                s.coil(x, d2, 3);
            } else {
                draw_five_rays(s, x, r2, r3);
            }
        }
        if (r.bedRot != 0) {
            s.set_line_colour();
            s.spiral(x, r2, r3);
        }
    }
    return 0;
}

}  // namespace qvx::g::symbols::spring
