/*
 * Bounds how long a query may run: a limit in seconds comes from the environment, and a progress
 * handler on the SQLite connection compares the clock with a deadline while statements run. The
 * handler cannot throw through SQLite's C code, so it notes in a flag why it stopped the statement
 * and returns nonzero. Separate functions log the stop and throw it as an exception.
 */
#include "qvx/store/query_time_limit.h"

#include <bond/comm/call_abandoned.h>
#include <qvx/log/log.h>
#include <sqlite3.h>

#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>

namespace qvx::store {
namespace {

// A day: beyond it a bound no longer keeps a project from hanging for its users.
constexpr std::chrono::seconds longest_query_time_limit{86400};

// How many of SQLite's steps pass between two looks at the clock: often enough to stop within a millisecond,
// seldom enough to cost nothing a query would notice.
constexpr int steps_between_looks = 1000;

std::chrono::seconds limit_from_environment() {
    const char* setting = std::getenv(query_time_limit_variable);
    if (setting == nullptr)
        return default_query_time_limit;
    const std::string_view text(setting);
    long long seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // from_chars() stops without an error at the first character that is no digit, so "30s" yields
    // 30 and only the comparison of `end` rejects it.
    if (error != std::errc() || end != text.data() + text.size() || seconds < 1 ||
        seconds > longest_query_time_limit.count()) {
        QVX_LOG(2) << query_time_limit_variable << " '" << text << "' is no whole number of seconds from 1 to "
                   << longest_query_time_limit.count() << ": queries are stopped after "
                   << default_query_time_limit.count() << " s";
        return default_query_time_limit;
    }
    return std::chrono::seconds(seconds);
}

}  // namespace

std::chrono::seconds query_time_limit() {
    // Read once, at the first call: a later change of the variable has no effect, and a bad value
    // is logged once.
    static const std::chrono::seconds limit = limit_from_environment();
    return limit;
}

QueryStopped::QueryStopped(std::chrono::seconds limit)
    : std::runtime_error("The query was stopped after " + std::to_string(limit.count()) +
                         " s, the longest a query of the project may run.") {}

QueryStopped::QueryStopped(const std::string& reason) : std::runtime_error(reason) {}

QueryAbandoned::QueryAbandoned() : QueryStopped("The query was stopped, as the server stops or its client left.") {}

void abandon_query() {
    QueryAbandoned abandoned;
    QVX_LOG(2) << abandoned.what();
    throw abandoned;
}

void stop_query(std::chrono::seconds limit) {
    QueryStopped stopped(limit);
    QVX_LOG(2) << stopped.what();
    throw stopped;
}

QueryTimeLimit::QueryTimeLimit(sqlite3* database, std::chrono::steady_clock::duration limit)
    : database_(database), deadline_(std::chrono::steady_clock::now() + limit) {
    // SQLite keeps one progress handler per connection and here holds a bare `this`: bounds on one
    // connection must not overlap, and the connection must outlive this object.
    sqlite3_progress_handler(database_, steps_between_looks, &QueryTimeLimit::past_deadline, this);
}

QueryTimeLimit::~QueryTimeLimit() {
    sqlite3_progress_handler(database_, 0, nullptr, nullptr);
}

int QueryTimeLimit::past_deadline(void* limit) {
    auto& bound = *static_cast<QueryTimeLimit*>(limit);
    // Looked at before the clock, so a call that is both abandoned and late counts as abandoned.
    if (bond::comm::call_abandoned()) {
        bound.abandoned_ = true;
        return 1;
    }
    if (std::chrono::steady_clock::now() < bound.deadline_)
        return 0;
    bound.ran_out_ = true;
    return 1;
}

}  // namespace qvx::store
