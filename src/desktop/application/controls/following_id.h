#pragma once
// The id of a table entry numbered from the entry before it.

#include <limits>
#include <set>

namespace qvx::qt {

/// `previous` + 1; past the largest int, where that would wrap to a negative id, the lowest id of 0 or more
/// that `taken` lacks.
inline int following_id(int previous, const std::set<int>& taken) {
    if (previous < std::numeric_limits<int>::max()) {
        return previous + 1;
    }
    int id = 0;
    for (auto at = taken.lower_bound(0); at != taken.end() && *at == id; ++at) {
        ++id;
    }
    return id;
}

/// The ids of 0 or more that the entries give themselves.
template <class Entries>
std::set<int> given_ids(const Entries& entries) {
    std::set<int> ids;
    for (const auto& entry : entries) {
        if (entry.nId >= 0) {
            ids.insert(entry.nId);
        }
    }
    return ids;
}

}  // namespace qvx::qt
