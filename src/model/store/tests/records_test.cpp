#include "qvx/store/records.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "cad_types.h"
#include "memory_database.h"
#include "qvx/store/statement.h"

namespace {

using quorvex::model::cad::Sheet;
using quorvex::model::cad::SheetRef;

class Records : public testing::Test {
  protected:
    Records() {
        database.run("create table sheet (id INTEGER PRIMARY KEY AUTOINCREMENT,uid TEXT UNIQUE,raw BLOB)");
        add("first", "a");
        add("second", "b");
    }

    // Stores a sheet whose blob holds other `id` and `uid` values than its row.
    void add(const std::string& uid, const std::string& name) {
        Sheet sheet;
        sheet.id = 99;
        sheet.uid = "inside";
        sheet.name = name;
        qvx::store::Statement insert(database.handle(), "insert into sheet (uid, raw) values (?,?)");
        insert.bind(1, uid);
        insert.bind_blob(2, qvx::store::to_blob(sheet).span());
        insert.run();
    }

    static SheetRef reference(std::optional<std::int32_t> id, std::optional<std::string> uid) {
        SheetRef ref;
        if (id)
            ref.id = *id;
        if (uid)
            ref.uid = *uid;
        return ref;
    }

    MemoryDatabase database;
};

TEST_F(Records, GetsByIdThenByUidWithTheRowsIdentity) {
    struct Case {
        std::optional<std::int32_t> id;
        std::optional<std::string> uid;
        std::string name;  // empty: not found
        std::int32_t found_id;
    };
    const Case cases[] = {
        {2, std::nullopt, "b", 2}, {std::nullopt, "first", "a", 1}, {7, "second", "b", 2},
        {1, "second", "a", 1},     {7, std::nullopt, "", 0},        {std::nullopt, std::nullopt, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " " + std::to_string(c.found_id));
        Sheet sheet;
        const bool found = qvx::store::get_record(database.handle(), "sheet", reference(c.id, c.uid), sheet);
        EXPECT_EQ(found, !c.name.empty());
        if (found) {
            EXPECT_EQ(sheet.name, c.name);
            EXPECT_EQ(sheet.id, c.found_id);
            EXPECT_EQ(sheet.uid, c.found_id == 1 ? "first" : "second");
        } else {
            EXPECT_EQ(sheet, Sheet{});
        }
    }
}

TEST_F(Records, ListsEveryRowWithItsIdentity) {
    std::vector<Sheet> sheets;
    qvx::store::list_records(database.handle(), "sheet", sheets);
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[1].id, 2);
    EXPECT_EQ(sheets[1].uid, "second");
    EXPECT_EQ(sheets[1].name, "b");
}

TEST_F(Records, DeletesByIdElseByUid) {
    qvx::store::delete_record(database.handle(), "sheet", reference(1, "second"));
    qvx::store::delete_record(database.handle(), "sheet", reference(5, std::nullopt));
    EXPECT_EQ(database.count("sheet"), 1);
    qvx::store::delete_record(database.handle(), "sheet", reference(std::nullopt, "second"));
    EXPECT_EQ(database.count("sheet"), 0);
    EXPECT_THAT([&] { qvx::store::delete_record(database.handle(), "sheet", SheetRef{}); },
                testing::ThrowsMessage<std::runtime_error>(testing::StrEq("id or uid required")));
    EXPECT_TRUE(sqlite3_get_autocommit(database.handle()));
}

TEST_F(Records, ABlobThatDoesNotDecodeFailsTheRead) {
    database.run("update sheet set raw = x'0A' where id = 1");
    Sheet sheet;
    EXPECT_ANY_THROW(qvx::store::get_record(database.handle(), "sheet", reference(1, std::nullopt), sheet));
}

// What decodes before the end of a record with bytes after it may be no more than a record of default values.
TEST_F(Records, ARecordWithBytesAfterItsEndFailsEveryRead) {
    const std::pair<const char*, const char*> cases[] = {
        {"raw || x'00'", "A stored record of the project is damaged: 1 of its "},
        {"x'00ff00'", "A stored record of the project is damaged: 2 of its 3 bytes follow its end."},
    };
    for (const auto& [raw, message] : cases) {
        SCOPED_TRACE(raw);
        database.run(std::string("update sheet set raw = ") + raw + " where id = 1");
        Sheet sheet;
        EXPECT_THAT([&] { qvx::store::get_record(database.handle(), "sheet", reference(1, std::nullopt), sheet); },
                    testing::ThrowsMessage<bond::CoreException>(testing::HasSubstr(message)));
        EXPECT_EQ(sheet, Sheet{});
        std::vector<Sheet> sheets;
        EXPECT_THAT([&] { qvx::store::list_records(database.handle(), "sheet", sheets); },
                    testing::ThrowsMessage<bond::CoreException>(testing::HasSubstr(message)));
    }
}

TEST_F(Records, LargestIdIsTheLastInsertedRow) {
    EXPECT_EQ(qvx::store::largest_id(database.handle(), "sheet"), 2);
}

TEST(RawRecords, WritesEachRecordAsItsOwnBlobWouldHoldIt) {
    // A long record, then a short one in the same room, then the long one again.
    Sheet long_sheet;
    long_sheet.uid = std::string(300, 'u');
    long_sheet.name = "long";
    Sheet short_sheet;
    short_sheet.name = "s";
    qvx::store::RawRecords raw;
    for (const Sheet* sheet : {&long_sheet, &short_sheet, &long_sheet}) {
        const bond::blob expected = qvx::store::to_blob(*sheet);
        const std::span<const std::uint8_t> bytes = raw.of(*sheet);
        EXPECT_TRUE(std::ranges::equal(bytes, expected.span())) << sheet->name;
    }
}

}  // namespace

// Another program may be writing the file while a transaction of ours deletes from it: the delete waits for that
// write, as any first write of a transaction does, and then removes the rows. The transaction is begun without the
// write lock, as a caller's may be: a read before the delete's own write would make SQLite fail it as busy at once.
TEST(RemoveRows, ADeleteBesideAnotherProgramsWriteWaitsForIt) {
    const std::string path = testing::TempDir() + "remove_rows_beside_a_write.db";
    std::remove(path.c_str());
    sqlite3* ours = nullptr;
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &ours), SQLITE_OK);
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    qvx::store::execute(ours, "create table t (id INTEGER PRIMARY KEY AUTOINCREMENT, v TEXT)");
    qvx::store::execute(ours, "insert into t (v) values ('a'), ('b')");
    qvx::store::execute(other, "BEGIN IMMEDIATE");
    qvx::store::execute(other, "insert into t (v) values ('theirs')");
    // The other program ends its write while we wait for the lock.
    int waits = 0;
    struct Waiting {
        sqlite3* other;
        int* waits;
    } waiting{other, &waits};
    sqlite3_busy_handler(
        ours,
        [](void* data, int) {
            auto& state = *static_cast<Waiting*>(data);
            if (++*state.waits == 1) sqlite3_exec(state.other, "COMMIT", nullptr, nullptr, nullptr);
            return *state.waits < 100 ? 1 : 0;
        },
        &waiting);
    qvx::store::execute(ours, "BEGIN");
    EXPECT_EQ(qvx::store::remove_rows(ours, "t", "id = ?", [](qvx::store::Statement& remove) { remove.bind(1, 2); }),
              1);
    qvx::store::execute(ours, "COMMIT");
    EXPECT_GE(waits, 1);
    {
        qvx::store::Statement left(ours, "select group_concat(v, ',') from t order by id");
        ASSERT_TRUE(left.step());
        EXPECT_EQ(left.text(0), "a,theirs");
    }
    sqlite3_close(other);
    sqlite3_close(ours);
    std::remove(path.c_str());
}
