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
#include <vector>

#include "qvx/store/records.h"
#include "qvx/store/row_columns.h"
#include "qvx/store/statement.h"

namespace qvx::store {

template <typename Row>
class RowInserter {
  public:
    /// Prepares the insert into `table` of every column. Throws DatabaseError for a table or column that
    /// is not there.
    RowInserter(sqlite3* database, std::string_view table, std::span<const Column<Row>> columns)
        : database_(database),
          table_(table),
          columns_(columns),
          optional_(optional_columns(database, table)),
          stored_(database, table_) {
        shapes_.push_back(prepare(every_column()));
    }

    /// Inserts one row. Throws DatabaseError when SQLite refuses it, and std::runtime_error "the row of T was not
    /// stored" where a trigger or conflict clause of another program's layout dropped it without an error, before it
    /// was written or after.
    void insert(const Row& row) {
        Shape& shape = shape_for(columns_held(row));
        int index = 1;
        for (const Column<Row>* column : shape.columns) {
            column->bind(shape.statement, index++, row);
        }
        shape.statement.run();
        stored_.require_stored();
    }

  private:
    // A set of columns has one bit for each column, for the first 64 columns; later ones are always bound.
    static constexpr std::size_t shape_bits = 64;
    // Rows of more shapes than this share the statement of every column.
    static constexpr std::size_t max_statements = 16;

    // The statement of one set of columns, and those columns in the order of its placeholders.
    struct Shape {
        std::uint64_t bits;
        Statement statement;
        std::vector<const Column<Row>*> columns;
    };

    static std::uint64_t every_column() { return ~std::uint64_t{0}; }
    static bool bound(std::uint64_t shape, std::size_t column) {
        return column >= shape_bits || (shape >> column & 1) != 0;
    }

    // The columns that may be left out: those with a `holds` test whose table default is NULL.
    std::vector<std::size_t> optional_columns(sqlite3* database, std::string_view table) const {
        Statement defaults(database, "select name, dflt_value is null from pragma_table_info(?)");
        defaults.bind(1, table);
        std::vector<std::string> null_default;
        while (defaults.step()) {
            if (defaults.integer(1) != 0) {
                null_default.push_back(defaults.text(0));
            }
        }
        std::vector<std::size_t> optional;
        for (std::size_t column = 0; column < columns_.size() && column < shape_bits; ++column) {
            if (columns_[column].holds != nullptr &&
                std::find(null_default.begin(), null_default.end(), columns_[column].name) != null_default.end()) {
                optional.push_back(column);
            }
        }
        return optional;
    }

    std::uint64_t columns_held(const Row& row) const {
        std::uint64_t shape = every_column();
        for (const std::size_t column : optional_) {
            if (!columns_[column].holds(row)) {
                shape &= ~(std::uint64_t{1} << column);
            }
        }
        return shape;
    }

    Shape prepare(std::uint64_t bits) const {
        std::vector<const Column<Row>*> bound_columns;
        std::vector<std::string_view> names;
        for (std::size_t column = 0; column < columns_.size(); ++column) {
            if (bound(bits, column)) {
                bound_columns.push_back(&columns_[column]);
                names.push_back(columns_[column].name);
            }
        }
        return {bits, Statement(database_, insert_text(table_, names)), std::move(bound_columns)};
    }

    // The statement of `bits`, or, once there are too many, the one of every column.
    Shape& shape_for(std::uint64_t bits) {
        if (shapes_[last_].bits == bits) {
            return shapes_[last_];
        }
        for (last_ = 0; last_ < shapes_.size(); ++last_) {
            if (shapes_[last_].bits == bits) {
                return shapes_[last_];
            }
        }
        if (shapes_.size() == max_statements) {
            last_ = 0;
        } else {
            shapes_.push_back(prepare(bits));
        }
        return shapes_[last_];
    }

    sqlite3* database_;
    std::string table_;
    std::span<const Column<Row>> columns_;
    std::vector<std::size_t> optional_;
    InsertedRowCheck stored_;
    std::vector<Shape> shapes_;  // the first binds every column
    std::size_t last_ = 0;       // the shape used last
};

}  // namespace qvx::store
