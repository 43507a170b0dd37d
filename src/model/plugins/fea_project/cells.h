#pragma once
// Reading the cells of a row whose columns must hold a value.

#include <qvx/store/statement.h>

#include <limits>
#include <stdexcept>

namespace quorvex::model::fea {

/// Throws "Can not convert empty value." when the cell `column` of the current row is NULL, as a reader
/// that takes it as a number or a text cannot.
inline void require_value(const qvx::store::Statement& select, int column) {
    if (select.is_null(column)) {
        throw std::runtime_error("Can not convert empty value.");
    }
}

/// The same for each of the first `count` cells.
inline void require_values(const qvx::store::Statement& select, int count) {
    for (int column = 0; column < count; ++column) {
        require_value(select, column);
    }
}

/// The real number in the cell `column` of the current row, where an empty cell is a NaN that was stored: SQLite
/// keeps a NaN as NULL.
inline double real_or_nan(const qvx::store::Statement& select, int column) {
    return select.is_null(column) ? std::numeric_limits<double>::quiet_NaN() : select.real(column);
}

}  // namespace quorvex::model::fea
