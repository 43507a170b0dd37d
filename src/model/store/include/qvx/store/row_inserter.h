#pragma once
// Rows inserted from one list of columns, each with a statement of just the columns it holds.
//
// A column that has a `holds` test is left out of a row that holds no value for it, so that SQLite gets
// fewer values to take: a table of many optional columns, most of them empty, is filled nearly as fast as
// one without them. A column left out takes its default, so only columns whose table default is NULL are
// ever left out, and the row is stored exactly as if NULL had been bound.

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "qvx/store/row_columns.h"
#include "qvx/store/statement.h"

namespace qvx::store {

template <typename Row>
class RowInserter {
  public:
    /// Prepares the insert into `table` of every column. Throws DatabaseError for a table or column that
    /// is not there.
    RowInserter(sqlite3* database, std::string_view table, std::span<const Column<Row>> columns)
        : database_(database), table_(table), columns_(columns), optional_(optional_columns(database, table)) {
        statements_.emplace_back(every_column(), Statement(database, text_of(every_column())));
    }

    /// Inserts one row. Throws DatabaseError when SQLite refuses it.
    void insert(const Row& row) {
        auto& [shape, statement] = statement_for(shape_of(row));
        int index = 1;
        for (std::size_t column = 0; column < columns_.size(); ++column) {
            if (bound(shape, column)) {
                columns_[column].bind(statement, index++, row);
            }
        }
        statement.run();
    }

  private:
    // A shape has one bit for each column that is bound, for the first 64 columns; later ones are always
    // bound. A statement of every column serves any row.
    static constexpr std::size_t shape_bits = 64;
    // Rows of more shapes than this share the statement of every column.
    static constexpr std::size_t max_statements = 16;

    static std::uint64_t every_column() { return ~std::uint64_t{0}; }
    static bool bound(std::uint64_t shape, std::size_t column) {
        return column >= shape_bits || (shape >> column & 1) != 0;
    }

    // The columns that may be left out: those with a `holds` test whose table default is NULL.
    std::vector<bool> optional_columns(sqlite3* database, std::string_view table) const {
        Statement defaults(database, "select name, dflt_value is null from pragma_table_info(?)");
        defaults.bind(1, table);
        std::vector<std::string> null_default;
        while (defaults.step()) {
            if (defaults.integer(1) != 0) {
                null_default.push_back(defaults.text(0));
            }
        }
        std::vector<bool> optional(columns_.size(), false);
        for (std::size_t column = 0; column < columns_.size() && column < shape_bits; ++column) {
            optional[column] =
                columns_[column].holds != nullptr &&
                std::find(null_default.begin(), null_default.end(), columns_[column].name) != null_default.end();
        }
        return optional;
    }

    std::uint64_t shape_of(const Row& row) const {
        std::uint64_t shape = every_column();
        for (std::size_t column = 0; column < optional_.size(); ++column) {
            if (optional_[column] && !columns_[column].holds(row)) {
                shape &= ~(std::uint64_t{1} << column);
            }
        }
        return shape;
    }

    std::string text_of(std::uint64_t shape) const {
        std::vector<std::string_view> names;
        for (std::size_t column = 0; column < columns_.size(); ++column) {
            if (bound(shape, column)) {
                names.push_back(columns_[column].name);
            }
        }
        return insert_text(table_, names);
    }

    // The statement of `shape`, or, once there are too many, the one of every column, with the shape
    // that it binds.
    std::pair<std::uint64_t, Statement>& statement_for(std::uint64_t shape) {
        if (statements_[last_].first == shape) {
            return statements_[last_];
        }
        for (last_ = 0; last_ < statements_.size(); ++last_) {
            if (statements_[last_].first == shape) {
                return statements_[last_];
            }
        }
        if (statements_.size() == max_statements) {
            last_ = 0;
        } else {
            statements_.emplace_back(shape, Statement(database_, text_of(shape)));
        }
        return statements_[last_];
    }

    sqlite3* database_;
    std::string table_;
    std::span<const Column<Row>> columns_;
    std::vector<bool> optional_;
    std::vector<std::pair<std::uint64_t, Statement>> statements_;  // the first binds every column
    std::size_t last_ = 0;                                         // the statement used last
};

}  // namespace qvx::store
