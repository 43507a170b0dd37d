#pragma once
// Requests that the table store refuses before touching a database.

#include <bond/comm/error.h>

#include <string>

namespace quorvex::model::db {

/// Ends the request with an invalid-invocation error reply that carries `reason` to the client.
[[noreturn]] inline void refuse_request(const std::string& reason) {
    throw bond::comm::CommException(bond::comm::ErrorCode::INVALID_INVOCATION, reason);
}

}  // namespace quorvex::model::db
