/*
 * Checks that an append view shows a master table's lines followed by a slave's, with paired
 * columns merged into the master's. The smaller tests take two tables from `Views`, whose values
 * tell table and line apart, and look at the view's lines, columns, values or held tables. Column
 * ids are made with a pointer to their table, so they have to name the same objects that the view
 * was given. The last test compares 2000 merged lines with SQLite's UNION ALL over the same random
 * data.
 */
#include <gmock/gmock.h>
#include <sqlite3.h>

#include <random>
#include <string>

#include <vector>

#include "cell_table.h"
#include "qvx/dbo/result_append.h"

namespace {

using qvx::dbo::test::CellTable;
using qvx::dbo::test::column_id;

/// A master "m" of columns x (dim -3), only (dim -3) and n (dim `dim`), and a slave "s" of columns x, own
/// and n (dim `slaveDim`); the values are the line number plus 100 in the slave.
struct Views {
    CellTable master;
    CellTable slave;
    explicit Views(int dim = 3, int slaveDim = 3, int masterLines = 3, int slaveLines = 2) {
        master.add_column("m.x", -3);
        master.add_column("m.only", -3);
        master.add_column("m.n", dim);
        slave.add_column("s.x", -3);
        slave.add_column("s.own", -3);
        slave.add_column("s.n", slaveDim);
        for (int line = 0; line < masterLines; ++line) {
            const float value = static_cast<float>(line);
            master.add_line({dboReadVal::of_real(value), dboReadVal::of_real(value), dboReadVal::of_real(value)});
        }
        for (int line = 0; line < slaveLines; ++line) {
            const float value = static_cast<float>(100 + line);
            slave.add_line({dboReadVal::of_real(value), dboReadVal::of_real(value), dboReadVal::of_real(value)});
        }
    }
    // Leaves `only` and `own` without a partner, which the tests of values and column modes rely
    // on.
    DBO_ColumnPairs pairs() {
        return {{column_id("m.x", &master), column_id("s.x", &slave)}, {column_id("m.n", &master), column_id("s.n", &slave)}};
    }
};

bool visible(QVX_DBO_Result& view, const strcColumnId& id) {
    QVX_DBO_Result::ColumnMap columns;
    view.sizeColumns(true, &columns);
    return columns.contains(id);
}

TEST(AppendView, ShowsTheMasterLinesAndThenTheSlaves) {
    Views views;
    QVX_DBO_ResultAppend view(&views.master, &views.slave);
    EXPECT_EQ(view.sizeLines(), 5);
    EXPECT_EQ(view.lineToRef(1), 1);
    EXPECT_EQ(view.lineToRef(4), -1);
    EXPECT_EQ(view.lineToRefSlave(4), 1);
    EXPECT_EQ(view.lineToRefSlave(1), -1);
    EXPECT_EQ(view.lineFromRefSlave(1), 4);
    EXPECT_EQ(view.lineFromRef(3), -1);
    // Each view line must survive the way to its own table and back.
    for (int line = 0; line < 5; ++line) {
        EXPECT_EQ(line < 3 ? view.lineFromRef(view.lineToRef(line)) : view.lineFromRefSlave(view.lineToRefSlave(line)), line);
    }
    QVX_DBO_ResultAppend alone(&views.master, nullptr);
    EXPECT_EQ(alone.sizeLines(), 3);
    EXPECT_EQ(alone.getProp(column_id("s.own", &views.slave)), nullptr);
}

TEST(AppendView, MergesPairsOfTheSameKindOfDimension) {
    struct Case {
        int dim;
        int slave_dim;
        int merged;
    };
    // The x pair merges in every case, so a count of 1 means that the n pair was refused:
    // dimensions 3 and 4 do not merge, while -23 and -20 do although they differ.
    for (const Case row : {Case{3, 3, 2}, {3, 4, 1}, {-23, -20, 2}}) {
        SCOPED_TRACE(testing::Message() << row.dim << " " << row.slave_dim);
        Views views(row.dim, row.slave_dim);
        QVX_DBO_ResultAppend view(&views.master, &views.slave);
        view.setJoin(views.pairs());
        view.sizeLines();
        EXPECT_EQ(view.numbEqualColumns(), row.merged);
    }
}

TEST(AppendView, SlaveLinesShowThePartnerValues) {
    Views views;
    QVX_DBO_ResultAppend view(&views.master, &views.slave);
    view.setJoin(views.pairs());
    view.sizeLines();
    const QVX_DBO_ColumnProp x(*view.getProp(column_id("m.x", &views.master)));
    const QVX_DBO_ColumnProp only(*view.getProp(column_id("m.only", &views.master)));
    EXPECT_EQ(view.getValuePt(1, x)->real(), 1.0f);
    EXPECT_EQ(view.getValuePt(4, x)->real(), 101.0f);
    EXPECT_EQ(view.getValuePt(4, only), nullptr);
    EXPECT_EQ(view.getValuePt(5, x), nullptr);
}

TEST(AppendView, ColumnModesHideColumnsWithoutPartner) {
    struct Case {
        DBO_ColumnsWithJoinOnly_t mode;
        bool master_only;
        bool slave_own;
    };
    // The mode names the table whose unpaired columns stay visible; the paired x shows under the
    // master's id in all four.
    for (const Case row : {Case{DBO_ColumnsWithJoinOnly_None, false, false}, {DBO_ColumnsWithJoinOnly_Master, true, false},
                           {DBO_ColumnsWithJoinOnly_Slave, false, true}, {DBO_ColumnsWithJoinOnly_Both, true, true}}) {
        SCOPED_TRACE(row.mode);
        Views views;
        QVX_DBO_ResultAppend view(&views.master, &views.slave);
        view.setColumnsWithJoinOnly(row.mode);
        view.setJoin(views.pairs());
        view.sizeLines();
        EXPECT_TRUE(visible(view, column_id("m.x", &views.master)));
        EXPECT_EQ(visible(view, column_id("m.only", &views.master)), row.master_only);
        EXPECT_EQ(visible(view, column_id("s.own", &views.slave)), row.slave_own);
        EXPECT_FALSE(visible(view, column_id("s.x", &views.slave)));  // a partner is always hidden
    }
}

TEST(AppendView, NewPairsDropTheOwnProperties) {
    Views views;
    QVX_DBO_ResultAppend view(&views.master, &views.slave);
    view.setJoin(views.pairs());
    view.sizeLines();
    QVX_DBO_ColumnProp renamed(*view.getProp(column_id("m.only", &views.master)));
    renamed.setShortNameDef("renamed");
    view.setProp(renamed);
    // Setting equal pairs again is no change: the answer is false and the renamed property stays.
    EXPECT_FALSE(view.setJoin(views.pairs()));
    EXPECT_EQ(view.getProp(column_id("m.only", &views.master))->getShortNameDef(), "renamed");
    // The temporary pairs live to the end of this statement, so the first can be copied out of
    // them. Which one comes first does not matter, as the test only needs a smaller join.
    DBO_ColumnPairs fewer{*views.pairs().begin()};
    EXPECT_TRUE(view.setJoin(fewer));
    // This column is in neither join, yet its new name is gone, so the reset is not limited to the
    // columns of the lost pair.
    EXPECT_EQ(view.getProp(column_id("m.only", &views.master))->getShortNameDef(), "");
    EXPECT_EQ(view.getJoin(nullptr), 1);
}

TEST(AppendView, KeepsTheHeldSlaveWhileTheMasterStaysNull) {
    Views views;
    CellTable other;
    QVX_DBO_ResultAppend view(nullptr, &views.slave);
    // While the held master is null, passing null again leaves the slave as it was too; once a
    // master is given, both are taken.
    view.setReferenceResult(nullptr, &other);
    QVX_DBO_Result* slave = nullptr;
    EXPECT_EQ(view.getReferenceResult(&slave), nullptr);
    EXPECT_EQ(slave, &views.slave);
    view.setReferenceResult(&views.master, &other);
    EXPECT_EQ(view.getReferenceResult(&slave), &views.master);
    EXPECT_EQ(slave, &other);
}

TEST(AppendView, MergedColumnsEqualUnionAll) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    // The transaction opened here spans all 2000 inserts, which spares a commit for each.
    sqlite3_exec(db, "CREATE TABLE m (a REAL, b REAL, c REAL); CREATE TABLE s (a REAL, b REAL, c REAL); BEGIN", nullptr,
                 nullptr, nullptr);
    // The fixed seed repeats the same data from run to run, so a failure can be reproduced.
    std::mt19937 random(3);
    std::uniform_int_distribution<int> quarter(-40, 40);
    const auto make = [&](CellTable& table, const char* record) {
        for (const char* column : {"a", "b", "c"}) {
            table.add_column(QString("%1.%2").arg(record).arg(column), -3);
        }
        for (int line = 0; line < 1000; ++line) {
            std::vector<dboReadVal> cells;
            std::string values;
            for (int column = 0; column < 3; ++column) {
                // Quarters from -10 to 10 are exact in binary and fit the six decimals of
                // `std::to_string` (-2.75 becomes -2.750000), so values that went through SQL text
                // can still be compared for equality.
                const float value = static_cast<float>(quarter(random)) / 4.0f;
                cells.push_back(dboReadVal::of_real(value));
                values += (column ? "," : "") + std::to_string(value);
            }
            table.add_line(cells);
            sqlite3_exec(db, (std::string("INSERT INTO ") + record + " VALUES (" + values + ")").c_str(), nullptr, nullptr,
                         nullptr);
        }
    };
    CellTable master;
    CellTable slave;
    make(master, "m");
    // The generator runs on from the master's data, so the slave does not simply repeat it.
    make(slave, "s");
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    QVX_DBO_ResultAppend view(&master, &slave);
    DBO_ColumnPairs pairs;
    for (const char* column : {"a", "b", "c"}) {
        pairs.emplace(column_id(QString("m.%1").arg(column), &master), column_id(QString("s.%1").arg(column), &slave));
    }
    view.setJoin(pairs);
    sqlite3_stmt* statement = nullptr;
    // UNION ALL keeps duplicate rows, as the view does. Rows are compared by position, so the test
    // counts on getting those of m first and then those of s, each in the order of insertion.
    sqlite3_prepare_v2(db, "SELECT a, b, c FROM m UNION ALL SELECT a, b, c FROM s", -1, &statement, nullptr);
    int line = 0;
    ASSERT_EQ(view.sizeLines(), 2000);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int column = 0; column < 3; ++column) {
            const QVX_DBO_ColumnProp merged(*view.getProp(column_id(QString("m.%1").arg("abc"[column]), &master)));
            EXPECT_EQ(view.getValuePt(line, merged)->real(), static_cast<float>(sqlite3_column_double(statement, column)));
        }
        ++line;
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    // If the query gave no rows, the loop would compare nothing; this count catches that.
    EXPECT_EQ(line, 2000);
}

}  // namespace
