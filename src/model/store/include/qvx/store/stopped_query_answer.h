#pragma once
// For the project services' methods that run a client's own SQL.

#include <bond/comm/error.h>

#include "qvx/store/query_time_limit.h"

namespace qvx::store {

/// Answers what `method` answers. A query that its bound stopped fails with the reason as the error's message,
/// which the client then shows, where every other failure of a project service reaches it as an empty message:
/// the user must learn that the query was stopped rather than wrong.
template <typename Method>
auto telling_a_stopped_query(Method&& method) -> decltype(method()) {
    try {
        return method();
    } catch (const QueryStopped& stopped) {
        throw bond::comm::CommException(bond::comm::ErrorCode::INTERNAL_SERVER_ERROR, stopped.what());
    }
}

}  // namespace qvx::store
