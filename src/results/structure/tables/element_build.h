#pragma once

// The build that every element table shares: the slot, the up-to-date check, the release, the room for the
// count and the restored mapping; each kind brings its record key, texts and the reading of its records.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <initializer_list>
#include <new>
#include <optional>
#include <span>
#include <vector>

#include "../system/slot_database.h"
#include "qvx/d/structure/section_reader.h"
#include "qvx/d/structure/system_table.h"
#include "qvx/q/core_calls.h"

namespace qvx::d::structure {

inline void report(int number, const char* text, std::initializer_list<int> values) {
    const std::vector<int> words(values);
    q::CORE_MESSAGE(number, text, words);
}

/// The coordinates of node `node`, when the slot's node tables hold it.
std::optional<std::array<float, 3>> node_point(const C_SYSTEM& system, int node);

/// The points of the nodes, or empty when one of them has none.
std::optional<std::vector<std::array<float, 3>>> node_points(const C_SYSTEM& system, std::span<const int> nodes);

/// Enters the element's search cube into the slot's octree as the item (kind, position).
void insert_into_octree(C_SYSTEM& system, int item_kind, std::size_t position, const C_ELEMENT& element);
/// Takes every item of `item_kind` out of the slot's octree, so that a table built anew enters its elements
/// once and none of the old table's stays behind.
void remove_from_octree(C_SYSTEM& system, int item_kind);

inline constexpr int quad_octree_bit = 4;
inline constexpr int brick_octree_bit = 8;

/// The search cube of a quad (three corners for a triangle), widened by its thickness along the normal, and of
/// a brick or tetrahedron; false, with `R` and `XM` 0, without node tables or when a corner has no position.
bool quad_search_cube(const C_SYSTEM& system, C_QUAD& element);
bool brick_search_cube(const C_SYSTEM& system, C_BRIC& element);

/// What one build of a table works with.
struct BuildState {
    int slot = 0;
    int count = 0;  ///< as asked; the table has room for |count| elements at most
    int last_section = 0;
    SectionExtents extents{};
    bool into_octree = false;  ///< the elements enter the slot's octree; only a build that asks for it
};

/// The extents of `section`, read only when it is not the section read last; zeros for a section whose
/// extents cannot be read (one of fewer than two records, or none), so that it never keeps another's.
inline const SectionExtents& section_extents(BuildState& build, int section) {
    if (section != build.last_section) {
        build.last_section = section;
        build.extents.fill(0);
        QDB_SECT_GET_EXTENT(build.slot, section, build.extents);
    }
    return build.extents;
}

/// What a kind's build needs to know of it.
template <class Element>
struct KindTraits {
    ElementKind kind;
    q::Key key;
    int record_words;
    const char* routine;     ///< named when the table cannot be allocated
    const char* check_text;  ///< reported with an element beyond the count
    std::vector<Element> C_SYSTEM::*array;
    /// Reads the key's records into the empty table of `room` elements.
    void (*read)(C_SYSTEM&, const KindTraits&, int room, BuildState&);
    int octree_bit = 0;
    bool negative_count_allocates = false;  ///< a negative count -n still makes room for n
};

struct RestoreMapping {
    ~RestoreMapping() { map_current_system(); }
};

/// Maps `system`, when one is given, for the scope and the current system again at its end; without a system
/// the mapping is left as it is.
class ScopedMapping {
  public:
    explicit ScopedMapping(std::optional<int> system) : restore_(system.has_value()) {
        if (system) {
            QDB_MAP(system);
        }
    }
    ~ScopedMapping() {
        if (restore_) {
            map_current_system();
        }
    }
    ScopedMapping(const ScopedMapping&) = delete;
    ScopedMapping& operator=(const ScopedMapping&) = delete;

  private:
    bool restore_;
};

/// Empties the kind's table and makes room for `room` elements, but for no more than the kind's records in the
/// database of `slot`: a count from a damaged group record asks for no memory that no element will fill. False,
/// reported, when there is no memory.
template <class Element>
bool make_room(std::vector<Element>& elements, const KindTraits<Element>& traits, int slot, std::int64_t room) {
    elements.clear();
    elements.shrink_to_fit();
    const std::size_t held = slot_record_count(slot, traits.key);
    const std::size_t reserved = std::min(static_cast<std::size_t>(std::max<std::int64_t>(room, 0)), held);
    try {
        elements.reserve(reserved);
    } catch (const std::exception&) {
        // No memory, or more elements than a vector can hold (std::length_error).
        const std::int64_t words = static_cast<std::int64_t>(reserved) * traits.record_words;
        report(10901, traits.routine, {static_cast<int>(std::min<std::int64_t>(words, INT_MAX))});
        return false;
    }
    return true;
}

/// Builds, keeps or releases the kind's table of `system_index` (the current system when absent) and maps the
/// current system again. Answers the current system's index.
template <class Element>
int build_elements(const KindTraits<Element>& traits, std::optional<int> count, std::optional<int> system_index,
                   bool octree) {
    const RestoreMapping restore;
    const int slot = system_index ? QDB_MAP(system_index) : ICUR_SYST();
    if (slot < 0 || slot >= system_slot_count) {
        return mapped_index();
    }
    C_SYSTEM& system = system_slot(slot);
    std::vector<Element>& elements = system.*traits.array;
    const ElementBlock& block = system.block(traits.kind);
    const int wanted = count.value_or(block.count);
    if (!elements.empty() && wanted >= 1 && slot_key_stamp(slot, traits.key) == block.stamp &&
        elements.size() >= static_cast<std::size_t>(wanted)) {
        return ICUR_SYST();
    }
    elements.clear();
    elements.shrink_to_fit();
    if (wanted == 0) {
        return ICUR_SYST();
    }
    // The magnitude of the lowest integer lies beyond the ints the readers count in: they take every record.
    const int room = static_cast<int>(std::min<std::int64_t>(
        traits.negative_count_allocates ? std::abs(std::int64_t{wanted}) : std::max(wanted, 0), INT_MAX));
    if (!make_room(elements, traits, slot, room)) {
        return ICUR_SYST();
    }
    // The kind's bit stays from an earlier build; only a build that asks inserts, so a rebuild without the
    // octree does not enter its elements a second time.
    const bool into_octree = octree && traits.octree_bit != 0 && system.IOCT > 0;
    if (into_octree) {
        remove_from_octree(system, traits.octree_bit);
        system.IOCT |= traits.octree_bit;
    }
    system.block(traits.kind).stamp = slot_key_stamp(slot, traits.key);
    BuildState build{slot, wanted};
    build.into_octree = into_octree;
    traits.read(system, traits, room, build);
    system.block(traits.kind).count = static_cast<int>(elements.size());
    return ICUR_SYST();
}

}  // namespace qvx::d::structure
