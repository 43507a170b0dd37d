#pragma once
// Writing to a socket in as few calls as it takes.

#include <boost/system/error_code.hpp>
#include <cstddef>
#include <limits>

namespace bond::comm {

/// The completion condition for asio::write and async_write that offers the socket all that is left at each
/// call. Asio's own offer it 64 KiB a call: a request of tens of megabytes then takes a thousand calls, and the
/// peer wakes for each of them.
inline std::size_t all_that_is_left(const boost::system::error_code& error, std::size_t) {
    return error ? 0 : std::numeric_limits<std::size_t>::max();
}

}  // namespace bond::comm
