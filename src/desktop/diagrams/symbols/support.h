#pragma once
// What the support symbol kinds share: the record's flags, the choice and orientation of the axis a symbol
// is drawn along, and the way a solid is drawn, filled or outlined.

#include <cstdint>
#include <span>

#include "qvx/g/symbol_records.h"
#include "symbols/symbol_sink.h"

namespace qvx::g::symbols::support {

inline constexpr std::uint32_t keep_axis_direction = 0x1;
inline constexpr std::uint32_t reverse_axis = 0x2;
inline constexpr std::uint32_t label_top = 0x4;
inline constexpr std::uint32_t label_base = 0x8;
inline constexpr std::uint32_t label_star = 0x10;
inline constexpr std::uint32_t label_right = 0x20;
inline constexpr std::uint32_t no_reversal_on_preferred = 0x80;
inline constexpr std::uint32_t complete_rule_1 = 0x100;
inline constexpr std::uint32_t complete_rule_2 = 0x200;
inline constexpr std::uint32_t label_left = 0x400;
inline constexpr std::uint32_t filled_solids = 0x10000;
inline constexpr std::uint32_t keep_attributes = 0x20000;
inline constexpr std::uint32_t apply_filter = 0x40000;

inline constexpr std::uint32_t structure_box_given = 0x1;
inline constexpr std::uint32_t local_box_given = 0x2;
inline constexpr std::uint32_t extra_points_given = 0x4;
inline constexpr std::uint32_t box_only = 0x10000;

/// In a group value: all displacements, all rotations, the group-1 marker bit.
inline constexpr int all_displacements = 0x7;
inline constexpr int all_rotations = 0x38;
inline constexpr int everything_held = 0x3F;
inline constexpr int marker_bit = 0x40;

/// One group of held degrees of freedom with the axis set it refers to.
struct Group {
    int value;                ///< the group's bits shifted down
    const QVX_Point3d* axes;  ///< three axis directions
    int number;               ///< 1 or 2
    std::uint32_t flags;      ///< the record's flags as this group is drawn with them
};

/// One support being drawn: the record, where its geometry goes and whether attributes may be set.
struct Support {
    tagAuflager& record;
    const SymbolSink& sink;

    /// True when the symbol may set drawer attributes: neither kept by flag nor measuring.
    bool sets_attributes() const { return !(record.flags & keep_attributes) && !sink.measuring(); }
    void set_line_colour() const;
    /// A solid as a shell (flag 0x10000) or as the outlines of its faces, with the colour it needs.
    void solid(std::span<const QVX_Point3d> points, std::span<const int> faces) const;
};

inline bool holds_displacement(int value, int axis) {
    return (value & (1 << (axis - 1))) != 0;
}
inline bool holds_rotation(int value, int axis) {
    return (value & (8 << (axis - 1))) != 0;
}
/// The axis before `axis` in the cycle 3, 2, 1, 3.
inline int previous_axis(int axis) {
    return axis == 1 ? 3 : axis - 1;
}

/// The axis a symbol of group value `value` is drawn along: the first held axis in the order preferred, previous,
/// the one before, by displacements when any is held and by rotations otherwise; negative for a negative
/// preferred axis in group 1.
int select_symbol_axis(const tagAuflager& record, int value, int group);
/// `axis` (±1 to ±3), reversed when the flags ask for it or when it would point into the structure's box.
int orient_symbol_axis(const tagAuflager& record, int axis, std::uint32_t flags, const QVX_Point3d* axes);

/// Kind 1: solids in space. Kind 2: symbols in the x-y plane.
int draw_solids(const Support& support, const Group& group);
int draw_plan(const Support& support, const Group& group);

/// Thick open rectangle of three sides, and octagonal prism of `axis` length centred on `p`, shared by both kinds.
void draw_bracket(const Support& support, const QVX_Point3d& p, const QVX_Point3d& u, const QVX_Point3d& v);
void draw_pin(const Support& support, const QVX_Point3d& p, const QVX_Point3d& axis, const QVX_Point3d& u,
              const QVX_Point3d& v);

}  // namespace qvx::g::symbols::support
