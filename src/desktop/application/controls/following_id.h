#pragma once
// The ids of table entries numbered from the entry before them.

#include <limits>
#include <set>
#include <vector>

namespace qvx::qt {

/// The ids of a table's entries, in table order, from the ids they give themselves (`own`): one of 0 or more
/// stands, a negative one asks for the id before + 1 (0 for the first). Past the largest int, where that would
/// wrap to a negative id, and for the entries numbered on from there until one gives its own id, each takes the
/// lowest id of 0 or more that no other entry has, nor will have by numbering on from a given id.
inline std::vector<int> following_ids(const std::vector<int>& own) {
    // Marks the entries that take a free id once every entry numbered from the ids given is known.
    constexpr int free_id = -1;
    std::vector<int> ids;
    std::set<int> taken;
    int previous = -1;
    bool past_largest = false;
    for (const int given : own) {
        if (given >= 0) {
            previous = given;
            past_largest = false;
        } else if (!past_largest && previous < std::numeric_limits<int>::max()) {
            ++previous;
        } else {
            past_largest = true;
        }
        ids.push_back(past_largest ? free_id : previous);
        if (!past_largest) {
            taken.insert(previous);
        }
    }
    int free = 0;
    for (int& id : ids) {
        if (id == free_id) {
            while (taken.count(free) != 0) {
                ++free;
            }
            id = free;
            taken.insert(free);
        }
    }
    return ids;
}

}  // namespace qvx::qt
