#pragma once
// What the spring symbol types share: the record's flags, where the geometry goes, and the coil, spiral and
// ring shapes.

#include <cmath>
#include <cstdint>

#include "qvx/g/symbol_records.h"
#include "symbols/symbol_sink.h"

namespace qvx::g::symbols::spring {

inline constexpr std::uint32_t end_b_own_axes = 0x8;
inline constexpr std::uint32_t bedding_coil_direction = 0x80;
inline constexpr std::uint32_t keep_attributes = 0x20000;
inline constexpr std::uint32_t coil_between_lines = 0x80000;
inline constexpr std::uint32_t frame_given = 0x4;
inline constexpr std::uint32_t box_only = 0x10000;

/// More turns than this in one coil, or more springs than this in one bedding, draw nothing: such counts
/// come only from damaged lengths and spacings.
inline constexpr double most_turns = 10000;
inline constexpr double most_bedding_springs = 10000;

/// The truncated quotient of two record lengths, worked out in single precision as the symbols are drawn
/// (a line of 1 holds 10 springs of spacing 0.1, which the exact quotient of the stored floats would not) and
/// handed on in double, so that a huge or undefined count can be refused before it becomes an int. A dividend
/// beyond the floats (the distance between ends further apart than a float holds) is divided in double.
inline double whole_quotient(double dividend, float divisor) {
    const auto single = static_cast<float>(dividend);
    if (std::isinf(single) && std::isfinite(dividend)) {
        return std::trunc(dividend / divisor);
    }
    return static_cast<double>(std::trunc(single / divisor));
}

/// One spring symbol being drawn.
struct Spring {
    tagFeder& record;
    const SymbolSink& sink;

    bool sets_attributes() const { return !(record.flags & keep_attributes) && !sink.measuring(); }
    void set_line_colour() const;

    /// An octagonal helix of `turns` turns from `start` along `pitch` per turn; nothing beyond most_turns.
    void coil(const QVX_Point3d& start, const QVX_Point3d& pitch, double turns) const;
    /// A spiral around `centre` in the plane of `u` and `v`, ending at the centre.
    void spiral(const QVX_Point3d& centre, const QVX_Point3d& u, const QVX_Point3d& v) const;
    /// The spiral around `centre` whose second axis runs from `outer` to the centre, so that it starts at `outer`;
    /// also where `outer` lies further from the centre than a float holds.
    void spiral_from(const QVX_Point3d& outer, const QVX_Point3d& centre, const QVX_Point3d& u) const;
    /// A closed octagon of `radius` around `centre` perpendicular to `axis`.
    void ring(const QVX_Point3d& axis, const QVX_Point3d& centre, float radius) const;
};

/// Joint symbols at both ends of an element; the springs of an elastic bedding along a line.
int draw_joint_ends(const Spring& spring);
int draw_bedding(const Spring& spring);

}  // namespace qvx::g::symbols::spring
