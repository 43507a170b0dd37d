#pragma once
// The cells of a row that the schedule tables compute with. Other programs may rewrite them by plain SQL, so
// a cell of another storage type, or an empty one where SQLite keeps a NaN, fails naming the bar rather than
// counting as 0 or as no material.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "lua_sandbox.h"
#include "schedule_types.h"
#include "table_types.h"

namespace quorvex::model::cad {

/// The largest number of bars that a schedule adds up and shows with every digit.
constexpr std::int64_t largest_bar_count = largest_shown_whole_number;

/// The number of bars in `cell`: a whole number from -largest_bar_count to largest_bar_count, stored as an integer
/// or a real. Throws std::runtime_error naming `bar` for an empty cell, a fraction, a text, a blob or a larger
/// number.
std::int64_t stored_bar_count(const quorvex::Variant& cell, const Rebar& bar);

/// The finite number in `cell`, the bar's `what` ("length", "diameter"). Throws std::runtime_error naming `bar`
/// for an empty cell, a text, a blob or a number that is not finite.
double stored_number(const quorvex::Variant& cell, const Rebar& bar, const char* what);

/// Whether `cell` holds nothing at all, as a column left NULL.
bool is_empty(const quorvex::Variant& cell);

/// Whether `cell` holds something, but no finite number: a text, a blob, a truth value or an infinity.
bool holds_no_finite_number(const quorvex::Variant& cell);

/// The numbers of a stored record behind the number columns that the store fills from it, by column name; none
/// for a field the record leaves out (a leg that does not apply). SQLite keeps a NaN as NULL, so only the record
/// tells an empty cell that lost a NaN from one that holds nothing.
using RecordNumbers = std::map<std::string, std::optional<double>>;

/// The legs, mandrels, sizes and weights of the stored records, by the columns the store writes them into.
RecordNumbers record_numbers(const Rebar& bar);
RecordNumbers record_numbers(const Fabric& fabric);

/// Throws std::runtime_error naming `subject` ("fabric 'F1'") where a number cell of `row`, which another program
/// may have rewritten by plain SQL, holds an infinity that the table would show as "inf", or, in a column declared
/// to hold numbers, a text that is no number or a blob, which it would show as they stand; and where an empty
/// cell stands for a number of `kept`, the row's stored record, that is not finite ("nan"), which it would show as
/// a value that does not apply. `words` names columns in the words of the record ("total_length" as "length"),
/// others are "value of <column>". An empty cell with nothing behind it shows nothing, as an empty text does.
void require_finite_cells(const std::vector<quorvex::model::table::ColumnSpec>& columns,
                          const quorvex::model::table::Row& row, const std::string& subject,
                          const std::map<std::string, std::string>& words = {}, const RecordNumbers& kept = {});

/// Throws std::runtime_error naming `subject` ("The fabric 'F1' has no weight.") where the cell of a column of
/// `words` is empty: the row's weight is made from it, so another program's NULL is no value that does not apply.
void require_present_cells(const std::vector<quorvex::model::table::ColumnSpec>& columns,
                           const quorvex::model::table::Row& row, const std::string& subject,
                           const std::map<std::string, std::string>& words);

/// Throws std::runtime_error naming `subject` ("The fabric 'F1' has a number of pieces that is no whole number
/// within ±9007199254740992: 2.5.") where the cell of a column of `words`, a count, holds anything but a whole number
/// from -largest_bar_count to largest_bar_count, as a bar's number of bars must be. Empty cells are left to
/// require_present_cells().
void require_whole_counts(const std::vector<quorvex::model::table::ColumnSpec>& columns,
                          const quorvex::model::table::Row& row, const std::string& subject,
                          const std::map<std::string, std::string>& words);

/// Throws std::runtime_error naming `subject` ("bar 'L5'", "project") where one of its `properties` holds a number
/// that is not finite, which a schedule would show as "nan" or "inf".
void require_finite_properties(const std::map<std::string, quorvex::Variant>& properties, const std::string& subject);

/// Throws std::runtime_error naming the row where a column of `row` that copies a field of `record`, the row's
/// stored Rebar, Fabric or BarSpacer, holds another value (quorvex/cad_project/stored_copies.h). Columns the
/// query did not select are not compared.
template <typename Record>
void require_row_copies(const std::vector<quorvex::model::table::ColumnSpec>& columns,
                        const quorvex::model::table::Row& row, const Record& record);

/// The bar as messages name it: "bar '2.a'".
std::string named_bar(const Rebar& bar);

/// The material id in `cell`; none for an empty cell. Throws std::runtime_error naming `subject` ("bar '2.a'")
/// for a value that cannot be the id of a material: a number beyond 32 bits, a fraction, a text or a blob.
std::optional<std::int32_t> stored_material_id(const quorvex::Variant& cell, const std::string& subject);

/// Throws std::runtime_error naming `subject` where the material id in `cell` is not empty and either cannot be
/// one or, as `found` says, names no material of the project.
void require_known_material(const quorvex::Variant& cell, bool found, const std::string& subject);

}  // namespace quorvex::model::cad
