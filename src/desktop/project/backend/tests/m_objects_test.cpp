#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <qvx/os/registry.h>
#include <qvx/project/com_db.h>
#include <qvx/project/m_com.h>
#include <test_child.h>
#include <test_files.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <functional>
#include <tuple>
#include <vector>

#include "fake_server.h"

namespace {

using namespace qvx::project::testing;
using ::testing::_;
using ::testing::NiceMock;
using ::testing::Return;
using ::testing::Throw;

const ServerError gone(failed_call, "the server went away");

TEST(GenericObjects, AFailingTableGivesTheFixedResults) {
    auto table = std::make_shared<NiceMock<FakeMTable>>();
    auto entry = std::make_shared<FakeEntry>();
    entry->table = table;
    ServerFactoryScope scope([&] { return entry; });
    QVX_C_M_TableCOMDB object;
    ON_CALL(*table, appendRow()).WillByDefault(Throw(gone));
    ON_CALL(*table, getNumberOfRows()).WillByDefault(Throw(gone));
    ON_CALL(*table, getValue(_, _, _)).WillByDefault(Throw(gone));
    ON_CALL(*table, getColumnWithName(_)).WillByDefault(Throw(gone));
    ON_CALL(*table, getRowWithValue(::testing::An<int>(), _, _)).WillByDefault(Throw(gone));
    ON_CALL(*table, getRowWithValue(::testing::An<const QString&>(), _, _)).WillByDefault(Throw(gone));
    EXPECT_EQ(object.appendRow(), -5001);
    // Not 0, which is the first row.
    EXPECT_EQ(object.getRowWithValue(1, 0, 0), -5001);
    EXPECT_EQ(object.getRowWithValue(QString("a"), 0, 0), -5001);
    EXPECT_EQ(object.getNumberOfRows(), 0);
    EXPECT_EQ(object.getColumnWithName("a"), -1);
    double value = 7.5;
    EXPECT_EQ(object.getValue(0, 0, &value), -5001);
    EXPECT_EQ(value, 7.5);
}

TEST(GenericObjects, CallsPassTheirArgumentsAndAnswers) {
    auto table = std::make_shared<NiceMock<FakeMTable>>();
    auto entry = std::make_shared<FakeEntry>();
    entry->table = table;
    ServerFactoryScope scope([&] { return entry; });
    QVX_C_M_TableCOMDB object;
    EXPECT_CALL(*table, openTable(QString("f"), QString("t"))).Times(2).WillRepeatedly(Return(0));
    EXPECT_EQ(object.openTable("f", "t", 0), 0);
    EXPECT_EQ(object.openTable("f", "t", 1), 0);

    EXPECT_CALL(*table, getValue(1, 2, _)).WillRepeatedly([](int, int, Cell& cell) {
        cell = 2.5;
        return 3;
    });
    double real = 0;
    EXPECT_EQ(object.getValue(1, 2, &real), 3);
    EXPECT_EQ(real, 2.5);
    int integer = 0;
    EXPECT_EQ(object.getValue(1, 2, &integer), 3);
    EXPECT_EQ(integer, 2);
    QString text;
    EXPECT_EQ(object.getValue(1, 2, &text), 3);
    EXPECT_EQ(text, "2.5");

    EXPECT_CALL(*table, setValue(0, 1, Cell(Date{45000.5}))).WillOnce(Return(0));
    EXPECT_EQ(object.setValue(0, 1, QVX_DateTime{45000.5, false}), 0);

    // A null out-argument is a failure, not a success with nowhere to put the answer.
    ON_CALL(*table, getName(_, _)).WillByDefault(Return(0));
    ON_CALL(*table, getType(_, _)).WillByDefault(Return(0));
    EXPECT_EQ(object.getName(0, nullptr), -5001);
    EXPECT_EQ(object.getType(0, nullptr), -5001);
    QString column_name = "kept";
    EXPECT_EQ(object.getName(0, &column_name), 0);

    const QVX_C_M_TableCOMDB copy(object);
    EXPECT_CALL(*table, getNumberOfRows()).WillOnce(Return(4));
    EXPECT_EQ(QVX_C_M_TableCOMDB(copy).getNumberOfRows(), 4);
}

TEST(GenericObjects, MakingThemLetsTheServersErrorOut) {
    QVX_CProjectCOMDB database;
    {
        ServerFactoryScope no_class([]() -> std::shared_ptr<EntryInterface> { throw ServerError(failed_call, "x"); });
        EXPECT_THROW(delete database.createBrenvik_M_DB(), ServerError);
    }
    {
        ServerFactoryScope no_entry([] { return std::shared_ptr<EntryInterface>(); });
        EXPECT_THROW(delete database.createBrenvik_M_Table(), ServerError);
    }
    auto entry = std::make_shared<FakeEntry>();  // answers without objects
    ServerFactoryScope empty([&] { return entry; });
    std::unique_ptr<Qvx_M_DbTable_Interface> table(database.createBrenvik_M_Table());
    std::unique_ptr<Qvx_M_Database_Interface> file(database.createBrenvik_M_DB());
    EXPECT_EQ(table->openSQL("f", "select 1"), -5001);
    EXPECT_EQ(table->getNumberOfColumns(), 0);
    EXPECT_EQ(file->getNumberOfTables(), -1);
    EXPECT_EQ(file->getNameOfTable(0), QString());
}

TEST(GenericObjects, WorkOnAnyTableOfAFile) {
    QTemporaryDir folder;
    const QString path = folder.filePath("tables.db");
    QVX_CProjectCOMDB database;
    std::unique_ptr<Qvx_M_Database_Interface> file(database.createBrenvik_M_DB());
    ASSERT_EQ(file->createDb(path), 0);
    EXPECT_EQ(file->createDb(path), -5001);
    std::unique_ptr<Qvx_M_DbTable_Interface> table(database.createBrenvik_M_Table());
    const QString name = "odd \"name\"; drop table x";
    ASSERT_EQ(table->openNew(path, name), 0);
    EXPECT_EQ(table->appendField("count", 1, 0), 0);
    EXPECT_EQ(table->appendField("label", 0, 0), 0);
    EXPECT_EQ(table->checkField(2, "weight", 0), 0);
    EXPECT_EQ(table->checkField(2, "weight", 0), 0);
    EXPECT_EQ(table->getNumberOfColumns(), 3);
    for (int row = 0; row < 3; ++row) {
        ASSERT_EQ(table->appendRow(), 0);
        EXPECT_EQ(table->setValue(row, 0, 10 + row), 0);
        EXPECT_EQ(table->setValue(row, 1, QString("row %1").arg(row)), 0);
        EXPECT_EQ(table->setValue(row, 2, 1.5 * row), 0);
    }
    EXPECT_EQ(table->getNumberOfRows(), 3);
    EXPECT_EQ(table->getRowWithValue(12, 0, 0), 2);
    EXPECT_EQ(table->getRowWithValue(QString("row 1"), 1, 0), 1);
    EXPECT_EQ(table->getRowWithValue(QString("row 1"), 1, 2), -1);
    EXPECT_EQ(table->getRowWithValue(QString("row 0"), 3, 0), -5001) << "a column the table lacks";
    EXPECT_EQ(table->getRowWithValue(10, -1, 0), -5001);
    EXPECT_EQ(table->getColumnWithName("WEIGHT"), 2);
    int type = -1;
    EXPECT_EQ(table->getType(2, &type), 0);
    EXPECT_EQ(type, 2);
    QString text;
    EXPECT_EQ(table->getValue(2, 2, &text), 0);
    EXPECT_EQ(text, "3");
    int integer = 0;
    EXPECT_EQ(table->getValue(1, 1, &integer), -5001);  // "row 1" is no number
    EXPECT_EQ(table->deleteRow(0), 0);
    EXPECT_EQ(table->getValue(0, 0, &integer), 0);
    EXPECT_EQ(integer, 11);
    EXPECT_EQ(table->getValue(5, 0, &integer), -5001);

    EXPECT_EQ(table->openSQL(path, "select 1; drop table \"" + name + "\""), -5001);
    EXPECT_EQ(table->openSQL(path, "delete from \"" + name + "\""), -5001);
    ASSERT_EQ(table->openSQL(path, "select label, count from \"odd \"\"name\"\"; drop table x\" order by count"), 0);
    EXPECT_EQ(table->getNumberOfRows(), 2);
    EXPECT_EQ(table->getValue(1, 0, &text), 0);
    EXPECT_EQ(text, "row 2");
    EXPECT_EQ(table->appendRow(), -5001);

    EXPECT_EQ(file->getNumberOfTables(), 1);
    EXPECT_EQ(file->getNameOfTable(0), name);
    EXPECT_EQ(file->deleteTable("missing"), -5001);
    EXPECT_EQ(file->deleteTable(name), 0);
    EXPECT_EQ(file->getNumberOfTables(), 0);
}

TEST(GenericObjects, KeepNoNotANumberAndReadNoneFromText) {
    QTemporaryDir folder;
    const QString path = folder.filePath("numbers.db");
    QVX_CProjectCOMDB database;
    std::unique_ptr<Qvx_M_Database_Interface> file(database.createBrenvik_M_DB());
    ASSERT_EQ(file->createDb(path), 0);
    std::unique_ptr<Qvx_M_DbTable_Interface> table(database.createBrenvik_M_Table());
    ASSERT_EQ(table->openNew(path, "t"), 0);
    ASSERT_EQ(table->appendField("weight", 2, 0), 0);
    ASSERT_EQ(table->appendField("day", 3, 0), 0);
    ASSERT_EQ(table->appendField("note", 0, 0), 0);
    ASSERT_EQ(table->appendRow(), 0);
    ASSERT_EQ(table->setValue(0, 0, 1.5), 0);
    ASSERT_EQ(table->setValue(0, 1, QVX_DateTime{45000.5, true}), 0);
    // SQLite would keep either as an empty cell, which was answered as stored.
    EXPECT_EQ(table->setValue(0, 0, std::nan("")), -5001);
    EXPECT_EQ(table->setValue(0, 1, QVX_DateTime{std::nan(""), true}), -5001);
    double real = 0;
    EXPECT_EQ(table->getValue(0, 0, &real), 0);
    EXPECT_EQ(real, 1.5);
    QVX_DateTime day;
    EXPECT_EQ(table->getValue(0, 1, &day), 0);
    EXPECT_EQ(day.days, 45000.5);
    EXPECT_EQ(table->setValue(0, 0, HUGE_VAL), 0) << "an infinity is kept as it is";
    EXPECT_EQ(table->getValue(0, 0, &real), 0);
    EXPECT_EQ(real, HUGE_VAL);

    for (const char* text : {"nan", "NaN", "inf", "-INF", "1e999", "infinity"}) {
        SCOPED_TRACE(text);
        ASSERT_EQ(table->setValue(0, 2, QString(text)), 0);
        real = 7.5;
        EXPECT_EQ(table->getValue(0, 2, &real), -5001);
        EXPECT_EQ(real, 7.5);
    }
    ASSERT_EQ(table->setValue(0, 2, QString("1e3")), 0);
    EXPECT_EQ(table->getValue(0, 2, &real), 0);
    EXPECT_EQ(real, 1000.0);
}

// Sets the bounds of openSQL for the time of a test.
class QueryLimitSettings {
  public:
    QueryLimitSettings(const char* seconds, const char* rows, const char* bytes = "") {
        qvx::os::registry::write(key, "QueryTimeLimit", seconds);
        qvx::os::registry::write(key, "QueryRowLimit", rows);
        qvx::os::registry::write(key, "QueryByteLimit", bytes);
    }
    ~QueryLimitSettings() {
        qvx::os::registry::remove(key, "QueryTimeLimit");
        qvx::os::registry::remove(key, "QueryRowLimit");
        qvx::os::registry::remove(key, "QueryByteLimit");
    }

  private:
    static constexpr const char* key = "Software/Quorvex/ProjectDatabase";
};

// The message with which openSQL of `sql` on the file `path` fails; empty when it succeeds.
std::string query_failure(const QString& path, const QString& sql) {
    try {
        make_sqlite_server()->mTable()->openSQL(path, sql);
        return {};
    } catch (const ServerError& error) {
        return error.what();
    }
}

TEST(GenericObjects, AQueryIsStoppedWithAMessageAtItsTimeOrRowLimit) {
    QTemporaryDir folder;
    const QString path = folder.filePath("queries.db");
    ASSERT_EQ(make_sqlite_server()->mDatabase()->createDb(path), 0);
    const QString numbers = "with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) select i from n";
    const QString endless = "with recursive n(i) as (select 1 union all select i + 1 from n) select count(*) from n";
    {
        const QueryLimitSettings limits("0.2", "10");
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(query_failure(path, endless), "The statement ran longer than 0.2 s and was stopped.");
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        EXPECT_EQ(query_failure(path, numbers.arg(11)), "The statement gives more than 10 rows, the most that are kept.");
        auto table = make_sqlite_server()->mTable();
        ASSERT_EQ(table->openSQL(path, numbers.arg(10)), 0);
        EXPECT_EQ(table->getNumberOfRows(), 10);
    }
    const QueryLimitSettings unreadable("soon", "-3");
    EXPECT_EQ(query_failure(path, numbers.arg(100'000)), "") << "unreadable settings leave the bounds as they were";
}

TEST(GenericObjects, AQueryOfFewRowsOfLongCellsIsStoppedWithAMessageAtItsByteLimit) {
    QTemporaryDir folder;
    const QString path = folder.filePath("long-cells.db");
    ASSERT_EQ(make_sqlite_server()->mDatabase()->createDb(path), 0);
    // Rows of one megabyte each, as blobs and as texts, and a row of two cells beside each.
    const QString rows = "with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                         "select %2, i from n";
    const QueryLimitSettings limits("30", "1000000", "20000000");
    for (const char* cell : {"zeroblob(1000000)", "printf('%.1000000c', 'x')"}) {
        SCOPED_TRACE(cell);
        EXPECT_EQ(query_failure(path, rows.arg(100).arg(cell)),
                  "The statement gives more than 20000000 bytes, the most that are kept.");
        auto table = make_sqlite_server()->mTable();
        ASSERT_EQ(table->openSQL(path, rows.arg(19).arg(cell)), 0) << "19 MB and 19 numbers are within the bound";
        EXPECT_EQ(table->getNumberOfRows(), 19);
    }
    // Numbers count eight bytes a cell: 1,250,000 cells are ten million bytes.
    const QueryLimitSettings numbers("30", "1000000", "10000000");
    EXPECT_EQ(query_failure(path, rows.arg(625'001).arg("i")),
              "The statement gives more than 10000000 bytes, the most that are kept.");
    EXPECT_EQ(query_failure(path, rows.arg(625'000).arg("i")), "");
}

TEST(GenericObjects, BoundsBeyondAnyQueryOrBelowOneRowLetQueriesRun) {
    QTemporaryDir folder;
    const QString path = folder.filePath("bounds.db");
    ASSERT_EQ(make_sqlite_server()->mDatabase()->createDb(path), 0);
    const QString rows = "with recursive n(i) as (select 1 union all select i + 1 from n where i < 100) select i from n";
    const std::tuple<const char*, const char*, const char*> settings[] = {
        {"1e300", "1e30", "1e300"}, {"inf", "0.5", "0.5"}, {"1e-400", "nan", "-1"}};
    for (const auto& [seconds, count, bytes] : settings) {
        SCOPED_TRACE(std::string(seconds) + " s, " + count + " rows, " + bytes + " bytes");
        const QueryLimitSettings limits(seconds, count, bytes);
        EXPECT_EQ(query_failure(path, rows), "");
    }
}

void run_sqlite3(const QString& database, const QString& sql) {
    QProcess process;
    process.start("sqlite3", {database, sql});
    ASSERT_TRUE(qvx::testing::finishes(process, "sqlite3"));
}

// Table "t" of the file `path`, opened through `database`.
std::unique_ptr<Qvx_M_DbTable_Interface> table_t_of(QVX_CProjectCOMDB& database, const QString& path) {
    std::unique_ptr<Qvx_M_DbTable_Interface> table(database.createBrenvik_M_Table());
    EXPECT_EQ(table->openTable(path, "t", 0), 0) << path.toStdString();
    return table;
}

TEST(GenericObjects, RowsChangedByAnotherProgramAreFoundWhereTheyAreNow) {
    QTemporaryDir folder;
    const QString path = folder.filePath("shared.db");
    run_sqlite3(path, "create table t (n INTEGER); insert into t values (10), (11), (12);");
    QVX_CProjectCOMDB database;
    const std::unique_ptr<Qvx_M_DbTable_Interface> table = table_t_of(database, path);
    int value = 0;
    EXPECT_EQ(table->getValue(2, 0, &value), 0);
    EXPECT_EQ(value, 12);
    run_sqlite3(path, "delete from t where n = 10; insert into t values (13);");
    const int expected[] = {11, 12, 13};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(table->getValue(row, 0, &value), 0);
        EXPECT_EQ(value, expected[row]);
    }
    EXPECT_EQ(table->getRowWithValue(13, 0, 1), 2);
    EXPECT_EQ(table->getRowWithValue(QString("12"), 0, 1), 1);
    EXPECT_EQ(table->getRowWithValue(11, 0, 1), -1);
    EXPECT_EQ(table->deleteRow(0), 0);
    EXPECT_EQ(table->appendRow(), 0);
    EXPECT_EQ(table->setValue(2, 0, 14), 0);
    EXPECT_EQ(table->getValue(0, 0, &value), 0);
    EXPECT_EQ(value, 12);
    EXPECT_EQ(table->getValue(2, 0, &value), 0);
    EXPECT_EQ(value, 14);
    EXPECT_EQ(table->getValue(3, 0, &value), -5001);
    // A column named rowid takes the name from then on: the rows are still read and written by their numbers.
    run_sqlite3(path, "alter table t add column rowid INTEGER; update t set rowid = 1;");
    EXPECT_EQ(table->getValue(2, 0, &value), 0);
    EXPECT_EQ(value, 14);
    EXPECT_EQ(table->setValue(1, 0, 23), 0);
    EXPECT_EQ(qvx::testing::sqlite3_output(path.toStdString(), "select n from t order by _rowid_"), "12\n23\n14\n");
}

TEST(GenericObjects, EachRowHoldingAValueIsFoundInTimeLinearInTheRows) {
    // Each search read every cell from its first row to the end: finding the 16,000 rows of 32,000 that hold a
    // value, one after the other, took 16 s, where reading every cell takes 0.5 s.
    QTemporaryDir folder;
    const auto rows_holding_one = [&](int rows, double& seconds) {
        const QString path = folder.filePath(QString("rows%1.db").arg(rows));
        run_sqlite3(path, QString("create table t (n INTEGER); with recursive c(i) as (select 0 union all select i + 1 "
                                  "from c where i + 1 < %1) insert into t select i % 2 from c;")
                              .arg(rows));
        QVX_CProjectCOMDB database;
        const std::unique_ptr<Qvx_M_DbTable_Interface> table = table_t_of(database, path);
        std::vector<int> found;
        const auto start = std::chrono::steady_clock::now();
        for (int row = table->getRowWithValue(1, 0, 0); row >= 0; row = table->getRowWithValue(1, 0, row + 1)) {
            found.push_back(row);
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return found;
    };
    double few = 0;
    double many = 0;
    const std::vector<int> small = rows_holding_one(1'000, few);
    const std::vector<int> large = rows_holding_one(10'000, many);
    ASSERT_EQ(small.size(), 500u);
    ASSERT_EQ(large.size(), 5'000u);
    EXPECT_EQ(large.front(), 1);
    EXPECT_EQ(large[2'500], 5'001);
    EXPECT_EQ(large.back(), 9'999);
    EXPECT_LT(many, 30 * few + 0.05) << few << " s and " << many << " s";
}

// The cells of column `column` of `table` in rowid order, as sqlite3 reads them from the file.
QStringList file_column(const QString& database, const QString& column, const QString& table = "t") {
    QProcess process;
    process.start("sqlite3", {database, QString("select %1 from %2 order by rowid").arg(column, table)});
    EXPECT_TRUE(qvx::testing::finishes(process, "sqlite3"));
    return QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// The cells of column `column` as the table object reads them, row by row, and each found by its value.
QStringList object_column(Qvx_M_DbTable_Interface& table, int column) {
    QStringList cells;
    const int rows = table.getNumberOfRows();
    for (int row = 0; row < rows; ++row) {
        int value = 0;
        EXPECT_EQ(table.getValue(row, column, &value), 0) << "row " << row;
        EXPECT_EQ(table.getRowWithValue(value, column, row), row) << value;
        cells << QString::number(value);
    }
    int past = 0;
    EXPECT_EQ(table.getValue(rows, column, &past), -5001) << "a row past the last";
    return cells;
}

// A write of the object may move, add or remove other rows than its own: the column that names the rows, a conflict
// clause, a trigger or a cascade of another program's layout, or SQLite numbering a row past the largest rowid at
// random. Every read after it answers the file's rows.
TEST(GenericObjects, RowsMovedByItsOwnWritesAreReadWhereTheyAreNow) {
    using Write = std::function<int(Qvx_M_DbTable_Interface&)>;
    const Write set_first_id = [](Qvx_M_DbTable_Interface& table) { return table.setValue(0, 0, 2); };
    const Write append_two = [](Qvx_M_DbTable_Interface& table) { return table.appendRow() + table.appendRow(); };
    const Write delete_first = [](Qvx_M_DbTable_Interface& table) { return table.deleteRow(0); };
    struct Case {
        const char* name;
        const char* columns;
        const char* after;  // SQL run once the rows are in
        Write write;
        const char* second_id = "2";
    };
    const Case cases[] = {
        {"a value set into the rowid", "id INTEGER PRIMARY KEY, n INTEGER", "",
         [](Qvx_M_DbTable_Interface& table) { return table.setValue(0, 0, 10); }},
        {"a trigger on an update", "id INTEGER, n INTEGER",
         "create trigger gone after update on t begin delete from t where n = 11; end;", set_first_id},
        {"a conflict replacing on an update", "id INTEGER UNIQUE ON CONFLICT REPLACE, n INTEGER", "", set_first_id},
        {"a conflict replacing on an insert", "id INTEGER UNIQUE ON CONFLICT REPLACE DEFAULT 0, n INTEGER DEFAULT 7",
         "", append_two},
        {"a trigger on an insert", "id INTEGER DEFAULT 5, n INTEGER DEFAULT 7",
         "create trigger more after insert on t when new.n = 7 begin insert into t values (0, 8); end;", append_two},
        {"a trigger on a delete", "id INTEGER, n INTEGER",
         "create trigger gone after delete on t begin delete from t where n = 12; end;", delete_first},
        {"a cascade", "id INTEGER PRIMARY KEY, n INTEGER, parent INTEGER REFERENCES t (id) ON DELETE CASCADE",
         "update t set parent = 1 where id = 2;", delete_first},
        {"a rowid past the largest", "id INTEGER PRIMARY KEY, n INTEGER DEFAULT 7", "", append_two,
         "9223372036854775807"},
    };
    // Made as "T" by another program, the table is opened as "t" all the same.
    for (const char* const made_as : {"t", "T"}) {
        for (const Case& tried : cases) {
            SCOPED_TRACE(::testing::Message() << tried.name << ", made as " << made_as);
            QTemporaryDir folder;
            const QString path = folder.filePath("own.db");
            run_sqlite3(path,
                        QString("create table %4 (%1); insert into t (id, n) values (1, 10), (%2, 11), (3, 12); %3")
                            .arg(tried.columns, tried.second_id, tried.after, made_as));
            QVX_CProjectCOMDB database;
            const std::unique_ptr<Qvx_M_DbTable_Interface> table = table_t_of(database, path);
            EXPECT_EQ(object_column(*table, 1), file_column(path, "n"));
            EXPECT_EQ(tried.write(*table), 0);
            EXPECT_EQ(object_column(*table, 1), file_column(path, "n"));
            if (QString(tried.second_id) == "2") {  // an int holds the ids
                EXPECT_EQ(object_column(*table, 0), file_column(path, "id"));
            }
        }
    }
}

// Appends, deletes and sets rows through `first` and `second` in turn, each read by both after it as the file holds it.
void write_in_turn(Qvx_M_DbTable_Interface& first, Qvx_M_DbTable_Interface& second, const QString& path) {
    Qvx_M_DbTable_Interface* const tables[] = {&first, &second};
    for (int step = 0; step < 12; ++step) {
        SCOPED_TRACE(step);
        Qvx_M_DbTable_Interface& writer = *tables[step % 2];
        const int rows = writer.getNumberOfRows();
        switch (step % 3) {
            case 0:
                ASSERT_EQ(writer.appendRow(), 0);
                ASSERT_EQ(writer.setValue(rows, 0, 100 + step), 0);
                break;
            case 1:
                ASSERT_EQ(writer.deleteRow(rows / 2), 0);
                break;
            default:
                ASSERT_EQ(writer.appendRow(), 0);
                ASSERT_EQ(writer.appendRow(), 0);
                ASSERT_EQ(writer.setValue(0, 0, 200 + step), 0);
                break;
        }
        const QStringList expected = file_column(path, "n");
        EXPECT_EQ(object_column(first, 0), expected);
        EXPECT_EQ(object_column(second, 0), expected);
    }
}

// Two objects on one file, each with its own connection, write in turn: each reads the rows the other left.
TEST(GenericObjects, RowsWrittenInTurnThroughTwoConnectionsAreReadByBoth) {
    for (const char* journal : {"delete", "wal"}) {
        SCOPED_TRACE(journal);
        QTemporaryDir folder;
        const QString path = folder.filePath("shared.db");
        run_sqlite3(path, QString("pragma journal_mode = %1; create table t (n INTEGER DEFAULT 0); insert into t "
                                  "values (10);")
                              .arg(journal));
        QVX_CProjectCOMDB database;
        const std::unique_ptr<Qvx_M_DbTable_Interface> first = table_t_of(database, path);
        const std::unique_ptr<Qvx_M_DbTable_Interface> second = table_t_of(database, path);
        write_in_turn(*first, *second, path);
    }
}

// Opening a second object on a file in WAL mode read the file's header through a descriptor of its own, whose close
// dropped the locks the first one's connection held: another program closing the file took it for unused and removed
// its "-wal" and "-shm", so that it no longer saw the commits made after.
TEST(GenericObjects, ASecondObjectOnAFileLeavesItsLogToTheProgramsReadingIt) {
    QTemporaryDir folder;
    const QString path = folder.filePath("shared.db");
    run_sqlite3(path, "pragma journal_mode = wal; create table t (n INTEGER); insert into t values (10);");
    QVX_CProjectCOMDB database;
    const std::unique_ptr<Qvx_M_DbTable_Interface> first = table_t_of(database, path);
    std::unique_ptr<Qvx_M_Database_Interface> file(database.createBrenvik_M_DB());
    ASSERT_EQ(file->openDb(path, 1), 0);
    const std::unique_ptr<Qvx_M_DbTable_Interface> second = table_t_of(database, path);
    EXPECT_EQ(file_column(path, "n"), QStringList({"10"}));
    EXPECT_TRUE(QFile::exists(path + "-wal"));
    ASSERT_EQ(first->appendRow(), 0);
    ASSERT_EQ(second->setValue(1, 0, 11), 0);
    EXPECT_EQ(file_column(path, "n"), QStringList({"10", "11"}));
    EXPECT_EQ(object_column(*first, 0), QStringList({"10", "11"}));
}

// Opening a project read its file's header through a descriptor of its own, whose close dropped the locks of an
// object's connection to that file: another program closing the file took it for unused and removed its "-wal".
TEST(GenericObjects, AProjectOpenedOnAnObjectsFileLeavesItsLogToTheProgramsReadingIt) {
    QTemporaryDir folder;
    const QString path = folder.filePath("project.mdb");
    QVX_CProjectCOMDB made;
    ASSERT_TRUE(made.Create(path));
    made.Close();
    run_sqlite3(path, "create table t (n INTEGER); insert into t values (10);");
    QVX_CProjectCOMDB database;
    std::unique_ptr<Qvx_M_DbTable_Interface> table = table_t_of(database, path);
    QVX_CProjectCOMDB project;
    ASSERT_TRUE(project.Open(path));
    EXPECT_EQ(file_column(path, "n"), QStringList({"10"}));
    EXPECT_TRUE(QFile::exists(path + "-wal"));
    ASSERT_EQ(table->appendRow(), 0);
    ASSERT_EQ(table->setValue(1, 0, 11), 0);
    EXPECT_EQ(file_column(path, "n"), QStringList({"10", "11"}));
}

// Every connection to a file in WAL mode holds a read lock on this byte of its "-shm" while it is open, by which a
// program opening the file learns that it is not the first, and must not make the "-shm" anew.
constexpr off_t shm_in_use_byte = 128;

// Opening a second object on a file in WAL mode opened and closed its "-shm" to check it and to give it the file's
// group and access list: the close dropped the locks the first object's connection held on it, so that the next
// program opening the file took itself for the first and made the "-shm" anew under that connection.
TEST(GenericObjects, ASecondObjectOnAFileKeepsTheLocksOfTheFirstOnItsIndex) {
    if (const auto arguments = qvx::testing::child_arguments()) {
        std::_Exit(qvx::testing::byte_locked_by_another_process(arguments->at(0), shm_in_use_byte) ? 0 : 1);
    }
    QTemporaryDir folder;
    const QString path = folder.filePath("shared.db");
    run_sqlite3(path, "pragma journal_mode = wal; create table t (n INTEGER); insert into t values (10);");
    const std::string shm = (path + "-shm").toStdString();
    const auto held_as_in_use = [&shm] {
        return qvx::testing::exit_code_of(qvx::testing::start_child({shm}), "the probe of the -shm") == 0;
    };
    QVX_CProjectCOMDB database;
    std::unique_ptr<Qvx_M_DbTable_Interface> first = table_t_of(database, path);
    ASSERT_TRUE(held_as_in_use());
    std::unique_ptr<Qvx_M_DbTable_Interface> second = table_t_of(database, path);
    EXPECT_TRUE(held_as_in_use()) << "after a second object opened the file";
    std::unique_ptr<Qvx_M_Database_Interface> file(database.createBrenvik_M_DB());
    ASSERT_EQ(file->openDb(path, 1), 0);
    EXPECT_TRUE(held_as_in_use()) << "after the file was opened read-only";
    second.reset();
    EXPECT_TRUE(held_as_in_use()) << "after the second object closed";
    EXPECT_EQ(object_column(*first, 0), QStringList({"10"}));
}

// The same close dropped the write lock a project's transaction held on the "-shm": another program wrote meanwhile,
// and the project's commit, answered as kept, wrote over the other program's in the log.
TEST(GenericObjects, AnotherProgramWaitsForAProjectsTransactionWhereAnObjectOpensItsFile) {
    QTemporaryDir folder;
    const QString path = folder.filePath("project.mdb");
    QVX_CProjectCOMDB project;
    ASSERT_TRUE(project.Create(path));
    run_sqlite3(path, "create table t (n INTEGER); insert into t values (10);");
    ASSERT_TRUE(project.BeginTransaction());
    ASSERT_EQ(project.setDwgname("D1"), 0);
    QVX_CProjectCOMDB database;
    std::unique_ptr<Qvx_M_DbTable_Interface> table = table_t_of(database, path);
    QProcess other;
    other.start("sqlite3", {path, ".timeout 0", "insert into t values (11);"});
    ASSERT_TRUE(qvx::testing::ends(other, "sqlite3"));
    EXPECT_NE(other.exitCode(), 0) << "the other program wrote while the transaction was open";
    ASSERT_TRUE(project.CommitTransaction());
    EXPECT_EQ(file_column(path, "n"), other.exitCode() == 0 ? QStringList({"10", "11"}) : QStringList({"10"}));
    EXPECT_EQ(file_column(path, "count(*)", "drawing"), QStringList({"1"})) << "the transaction's drawing";
}

// Appending or deleting a row read every rowid of the table again at the next row's access: filling 16,000 rows took
// 5 s where 1,000 took 0.1 s.
TEST(GenericObjects, ATableIsFilledAndThinnedRowByRowInTimeLinearInItsRows) {
    QTemporaryDir folder;
    const auto fill_and_thin = [&](int rows) {
        const QString path = folder.filePath(QString("rows%1.db").arg(rows));
        run_sqlite3(path, "pragma journal_mode = wal; create table t (n INTEGER)");
        QVX_CProjectCOMDB database;
        const std::unique_ptr<Qvx_M_DbTable_Interface> table = table_t_of(database, path);
        const auto start = std::chrono::steady_clock::now();
        for (int row = 0; row < rows; ++row) {
            EXPECT_EQ(table->appendRow(), 0);
            EXPECT_EQ(table->setValue(row, 0, row), 0);
        }
        for (int row = 0; row < table->getNumberOfRows(); ++row) {
            EXPECT_EQ(table->deleteRow(row), 0);  // every second row
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const QStringList left = file_column(path, "n");
        EXPECT_EQ(left.size(), rows / 2);
        EXPECT_EQ(left.value(rows / 4), QString::number(rows / 2 + 1));
        EXPECT_EQ(object_column(*table, 0), left);
        return seconds;
    };
    const double few = fill_and_thin(500);
    const double many = fill_and_thin(8'000);
    EXPECT_LT(many, 16 * 3 * few + 0.1) << few << " s and " << many << " s";
}

// Triggers that another program put on a shared table may keep a change, a new row or a delete out, or put a deleted
// row back, without an error: none is answered as done, and the rows stay as they were.
TEST(GenericObjects, NoWriteIsAnsweredDoneWhereATriggerKeptItOut) {
    QTemporaryDir folder;
    const QString path = folder.filePath("shared.db");
    run_sqlite3(path, "create table t (n INTEGER); insert into t values (10), (11);"
                      "create trigger kept_changed before update on t begin select raise(ignore); end;"
                      "create trigger kept_new before insert on t when new.n is null begin select raise(ignore); end;"
                      "create trigger put_back after delete on t begin insert into t values (old.n); end;");
    QVX_CProjectCOMDB database;
    const std::unique_ptr<Qvx_M_DbTable_Interface> table = table_t_of(database, path);
    EXPECT_EQ(table->setValue(0, 0, 20), -5001);
    EXPECT_EQ(table->appendRow(), -5001);
    EXPECT_EQ(table->deleteRow(0), -5001);  // put back under a row number of its own
    EXPECT_EQ(table->deleteRow(1), -5001);
    EXPECT_EQ(table->deleteAllRows(), -5001);
    EXPECT_EQ(table->getNumberOfRows(), 2);
    int value = 0;
    EXPECT_EQ(table->getValue(0, 0, &value), 0);
    EXPECT_EQ(value, 10);
    EXPECT_EQ(table->getValue(1, 0, &value), 0);
    EXPECT_EQ(value, 11);
}

// SQL reads a column named rowid under that name, not the row's number: the rows were read by that column's values
// (12, 10, 10 for 10, 11, 12), and a value set into a row, or a row's deletion, was aimed at the rows holding them.
TEST(GenericObjects, RowsOfATableWithAColumnNamedRowidAreTheirOwn) {
    QTemporaryDir folder;
    const QString path = folder.filePath("shared.db");
    run_sqlite3(path,
                "create table t (n INTEGER, rowid INTEGER, \"OID\" TEXT);"
                "insert into t values (10, 1, 'a'), (11, 1, 'b'), (12, 0, 'c');");
    QVX_CProjectCOMDB database;
    const std::unique_ptr<Qvx_M_DbTable_Interface> table = table_t_of(database, path);
    EXPECT_EQ(table->getNumberOfRows(), 3);
    int value = 0;
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(table->getValue(row, 0, &value), 0);
        EXPECT_EQ(value, 10 + row);
    }
    EXPECT_EQ(table->setValue(0, 0, 20), 0);
    EXPECT_EQ(table->getRowWithValue(12, 0, 1), 2);
    EXPECT_EQ(table->deleteRow(2), 0);
    EXPECT_EQ(table->appendRow(), 0);
    EXPECT_EQ(table->getNumberOfRows(), 3);
    EXPECT_EQ(qvx::testing::sqlite3_output(path.toStdString(), "select _rowid_, n from t order by _rowid_"),
              "1|20\n2|11\n3|\n");
}

// A trigger of another program may put a deleted row back under a new number. In a table with a column named rowid,
// that column was compared in place of the row numbers, which a delete cannot raise, and the delete was answered as
// done with the row still there; a generated column so named went unseen, and both rows were read by its value 0.
TEST(GenericObjects, ADeletedRowPutBackIsCaughtWhereAColumnIsNamedRowid) {
    for (const char* const column : {"rowid INTEGER DEFAULT 0", "RowID INTEGER GENERATED ALWAYS AS (0)"}) {
        SCOPED_TRACE(column);
        QTemporaryDir folder;
        const QString path = folder.filePath("shared.db");
        run_sqlite3(path, QStringLiteral("create table t (n INTEGER, %1); insert into t (n) values (10), (11);"
                                         "create trigger put_back after delete on t begin "
                                         "insert into t (n) values (old.n); end;")
                              .arg(column));
        QVX_CProjectCOMDB database;
        const std::unique_ptr<Qvx_M_DbTable_Interface> table = table_t_of(database, path);
        int value = 0;
        EXPECT_EQ(table->getValue(1, 0, &value), 0);
        EXPECT_EQ(value, 11);
        EXPECT_EQ(table->deleteRow(0), -5001);
        EXPECT_EQ(table->getNumberOfRows(), 2);
        EXPECT_EQ(qvx::testing::sqlite3_output(path.toStdString(), "select _rowid_, n from t order by _rowid_"),
                  "1|10\n2|11\n");
    }
}

// SQL names ignore the case of their letters: a table made by another program as "T" is the table "t", so it opens,
// no second one is made beside it, and it is dropped. It was refused as missing; a new "t" failed only when made.
TEST(GenericObjects, TableNamesAreMatchedWithoutRegardToCase) {
    QTemporaryDir folder;
    const QString path = folder.filePath("shared.db");
    run_sqlite3(path, "create table T (n INTEGER); insert into T values (10), (11);");
    QVX_CProjectCOMDB database;
    {
        const std::unique_ptr<Qvx_M_DbTable_Interface> table = table_t_of(database, path);
        EXPECT_EQ(table->getNumberOfRows(), 2);
        int value = 0;
        EXPECT_EQ(table->getValue(1, 0, &value), 0);
        EXPECT_EQ(value, 11);
        const std::unique_ptr<Qvx_M_DbTable_Interface> made(database.createBrenvik_M_Table());
        EXPECT_NE(made->openNew(path, "t"), 0);
        EXPECT_EQ(qvx::testing::sqlite3_output(path.toStdString(), "select name from sqlite_master"), "T\n");
    }
    const std::unique_ptr<Qvx_M_Database_Interface> file(database.createBrenvik_M_DB());
    ASSERT_EQ(file->openDb(path, 0), 0);
    EXPECT_EQ(file->deleteTable("t"), 0);
    EXPECT_EQ(qvx::testing::sqlite3_output(path.toStdString(), "select count(*) from sqlite_master"), "0\n");
}

// A table made WITHOUT ROWID has no row numbers to tell its rows apart by: it is refused when opened, where it opened
// and then answered no rows while it held three, and failed every read.
// So is one whose columns take all three names of the row numbers: rowid, _rowid_ and oid.
TEST(GenericObjects, ATableWithoutRowNumbersIsRefusedWhenOpened) {
    for (const char* const made :
         {"create table t (n INTEGER PRIMARY KEY, m TEXT) without rowid",
          "create table t (n INTEGER, m TEXT, rowid INTEGER, \"_ROWID_\" INTEGER, oid INTEGER)"}) {
        SCOPED_TRACE(made);
        QTemporaryDir folder;
        const QString path = folder.filePath("shared.db");
        run_sqlite3(path, QStringLiteral("%1; insert into t (n, m) values (1, 'a'), (2, 'b'), (3, 'c');").arg(made));
        QVX_CProjectCOMDB database;
        const std::unique_ptr<Qvx_M_DbTable_Interface> table(database.createBrenvik_M_Table());
        EXPECT_NE(table->openTable(path, "t", 0), 0);
    }
}

// Another program that makes the open table anew under its name changes the columns its rows are numbered by: a
// column it names rowid was read as the row numbers, and a write landed in that column.
TEST(GenericObjects, ATableMadeAnewByAnotherProgramIsReadByItsOwnColumns) {
    QTemporaryDir folder;
    const QString path = folder.filePath("shared.db");
    run_sqlite3(path, "create table t (n INTEGER); insert into t values (10), (11), (12);");
    QVX_CProjectCOMDB database;
    const std::unique_ptr<Qvx_M_DbTable_Interface> table = table_t_of(database, path);
    EXPECT_EQ(table->getNumberOfRows(), 3);
    run_sqlite3(path,
                "drop table t; create table t (rowid INTEGER, oid INTEGER, _rowid_ INTEGER, n INTEGER);"
                "insert into t values (7, 7, 7, 1), (8, 8, 8, 2);");
    EXPECT_EQ(table->getNumberOfRows(), 0);
    EXPECT_EQ(table->setValue(0, 0, 5), -5001);
    EXPECT_EQ(qvx::testing::sqlite3_output(path.toStdString(), "select * from t"), "7|7|7|1\n8|8|8|2\n");
}

// A view or a table without row numbers that another program puts in place of the open table is refused as it would
// be at the open: a view was answered with its rows and columns while each read of a cell failed.
TEST(GenericObjects, WhatAnotherProgramPutsInPlaceOfTheOpenTableIsRefusedAsAtTheOpen) {
    for (const char* const made : {"create view t as select rowid, n from u", "create view t as select n from u",
                                   "create table t (n INTEGER PRIMARY KEY) without rowid; insert into t values (1)"}) {
        SCOPED_TRACE(made);
        QTemporaryDir folder;
        const QString path = folder.filePath("shared.db");
        run_sqlite3(path,
                    "create table t (n INTEGER); insert into t values (10), (11);"
                    "create table u (n INTEGER); insert into u values (20), (21);");
        QVX_CProjectCOMDB database;
        const std::unique_ptr<Qvx_M_DbTable_Interface> table = table_t_of(database, path);
        EXPECT_EQ(table->getNumberOfRows(), 2);
        run_sqlite3(path, QStringLiteral("drop table t; %1;").arg(made));
        EXPECT_EQ(table->getNumberOfRows(), 0);
        EXPECT_EQ(table->getNumberOfColumns(), 0);
        EXPECT_EQ(table->getColumnWithName("n"), -1);
        int value = 0;
        EXPECT_EQ(table->getValue(0, 0, &value), -5001);
        EXPECT_EQ(table->getRowWithValue(20, 0, 0), -5001);
        EXPECT_EQ(table->deleteAllRows(), -5001);
        EXPECT_EQ(table->appendField("m", 1, 0), -5001);
        EXPECT_EQ(table->checkField(1, "k", 0), -5001);
        EXPECT_EQ(qvx::testing::sqlite3_output(
                      path.toStdString(),
                      "select n from u; select count(*) from pragma_table_info('t') where name in ('m', 'k')"),
                  "20\n21\n0\n");
    }
}

// A view or an index takes the name of a table: a new table under it is refused when opened, not only when made.
TEST(GenericObjects, ANewTableIsRefusedUnderTheNameOfAViewOrIndex) {
    for (const char* const other : {"create view T as select n from u", "create index T on u (n)"}) {
        SCOPED_TRACE(other);
        QTemporaryDir folder;
        const QString path = folder.filePath("shared.db");
        run_sqlite3(path, QStringLiteral("create table u (n); %1;").arg(other));
        QVX_CProjectCOMDB database;
        const std::unique_ptr<Qvx_M_DbTable_Interface> table(database.createBrenvik_M_Table());
        EXPECT_EQ(table->openNew(path, "t"), -5001);
    }
}

// SQLite keeps the names beginning with "sqlite_" for its own tables: a new table under one is refused when opened,
// where it was answered opened and failed only when its first column was made.
TEST(GenericObjects, ANewTableIsRefusedUnderANameKeptForTheFilesOwnTables) {
    QTemporaryDir folder;
    const QString path = folder.filePath("shared.db");
    run_sqlite3(path, "create table u (n);");
    QVX_CProjectCOMDB database;
    for (const char* const name : {"sqlite_master", "SQLite_rows"}) {
        SCOPED_TRACE(name);
        const std::unique_ptr<Qvx_M_DbTable_Interface> table(database.createBrenvik_M_Table());
        EXPECT_EQ(table->openNew(path, name), -5001);
    }
    const std::unique_ptr<Qvx_M_DbTable_Interface> table(database.createBrenvik_M_Table());
    EXPECT_EQ(table->openNew(path, "sqlitex"), 0);
}

// A column that takes the last of the names rowid, _rowid_ and oid leaves the rows nothing to be told apart by: it is
// refused and not made, where it was made and every later read and write of the table failed.
TEST(GenericObjects, AColumnTakingTheLastNameOfTheRowNumbersIsRefused) {
    QTemporaryDir folder;
    const QString path = folder.filePath("shared.db");
    run_sqlite3(path,
                "create table t (n INTEGER, rowid INTEGER, _rowid_ INTEGER); insert into t (n) values (10), (11);");
    QVX_CProjectCOMDB database;
    const std::unique_ptr<Qvx_M_DbTable_Interface> table = table_t_of(database, path);
    EXPECT_EQ(table->appendField("OID", 1, 0), -5001);
    EXPECT_EQ(table->getNumberOfRows(), 2);
    EXPECT_EQ(table->appendRow(), 0);
    const std::unique_ptr<Qvx_M_DbTable_Interface> made(database.createBrenvik_M_Table());
    ASSERT_EQ(made->openNew(path, "w"), 0);
    EXPECT_EQ(made->appendField("rowid", 1, 0), 0);
    EXPECT_EQ(made->appendField("oid", 1, 0), 0);
    EXPECT_EQ(made->appendField("_rowid_", 1, 0), -5001);
    EXPECT_EQ(made->appendRow(), 0);
    EXPECT_EQ(
        qvx::testing::sqlite3_output(path.toStdString(), "select name, sql from sqlite_master; select count(*) from t"),
        "t|CREATE TABLE t (n INTEGER, rowid INTEGER, _rowid_ INTEGER)\n"
        "w|CREATE TABLE \"w\" (\"rowid\" INTEGER, \"oid\" INTEGER)\n3\n");
}

// A table made, widened or dropped on a file that another program renamed while it was open changes no row, yet it is
// a write the file under its new name would not get: it fails, and the renamed file keeps its tables as they were.
TEST(GenericObjects, TablesChangedOnAFileRenamedWhileOpenFail) {
    QTemporaryDir folder;
    const QString path = folder.filePath("tables.db");
    const QString renamed = folder.filePath("renamed.db");
    run_sqlite3(path, "pragma journal_mode = wal; create table kept (n INTEGER); create table dropped (n INTEGER)");
    QVX_CProjectCOMDB database;
    std::unique_ptr<Qvx_M_Database_Interface> file(database.createBrenvik_M_DB());
    std::unique_ptr<Qvx_M_DbTable_Interface> widened(database.createBrenvik_M_Table());
    std::unique_ptr<Qvx_M_DbTable_Interface> made(database.createBrenvik_M_Table());
    ASSERT_EQ(file->openDb(path, 0), 0);
    ASSERT_EQ(widened->openTable(path, "kept", 0), 0);
    ASSERT_EQ(made->openNew(path, "made"), 0);
    ASSERT_TRUE(QFile::rename(path, renamed));
    EXPECT_EQ(file->deleteTable("dropped"), -5001);
    EXPECT_EQ(widened->appendField("more", 1, 0), -5001);
    EXPECT_EQ(made->appendField("n", 1, 0), -5001);
    file.reset();
    widened.reset();
    made.reset();
    QProcess reader;
    reader.start("sqlite3", {renamed, "select group_concat(name || ':' || sql) from (select name, sql from "
                                      "sqlite_master order by name)"});
    ASSERT_TRUE(qvx::testing::finishes(reader, "sqlite3"));
    EXPECT_EQ(reader.readAllStandardOutput().trimmed(),
              "dropped:CREATE TABLE dropped (n INTEGER),kept:CREATE TABLE kept (n INTEGER)");
}

}  // namespace
