// Pairs of key columns and column look-up.

#include "views/view_pairs.h"

#include <algorithm>

namespace qvx::dbo::views {

bool same_pairs(const DBO_ColumnPairs& a, const DBO_ColumnPairs& b) {
    // The sizes are compared first because std::equal takes its length from a and would run past
    // the end of a shorter b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
               return x.first.matches(y.first) && x.second.matches(y.second);
           });
}

const QVX_DBO_ColumnProp* find_column(const QVX_DBO_Result::ColumnMap& columns, const strcColumnId& id,
                                      bool preferVisible) {
    if (preferVisible && !id.result) {
        for (const auto& [column_id, column] : columns) {
            if (column_id.itemId == id.itemId && column && column->isVisible()) {
                return column;
            }
        }
    }
    // Also reached when the item has no visible column, so a hidden one can still be the answer.
    const auto found = columns.find(id);
    return found == columns.end() ? nullptr : found->second;
}

QVX_DBO_ColumnProp hidden(const QVX_DBO_ColumnProp& column) {
    QVX_DBO_ColumnProp copy(column);
    const int order = column.getOutputOrder();
    if (order >= 0) {
        // 3 becomes -3; 0 has no negative and becomes -1, as 1 does, so the old order cannot
        // always be read back.
        copy.setOutputOrder(order == 0 ? -1 : -order);
    }
    return copy;
}

}  // namespace qvx::dbo::views
