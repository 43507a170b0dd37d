#pragma once

// The action group of an action record: bits 4 to 7 of its class word.

#include "qvx/d/actions.h"

namespace qvx::d {

/// The group of `record` (1 permanent, 2 prestress, 3 variable, 4 accidental, 5 earthquake); 0 none yet.
inline int group_of(const ActionRecord& record) {
    return (record.class_group >> 4) & 15;
}

/// Adds the group of table entry `index` (the base index of the action) to the class word of `record`.
void assign_group(int index, ActionRecord& record);

}  // namespace qvx::d
