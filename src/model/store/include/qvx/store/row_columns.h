#pragma once
// Rows written from one list of columns: the insert text and the binding are both made from it.
//
//     struct SpacerRow { const BarSpacer& record; std::span<const std::uint8_t> raw; };
//     constexpr qvx::store::Column<SpacerRow> spacer_columns[] = {
//         {"mark", qvx::store::field<&BarSpacer::mark>},
//         {"raw", qvx::store::raw_bytes},
//     };
//     qvx::store::Statement insert(database, qvx::store::insert_text("barspacer", spacer_columns));
//     qvx::store::bind_columns(insert, spacer_columns, SpacerRow{spacer, bytes});
//     insert.run();
//
// A row type has a member `record`, the record its values come from, and `raw`, the record's bytes.

#include <bond/core/maybe.h>
#include <bond/core/nullable.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "qvx/store/schema.h"
#include "qvx/store/statement.h"

namespace qvx::store {

template <typename Row>
struct Column {
    std::string_view name;
    void (*bind)(Statement& statement, int index, const Row& row);
    /// For a column that may hold nothing: whether the row holds a value for it. A RowInserter leaves the
    /// column out of rows that hold none.
    bool (*holds)(const Row& row) = nullptr;
};

/// A plain field as it is, a null nullable as NULL.
template <typename T>
const T& bindable(const T& value) {
    return value;
}

template <typename T>
std::optional<T> bindable(const bond::nullable<T>& value) {
    return value.has_value() ? std::optional<T>(*value) : std::nullopt;
}

/// A field that holds nothing as NULL.
template <typename T>
std::optional<T> bindable(const bond::maybe<T>& value) {
    return value.is_nothing() ? std::nullopt : std::optional<T>(value.value());
}

/// Binds one field's value. Texts are bound in place: a row's record outlives the run of its statement.
template <typename T>
void bind_value(Statement& statement, int index, const T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        statement.bind_in_place(index, value);
    } else if constexpr (std::is_same_v<T, bond::nullable<std::string>>) {
        value.has_value() ? statement.bind_in_place(index, *value) : statement.bind_null(index);
    } else if constexpr (std::is_same_v<T, bond::maybe<std::string>>) {
        value.is_nothing() ? statement.bind_null(index) : statement.bind_in_place(index, value.value());
    } else {
        statement.bind(index, bindable(value));
    }
}

/// Binds the field `member` of the row's record.
template <auto member, typename Row>
void field(Statement& statement, int index, const Row& row) {
    bind_value(statement, index, row.record.*member);
}

/// Whether the field `member` of the row's record holds a value.
template <auto member, typename Row>
bool holds_value(const Row& row) {
    return !(row.record.*member).is_nothing();
}

/// The column `name` of a field that may hold nothing: NULL then, and left out of the row's statement.
template <typename Row, auto member>
constexpr Column<Row> optional_column(std::string_view name) {
    return {name, field<member, Row>, holds_value<member, Row>};
}

/// Binds the field `member` of the record's nested struct `group`.
template <auto group, auto member, typename Row>
void nested_field(Statement& statement, int index, const Row& row) {
    bind_value(statement, index, (row.record.*group).*member);
}

/// Binds the row's `raw` bytes as a BLOB.
template <typename Row>
void raw_bytes(Statement& statement, int index, const Row& row) {
    statement.bind_blob_in_place(index, row.raw);
}

template <typename Row>
std::string insert_text(std::string_view table, std::span<const Column<Row>> columns) {
    std::vector<std::string_view> names;
    for (const Column<Row>& column : columns) {
        names.push_back(column.name);
    }
    return insert_text(table, names);
}

/// Binds every column, the first to placeholder `first`. Texts and bytes are bound where they are: the record
/// and the bytes that the row refers to must stay as they are until the statement has run (the row itself may
/// be a temporary), and the statement be bound anew before it runs again.
template <typename Row>
void bind_columns(Statement& statement, std::span<const Column<Row>> columns, const Row& row, int first = 1) {
    for (const Column<Row>& column : columns) {
        column.bind(statement, first++, row);
    }
}

}  // namespace qvx::store
