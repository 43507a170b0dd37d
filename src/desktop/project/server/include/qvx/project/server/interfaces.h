#pragma once
// The project database server: the objects behind which project database files are kept.
//
// A server object is made by create_server() and offers its entry interface; the entry opens or creates a
// project database (the project interface) or gives a generic database or table object (the M interfaces).
// Every object is held by shared pointers; copies of a pointer share the object. A failing call throws
// ServerError; methods that answer a status code return it.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>
#include <variant>
#include <vector>

namespace qvx::project::server {

/// A failed call: its status code (negative, as the codes below) and a text that says why.
class ServerError : public std::runtime_error {
  public:
    ServerError(int code, const QString& text);
    int code() const { return code_; }
    QString text() const { return QString::fromUtf8(what()); }

  private:
    int code_;
};

// Status codes of failed calls.
inline constexpr int failed_call = static_cast<int>(0x80004005);       // anything else that went wrong
inline constexpr int invalid_argument = static_cast<int>(0x80070057);  // a record or id that is refused
inline constexpr int no_interface = static_cast<int>(0x80004003);      // an object that offers none
inline constexpr int type_mismatch = static_cast<int>(0x80020005);     // a value that cannot be converted
inline constexpr int overflow = static_cast<int>(0x8002000A);          // a number out of the target's range
inline constexpr int not_open = static_cast<int>(0x8000FFFF);          // a closed or foreign database

/// One value of a record: an integer (flags travel as 1 or 0), a real number, a text or a list of texts.
using Value = std::variant<int, double, QString, QStringList>;
/// A record: its values in the record's stored order.
using Record = std::vector<Value>;
using RecordList = std::vector<Record>;

/// A date as days since 1899-12-30.
struct Date {
    double days = 0.0;
    bool operator==(const Date&) const = default;
};
/// One cell of a generic table: empty (NULL), an integer, a real number, a text or a date.
using Cell = std::variant<std::monostate, int, double, QString, Date>;

/// The 16-bit flag that the server answers for true.
inline constexpr short flag_true = -1;

/// A project database file. Each method does what the operation of the same name of QVX_CProjectDB
/// (qvx/project/project_db.h) asks, with records as their value sequences; only setEbtRef (plan, then part) and
/// setConDevRev (device, then steel list) take their two ids in the other order. Lists come back in the
/// order their rows were entered. Ids are positive; "not found" is -1. A 16-bit flag is true when not 0.
class ProjectInterface {
  public:
    virtual ~ProjectInterface() = default;

    /// Closes the file; later calls fail. Throws where the file was renamed while open and the commits made before
    /// cannot follow it (the file is closed all the same): the text says where they are.
    virtual void Close() = 0;
    virtual void Clear() = 0;
    /// Begins a transaction of the calls that follow, up to CommitTransaction: their writes are kept all
    /// together or not at all, and other clients see none of them before. Each call still keeps its own writes
    /// or none. The write lock is taken at once; a call of another client that writes waits meanwhile, up to
    /// its busy time-out. Transactions do not nest.
    virtual void BeginTransaction() = 0;
    /// Keeps the writes of the open transaction; when none is open, or it fails, nothing of it is kept.
    virtual void CommitTransaction() = 0;
    /// Undoes the writes of the open transaction, if there is one. Closing the database does the same.
    virtual void RollbackTransaction() = 0;
    virtual short CheckIsQvxiMDB() = 0;
    virtual short isValid() = 0;
    /// Fills `head` and answers true (non-zero) when a project head is stored.
    virtual short getProjectData(Record& head) = 0;
    virtual void setProjectData(const Record& head) = 0;
    /// The drawings' keys, as one record of texts.
    virtual Record getDwgNames() = 0;
    virtual Record getLayoutHandles(int drawing_id) = 0;
    virtual QString GetDBName() = 0;
    virtual Record getDrawingData(int plan_id) = 0;
    virtual void setDrawingData(const Record& drawing) = 0;
    virtual Record getIndexData(int plan_id, const QString& index) = 0;
    virtual void setIndexData(int plan_id, const Record& entry) = 0;
    virtual Record getAllIndex(int plan_id) = 0;
    virtual void deleteIndizes(int plan_id) = 0;
    virtual void removeIndexData(int plan_id, const QString& index) = 0;
    virtual void clearUnusedIndexData(int plan_id, const QStringList& kept) = 0;
    virtual RecordList getEbtArray(int plan_id) = 0;
    virtual int setEbtData(const Record& part) = 0;
    virtual void setEbtRef(int plan_id, int part_id, const Record& part) = 0;
    virtual RecordList getEbtArray() = 0;
    virtual RecordList getEbtArrayQuant() = 0;
    virtual void deleteMountParts(int plan_id) = 0;
    virtual int getEbtId(const QString& position) = 0;
    virtual void removeEbt(const QString& position) = 0;
    virtual void removeEbtRefData(int plan_id, int part_id) = 0;
    virtual short isUsedEbt(const QString& position) = 0;
    virtual void clearUnusedEbtRef(int plan_id, const QStringList& kept) = 0;
    virtual void updateTbEbt() = 0;
    virtual int getDwgId(const QString& key) = 0;
    /// The success code 0.
    virtual int setDwgname(const QString& name) = 0;
    virtual void deleteDwg(int drawing_id) = 0;
    virtual void deleteDrawings(int drawing_id) = 0;
    virtual int getPlanId(int drawing_id, const QString& handle) = 0;
    virtual int getIndex(int plan_id, const QString& index) = 0;
    virtual Record getIndexArray(int plan_id) = 0;
    virtual int setKOLTName(int drawing_id, const QString& name, const QString& text) = 0;
    virtual Record getKOLTNames(int drawing_id) = 0;
    virtual int getKOLTID(int drawing_id, const QString& name) = 0;
    virtual void deleteKolt(int steel_list_id) = 0;
    virtual void setRCData(int steel_list_id, const Record& row) = 0;
    virtual RecordList getRCDataArray(int steel_list_id, int type) = 0;
    virtual RecordList getRCDataArray(int type) = 0;
    virtual void deleteRCData(int steel_list_id) = 0;
    virtual int setConDevData(const Record& device) = 0;
    virtual void setConDevRev(int device_id, int steel_list_id, int quantity) = 0;
    virtual RecordList getConDevRef(int steel_list_id, int type) = 0;
    virtual void deleteConDevRef(int steel_list_id) = 0;
    virtual RecordList getConDevArrayQuant() = 0;
    virtual int setDozeData(const Record& mesh) = 0;
    virtual short isDozeUsed(const QString& name) = 0;
    /// Fills `mesh` and gives its id; -1, with `mesh` untouched, when there is none.
    virtual int getDozeData(const QString& name, Record& mesh) = 0;
    virtual Record getDozeNames() = 0;
    virtual short delDoze(const QString& name) = 0;
    virtual int setDirorDataBar(int mesh_id, const Record& bar, const QString& name) = 0;
    virtual int setDirorDataHead(const QString& name, short flag, double x, double y, int n,
                                 const QString& text) = 0;
    virtual short isDirorUsed(const QString& name) = 0;
    virtual RecordList getDirorDataBars(int mesh_id) = 0;
    virtual int getDirorDataHead(const QString& name, short& flag, double& x, double& y, int& n,
                                 QString& text) = 0;
    virtual Record getDirorNames() = 0;
    virtual void delDiror(const QString& name) = 0;
    /// Fills `settings` and answers true when position settings are stored.
    virtual short getSCPostype(Record& settings) = 0;
    virtual void setSCPostype(const Record& settings) = 0;
    virtual void setSCData(int steel_list_id, const Record& item) = 0;
    virtual RecordList getSCData(int steel_list_id) = 0;
    virtual void setSCBoltData(int steel_list_id, const Record& bolt) = 0;
    virtual RecordList getSCBoltData(int steel_list_id) = 0;
    virtual void deleteSCRecords(int steel_list_id) = 0;
    virtual void deleteBoltRecords(int steel_list_id) = 0;
    virtual void setSCSumData(int steel_list_id, const Record& sums) = 0;
    virtual Record getSCSumData(int steel_list_id) = 0;
    virtual void deleteScSumRecords(int steel_list_id) = 0;
};

/// A generic database file: opened or created, its tables listed and deleted. Results 0 are success.
class MDatabaseInterface {
  public:
    virtual ~MDatabaseInterface() = default;
    virtual int openDb(const QString& name, int mode) = 0;
    virtual int createDb(const QString& name) = 0;
    virtual int getNumberOfTables() = 0;
    virtual QString getNameOfTable(int index) = 0;
    virtual int deleteTable(const QString& name) = 0;
};

/// A generic table of a database file, or the rows of one read-only query; rows and columns from 0.
class MTableInterface {
  public:
    virtual ~MTableInterface() = default;
    virtual int openTable(const QString& file, const QString& table) = 0;
    virtual int openNew(const QString& file, const QString& table) = 0;
    virtual int appendField(const QString& name, int type, int size) = 0;
    virtual int checkField(int type, const QString& name, int size) = 0;
    virtual int openSQL(const QString& file, const QString& statement) = 0;
    virtual int getNumberOfRows() = 0;
    virtual int getNumberOfColumns() = 0;
    virtual int getRowWithValue(const QString& value, int column, int start_row) = 0;
    virtual int getRowWithValue(int value, int column, int start_row) = 0;
    virtual int getColumnWithName(const QString& name) = 0;
    virtual int getName(int column, QString& name) = 0;
    virtual int getType(int column, int& type) = 0;
    virtual int getValue(int row, int column, Cell& value) = 0;
    virtual int setValue(int row, int column, const Cell& value) = 0;
    virtual int appendRow() = 0;
    virtual int deleteRow(int row) = 0;
    virtual int deleteAllRows() = 0;
};

/// The column kinds of generic tables, as appendField and getType give them.
enum class ColumnKind : int { text = 0, integer = 1, real = 2, date = 3 };

/// A server object's entry. Each method may answer null: a success without an object.
class EntryInterface {
  public:
    virtual ~EntryInterface() = default;
    /// Opens the existing file at `path`; never creates one.
    virtual std::shared_ptr<ProjectInterface> open(const QString& path) = 0;
    /// Creates a new project database at `path`, which must not exist.
    virtual std::shared_ptr<ProjectInterface> create(const QString& path) = 0;
    virtual std::shared_ptr<MDatabaseInterface> mDatabase() = 0;
    virtual std::shared_ptr<MTableInterface> mTable() = 0;
};

/// Makes a new server object: its entry, or null when the object offers none. Throws ServerError when
/// the object cannot be made.
using ServerFactory = std::function<std::shared_ptr<EntryInterface>()>;

/// A new server object from the current factory (the SQLite server unless replaced).
std::shared_ptr<EntryInterface> create_server();

/// Replaces the factory of create_server; an empty one brings the SQLite server back. For tests.
void set_server_factory(ServerFactory factory);

/// The SQLite server's own entry.
std::shared_ptr<EntryInterface> make_sqlite_server();

}  // namespace qvx::project::server
