#pragma once
// A bar's, fabric's or bar spacer's row keeps most fields of its record a second time, in columns the store fills
// from the record when it adds the row (with bind_copies()). Readers show and sum the columns and the record side by
// side, so a row whose columns and record no longer say the same (changed by another program, or a record of another
// kind or of nothing but default values written into `raw`) would show one bar and weigh another. Every reader of these
// rows compares them with require_same_copies() and refuses such a row.
//
// Compared are the columns that copy a field of the record, a bar's `material_id` among them: the BVBS export takes
// a bar's material from the record, a schedule from the column. Not compared: `id`, which the row alone says, and the
// references that only the column serves (`rev_id`, `sheet_id`, `fabric_type_id`, the end treatments), which SQLite
// itself rewrites when a referred row's id changes or the row goes. A field without a column (hooks, geometry,
// properties, a fabric's type) has nothing to be compared with.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cad_types.h"

namespace qvx::store {
class Statement;
}

namespace quorvex::model::cad {

/// One stored cell as a copy is compared with it. A blob's bytes count as a text.
struct StoredCell {
    enum class Kind { empty, number, text };
    Kind kind = Kind::empty;
    double number = 0;
    std::string text;
};

/// The cell of the row being read in the column of this name; none where the reader did not read that column,
/// which is then not compared.
using StoredCells = std::function<std::optional<StoredCell>(std::string_view column)>;

/// A cell of a raw query's answer. An integer beyond 2^53, which the answer holds as its digits, is a text.
StoredCell stored_cell(const quorvex::Variant& cell);

/// The cell in `column` of the row `statement` stands on, read as a raw query's answer reads it.
StoredCell stored_cell(const qvx::store::Statement& statement, int column);

/// The columns that copy fields of a `Record` (Rebar, Fabric or BarSpacer), for a reader to select and the store to
/// write.
template <typename Record>
const std::vector<std::string_view>& copied_columns();

/// Binds the columns of copied_columns() in their order, the first to placeholder `first`, each to the record's
/// field: NULL for a field the record leaves out. Texts are bound in place: the record must outlive the statement's
/// run.
template <typename Record>
void bind_copies(qvx::store::Statement& statement, int first, const Record& record);

/// Throws std::runtime_error naming the row by the mark its columns hold ("The stored bar '2.a' is damaged: its
/// column total_bars holds 4 where its record holds 3.") where a column of copied_columns() holds another value
/// than the record's field. Numbers compare by value, whatever SQLite type holds them (3 and 3.0 are one); a field
/// the record leaves out, and a NaN, which SQLite keeps as NULL, must be an empty column; a text must be the same
/// bytes.
template <typename Record>
void require_same_copies(const Record& record, const StoredCells& cells);

/// `text` as a message quotes it: one longer than 60 bytes cut at a character's start, with its length in bytes.
std::string quoted_text(const std::string& text);

}  // namespace quorvex::model::cad
