/*
 * Builds the SQL text that drops, creates and fills tables from TableDefinition values, and runs
 * it on a SQLite connection. reset_tables wraps replace_tables in a transaction of its own, while
 * replace_tables opens none and leaves that to its caller. Names, types and constraints go into
 * the text unquoted, so they must already be valid SQL.
 */
#include "qvx/store/schema.h"

#include "qvx/store/statement.h"
#include "qvx/store/transaction.h"

namespace qvx::store {

std::string create_text(const TableDefinition& table) {
    std::string text = "CREATE TABLE " + std::string(table.name) + " (";
    for (std::size_t index = 0; index < table.columns.size(); ++index) {
        if (index > 0) {
            text += ',';
        }
        // The blank comes before each name: columns a INTEGER and b TEXT give "( a INTEGER, b
        // TEXT".
        text.append(table.columns[index].name).append(" ").append(table.columns[index].type);
    }
    if (!table.constraint.empty()) {
        text.append(", ").append(table.constraint).append(" ");
    }
    std::string_view separator = ", ";
    for (const ColumnDefinition& column : table.columns) {
        if (!column.references.empty()) {
            text.append(separator).append("FOREIGN KEY (").append(column.name).append(") REFERENCES ");
            text.append(column.references);
            // Only the first foreign key follows a comma and a blank; later ones follow a bare
            // comma.
            separator = ",";
        }
    }
    return text + ")";
}

std::string drop_text(const TableDefinition& table) {
    return "DROP TABLE IF EXISTS " + std::string(table.name);
}

void reset_tables(sqlite3* database, std::span<const TableDefinition> tables,
                  std::span<const std::string_view> first_rows) {
    Transaction transaction(database);
    replace_tables(database, tables, first_rows);
    // Reached only when every statement succeeded, as execute throws on the first failure.
    transaction.commit();
}

void replace_tables(sqlite3* database, std::span<const TableDefinition> tables,
                    std::span<const std::string_view> first_rows) {
    // Not std::views::reverse: clang 14 cannot instantiate its view over GCC 12's library.
    for (auto table = tables.rbegin(); table != tables.rend(); ++table) {
        execute(database, drop_text(*table));
    }
    for (const TableDefinition& table : tables) {
        execute(database, create_text(table));
    }
    for (const std::string_view statement : first_rows) {
        execute(database, std::string(statement));
    }
}

std::string insert_text(std::string_view table, std::span<const std::string_view> columns) {
    std::string names;
    std::string placeholders;
    for (const std::string_view column : columns) {
        if (!names.empty()) {
            names += ',';
            placeholders += ',';
        }
        names += column;
        placeholders += '?';
    }
    // Columns a and b of table t give "insert into t (a,b) values (?,?)", with values bound from
    // index 1 in column order.
    return "insert into " + std::string(table) + " (" + names + ") values (" + placeholders + ")";
}

}  // namespace qvx::store
