#pragma once

// What the append and join views share: their pairs of key columns and finding a column of a view.

#include <map>
#include <optional>

#include "qvx/dbo/column_compare.h"
#include "qvx/dbo/result.h"

namespace qvx::dbo::views {

/// Whether two pair sets hold matching column ids in the same order.
bool same_pairs(const DBO_ColumnPairs& a, const DBO_ColumnPairs& b);

/// The column of `id` among `columns` by the column-id order (an id without a view matches its item in any
/// view); with `preferVisible`, an id without a view takes the first visible column of its item first.
const QVX_DBO_ColumnProp* find_column(const QVX_DBO_Result::ColumnMap& columns, const strcColumnId& id,
                                      bool preferVisible);

/// A copy of `column` that is hidden: output order -o, or -1 for 0; a hidden column keeps its order.
QVX_DBO_ColumnProp hidden(const QVX_DBO_ColumnProp& column);

/// A key column of a join: the master's and the slave's column, copied at the build.
struct KeyColumns {
    QVX_DBO_ColumnProp master;
    QVX_DBO_ColumnProp slave;
};

}  // namespace qvx::dbo::views
