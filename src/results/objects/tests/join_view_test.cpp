/*
 * Joins small in-memory tables through QVX_DBO_ResultJoin and checks which slave line stands
 * beside which master line. The helper fill builds a table with a key and a value column, key_pair
 * names the columns to join, and mapped reads the line mapping back as a vector. After a change of
 * the pairs, the order mode or the line filter, the tests call sizeLines before they ask for lines
 * or columns. Other tests deal with text, NaN and undefined keys and the placing of slave columns,
 * and the last one compares a large random join with the answer of SQLite.
 */
#include <gmock/gmock.h>
#include <sqlite3.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

#include "cell_table.h"
#include "qvx/dbo/result_join.h"

namespace {

using qvx::dbo::test::CellTable;
using qvx::dbo::test::column_id;
using ::testing::ElementsAre;

/// A table of key column "k" (floats; -99999 undefined) and a value column "v" in the records `record`.
void fill(CellTable& table, const QString& record, const std::vector<float>& keys) {
    table.add_column(record + ".k", -3);
    table.add_column(record + ".v", 0);
    for (std::size_t line = 0; line < keys.size(); ++line) {
        // The value is ten times the line number, so a value read through the view tells which
        // line it came from. The comparison with -99999 is exact because a float can hold that
        // number.
        table.add_line({keys[line] == -99999.0f ? dboReadVal::undefined() : dboReadVal::of_real(keys[line]),
                        dboReadVal::of_integer(static_cast<int>(line) * 10)});
    }
}

// The master column comes first in the pair. Each id also carries its table, which is how the view
// tells the columns of the two tables apart.
DBO_ColumnPairs key_pair(CellTable& master, CellTable& slave) {
    return {{column_id("m.k", &master), column_id("s.k", &slave)}};
}

std::vector<int> mapped(const QVX_DBO_ResultJoin& view, int lines, bool slave) {
    std::vector<int> found;
    for (int line = 0; line < lines; ++line) {
        found.push_back(slave ? view.lineToRefSlave(line) : view.lineToRef(line));
    }
    return found;
}

TEST(JoinView, PairsMasterLinesWithTheFirstSlaveLineOfTheirKey) {
    CellTable master;
    fill(master, "m", {1, 2, 2, 3});
    CellTable slave;
    fill(slave, "s", {2, 3, 3});
    QVX_DBO_ResultJoin view(&master, &slave);
    EXPECT_EQ(view.sizeLines(), 4);  // no pairs yet
    EXPECT_TRUE(view.setJoin(key_pair(master, slave)));
    // setJoin tells whether the pairs changed, so setting the same ones again returns false.
    EXPECT_FALSE(view.setJoin(key_pair(master, slave)));
    EXPECT_EQ(view.sizeLines(), 3);
    EXPECT_EQ(view.numbEqualColumns(), 1);
    EXPECT_THAT(mapped(view, 3, false), ElementsAre(1, 2, 3));
    EXPECT_THAT(mapped(view, 3, true), ElementsAre(0, 0, 1));
    EXPECT_EQ(view.lineFromRefSlave(2), -1);
    EXPECT_EQ(view.lineFromRef(0), -1);
    EXPECT_EQ(view.lineFromRef(2), 1);
    // A copy: the view makes its slave columns anew at each build.
    ASSERT_NE(view.getProp(column_id("s.v", &slave)), nullptr);
    const QVX_DBO_ColumnProp slave_value(*view.getProp(column_id("s.v", &slave)));
    EXPECT_EQ(view.getValuePt(2, slave_value)->integer(), 10);  // slave line 1 beside master line 3
    EXPECT_FALSE(view.getProp(column_id("s.k", &slave))->isVisible());  // the slave's key is hidden

    // Now every master line is shown. A line without a partner has -1 as its slave line and null
    // for slave values.
    view.setLinesWithJoinOnly(false);
    EXPECT_EQ(view.sizeLines(), 4);
    EXPECT_EQ(view.lineToRefSlave(0), -1);
    EXPECT_EQ(view.lineFromRefSlave(0), 1);
    EXPECT_EQ(view.lineFromRefSlave(1), 3);
    EXPECT_EQ(view.getValuePt(0, slave_value), nullptr);
}

TEST(JoinView, UndefinedKeysMatchAndFloatsMatchExactly) {
    CellTable master;
    fill(master, "m", {-99999.0f, 1.0f});
    CellTable slave;
    fill(slave, "s", {1.0000001f, -99999.0f});
    QVX_DBO_ResultJoin view(&master, &slave);
    view.setJoin(key_pair(master, slave));
    EXPECT_EQ(view.sizeLines(), 1);
    EXPECT_EQ(view.lineToRef(0), 0);
    EXPECT_EQ(view.lineToRefSlave(0), 1);
}

TEST(JoinView, MatchesWholeTexts) {
    const int abcd = 0x64636261;
    const int abzz = 0x7a7a6261;
    CellTable master;
    master.add_column("m.k", -22);
    CellTable slave;
    slave.add_column("s.k", -22);
    for (const int text : {abcd, abzz}) {
        master.add_line({dboReadVal::of_integer(text)});
    }
    for (const int text : {abzz, abcd}) {
        slave.add_line({dboReadVal::of_integer(text)});
    }
    QVX_DBO_ResultJoin view(&master, &slave);
    view.setJoin(key_pair(master, slave));
    EXPECT_EQ(view.sizeLines(), 2);
    EXPECT_THAT(mapped(view, 2, true), ElementsAre(1, 0));
}

TEST(JoinView, ANaNKeyMatchesOnlyTheSameNaNBesideATextKeyOrManyKeys) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const int ab = 0x20206261;  // "ab"
    // A text key, or three numeric ones, put the keys in an ordered set instead of packing them.
    for (const bool text : {true, false}) {
        SCOPED_TRACE(text ? "beside a text key" : "among three keys");
        CellTable master;
        CellTable slave;
        for (CellTable* table : {&master, &slave}) {
            const QString record = table == &master ? "m" : "s";
            table->add_column(record + ".t", text ? -22 : 0);
            table->add_column(record + ".k", -3);
            table->add_column(record + ".c", 0);
        }
        for (const float key : {nan, 1.0f, 2.0f, -nan}) {
            slave.add_line({dboReadVal::of_integer(ab), dboReadVal::of_real(key), dboReadVal::of_integer(0)});
        }
        for (const float key : {2.0f, 1.0f, 3.0f, nan}) {
            master.add_line({dboReadVal::of_integer(ab), dboReadVal::of_real(key), dboReadVal::of_integer(0)});
        }
        DBO_ColumnPairs pairs;
        for (const char* name : {".t", ".k", ".c"}) {
            // Beside the text key two pairs are enough to rule out packing; without it all three
            // numeric pairs are needed.
            if (text && std::string(name) == ".c") {
                continue;
            }
            pairs.insert({column_id(QString("m") + name, &master), column_id(QString("s") + name, &slave)});
        }
        QVX_DBO_ResultJoin view(&master, &slave);
        view.setJoin(pairs);
        ASSERT_EQ(view.sizeLines(), 3);
        EXPECT_THAT(mapped(view, 3, false), ElementsAre(0, 1, 3));
        EXPECT_THAT(mapped(view, 3, true), ElementsAre(2, 1, 0));
    }
}

TEST(JoinView, HandsOutNoSlaveColumnOnceTheJoinIsRemoved) {
    CellTable master;
    fill(master, "m", {1, 2});
    CellTable slave;
    fill(slave, "s", {2, 1});
    QVX_DBO_ResultJoin view(&master, &slave);
    view.setJoin(key_pair(master, slave));
    view.sizeLines();
    const int columns = view.initOutput();
    // The index is taken while the join exists, as a table would keep it between repaints.
    const int slave_value = view.getOutputIndex(column_id("s.v", &slave));
    ASSERT_GE(slave_value, 0);
    view.sizeLines();  // read again as a table repaints: the columns stay
    ASSERT_NE(view.getOutputProp(slave_value), nullptr);
    EXPECT_EQ(view.getOutputProp(slave_value)->getItemId().getItemName(), "v");

    view.setJoin({});
    EXPECT_EQ(view.sizeLines(), 2);
    // The loop runs over the old number of columns on purpose, since a caller may still hold an
    // index from before. Such an index may give null or a master column, but no column of the
    // slave.
    for (int index = 0; index < columns; ++index) {
        const QVX_DBO_ColumnProp* column = view.getOutputProp(index);
        EXPECT_TRUE(!column || column->getColumnId().result != &slave) << index;
    }
    // Only the slave's value column goes away, because its key column was hidden and not part of
    // the output.
    EXPECT_EQ(view.initOutput(), columns - 1);
}

TEST(JoinView, PlacesFreeSlaveColumnsAfterTheMasterColumns) {
    CellTable master;
    master.add_column("m.k", -3, 0);
    master.add_column("m.a", -3, 1);
    master.add_column("m.b", -3, 2);
    master.add_line({dboReadVal::of_real(1.0f), dboReadVal::of_real(0.0f), dboReadVal::of_real(0.0f)});
    CellTable slave;
    slave.add_column("s.k", -3, 0);
    slave.add_column("s.x", -3, 5);
    slave.add_column("s.y", -3, 3);
    slave.add_line({dboReadVal::of_real(1.0f), dboReadVal::of_real(0.0f), dboReadVal::of_real(0.0f)});
    QVX_DBO_ResultJoin view(&master, &slave);
    // The slave columns follow the highest master order, 2, in the sequence of their own orders:
    // s.y with 3 gets 3, and s.x with 5 gets 4.
    view.setOrderMode(DBO_ResultJoin_AfterMaster);
    view.setJoin(key_pair(master, slave));
    EXPECT_EQ(view.sizeLines(), 1);
    EXPECT_EQ(view.getProp(column_id("s.y", &slave))->getOutputOrder(), 3);
    EXPECT_EQ(view.getProp(column_id("s.x", &slave))->getOutputOrder(), 4);

    view.setOrderMode(DBO_ResultJoin_KeepOrders);
    // Changing the mode back restores the slave's own order, so the earlier placing has not
    // altered the slave table.
    view.sizeLines();
    EXPECT_EQ(view.getProp(column_id("s.x", &slave))->getOutputOrder(), 5);
    // getJoin returns the number of pairs and accepts null when the pairs themselves are not
    // wanted.
    EXPECT_EQ(view.getJoin(nullptr), 1);
}

TEST(JoinView, PlacesFreeSlaveColumnsByOrderMode) {
    CellTable master;
    master.add_column("m.a", -3, 3);
    master.add_column("m.k", -3, 5);
    master.add_column("m.b", -3, 8);
    master.add_line({dboReadVal::of_real(0.0f), dboReadVal::of_real(1.0f), dboReadVal::of_real(0.0f)});
    CellTable slave;
    slave.add_column("s.k", -3, 0);
    slave.add_column("s.x", -3, 6);
    slave.add_column("s.y", -3, 2);
    slave.add_column("s.z", -3, 2);  // the same own order as s.y, which comes first: it is not placed
    slave.add_line({dboReadVal::of_real(1.0f), dboReadVal::of_real(0.0f), dboReadVal::of_real(0.0f),
                    dboReadVal::of_real(0.0f)});
    struct Case {
        DBO_ResultJoin_OrderMode_t mode;
        int y, x;
    };
    // The key m.k has order 5, so AfterKeys gives 6 and 7, just below m.b with 8. AfterMaster
    // counts on from that 8. In each mode s.y with its own order 2 stays ahead of s.x with 6.
    const Case cases[] = {
        {DBO_ResultJoin_KeepOrders, 2, 6},
        {DBO_ResultJoin_BeforeMaster, 1, 2},  // from the lowest master order 3 minus two columns
        {DBO_ResultJoin_BeforeKeys, 4, 5},    // after m.a, the master column below the key; the clash stays
        {DBO_ResultJoin_AfterKeys, 6, 7},
        {DBO_ResultJoin_AfterMaster, 9, 10},
    };
    for (const Case& c : cases) {
        QVX_DBO_ResultJoin view(&master, &slave);
        view.setOrderMode(c.mode);
        view.setJoin({{column_id("m.k", &master), column_id("s.k", &slave)}});
        EXPECT_EQ(view.sizeLines(), 1);
        EXPECT_EQ(view.getProp(column_id("s.y", &slave))->getOutputOrder(), c.y) << c.mode;
        EXPECT_EQ(view.getProp(column_id("s.x", &slave))->getOutputOrder(), c.x) << c.mode;
        EXPECT_EQ(view.getProp(column_id("s.z", &slave))->getOutputOrder(), 2) << c.mode;
        // Only slave columns are moved; the master key keeps its order 5 in each mode.
        EXPECT_EQ(view.getProp(column_id("m.k", &master))->getOutputOrder(), 5) << c.mode;
    }
}

TEST(JoinView, WithoutPairsShowsTheMasterUnchanged) {
    CellTable master;
    fill(master, "m", {1, 2});
    CellTable slave;
    fill(slave, "s", {2});
    QVX_DBO_ResultJoin view(&master, &slave);
    EXPECT_EQ(view.sizeLines(), 2);
    EXPECT_EQ(view.getProp(column_id("s.v", &slave)), nullptr);
    DBO_ColumnPairs refused{{column_id("m.k", &master), column_id("s.v", &slave)}};  // -3 against an integer
    view.setJoin(refused);
    // A refused pair leaves no join at all, so both master lines are shown, including the one
    // whose key the slave lacks.
    EXPECT_EQ(view.sizeLines(), 2);
    EXPECT_EQ(view.numbEqualColumns(), 0);
}

TEST(JoinView, JoinOnlyEqualsTheMatchingLinesOfSqlite) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE m (k REAL); CREATE TABLE s (k REAL); BEGIN", nullptr, nullptr, nullptr);
    // The fixed seed gives the same keys on every run with the same library.
    std::mt19937 random(11);
    // A thousand lines over 601 possible keys produce both repeated and missing partners. Halves
    // from 0 to 300 are exact in a float, in the printed text and in SQLite's REAL, so rounding
    // cannot make the two joins differ.
    std::uniform_int_distribution<int> key(0, 600);
    std::uniform_int_distribution<int> chance(0, 19);
    const auto make = [&](const char* table, int lines) {
        std::vector<float> keys;
        for (int line = 0; line < lines; ++line) {
            const bool undefined = chance(random) == 0;
            keys.push_back(undefined ? -99999.0f : static_cast<float>(key(random)) / 2.0f);
            const std::string insert = std::string("INSERT INTO ") + table + " VALUES (" +
                                       (undefined ? std::string("NULL") : std::to_string(keys.back())) + ")";
            sqlite3_exec(db, insert.c_str(), nullptr, nullptr, nullptr);
        }
        return keys;
    };
    CellTable master;
    fill(master, "m", make("m", 1000));
    CellTable slave;
    fill(slave, "s", make("s", 1000));
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    QVX_DBO_ResultJoin view(&master, &slave);
    view.setJoin(key_pair(master, slave));

    sqlite3_stmt* statement = nullptr;
    // IS lets NULL match NULL, as undefined keys do in the view, where = would not. The smallest
    // rowid picks the first slave line, and 1 is subtracted because rowids start at 1 and lines at
    // 0. Without a match min gives NULL, and the line drops out.
    sqlite3_prepare_v2(db,
                       "SELECT m.rowid - 1, (SELECT min(s.rowid) - 1 FROM s WHERE s.k IS m.k) AS partner FROM m"
                       " WHERE partner IS NOT NULL ORDER BY m.rowid",
                       -1, &statement, nullptr);
    std::vector<std::pair<int, int>> expected;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        expected.emplace_back(sqlite3_column_int(statement, 0), sqlite3_column_int(statement, 1));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);

    std::vector<std::pair<int, int>> joined;
    const int lines = view.sizeLines();
    for (int line = 0; line < lines; ++line) {
        joined.emplace_back(view.lineToRef(line), view.lineToRefSlave(line));
        // Each master line appears at most once in the view, so the way there and back must end at
        // the same line.
        EXPECT_EQ(view.lineFromRef(view.lineToRef(line)), line);
    }
    EXPECT_EQ(joined, expected);
}

}  // namespace
