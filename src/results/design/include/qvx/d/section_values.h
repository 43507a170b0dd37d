#pragma once

// Values of one cross-section from the current QDB (key 9 / section number): its type code, its extent and
// the values derived from its section values and material.

#include <array>
#include <cstdint>
#include <optional>

namespace qvx::d {

/// What `OND_GET_BTYP` answers when it finds no type code.
namespace section_type {
inline constexpr int no_type_record = -1;
inline constexpr int no_section = -2;
}  // namespace section_type

/// Half the extent of a section in its two directions.
struct HalfExtents {
    float first = 0.0f;
    float second = 0.0f;
};

/// The half extents estimated from the area and the moments of inertia about the two directions' normals:
/// √(6 I / A) each, or √|A| where I is not positive. Empty when the area is not positive, or when either half
/// extent is beyond a float (a damaged or degenerate section).
std::optional<HalfExtents> estimated_half_extents(float area, float inertia_first, float inertia_second);

/// The section's type code (from its record of kind 90, sub-kind 4), or one of `section_type`.
void OND_GET_BTYP(int section, int& type);

/// The extent of a section: words 11 and 12 of its values record as stored (the centroid), then the lower and
/// upper bounds in its first and its second direction.
struct SectionExtent {
    std::array<std::int32_t, 2> centroid_words{};
    float lower_first = 0.0f;
    float upper_first = 0.0f;
    float lower_second = 0.0f;
    float upper_second = 0.0f;
};
static_assert(sizeof(SectionExtent) == 24);

/// The extent from the section's extent record; without one, bounds of ±√(6 I / A) from the values record
/// (±√|A| where a moment of inertia is not positive, none where A is not). All zero for a missing section.
void OND_GETEXT(int section, SectionExtent& extent);

/// A value of the section by item: 1 to 9 its values from the area on, 10 to 20 products with its material
/// (weight, stiffnesses) and the distances of its shear centre from its centroid. 0 for a missing section,
/// -99999 for an item outside 1 to 20 or a values record longer than it can read.
void OND_GETVAL(int section, int item, float& value);

}  // namespace qvx::d
