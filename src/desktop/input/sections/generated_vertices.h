#pragma once

// The vertices that a rounded or chamfered polygon corner left in a section: loading and saving pass over
// them alike.

#include <algorithm>
#include <bit>

#include "qvx/h/sections/section_layouts.h"

namespace qvx::h::sections {

/// A real word that holds exactly 0 (either sign).
inline bool real_is_zero(Word word) {
    return std::bit_cast<float>(word) == 0.0f;
}

/// Follows the vertex records (type 101) of a section: which polygon they belong to (flag word / 256) and
/// which of them are marked as generated.
class GeneratedVertices {
  public:
    /// Takes the flag word of the next vertex; true when it starts another polygon. A polygon whose first
    /// vertex has flag 64 clear marks its vertices by flag 64; one above 99 with flags 1 and 64 by either.
    bool starts_polygon(Word flags) {
        const int polygon = flags / 256;
        if (polygon == polygon_) {
            return false;
        }
        polygon_ = polygon;
        mask_ = (flags & 64) == 0 ? 64 : 0;
        if (polygon > 99 && (flags & 65) == 65) {
            mask_ = 65;
        }
        return true;
    }

    bool marked(Word flags) const { return (flags & mask_) != 0; }

    /// Whether a marked vertex is passed over: one after a corner record (flags 32 or 64) or without radius.
    bool passed_over(Word flags, Word radius) const {
        return marked(flags) && ((previous_flags_ & (32 | 64)) != 0 || real_is_zero(radius));
    }

    /// The vertex is kept: it becomes the previous one.
    void keep(Word flags) { previous_flags_ = flags; }

    int polygon() const { return polygon_; }
    Word mask() const { return mask_; }

  private:
    int polygon_ = -1;
    Word mask_ = 0;
    Word previous_flags_ = 0;
};

/// The kind under which a polygon vertex is entered in the reference table and looked up again: in a generated
/// section (generation mark 1) its polygon's number, at most 99, else the vertex type. A vertex of polygon 0 takes
/// the vertex type too: kind 0 stands for a lookup by name among all items, which takes no turn of the table's
/// sequence, so the next item would be handed the vertex's entries.
inline Word vertex_kind(int generation_mark, int polygon) {
    constexpr Word vertex_type = 101;
    return generation_mark == 1 && polygon != 0 ? std::min(polygon, 99) : vertex_type;
}

}  // namespace qvx::h::sections
