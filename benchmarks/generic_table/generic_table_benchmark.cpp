// Every cell of a generic table read through the table object, row by row: a table of 20,000 rows against
// ten of 2,000, which must take about as long when a row is found in the same time wherever it stands.

#include <qvx/bench/checked_sqlite.h>
#include <qvx/bench/made_folder.h>
#include <qvx/bench/side_by_side.h>
#include <qvx/project/com_db.h>
#include <sqlite3.h>

#include <QTemporaryDir>
#include <memory>

namespace {

constexpr int small_rows = 2'000;
constexpr int large_rows = 20'000;

// A file holding the table "t" of `rows` rows of an integer and a text, written in one transaction.
void write_table(const QString& path, int rows) {
    sqlite3* database = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &database) != SQLITE_OK) {
        qvx::bench::fail_sqlite(database, "generic table: making " + path.toStdString());
    }
    qvx::bench::run_sql(database, "BEGIN; CREATE TABLE t (n INTEGER, label TEXT);", "generic table: making the table");
    sqlite3_stmt* insert = qvx::bench::prepare_sql(database, "INSERT INTO t VALUES (?, 'row ' || ?)",
                                                   "generic table: preparing the insert");
    for (int row = 0; row < rows; ++row) {
        qvx::bench::check_sqlite(database, sqlite3_bind_int(insert, 1, row) | sqlite3_bind_int(insert, 2, row),
                                 "generic table: binding a row");
        qvx::bench::step_to_end(database, insert, "generic table: inserting a row");
    }
    sqlite3_finalize(insert);
    qvx::bench::run_sql(database, "COMMIT", "generic table: committing the rows");
    sqlite3_close(database);
}

// Opens the table of `path` and reads both cells of every row; answers the rows that read back as written.
int read_all(const QString& path, int rows) {
    QVX_CProjectCOMDB database;
    std::unique_ptr<Qvx_M_DbTable_Interface> table(database.createBrenvik_M_Table());
    table->openTable(path, "t", 0);
    int number = -1;
    QString label;
    int read = 0;
    for (int row = 0; row < rows; ++row) {
        table->getValue(row, 0, &number);
        table->getValue(row, 1, &label);
        read += number == row && label == QStringLiteral("row %1").arg(row);
    }
    return read;
}

}  // namespace

int main() {
    qvx_linkProject();
    QTemporaryDir folder;
    qvx::bench::require_folder(folder, "generic table");
    const QString large = folder.filePath("large.db");
    const QString small = folder.filePath("small.db");
    write_table(large, large_rows);
    write_table(small, small_rows);
    constexpr int small_runs = large_rows / small_rows;
    int large_read = 0, small_read = 0;
    const bool within = qvx::bench::report(qvx::bench::compare(
                                               "generic table: every cell of 20,000 rows vs 10 x 2,000 rows",
                                               [&] { large_read = read_all(large, large_rows); },
                                               [&] {
                                                   small_read = 0;
                                                   for (int run = 0; run < small_runs; ++run)
                                                       small_read += read_all(small, small_rows);
                                               },
                                               5, 0),
                                           {.at_most = 1.3});
    bool read = qvx::bench::report_produced("generic table: rows of 20,000 read back", large_read, large_rows);
    read = qvx::bench::report_produced("generic table: rows of 10 x 2,000 read back", small_read, large_rows) && read;
    return within && read ? 0 : 1;
}
