/*
 * Ties the columns of bar, fabric and bar spacer rows to the record fields they repeat. A list per
 * record type pairs each column name with a function that reads the field. bind_copies writes a
 * row from that list, copied_columns gives its names in the same order, and require_same_copies
 * checks a stored row against its record. For the check, field and cell are both reduced to
 * nothing, a number or a text, so an integer cell and a real cell of equal value count as the
 * same.
 */
#include "quorvex/cad_project/stored_copies.h"

#include <qvx/store/statement.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <span>
#include <stdexcept>
#include <variant>

namespace quorvex::model::cad {
namespace {

// A field as its column holds it: nothing, a number or a text.
using Copy = std::variant<std::monostate, double, std::string_view>;

template <typename Record>
struct CopiedColumn {
    std::string_view name;
    // A text in the returned Copy is a view into the record, so the record must outlive it.
    Copy (*copy)(const Record& record);
};

Copy copy_of(double value) {
    // SQLite keeps a NaN as NULL.
    return std::isnan(value) ? Copy() : Copy(value);
}
// A double holds every 32-bit integer exactly, so comparing with == later loses nothing.
Copy copy_of(std::int32_t value) {
    return static_cast<double>(value);
}
Copy copy_of(const std::string& text) {
    return std::string_view(text);
}
// An absent value becomes nothing; a present one goes to the overload for its type, so a NaN
// inside also becomes nothing. The overloads must stand above this template: argument-dependent
// lookup does not search this namespace for double, std::int32_t or std::string.
template <typename T>
Copy copy_of(const bond::nullable<T>& value) {
    return value ? copy_of(*value) : Copy();
}

// The member is a template argument, so each field gets a plain function of its own that fits
// CopiedColumn::copy. Record is deduced from the pointer type it is assigned to.
template <auto member, typename Record>
Copy field(const Record& record) {
    return copy_of(record.*member);
}

template <auto group, auto member, typename Record>
Copy nested(const Record& record) {
    return copy_of((record.*group).*member);
}

// The legs of a bar's or fabric's shape, exact and rounded.
template <typename Record>
std::vector<CopiedColumn<Record>> leg_copies() {
    return {
        {"A", nested<&Record::parameters_exact, &RebarParams::a>},
        {"B", nested<&Record::parameters_exact, &RebarParams::b>},
        {"C", nested<&Record::parameters_exact, &RebarParams::c>},
        {"D", nested<&Record::parameters_exact, &RebarParams::d>},
        {"E", nested<&Record::parameters_exact, &RebarParams::e>},
        {"F", nested<&Record::parameters_exact, &RebarParams::f>},
        {"R", nested<&Record::parameters_exact, &RebarParams::r>},
        {"A_rounded", nested<&Record::parameters_rounded, &RebarParams::a>},
        {"B_rounded", nested<&Record::parameters_rounded, &RebarParams::b>},
        {"C_rounded", nested<&Record::parameters_rounded, &RebarParams::c>},
        {"D_rounded", nested<&Record::parameters_rounded, &RebarParams::d>},
        {"E_rounded", nested<&Record::parameters_rounded, &RebarParams::e>},
        {"F_rounded", nested<&Record::parameters_rounded, &RebarParams::f>},
        {"R_rounded", nested<&Record::parameters_rounded, &RebarParams::r>},
    };
}

// The order here is the order of parameters and selected columns. These 17 fields come first and
// the 14 legs follow, so with comment bound at parameter 1, A is at 18 and R_rounded at 31.
const CopiedColumn<Rebar> rebar_copies[] = {
    {"comment", field<&Rebar::comment>},
    {"member", field<&Rebar::member>},
    {"mark", field<&Rebar::mark>},
    {"submark", field<&Rebar::submark>},
    {"mark_suffix", field<&Rebar::mark_suffix>},
    {"mark_prefix", field<&Rebar::mark_prefix>},
    {"material_id", field<&Rebar::material_id>},
    {"member_multiplier", field<&Rebar::member_multiplier>},
    {"bars_per_member", field<&Rebar::bars_per_member>},
    {"total_bars", field<&Rebar::total_bars>},
    {"total_length", field<&Rebar::total_length>},
    {"bar_diameter", field<&Rebar::bar_diameter>},
    {"standard_bend_diameter", field<&Rebar::standard_bend_diameter>},
    {"hook_bend_diameter", field<&Rebar::hook_bend_diameter>},
    {"shape_code", field<&Rebar::shape_code>},
    {"bartype_name", field<&Rebar::bar_type_name>},
    {"bartype_mass_per_length", field<&Rebar::bar_type_mass_per_length>},
};

// As for bars, the legs follow: 13 fields here, so A is the 14th column.
const CopiedColumn<Fabric> fabric_copies[] = {
    {"comment", field<&Fabric::comment>},
    {"member", field<&Fabric::member>},
    {"mark", field<&Fabric::mark>},
    {"mark_suffix", field<&Fabric::mark_suffix>},
    {"mark_prefix", field<&Fabric::mark_prefix>},
    {"member_multiplier", field<&Fabric::member_multiplier>},
    {"fabrics_per_member", field<&Fabric::fabrics_per_member>},
    {"total_fabrics", field<&Fabric::total_fabrics>},
    {"length", field<&Fabric::length>},
    {"width", field<&Fabric::width>},
    {"standard_bend_diameter", field<&Fabric::standard_bend_diameter>},
    {"shape_code", field<&Fabric::shape_code>},
    {"fabric_weight", field<&Fabric::fabric_weight>},
};

const CopiedColumn<BarSpacer> spacer_copies[] = {
    {"mark", field<&BarSpacer::mark>},
    {"name", field<&BarSpacer::name>},
    {"quantity", field<&BarSpacer::quantity>},
    {"weight_per_piece", field<&BarSpacer::weight_per_piece>},
    {"description", field<&BarSpacer::description>},
    {"length", field<&BarSpacer::length>},
};

// How an error message names a row: the word for its type and the columns its mark is read from.
// submark_column is null where the record has no submark.
struct Kind {
    const char* noun;
    std::span<const std::string_view> mark_columns;  // joined, as the schedule joins a mark
    const char* submark_column;
};

// This order is the one the mark is joined in, and differs from the order in the column lists,
// where the suffix precedes the prefix.
constexpr std::string_view mark_columns[] = {"mark_prefix", "mark", "mark_suffix"};
constexpr std::string_view spacer_mark_columns[] = {"mark"};

// The columns a record's own fields are copied into, then those of its legs.
template <typename Record>
std::vector<CopiedColumn<Record>> with_legs(std::span<const CopiedColumn<Record>> fields) {
    std::vector<CopiedColumn<Record>> columns(fields.begin(), fields.end());
    const auto legs = leg_copies<Record>();
    columns.insert(columns.end(), legs.begin(), legs.end());
    return columns;
}

// Has no general definition: a new record type needs its own specialization, here and of kind_of.
template <typename Record>
const std::vector<CopiedColumn<Record>>& copies_of();
template <>
const std::vector<CopiedColumn<Rebar>>& copies_of() {
    // Built on the first call and unchanged afterwards, so the returned reference stays valid for
    // the rest of the run.
    static const auto columns = with_legs<Rebar>(rebar_copies);
    return columns;
}
template <>
const std::vector<CopiedColumn<Fabric>>& copies_of() {
    static const auto columns = with_legs<Fabric>(fabric_copies);
    return columns;
}
template <>
const std::vector<CopiedColumn<BarSpacer>>& copies_of() {
    // Bar spacers have no legs, so their own six fields are the whole list.
    static const std::vector<CopiedColumn<BarSpacer>> columns(std::begin(spacer_copies), std::end(spacer_copies));
    return columns;
}

template <typename Record>
Kind kind_of();
template <>
Kind kind_of<Rebar>() {
    return {"bar", mark_columns, "submark"};
}
template <>
Kind kind_of<Fabric>() {
    return {"fabric", mark_columns, nullptr};
}
template <>
Kind kind_of<BarSpacer>() {
    return {"bar spacer", spacer_mark_columns, nullptr};
}

// In UTF-8 the bytes after a character's first have the form 10xxxxxx. For the bytes C3 A9 of one
// character, A9 gives true and C3 gives false.
bool continues_character(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// A whole number with all its digits, another in its shortest exact form.
std::string number_text(double number) {
    constexpr double largest_exact_whole_number = 9007199254740992.0;
    // The limit, 2 to the power 53, also keeps infinities and huge values away from the integer
    // cast, which would be undefined for them. 12.0 gives "12", while 0.1 takes the path below.
    if (std::trunc(number) == number && std::fabs(number) <= largest_exact_whole_number)
        return std::to_string(static_cast<std::int64_t>(number));
    // The shortest exact form of a double takes at most 24 characters, so the result of to_chars
    // needs no check for lack of room.
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    return std::string(digits, end);
}

// Kinds must agree and values must be equal without tolerance: the text "5" is not the number 5,
// and an empty text is not nothing.
bool same(const Copy& copy, const StoredCell& cell) {
    if (const auto* number = std::get_if<double>(&copy))
        return cell.kind == StoredCell::Kind::number && cell.number == *number;
    if (const auto* text = std::get_if<std::string_view>(&copy))
        return cell.kind == StoredCell::Kind::text && cell.text == *text;
    return cell.kind == StoredCell::Kind::empty;
}

std::string shown(const StoredCell& cell) {
    switch (cell.kind) {
        case StoredCell::Kind::number:
            return number_text(cell.number);
        case StoredCell::Kind::text:
            // The quotes tell a text from a number in the message: '5' against 5.
            return "'" + quoted_text(cell.text) + "'";
        case StoredCell::Kind::empty:
            break;
    }
    return "nothing";
}

std::string shown(const Copy& copy) {
    if (const auto* number = std::get_if<double>(&copy))
        return number_text(*number);
    if (const auto* text = std::get_if<std::string_view>(&copy))
        return "'" + quoted_text(std::string(*text)) + "'";
    return "nothing";
}

// The mark of the row as its columns hold it, the texts of which make it up joined as a schedule shows a mark.
std::string row_mark(const Kind& kind, const StoredCells& cells) {
    // A column the caller does not have, or one that holds no text, adds nothing to the mark, so a
    // damaged row can still be named.
    const auto text_of = [&](std::string_view column) {
        const auto cell = cells(column);
        return cell && cell->kind == StoredCell::Kind::text ? cell->text : std::string();
    };
    std::string mark;
    for (const std::string_view column : kind.mark_columns)
        mark += text_of(column);
    // Prefix "A", mark "12", suffix "b" and submark "3" give "A12b.3".
    if (kind.submark_column) {
        const auto submark = cells(kind.submark_column);
        if (submark && submark->kind == StoredCell::Kind::text)
            mark += "." + submark->text;
    }
    return mark;
}

template <typename Record>
std::vector<std::string_view> names_of_copies() {
    std::vector<std::string_view> names;
    for (const auto& column : copies_of<Record>())
        names.push_back(column.name);
    return names;
}

}  // namespace

std::string quoted_text(const std::string& text) {
    // Enough to find the cell, where another program may have written a whole document into it.
    constexpr std::size_t longest_quoted_text = 60;
    if (text.size() <= longest_quoted_text)
        return text;
    // text[end] is the first byte to be cut off. While it continues a character, the cut moves
    // back to that character's start: with a two-byte character at bytes 59 and 60, end goes from
    // 60 to 59 and the whole character is left out. The size appended is that of the full text.
    std::size_t end = longest_quoted_text;
    while (end > 0 && continues_character(text[end]))
        --end;
    return text.substr(0, end) + "... (" + std::to_string(text.size()) + " bytes)";
}

// The first value set decides, in the order int32, double, string.
StoredCell stored_cell(const quorvex::Variant& cell) {
    if (cell.value_int32)
        return {StoredCell::Kind::number, static_cast<double>(*cell.value_int32), {}};
    if (cell.value_double)
        return {StoredCell::Kind::number, *cell.value_double, {}};
    if (cell.value_string)
        return {StoredCell::Kind::text, 0, *cell.value_string};
    return {};
}

StoredCell stored_cell(const qvx::store::Statement& statement, int column) {
    // Beyond it a real would round an integer into another; the raw query answers such an integer as its digits.
    constexpr std::int64_t largest_exact_real_integer = std::int64_t{1} << 53;
    switch (statement.kind(column)) {
        case qvx::store::CellKind::integer: {
            const std::int64_t value = statement.integer(column);
            // 9007199254740993 as a double would become 9007199254740992 and pass for equal to it.
            // As text it matches no number, so the check reports it with all its digits.
            if (value > largest_exact_real_integer || value < -largest_exact_real_integer)
                return {StoredCell::Kind::text, 0, std::to_string(value)};
            return {StoredCell::Kind::number, static_cast<double>(value), {}};
        }
        case qvx::store::CellKind::real:
            return {StoredCell::Kind::number, statement.real(column), {}};
        case qvx::store::CellKind::text:
        // A blob counts as the text of its bytes. The length is passed along, so zero bytes inside
        // are kept, and the cell owns its copy of them.
        case qvx::store::CellKind::blob: {
            const auto bytes = statement.blob(column);
            return {StoredCell::Kind::text, 0, std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size())};
        }
        case qvx::store::CellKind::null:
            break;
    }
    return {};
}

// A name's position here is its offset among the bound parameters. A query that selects one other
// column before these finds name n, counted from 0, at column n + 1.
template <typename Record>
const std::vector<std::string_view>& copied_columns() {
    static const std::vector<std::string_view> names = names_of_copies<Record>();
    return names;
}

// Stops at the first differing column in list order. The message names the row by the mark in its
// cells, not the one in the record, since the cells are what can be looked up in the table.
template <typename Record>
void require_same_copies(const Record& record, const StoredCells& cells) {
    for (const auto& column : copies_of<Record>()) {
        const auto cell = cells(column.name);
        // The caller's row does not include this column, which is different from a cell that is
        // there but empty: that one is compared.
        if (!cell)
            continue;
        const Copy copy = column.copy(record);
        if (same(copy, *cell))
            continue;
        const Kind kind = kind_of<Record>();
        throw std::runtime_error("The stored " + std::string(kind.noun) + " '" + row_mark(kind, cells) +
                                 "' is damaged: its column " + std::string(column.name) + " holds " + shown(*cell) +
                                 " where its record holds " + shown(copy) + ".");
    }
}

// Fills consecutive parameters from `first` on, so the statement must list them in the order of
// copied_columns. For a bar spacer with first = 2, mark goes to 2 and length to 7.
template <typename Record>
void bind_copies(qvx::store::Statement& statement, int first, const Record& record) {
    for (const auto& column : copies_of<Record>()) {
        const Copy copy = column.copy(record);
        // Every column is bound, null included: SQLite keeps bindings when a statement is reset,
        // so a skipped one would carry over the previous record's value.
        if (const auto* number = std::get_if<double>(&copy))
            statement.bind(first, *number);
        else if (const auto* text = std::get_if<std::string_view>(&copy))
            statement.bind_in_place(first, *text);
        else
            statement.bind_null(first);
        // Advances after a null too, or the later fields would land in the wrong columns.
        ++first;
    }
}

// The template bodies are in this source file, so other sources can link only to the types
// instantiated here. A new record type needs a line in each of the three groups.
template const std::vector<std::string_view>& copied_columns<Rebar>();
template const std::vector<std::string_view>& copied_columns<Fabric>();
template const std::vector<std::string_view>& copied_columns<BarSpacer>();
template void require_same_copies(const Rebar&, const StoredCells&);
template void require_same_copies(const Fabric&, const StoredCells&);
template void require_same_copies(const BarSpacer&, const StoredCells&);
template void bind_copies(qvx::store::Statement&, int, const Rebar&);
template void bind_copies(qvx::store::Statement&, int, const Fabric&);
template void bind_copies(qvx::store::Statement&, int, const BarSpacer&);

}  // namespace quorvex::model::cad
