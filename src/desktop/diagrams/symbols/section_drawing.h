#pragma once
// What the outline and the solid drawing of cross-sections share: the placement of a section in space and the
// faces of its plates.

#include <array>

#include "qvx/g/symbol_records.h"
#include "symbols/section_store.h"

class CQvxBaseDraw;

namespace qvx::g::symbols::section {

inline constexpr int to_reference_point = 0x1;
inline constexpr int add_offset = 0x2;
inline constexpr int plates_as_slabs = 0x4;
inline constexpr int member_axis = 0x8;
inline constexpr int rgb_fill = 0x10;
inline constexpr int fixed_circles = 0x10000;
inline constexpr int keep_attributes = 0x20000;
inline constexpr int apply_placement_c = 0x4;
inline constexpr int box_only = 0x10000;

/// The placement of `shape` with `placement` at `position`: the section point (y, z), scaled, goes to
/// y·r1 + z·r2 + t. The shift to the reference point and by the offset is scaled as the section is, so that
/// the reference point lands at `position` whatever the scales.
QVX_Trans place(const tagSectionVisualize& record, const QVX_Trans& placement, const QVX_Point3d& position,
                const SectionShape& shape);

/// The section point (y, z) scaled by the record and placed.
QVX_Point3d placed(const tagSectionVisualize& record, const QVX_Trans& placement, float y, float z);

/// The scaled offset from the centre line of `plate` to one of its faces: half its thickness across the line,
/// both scaled as the section's coordinates are, so that a plate keeps its thickness in the scaled section.
/// (0, 0) for a plate of no length.
std::array<float, 2> plate_face_offset(const tagSectionVisualize& record, const SectionPlate& plate);

/// Mode 0: the solid from section A to section B.
int draw_solid(tagSectionVisualize& record, CQvxBaseDraw& drawer);

}  // namespace qvx::g::symbols::section
