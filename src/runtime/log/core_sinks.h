#pragma once
// The console and debugger sinks that this library puts into the logging core, which stop() takes out again.

#include <boost/log/sinks/sink.hpp>
#include <boost/smart_ptr/shared_ptr.hpp>

namespace qvx::log::detail {

/// Adds `sink` to the logging core and remembers it for stop().
void add_to_core(const boost::shared_ptr<boost::log::sinks::sink>& sink);

}  // namespace qvx::log::detail
