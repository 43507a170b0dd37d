// The generic table object: one table of an SQLite file, or the rows of one read-only query.

#include "m_objects.h"

#include <qvx/os/registry.h>
#include <qvx/store/query_time_limit.h>
#include <qvx/store/records.h>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace qvx::project::server {

namespace {

const char* declared_type(int type) {
    switch (static_cast<ColumnKind>(type)) {
        case ColumnKind::text:
            return "TEXT";
        case ColumnKind::integer:
            return "INTEGER";
        case ColumnKind::real:
            return "REAL";
        case ColumnKind::date:
            return "DATE";
    }
    throw ServerError(invalid_argument, QStringLiteral("There is no column kind %1.").arg(type));
}

// The cell of `column` of the statement's current row, by the column's kind.
Cell cell_of(const store::Statement& statement, int column, ColumnKind kind) {
    switch (statement.kind(column)) {
        case store::CellKind::null:
            return std::monostate{};
        case store::CellKind::integer: {
            const std::int64_t value = statement.integer(column);
            if (kind == ColumnKind::real || kind == ColumnKind::date) {
                return kind == ColumnKind::date ? Cell(Date{double(value)}) : Cell(double(value));
            }
            if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
                return double(value);
            }
            return static_cast<int>(value);
        }
        case store::CellKind::real:
            return kind == ColumnKind::date ? Cell(Date{statement.real(column)}) : Cell(statement.real(column));
        case store::CellKind::text:
        case store::CellKind::blob:
            return text_cell(statement, column);
    }
    return std::monostate{};
}

// SQLite keeps a NaN as NULL, so the value would be answered as stored and read back as an empty cell.
void require_storable(const Cell& cell) {
    const auto* real = std::get_if<double>(&cell);
    const auto* date = std::get_if<Date>(&cell);
    if ((real && std::isnan(*real)) || (date && std::isnan(date->days))) {
        throw ServerError(invalid_argument, QStringLiteral("A cell cannot hold a value that is not a number."));
    }
}

void bind_cell(store::Statement& statement, int index, const Cell& cell) {
    if (const auto* integer = std::get_if<int>(&cell)) {
        statement.bind(index, static_cast<std::int32_t>(*integer));
    } else if (const auto* real = std::get_if<double>(&cell)) {
        statement.bind(index, *real);
    } else if (const auto* text = std::get_if<QString>(&cell)) {
        statement.bind(index, utf8(*text));
    } else if (const auto* date = std::get_if<Date>(&cell)) {
        statement.bind(index, date->days);
    } else {
        statement.bind_null(index);
    }
}

bool same_text(const Cell& cell, const QString& value) {
    if (const auto* text = std::get_if<QString>(&cell)) {
        return *text == value;
    }
    if (const auto* integer = std::get_if<int>(&cell)) {
        return QString::number(*integer) == value;
    }
    return false;
}

bool same_integer(const Cell& cell, int value) {
    if (const auto* integer = std::get_if<int>(&cell)) {
        return *integer == value;
    }
    if (const auto* real = std::get_if<double>(&cell)) {
        return *real == value;
    }
    return false;
}

/// Where the bounds of the statements of openSQL are set, and their names there.
constexpr const char* limits_key = "Software/Quorvex/ProjectDatabase";
constexpr const char* time_limit_name = "QueryTimeLimit";  // seconds
constexpr const char* row_limit_name = "QueryRowLimit";
constexpr const char* byte_limit_name = "QueryByteLimit";
/// The bounds while none is set: a statement that runs longer has most likely no end, and a million rows
/// of a few columns are some hundred megabytes; fewer rows of long texts or blobs reach that in bytes.
constexpr double default_time_limit_s = 30.0;
constexpr qint64 default_row_limit = 1'000'000;
constexpr qint64 default_byte_limit = 512LL * 1024 * 1024;
/// What a number or an empty cell counts towards the byte bound.
constexpr std::size_t number_cell_bytes = 8;

/// Beyond these a setting sets no bound that a statement could reach, and they still convert to the clock's
/// durations and to counts.
constexpr double most_time_limit_s = 1e9;
constexpr double most_row_limit = 1e15;
constexpr double most_byte_limit = 1e15;

/// The bytes of the current row of `statement` as SQLite holds them: texts and blobs by their length.
std::size_t row_bytes(const store::Statement& statement, int columns) {
    std::size_t bytes = 0;
    for (int column = 0; column < columns; ++column) {
        const store::CellKind kind = statement.kind(column);
        const bool sized = kind == store::CellKind::text || kind == store::CellKind::blob;
        bytes += sized ? statement.blob(column).size() : number_cell_bytes;
    }
    return bytes;
}

/// The number that the setting `name` holds if it is at least `least`, held to `most`; else `fallback`.
double setting(const char* name, double fallback, double least, double most) {
    bool read = false;
    const double value = QString::fromStdString(qvx::os::registry::read(limits_key, name)).toDouble(&read);
    return read && value >= least ? std::min(value, most) : fallback;
}

}  // namespace

void MTable::reset(std::unique_ptr<DatabaseFile> file, Source source, const QString& table) {
    file_ = std::move(file);
    source_ = source;
    table_ = table;
    query_columns_.clear();
    query_rows_.clear();
    rowids_stamp_.reset();
    checked_schema_ = -1;
}

// SQL takes table names without regard to the case of their letters, so "t" names a table made as "T".
bool MTable::table_exists(const QString& table) {
    StatementUse query =
        file_->statement("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE");
    query->bind(1, utf8(table));
    return query->step();
}

// Views and indexes share one set of names with tables; the kind and name of the one that holds `name`.
std::optional<std::pair<QString, QString>> MTable::name_holder(const QString& name) {
    StatementUse query = file_->statement(
        "SELECT type, name FROM sqlite_master WHERE type IN ('view', 'index') AND name = ? COLLATE NOCASE");
    query->bind(1, utf8(name));
    if (!query->step()) {
        return std::nullopt;
    }
    return std::pair{text_cell(*query, 0), text_cell(*query, 1)};
}

// Rows are told apart by their numbers, which a table made WITHOUT ROWID by another program does not have.
bool MTable::has_row_numbers(const QString& table) {
    StatementUse query =
        file_->statement("SELECT 1 FROM pragma_table_list WHERE schema = 'main' AND name = ? COLLATE NOCASE AND wr");
    query->bind(1, utf8(table));
    return !query->step();
}

void MTable::require_rows_told_apart() {
    const std::int64_t schema = file_->schema_version();
    if (schema >= 0 && schema == checked_schema_) {
        return;
    }
    if (!table_exists(table_)) {
        throw ServerError(invalid_argument, QStringLiteral("There is no table \"%1\".").arg(table_));
    }
    if (!has_row_numbers(table_)) {
        throw ServerError(invalid_argument,
                          QStringLiteral("The table \"%1\" is made without row numbers, so its rows cannot be "
                                         "told apart.")
                              .arg(table_));
    }
    rowid_name();  // refuses a table whose columns take every name of the row numbers
    checked_schema_ = schema;
}

int MTable::openTable(const QString& file, const QString& table) {
    return guarded([&] {
        auto opened = std::make_unique<DatabaseFile>(file, OpenMode::read_write);
        reset(std::move(opened), Source::none, table);
        require_rows_told_apart();
        source_ = Source::table;
        return 0;
    });
}

int MTable::openNew(const QString& file, const QString& table) {
    return guarded([&] {
        auto opened = std::make_unique<DatabaseFile>(file, OpenMode::read_write);
        reset(std::move(opened), Source::none, {});
        if (table_exists(table)) {
            throw ServerError(invalid_argument, QStringLiteral("The table \"%1\" exists already.").arg(table));
        }
        if (const auto other = name_holder(table)) {
            throw ServerError(
                invalid_argument,
                QStringLiteral("The name \"%1\" is taken by the %2 \"%3\".").arg(table, other->first, other->second));
        }
        if (table.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)) {
            throw ServerError(invalid_argument,
                              QStringLiteral("The name \"%1\" is kept for the file's own tables.").arg(table));
        }
        source_ = Source::new_table;
        table_ = table;
        return 0;
    });
}

int MTable::appendField(const QString& name, int type, int) {
    return guarded([&] {
        if (source_ != Source::table && source_ != Source::new_table) {
            throw ServerError(not_open, QStringLiteral("No table is open."));
        }
        const std::string column = quoted(name) + " " + declared_type(type);
        WriteScope transaction(*file_);
        if (source_ == Source::new_table) {
            store::execute(file_->handle(), "CREATE TABLE " + quoted(table_) + " (" + column + ")");
        } else {
            require_table();  // another program may have put a table without row numbers in its place
            store::execute(file_->handle(), "ALTER TABLE " + quoted(table_) + " ADD COLUMN " + column);
            rowid_name();  // refuses the column that takes the last name of the row numbers
        }
        transaction.commit();
        source_ = Source::table;
        rowids_stamp_.reset();
        return 0;
    });
}

int MTable::checkField(int type, const QString& name, int size) {
    if (source_ == Source::table && getColumnWithName(name) >= 0) {
        return 0;
    }
    return appendField(name, type, size);
}

int MTable::openSQL(const QString& file, const QString& statement) {
    return guarded([&] {
        auto opened = std::make_unique<DatabaseFile>(file, OpenMode::read_only);
        reset(std::move(opened), Source::none, {});
        store::Statement query(file_->handle(), utf8(statement));  // refuses a second statement
        if (!query.read_only()) {
            throw ServerError(invalid_argument, QStringLiteral("Only a statement that reads can be opened."));
        }
        std::vector<Column> columns;
        for (int column = 0; column < query.column_count(); ++column) {
            columns.push_back({QString::fromStdString(query.column_name(column)),
                               column_kind(QString::fromStdString(query.column_declared_type(column)))});
        }
        query_rows_ = read_rows(query, columns);
        query_columns_ = std::move(columns);
        source_ = Source::query;
        return 0;
    });
}

std::vector<std::vector<Cell>> MTable::read_rows(store::Statement& query, const std::vector<Column>& columns) {
    const double seconds =
        setting(time_limit_name, default_time_limit_s, std::numeric_limits<double>::min(), most_time_limit_s);
    // A bound below one row is no count of rows.
    const auto row_limit = static_cast<std::size_t>(setting(row_limit_name, default_row_limit, 1, most_row_limit));
    const auto byte_limit =
        static_cast<std::size_t>(setting(byte_limit_name, default_byte_limit, 1, most_byte_limit));
    const store::QueryTimeLimit time_limit(
        file_->handle(),
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds)));
    std::vector<std::vector<Cell>> rows;
    std::size_t bytes = 0;
    try {
        while (query.step()) {
            if (rows.size() == row_limit) {
                throw ServerError(failed_call, QStringLiteral("The statement gives more than %1 rows, the most "
                                                              "that are kept.").arg(row_limit));
            }
            // Measured before the row's cells are made, so that no answer grows beyond the bound.
            bytes += row_bytes(query, static_cast<int>(columns.size()));
            if (bytes > byte_limit) {
                throw ServerError(failed_call, QStringLiteral("The statement gives more than %1 bytes, the most "
                                                              "that are kept.").arg(byte_limit));
            }
            std::vector<Cell> row;
            for (std::size_t column = 0; column < columns.size(); ++column) {
                row.push_back(cell_of(query, static_cast<int>(column), columns[column].kind));
            }
            rows.push_back(std::move(row));
        }
    } catch (const store::DatabaseError&) {
        if (time_limit.ran_out()) {
            throw ServerError(failed_call, QStringLiteral("The statement ran longer than %1 s and was stopped.")
                                               .arg(seconds));
        }
        throw;
    }
    return rows;
}

std::vector<MTable::Column> MTable::columns() {
    if (source_ == Source::query) {
        return query_columns_;
    }
    if (source_ == Source::new_table) {
        return {};
    }
    require_table();
    StatementUse query = file_->statement("SELECT name, type FROM pragma_table_info(?) ORDER BY cid");
    query->bind(1, utf8(table_));
    std::vector<Column> found;
    while (query->step()) {
        found.push_back({text_cell(*query, 0), column_kind(text_cell(*query, 1))});
    }
    return found;
}

MTable::Column MTable::column(int index) {
    const std::vector<Column> all = columns();
    if (index < 0 || index >= static_cast<int>(all.size())) {
        throw ServerError(invalid_argument, QStringLiteral("There is no column %1.").arg(index));
    }
    return all[index];
}

void MTable::require_table() {
    if (source_ != Source::table) {
        throw ServerError(not_open, source_ == Source::query ? QStringLiteral("The rows of a query cannot be changed.")
                                                             : QStringLiteral("No table is open."));
    }
    // Another program may have dropped the table since, or put a view or a table of other columns in its place.
    require_rows_told_apart();
}

std::int64_t MTable::rowid_of(int row) {
    require_table();
    const std::vector<std::int64_t>& rowids = table_rowids();
    if (row < 0 || row >= static_cast<int>(rowids.size())) {
        throw ServerError(invalid_argument, QStringLiteral("There is no row %1.").arg(row));
    }
    return rowids[row];
}

std::string MTable::rowid_name() {
    const std::optional<std::string> name = file_->row_number_name(quoted(table_));
    if (!name) {
        throw ServerError(invalid_argument,
                          QStringLiteral("The rows of the table \"%1\" cannot be told apart: its columns take the "
                                         "names rowid, _rowid_ and oid.")
                              .arg(table_));
    }
    return *name;
}

MTable::RowsStamp MTable::rows_stamp() {
    StatementUse version = file_->statement("PRAGMA data_version");
    version->step();
    return {version->integer(0), sqlite3_total_changes64(file_->handle())};
}

const std::vector<std::int64_t>& MTable::table_rowids() {
    // Taken before the rows are read: a commit in between makes the next call read them again.
    const RowsStamp now = rows_stamp();
    if (rowids_stamp_ != now) {
        rowids_.clear();
        const std::string rowid = rowid_name();
        StatementUse query = file_->statement("SELECT " + rowid + " FROM " + quoted(table_) + " ORDER BY " + rowid);
        while (query->step()) {
            rowids_.push_back(query->integer(0));
        }
        StatementUse layout =
            file_->statement("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE");
        layout->bind(1, utf8(table_));
        replaces_rows_ = layout->step() && text_cell(*layout, 0).contains("REPLACE", Qt::CaseInsensitive);
        rowids_stamp_ = now;
    }
    return rowids_;
}

bool MTable::wrote_only_its_row() {
    // A row that an ON CONFLICT REPLACE clause deletes is not counted among the changes.
    return !file_->in_transaction() && !replaces_rows_ && rowids_stamp_ &&
           sqlite3_total_changes64(file_->handle()) == rowids_stamp_->changes + 1;
}

bool MTable::row_exists(std::int64_t rowid) {
    StatementUse query = file_->statement("SELECT 1 FROM " + quoted(table_) + " WHERE " + rowid_name() + " = ?");
    query->bind(1, rowid);
    return query->step();
}

int MTable::first_row_holding(int column_index, int start_row, const std::function<bool(const Cell&)>& holds) {
    const Column wanted = column(column_index);
    const int first = std::max(start_row, 0);
    if (source_ == Source::query) {
        for (std::size_t row = first; row < query_rows_.size(); ++row) {
            if (holds(query_rows_[row][column_index])) {
                return static_cast<int>(row);
            }
        }
        return -1;
    }
    // Rows are numbered in rowid order, so the search starts at its first row's rowid and ends at the first row
    // that holds the value: looking for each such row in turn reads every row once. Reading every cell from the
    // first row to the end at each call took the square of the rows.
    const std::vector<std::int64_t>& rowids = table_rowids();
    if (first >= static_cast<int>(rowids.size())) {
        return -1;
    }
    const std::string rowid = rowid_name();
    StatementUse query = file_->statement("SELECT " + quoted(wanted.name) + " FROM " + quoted(table_) + " WHERE " +
                                          rowid + " >= ? ORDER BY " + rowid);
    query->bind(1, rowids[first]);
    for (int row = first; query->step(); ++row) {
        if (holds(cell_of(*query, 0, wanted.kind))) {
            return row;
        }
    }
    return -1;
}

int MTable::getNumberOfRows() {
    return guarded([&] {
        if (source_ == Source::query) {
            return static_cast<int>(query_rows_.size());
        }
        if (source_ == Source::new_table) {
            return 0;
        }
        require_table();
        return static_cast<int>(table_rowids().size());
    });
}

int MTable::getNumberOfColumns() {
    return guarded([&] {
        if (source_ == Source::none) {
            throw ServerError(not_open, QStringLiteral("No table is open."));
        }
        return static_cast<int>(columns().size());
    });
}

int MTable::getRowWithValue(const QString& value, int column_index, int start_row) {
    return guarded([&] {
        return first_row_holding(column_index, start_row, [&](const Cell& cell) { return same_text(cell, value); });
    });
}

int MTable::getRowWithValue(int value, int column_index, int start_row) {
    return guarded([&] {
        return first_row_holding(column_index, start_row,
                                 [&](const Cell& cell) { return same_integer(cell, value); });
    });
}

int MTable::getColumnWithName(const QString& name) {
    return guarded([&] {
        const std::vector<Column> all = columns();
        for (std::size_t index = 0; index < all.size(); ++index) {
            if (all[index].name.compare(name, Qt::CaseInsensitive) == 0) {
                return static_cast<int>(index);
            }
        }
        return -1;
    });
}

int MTable::getName(int column_index, QString& name) {
    return guarded([&] {
        name = column(column_index).name;
        return 0;
    });
}

int MTable::getType(int column_index, int& type) {
    return guarded([&] {
        type = static_cast<int>(column(column_index).kind);
        return 0;
    });
}

int MTable::getValue(int row, int column_index, Cell& value) {
    return guarded([&] {
        if (source_ == Source::query) {
            if (row < 0 || row >= static_cast<int>(query_rows_.size())) {
                throw ServerError(invalid_argument, QStringLiteral("There is no row %1.").arg(row));
            }
            column(column_index);
            value = query_rows_[row][column_index];
            return 0;
        }
        const Column wanted = column(column_index);
        StatementUse query = file_->statement("SELECT " + quoted(wanted.name) + " FROM " + quoted(table_) + " WHERE " +
                                              rowid_name() + " = ?");
        query->bind(1, rowid_of(row));
        if (!query->step()) {
            throw ServerError(invalid_argument, QStringLiteral("There is no row %1.").arg(row));
        }
        value = cell_of(*query, 0, wanted.kind);
        return 0;
    });
}

int MTable::setValue(int row, int column_index, const Cell& value) {
    return guarded([&] {
        require_table();
        require_storable(value);
        const Column wanted = column(column_index);
        WriteScope transaction(*file_);
        const std::string rowid_column = rowid_name();
        StatementUse update = file_->statement("UPDATE " + quoted(table_) + " SET " + quoted(wanted.name) +
                                               " = ? WHERE " + rowid_column + " = ?");
        bind_cell(*update, 1, value);
        const std::int64_t rowid = rowid_of(row);
        update->bind(2, rowid);
        update->run();
        store::require_update_stored(file_->handle(), quoted(table_), rowid, rowid_column);
        // A value set into the column that names the rows moves its row.
        const bool rows_kept = wrote_only_its_row() && row_exists(rowid);
        const RowsStamp stamp = rows_stamp();
        transaction.commit();
        if (rows_kept) {
            rowids_stamp_ = stamp;
        }
        return 0;
    });
}

int MTable::appendRow() {
    return guarded([&] {
        require_table();
        WriteScope transaction(*file_);
        table_rowids();  // within the write lock, so that the new row is the only change since
        file_->statement("INSERT INTO " + quoted(table_) + " DEFAULT VALUES")->run();
        store::require_one_row_written(file_->handle(), quoted(table_));
        const std::int64_t added = sqlite3_last_insert_rowid(file_->handle());
        // Past the largest rowid SQLite picks a free one at random, which numbers the rows anew.
        const bool last_row = wrote_only_its_row() && (rowids_.empty() || added > rowids_.back());
        const RowsStamp stamp = rows_stamp();
        transaction.commit();
        if (last_row) {
            rowids_.push_back(added);
            rowids_stamp_ = stamp;
        }
        return 0;
    });
}

int MTable::deleteRow(int row) {
    return guarded([&] {
        require_table();
        WriteScope transaction(*file_);
        const std::int64_t rowid = rowid_of(row);
        store::remove_rows(file_->handle(), quoted(table_), rowid_name() + " = ?",
                           [rowid](store::Statement& remove) { remove.bind(1, rowid); });
        const bool only_row = wrote_only_its_row();
        const RowsStamp stamp = rows_stamp();
        transaction.commit();
        if (only_row) {
            rowids_.erase(rowids_.begin() + row);
            rowids_stamp_ = stamp;
        }
        return 0;
    });
}

int MTable::deleteAllRows() {
    return guarded([&] {
        require_table();
        WriteScope transaction(*file_);
        store::remove_rows(file_->handle(), quoted(table_), "true");
        transaction.commit();  // the changes count tells the rowids to be read again
        return 0;
    });
}

}  // namespace qvx::project::server
