// Tables laid out from schema descriptions, and the texts that may enter their statements.

#include "table_layout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "record_forms.h"
#include "sql_words.h"
#include "store_database.h"
#include "table_records_types.h"

namespace {

using namespace quorvex::test::db;
using qvx::bond_utils::create_table_text;
using qvx::bond_utils::table_layout;

// The reference points into `record`, so a change made through it edits the schema in place; it
// holds until `record.fields` is resized.
bond::FieldDef& field_named(bond::StructDef& record, const std::string& name) {
    for (bond::FieldDef& field : record.fields) {
        if (field.metadata.name == name) {
            return field;
        }
    }
    // A mistyped name throws std::logic_error, which the std::runtime_error handler in the refusal
    // test below would not take for a refusal.
    throw std::logic_error("no field " + name);
}

// The whole statement is compared, so column order, commas and blanks count, down to the one after
// `label` in `(label ,rank DESC)`.
TEST(TableLayout, WritesOneColumnForEachNumberAndTextField) {
    const struct {
        bond::SchemaDef schema;
        const char* statement;
    } cases[] = {
        {bond::schema_of<Item>(),
         "CREATE TABLE Item (id INTEGER,name TEXT UNIQUE,pos_x DOUBLE,pos_y DOUBLE,tag TEXT, "
         "PRIMARY KEY (id AUTOINCREMENT) )"},
        {bond::schema_of<Widths>(),
         "CREATE TABLE Widths (small INTEGER,big INTEGER,plain INTEGER,samples DOUBLE,maybe_big INTEGER,note TEXT)"},
        // Base columns first; nested prefixes are not carried on; ignored fields and fields without a
        // column type add nothing; key entries keep their texts, an empty one its blank.
        {bond::schema_of<Placed>(),
         "CREATE TABLE Placed (label TEXT,rank INTEGER NOT NULL DEFAULT (-1),inner_z INTEGER,spot_w DOUBLE, "
         "PRIMARY KEY (label ,rank DESC) )"},
        {bond::schema_of<Kept>(),
         "CREATE TABLE Kept (label TEXT,amount INTEGER,remark TEXT,raw BLOB, "
         "PRIMARY KEY (label ) )"},
    };
    for (const auto& [schema, statement] : cases) {
        // One assertion serves every case, so the trace tells which statement failed.
        SCOPED_TRACE(statement);
        EXPECT_EQ(create_table_text(table_layout(schema)), statement);
    }
}

TEST(TableLayout, RefusesNamesAndTextsThatWouldChangeTheStatement) {
    // Each entry spoils one place of the Item schema. `bondTableSCHEMA` differs from the store's
    // own table only in letter case, which SQLite ignores in table names, so an exact comparison
    // would miss it.
    const std::function<void(bond::SchemaDef&)> changes[] = {
        [](bond::SchemaDef& schema) { schema.structs[0].metadata.name = "Item (x TEXT); DROP TABLE BondTableSchema"; },
        [](bond::SchemaDef& schema) { schema.structs[0].metadata.name = "bondTableSCHEMA"; },
        [](bond::SchemaDef& schema) { schema.structs[0].metadata.name = "1st"; },
        [](bond::SchemaDef& schema) { field_named(schema.structs[0], "name").metadata.name = "name TEXT,evil"; },
        [](bond::SchemaDef& schema) {
            // Put after `name TEXT`, the parenthesis would end the column list early and `--`
            // would turn the rest into a comment.
            field_named(schema.structs[0], "name").metadata.attributes["DbOptions"] = "UNIQUE); drop table Item; --";
        },
        [](bond::SchemaDef& schema) {
            // The comma would make a second key entry: `PRIMARY KEY (id AUTOINCREMENT, name)`.
            field_named(schema.structs[0], "id").metadata.attributes["DbPrimaryKey"] = "AUTOINCREMENT, name";
        },
        [](bond::SchemaDef& schema) { schema.structs[0].metadata.attributes["DbStoreBlobInColumn"] = "raw BLOB"; },
        [](bond::SchemaDef& schema) { schema.structs[0].base_def = bond::TypeDef{}; },  // its own base, for ever
    };
    for (const auto& change : changes) {
        // A new schema each time keeps the changes from adding up, so a refusal belongs to this
        // change alone.
        bond::SchemaDef schema = bond::schema_of<Item>();
        change(schema);
        try {
            table_layout(schema);
            // Reached only when the layout was accepted; the statement it leads to becomes the
            // failure message.
            ADD_FAILURE() << create_table_text(table_layout(schema));
        } catch (const std::runtime_error&) {
        }
    }
    bond::SchemaDef schema = bond::schema_of<Item>();
    // No struct stands at index 9. The lookup's std::out_of_range is a std::logic_error, so this
    // case cannot share the handler above.
    schema.root.struct_def = 9;
    EXPECT_THROW(table_layout(schema), std::out_of_range);
}

TEST(ColumnOptions, TakeWordsNumbersLiteralsAndParenthesesOnly) {
    // In `'it''s; -- not a comment'` the doubled quote stays inside the literal, so the semicolon
    // and dashes are plain text. Commas pass within quotes or parentheses, as in `IN (1, 2)`.
    for (const char* text : {"", "AUTOINCREMENT", "UNIQUE", "NOT NULL DEFAULT 0", "DEFAULT -1.5e3",
                             "DEFAULT 'it''s; -- not a comment'", "CHECK (length(name) > 0 AND name <> ',')",
                             "REFERENCES Other(id) ON DELETE CASCADE", "COLLATE NOCASE", "CHECK (x IN (1, 2))"}) {
        EXPECT_TRUE(quorvex::model::db::is_column_option(text)) << text;
    }
    // A bare comma would begin another column. `CHECK (x > 0` leaves a parenthesis open and `CHECK
    // x > 0)` closes one never opened; either would move the end of the column list.
    for (const char* text : {"; drop table Item", "UNIQUE, evil TEXT", "DEFAULT 1 -- rest", "UNIQUE /* x */",
                             "CHECK (x > 0", "CHECK x > 0)", "DEFAULT 'open", "DEFAULT \"x\"", "DEFAULT ?",
                             "DEFAULT :value", "COLLATE [x]", "DEFAULT `x`"}) {
        EXPECT_FALSE(quorvex::model::db::is_column_option(text)) << text;
    }
}

TEST(CreateTable, ReplacesTheTableAndKeepsTheLatestDescription) {
    StoreDatabase database;
    bond::SchemaDef schema = bond::schema_of<Item>();
    EXPECT_EQ(qvx::bond_utils::create_table(database.handle(), schema), "Item");
    database.run("insert into Item (name) values ('a')");
    // The second description must differ from the first, or the comparison at the end could not
    // tell which one was kept.
    field_named(schema.structs[0], "tag").metadata.attributes["DbOptions"] = "DEFAULT 'x'";
    qvx::bond_utils::create_table(database.handle(), schema);

    EXPECT_EQ(database.lines("select count(*) from Item"), "0\n");
    // A single line shows that the second call replaced the row for Item.
    EXPECT_EQ(database.lines("select id from BondTableSchema"), "Item\n");
    // Declared after `database` and so destroyed before it: sqlite3_close refuses a connection
    // that still has open statements.
    qvx::store::Statement select(database.handle(), "select raw from BondTableSchema");
    ASSERT_TRUE(select.step());
    EXPECT_EQ(bond::deserialize<bond::SchemaDef>(select.blob(0)), schema);
}

TEST(CreateTable, AFailureLeavesTheEarlierTableItsRowsAndItsDescription) {
    StoreDatabase database;
    qvx::bond_utils::create_table(database.handle(), bond::schema_of<Item>());
    database.run("insert into Item (name) values ('a')");
    bond::SchemaDef clashing = bond::schema_of<Item>();
    // Each name is valid by itself, so the layout lets this through and SQLite refuses the
    // statement, hence DatabaseError.
    field_named(clashing.structs[0], "tag").metadata.name = "name";  // two columns of one name
    EXPECT_THROW(qvx::bond_utils::create_table(database.handle(), clashing), qvx::store::DatabaseError);

    // The row from before the failed call must still be there; an empty table of the same name
    // would not do.
    EXPECT_EQ(database.lines("select name from Item"), "a\n");
    qvx::store::Statement select(database.handle(), "select raw from BondTableSchema");
    ASSERT_TRUE(select.step());
    EXPECT_EQ(bond::deserialize<bond::SchemaDef>(select.blob(0)), bond::schema_of<Item>());
}

}  // namespace
