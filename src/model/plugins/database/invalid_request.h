#pragma once
// Requests that the table store refuses before touching a database.

#include <stdexcept>
#include <string>

namespace quorvex::model::db {

/// Ends the request with std::runtime_error: like every failure of a request, it is answered with an
/// empty error message, and the server logs `reason`.
[[noreturn]] inline void refuse_request(const std::string& reason) {
    throw std::runtime_error(reason);
}

}  // namespace quorvex::model::db
