/*
 * Stores rows through a RowInserter driven by a list of columns, each with a function that binds
 * its value and, for some, one that tells whether the row has a value at all. The five optional
 * values of a Reading follow the low five bits of its id, so ids 0 to 31 cover every mix of
 * present and missing values. The tests read the rows back, count the statements held open
 * meanwhile, and check that errors surface from the constructor and from insert().
 */
#include "qvx/store/row_inserter.h"

#include <bond/core/maybe.h>
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "memory_database.h"

namespace {

using qvx::store::Column;
using qvx::store::field;

struct Reading {
    std::int32_t id = 0;
    std::array<bond::maybe<double>, 5> values;
};

// Holds only a reference, so the Reading must outlive the call to insert().
struct ReadingRow {
    const Reading& record;
};

// The slot is a template argument, so each value gets a plain function of its own that can stand
// in the constexpr column list.
template <std::size_t slot>
void value_of(qvx::store::Statement& statement, int index, const ReadingRow& row) {
    statement.bind(index, qvx::store::bindable(row.record.values[slot]));
}

template <std::size_t slot>
bool holds(const ReadingRow& row) {
    return !row.record.values[slot].is_nothing();
}

// "id" has no second function, so it counts as present in each row.
constexpr Column<ReadingRow> reading_columns[] = {
    {"id", field<&Reading::id>},  {"a", value_of<0>, holds<0>}, {"b", value_of<1>, holds<1>},
    {"c", value_of<2>, holds<2>}, {"d", value_of<3>, holds<3>}, {"e", value_of<4>, holds<4>},
};

// Reading `shape` holds value i exactly where bit i of its id is set.
Reading reading(std::int32_t shape) {
    Reading reading{shape, {}};
    for (std::size_t slot = 0; slot < reading.values.size(); ++slot) {
        // The shift binds tighter than the `&`. Shape 5 has bits 0 and 2 set, so it holds a = 50
        // and c = 52 and leaves b, d and e without a value.
        if (shape >> slot & 1) {
            reading.values[slot] = shape * 10.0 + static_cast<double>(slot);
        }
    }
    return reading;
}

// Counts the statements prepared on this connection and not yet finalized, whoever prepared them.
int open_statements(sqlite3* database) {
    int count = 0;
    for (sqlite3_stmt* statement = sqlite3_next_stmt(database, nullptr); statement != nullptr;
         statement = sqlite3_next_stmt(database, statement)) {
        ++count;
    }
    return count;
}

TEST(RowInserter, StoresEveryShapeOfRowAsIfNullWereBoundAndKeepsFewStatements) {
    MemoryDatabase database;
    // A column with another default must get its NULL bound: "e" is never left out.
    database.run("create table reading (id INTEGER, a REAL, b REAL NULL, c REAL, d REAL, e REAL DEFAULT 7)");
    constexpr int shapes = 32;
    {
        qvx::store::RowInserter<ReadingRow> inserter(database.handle(), "reading", reading_columns);
        for (int round = 0; round < 2; ++round) {
            for (std::int32_t shape = 0; shape < shapes; ++shape) {
                const Reading record = reading(shape);
                inserter.insert({record});
            }
        }
        // Only a to d may be left out, which gives 2^4 = 16 sets of columns for the 32 shapes. The
        // count must be taken while the inserter still lives.
        EXPECT_LE(open_statements(database.handle()), 16);
    }
    // Checked before the loop below, which would pass without comparing anything if the table were
    // empty.
    EXPECT_EQ(database.count("reading"), 2 * shapes);

    qvx::store::Statement select(database.handle(), "select id, a, b, c, d, e from reading order by rowid");
    for (int row = 0; select.step(); ++row) {
        // Rowids follow the order of insertion, so row 37 is shape 5 of the second round. Where e
        // has no value the row must read NULL and not the default 7.
        const Reading expected = reading(row % shapes);
        SCOPED_TRACE(row);
        EXPECT_EQ(select.integer(0), expected.id);
        for (std::size_t slot = 0; slot < expected.values.size(); ++slot) {
            const auto column = static_cast<int>(slot) + 1;
            if (expected.values[slot].is_nothing()) {
                EXPECT_TRUE(select.is_null(column)) << "column " << column;
            } else {
                EXPECT_EQ(select.real(column), expected.values[slot].value()) << "column " << column;
            }
        }
    }
}

TEST(RowInserter, ARefusedRowThrowsAndTheNextIsStored) {
    MemoryDatabase database;
    database.run("create table reading (id INTEGER UNIQUE, a REAL, b REAL, c REAL, d REAL, e REAL)");
    qvx::store::RowInserter<ReadingRow> inserter(database.handle(), "reading", reading_columns);
    const Reading first = reading(3);
    inserter.insert({first});
    // The same id again breaks UNIQUE; the inserter must stay usable after that.
    EXPECT_THROW(inserter.insert({first}), qvx::store::DatabaseError);
    const Reading next = reading(4);
    inserter.insert({next});
    EXPECT_EQ(database.count("reading"), 2);
}

TEST(RowInserter, AColumnThatIsNotThereFailsAtOnce) {
    MemoryDatabase database;
    database.run("create table reading (id INTEGER, a REAL)");
    EXPECT_THROW(qvx::store::RowInserter<ReadingRow>(database.handle(), "reading", reading_columns),
                 qvx::store::DatabaseError);
}

}  // namespace
