// Action groups by the base index of an action.

#include "action_group.h"

#include <algorithm>
#include <array>

namespace qvx::d {
namespace {

// Sorts an action into a group by its base index and adds the group number, times 16, to the class
// word, which keeps the class in the low bits. Indices in no list, and accidental or earthquake
// actions whose option bit is off, fall through to a choice between permanent and variable.
constexpr int group_step = 16;
constexpr int permanent = 1 * group_step;
constexpr int prestress = 2 * group_step;
constexpr int variable = 3 * group_step;
constexpr int accidental = 4 * group_step;
constexpr int earthquake = 5 * group_step;
constexpr int accidental_option = 2;
constexpr int earthquake_option = 4;

template <std::size_t size>
bool among(int index, const std::array<int, size>& indices) {
    return std::find(indices.begin(), indices.end(), index) != indices.end();
}

}  // namespace

// The group is added, not set, so the record must not have one yet: class 2 becomes 50 as
// variable, but a second call could make it 98, which reads as group 6.
void assign_group(int index, ActionRecord& record) {
    constexpr std::array<int, 3> general{1, 17, 33};
    constexpr std::array<int, 10> permanent_actions{2, 3, 4, 18, 19, 20, 34, 35, 36, 11};
    constexpr std::array<int, 6> prestress_actions{5, 6, 21, 22, 37, 38};
    constexpr std::array<int, 3> accidental_actions{14, 30, 46};
    constexpr std::array<int, 3> earthquake_actions{16, 32, 48};
    if (among(index, general)) {
        // These general entries keep their class word without a group.
        return;
    }
    const int options = combination_state().extra_groups;
    if (among(index, permanent_actions)) {
        record.class_group += permanent;
    } else if (among(index, prestress_actions)) {
        record.class_group += prestress;
    } else if (among(index, accidental_actions) && (options & accidental_option) != 0) {
        record.class_group += accidental;
    } else if (among(index, earthquake_actions) && (options & earthquake_option) != 0) {
        record.class_group += earthquake;
    }
    // Still below 16 means that no group was added above. Class 0 with psi2 of 1 becomes 16,
    // permanent; class 2 becomes 50, variable.
    if (record.class_group < group_step) {
        const bool fixed_class = (record.class_group & 7) == 0;
        record.class_group += fixed_class && record.psi2 == 1.0f ? permanent : variable;
    }
}

}  // namespace qvx::d
