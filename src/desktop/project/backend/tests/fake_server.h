/*
 * Puts gMock objects where the code under test expects the project database server. A test makes
 * the mocks it needs, stores them in a FakeEntry and installs a factory answering that entry
 * through a ServerFactoryScope. Objects that then ask create_server() for an entry receive the
 * mocks, while the test keeps its own shared pointers to set expectations and results. The factory
 * is state shared by the whole program, so the scope must be alive when the object under test asks
 * for its server.
 */
#pragma once
// Stand-ins of the server's objects that record the calls made on them, and the factory that hands them
// out for the time of a test.

#include <qvx/project/server/interfaces.h>

#include <gmock/gmock.h>

namespace qvx::project::testing {

using namespace qvx::project::server;

// A method given no behaviour answers gMock's default: 0 for int and short, a default-made value
// for Record, RecordList and QString. A void method has no result to set, so a test stages its
// failure with Throw.
class FakeProject : public ProjectInterface {
  public:
    MOCK_METHOD(void, Close, (), (override));
    MOCK_METHOD(void, Clear, (), (override));
    MOCK_METHOD(void, BeginTransaction, (), (override));
    MOCK_METHOD(void, CommitTransaction, (), (override));
    MOCK_METHOD(void, RollbackTransaction, (), (override));
    MOCK_METHOD(short, CheckIsQvxiMDB, (), (override));
    MOCK_METHOD(short, isValid, (), (override));
    // Answers in two ways, a number and `head`. The default action leaves `head` as the caller
    // passed it, so a test that needs a record must fill it in its action.
    MOCK_METHOD(short, getProjectData, (Record& head), (override));
    MOCK_METHOD(void, setProjectData, (const Record& head), (override));
    MOCK_METHOD(Record, getDwgNames, (), (override));
    MOCK_METHOD(Record, getLayoutHandles, (int drawing_id), (override));
    MOCK_METHOD(QString, GetDBName, (), (override));
    MOCK_METHOD(Record, getDrawingData, (int plan_id), (override));
    MOCK_METHOD(void, setDrawingData, (const Record& drawing), (override));
    MOCK_METHOD(Record, getIndexData, (int plan_id, const QString& index), (override));
    MOCK_METHOD(void, setIndexData, (int plan_id, const Record& entry), (override));
    MOCK_METHOD(Record, getAllIndex, (int plan_id), (override));
    MOCK_METHOD(void, deleteIndizes, (int plan_id), (override));
    MOCK_METHOD(void, removeIndexData, (int plan_id, const QString& index), (override));
    MOCK_METHOD(void, clearUnusedIndexData, (int plan_id, const QStringList& kept), (override));
    // Shares its name with the overload without a plan; the number of arguments in an expectation
    // decides which of the two is meant.
    MOCK_METHOD(RecordList, getEbtArray, (int plan_id), (override));
    MOCK_METHOD(int, setEbtData, (const Record& part), (override));
    // The plan comes first here, while QVX_CProjectCOMDB::setEbtRef takes the part first. Part 7
    // on plan 3 is (7, 3, record) there and (3, 7, record) here. Both are int, so the compiler
    // does not notice an expectation written the wrong way round.
    MOCK_METHOD(void, setEbtRef, (int plan_id, int part_id, const Record& part), (override));
    MOCK_METHOD(RecordList, getEbtArray, (), (override));
    MOCK_METHOD(RecordList, getEbtArrayQuant, (), (override));
    MOCK_METHOD(void, deleteMountParts, (int plan_id), (override));
    MOCK_METHOD(int, getEbtId, (const QString& position), (override));
    MOCK_METHOD(void, removeEbt, (const QString& position), (override));
    MOCK_METHOD(void, removeEbtRefData, (int plan_id, int part_id), (override));
    MOCK_METHOD(short, isUsedEbt, (const QString& position), (override));
    MOCK_METHOD(void, clearUnusedEbtRef, (int plan_id, const QStringList& kept), (override));
    MOCK_METHOD(void, updateTbEbt, (), (override));
    MOCK_METHOD(int, getDwgId, (const QString& key), (override));
    MOCK_METHOD(int, setDwgname, (const QString& name), (override));
    MOCK_METHOD(void, deleteDwg, (int drawing_id), (override));
    MOCK_METHOD(void, deleteDrawings, (int drawing_id), (override));
    MOCK_METHOD(int, getPlanId, (int drawing_id, const QString& handle), (override));
    MOCK_METHOD(int, getIndex, (int plan_id, const QString& index), (override));
    MOCK_METHOD(Record, getIndexArray, (int plan_id), (override));
    MOCK_METHOD(int, setKOLTName, (int drawing_id, const QString& name, const QString& text), (override));
    MOCK_METHOD(Record, getKOLTNames, (int drawing_id), (override));
    MOCK_METHOD(int, getKOLTID, (int drawing_id, const QString& name), (override));
    MOCK_METHOD(void, deleteKolt, (int steel_list_id), (override));
    MOCK_METHOD(void, setRCData, (int steel_list_id, const Record& row), (override));
    // Takes the type as a plain int, where QVX_CProjectCOMDB has an RCtype. The overload below has
    // the type as its single argument.
    MOCK_METHOD(RecordList, getRCDataArray, (int steel_list_id, int type), (override));
    MOCK_METHOD(RecordList, getRCDataArray, (int type), (override));
    MOCK_METHOD(void, deleteRCData, (int steel_list_id), (override));
    MOCK_METHOD(int, setConDevData, (const Record& device), (override));
    // The device comes before the steel list, the reverse of QVX_CProjectCOMDB::setConDevRev;
    // again all are int, and a swap compiles.
    MOCK_METHOD(void, setConDevRev, (int device_id, int steel_list_id, int quantity), (override));
    MOCK_METHOD(RecordList, getConDevRef, (int steel_list_id, int type), (override));
    MOCK_METHOD(void, deleteConDevRef, (int steel_list_id), (override));
    MOCK_METHOD(RecordList, getConDevArrayQuant, (), (override));
    MOCK_METHOD(int, setDozeData, (const Record& mesh), (override));
    MOCK_METHOD(short, isDozeUsed, (const QString& name), (override));
    // Like getProjectData, gives a number and fills a reference, which stays untouched unless the
    // test's action writes it.
    MOCK_METHOD(int, getDozeData, (const QString& name, Record& mesh), (override));
    MOCK_METHOD(Record, getDozeNames, (), (override));
    MOCK_METHOD(short, delDoze, (const QString& name), (override));
    MOCK_METHOD(int, setDirorDataBar, (int mesh_id, const Record& bar, const QString& name), (override));
    MOCK_METHOD(int, setDirorDataHead, (const QString& name, short flag, double x, double y, int n, const QString& text), (override));
    MOCK_METHOD(short, isDirorUsed, (const QString& name), (override));
    MOCK_METHOD(RecordList, getDirorDataBars, (int mesh_id), (override));
    // The flag is a short here and a bool in QVX_CProjectCOMDB, so an action that sets it has to
    // write a number.
    MOCK_METHOD(int, getDirorDataHead, (const QString& name, short& flag, double& x, double& y, int& n, QString& text), (override));
    MOCK_METHOD(Record, getDirorNames, (), (override));
    // Unlike delDoze, which answers a short, this has no result: an exception is the one way it
    // can report a failure.
    MOCK_METHOD(void, delDiror, (const QString& name), (override));
    MOCK_METHOD(short, getSCPostype, (Record& settings), (override));
    MOCK_METHOD(void, setSCPostype, (const Record& settings), (override));
    MOCK_METHOD(void, setSCData, (int steel_list_id, const Record& item), (override));
    MOCK_METHOD(RecordList, getSCData, (int steel_list_id), (override));
    MOCK_METHOD(void, setSCBoltData, (int steel_list_id, const Record& bolt), (override));
    MOCK_METHOD(RecordList, getSCBoltData, (int steel_list_id), (override));
    MOCK_METHOD(void, deleteSCRecords, (int steel_list_id), (override));
    MOCK_METHOD(void, deleteBoltRecords, (int steel_list_id), (override));
    MOCK_METHOD(void, setSCSumData, (int steel_list_id, const Record& sums), (override));
    MOCK_METHOD(Record, getSCSumData, (int steel_list_id), (override));
    MOCK_METHOD(void, deleteScSumRecords, (int steel_list_id), (override));
};

// Left without behaviour, its int methods answer 0, which the tests of the generic objects take as
// success; failures have to be staged. NiceMock around it silences gMock's warnings about calls
// that no expectation covers.
class FakeMTable : public MTableInterface {
  public:
    MOCK_METHOD(int, openTable, (const QString& file, const QString& table), (override));
    MOCK_METHOD(int, openNew, (const QString& file, const QString& table), (override));
    MOCK_METHOD(int, appendField, (const QString& name, int type, int size), (override));
    MOCK_METHOD(int, checkField, (int type, const QString& name, int size), (override));
    MOCK_METHOD(int, openSQL, (const QString& file, const QString& statement), (override));
    MOCK_METHOD(int, getNumberOfRows, (), (override));
    MOCK_METHOD(int, getNumberOfColumns, (), (override));
    // The two overloads differ in the type of the first argument alone, so a bare `_` there is
    // ambiguous. A test names the type with An<const QString&>() or An<int>().
    MOCK_METHOD(int, getRowWithValue, (const QString& value, int column, int start_row), (override));
    MOCK_METHOD(int, getRowWithValue, (int value, int column, int start_row), (override));
    MOCK_METHOD(int, getColumnWithName, (const QString& name), (override));
    MOCK_METHOD(int, getName, (int column, QString& name), (override));
    MOCK_METHOD(int, getType, (int column, int& type), (override));
    // Receives the reads of all five getValue overloads of QVX_C_M_TableCOMDB. An action sets the
    // cell once, to 2.5 for instance, and the conversion to the caller's type happens outside the
    // mock.
    MOCK_METHOD(int, getValue, (int row, int column, Cell& value), (override));
    // Every kind of value arrives wrapped in a Cell, so an expectation compares with one:
    // Cell(Date{45000.5}) for a date.
    MOCK_METHOD(int, setValue, (int row, int column, const Cell& value), (override));
    MOCK_METHOD(int, appendRow, (), (override));
    MOCK_METHOD(int, deleteRow, (int row), (override));
    MOCK_METHOD(int, deleteAllRows, (), (override));
};

// By default getNumberOfTables answers 0, an empty file, which differs from the -1 that
// QVX_C_M_ProjectCOMDB gives when its object is missing or throws.
class FakeMDatabase : public MDatabaseInterface {
  public:
    MOCK_METHOD(int, openDb, (const QString& name, int mode), (override));
    MOCK_METHOD(int, createDb, (const QString& name), (override));
    MOCK_METHOD(int, getNumberOfTables, (), (override));
    MOCK_METHOD(QString, getNameOfTable, (int index), (override));
    MOCK_METHOD(int, deleteTable, (const QString& name), (override));
};

/// An entry that hands out the given objects (null ones too).
class FakeEntry : public EntryInterface {
  public:
    // These start out null, and a test sets those it needs. They are read at each call, so a
    // change reaches objects made later and not those that already hold a server object.
    std::shared_ptr<ProjectInterface> project;
    std::shared_ptr<MDatabaseInterface> database;
    std::shared_ptr<MTableInterface> table;
    // The path is ignored, and `create` hands out the same project. A null one plays a server that
    // answers without a database.
    std::shared_ptr<ProjectInterface> open(const QString&) override { return project; }
    std::shared_ptr<ProjectInterface> create(const QString&) override { return project; }
    // Two objects made from one entry share this mock, so its expectations count the calls of
    // both.
    std::shared_ptr<MDatabaseInterface> mDatabase() override { return database; }
    std::shared_ptr<MTableInterface> mTable() override { return table; }
};

/// Makes create_server() answer `factory` while it lives, and the SQLite server again afterwards.
class ServerFactoryScope {
  public:
    // A factory that captures the entry by reference needs the entry declared before the scope:
    // locals are destroyed in reverse order, so the factory is then withdrawn before the entry
    // goes.
    explicit ServerFactoryScope(ServerFactory factory) { set_server_factory(std::move(factory)); }
    // An empty factory brings back the default, not the factory set before. Scopes therefore
    // follow one another: the end of a nested one would also end the effect of the outer one.
    ~ServerFactoryScope() { set_server_factory({}); }
    // Not copyable, because the destructor of a copy would withdraw the factory while the first
    // scope still lives.
    ServerFactoryScope(const ServerFactoryScope&) = delete;
    ServerFactoryScope& operator=(const ServerFactoryScope&) = delete;
};

}  // namespace qvx::project::testing
