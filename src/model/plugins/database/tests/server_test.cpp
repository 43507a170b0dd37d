// The table store through the real model server of the run folder, with its files read back by the
// sqlite3 program.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <latch>
#include <limits>
#include <set>
#include <thread>

#include "database_services.h"
#include "model_server.h"
#include "record_forms.h"
#include "table_records_types.h"

namespace {

using namespace quorvex::model::db;
using namespace quorvex::test::db;
using cad_store_test::sqlite3_output;

class TableStore : public testing::Test {
  protected:
    TableStore() { file = (folder / "store.db").string(); }

    DatabaseRef open() {
        Open request;
        request.uri = file;
        return client.open(request);
    }

    TableRef create(const bond::SchemaDef& schema) {
        CreateTable request;
        request.db_id = open().db_id;
        request.schema = schema;
        return client.create_table(request);
    }

    // Makes a table of another type under the name of `first`'s in the database `db_id`, and expects `first` to
    // read the record put in through it as of the new type: both reach one description of the table.
    void expect_replaced_description_read(const std::string& db_id, const TableRef& first) {
        CreateTable replaced;
        replaced.db_id = db_id;
        replaced.schema = bond::schema_of<Labelled>();
        replaced.schema.structs[replaced.schema.root.struct_def].metadata.name = "Item";
        client.create_table(replaced);
        Labelled label;
        label.label = "x";
        Insert request;
        request.table_ref = first;
        request.records = {marshalled(label)};
        client.insert(request);
        const auto records = client.list_all(first).records;
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(from_fast<Labelled>(records[0]).label, "x");
    }

    std::unique_ptr<cad_store_test::ModelServer> server = std::make_unique<cad_store_test::ModelServer>();
    std::filesystem::path folder =
        cad_store_test::fresh_folder(testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string file;
    DatabaseComm::SyncClient client;
};

Item item(const std::string& name) {
    Item record;
    record.name = name;
    record.pos.x = 1.5;
    return record;
}

Insert batch(const TableRef& table, const std::vector<Item>& items) {
    Insert request;
    request.table_ref = table;
    for (const Item& record : items) {
        request.records.push_back(marshalled(record));
    }
    return request;
}

TEST_F(TableStore, OpensEachUriOnceAndAnswersQueriesNotImplemented) {
    EXPECT_EQ(open().db_id, "0");
    EXPECT_EQ(open().db_id, "0");
    Open other;
    other.uri = (folder / "other.db").string();
    EXPECT_EQ(client.open(other).db_id, "1");
    EXPECT_EQ(sqlite3_output(file, "select sql from sqlite_master where type = 'table'"),
              "CREATE TABLE BondTableSchema (id TEXT UNIQUE, raw BLOB)\n");
    EXPECT_THAT([&] { client.query(Query{}); }, testing::ThrowsMessage<std::runtime_error>(""));
    EXPECT_TRUE(cad_store_test::server_logged_error("query failed: not implemented"));
    TableRef unknown;
    unknown.db_id = "7";
    EXPECT_THROW(client.list_all(unknown), std::runtime_error);
}

// One file opened by its name and by a link or a path through a linked folder is one database: a table made
// under one name replaces the description that the others reach, which read its rows as records of the earlier
// type and answered them as stored.
TEST_F(TableStore, OpensOneFileOnceHoweverItsUriNamesIt) {
    const TableRef first = create(bond::schema_of<Item>());
    client.insert(batch(first, {item("a")}));
    std::filesystem::create_symlink(file, folder / "link.db");
    std::filesystem::create_directories(folder / "sub");
    std::filesystem::create_directory_symlink(folder, folder / "sub" / "up");
    std::string linked;
    for (const std::filesystem::path& uri : {folder / "sub" / "up" / "store.db", folder / "link.db"}) {
        SCOPED_TRACE(uri);
        Open request;
        request.uri = uri.string();
        linked = client.open(request).db_id;
        EXPECT_EQ(linked, "0");
    }
    expect_replaced_description_read(linked, first);
    // A uri with a NUL names no file, though the system would read it up to the NUL as the open one.
    Open cut;
    cut.uri = file + std::string(1, '\0') + "tail.db";
    EXPECT_THROW(client.open(cut), std::runtime_error);
}

// A database opened through a link stays the database of the file the link led to once the link names another
// file: the file's own name reaches it, and a table made there replaces the description its references read.
TEST_F(TableStore, KeepsTheFileALinkLedToWhenTheLinkNamesAnother) {
    const std::string link = (folder / "link.db").string();
    std::filesystem::create_symlink(file, link);
    Open through_link;
    through_link.uri = link;
    ASSERT_EQ(client.open(through_link).db_id, "0");
    CreateTable made;
    made.db_id = "0";
    made.schema = bond::schema_of<Item>();
    const TableRef first = client.create_table(made);
    client.insert(batch(first, {item("a")}));
    std::filesystem::remove(link);
    std::filesystem::create_symlink(folder / "other.db", link);
    ASSERT_EQ(open().db_id, "0");
    EXPECT_EQ(client.open(through_link).db_id, "1");
    expect_replaced_description_read(open().db_id, first);
}

// A uri that names no file a database can live in fails with the reason in the server's log, leaves what is
// there as it was and uses no identifier. An empty uri would have opened a database that vanishes with the
// connection, and every record put into it with it.
TEST_F(TableStore, RefusesAUriThatNamesNoDatabaseFileAndUsesNoIdentifierForIt) {
    std::ofstream(folder / "notes.txt") << "not a database\n";
    // A new file whose table cannot be made (another program's folder stands where SQLite puts its journal) is
    // not left behind.
    const std::string blocked = (folder / "blocked.db").string();
    std::filesystem::create_directory(blocked + "-journal");
    const struct {
        std::string uri;
        std::string reason;
    } cases[] = {
        {"", "open failed: Could not open database: the file name is empty"},
        {folder.string(), "open failed: Could not open database: " + folder.string() + " is a folder"},
        {(folder / "none" / "x.db").string(), "open failed: Could not open database: the folder of"},
        {(folder / "notes.txt").string(),
         "open failed: Could not open database: " + (folder / "notes.txt").string() + " is no SQLite database"},
        // The server's own folder is no client's.
        {"made.db", "open failed: The database uri made.db is relative; a database is opened by its full path"},
        {"./made.db", "open failed: The database uri ./made.db is relative"},
        {"file:made.db", "open failed: The database uri file:made.db is relative"},
        {blocked, "open failed: Could not make the tables of " + blocked + ": unable to open database file"},
    };
    for (const auto& [uri, reason] : cases) {
        SCOPED_TRACE(uri);
        Open request;
        request.uri = uri;
        EXPECT_THROW(client.open(request), std::runtime_error);
        EXPECT_TRUE(cad_store_test::server_logged_error(reason));
    }
    EXPECT_FALSE(std::filesystem::exists("made.db"));
    EXPECT_FALSE(std::filesystem::exists("file:made.db"));
    EXPECT_FALSE(std::filesystem::exists(blocked));
    std::ifstream notes(folder / "notes.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(notes), {}), "not a database\n");
    EXPECT_EQ(open().db_id, "0");
}

// A database file that another program removed since it was opened can no longer be written; its uri opens
// the file that is there now, under an identifier of its own.
TEST_F(TableStore, OpensAFileRemovedSinceItWasOpenedAnew) {
    EXPECT_EQ(open().db_id, "0");
    std::filesystem::remove(file);
    EXPECT_EQ(open().db_id, "1");
    const TableRef table = create(bond::schema_of<Item>());
    client.insert(batch(table, {item("a")}));
    EXPECT_EQ(sqlite3_output(file, "select name from Item"), "a\n");
}

// A file that another program is writing, its write lock held, opens at once and is served once the lock is free:
// the open takes no write lock of its own where the file has its tables.
TEST_F(TableStore, OpensAtOnceAFileThatAnotherProgramIsWriting) {
    sqlite3_output(file, "CREATE TABLE BondTableSchema (id TEXT UNIQUE, raw BLOB); CREATE TABLE own (x)");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO own VALUES (1)", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(open().db_id, "0");
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    const TableRef table = create(bond::schema_of<Item>());
    client.insert(batch(table, {item("a")}));
    EXPECT_EQ(sqlite3_output(file, "select x from own; select name from Item"), "1\na\n");
}

// A database file that another program empties while it is open fails its calls with SQLite's reason, and the
// server goes on serving the others.
TEST_F(TableStore, GoesOnServingWhenAnOpenFileIsEmptied) {
    const TableRef table = create(bond::schema_of<Item>());
    std::vector<Item> items;
    for (int index = 0; index < 100; ++index) {
        items.push_back(item(std::to_string(index)));
    }
    client.insert(batch(table, items));
    std::filesystem::resize_file(file, 0);
    EXPECT_THROW(client.list_all(table), std::runtime_error);
    EXPECT_TRUE(cad_store_test::server_logged_error("list_all failed: no such table: Item"));
    file = (folder / "other.db").string();
    const TableRef other = create(bond::schema_of<Item>());
    client.insert(batch(other, {item("a")}));
    EXPECT_EQ(client.list_all(other).records.size(), 1u);
}

TEST_F(TableStore, MakesTheTableAsDescribedAndStoresBatchesWhole) {
    const TableRef table = create(bond::schema_of<Item>());
    EXPECT_EQ(table.table_id, "Item");
    EXPECT_EQ(sqlite3_output(file, "select sql from sqlite_master where name = 'Item'"),
              "CREATE TABLE Item (id INTEGER,name TEXT UNIQUE,pos_x DOUBLE,pos_y DOUBLE,tag TEXT, PRIMARY KEY (id "
              "AUTOINCREMENT) )\n");
    EXPECT_EQ(sqlite3_output(file, "select id from BondTableSchema"), "Item\n");

    client.insert(batch(table, {item("a"), item("b")}));
    EXPECT_THROW(client.insert(batch(table, {item("c"), item("a")})), std::runtime_error);
    client.insert(batch(table, {item("c")}));
    EXPECT_EQ(sqlite3_output(file, "select id, name, pos_x from Item"), "1|a|1.5\n2|b|1.5\n3|c|1.5\n");

    const auto records = client.list_all(table).records;
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(from_fast<Item>(records[2]).name, "c");
}

// SQLite takes a table's name in any letter case: a root struct named ITEM replaces the table Item.
TEST_F(TableStore, TakesARootNameInAnotherLetterCaseForTheTableItNames) {
    const TableRef first = create(bond::schema_of<Item>());
    client.insert(batch(first, {item("a")}));
    bond::SchemaDef labelled = bond::schema_of<Labelled>();
    labelled.structs[labelled.root.struct_def].metadata.name = "ITEM";
    const TableRef second = create(labelled);
    EXPECT_EQ(sqlite3_output(file, "select group_concat(name) from pragma_table_info('Item')"), "label\n");
    EXPECT_EQ(sqlite3_output(file, "select id from BondTableSchema"), "ITEM\n");
    // Under either name, records go into and come out of the table that holds the name now.
    Labelled label;
    label.label = "x";
    for (const TableRef& table : {first, second}) {
        SCOPED_TRACE(table.table_id);
        Insert request;
        request.table_ref = table;
        request.records = {marshalled(label)};
        client.insert(request);
        label.label = "y";
    }
    EXPECT_EQ(sqlite3_output(file, "select label from Item order by label"), "x\ny\n");
    for (const TableRef& table : {first, second}) {
        const auto records = client.list_all(table).records;
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(from_fast<Labelled>(records[0]).label, "x");
    }
}

TEST_F(TableStore, KeepsInt16AndInt64AtTheirOwnWidth) {
    const TableRef table = create(bond::schema_of<Widths>());
    Widths values;
    values.small = -2;
    values.big = 9000000000;
    Insert request;
    request.table_ref = table;
    request.records = {bare(values), bare(Widths{})};
    client.insert(request);
    EXPECT_EQ(sqlite3_output(file, "select small, big from Widths"), "-2|9000000000\n7|5000000000\n");

    const auto records = client.list_all(table).records;
    ASSERT_EQ(records.size(), 2u);
    const auto listed = from_fast<Widths>(records[0]);
    EXPECT_EQ(listed.small, -2);
    EXPECT_EQ(listed.big, 9000000000);
    EXPECT_EQ(records[0].data()[0], bond::BT_INT16);  // the first field's wire type
    EXPECT_EQ(from_fast<Widths>(records[1]).big, 5000000000);
}

// SQLite keeps a NaN as NULL, which would be listed back as the field's default or as no value.
TEST_F(TableStore, KeepsInfinitiesAndRefusesABatchWithANaN) {
    const double infinity = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const TableRef items = create(bond::schema_of<Item>());
    Item endless = item("endless");
    endless.pos.y = -infinity;
    Item largest = item("largest");
    largest.pos.x = std::numeric_limits<double>::max();
    client.insert(batch(items, {endless, largest}));
    EXPECT_EQ(sqlite3_output(file, "select name, pos_y, pos_x = 1.7976931348623157e308 from Item"),
              "endless|-Inf|0\nlargest|0.0|1\n");
    EXPECT_EQ(from_fast<Item>(client.list_all(items).records.at(0)).pos.y, -infinity);

    Item not_a_number = item("nan");
    not_a_number.pos.x = nan;
    EXPECT_THROW(client.insert(batch(items, {item("before"), not_a_number})), std::runtime_error);
    EXPECT_TRUE(cad_store_test::server_logged_error("a record holds NaN for the column pos_x"));

    const TableRef widths = create(bond::schema_of<Widths>());
    Widths first_sample;
    first_sample.samples = {nan, 2.0};
    Insert request;
    request.table_ref = widths;
    request.records = {bare(Widths{}), bare(first_sample)};
    EXPECT_THROW(client.insert(request), std::runtime_error);
    EXPECT_TRUE(cad_store_test::server_logged_error("a record holds NaN for the column samples"));

    EXPECT_EQ(sqlite3_output(file, "select count(*) from Item where name in ('nan', 'before')"), "0\n");
    EXPECT_EQ(sqlite3_output(file, "select count(*) from Widths"), "0\n");
}

// A table with a raw column answers its records from there, which keep a NaN as it came; its own column is NULL.
TEST_F(TableStore, KeepsANaNWholeInATableWithARawColumn) {
    bond::SchemaDef schema = bond::schema_of<Item>();
    schema.structs[0].metadata.attributes["DbStoreBlobInColumn"] = "raw";
    const TableRef items = create(schema);
    Item not_a_number = item("nan");
    not_a_number.pos.y = std::numeric_limits<double>::quiet_NaN();
    client.insert(batch(items, {item("before"), not_a_number}));
    EXPECT_EQ(sqlite3_output(file, "select name, typeof(pos_x), typeof(pos_y), typeof(raw) from Item"),
              "before|real|real|blob\nnan|real|null|blob\n");
    const auto records = client.list_all(items).records;
    ASSERT_EQ(records.size(), 2u);
    EXPECT_TRUE(std::isnan(from_fast<Item>(records[1]).pos.y));
    EXPECT_EQ(from_fast<Item>(records[1]).pos.x, 1.5);
}

// SQLite makes a key auto-increment wherever its word ends the key's entry or stands in the column's options,
// in any letter case; naming the column then would give every record of a batch the same key.
TEST_F(TableStore, LeavesEveryKeySQLiteMakesAutoIncrementToTheDatabase) {
    const struct {
        const char* key;
        const char* options;
    } cases[] = {
        {"ASC AUTOINCREMENT", nullptr},
        {"desc\tAutoIncrement", nullptr},
        {"COLLATE BINARY autoincrement", nullptr},
        {nullptr, "Primary  Key autoINCREMENT"},
        {nullptr, "NOT null PRIMARY KEY ASC ON CONFLICT ABORT AUTOINCREMENT"},
    };
    for (const auto& [key, options] : cases) {
        SCOPED_TRACE(key != nullptr ? key : options);
        bond::SchemaDef schema = bond::schema_of<Item>();
        auto& attributes = schema.structs[0].fields[0].metadata.attributes;
        attributes.erase("DbPrimaryKey");
        if (key != nullptr) {
            attributes["DbPrimaryKey"] = key;
        }
        if (options != nullptr) {
            attributes["DbOptions"] = options;
        }
        const TableRef table = create(schema);
        client.insert(batch(table, {item("a"), item("b")}));
        client.insert(batch(table, {item("c")}));
        EXPECT_EQ(sqlite3_output(file, "select id, name from Item"), "1|a\n2|b\n3|c\n");
    }
}

// AUTOINCREMENT goes on past the top of the key's field after a row that another program entered there: a key
// that the field cannot hold would be stored, and every later listing of the table would fail on it.
TEST_F(TableStore, RefusesARowWhoseKeyTheDatabaseGivesBeyondItsField) {
    const struct {
        bond::BondDataType type;
        std::int64_t top;
    } cases[] = {
        {bond::BT_INT32, std::numeric_limits<std::int32_t>::max()},
        {bond::BT_INT16, std::numeric_limits<std::int16_t>::max()},
    };
    for (const auto& [type, top] : cases) {
        SCOPED_TRACE(top);
        bond::SchemaDef schema = bond::schema_of<Item>();
        schema.structs[0].fields[0].type.id = type;
        const TableRef table = create(schema);
        sqlite3_output(file, "insert into Item (id, name) values (" + std::to_string(top - 1) + ", 'other')");
        client.insert(batch(table, {item("top")}));
        EXPECT_THROW(client.insert(batch(table, {item("beyond")})), std::runtime_error);
        EXPECT_TRUE(cad_store_test::server_logged_error("beyond what its field id holds"));
        EXPECT_EQ(sqlite3_output(file, "select id, name from Item order by id"),
                  std::to_string(top - 1) + "|other\n" + std::to_string(top) + "|top\n");
        EXPECT_EQ(client.list_all(table).records.size(), 2u);
    }
}

// A blob holds one record: bytes after its end make it no record of the table, be they a client's padding or a
// whole record behind a header of no Compact Binary version, which would otherwise be stored as a record of defaults.
TEST_F(TableStore, RefusesARecordBlobWithBytesAfterTheRecordsEnd) {
    const TableRef items = create(bond::schema_of<Item>());
    std::vector<std::uint8_t> padded = bytes_of(marshalled(item("padded")));
    padded.insert(padded.end(), {0, 0});
    std::vector<std::uint8_t> version_zero = {0x43, 0x42, 0x00, 0x00};
    const std::vector<std::uint8_t> record = bytes_of(bare(item("behind a header")));
    version_zero.insert(version_zero.end(), record.begin(), record.end());
    for (const auto& bytes : {padded, version_zero}) {
        Insert request = batch(items, {item("before " + std::to_string(bytes.size()))});
        request.records.emplace_back(bytes);
        EXPECT_THROW(client.insert(request), std::runtime_error);
        EXPECT_TRUE(cad_store_test::server_logged_error("bytes follow the end of a record"));
    }
    EXPECT_EQ(sqlite3_output(file, "select count(*) from Item"), "0\n");
}

TEST_F(TableStore, RefusesAnOptionTextThatWouldEndItsStatement) {
    const TableRef table = create(bond::schema_of<Item>());
    client.insert(batch(table, {item("a")}));
    const std::string before = sqlite3_output(file, "select type, name, sql from sqlite_master");

    bond::SchemaDef schema = bond::schema_of<Item>();
    schema.structs[0].fields[1].metadata.attributes["DbOptions"] = "UNIQUE); drop table Item; --";
    EXPECT_THAT([&] { create(schema); }, testing::ThrowsMessage<std::runtime_error>(""));
    EXPECT_TRUE(cad_store_test::server_logged_error("would leave its column definition"));

    EXPECT_EQ(sqlite3_output(file, "select type, name, sql from sqlite_master"), before);
    EXPECT_EQ(sqlite3_output(file, "select name from Item"), "a\n");
    EXPECT_EQ(client.list_all(table).records.size(), 1u);
}

// Structs S0 to S{levels}: each has the fields a and b of the next, the last one int32 fields, so S0 unfolds
// into 2^levels columns (whose names repeat beyond one level, since a nested prefix is the field's name alone).
bond::SchemaDef doubling_schema(int levels) {
    bond::SchemaDef schema;
    for (int level = 0; level <= levels; ++level) {
        bond::StructDef& record = schema.structs.emplace_back();
        record.metadata.name = "S" + std::to_string(level);
        for (const char* name : {"a", "b"}) {
            bond::FieldDef& field = record.fields.emplace_back();
            field.metadata.name = name;
            field.id = static_cast<std::uint16_t>(record.fields.size());
            field.type.id = level < levels ? bond::BT_STRUCT : bond::BT_INT32;
            field.type.struct_def = static_cast<std::uint16_t>(level + 1);
        }
    }
    return schema;
}

TEST_F(TableStore, RefusesAtOnceADescriptionThatUnfoldsIntoMoreColumnsThanATableHolds) {
    const TableRef table = create(doubling_schema(1));
    EXPECT_EQ(sqlite3_output(file, "select group_concat(name) from pragma_table_info('S0')"), "a_a,a_b,b_a,b_b\n");
    for (const int levels : {11, 40, 63}) {
        SCOPED_TRACE(levels);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_THAT([&] { create(doubling_schema(levels)); }, testing::ThrowsMessage<std::runtime_error>(""));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    }
    EXPECT_TRUE(cad_store_test::server_logged_error("the schema makes more than 2000 columns"));
    EXPECT_EQ(sqlite3_output(file, "select count(*) from pragma_table_info('S0')"), "4\n");
    EXPECT_TRUE(client.list_all(table).records.empty());
}

// The doubling structs with bool fields at the end, which get no column, and an int32 `id` in S0: the table has
// one column, but a walk of S0 enters 2^levels structs.
bond::SchemaDef doubling_schema_without_columns(int levels) {
    bond::SchemaDef schema = doubling_schema(levels);
    for (bond::FieldDef& field : schema.structs.back().fields) {
        field.type.id = bond::BT_BOOL;
    }
    bond::FieldDef& id = schema.structs.front().fields.emplace_back();
    id.metadata.name = "id";
    id.id = 3;
    id.type.id = bond::BT_INT32;
    return schema;
}

TEST_F(TableStore, RefusesADescriptionWhoseWalkWouldEnterTooManyStructs) {
    const TableRef table = create(doubling_schema_without_columns(3));
    EXPECT_EQ(sqlite3_output(file, "select group_concat(name) from pragma_table_info('S0')"), "id\n");
    // Beyond 2^16 structs a walk is refused; 40 levels would take the store for hours.
    for (const int levels : {17, 40, 63}) {
        SCOPED_TRACE(levels);
        ASSERT_THAT([&] { create(doubling_schema_without_columns(levels)); },
                    testing::ThrowsMessage<std::runtime_error>(""));
    }
    EXPECT_TRUE(cad_store_test::server_logged_error("the schema unfolds into more than 100000 fields"));
    EXPECT_EQ(sqlite3_output(file, "select group_concat(name) from pragma_table_info('S0')"), "id\n");
    EXPECT_TRUE(client.list_all(table).records.empty());
}

TEST_F(TableStore, AfterARestartTablesAreKnownOnlyOnceCreatedAgain) {
    const TableRef table = create(bond::schema_of<Item>());
    client.insert(batch(table, {item("a")}));
    server.reset();
    server = std::make_unique<cad_store_test::ModelServer>();
    client = DatabaseComm::SyncClient();

    EXPECT_EQ(open().db_id, "0");
    EXPECT_THROW(client.list_all(table), std::runtime_error);
    EXPECT_EQ(sqlite3_output(file, "select name from Item"), "a\n");
    create(bond::schema_of<Item>());
    EXPECT_TRUE(client.list_all(table).records.empty());
}

TEST_F(TableStore, ServesSeveralClientsAtOnce) {
    const TableRef table = create(bond::schema_of<Item>());
    constexpr int clients = 4;
    constexpr int batches = 25;
    constexpr int batch_size = 10;
    std::vector<std::thread> threads;
    for (int number = 0; number < clients; ++number) {
        threads.emplace_back([&, number] {
            DatabaseComm::SyncClient own;
            for (int round = 0; round < batches; ++round) {
                std::vector<Item> items;
                for (int index = 0; index < batch_size; ++index) {
                    items.push_back(
                        item(std::to_string(number) + "-" + std::to_string(round) + "-" + std::to_string(index)));
                }
                own.insert(batch(table, items));
                own.list_all(table);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    std::set<std::string> names;
    for (const bond::blob& record : client.list_all(table).records) {
        names.insert(from_fast<Item>(record).name);
    }
    EXPECT_EQ(names.size(), std::size_t{clients * batches * batch_size});
    EXPECT_EQ(sqlite3_output(file, "select count(*), max(id) from Item"), "1000|1000\n");
}

// A CAD project and a table store database opened at the same moment, one where the other keeps its journal:
// SQLite would delete the other's file as a journal left behind. One of them opens, the other is refused.
TEST_F(TableStore, NeverOpensTwoFilesAtOnceWhereOneWouldBeTheOthersJournal) {
    constexpr int rounds = 40;
    int opened_both = 0;
    for (int round = 0; round < rounds; ++round) {
        const std::string project = (folder / ("p" + std::to_string(round) + ".db")).string();
        const std::string ending = round % 2 == 0 ? "-journal" : "-wal";
        // The table store's database lies where the project keeps its journal, or the other way round.
        const std::string cad_name = round % 4 < 2 ? project : project + ending;
        const std::string table_name = round % 4 < 2 ? project + ending : project;
        std::latch start(2);
        bool cad_opened = false;
        bool table_opened = false;
        std::thread cad([&] {
            start.arrive_and_wait();
            try {
                auto opened = cad_store_test::open_project(cad_name);
                quorvex::model::cad::Sheet sheet;
                sheet.properties["number"].value_string = "S1";
                opened.create_sheet(sheet);
                cad_opened = true;
            } catch (const std::runtime_error&) {
            }
        });
        std::thread table([&] {
            DatabaseComm::SyncClient own;
            Open request;
            request.uri = table_name;
            start.arrive_and_wait();
            try {
                CreateTable made;
                made.db_id = own.open(request).db_id;
                made.schema = bond::schema_of<Item>();
                own.create_table(made);
                table_opened = true;
            } catch (const std::runtime_error&) {
            }
        });
        cad.join();
        table.join();
        SCOPED_TRACE(cad_name + " and " + table_name);
        EXPECT_TRUE(cad_opened || table_opened);
        opened_both += cad_opened && table_opened ? 1 : 0;
        if (cad_opened) {
            EXPECT_EQ(sqlite3_output(cad_name, "select count(*) from sheet"), "1\n");
        }
        if (table_opened) {
            EXPECT_EQ(sqlite3_output(table_name, "select count(*) from Item"), "0\n");
        }
    }
    EXPECT_EQ(opened_both, 0) << "of " << rounds;
}

}  // namespace
