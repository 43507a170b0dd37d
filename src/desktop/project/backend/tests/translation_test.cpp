/*
 * Checks how QVX_CProjectCOMDB translates its calls into calls on a server object, and the
 * server's numbers, records and exceptions into its own results. Most tests build a Fixture, whose
 * database has already opened a fake project, then set the expected server call and its answer
 * before calling the database. Tests that need no open database construct the object directly. A
 * ServerFactoryScope decides which entry object Open and Create reach.
 */
#include "fake_server.h"

#include <qvx/project/com_db.h>
#include <qvx/project/com_serialization.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace qvx::project::testing;
using ::testing::_;
using ::testing::NiceMock;
using ::testing::Return;
using ::testing::Throw;

// Returns the record by value, so that it outlives the local stream that wrote it.
Record values_of(const QVX_CRCData& row) {
    QVX_CProjectSerializationCOM stream;
    row.serialize(stream);
    return *stream.getArray();
}

// A database object whose server is a recording fake.
struct Fixture {
    std::shared_ptr<NiceMock<FakeProject>> project = std::make_shared<NiceMock<FakeProject>>();
    std::shared_ptr<FakeEntry> entry = std::make_shared<FakeEntry>();
    // The lambda captures `this`, so a Fixture must stay where it was built. As `scope` is
    // declared after `entry`, it is destroyed first and its factory cannot outlive the pointer it
    // returns.
    ServerFactoryScope scope{[this] { return entry; }};
    QVX_CProjectCOMDB database;

    Fixture() {
        // Has to come before Open, which fails while the entry has no project to give.
        entry->project = project;
        EXPECT_TRUE(database.Open("/p/proj.mdb"));
    }
};

const ServerError refused(invalid_argument, "refused");

TEST(ProjectTranslation, SendsTheTwoIdsOfAReferenceSwapped) {
    Fixture fixture;
    // The database takes the part first and the plan second, while the server wants the plan
    // first: part 1 and plan 2 arrive as (2, 1). The ids differ so that a missing swap shows. In
    // setConDevRev the quantity 3 keeps its place.
    EXPECT_CALL(*fixture.project, setEbtRef(2, 1, _));
    EXPECT_CALL(*fixture.project, setConDevRev(2, 1, 3));
    // This operation already takes the plan first, so its ids go through in the order given.
    EXPECT_CALL(*fixture.project, removeEbtRefData(1, 2));
    EXPECT_TRUE(fixture.database.setEbtRef(1, 2, QVX_CEbtData()));
    EXPECT_TRUE(fixture.database.setConDevRev(1, 2, 3));
    EXPECT_TRUE(fixture.database.removeEbtRefData(1, 2));
}

TEST(ProjectTranslation, ARecordListEndsAtTheFirstRecordThatDoesNotRead) {
    Fixture fixture;
    QVX_CRCData row;
    row.setMaterial("B500B");
    const Record good = values_of(row);
    // Three values are too few to fill a weight row, so reading this record fails.
    const Record short_record(good.begin(), good.begin() + 3);
    // Reading stops at the third record, and the good fourth one is not taken up. The five rows
    // passed in are replaced by the two read before the stop, and the call gives false. The kind
    // RCBarSteel reaches the server as the number 200.
    EXPECT_CALL(*fixture.project, getRCDataArray(7, 200)).WillOnce(Return(RecordList{good, good, short_record, good}));
    std::vector<QVX_CRCData> rows(5);
    EXPECT_FALSE(fixture.database.getRCDataArray(7, QVX_CRCData::RCBarSteel, rows));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].getMaterial(), "B500B");
}

TEST(ProjectTranslation, WithoutADatabaseListGettersEmptyTheirTargets) {
    QVX_CProjectCOMDB database;
    // Each case fills a target with two entries, checks the operation's own failure value (false,
    // -1 or 0) and returns how many entries are left. The loop below then needs a single
    // comparison for all of them.
    struct Case {
        const char* operation;
        std::function<std::size_t(QVX_CProjectCOMDB&)> left;
    };
    const QStringList filled{"a", "b"};
    const Case cases[] = {
        {"getDwgNames", [&](auto& d) { auto l = filled; EXPECT_FALSE(d.getDwgNames(l)); return std::size_t(l.size()); }},
        {"getLayoutHandles", [&](auto& d) { auto l = filled; EXPECT_FALSE(d.getLayoutHandles(1, l)); return std::size_t(l.size()); }},
        {"getAllIndex", [&](auto& d) { auto l = filled; EXPECT_FALSE(d.getAllIndex(1, l)); return std::size_t(l.size()); }},
        {"getIndexArray", [&](auto& d) { auto l = filled; EXPECT_EQ(d.getIndexArray(1, l), -1); return std::size_t(l.size()); }},
        {"getKOLTNames", [&](auto& d) { auto l = filled; EXPECT_FALSE(d.getKOLTNames(1, l)); return std::size_t(l.size()); }},
        {"getDozeNames", [&](auto& d) { auto l = filled; EXPECT_EQ(d.getDozeNames(l), 0); return std::size_t(l.size()); }},
        {"getDirorNames", [&](auto& d) { auto l = filled; EXPECT_EQ(d.getDirorNames(l), 0); return std::size_t(l.size()); }},
        {"getEbtArray", [](auto& d) { std::vector<QVX_CEbtData> l(2); EXPECT_FALSE(d.getEbtArray(l)); return l.size(); }},
        {"getEbtArray of a plan", [](auto& d) { std::vector<QVX_CEbtData> l(2); EXPECT_FALSE(d.getEbtArray(1, l)); return l.size(); }},
        {"getEbtArrayQuant", [](auto& d) { std::vector<QVX_CEbtData> l(2); EXPECT_FALSE(d.getEbtArrayQuant(l)); return l.size(); }},
        {"getRCDataArray", [](auto& d) { std::vector<QVX_CRCData> l(2); EXPECT_FALSE(d.getRCDataArray(QVX_CRCData::RCBarSteel, l)); return l.size(); }},
        {"getRCDataArray of a list", [](auto& d) { std::vector<QVX_CRCData> l(2); EXPECT_FALSE(d.getRCDataArray(1, QVX_CRCData::RCBarSteel, l)); return l.size(); }},
        {"getConDevRef", [](auto& d) { std::vector<QVX_CConDevData> l(2); EXPECT_FALSE(d.getConDevRef(1, QVX_CConDevData::ConDevKindM, l)); return l.size(); }},
        {"getConDevArrayQuant", [](auto& d) { std::vector<QVX_CConDevData> l(2); EXPECT_FALSE(d.getConDevArrayQuant(l)); return l.size(); }},
        {"getSCData", [](auto& d) { std::vector<QVX_CSCData> l(2); EXPECT_EQ(d.getSCData(1, l), 0); return l.size(); }},
        {"getSCBoltData", [](auto& d) { std::vector<QVX_CBoltData> l(2); EXPECT_EQ(d.getSCBoltData(1, l), 0); return l.size(); }},
    };
    for (const Case& c : cases) {
        // Names the operation in a failure message, since the check in the loop is the same line
        // for each case.
        SCOPED_TRACE(c.operation);
        EXPECT_EQ(c.left(database), 0u);
    }
    // Bar rows are appended to the target, so unlike the lists above it keeps its two entries when
    // the call fails.
    std::vector<QVX_CDirorBarData> bars(2);
    EXPECT_EQ(database.getDirorDataBars(1, bars), 0);
    EXPECT_EQ(bars.size(), 2u);
    EXPECT_FALSE(database.isValid());
    EXPECT_FALSE(database.CheckIsQvxiMDB());
    EXPECT_EQ(database.GetDBName(), QString());
    EXPECT_FALSE(database.Close());
    // Clear has no result to compare; the test only needs the call to return without an open
    // database.
    database.Clear();
}

TEST(ProjectTranslation, BarRowsReportAFailureOfAnyBar) {
    Fixture fixture;
    const std::vector<QVX_CDirorBarData> three(3);
    EXPECT_EQ(fixture.database.setDirorDataBars(4, {}, "m"), 0);
    // The answers are used up in order, three for each call below. All nine must be consumed,
    // which shows that a bar that throws does not keep the later ones from being sent. In the last
    // round the server's 15, 16 and 17 become the plain result 1.
    EXPECT_CALL(*fixture.project, setDirorDataBar(4, _, QString("m")))
        .WillOnce(Throw(refused))
        .WillOnce(Return(11))
        .WillOnce(Return(12))
        .WillOnce(Return(13))
        .WillOnce(Return(14))
        .WillOnce(Throw(refused))
        .WillOnce(Return(15))
        .WillOnce(Return(16))
        .WillOnce(Return(17));
    EXPECT_EQ(fixture.database.setDirorDataBars(4, three, "m"), -1);  // first failed, last stored
    EXPECT_EQ(fixture.database.setDirorDataBars(4, three, "m"), -1);  // last failed
    EXPECT_EQ(fixture.database.setDirorDataBars(4, three, "m"), 1);
}

TEST(ProjectTranslation, AServerThatOpensNothingLeavesTheDatabaseHeldBefore) {
    Fixture fixture;
    // Only the entry loses the project; the fixture and the database still hold it. The isValid
    // call expected below therefore has to arrive at the first fake.
    fixture.entry->project = nullptr;
    EXPECT_FALSE(fixture.database.Open("/p/other.mdb"));
    EXPECT_FALSE(fixture.database.Create("/p/other.mdb"));
    EXPECT_CALL(*fixture.project, isValid()).WillOnce(Return(flag_true));
    EXPECT_TRUE(fixture.database.isValid());

    ServerFactoryScope no_entry([] { return std::shared_ptr<EntryInterface>(); });
    EXPECT_FALSE(fixture.database.Open("/p/other.mdb"));
    // The return type is spelled out because a lambda that only throws would be deduced to return
    // void, which does not fit the factory.
    ServerFactoryScope no_class([]() -> std::shared_ptr<EntryInterface> { throw ServerError(failed_call, "no class"); });
    EXPECT_FALSE(fixture.database.Open("/p/other.mdb"));
    EXPECT_CALL(*fixture.project, GetDBName()).WillOnce(Return(QString("/p/proj.mdb")));
    EXPECT_EQ(fixture.database.GetDBName(), "/p/proj.mdb");
}

TEST(ProjectTranslation, ClosingKeepsTheServerObjectAndCopiesShareIt) {
    Fixture fixture;
    EXPECT_CALL(*fixture.project, Close());
    EXPECT_TRUE(fixture.database.Close());
    // The first answer goes to the closed database, the second to the assigned copy. Both calls
    // arrive at the same fake, so Close must not let go of the server object.
    EXPECT_CALL(*fixture.project, isValid()).WillOnce(Return(0)).WillOnce(Return(flag_true));
    EXPECT_FALSE(fixture.database.isValid());
    auto copy = std::make_unique<QVX_CProjectCOMDB>(fixture.database);
    QVX_CProjectCOMDB assigned;
    assigned = *copy;
    // Destroys the object that was assigned from, so the last check proves that the assigned one
    // holds the server object by itself.
    copy.reset();
    EXPECT_TRUE(assigned.isValid());
}

TEST(ProjectTranslation, AnswersFollowTheServersValues) {
    Fixture fixture;
    FakeProject& server = *fixture.project;
    // The server's number is handed on as it is, not turned into a yes or no.
    EXPECT_CALL(server, setDwgname(QString("a"))).WillOnce(Return(0)).WillOnce(Return(1));
    EXPECT_EQ(fixture.database.setDwgname("a"), 0);
    EXPECT_EQ(fixture.database.setDwgname("a"), 1);

    QVX_CSCPostype settings;
    QVX_CProjectSerializationCOM stored;
    settings.serialize(stored);
    // The first answer is a complete record and gives -1. The second has one value, too few for
    // the settings, and gives 0 although the server reports success.
    EXPECT_CALL(server, getSCPostype(_))
        .WillOnce([&](Record& out) { out = *stored.getArray(); return flag_true; })
        .WillOnce([&](Record& out) { out = Record{1}; return flag_true; });
    EXPECT_EQ(fixture.database.getSCPostype(settings), -1);
    EXPECT_EQ(fixture.database.getSCPostype(settings), 0);

    QVX_CDozeData mesh;
    // Two values do not fill a mesh, so the result is -1 and not the id 5 that the server
    // returned.
    EXPECT_CALL(server, getDozeData(QString("M1"), _)).WillOnce([](const QString&, Record& out) {
        out = Record{1.0, 2.0};
        return 5;
    });
    EXPECT_EQ(fixture.database.getDozeData("M1", mesh), -1);

    QVX_CProjectData head;
    head.setNumber("kept");
    // The server fills the record but answers 0. The answer decides: the call gives false and the
    // texts "x" do not reach `head`.
    EXPECT_CALL(server, getProjectData(_)).WillOnce([](Record& out) {
        out = Record(16, QString("x"));
        return short(0);
    });
    EXPECT_FALSE(fixture.database.getProjectData(head));
    EXPECT_EQ(head.getNumber(), "kept");

    // An empty list of marks to keep is still sent to the server as an empty list.
    EXPECT_CALL(server, clearUnusedIndexData(3, QStringList()));
    EXPECT_TRUE(fixture.database.clearUnusedIndexData(3, {}));

    bool flag = false;
    // A null flag pointer is sent as 0; the second call below points to a true flag, which is sent
    // as 1.
    EXPECT_CALL(server, setDirorDataHead(QString("d"), short(0), 1.0, 2.0, 3, QString("t"))).WillOnce(Return(8));
    EXPECT_EQ(fixture.database.setDirorDataHead("d", nullptr, 1.0, 2.0, 3, "t"), 8);
    flag = true;
    EXPECT_CALL(server, setDirorDataHead(QString("d"), short(1), 1.0, 2.0, 3, QString("t"))).WillOnce(Return(8));
    EXPECT_EQ(fixture.database.setDirorDataHead("d", &flag, 1.0, 2.0, 3, "t"), 8);
}

TEST(ProjectTranslation, BarRowsAppendToWhatTheTargetHolds) {
    Fixture fixture;
    QVX_CDirorBarData bar;
    bar.intValue = 3;
    QVX_CProjectSerializationCOM stream;
    bar.serialize(stream);
    // Both calls get the same single row. The result 1 means success, not a row count, so it stays
    // 1 when the target has grown to two rows.
    EXPECT_CALL(*fixture.project, getDirorDataBars(9)).Times(2).WillRepeatedly(Return(RecordList{*stream.getArray()}));
    std::vector<QVX_CDirorBarData> bars;
    EXPECT_EQ(fixture.database.getDirorDataBars(9, bars), 1);
    EXPECT_EQ(fixture.database.getDirorDataBars(9, bars), 1);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[1].intValue, 3);
}

TEST(ProjectTranslation, AFailingCallGivesTheFailureValue) {
    Fixture fixture;
    FakeProject& server = *fixture.project;
    EXPECT_CALL(server, getDwgId(_)).WillOnce(Throw(refused));
    EXPECT_CALL(server, setRCData(_, _)).WillOnce(Throw(refused));
    EXPECT_CALL(server, getDirorDataHead(_, _, _, _, _, _)).WillOnce(Throw(refused));
    EXPECT_CALL(server, delDiror(_)).WillOnce(Throw(refused));
    EXPECT_EQ(fixture.database.getDwgId("a"), -1);
    EXPECT_FALSE(fixture.database.setRCData(1, QVX_CRCData()));
    // The outputs start with recognisable values, so that a failed call that overwrites them is
    // noticed.
    bool flag = true;
    double x = 1, y = 2;
    int n = 3;
    QString text = "t";
    EXPECT_EQ(fixture.database.getDirorDataHead("d", flag, x, y, n, text), -1);
    EXPECT_TRUE(flag);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(text, "t");
    EXPECT_EQ(fixture.database.delDiror("d"), 0);
}

// Registers a factory of its own through the protected registration.
class NullRegistration : public QVX_CProjectDB_for_M {
  public:
    static void registerNull() { setFactory(nullptr); }
};

TEST(ProjectTranslation, TheLibraryRegistersItsImplementation) {
    qvx_linkProject();
    // Registering null after the real implementation must leave that one in place; otherwise
    // createProjectDB would have nothing to hand out below.
    NullRegistration::registerNull();
    // The caller owns each object. Both are alive at the same time, so different addresses prove
    // that each call makes a new one.
    std::unique_ptr<QVX_CProjectDB> first(QVX_CProjectDB::createProjectDB());
    std::unique_ptr<QVX_CProjectDB> second(QVX_CProjectDB::createProjectDB());
    ASSERT_NE(dynamic_cast<QVX_CProjectCOMDB*>(first.get()), nullptr);
    EXPECT_NE(first.get(), second.get());
    EXPECT_FALSE(first->isValid());
}

}  // namespace
