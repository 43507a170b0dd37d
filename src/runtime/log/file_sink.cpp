#include "file_sink.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <boost/log/core/core.hpp>
#include <boost/log/sinks/text_file_backend.hpp>
#include <boost/log/utility/exception_handler.hpp>
#include <boost/make_shared.hpp>
#include <cerrno>
#include <chrono>
#include <exception>
#include <ios>
#include <limits>
#include <streambuf>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "own_entry.h"
#include "qvx/os/broken_pipe.h"
#include "qvx/os/paths.h"
#include "qvx/os/shared_folder_file.h"
#include "record_layout.h"

namespace qvx::log::detail {
namespace {

namespace keywords = boost::log::keywords;
namespace sinks = boost::log::sinks;

// A rotating log file moves on to the next number at this size, a little under 2 MiB.
constexpr std::uintmax_t rotation_size = 2'062'336;

// The whole file name is kept: "quorvex.model.server_26_x64" logs to "quorvex.model.server_26_x64.log".
std::string default_file_name() {
    return qvx::os::executable_path().filename().string() + ".log";
}

// Whether `file` is a regular file or nothing at all, a link followed.
bool is_regular_or_missing(const std::filesystem::path& file) {
    struct stat status {};
    return ::stat(file.c_str(), &status) != 0 || S_ISREG(status.st_mode);
}

bool is_pipe(const std::filesystem::path& file) {
    struct stat status {};
    return ::stat(file.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
}

// How long a run waits for its shared lock on the log file while another holds the file alone. Another run holds it
// only while it empties the file, a moment; a program that holds it longer gets the records written without the lock.
constexpr auto shared_lock_patience = std::chrono::seconds(2);

// Takes the shared lock on the log file open as `descriptor`. Where another run is emptying the file at this moment,
// it is taken once that run has done so: without it, a run started later would empty the file under this one.
void hold_shared_lock(int descriptor) {
    const auto deadline = std::chrono::steady_clock::now() + shared_lock_patience;
    while (::flock(descriptor, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Another run of the same program (a second server of the same user) may be writing the same log file. Each run
// holds a shared lock on it while it lives, and empties it only where it finds no other holder; every record goes
// to the file's end in one write, so the records of two runs follow one another whole. The lock's descriptor stays
// open for the life of the process, as the log file does.
void empty_unless_another_run_writes(const std::filesystem::path& file) {
    // Nothing is opened of a pipe: a writer closed again would tell its reader that the log has ended.
    if (!is_regular_or_missing(file))
        return;
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return;
    }
    if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
        // Where it cannot be emptied, the records follow those of the last run.
        [[maybe_unused]] const int emptied = ::ftruncate(descriptor, 0);
    }
    hold_shared_lock(descriptor);
}

// Where records go that no log file can take.
constexpr const char* nowhere = "/dev/null";

// The logging library reads a "%" in a file name as the start of a placeholder of its own, and takes a name without
// a placeholder as it stands, "%%" included: a name that holds "%" cannot be written for it, and such a file is opened
// here instead.
boost::shared_ptr<LineStartingFileBackend> plain_backend(const std::filesystem::path& file) {
    empty_unless_another_run_writes(file);
    auto backend = boost::make_shared<LineStartingFileBackend>(
        keywords::file_name = file.string(), keywords::open_mode = std::ios_base::out | std::ios_base::app,
        keywords::auto_flush = true, keywords::enable_final_rotation = true,
        keywords::auto_newline_mode = sinks::auto_newline_mode::insert_if_missing);
    if (is_pipe(file))
        backend->write_to_pipe(file);
    else if (holds_placeholder_sign(file))
        backend->write_to(file);
    else
        backend->open_by_name(file);
    return backend;
}

// A chosen name, which holds no counter, is passed as `chosen`; its file is opened again under the same name and stays
// where it is.
boost::shared_ptr<LineStartingFileBackend> rotating_chosen_backend(const std::filesystem::path& chosen) {
    auto backend = boost::make_shared<LineStartingFileBackend>(
        keywords::file_name = nowhere, keywords::open_mode = std::ios_base::out | std::ios_base::app,
        keywords::auto_flush = true, keywords::enable_final_rotation = true,
        keywords::auto_newline_mode = sinks::auto_newline_mode::insert_if_missing);
    if (is_pipe(chosen))
        backend->write_to_pipe(chosen);
    else
        backend->rotate_in_place(chosen, rotation_size);
    return backend;
}

// The program's own numbered files in `folder`, "<program>_0000.log" and on. They are numbered here rather than by the
// library: its counter would read a "%" in the program's name as a placeholder, and it opens each numbered file
// without looking whose entry stands at the name.
boost::shared_ptr<LineStartingFileBackend> rotating_numbered_backend(const std::filesystem::path& folder) {
    auto backend = boost::make_shared<LineStartingFileBackend>(
        keywords::file_name = nowhere, keywords::open_mode = std::ios_base::out | std::ios_base::app,
        keywords::auto_flush = true, keywords::enable_final_rotation = true,
        keywords::auto_newline_mode = sinks::auto_newline_mode::insert_if_missing);
    const std::string program = qvx::os::executable_path().filename().string();
    backend->rotate_through(std::make_unique<NumberedLogFiles>(folder, program), rotation_size);
    return backend;
}

// The record with its line end, which the file then takes in one write: a line end that the backend put after a long
// record would be a write of its own, and another run's record could come between the two. A record that could not
// be formatted whole still gets its line end from the backend.
void write_line(const boost::log::record_view& record, boost::log::formatting_ostream& out) {
    write_record(record, out);
    out << '\n';
}

// The file that the log named `wanted` is written to. The log folder may be shared with other users (TEMP set
// to the system's temporary folder): one of them may have put a link there beforehand that leads to a file of
// this user's, which the log would empty, or a file, pipe or folder of their own. Such an entry stays untouched
// and the log goes to a new owner-only file beside it ("tool-1a2B3c.log"). This user's own entries are taken as
// they are, a link of theirs followed where it leads, and one that cannot be written loses the records as before.
std::filesystem::path file_to_write(const std::filesystem::path& wanted) {
    if (is_this_users_to_write(wanted))
        return wanted;
    try {
        return qvx::os::write_new_beside(wanted, {});
    } catch (const std::exception&) {
        return nowhere;  // the records are lost, as where the log file cannot be written
    }
}

// Empties what `buffer` still holds to write, without writing it.
void drop_what_is_held(std::streambuf& buffer) {
    struct Access : std::streambuf {
        static void empty(std::streambuf& held) {
            (held.*&Access::setp)((held.*&Access::pbase)(), (held.*&Access::epptr)());
        }
    };
    Access::empty(buffer);
}

}  // namespace

// The record lock is held from the look at the file's end until the record has gone out, so that no other run's
// record comes in between: two runs finding the same cut line would otherwise both end it, and leave an empty line.
// A file that is not open yet, or that failed to take the last record whole, is opened first, and looked at then. The
// line end that ends another run's cut line waits in the stream's buffer and goes out in the record's write; where
// the record moves on to the next numbered file, it goes into the file whose line it ends.
void LineStartingFileBackend::consume(const boost::log::record_view& record, const string_type& line) {
    const bool opens_by_name = !pipe_ && named_ && (open_stream_ == nullptr || !open_stream_->good());
    if (opens_by_name && is_pipe(*named_))
        write_to_pipe(*named_);
    std::optional<qvx::os::BrokenPipeHeldOff> held_off;
    if (pipe_) {
        held_off.emplace();
        reach_the_pipes_reader();
    }
    const LogFileEnd::Turn turn(end_);
    const bool ends_a_cut_line = open_stream_ != nullptr && open_stream_->good() && end_.stays_within_a_line();
    if (ends_a_cut_line)
        *open_stream_ << '\n';
    open_next_file_where_due(line.size());
    if (pipe_ && !held_off)
        held_off.emplace();  // a pipe that took the place of a rotating log's file
    text_file_backend::consume(record, line);
    // A record the file refused is lost, as a full file system refuses it, rather than go out with a later one: the
    // line end before it was chosen by the file's end as it stood now, and another run may end that line meanwhile.
    if (open_stream_ != nullptr && !open_stream_->good())
        drop_what_is_held(*open_stream_->rdbuf());
    end_.wrote(line.size() + (ends_a_cut_line ? 1 : 0));
}

void LineStartingFileBackend::write_to(const std::filesystem::path& file) {
    set_file_name_pattern(chosen_file_.open(file));
}

void LineStartingFileBackend::open_by_name(const std::filesystem::path& file) { named_ = file; }

// A pipe is never rotated: the library would open it again by its name, waiting for a reader, and a pipe holds no
// size to keep small.
void LineStartingFileBackend::write_to_pipe(const std::filesystem::path& pipe) {
    pipe_ = pipe;
    set_rotation_size(std::numeric_limits<std::uintmax_t>::max());
    set_time_based_rotation(time_based_rotation_predicate());
    reach_the_pipes_reader();
}

// The pipe is opened here, without waiting: the library would wait for a reader, at its first record and again after
// a write the pipe refused, and hold up every record after it.
void LineStartingFileBackend::reach_the_pipes_reader() {
    if (pipe_has_reader_ && (open_stream_ == nullptr || open_stream_->good()))
        return;
    const std::filesystem::path name = chosen_file_.open(*pipe_);
    pipe_has_reader_ = name != nowhere;
    set_file_name_pattern(name);
    if (open_stream_ != nullptr)
        rotate_file();
}

void LineStartingFileBackend::rotate_through(std::unique_ptr<NumberedLogFiles> files, std::uintmax_t size) {
    own_rotation_ = std::make_unique<OwnRotation>();
    own_rotation_->files = std::move(files);
    own_rotation_->size = size;
}

// The library would open the chosen name again itself, waiting at a pipe put there meanwhile until a reader came.
void LineStartingFileBackend::rotate_in_place(const std::filesystem::path& chosen, std::uintmax_t size) {
    own_rotation_ = std::make_unique<OwnRotation>();
    own_rotation_->chosen = chosen;
    own_rotation_->size = size;
}

// The same rule as the library's own rotation: the record that would take the file to the size goes to the next.
void LineStartingFileBackend::open_next_file_where_due(std::size_t record_size) {
    if (!own_rotation_)
        return;
    OwnRotation& rotation = *own_rotation_;
    const bool open = open_stream_ != nullptr;
    // Asked at every record, the first included: the predicate counts the days from the first time it is asked.
    const bool past_midnight = rotation.at_midnight();
    const bool due =
        !rotation.started || past_midnight ||
        (open && static_cast<std::uintmax_t>(std::max<std::streamoff>(open_stream_->tellp(), 0)) + record_size >=
                     rotation.size);
    if (!due)
        return;
    if (open)
        rotate_file();  // what the stream still holds goes into the file it belongs to
    // Where the file cannot be opened, this record is lost, and the next one tries again.
    const auto name = open_next_file();
    if (pipe_)
        return;
    set_file_name_pattern(name ? *name : std::filesystem::path(nowhere));
    rotation.started = name.has_value();
}

std::optional<std::filesystem::path> LineStartingFileBackend::open_next_file() {
    if (own_rotation_->files)
        return own_rotation_->files->open_next();
    const std::filesystem::path chosen = *own_rotation_->chosen;
    if (is_pipe(chosen)) {
        own_rotation_.reset();
        write_to_pipe(chosen);
        return std::nullopt;
    }
    const std::filesystem::path name = chosen_file_.open(chosen);
    if (name == nowhere)
        return std::nullopt;
    return name;
}

void LineStartingFileBackend::look_at_each_file_opened() {
    // A line end for a file that is closed would fail the stream, and the library would then open none again.
    set_close_handler([this](stream_type&) { open_stream_ = nullptr; });
    set_open_handler([this](stream_type& stream) {
        open_stream_ = &stream;
        end_.look_at(get_current_file_name().string());
        if (end_.stays_within_a_line()) {
            stream << '\n';
            end_.wrote(1);
        }
    });
}

std::filesystem::path log_file_path(const FileSettings& settings) {
    if (!settings.chosen_name.empty())
        return qvx::os::temporary_folder() / settings.chosen_name;
    return qvx::os::temporary_folder() / default_file_name();
}

boost::shared_ptr<file_sink_type> add_file_sink(const FileSettings& settings) {
    const auto file = log_file_path(settings);
    const std::filesystem::path chosen = settings.chosen_name.empty() ? std::filesystem::path() : file;
    auto backend = !settings.rotation ? plain_backend(file_to_write(file))
                   : chosen.empty()   ? rotating_numbered_backend(file.parent_path())
                                      : rotating_chosen_backend(file_to_write(chosen));
    auto sink = boost::make_shared<file_sink_type>(backend);
    sink->set_formatter(&write_line);
    sink->set_exception_handler(boost::log::make_exception_suppressor());
    boost::log::core::get()->add_sink(sink);
    return sink;
}

}  // namespace qvx::log::detail
