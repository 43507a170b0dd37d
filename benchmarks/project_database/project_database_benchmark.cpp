// Weight rows of steel lists written through the project database, one call a row, measured beside a
// prepared SQLite insert of the same rows into the same table, one transaction a row, with the same
// journal settings.

#include <qvx/bench/checked_sqlite.h>
#include <qvx/bench/made_folder.h>
#include <qvx/bench/side_by_side.h>
#include <qvx/project/com_db.h>
#include <sqlite3.h>

#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace {

constexpr int rows_a_run = 10'000;
// Runs of each side. Both sides wait for the disk at the checkpoints of their write-ahead logs, some thirty syncs a
// run, and a busy disk holds a sync from a millisecond to seconds. On such a disk, over 21 runs of each side in
// turn, windows of fifteen gave a ratio of medians of 1.00 to 1.22 and a median of the runs' own ratios of 1.05 to
// 1.09 (seven: 0.99 to 1.31, and 1.03 to 1.20).
constexpr int runs_a_side = 15;

std::vector<QVX_CRCData> weight_rows() {
    std::vector<QVX_CRCData> rows(rows_a_run);
    for (int index = 0; index < rows_a_run; ++index) {
        rows[index].setType(index % 3 == 0 ? QVX_CRCData::RCMeshSteel : QVX_CRCData::RCBarSteel);
        rows[index].setMaterial("B500B");
        rows[index].setWeight(100.0 + index);
        rows[index].setQuantity(3);
        rows[index].setSegment(QString("S%1").arg(index % 10));
    }
    return rows;
}

// The weight rows of the project database file, read by a connection of its own.
long long weight_rows_in(const QString& file) {
    sqlite3* database = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &database, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        qvx::bench::fail_sqlite(database, "counting weight rows: opening " + file.toStdString());
    }
    sqlite3_stmt* count =
        qvx::bench::prepare_sql(database, "SELECT count(*) FROM weight_row", "counting weight rows: preparing");
    const long long rows =
        qvx::bench::step_row(database, count, "counting weight rows") ? sqlite3_column_int64(count, 0) : 0;
    sqlite3_finalize(count);
    sqlite3_close(database);
    return rows;
}

// The same inserts on a connection of its own: prepared once, bound by hand, one transaction a row.
class PlainInsert {
  public:
    PlainInsert(const QString& path, int steel_list_id) : steel_list_id_(steel_list_id) {
        if (sqlite3_open_v2(path.toUtf8().constData(), &database_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            qvx::bench::fail_sqlite(database_, "prepared inserts: opening " + path.toStdString());
        }
        qvx::bench::run_sql(database_, "PRAGMA synchronous = NORMAL", "prepared inserts: setting the journal");
        begin_ = qvx::bench::prepare_sql(database_, "BEGIN", "prepared inserts: preparing BEGIN");
        commit_ = qvx::bench::prepare_sql(database_, "COMMIT", "prepared inserts: preparing COMMIT");
        insert_ = qvx::bench::prepare_sql(
            database_,
            "INSERT INTO weight_row (steel_list_id,\"Type\",\"Material\",\"Weight\",\"Quantity\","
            "\"Segment\",\"Appendix\") VALUES (?,?,?,?,?,?,?)",
            "prepared inserts: preparing the insert");
    }
    ~PlainInsert() {
        for (sqlite3_stmt* statement : {begin_, commit_, insert_}) {
            sqlite3_finalize(statement);
        }
        sqlite3_close(database_);
    }

    void insert(const std::vector<QVX_CRCData>& rows) {
        for (const QVX_CRCData& row : rows) {
            qvx::bench::step_to_end(database_, begin_, "prepared inserts: beginning a row's transaction");
            const QByteArray material = row.getMaterial().toUtf8();
            const QByteArray segment = row.getSegment().toUtf8();
            const QByteArray appendix = row.getAppendix().toUtf8();
            int failed = sqlite3_bind_int(insert_, 1, steel_list_id_);
            failed |= sqlite3_bind_int(insert_, 2, row.getType());
            failed |= sqlite3_bind_text(insert_, 3, material.constData(), material.size(), SQLITE_TRANSIENT);
            failed |= sqlite3_bind_double(insert_, 4, row.getWeight());
            failed |= sqlite3_bind_double(insert_, 5, row.getQuantity());
            failed |= sqlite3_bind_text(insert_, 6, segment.constData(), segment.size(), SQLITE_TRANSIENT);
            failed |= sqlite3_bind_text(insert_, 7, appendix.constData(), appendix.size(), SQLITE_TRANSIENT);
            qvx::bench::check_sqlite(database_, failed, "prepared inserts: binding a row");
            qvx::bench::step_to_end(database_, insert_, "prepared inserts: inserting a row");
            qvx::bench::step_to_end(database_, commit_, "prepared inserts: committing a row");
        }
    }

  private:
    int steel_list_id_;
    sqlite3* database_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
};

// A new project database with one drawing and one steel list; the list's id.
int new_project(QVX_CProjectDB& database, const QString& path) {
    if (!database.Create(path)) {
        qvx::bench::fail("project database: " + path.toStdString() + " cannot be made");
    }
    database.setDwgname("a");
    return database.setKOLTName(database.getDwgId("a"), "a", "");
}

}  // namespace

int main() {
    qvx_linkProject();
    QTemporaryDir folder;
    qvx::bench::require_folder(folder, "project database");
    const std::vector<QVX_CRCData> rows = weight_rows();

    std::unique_ptr<QVX_CProjectDB> database(QVX_CProjectDB::createProjectDB());
    const int steel_list = new_project(*database, folder.filePath("subject.mdb"));
    std::unique_ptr<QVX_CProjectDB> other(QVX_CProjectDB::createProjectDB());
    const int other_list = new_project(*other, folder.filePath("reference.mdb"));
    other->Close();
    PlainInsert plain(folder.filePath("reference.mdb"), other_list);

    long long subject_runs = 0, reference_runs = 0;
    const bool within =
        qvx::bench::report(qvx::bench::compare_per_round(
                               "setRCData of 10,000 rows vs prepared SQLite inserts, a transaction a row",
                               [&] {
                                   for (const QVX_CRCData& row : rows) {
                                       database->setRCData(steel_list, row);
                                   }
                                   ++subject_runs;
                               },
                               [&] {
                                   plain.insert(rows);
                                   ++reference_runs;
                               },
                               runs_a_side, 0),
                           {.at_most = 1.5});
    bool stored = qvx::bench::report_produced(
        "setRCData: weight rows stored", weight_rows_in(folder.filePath("subject.mdb")), subject_runs * rows_a_run);
    stored =
        qvx::bench::report_produced("prepared inserts: weight rows stored",
                                    weight_rows_in(folder.filePath("reference.mdb")), reference_runs * rows_a_run) &&
        stored;
    return within && stored ? 0 : 1;
}
