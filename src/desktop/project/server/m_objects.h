#pragma once
// The server's generic database and table objects over SQLite files.

#include "database_file.h"

#include <qvx/project/server/interfaces.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qvx::project::server {

class MDatabase : public MDatabaseInterface {
  public:
    int openDb(const QString& name, int mode) override;
    int createDb(const QString& name) override;
    int getNumberOfTables() override;
    QString getNameOfTable(int index) override;
    int deleteTable(const QString& name) override;

  private:
    DatabaseFile& file();
    std::unique_ptr<DatabaseFile> file_;
};

class MTable : public MTableInterface {
  public:
    int openTable(const QString& file, const QString& table) override;
    int openNew(const QString& file, const QString& table) override;
    int appendField(const QString& name, int type, int size) override;
    int checkField(int type, const QString& name, int size) override;
    int openSQL(const QString& file, const QString& statement) override;
    int getNumberOfRows() override;
    int getNumberOfColumns() override;
    int getRowWithValue(const QString& value, int column, int start_row) override;
    int getRowWithValue(int value, int column, int start_row) override;
    int getColumnWithName(const QString& name) override;
    int getName(int column, QString& name) override;
    int getType(int column, int& type) override;
    int getValue(int row, int column, Cell& value) override;
    int setValue(int row, int column, const Cell& value) override;
    int appendRow() override;
    int deleteRow(int row) override;
    int deleteAllRows() override;

  private:
    struct Column {
        QString name;
        ColumnKind kind;
    };
    enum class Source { none, table, new_table, query };

    void reset(std::unique_ptr<DatabaseFile> file, Source source, const QString& table);
    /// The open table's columns, read afresh, or the query's.
    std::vector<Column> columns();
    /// Column `index`; throws when there is none.
    Column column(int index);
    /// The first row from `start_row` on whose cell in `column` `holds` accepts, or -1.
    int first_row_holding(int column, int start_row, const std::function<bool(const Cell&)>& holds);
    /// Every row that `query` gives, within the time and the number of rows that the settings allow;
    /// throws ServerError with a message when it passes either.
    std::vector<std::vector<Cell>> read_rows(store::Statement& query, const std::vector<Column>& columns);
    /// Throws unless a table (not a query) is open, and it is still a table whose rows can be told apart.
    void require_table();
    /// Throws unless `table_` is a table of the file whose rows can be told apart by their numbers.
    void require_rows_told_apart();
    /// The rowid of row `row`; throws when there is none.
    std::int64_t rowid_of(int row);
    /// The name under which SQL reads the open table's rowids: "rowid", or "_rowid_" or "oid" where a column takes
    /// it (SQL then reads the column under that name). Throws ServerError where columns take all three.
    std::string rowid_name();
    /// What tells whether rowids read before are still the table's: SQLite's data version, which another
    /// connection's commit changes, and the count of rows this connection has changed, which any write of its
    /// own changes, a trigger's included.
    struct RowsStamp {
        std::int64_t data_version = 0;
        std::int64_t changes = 0;
        friend bool operator==(const RowsStamp&, const RowsStamp&) = default;
    };
    RowsStamp rows_stamp();
    /// The open table's rowids in row order. Read again whenever the stamp they were read at has changed, unless
    /// the change was a write of this object that they were brought into line with.
    const std::vector<std::int64_t>& table_rowids();
    /// Whether the write this object has just run, after reading the rowids within its write lock, changed the
    /// one row it meant to and nothing else: no trigger wrote, no conflict clause may have replaced a row, and no
    /// caller's transaction may still undo it.
    bool wrote_only_its_row();
    bool row_exists(std::int64_t rowid);
    bool table_exists(const QString& table);
    bool has_row_numbers(const QString& table);
    std::optional<std::pair<QString, QString>> name_holder(const QString& name);

    std::unique_ptr<DatabaseFile> file_;
    Source source_ = Source::none;
    QString table_;
    std::vector<Column> query_columns_;
    std::vector<std::vector<Cell>> query_rows_;
    std::vector<std::int64_t> rowids_;
    std::optional<RowsStamp> rowids_stamp_;  // what rowids_ are the rows of; none: not read
    bool replaces_rows_ = false;              // the table has a conflict clause that may replace rows
    std::int64_t checked_schema_ = -1;        // the schema's version when the table was last found fit to use
};

/// The kind of a column declared as `declared`: INT... integer, REAL, DOUBLE, FLOAT real, DATE date, else text.
ColumnKind column_kind(const QString& declared);

}  // namespace qvx::project::server
