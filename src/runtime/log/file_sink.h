#pragma once
// The sink that writes every record into the log file, on a thread of its own.

#include <boost/log/sinks/async_frontend.hpp>
#include <boost/log/sinks/text_file_backend.hpp>
#include <boost/smart_ptr/shared_ptr.hpp>
#include <filesystem>

#include "record_queue.h"

namespace qvx::log::detail {

using file_sink_type = boost::log::sinks::asynchronous_sink<boost::log::sinks::text_file_backend, RecordQueue>;

struct FileSettings {
    /// The file name to use as given; empty for the program's own name with ".log".
    std::filesystem::path chosen_name;
    bool rotation = false;
};

/// The log file, or with rotation the file name pattern: the chosen name, else the program's whole file
/// name with "_%4N" (rotation only) and ".log", in the folder named by TEMP, else in "./".
std::filesystem::path log_file_path(const FileSettings& settings);

/// Makes the file sink, with its feeding thread running, and adds it to the logging core. A log file that
/// cannot be opened or written loses its records; the program goes on.
boost::shared_ptr<file_sink_type> add_file_sink(const FileSettings& settings);

}  // namespace qvx::log::detail
