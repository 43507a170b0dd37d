#pragma once
// The texts of a schema description that become part of SQL statements: names and column options.
//
// Names and options are written into the statements as they are, so each is checked first: a name must
// be a plain identifier, and an option text must stay inside the column definition it is appended to.

#include <string_view>

namespace quorvex::model::db {

/// Whether `name` is a letter or "_", followed by letters, digits and "_" only (ASCII).
bool is_plain_identifier(std::string_view name);

/// Whether `text` can follow a column's type or name without leaving its definition: words, numbers,
/// single-quoted literals, balanced parentheses, blanks and the operators + - * / % < > = ! | & . ~; no
/// ";", no "," outside parentheses, no comment ("--", "/*"), no other quoting and no parameter. An empty
/// text passes.
bool is_column_option(std::string_view text);

/// Whether a DbPrimaryKey or DbOptions text holds the keyword AUTOINCREMENT as SQLite reads it: a word of its own,
/// in any letter case, outside quotes and parentheses ("ASC AutoIncrement", "PRIMARY KEY AUTOINCREMENT"). The
/// database then gives the column its values.
bool names_autoincrement(std::string_view text);

/// Orders names as SQLite tells them apart: ASCII letters in any case are the same, so "Item" and "ITEM" name one
/// table.
struct NameOrder {
    bool operator()(std::string_view a, std::string_view b) const;
};

/// Refuses (see invalid_request.h) a name that is no plain identifier; `what` says what it names.
void check_name(std::string_view name, std::string_view what);

/// Refuses a table name that is no plain identifier, and the store's own "BondTableSchema" in any letter case.
void check_table_name(std::string_view name);

/// Refuses an option text that is not is_column_option(); `what` names the attribute and the field.
void check_column_option(std::string_view text, std::string_view what);

}  // namespace quorvex::model::db
