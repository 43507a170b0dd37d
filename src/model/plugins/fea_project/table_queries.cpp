// Raw table queries and counting: clients read any table of the project with their own SQL.

#include <qvx/log/log.h>
#include <qvx/store/query_time_limit.h>
#include <qvx/store/raw_query.h>
#include <qvx/store/statement.h>

#include <limits>
#include <stdexcept>
#include <string>

#include "project_service.h"

namespace quorvex::model::fea {
namespace {

// The rows of `table` under `condition`, both the caller's SQL text. Only one statement that reads runs:
// anything else throws, as does a table text that would take the condition into a comment.
std::int32_t count_rows(sqlite3* database, const std::string& table, const std::string& condition) {
    std::string sql = "SELECT COUNT(*) FROM " + qvx::store::closed_sql_fragment(table);
    if (!condition.empty()) {
        sql += "WHERE " + condition;
    }
    qvx::store::Statement select(database, sql);
    if (!select.read_only()) {
        throw std::invalid_argument("a count only reads");
    }
    if (!select.step()) {
        throw std::runtime_error("a count without a row");
    }
    const std::int64_t count = select.integer(0);
    if (count < std::numeric_limits<std::int32_t>::min() || count > std::numeric_limits<std::int32_t>::max()) {
        throw std::overflow_error("a count of " + std::to_string(count) + " rows is more than a reply holds");
    }
    return static_cast<std::int32_t>(count);
}

}  // namespace

void Project_Service_Impl::query_table(quorvex::model::table::GET_TABLE request, quorvex::model::table::TABLE& result) {
    qvx::store::query_table(database(), request, result);
}

void Project_Service_Impl::query_value(quorvex::model::table::GET_TABLE, quorvex::Variant&) {
    throw std::runtime_error("not implemented");
}

void Project_Service_Impl::count(CountRequest request, CountReply& result) {
    result.count = 0;
    if (request.table.empty()) {
        result.error = "Missing name of table!";
        return;
    }
    try {
        result.count = qvx::store::within_query_time_limit(
            database(), [&] { return count_rows(database(), request.table, request.where_clause); });
    } catch (const qvx::store::QueryStopped& stopped) {
        result.count = 0;
        result.error = stopped.what();
    } catch (const std::exception& failure) {
        QVX_LOG(2) << id() << ": count failed: " << failure.what();
        result.count = 0;
        result.error = "Query failed";
    }
}

}  // namespace quorvex::model::fea
