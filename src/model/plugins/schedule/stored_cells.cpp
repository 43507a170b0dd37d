/*
 * Reads cells of stored rows as numbers, counts and material ids, and fails with a message naming
 * the record where a cell cannot be read so. Functions for a single cell return its value or
 * throw; functions for a whole row return nothing and throw at the first bad cell. A row check may
 * be given the numbers of the stored record from record_numbers(), because an empty cell alone
 * cannot tell a lost NaN from a value left out. No state is kept between calls.
 */
#include "stored_cells.h"

#include <quorvex/cad_project/stored_copies.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include "generate_table.h"
#include "schedule_query.h"

namespace quorvex::model::cad {
namespace {

// A stored value as a message quotes it: a real in its shortest exact form, so that 1e-300 is not shown as 0.
std::string stored_text(const quorvex::Variant& cell) {
    if (cell.value_string)
        return quoted_text(*cell.value_string);
    if (cell.value_int32)
        return std::to_string(*cell.value_int32);
    if (cell.value_double) {
        // The shortest exact form of a double takes at most 24 characters, as in
        // -2.2250738585072014e-308, so 32 suffice and the error code of to_chars needs no test.
        char digits[32];
        const auto end = std::to_chars(digits, digits + sizeof digits, *cell.value_double).ptr;
        return std::string(digits, end);
    }
    // A blob or a truth value has no text here, so a message that quotes one ends in ": .".
    return {};
}

// The failure of a cell that holds no `what` of `subject`, where `expected` says what it must be.
[[noreturn]] void refuse(const std::string& subject, const std::string& what, const std::string& expected,
                         const quorvex::Variant& cell) {
    const std::string named = "The " + subject + " has ";
    // Emptiness is tested first, so `expected` plays no part for an empty cell: it gives "The bar
    // '2.a' has no length.", an infinity "The bar '2.a' has a length that is no number: inf.".
    if (is_empty(cell))
        throw std::runtime_error(named + "no " + what + ".");
    throw std::runtime_error(named + "a " + what + " that is " + expected + ": " + stored_text(cell) + ".");
}

[[noreturn]] void throw_unknown_material(const quorvex::Variant& cell, const std::string& subject) {
    throw std::runtime_error("The " + subject +
                             " has a material id that is no material of the project: " + stored_text(cell) + ".");
}

}  // namespace

namespace {

// The whole number in `cell` within the counts a schedule shows; none for anything else.
std::optional<std::int64_t> whole_count(const quorvex::Variant& cell) {
    // Every 32-bit integer lies far within the bound, so only the real has to be tested against
    // it.
    if (cell.value_int32)
        return *cell.value_int32;
    if (cell.value_double) {
        const double count = *cell.value_double;
        // The cast is undefined for a real beyond 64 bits, so the bound must be tested before it.
        // A NaN fails the first test, as it equals nothing; an infinity equals its own truncation
        // and fails the second. 12.0 gives 12, 2.5 gives none.
        if (std::trunc(count) == count && std::fabs(count) <= static_cast<double>(largest_bar_count))
            return static_cast<std::int64_t>(count);
    }
    return std::nullopt;
}

[[noreturn]] void refuse_count(const std::string& subject, const std::string& what, const quorvex::Variant& cell) {
    refuse(subject, what, "no whole number within ±" + std::to_string(largest_bar_count), cell);
}

}  // namespace

std::int64_t stored_bar_count(const quorvex::Variant& cell, const Rebar& bar) {
    if (const auto count = whole_count(cell))
        return *count;
    // refuse_count() never returns, so no return value is needed after it.
    refuse_count(named_bar(bar), "number of bars", cell);
}

double stored_number(const quorvex::Variant& cell, const Rebar& bar, const char* what) {
    if (cell.value_int32)
        return *cell.value_int32;
    // A NaN or an infinity falls through to the refusal, together with texts, blobs and empty
    // cells.
    if (cell.value_double && std::isfinite(*cell.value_double))
        return *cell.value_double;
    refuse(named_bar(bar), what, "no number", cell);
}

bool is_empty(const quorvex::Variant& cell) {
    return !cell.value_int32 && !cell.value_double && !cell.value_string && !cell.value_blob && !cell.bool_;
}

bool holds_no_finite_number(const quorvex::Variant& cell) {
    return !is_empty(cell) && !cell.value_int32 && !(cell.value_double && std::isfinite(*cell.value_double));
}

namespace {

// Whether a cell of `column` would be shown as a number it does not hold: an infinity, or, in a column declared to hold
// numbers, a text SQLite could not read as one ("12abc", "-inf") or a blob. An empty text or blob shows empty. A
// material id is refused as no material of the project, by the material's own check.
bool holds_damaged_number(const quorvex::model::table::ColumnSpec& column, const quorvex::Variant& cell) {
    // A real is judged by its finiteness whatever the column, so an infinity in a text column is
    // caught too. A fraction in a column of counts passes here and is left to
    // require_whole_counts().
    if (cell.value_double)
        return !std::isfinite(*cell.value_double);
    const bool of_numbers =
        (column.data_type == quorvex::kDouble || column.data_type == quorvex::kInt32) && column.name != "material_id";
    return of_numbers &&
           ((cell.value_string && !cell.value_string->empty()) || (cell.value_blob && !cell.value_blob->empty()));
}

// The number of `kept` that an empty cell of `column` stands for, where it is not finite.
std::optional<quorvex::Variant> lost_number(const RecordNumbers& kept, const std::string& column,
                                            const quorvex::Variant& cell) {
    const auto number = kept.find(column);
    // An unlisted column and a leg that does not apply both mean that nothing was lost. Only a
    // number that is there and is not finite is returned, so that the message can quote it in
    // place of the empty cell.
    if (!is_empty(cell) || number == kept.end() || !number->second || std::isfinite(*number->second))
        return std::nullopt;
    quorvex::Variant lost;
    lost.value_double = *number->second;
    return lost;
}

std::string column_words(const std::map<std::string, std::string>& words, const std::string& column) {
    const auto word = words.find(column);
    return word != words.end() ? word->second : "value of " + column;
}

void add_parameters(RecordNumbers& numbers, const RebarParams& legs, const std::string& suffix) {
    const std::pair<const char*, const bond::nullable<double>*> columns[] = {
        {"A", &legs.a}, {"B", &legs.b}, {"C", &legs.c}, {"D", &legs.d}, {"E", &legs.e}, {"F", &legs.f}, {"R", &legs.r}};
    // The suffix turns "A" into "A_rounded". A leg that is null still gets its key, with none
    // behind it, which lost_number() reads as nothing lost.
    for (const auto& [column, leg] : columns)
        numbers[column + suffix] = *leg ? std::optional(leg->value()) : std::nullopt;
}

}  // namespace

RecordNumbers record_numbers(const Rebar& bar) {
    // The keys must match the column names exactly: lost_number() looks a cell up by the name of
    // its column, and a misspelt key would let a lost NaN pass as an empty value.
    RecordNumbers numbers = {
        {"total_length", bar.total_length},
        {"bar_diameter", bar.bar_diameter},
        {"standard_bend_diameter", bar.standard_bend_diameter},
        {"hook_bend_diameter", bar.hook_bend_diameter ? std::optional(bar.hook_bend_diameter.value()) : std::nullopt},
        {"bartype_mass_per_length", bar.bar_type_mass_per_length},
    };
    add_parameters(numbers, bar.parameters_exact, "");
    add_parameters(numbers, bar.parameters_rounded, "_rounded");
    return numbers;
}

RecordNumbers record_numbers(const Fabric& fabric) {
    RecordNumbers numbers = {
        {"length", fabric.length},
        {"width", fabric.width},
        {"standard_bend_diameter", fabric.standard_bend_diameter},
        {"fabric_weight", fabric.fabric_weight},
    };
    add_parameters(numbers, fabric.parameters_exact, "");
    add_parameters(numbers, fabric.parameters_rounded, "_rounded");
    return numbers;
}

void require_finite_cells(const std::vector<quorvex::model::table::ColumnSpec>& columns,
                          const quorvex::model::table::Row& row, const std::string& subject,
                          const std::map<std::string, std::string>& words, const RecordNumbers& kept) {
    // Cells and columns are paired by position, so the loop ends with the shorter of the two.
    for (std::size_t i = 0; i < row.cells.size() && i < columns.size(); ++i) {
        const auto& cell = row.cells[i];
        if (holds_damaged_number(columns[i], cell))
            refuse(subject, column_words(words, columns[i].name), "no number", cell);
        // The two checks cannot both hold: the first needs a cell that holds something, this one
        // an empty cell. The lost number is quoted, since the cell has nothing to show.
        if (const auto lost = lost_number(kept, columns[i].name, cell))
            refuse(subject, column_words(words, columns[i].name), "no number", *lost);
    }
}

void require_present_cells(const std::vector<quorvex::model::table::ColumnSpec>& columns,
                           const quorvex::model::table::Row& row, const std::string& subject,
                           const std::map<std::string, std::string>& words) {
    // The words are walked in the order of the map, so of several empty cells the one whose column
    // name sorts first is reported.
    for (const auto& [column, word] : words) {
        const auto index = find_column(columns, column);
        // A column the query did not select is passed over, but a selected one beyond the end of
        // the row counts as empty.
        if (index && (*index >= row.cells.size() || is_empty(row.cells[*index])))
            refuse(subject, word, "no number", quorvex::Variant{});
    }
}

void require_whole_counts(const std::vector<quorvex::model::table::ColumnSpec>& columns,
                          const quorvex::model::table::Row& row, const std::string& subject,
                          const std::map<std::string, std::string>& words) {
    for (const auto& [column, word] : words) {
        const auto index = find_column(columns, column);
        // 2 and 2.0 pass; 2.5, the text "2" and a real beyond the bound are refused.
        if (index && *index < row.cells.size() && !is_empty(row.cells[*index]) && !whole_count(row.cells[*index]))
            refuse_count(subject, word, row.cells[*index]);
    }
}

void require_finite_properties(const std::map<std::string, quorvex::Variant>& properties, const std::string& subject) {
    // Only a real can be NaN or infinite, so values of other types pass unread.
    for (const auto& [key, value] : properties)
        if (value.value_double && !std::isfinite(*value.value_double))
            refuse(subject, "property '" + key + "'", "no number", value);
}

std::string named_bar(const Rebar& bar) {
    return "bar '" + entire_mark(bar) + "'";
}

std::optional<std::int32_t> stored_material_id(const quorvex::Variant& cell, const std::string& subject) {
    if (cell.value_int32)
        return *cell.value_int32;
    if (is_empty(cell))
        return std::nullopt;
    // What is left here is neither an integer nor empty. Even 3.0 stored as a real is refused,
    // although its value is whole.
    throw_unknown_material(cell, subject);
}

void require_known_material(const quorvex::Variant& cell, bool found, const std::string& subject) {
    // With `found` true the cell is not looked at. Otherwise stored_material_id() throws by itself
    // for a value that can be no id and gives none for an empty cell, which passes. An id of 0
    // counts as an id, as the test is on the optional and not on its number.
    if (!found && stored_material_id(cell, subject))
        throw_unknown_material(cell, subject);
}

template <typename Record>
void require_row_copies(const std::vector<quorvex::model::table::ColumnSpec>& columns,
                        const quorvex::model::table::Row& row, const Record& record) {
    // The comparison asks for columns by name and this function answers from the row. None means
    // that the row has no such column, which is not the same as a column with an empty cell.
    require_same_copies(record, [&](std::string_view name) -> std::optional<StoredCell> {
        const auto index = find_column(columns, std::string(name));
        if (!index || *index >= row.cells.size())
            return std::nullopt;
        return stored_cell(row.cells[*index]);
    });
}

// The body of the template stands in this file alone, so other files can link only the record
// types instantiated here; a further type needs a line of its own.
template void require_row_copies(const std::vector<quorvex::model::table::ColumnSpec>&,
                                 const quorvex::model::table::Row&, const Rebar&);
template void require_row_copies(const std::vector<quorvex::model::table::ColumnSpec>&,
                                 const quorvex::model::table::Row&, const Fabric&);
template void require_row_copies(const std::vector<quorvex::model::table::ColumnSpec>&,
                                 const quorvex::model::table::Row&, const BarSpacer&);

}  // namespace quorvex::model::cad
