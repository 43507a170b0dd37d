// Records stored as rows and answered as Fast Binary records, on a private in-memory database.

#include <bond/protocol/binary_writer.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "record_forms.h"
#include "record_insert.h"
#include "record_listing.h"
#include "store_database.h"
#include "table_layout.h"
#include "table_records_types.h"

namespace {

using namespace quorvex::test::db;
using qvx::bond_utils::insert_records;
using qvx::bond_utils::list_records;
using testing::ElementsAre;

class Records : public testing::Test {
  protected:
    template <typename Record>
    bond::SchemaDef table() {
        bond::SchemaDef schema = bond::schema_of<Record>();
        qvx::bond_utils::create_table(database.handle(), schema);
        return schema;
    }

    StoreDatabase database;
};

Item item(const std::string& name, double x) {
    Item record;
    record.name = name;
    record.pos.x = x;
    record.pos.y = -x;
    return record;
}

TEST_F(Records, ComeBackFieldForFieldWithKeysFromTheDatabase) {
    const auto schema = table<Item>();
    Item tagged = item("b", 2.5);
    tagged.id = 99;  // an auto-increment key is the database's to give
    tagged.tag = std::string("red");
    insert_records(database.handle(), schema, {bare(item("a", 1)), marshalled(tagged)});

    EXPECT_EQ(database.lines("select quote(id) || quote(name) || quote(pos_y) || quote(tag) from Item"),
              "1'a'-1.0NULL\n2'b'-2.5'red'\n");
    const auto records = list_records(database.handle(), schema);
    ASSERT_EQ(records.size(), 2u);
    Item first = item("a", 1);
    first.id = 1;
    tagged.id = 2;
    EXPECT_EQ(from_fast<Item>(records[0]), first);
    EXPECT_EQ(from_fast<Item>(records[1]), tagged);
}

// SQLite reads the keyword in any letter case; naming the column would give every record the same key.
TEST_F(Records, LeaveAnAutoIncrementKeyInAnyLetterCaseToTheDatabase) {
    const auto schema = table<LowerCaseKey>();
    LowerCaseKey first;
    first.name = "a";
    LowerCaseKey second;
    second.id = 7;
    second.name = "b";
    insert_records(database.handle(), schema, {bare(first), bare(second)});
    EXPECT_EQ(database.lines("select id || name from LowerCaseKey"), "1a\n2b\n");
}

TEST_F(Records, KeepNumbersAtTheWidthTheirFieldsDeclare) {
    const auto schema = table<Widths>();
    Widths values;
    values.small = -300;
    values.big = std::int64_t{1} << 40;
    values.samples = {1.5, 2, 3};
    values.maybe_big = -(std::int64_t{1} << 35);
    insert_records(database.handle(), schema, {bare(Widths{}), bare(values)});

    EXPECT_EQ(database.lines("select quote(small)||'|'||big||'|'||plain||'|'||quote(samples)||'|'||quote(maybe_big)"
                             "||'|'||note from Widths"),
              "7|5000000000|-3|NULL|NULL|none\n-300|1099511627776|-3|1.5|-34359738368|none\n");

    // Each number with its own wire type; a list of one item for the list and the nullable.
    bond::OutputBuffer expected;
    bond::FastBinaryWriter writer(expected);
    writer.field_begin(bond::BT_INT16, 0);
    writer.write(std::int16_t{-300});
    writer.field_begin(bond::BT_INT64, 1);
    writer.write(std::int64_t{1} << 40);
    writer.field_begin(bond::BT_INT32, 2);
    writer.write(std::int32_t{-3});
    writer.field_begin(bond::BT_LIST, 3);
    writer.list_begin(bond::BT_DOUBLE, 1);
    writer.write(1.5);
    writer.field_begin(bond::BT_LIST, 4);
    writer.list_begin(bond::BT_INT64, 1);
    writer.write(-(std::int64_t{1} << 35));
    writer.field_begin(bond::BT_STRING, 5);
    writer.write(std::string("none"));
    writer.struct_end();
    const auto records = list_records(database.handle(), schema);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(bytes_of(records[1]), bytes_of(expected.take_blob()));
}

TEST_F(Records, LeaveOutNullColumnsAndMarkTheEndOfTheBase) {
    const auto schema = table<Placed>();
    Placed placed;
    placed.label = "p";
    placed.rank = 4;
    placed.spot.inner.z = 8;
    placed.spot.w = 0.5;
    placed.hidden = "not kept";
    insert_records(database.handle(), schema, {bare(placed)});
    database.run("insert into Placed (label, rank) values ('q', 5)");  // by another program

    const auto records = list_records(database.handle(), schema);
    ASSERT_EQ(records.size(), 2u);
    placed.hidden.clear();
    EXPECT_EQ(from_fast<Placed>(records[0]), placed);
    // label "q", end of base, rank 5, end: the nested struct whose columns are all NULL is left out.
    EXPECT_THAT(bytes_of(records[1]), ElementsAre(0x09, 0, 0, 1, 'q', 0x01, 0x10, 3, 0, 5, 0, 0, 0, 0x00));
}

TEST_F(Records, OfATableWithARawColumnAreTheRecordsKeptThere) {
    const auto schema = table<Kept>();
    Kept kept;
    kept.label = "k";
    kept.amount = std::int64_t{1} << 50;
    kept.extra = {{"a", 1}, {"b", -2}};
    kept.remark = std::string("r");
    insert_records(database.handle(), schema, {marshalled(kept)});

    qvx::store::Statement select(database.handle(), "select raw from Kept");
    ASSERT_TRUE(select.step());
    EXPECT_EQ(std::vector<std::uint8_t>(select.blob(0).begin(), select.blob(0).end()), bytes_of(bare(kept)));
    const auto records = list_records(database.handle(), schema);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(from_fast<Kept>(records[0]), kept);
}

TEST_F(Records, AFailingBatchStoresNothing) {
    const auto schema = table<Item>();
    insert_records(database.handle(), schema, {bare(item("kept", 0))});
    const std::vector<std::vector<bond::blob>> failing = {
        {bare(item("a", 0)), bare(item("a", 1))},                                  // UNIQUE clash
        {bare(item("b", 0)), bond::blob()},                                        // no bytes at all
        {bare(item("c", 0)), bond::blob(bytes_of(bare(item("d", 1))).data(), 5)},  // cut short
        {bare(item("e", 0)), bond::marshal<bond::FastBinary>(item("f", 1))},       // not Compact Binary
    };
    for (const auto& batch : failing) {
        EXPECT_THROW(insert_records(database.handle(), schema, batch), std::runtime_error);
        EXPECT_EQ(database.lines("select name from Item"), "kept\n");
    }
}

// Another program's trigger may keep a row out without an error, before it is written or by taking it out again:
// the batch fails and stores none of its records.
TEST_F(Records, ABatchWithARowATriggerKeptOutFailsAndStoresNothing) {
    const auto schema = table<Item>();
    insert_records(database.handle(), schema, {bare(item("kept", 0))});
    for (const char* trigger : {"before insert on Item when new.name = 'b' begin select raise(ignore); end",
                                "after insert on Item when new.name = 'b' begin delete from Item where rowid = "
                                "new.rowid; end"}) {
        SCOPED_TRACE(trigger);
        database.run(std::string("drop trigger if exists kept_out; create trigger kept_out ") + trigger);
        EXPECT_THROW(insert_records(database.handle(), schema, {bare(item("a", 0)), bare(item("b", 1))}),
                     std::runtime_error);
        EXPECT_EQ(database.lines("select name from Item"), "kept\n");
    }
}

TEST_F(Records, MarshalledWithVersionTwoAreRefused) {
    const auto schema = table<Item>();
    auto bytes = bytes_of(marshalled(item("a", 0)));
    bytes[2] = 2;
    try {
        insert_records(database.handle(), schema, {bond::blob(bytes)});
        ADD_FAILURE();
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(database.lines("select count(*) from Item"), "0\n");
}

TEST_F(Records, ACellThatDoesNotSuitItsFieldFailsTheListing) {
    const auto schema = table<Widths>();
    for (const char* row : {"insert into Widths (small) values (40000)", "insert into Widths (plain) values ('x')"}) {
        database.run("delete from Widths");
        database.run(row);
        EXPECT_THROW(list_records(database.handle(), schema), std::runtime_error) << row;
    }
}

}  // namespace
