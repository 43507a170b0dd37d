#pragma once
// The project database over the project database server: the implementation that
// QVX_CProjectDB::createProjectDB hands out once this library is loaded.

#include <qvx/project/project_db.h>

#include <memory>

namespace qvx::project::server {
class ProjectInterface;
}

/// Makes a program depend on this library, whose loading registers QVX_CProjectCOMDB; does nothing else.
void qvx_linkProject();

/// Every operation hands its arguments (records as their value sequences) to the server object of the open
/// database and turns the answer into its result; any failure gives the operation's failure value, and
/// with no database open an operation answers that value without asking the server (list getters empty
/// their target first, all but getDirorDataBars). Copies share the server object.
class QVX_CProjectCOMDB : public QVX_CProjectDB_for_M {
  public:
    QVX_CProjectCOMDB() = default;
    QVX_CProjectCOMDB(const QVX_CProjectCOMDB&) = default;
    QVX_CProjectCOMDB& operator=(const QVX_CProjectCOMDB&) = default;
    /// Leaves the server object without closing it: copies may still use it.
    ~QVX_CProjectCOMDB() override = default;

    /// Makes QVX_CProjectCOMDB the implementation of QVX_CProjectDB::createProjectDB.
    static void registerAsImplementation();

    /// Makes a server object and opens the file through it; on success the object holds that database
    /// in place of the one it held. False, keeping the database held before, when anything fails or the
    /// server answers without a database.
    bool Open(const QString& path) override;
    /// As Open, creating a new file.
    bool Create(const QString& path) override;
    /// Closes the file; the object keeps its server object, whose later calls fail.
    bool Close() override;
    void Clear() override;
    bool BeginTransaction() override;
    bool CommitTransaction() override;
    void RollbackTransaction() override;
    bool CheckIsQvxiMDB() override;
    bool isValid() override;
    bool setProjectData(const QVX_CProjectData& record) override;
    bool getProjectData(QVX_CProjectData& record) override;
    bool getDwgNames(QStringList& names) override;
    bool getLayoutHandles(int drawing_id, QStringList& handles) override;
    QString GetDBName() override;
    bool setDrawingData(const QVX_CDrawingData& record) override;
    bool getDrawingData(int plan_id, QVX_CDrawingData& record) override;
    bool setIndexData(int plan_id, const QVX_CIndexData& record) override;
    bool getIndexData(int plan_id, const QString& index, QVX_CIndexData& record) override;
    bool getAllIndex(int plan_id, QStringList& indices) override;
    bool deleteIndizes(int plan_id) override;
    bool getEbtArray(std::vector<QVX_CEbtData>& parts) override;
    bool getEbtArray(int plan_id, std::vector<QVX_CEbtData>& parts) override;
    bool getEbtArrayQuant(std::vector<QVX_CEbtData>& parts) override;
    int getDwgId(const QString& key) override;
    int setDwgname(const QString& name) override;
    bool deleteDwg(int drawing_id) override;
    bool deleteDrawings(int drawing_id) override;
    int getPlanId(int drawing_id, const QString& handle) override;
    int getIndex(int plan_id, const QString& index) override;
    int getIndexArray(int plan_id, QStringList& indices) override;
    int setEbtData(const QVX_CEbtData& record) override;
    bool setEbtRef(int part_id, int plan_id, const QVX_CEbtData& record) override;
    void updateTbEbt() override;
    bool deleteMountParts(int plan_id) override;
    int getEbtId(const QString& position) override;
    bool removeEbt(const QString& position) override;
    bool removeEbtRefData(int plan_id, int part_id) override;
    bool isUsedEbt(const QString& position) override;
    bool removeIndexData(int plan_id, const QString& index) override;
    bool clearUnusedIndexData(int plan_id, const QStringList& kept) override;
    bool clearUnusedEbtRef(int plan_id, const QStringList& kept) override;
    int setKOLTName(int drawing_id, const QString& name, const QString& text) override;
    bool getKOLTNames(int drawing_id, QStringList& names) override;
    int getKOLTID(int drawing_id, const QString& name) override;
    bool deleteKolt(int steel_list_id) override;
    bool setRCData(int steel_list_id, const QVX_CRCData& record) override;
    bool getRCDataArray(QVX_CRCData::RCtype type, std::vector<QVX_CRCData>& rows) override;
    bool getRCDataArray(int steel_list_id, QVX_CRCData::RCtype type, std::vector<QVX_CRCData>& rows) override;
    bool deleteRCData(int steel_list_id) override;
    int setConDevData(const QVX_CConDevData& record) override;
    bool setConDevRev(int steel_list_id, int device_id, int quantity) override;
    bool getConDevRef(int steel_list_id, QVX_CConDevData::ConDevType type,
                      std::vector<QVX_CConDevData>& devices) override;
    bool deleteConDevRef(int steel_list_id) override;
    bool getConDevArrayQuant(std::vector<QVX_CConDevData>& devices) override;
    int setDozeData(const QVX_CDozeData& record) override;
    int isDozeUsed(const QString& name) override;
    int getDozeData(const QString& name, QVX_CDozeData& record) override;
    int getDozeNames(QStringList& names) override;
    int delDoze(const QString& name) override;
    int setDirorDataBar(int mesh_id, const QVX_CDirorBarData& bar, const QString& name) override;
    int setDirorDataBars(int mesh_id, const std::vector<QVX_CDirorBarData>& bars, const QString& name) override;
    int setDirorDataHead(const QString& name, bool* flag, double x, double y, int n, const QString& text) override;
    int isDirorUsed(const QString& name) override;
    int getDirorDataBars(int mesh_id, std::vector<QVX_CDirorBarData>& bars) override;
    int getDirorDataHead(const QString& name, bool& flag, double& x, double& y, int& n, QString& text) override;
    int getDirorNames(QStringList& names) override;
    int delDiror(const QString& name) override;
    int getSCPostype(QVX_CSCPostype& record) override;
    int setSCPostype(const QVX_CSCPostype& record) override;
    int setSCData(int steel_list_id, const QVX_CSCData& record) override;
    int getSCData(int steel_list_id, std::vector<QVX_CSCData>& items) override;
    int setSCBoltData(int steel_list_id, const QVX_CBoltData& record) override;
    int getSCBoltData(int steel_list_id, std::vector<QVX_CBoltData>& bolts) override;
    int deleteSCRecords(int steel_list_id) override;
    int deleteBoltRecords(int steel_list_id) override;
    int deleteScSumRecords(int steel_list_id) override;
    int setSCSumData(int steel_list_id, const QVX_CSCSumData& record) override;
    int getSCSumData(int steel_list_id, QVX_CSCSumData& record) override;
    /// A new generic database object with a server object of its own; throws ServerError when none can
    /// be made.
    Qvx_M_Database_Interface* createBrenvik_M_DB() override;
    /// A new generic table object with a server object of its own; throws like createBrenvik_M_DB.
    Qvx_M_DbTable_Interface* createBrenvik_M_Table() override;

  private:
    static QVX_CProjectDB* create();
    template <typename Request>
    bool attach(Request request);

    std::shared_ptr<qvx::project::server::ProjectInterface> project_;
};
