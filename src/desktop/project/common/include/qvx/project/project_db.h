#pragma once
// The project database: the abstract interface through which programs store and read a project's records,
// and the factory that hands out objects of the implementation that registered itself.
//
//     std::unique_ptr<QVX_CProjectDB> database(QVX_CProjectDB::createProjectDB());
//     if (database && database->Open(path)) { ... }
//
// No operation throws. A failure, or a call without an open database, gives the operation's failure value:
// false, -1 for ids, 0 for the counts and flags of the mesh, Diror and SC operations, an empty text.

#include <qvx/project/m_interfaces.h>
#include <qvx/project/records.h>

#include <QString>
#include <QStringList>
#include <vector>

class QVX_CProjectDB {
  public:
    /// A function that makes a new database object, owned by its caller.
    using Factory = QVX_CProjectDB* (*)();

    QVX_CProjectDB() = default;
    QVX_CProjectDB(const QVX_CProjectDB&) = default;
    QVX_CProjectDB& operator=(const QVX_CProjectDB&) = default;
    virtual ~QVX_CProjectDB() = default;

    /// A new database object of the registered implementation, with no database open, owned by the caller;
    /// null while no implementation has registered.
    static QVX_CProjectDB* createProjectDB();

    // The file.
    /// Opens the existing project database at `path`. A file that is no project database of this system
    /// still opens, but is not valid.
    virtual bool Open(const QString& path) = 0;
    /// Creates a new project database at `path`, which must not exist.
    virtual bool Create(const QString& path) = 0;
    /// Closes the database; later calls fail. False, with the database closed all the same, where it was renamed
    /// or moved while open and commits made before cannot follow it to its new name (close the other programs
    /// that have it open before renaming it), or where none was open.
    virtual bool Close() = 0;
    /// Empties every table.
    virtual void Clear() = 0;
    /// Begins a transaction of the calls that follow, up to CommitTransaction: their writes are kept all
    /// together or not at all (also when the program ends between them), and other clients see none of them
    /// before. Each call still succeeds or fails whole. While it is open, other clients' writes wait. False
    /// when one is open already, no database is open, or the write lock cannot be had.
    /// qvx::project::DatabaseTransaction (qvx/project/database_transaction.h) pairs the calls.
    virtual bool BeginTransaction() = 0;
    /// Keeps the writes of the open transaction. False when none is open or it fails; nothing of it is
    /// kept then.
    virtual bool CommitTransaction() = 0;
    /// Undoes the writes of the open transaction, if there is one; closing the database does the same.
    virtual void RollbackTransaction() = 0;
    /// Whether the open file is a project database of this system.
    virtual bool CheckIsQvxiMDB() = 0;
    /// Whether a project database is open and usable.
    virtual bool isValid() = 0;

    // The project head and the drawings. A drawing is stored under a key made from its file name: the name
    // alone for a drawing in the database's folder, the upper-cased folder below it and the name for one
    // below, else the file name as it is. Its plans are told apart by their handles.
    virtual bool setProjectData(const QVX_CProjectData& record) = 0;
    /// False, and the record unchanged, while no project head is stored.
    virtual bool getProjectData(QVX_CProjectData& record) = 0;
    /// The keys of all drawings, in the order they were entered.
    virtual bool getDwgNames(QStringList& names) = 0;
    /// The handles of a drawing's plans.
    virtual bool getLayoutHandles(int drawing_id, QStringList& handles) = 0;
    /// The database's file path.
    virtual QString GetDBName() = 0;
    /// Adds or updates a drawing and its plan.
    virtual bool setDrawingData(const QVX_CDrawingData& record) = 0;
    virtual bool getDrawingData(int plan_id, QVX_CDrawingData& record) = 0;

    // Revision index entries of a plan, one per index mark.
    virtual bool setIndexData(int plan_id, const QVX_CIndexData& record) = 0;
    virtual bool getIndexData(int plan_id, const QString& index, QVX_CIndexData& record) = 0;
    virtual bool getAllIndex(int plan_id, QStringList& indices) = 0;
    virtual bool deleteIndizes(int plan_id) = 0;

    // Mounting parts, one per position, and their references from plans.
    /// Every mounting part as stored.
    virtual bool getEbtArray(std::vector<QVX_CEbtData>& parts) = 0;
    /// The parts that a plan references, with the reference's quantity, handle and appendix.
    virtual bool getEbtArray(int plan_id, std::vector<QVX_CEbtData>& parts) = 0;
    /// Every part with the sum of its references' quantities.
    virtual bool getEbtArrayQuant(std::vector<QVX_CEbtData>& parts) = 0;

    /// The drawing stored under `key`, compared without case; -1 when there is none.
    virtual int getDwgId(const QString& key) = 0;
    /// Enters a drawing under the bare key `name`; the server's success code (0).
    virtual int setDwgname(const QString& name) = 0;
    /// Deletes a drawing with its plans and steel lists.
    virtual bool deleteDwg(int drawing_id) = 0;
    /// Deletes a drawing's plans.
    virtual bool deleteDrawings(int drawing_id) = 0;
    /// The drawing's plan with `handle`; -1 when there is none.
    virtual int getPlanId(int drawing_id, const QString& handle) = 0;
    /// The id of a plan's index entry; -1 when there is none.
    virtual int getIndex(int plan_id, const QString& index) = 0;
    /// A plan's index marks; their number, -1 on failure.
    virtual int getIndexArray(int plan_id, QStringList& indices) = 0;
    /// Adds or updates the part of the record's position; its id, -1 on failure.
    virtual int setEbtData(const QVX_CEbtData& record) = 0;
    /// References a part from a plan with the record's quantity, handle and appendix, replacing the
    /// reference of the same appendix.
    virtual bool setEbtRef(int part_id, int plan_id, const QVX_CEbtData& record) = 0;
    /// Removes the parts that no plan references.
    virtual void updateTbEbt() = 0;
    /// Removes a plan's part references.
    virtual bool deleteMountParts(int plan_id) = 0;
    virtual int getEbtId(const QString& position) = 0;
    /// Removes a part with its references.
    virtual bool removeEbt(const QString& position) = 0;
    /// Removes the references of the part `part_id` from the plan `plan_id`.
    virtual bool removeEbtRefData(int plan_id, int part_id) = 0;
    /// Whether a plan references the part.
    virtual bool isUsedEbt(const QString& position) = 0;
    virtual bool removeIndexData(int plan_id, const QString& index) = 0;
    /// Removes the plan's index entries whose marks are not in `kept`.
    virtual bool clearUnusedIndexData(int plan_id, const QStringList& kept) = 0;
    /// Removes the plan's part references whose part positions are not in `kept`.
    virtual bool clearUnusedEbtRef(int plan_id, const QStringList& kept) = 0;

    // Steel lists of a drawing, their weight rows and the connection devices they use.
    /// Enters the steel list `name` (compared without case) of a drawing and gives its id. A list that the
    /// drawing has already keeps its id and loses its weight rows and device references.
    virtual int setKOLTName(int drawing_id, const QString& name, const QString& text) = 0;
    virtual bool getKOLTNames(int drawing_id, QStringList& names) = 0;
    virtual int getKOLTID(int drawing_id, const QString& name) = 0;
    virtual bool deleteKolt(int steel_list_id) = 0;
    /// Appends a weight row to a steel list.
    virtual bool setRCData(int steel_list_id, const QVX_CRCData& record) = 0;
    /// The weight rows of one kind of every steel list.
    virtual bool getRCDataArray(QVX_CRCData::RCtype type, std::vector<QVX_CRCData>& rows) = 0;
    virtual bool getRCDataArray(int steel_list_id, QVX_CRCData::RCtype type, std::vector<QVX_CRCData>& rows) = 0;
    virtual bool deleteRCData(int steel_list_id) = 0;
    /// Adds or updates the device of the record's kind and position (its quantity is not stored); its id.
    virtual int setConDevData(const QVX_CConDevData& record) = 0;
    /// Sets the quantity of a device that a steel list uses.
    virtual bool setConDevRev(int steel_list_id, int device_id, int quantity) = 0;
    /// The devices of one kind that a steel list uses, with its quantities.
    virtual bool getConDevRef(int steel_list_id, QVX_CConDevData::ConDevType type,
                              std::vector<QVX_CConDevData>& devices) = 0;
    virtual bool deleteConDevRef(int steel_list_id) = 0;
    /// Every device with the sum of the quantities that steel lists use.
    virtual bool getConDevArrayQuant(std::vector<QVX_CConDevData>& devices) = 0;

    // Mesh definitions, by name.
    /// Adds or updates the mesh of the record's name; its id.
    virtual int setDozeData(const QVX_CDozeData& record) = 0;
    /// 1 when the mesh is marked as used, else 0.
    virtual int isDozeUsed(const QString& name) = 0;
    /// Its id, -1 when there is none.
    virtual int getDozeData(const QString& name, QVX_CDozeData& record) = 0;
    /// The number of names.
    virtual int getDozeNames(QStringList& names) = 0;
    /// 1 when a mesh was deleted, else 0.
    virtual int delDoze(const QString& name) = 0;

    // Diror meshes: a head by name, and bar rows by the head's id.
    /// Appends a bar row to the mesh `mesh_id`: 1, or 0 when it was not stored, -1 on failure.
    virtual int setDirorDataBar(int mesh_id, const QVX_CDirorBarData& bar, const QString& name) = 0;
    /// Appends every bar in order: -1 when any of them failed, else the last one's result, 0 for no bars.
    virtual int setDirorDataBars(int mesh_id, const std::vector<QVX_CDirorBarData>& bars, const QString& name) = 0;
    /// Adds or updates the head of the mesh `name` (a null flag stores false); its id.
    virtual int setDirorDataHead(const QString& name, bool* flag, double x, double y, int n,
                                 const QString& text) = 0;
    virtual int isDirorUsed(const QString& name) = 0;
    /// Appends the mesh's bar rows to `bars`: 1, or 0 on failure.
    virtual int getDirorDataBars(int mesh_id, std::vector<QVX_CDirorBarData>& bars) = 0;
    /// The head's id, -1 on failure (the outputs then keep their values).
    virtual int getDirorDataHead(const QString& name, bool& flag, double& x, double& y, int& n, QString& text) = 0;
    virtual int getDirorNames(QStringList& names) = 0;
    virtual int delDiror(const QString& name) = 0;

    // SC lists of a steel list: items, bolts, sums, and the position settings of all of them.
    /// The stored flag (-1 for true), 0 when there are no settings or on failure.
    virtual int getSCPostype(QVX_CSCPostype& record) = 0;
    virtual int setSCPostype(const QVX_CSCPostype& record) = 0;
    virtual int setSCData(int steel_list_id, const QVX_CSCData& record) = 0;
    virtual int getSCData(int steel_list_id, std::vector<QVX_CSCData>& items) = 0;
    virtual int setSCBoltData(int steel_list_id, const QVX_CBoltData& record) = 0;
    virtual int getSCBoltData(int steel_list_id, std::vector<QVX_CBoltData>& bolts) = 0;
    virtual int deleteSCRecords(int steel_list_id) = 0;
    virtual int deleteBoltRecords(int steel_list_id) = 0;
    virtual int deleteScSumRecords(int steel_list_id) = 0;
    /// Replaces the sums of a steel list.
    virtual int setSCSumData(int steel_list_id, const QVX_CSCSumData& record) = 0;
    virtual int getSCSumData(int steel_list_id, QVX_CSCSumData& record) = 0;

  protected:
    /// Registers the implementation that createProjectDB hands out. A null factory changes nothing.
    static void setFactory(Factory factory);
};

/// The project database with the generic database and table objects of its implementation.
class QVX_CProjectDB_for_M : public QVX_CProjectDB {
  public:
    QVX_CProjectDB_for_M() = default;
    QVX_CProjectDB_for_M(const QVX_CProjectDB_for_M&) = default;
    QVX_CProjectDB_for_M(QVX_CProjectDB_for_M&&) = default;
    QVX_CProjectDB_for_M& operator=(const QVX_CProjectDB_for_M&) = default;
    QVX_CProjectDB_for_M& operator=(QVX_CProjectDB_for_M&&) = default;

    /// A new generic database object, owned by the caller. Unlike the other operations it throws when the
    /// object cannot reach a server.
    virtual Qvx_M_Database_Interface* createBrenvik_M_DB() = 0;
    /// A new generic table object, owned by the caller; throws like createBrenvik_M_DB.
    virtual Qvx_M_DbTable_Interface* createBrenvik_M_Table() = 0;
};
