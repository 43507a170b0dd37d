#pragma once
// A bound on the time a client's own SQL may hold a project. Each project has one worker, which answers its
// clients one after another: a query without end (a recursive one without a bound, a join of large tables)
// would otherwise keep every other client of the project waiting for good.

#include <chrono>
#include <stdexcept>
#include <string>

struct sqlite3;

namespace qvx::store {

/// The bound taken where the setting is missing or no whole number of seconds from 1 to 86,400.
inline constexpr std::chrono::seconds default_query_time_limit{60};

/// The environment variable that sets the bound, in whole seconds.
inline constexpr const char* query_time_limit_variable = "QVX_QUERY_SECONDS";

/// The bound set for this process (read once; a setting that is no such number is logged and the default taken).
std::chrono::seconds query_time_limit();

/// A query stopped at its bound: "The query was stopped after 60 s, the longest a query of the project may run."
class QueryStopped : public std::runtime_error {
  public:
    explicit QueryStopped(std::chrono::seconds limit);

  protected:
    explicit QueryStopped(const std::string& reason);
};

/// A query stopped since nobody waits for its answer any longer (its client went away, or the server is
/// stopping): "The query was stopped, as the server stops or its client left."
class QueryAbandoned : public QueryStopped {
  public:
    QueryAbandoned();
};

/// Logs that a query was stopped at `limit` and throws QueryStopped.
[[noreturn]] void stop_query(std::chrono::seconds limit);

/// Logs that a query was stopped since nobody waits for it and throws QueryAbandoned.
[[noreturn]] void abandon_query();

/// While it lives, whatever runs on `database` is interrupted once `limit` has passed since it was made, or,
/// within a server's method, once nobody waits for the call's answer (bond::comm::call_abandoned()): SQLite
/// then fails the step, and undoes what the statement changed.
class QueryTimeLimit {
  public:
    QueryTimeLimit(sqlite3* database, std::chrono::steady_clock::duration limit);
    ~QueryTimeLimit();
    QueryTimeLimit(const QueryTimeLimit&) = delete;
    QueryTimeLimit& operator=(const QueryTimeLimit&) = delete;

    /// Whether the bound was reached and a statement interrupted.
    bool ran_out() const { return ran_out_; }

    /// Whether a statement was interrupted since nobody waited for its answer.
    bool abandoned() const { return abandoned_; }

  private:
    static int past_deadline(void* limit);

    sqlite3* database_;
    std::chrono::steady_clock::time_point deadline_;
    bool ran_out_ = false;
    bool abandoned_ = false;
};

/// Runs `query` (a client's count or raw query on `database`) within query_time_limit(), and answers what it
/// answers. Where the bound stopped it, throws QueryStopped in place of the database's error; where it was
/// stopped since nobody waits for it, QueryAbandoned.
template <typename Query>
auto within_query_time_limit(sqlite3* database, Query&& query) -> decltype(query()) {
    const std::chrono::seconds limit = query_time_limit();
    QueryTimeLimit bound(database, limit);
    try {
        return query();
    } catch (const std::exception&) {
        if (bound.abandoned())
            abandon_query();
        if (bound.ran_out())
            stop_query(limit);
        throw;
    }
}

}  // namespace qvx::store
