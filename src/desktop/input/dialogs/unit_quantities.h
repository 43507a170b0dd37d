#pragma once
// The quantities of the unit selection dialog, tab by tab, and the names of the ten unit sets.

#include <array>
#include <span>

namespace qvx::h::dialogs {

/// One row of a tab: a unit kind with its key and label. Rows follow one another from 0 within their column
/// block unless `row` places them.
struct UnitQuantity {
    int tab;
    int block;  ///< 0 the first column, 1 the second
    int kind;
    const char* key;
    const char* label;  ///< translated in the context "QVX_H_DimensionsDialog"
    int row = -1;
};

struct UnitTab {
    const char* title;
    int stretch_row;
};

/// The eight tabs, in order.
std::span<const UnitTab> unitTabs();
/// The 102 quantities, by tab and block in row order.
std::span<const UnitQuantity> unitQuantities();
/// The names of the unit sets 0 to 9, untranslated.
const std::array<const char*, 10>& unitSetNames();

}  // namespace qvx::h::dialogs
