#pragma once
// The order of schedule rows and the text of their cells.

#include <string>
#include <string_view>
#include <vector>

#include "common_types.h"
#include "table_types.h"

namespace quorvex::model::cad {

/// Natural order of two UTF-8 texts: case-insensitive, runs of digits compared by their value ("A9" before
/// "A10"). Negative, zero or positive.
int compare_natural(std::string_view a, std::string_view b);

/// The order of two cells of one column: NULL first, then numbers (integers and doubles compared as
/// numbers), then texts in natural order, then booleans (false first). Negative, zero or positive.
int compare_cells(const quorvex::Variant& a, const quorvex::Variant& b);

/// One entry of a sort text: a column and its direction.
struct SortKey {
    std::string column;
    bool descending = false;

    /// Whether the key sorts by the column `name`, in any letter case, as the store's SQL reads it.
    bool names(std::string_view name) const;

    bool operator==(const SortKey&) const = default;
};

/// Sorts the rows stably by the keyed columns, in turn, each in its direction (NULL last when descending);
/// keys that name no column, in any letter case, are skipped.
void sort_rows(const std::vector<quorvex::model::table::ColumnSpec>& columns,
               std::vector<quorvex::model::table::Row>& rows, const std::vector<SortKey>& keys);

/// A cell or property value as text: its string, else its double in fixed notation with six decimals
/// (whatever the locale), else its integer, else empty.
std::string variant_text(const quorvex::Variant& value);

/// A double in fixed notation with six decimals, whatever the locale.
std::string fixed_text(double value);

/// The keys of a sort text such as "member, re.mark desc": one for each piece between commas, its first word
/// the column without any table name before a dot ("re.mark" is "mark"), descending when the next word is
/// "desc" in any letter case. Empty pieces are passed over.
std::vector<SortKey> sort_keys(const std::string& sort_text);

}  // namespace quorvex::model::cad
