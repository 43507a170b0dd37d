#pragma once
// The server's project database: the records of one project kept in the tables of one SQLite file.

#include "database_file.h"

#include <qvx/project/server/interfaces.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace qvx::project::server {

class RecordColumns;

class ProjectDatabase : public ProjectInterface {
  public:
    /// Opens the existing file at `path`. A file that is not ours (no SQLite file, or one without our
    /// mark) is not touched: the object then answers false to isValid and fails every record call.
    /// Throws ServerError for a missing file, or one of ours that cannot be read or is of a later layout.
    static std::shared_ptr<ProjectDatabase> open(const QString& path);
    /// Creates the file at `path` with its tables; throws ServerError when something is there already.
    static std::shared_ptr<ProjectDatabase> create(const QString& path);

    void Close() override;
    void Clear() override;
    void BeginTransaction() override;
    void CommitTransaction() override;
    void RollbackTransaction() override;
    short CheckIsQvxiMDB() override;
    short isValid() override;
    short getProjectData(Record& head) override;
    void setProjectData(const Record& head) override;
    Record getDwgNames() override;
    Record getLayoutHandles(int drawing_id) override;
    QString GetDBName() override;
    Record getDrawingData(int plan_id) override;
    void setDrawingData(const Record& drawing) override;
    Record getIndexData(int plan_id, const QString& index) override;
    void setIndexData(int plan_id, const Record& entry) override;
    Record getAllIndex(int plan_id) override;
    void deleteIndizes(int plan_id) override;
    void removeIndexData(int plan_id, const QString& index) override;
    void clearUnusedIndexData(int plan_id, const QStringList& kept) override;
    RecordList getEbtArray(int plan_id) override;
    int setEbtData(const Record& part) override;
    void setEbtRef(int plan_id, int part_id, const Record& part) override;
    RecordList getEbtArray() override;
    RecordList getEbtArrayQuant() override;
    void deleteMountParts(int plan_id) override;
    int getEbtId(const QString& position) override;
    void removeEbt(const QString& position) override;
    void removeEbtRefData(int plan_id, int part_id) override;
    short isUsedEbt(const QString& position) override;
    void clearUnusedEbtRef(int plan_id, const QStringList& kept) override;
    void updateTbEbt() override;
    int getDwgId(const QString& key) override;
    int setDwgname(const QString& name) override;
    void deleteDwg(int drawing_id) override;
    void deleteDrawings(int drawing_id) override;
    int getPlanId(int drawing_id, const QString& handle) override;
    int getIndex(int plan_id, const QString& index) override;
    Record getIndexArray(int plan_id) override;
    int setKOLTName(int drawing_id, const QString& name, const QString& text) override;
    Record getKOLTNames(int drawing_id) override;
    int getKOLTID(int drawing_id, const QString& name) override;
    void deleteKolt(int steel_list_id) override;
    void setRCData(int steel_list_id, const Record& row) override;
    RecordList getRCDataArray(int steel_list_id, int type) override;
    RecordList getRCDataArray(int type) override;
    void deleteRCData(int steel_list_id) override;
    int setConDevData(const Record& device) override;
    void setConDevRev(int device_id, int steel_list_id, int quantity) override;
    RecordList getConDevRef(int steel_list_id, int type) override;
    void deleteConDevRef(int steel_list_id) override;
    RecordList getConDevArrayQuant() override;
    int setDozeData(const Record& mesh) override;
    short isDozeUsed(const QString& name) override;
    int getDozeData(const QString& name, Record& mesh) override;
    Record getDozeNames() override;
    short delDoze(const QString& name) override;
    int setDirorDataBar(int mesh_id, const Record& bar, const QString& name) override;
    int setDirorDataHead(const QString& name, short flag, double x, double y, int n, const QString& text) override;
    short isDirorUsed(const QString& name) override;
    RecordList getDirorDataBars(int mesh_id) override;
    int getDirorDataHead(const QString& name, short& flag, double& x, double& y, int& n, QString& text) override;
    Record getDirorNames() override;
    void delDiror(const QString& name) override;
    short getSCPostype(Record& settings) override;
    void setSCPostype(const Record& settings) override;
    void setSCData(int steel_list_id, const Record& item) override;
    RecordList getSCData(int steel_list_id) override;
    void setSCBoltData(int steel_list_id, const Record& bolt) override;
    RecordList getSCBoltData(int steel_list_id) override;
    void deleteSCRecords(int steel_list_id) override;
    void deleteBoltRecords(int steel_list_id) override;
    void setSCSumData(int steel_list_id, const Record& sums) override;
    Record getSCSumData(int steel_list_id) override;
    void deleteScSumRecords(int steel_list_id) override;

  private:
    ProjectDatabase(QString path, std::unique_ptr<DatabaseFile> file);

    /// The open file of ours; throws ServerError (not_open) for a closed or foreign one.
    DatabaseFile& file();
    /// The statement of `sql` on the open file.
    StatementUse statement(const std::string& sql) { return file().statement(sql); }
    /// Runs `work` in one transaction of the open file, converting failures to ServerError.
    template <typename Work>
    auto write(Work&& work) -> decltype(work());
    /// Throws ServerError (invalid_argument) unless `table` has a row `id`.
    void require(const char* table, int id);
    /// `rowid` as the id callers are given; throws ServerError (failed_call) for one beyond INT_MAX,
    /// so that a write whose new row got such an id is undone instead of answering a wrapped id.
    static int id_of(std::int64_t rowid);
    /// The id of the single row that `statement` gives, -1 when it gives none.
    static int id_or_none(store::Statement& statement);
    /// Column 0 of every row, as a record of texts.
    static Record texts_of(store::Statement& statement);
    /// The id of the row just inserted into `table`. Throws where the insert stored no row (a trigger or conflict
    /// clause that another program put on the table dropped it) or the row has no id of its own, rather than
    /// answering an earlier row's id.
    int inserted_id(const char* table);
    /// `id`, where the statement just run wrote the row `id` of `table` and the row is still there under it. Throws
    /// where a trigger that another program put on the table kept the write out, or moved or removed the row.
    int updated_id(const char* table, int id);
    /// Throws unless the statement just run wrote one row of `table`: a trigger that another program put on the table
    /// may keep it out.
    void require_written(const char* table);
    /// The id of the drawing `key`, made where there is none. Throws where a trigger kept the new drawing out.
    int drawing_made(const QString& key);
    /// Writes `record` into `table` through `columns`: over the row `id` when it is positive, else as a new
    /// row whose `owner_column`, when one is named, holds `owner_id`. The row's id. Throws where the update changed no
    /// row or the row is no longer under `id`.
    int store_record(const char* table, const RecordColumns& columns, int id, const Record& record,
                     const char* owner_column = nullptr, int owner_id = 0);
    /// Deletes the rows of `table` whose `owner_column` holds `owner_id`, as remove_rows() does.
    void delete_owned(const char* table, const char* owner_column, int owner_id);
    /// Deletes the rows of `table` that `condition` (SQL, its values bound by `bind`) picks; how many it deleted. Throws
    /// where one of them is still there after it: a trigger that another program put on the table may keep a delete
    /// out, or put the row back.
    std::int64_t remove_rows(const std::string& table, const std::string& condition,
                     const std::function<void(store::Statement&)>& bind = {});
    /// The records of `table` whose `owner_column` holds `owner_id`, in the order they were entered.
    RecordList owned_records(const char* table, const RecordColumns& columns, const char* owner_column,
                             int owner_id);
    /// Every row that `query` gives, read through `columns` from its first column.
    static RecordList records_of(store::Statement& query, const RecordColumns& columns);

    QString path_;
    std::unique_ptr<DatabaseFile> file_;
};

template <typename Work>
auto ProjectDatabase::write(Work&& work) -> decltype(work()) {
    return guarded([&] {
        WriteScope transaction(file());
        if constexpr (std::is_void_v<decltype(work())>) {
            work();
            transaction.commit();
        } else {
            auto result = work();
            transaction.commit();
            return result;
        }
    });
}

}  // namespace qvx::project::server
