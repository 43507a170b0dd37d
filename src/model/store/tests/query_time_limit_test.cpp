// The bound on the time a client's SQL may run.

#include "qvx/store/query_time_limit.h"

#include <gtest/gtest.h>

#include <chrono>

#include "memory_database.h"

namespace {

using namespace std::chrono_literals;

// The recursion has no LIMIT, so count(*) never reaches its last row: step() can come back from
// this only through an interruption or an error.
constexpr const char* endless_count =
    "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT count(*) FROM n";

std::int64_t first_integer(sqlite3* database, const char* sql) {
    qvx::store::Statement select(database, sql);
    select.step();
    return select.integer(0);
}

TEST(QueryTimeLimit, StopsAQueryWithoutEndAndLetsTheNextRunWhole) {
    MemoryDatabase database;
    {
        qvx::store::QueryTimeLimit bound(database.handle(), 50ms);
        EXPECT_THROW(first_integer(database.handle(), endless_count), qvx::store::DatabaseError);
        // ran_out() has to be asked inside these braces, while the bound still exists; it tells a
        // stop by the bound from some other database error, which EXPECT_THROW alone would accept.
        EXPECT_TRUE(bound.ran_out());
    }
    // Once the bound is gone, a query runs as long as it takes.
    EXPECT_EQ(first_integer(database.handle(),
                            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n LIMIT 3000000) "
                            "SELECT count(*) FROM n"),
              3000000);
}

TEST(QueryTimeLimit, AStoppedQueryFailsNamingItsBoundAndOthersKeepTheirOwnErrors) {
    MemoryDatabase database;
    const auto run_within = [&](const char* sql) {
        qvx::store::within_query_time_limit(database.handle(), [&] { return first_integer(database.handle(), sql); });
    };
    EXPECT_EQ(qvx::store::query_time_limit(), qvx::store::default_query_time_limit);  // no setting in the tests
    // The unknown table is an error at once, far below the limit, so it must come out as the
    // database's own error.
    EXPECT_THROW(run_within("select * from nowhere"), qvx::store::DatabaseError);
    qvx::store::QueryStopped stopped(qvx::store::default_query_time_limit);
    // Built by hand so that no test waits a full minute; the text also pins the default limit at
    // 60 seconds.
    EXPECT_STREQ(stopped.what(), "The query was stopped after 60 s, the longest a query of the project may run.");
}

}  // namespace
