#pragma once
// The process-wide logger.
//
// Every program and library of the system writes its records into one logger. Its records always go to a
// log file; to the console when the program asks for it; and, from level 2 up, to the debugger while one is
// attached. Write a record with QVX_LOG (see qvx/log/record.h):
//
//     QVX_LOG(0) << "Opened " << file_name;
//
// The file is completed by qvx::log::stop(), which also runs by itself when the program ends normally.

#include <boost/log/detail/config.hpp>
#include <cstdint>
#include <string>

#include "qvx/log/record.h"

namespace boost {
BOOST_LOG_OPEN_NAMESPACE
namespace sources {
template <typename LevelT>
class wseverity_logger_mt;
}
BOOST_LOG_CLOSE_NAMESPACE
}  // namespace boost

namespace qvx::log {

/// The thread-safe logger with wide-character records that every module of the process shares. Include
/// <boost/log/sources/severity_logger.hpp> to use it directly; QVX_LOG needs no Boost header.
using logger_type = boost::log::sources::wseverity_logger_mt<severity_level>;

/// The process's logger. The first call creates it with its file sink and a debugger sink for level 2 and
/// up; later calls return the same object, also after stop(). Never throws.
logger_type& get_global_log();

/// Adds a console sink that writes every record of `threshold` or above to standard error, flushed after
/// each record. Each call adds one more sink, so two calls print every record twice.
void enable_console_output(severity_level threshold);

/// Adds a sink that passes every record of `threshold` or above to the debugger, while one is attached.
/// The logger adds one for level 2 itself; a second one prints those records twice.
void enable_windows_debugger_output(severity_level threshold);

/// Makes the log file rotate: it gets a four-digit counter ("tool_0000.log", then "tool_0001.log" on the
/// next run), is appended to rather than emptied, and moves on to the next number at 2,062,336 bytes and at
/// midnight. Old files are never deleted. Only has effect before the logger is created.
void enable_log_rotation();

/// Names the log file, in place of the program's own name with ".log"; the name is joined to the log folder
/// as given, and gets no rotation counter. An empty name restores the default. Only has effect before the
/// logger is created.
void set_log_filename(const std::string& file_name);

/// Writes what is still queued, closes the log file and removes every sink; later records go nowhere. The
/// file sink is not made again in this process, but console and debugger sinks may be added anew. Does
/// nothing when the logger was never created, or on a second call. Runs by itself at the normal end of a
/// process whose logger was created.
void stop();

}  // namespace qvx::log
