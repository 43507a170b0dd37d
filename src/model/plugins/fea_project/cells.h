#pragma once
// Reading the cells of a row whose columns must hold a value.

#include <qvx/store/statement.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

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

/// The real number in the cell `column` of the current row, or `empty` where the cell is NULL. A text or bytes
/// that another program stored there throw std::out_of_range naming `what` (as "result my") and the value:
/// converted, they would read 0.
inline double real_cell(const qvx::store::Statement& select, int column, std::string_view what, double empty) {
    using qvx::store::CellKind;
    const CellKind kind = select.kind(column);
    if (kind == CellKind::null) {
        return empty;
    }
    if (kind != CellKind::integer && kind != CellKind::real) {
        throw std::out_of_range("The stored " + std::string(what) + " '" + select.text(column) + "' is no number");
    }
    return select.real(column);
}

/// The same where an empty cell is a NaN that was stored: SQLite keeps a NaN as NULL.
inline double real_or_nan(const qvx::store::Statement& select, int column, std::string_view what) {
    return real_cell(select, column, what, std::numeric_limits<double>::quiet_NaN());
}

/// The whole number in the cell `column` of the current row, for a field that holds 32 bits; an empty cell
/// reads 0. A number that another program stored beyond 32 bits, or a cell that holds no whole number (a text,
/// a fraction, bytes), throws std::out_of_range naming `what` (as "entity id") and the value: cut to 32 bits or
/// converted, it would name another object.
inline std::int32_t int32_cell(const qvx::store::Statement& select, int column, std::string_view what) {
    using qvx::store::CellKind;
    const CellKind kind = select.kind(column);
    if (kind != CellKind::integer && kind != CellKind::null) {
        throw std::out_of_range("The stored " + std::string(what) + " '" + select.text(column) +
                                "' is no whole number");
    }
    const std::int64_t number = select.integer(column);
    if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max()) {
        throw std::out_of_range("The stored " + std::string(what) + " " + std::to_string(number) +
                                " is beyond every 32-bit number");
    }
    return static_cast<std::int32_t>(number);
}

}  // namespace quorvex::model::fea
