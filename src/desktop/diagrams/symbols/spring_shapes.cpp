// The coil, spiral and ring from which the spring symbols are made.

#include <array>
#include <cmath>
#include <vector>

#include "qvx/g/base_draw.h"
#include "symbols/shell_faces.h"
#include "symbols/spring.h"
#include "symbols/vec3.h"

namespace qvx::g::symbols::spring {
namespace {

/// The spiral's points as multiples of its two axes, winding inwards from (0, −1).
constexpr std::array<std::array<float, 2>, 19> spiral_coefficients = {{
    {0, -1},           {0.5f, -0.8125f},     {0.8125f, -0.5f},   {0.875f, 0},        {0.75f, 0.375f},
    {0.375f, 0.625f},  {0, 0.75f},           {-0.3125f, 0.625f}, {-0.5625f, 0.375f}, {-0.625f, 0},
    {-0.5f, -0.3125f}, {-0.3125f, -0.4375f}, {0, -0.5f},         {0.25f, -0.375f},   {0.3125f, -0.1875f},
    {0.375f, 0},       {0.3125f, 0.1875f},   {0.1875f, 0.25f},   {0.0625f, 0.1875f},
}};

/// The eight corners of one coil turn around its axis, as multiples of (U, V): an octagon from U round to
/// 0.7U − 0.7V.
constexpr float k = octagon_factor;
constexpr std::array<std::array<float, 2>, 8> turn_corners = {
    {{1, 0}, {k, k}, {0, 1}, {-k, k}, {-1, 0}, {-k, -k}, {0, -1}, {k, -k}}};

}  // namespace

void Spring::set_line_colour() const {
    // A measuring run, or a record with keep_attributes, leaves the drawer's colour untouched.
    if (sets_attributes()) {
        sink.drawer().setLineColor(record.colour);
    }
}

void Spring::coil(const QVX_Point3d& start, const QVX_Point3d& pitch, double turns) const {
    // The range test is written as a negation so that an undefined count (NaN) is refused too, as
    // every comparison with it is false. Only then is the cast to int below well defined.
    if (!(turns >= 0 && turns <= most_turns)) {
        return;
    }
    const int n = static_cast<int>(turns);
    const PerpendicularAxes across = perpendicularAxes(pitch);
    // The first radius that is not zero wins: half the width, a sixth of the length, then half of
    // one pitch.
    float radius = record.width / 2;
    if (radius == 0) {
        radius = record.length / 6;
    }
    if (radius == 0) {
        radius = length(pitch) / 2;
    }
    const QVX_Point3d u = across.u * radius;
    const QVX_Point3d v = across.v * radius;
    const QVX_Point3d step = pitch / 8;
    std::vector<QVX_Point3d> points{start};
    // The start, eight corners per turn and the two closing points: 2 turns need 19.
    points.reserve(static_cast<std::size_t>(8 * n + 3));
    for (int turn = 0; turn < n; ++turn) {
        const QVX_Point3d base = along(start, pitch, turn);
        for (std::size_t corner = 0; corner < turn_corners.size(); ++corner) {
            const auto [cu, cv] = turn_corners[corner];
            // Corner 0 already lies an eighth of a pitch along the axis and corner 7 a full pitch,
            // so the climb runs on evenly into corner 0 of the next turn.
            points.push_back(base + cu * u + cv * v + static_cast<float>(corner + 1) * step);
        }
    }
    const QVX_Point3d end = along(start, pitch, n);
    // The line passes U once more, an eighth of a pitch beyond the end, before it drops back to
    // the axis. With 0 turns only this spike is drawn.
    points.push_back(end + u + step);
    points.push_back(end);
    sink.line(points);
}

void Spring::spiral(const QVX_Point3d& centre, const QVX_Point3d& u, const QVX_Point3d& v) const {
    std::vector<QVX_Point3d> points;
    for (const auto [cu, cv] : spiral_coefficients) {
        // The first pair (0, −1) puts the start at centre − v.
        points.push_back(centre + cu * u + cv * v);
    }
    points.push_back(centre);
    sink.line(points);
}

void Spring::spiral_from(const QVX_Point3d& outer, const QVX_Point3d& centre, const QVX_Point3d& u) const {
    // The second axis is taken as twice its half, each point in double.
    const QVX_Point3d half = step_between(outer, centre, 2);
    std::vector<QVX_Point3d> points;
    for (const auto [cu, cv] : spiral_coefficients) {
        // The factor 2 undoes the halving: the first pair gives −2 halves from the centre, which
        // is `outer`.
        points.push_back(along(centre + cu * u, half, 2.0 * cv));
    }
    points.push_back(centre);
    sink.line(points);
}

void Spring::ring(const QVX_Point3d& axis, const QVX_Point3d& centre, float radius) const {
    const PerpendicularAxes across = perpendicularAxes(axis);
    const QVX_Point3d u = across.u * radius;
    const QVX_Point3d v = across.v * radius;
    // The first corner is repeated as the ninth point to close the octagon.
    sink.line({centre + k * u - k * v, centre + u, centre + k * u + k * v, centre + v, centre - k * u + k * v,
               centre - u, centre - k * u - k * v, centre - v, centre + k * u - k * v});
}

}  // namespace qvx::g::symbols::spring
