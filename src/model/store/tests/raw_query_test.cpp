/*
 * Runs SQL taken from a request against an in-memory database and checks the answer in its two
 * forms: query_table() fills a TABLE, and marshalled_table() writes bytes into a buffer the caller
 * shares with it. The fixture makes two small tables, raw_sql() wraps a text as a request, and
 * query() sends it through query_table(). Column types, NULLs, refusals and error messages are
 * checked on the filled TABLE first. The byte tests then take query() as their reference, so they
 * show that both forms agree, not that either is right by itself.
 */
#include "qvx/store/raw_query.h"

#include <bond/bond.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "memory_database.h"

namespace {

using quorvex::Variant;
using quorvex::model::table::GET_TABLE;
using quorvex::model::table::TABLE;

// The kind of request goes in the member `query`, while the SQL itself goes in the parameter that
// is also called "query"; operator[] adds that parameter to the new request.
GET_TABLE raw_sql(const std::string& sql) {
    GET_TABLE request;
    request.query = "sql:raw";
    request.parameters["query"].value_string = sql;
    return request;
}

class RawQuery : public testing::Test {
  protected:
    // GoogleTest builds a new fixture for each test, so updates and inserts in one test are not
    // seen by another. 'Q188 A' goes into a REAL column on purpose: SQLite cannot turn it into a
    // number and keeps it as text, while the 3 for `length` is stored as 3.0.
    RawQuery() {
        database.run("create table sheet (id INTEGER PRIMARY KEY AUTOINCREMENT,uid TEXT UNIQUE,raw BLOB)");
        database.run("create table fabric_type (id INTEGER,description REAL,length REAL,flag BOOLEAN,big BIGINT)");
        database.run("insert into sheet (uid, raw) values ('a', x'00410042'), ('b', NULL)");
        database.run("insert into fabric_type values (1, 'Q188 A', 2.5, 1, 5), (NULL, NULL, 3, 0, 6)");
    }

    TABLE query(const std::string& sql) {
        TABLE reply;
        qvx::store::query_table(database.handle(), raw_sql(sql), reply);
        return reply;
    }

    MemoryDatabase database;
};

// 2^40 bytes, far more than the answers here take, so the size bound plays no part where this is
// passed.
constexpr std::uint64_t no_limit = std::uint64_t{1} << 40;

std::vector<quorvex::VariantType> kinds(const TABLE& table) {
    std::vector<quorvex::VariantType> result;
    for (const auto& spec : table.tbl.column_specs)
        result.push_back(spec.data_type);
    return result;
}

TEST_F(RawQuery, AnswersColumnsByDeclaredTypeAndCellsInOneMember) {
    const TABLE table = query("select id, uid, raw from sheet");
    ASSERT_THAT(kinds(table), testing::ElementsAre(quorvex::kInt32, quorvex::kString, quorvex::kBlob));
    EXPECT_EQ(table.tbl.column_specs[1].name, "uid");
    ASSERT_EQ(table.tbl.rows.size(), 2u);
    const auto& first = table.tbl.rows[0].cells;
    EXPECT_EQ(first[0].value_int32, bond::nullable<std::int32_t>(1));
    EXPECT_EQ(first[1].value_string, bond::nullable<std::string>("a"));
    // The length 4 is needed: built from the literal alone, the string would end at its first zero
    // byte and be empty. The bytes 00 41 00 42 arrive in value_string although the column is
    // announced as kBlob.
    EXPECT_EQ(first[2].value_string, bond::nullable<std::string>(std::string("\0A\0B", 4)));
    EXPECT_FALSE(first[2].value_blob);
    // A NULL cell is a Variant with no member set, which differs from an empty string or a zero.
    EXPECT_EQ(table.tbl.rows[1].cells[2], Variant{});
}

TEST_F(RawQuery, ExpressionsAndAliasesAnswerText) {
    // SQLite gives a declared type only for a result that is a plain column. Max(id) and count(*)
    // have none and answer as text, so the largest id is "2"; `id as number` is still the column
    // and stays kInt32, whatever its alias.
    const TABLE table = query("select Max(id), count(*) as n, id as number from sheet");
    EXPECT_THAT(kinds(table), testing::ElementsAre(quorvex::kString, quorvex::kString, quorvex::kInt32));
    EXPECT_EQ(table.tbl.column_specs[1].name, "n");
    EXPECT_EQ(table.tbl.rows[0].cells[0].value_string, bond::nullable<std::string>("2"));
}

TEST_F(RawQuery, TextStoredInANumberColumnStaysText) {
    const TABLE table = query("select description, length, id from fabric_type");
    EXPECT_THAT(kinds(table), testing::ElementsAre(quorvex::kDouble, quorvex::kDouble, quorvex::kInt32));
    // In SQLite the type belongs to the stored value, not to the column. The column is still
    // announced as kDouble, so a reader must look at which member of the cell is set.
    EXPECT_EQ(table.tbl.rows[0].cells[0].value_string, bond::nullable<std::string>("Q188 A"));
    EXPECT_FALSE(table.tbl.rows[0].cells[0].value_double);
    EXPECT_EQ(table.tbl.rows[0].cells[1].value_double, bond::nullable<double>(2.5));
    EXPECT_EQ(table.tbl.rows[1].cells[1].value_double, bond::nullable<double>(3.0));
    EXPECT_EQ(table.tbl.rows[1].cells[0], Variant{});
    EXPECT_EQ(table.tbl.rows[1].cells[2], Variant{});
}

TEST_F(RawQuery, StatementsWithoutColumnsRunAndAnswerAnEmptyTable) {
    const TABLE table = query("update sheet set uid = 'c' where id = 2");
    EXPECT_TRUE(table.tbl.column_specs.empty());
    EXPECT_TRUE(table.tbl.rows.empty());
    // Reading the row back shows that the update really ran, although its answer had neither
    // columns nor rows.
    EXPECT_EQ(query("select uid from sheet where id = 2").tbl.rows[0].cells[0].value_string,
              bond::nullable<std::string>("c"));
}

TEST_F(RawQuery, RefusesColumnsOfOtherTypesAndAddsNothing) {
    // In the second text the accepted column `id` comes before the refused `big`, so the check
    // below also fails if columns seen before the refusal are left in the reply.
    for (const char* sql : {"select flag from fabric_type", "select id, big from fabric_type"}) {
        SCOPED_TRACE(sql);
        TABLE reply;
        EXPECT_THAT([&] { qvx::store::query_table(database.handle(), raw_sql(sql), reply); },
                    testing::ThrowsMessage<std::runtime_error>(testing::StrEq("unsupported return type")));
        EXPECT_TRUE(reply.tbl.column_specs.empty());
    }
}

TEST_F(RawQuery, OtherKindsAnswerNothingAndMissingTextIsAnError) {
    // The kind is compared exactly: other capitals or a trailing space make it another kind. Such
    // a request is no error, even with good SQL in it, and leaves the reply as it was.
    for (const char* kind : {"SQL:RAW", "sql:raw ", ""}) {
        GET_TABLE request = raw_sql("select id from sheet");
        request.query = kind;
        TABLE reply;
        qvx::store::query_table(database.handle(), request, reply);
        EXPECT_EQ(reply, TABLE{});
    }
    GET_TABLE without_text;
    without_text.query = "sql:raw";
    GET_TABLE number_only = without_text;
    // The parameter exists here but holds a number, which counts as missing text just as an absent
    // parameter or an empty string does.
    number_only.parameters["query"].value_int32 = 1;
    for (const GET_TABLE& request : {without_text, number_only, raw_sql("")}) {
        TABLE reply;
        EXPECT_THAT([&] { qvx::store::query_table(database.handle(), request, reply); },
                    testing::ThrowsMessage<std::runtime_error>(testing::StrEq("No query or empty query")));
    }
}

// The answer written as its cells are read is, byte for byte, the reply that query_table() fills, marshalled.
TEST_F(RawQuery, TheAnswerWrittenCellByCellIsTheMarshalledReply) {
    // Empty text and an empty blob are not NULL, so both ways of answering must keep them apart
    // from a cell without a value.
    database.run("insert into sheet (uid, raw) values ('', x'')");
    // 5000000000 does not fit in 32 bits, though the column is announced as kInt32; both ways must
    // treat such a value alike.
    database.run("insert into fabric_type (id, length) values (5000000000, 1)");
    for (const char* sql :
         {"select id, uid, raw from sheet", "select id from fabric_type", "select Max(id), count(*) as n, id as number from sheet",
          "select description, length, id from fabric_type", "select * from sheet where id > 10",
          "update sheet set uid = 'c' where id = 2"}) {
        SCOPED_TRACE(sql);
        // The room starts long and full of sevens, so old bytes left in the answer would break the
        // comparison. Further down it starts empty instead.
        auto room = std::make_shared<std::vector<std::uint8_t>>(100'000, std::uint8_t{7});
        const bond::blob answer = qvx::store::marshalled_table(database.handle(), raw_sql(sql), room, no_limit);
        // query() runs the statement again. That is harmless for the update in the list, which
        // sets the same uid on the same row each time and so does not break UNIQUE.
        const bond::blob expected = bond::marshal(query(sql));
        EXPECT_EQ(std::vector(answer.span().begin(), answer.span().end()),
                  std::vector(expected.span().begin(), expected.span().end()));
        EXPECT_EQ(bond::unmarshal<TABLE>(bond::InputBuffer(answer.span())), query(sql));
    }
    GET_TABLE other = raw_sql("select id from sheet");
    other.query = "sql";
    auto room = std::make_shared<std::vector<std::uint8_t>>();
    EXPECT_EQ(bond::unmarshal<TABLE>(
                  bond::InputBuffer(qvx::store::marshalled_table(database.handle(), other, room, no_limit).span())),
              TABLE{});
    EXPECT_THAT([&] { qvx::store::marshalled_table(database.handle(), raw_sql(""), room, no_limit); },
                testing::ThrowsMessage<std::runtime_error>(testing::StrEq("No query or empty query")));
    EXPECT_THAT(
        [&] {
            qvx::store::marshalled_table(database.handle(), raw_sql("select flag from fabric_type"), room, no_limit);
        },
        testing::ThrowsMessage<std::runtime_error>(testing::StrEq("unsupported return type")));
}

// A query that never ends, or whose answer could never be sent, stops at the most a reply can carry.
TEST_F(RawQuery, TheAnswerWrittenCellByCellStopsAtTheMostAReplyCanCarry) {
    auto room = std::make_shared<std::vector<std::uint8_t>>();
    const char* endless = "with recursive c(x) as (select 1 union all select x + 1 from c) select x from c";
    // The recursion has no end, so the size must be checked while rows are being read; a check
    // after the last row would never be reached.
    EXPECT_THAT([&] { qvx::store::marshalled_table(database.handle(), raw_sql(endless), room, 100'000); },
                testing::ThrowsMessage<std::length_error>(
                    testing::StrEq("the answer takes more than the 100000 bytes a reply can carry")));
    const char* three = "with recursive c(x) as (select 1 union all select x + 1 from c limit 3) select x from c";
    // The same room is used again after the failed call, and the answer must hold nothing of the
    // rows written before the failure.
    const bond::blob answer = qvx::store::marshalled_table(database.handle(), raw_sql(three), room, 100'000);
    EXPECT_EQ(bond::unmarshal<TABLE>(bond::InputBuffer(answer.span())), query(three));
}

TEST_F(RawQuery, DatabaseErrorsAndSecondStatementsFail) {
    EXPECT_THROW(query("select nothing from nowhere"), qvx::store::DatabaseError);
    // The count below shows that the second statement, the drop, did not run.
    EXPECT_THROW(query("select 1; drop table sheet"), std::invalid_argument);
    EXPECT_EQ(database.count("sheet"), 2);
}

}  // namespace
