#pragma once
// The sink that writes every record into the log file, on a thread of its own.

#include <boost/log/sinks/async_frontend.hpp>
#include <boost/log/sinks/text_file_backend.hpp>
#include <boost/smart_ptr/shared_ptr.hpp>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "file_by_descriptor.h"
#include "log_file_end.h"
#include "record_queue.h"

namespace qvx::log::detail {

/// The logging library's file backend, with every record on a line of its own: another run writing the same file
/// may have left its last record cut short, by a full file system or by being killed in the middle of its write.
class LineStartingFileBackend : public boost::log::sinks::text_file_backend {
  public:
    /// Takes the keyword arguments of the logging library's file backend.
    template <typename... Arguments>
    explicit LineStartingFileBackend(const Arguments&... arguments) : text_file_backend(arguments...) {
        look_at_each_file_opened();
    }
    LineStartingFileBackend(const LineStartingFileBackend&) = delete;
    LineStartingFileBackend& operator=(const LineStartingFileBackend&) = delete;

    /// Writes `line`, which ends a line, in one write, after a line end where the file ends within a line.
    void consume(const boost::log::record_view& record, const string_type& line);

    /// Writes to `file`, whose name the library would read as a pattern, as it stands.
    void write_to(const std::filesystem::path& file);

    /// Writes to the named pipe `pipe` without ever waiting for a reader: while it has none, records are lost, and
    /// each record looks for one again. A reader that goes away costs the record being written, not the program.
    /// The pipe is not rotated, by size or by time.
    void write_to_pipe(const std::filesystem::path& pipe);

    /// Lets the library open `file` by its name, at the first record and again after a write that failed; where a
    /// named pipe stands there by then, the log writes to it as write_to_pipe() does, rather than wait for a reader.
    void open_by_name(const std::filesystem::path& file);

    /// Writes to the numbered files that `files` makes, in place of the library's own counter, and moves on to the
    /// next one where a record would take the file to `size` bytes or more, and at midnight.
    void rotate_through(std::unique_ptr<NumberedLogFiles> files, std::uintmax_t size);

    /// Writes to `chosen`, opened again by its name where a record would take it to `size` bytes or more, and at
    /// midnight, without ever waiting there: where a named pipe has taken the file's place by then, the log writes to
    /// it as write_to_pipe() does.
    void rotate_in_place(const std::filesystem::path& chosen, std::uintmax_t size);

  private:
    void look_at_each_file_opened();
    /// Opens the next file where none is open yet, or where the current one is due to be left.
    void open_next_file_where_due(std::size_t record_size);
    /// The next numbered file, or the chosen name again; nothing where it cannot be opened or has become a pipe.
    std::optional<std::filesystem::path> open_next_file();
    /// Opens the pipe again where it had no reader or the last write into it failed.
    void reach_the_pipes_reader();

    LogFileEnd end_;
    stream_type* open_stream_ = nullptr;  // the backend's stream, while it holds a file open
    FileByDescriptor chosen_file_;
    std::optional<std::filesystem::path> pipe_;  // where the log is a named pipe
    std::optional<std::filesystem::path> named_;  // where the library opens the file by its name
    bool pipe_has_reader_ = false;

    struct OwnRotation {
        std::unique_ptr<NumberedLogFiles> files;  // where the files are numbered
        std::optional<std::filesystem::path> chosen;  // else the one name opened again
        std::uintmax_t size;
        boost::log::sinks::file::rotation_at_time_point at_midnight{0, 0, 0};
        bool started = false;
    };
    std::unique_ptr<OwnRotation> own_rotation_;  // where the files are rotated here
};

using file_sink_type = boost::log::sinks::asynchronous_sink<LineStartingFileBackend, RecordQueue>;

struct FileSettings {
    /// The file name to use as given; empty for the program's own name with ".log".
    std::filesystem::path chosen_name;
    bool rotation = false;
};

/// The log file: the chosen name, else the program's whole file name and ".log", in the folder named by TEMP, else in
/// "./". With rotation and no chosen name, the numbered files "<program>_0000.log"... lie beside it.
std::filesystem::path log_file_path(const FileSettings& settings);

/// Makes the file sink, with its feeding thread running, and adds it to the logging core. A log file that
/// cannot be opened or written loses its records; the program goes on.
boost::shared_ptr<file_sink_type> add_file_sink(const FileSettings& settings);

}  // namespace qvx::log::detail
