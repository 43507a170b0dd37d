/*
 * Looks up the on/off state of groups and of the kinds within them. The queries search without
 * inserting, so asking about an unknown group leaves the data unchanged.
 */
#include "qvx/h/group_data.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr const char* missing_key = "invalid map<K, T> key";

}  // namespace

QVX_H_GroupData& QVX_H_GroupDataInformation::at(int group) {
    const auto found = find(group);
    if (found == end()) throw std::out_of_range(missing_key);
    return found->second;
}

const QVX_H_GroupData& QVX_H_GroupDataInformation::at(int group) const {
    const auto found = find(group);
    if (found == end()) throw std::out_of_range(missing_key);
    return found->second;
}

// An unknown group is off, but a known group without any kinds is on, because all_of holds for an
// empty range.
bool QVX_H_GroupDataInformation::isGroupOn(int group) const {
    const auto found = find(group);
    if (found == end()) return false;
    const auto& types = found->second.types;
    return std::all_of(types.begin(), types.end(), [](const auto& kind) { return kind.second; });
}

bool QVX_H_GroupDataInformation::isTypeInGroupOn(int group, int kind) const {
    const auto found = find(group);
    if (found == end()) return false;
    const auto state = found->second.types.find(kind);
    return state != found->second.types.end() && state->second;
}

// Groups lacking the kind are ignored, so a kind found nowhere counts as on.
bool QVX_H_GroupDataInformation::isTypeOn(int kind) const {
    return std::none_of(begin(), end(), [kind](const auto& entry) {
        const auto state = entry.second.types.find(kind);
        return state != entry.second.types.end() && !state->second;
    });
}
