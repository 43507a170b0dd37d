/*
 * Puts files, locks, logs and databases into the states a test needs, and reads back what other
 * programs left. The guard objects change a file's flag or mode as they are made and undo on
 * destruction just what they managed to change. The log functions share one way of splitting a
 * record, and those that wait read the log again from its start until a record passes. The
 * database helpers either run python3 or sqlite3 as a separate process or write the journal's
 * bytes themselves.
 */
#include "test_files.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <linux/fs.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <utility>

namespace qvx::testing {

void make_backslash_twins(const std::filesystem::path& folder, const std::string& name) {
    std::filesystem::create_directories(folder / "x");
    // A backslash is an ordinary character of a name on Linux: for "a.txt" the first path is a
    // single file "x\a.txt" in the folder, the second "a.txt" inside "x". ofstream makes no
    // folders, so "x" has to be there already.
    for (const std::filesystem::path& file : {folder / ("x\\" + name), folder / "x" / name})
        std::ofstream(file).close();
}

std::filesystem::path fresh_folder(const std::string& name) {
    const auto folder = std::filesystem::temp_directory_path() / name;
    // The same name gives the same path on each call, so what an earlier run left is removed, and
    // two tests that run at once must not share a name.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

namespace {

// Sets or clears an attribute flag of the file or folder, such as FS_IMMUTABLE_FL; false where this user may not
// or its file system has none.
bool set_flag(const std::filesystem::path& path, int flag, bool set) {
    // Reading is enough to change flags, and a file already immutable or append-only still opens
    // this way, which clearing the flag needs. O_NONBLOCK keeps the open from waiting on a named
    // pipe.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return false;
    int flags = 0;
    // The second call replaces the whole set of flags, so the present ones are read first and only
    // the asked bit changes.
    bool done = ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = set ? flags | flag : flags & ~flag;
        done = ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(descriptor);
    return done;
}

bool set_immutable(const std::filesystem::path& path, bool immutable) {
    return set_flag(path, FS_IMMUTABLE_FL, immutable);
}

}  // namespace

ReadOnlyFile::ReadOnlyFile(std::filesystem::path path) : path_(std::move(path)) {
    immutable_ = set_immutable(path_, true);
    struct stat status {};
    // The mode is touched only where the flag could not be set. stat comes before chmod in the
    // condition, so the mode saved is the one from before the change.
    mode_kept_ =
        !immutable_ && ::geteuid() != 0 && ::stat(path_.c_str(), &status) == 0 && ::chmod(path_.c_str(), 0400) == 0;
    // st_mode holds the file's type too: 0100644 & 07777 leaves 0644, which chmod can put back.
    // Where stat was skipped this is 0, and the destructor then does not use it.
    mode_ = status.st_mode & 07777;
}

ReadOnlyFile::~ReadOnlyFile() {
    if (immutable_)
        set_immutable(path_, false);
    if (mode_kept_)
        ::chmod(path_.c_str(), mode_);
}

// path_ is declared before kept_, so it is filled by the time set_flag reads it.
AppendOnly::AppendOnly(std::filesystem::path path)
    : path_(std::move(path)), kept_(set_flag(path_, FS_APPEND_FL, true)) {}

AppendOnly::~AppendOnly() {
    if (kept_)
        set_flag(path_, FS_APPEND_FL, false);
}

bool byte_locked_by_another_process(const std::filesystem::path& path, off_t offset) {
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        return false;
    }
    struct flock probe {};
    // A write lock conflicts with read locks and write locks alike, so asking for one finds
    // either. F_GETLK takes no lock: it overwrites the probe with a lock in the way, or sets its
    // type to F_UNLCK where there is none.
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = offset;
    probe.l_len = 1;
    const bool asked = ::fcntl(file, F_GETLK, &probe) == 0;
    ::close(file);
    return asked && probe.l_type != F_UNLCK;
}

bool run_bound_by_permissions(const std::function<void()>& body) {
    bool bound = false;
    // Capabilities belong to the thread that sets them, so the rest of the program keeps its rights.
    std::thread([&] {
        // Process id 0 means the calling thread. This version of the call passes each set of
        // rights as two 32-bit words, and the three rights dropped here have the numbers 1 to 3,
        // all in the first word.
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        std::array<__user_cap_data_struct, _LINUX_CAPABILITY_U32S_3> rights{};
        if (::syscall(SYS_capget, &header, rights.data()) != 0)
            return;
        rights[0].effective &= ~((1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH) | (1U << CAP_FOWNER));
        if (::syscall(SYS_capset, &header, rights.data()) != 0)
            return;
        bound = true;
        // An exception must not leave `body`, since one that escapes a thread's function ends the
        // program.
        body();
    }).join();
    return bound;
}

std::filesystem::path log_file(const std::string& program) {
    // Read at each call, so a change of TEMP takes effect at once; an empty value counts as unset.
    const char* temp = std::getenv("TEMP");
    return (temp != nullptr && *temp != '\0' ? std::filesystem::path(temp) : std::filesystem::current_path()) /
           (program + ".log");
}

namespace {

// A record reads "line | time | thread | level | message".
constexpr std::string_view field_separator = " | ";

// The record's fields from the `first`th on (0 the line number); empty where it has fewer.
std::string_view fields_from(std::string_view record, int first) {
    // From "7 | noon | 12 | 3 | a | b", 3 gives "3 | a | b" and 4 gives "a | b", so a message
    // keeps separators of its own. The result points into the record's text and must not outlive
    // it.
    for (int field = 0; field < first; ++field) {
        const auto separator = record.find(field_separator);
        if (separator == std::string_view::npos) {
            return {};
        }
        record.remove_prefix(separator + field_separator.size());
    }
    return record;
}

std::string_view message_of(std::string_view record) {
    return fields_from(record, 4);
}

// The level field, read by its place: a message may hold " | 3 | " too.
bool is_error_record(std::string_view record) {
    // The separator belongs to the prefix, so a level such as "31" does not pass.
    return fields_from(record, 3).starts_with("3" + std::string(field_separator));
}

// True once a record of the log passes `wanted`; false when none does within 10 s.
template <typename Wanted>
bool wait_for_record(const std::string& program, Wanted wanted) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The log is read at least once, and a file not there yet just yields no lines. Opening it
    // anew each time also sees a line whole that was half written before. Records from before the
    // call count too.
    do {
        std::ifstream log(log_file(program));
        for (std::string line; std::getline(log, line);) {
            if (wanted(line)) {
                return true;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

}  // namespace

bool logged_error(const std::string& program, const std::string& text) {
    return wait_for_record(program, [&](const std::string& line) {
        return is_error_record(line) && message_of(line).find(text) != std::string_view::npos;
    });
}

bool logged(const std::string& program, const std::string& text) {
    return wait_for_record(
        program, [&](const std::string& line) { return message_of(line).find(text) != std::string_view::npos; });
}

std::vector<std::string> logged_messages(const std::string& program, const std::string& text) {
    std::vector<std::string> messages;
    std::ifstream log(log_file(program));
    for (std::string line; std::getline(log, line);) {
        if (const std::string_view message = message_of(line); message.find(text) != std::string_view::npos) {
            // The view points into `line`, which the next getline overwrites, so the text is
            // copied.
            messages.emplace_back(message);
        }
    }
    return messages;
}

namespace {

void append_word(std::string& bytes, std::uint32_t word) {
    // The highest byte goes first, whatever this machine's own order: 512 becomes 00 02 00 after a
    // leading 00.
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char>((word >> shift) & 0xff);
}

}  // namespace

void leave_journal_naming(const std::filesystem::path& database, const std::string& super_journal) {
    const std::string magic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    constexpr std::uint32_t sector = 512;
    std::ifstream file(database, std::ios::binary);
    char size_bytes[2] = {};
    file.seekg(16);
    file.read(size_bytes, 2);
    // char may be signed, so a byte goes through unsigned char before it is widened. The bytes 10
    // 00 then give 0x10 << 8 | 0 = 4096, and a file of 12288 bytes has 3 pages. The database must
    // already hold pages, for the size is a divisor below.
    const auto byte = [](char value) { return static_cast<std::uint32_t>(static_cast<unsigned char>(value)); };
    const std::uint32_t page_size = byte(size_bytes[0]) << 8 | byte(size_bytes[1]);
    const auto pages = static_cast<std::uint32_t>(std::filesystem::file_size(database) / page_size);
    // The header: no page to put back, the database's size in pages, the sector and the page size.
    std::string journal = magic;
    for (const std::uint32_t word : {0U, 0x1234567U, pages, sector, page_size})
        append_word(journal, word);
    // The magic and five words take 8 + 20 = 28 bytes; zeros fill the rest, so that what follows
    // starts at byte 512.
    journal.resize(sector, '\0');
    // One sector on, the pending-byte page's number, which ends the pages, then the name, its length, its checksum
    // (its bytes added as signed characters) and the magic again.
    append_word(journal, 0x40000000 / page_size + 1);
    journal += super_journal;
    // A byte above 0x7f lowers the sum: 0xc3 counts as -61, and the unsigned sum wraps as needed.
    std::uint32_t sum = 0;
    for (const char name_byte : super_journal)
        sum += static_cast<std::uint32_t>(static_cast<signed char>(name_byte));
    append_word(journal, static_cast<std::uint32_t>(super_journal.size()));
    append_word(journal, sum);
    journal += magic;
    std::ofstream(database.string() + "-journal", std::ios::binary) << journal;
}

// Both arguments are pasted into single-quoted Python strings, so neither may hold a single quote
// or a line break, and a backslash starts an escape. With isolation_level=None Python opens no
// transaction itself: a BEGIN in `statements` without its COMMIT is the unfinished commit.
bool leave_in_sqlite_log(const std::filesystem::path& file, const std::string& statements) {
    // A small cache spills the pages of an unfinished commit into the log.
    std::string writer =
        "import os, signal, sqlite3\n"
        "c = sqlite3.connect('" +
        file.string() +
        "', isolation_level=None)\n"
        "c.execute('PRAGMA journal_mode = wal')\n"
        "c.execute('PRAGMA cache_size = 1')\n"
        "c.executescript('" +
        statements +
        "')\n"
        "os.kill(os.getpid(), signal.SIGKILL)\n";
    std::string program = "python3";
    std::string option = "-c";
    char* const arguments[] = {program.data(), option.data(), writer.data(), nullptr};
    pid_t child = -1;
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments, environ) != 0) {
        return false;
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The kill is the script's last step, so an end by SIGKILL shows that the statements ran. A
    // normal close of the last connection would have moved the log into the database and deleted
    // it.
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL && std::filesystem::exists(file.string() + "-wal");
}

std::string sqlite3_output(const std::filesystem::path& file, const std::string& sql) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) {
        throw std::runtime_error("no pipe");
    }
    // Spawned, not forked: a child forked from a program with threads may hang on a lock that one of them held.
    std::string program = "sqlite3";
    std::string batch = "-batch";
    std::string name = file.string();
    std::string statements = sql;
    char* const arguments[] = {program.data(), batch.data(), name.data(), statements.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in this order: standard output must become the pipe's write end before that
    // end's old number is closed. Errors still go to the test program's own standard error.
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[1]);
    pid_t child = -1;
    const int spawned = posix_spawnp(&child, program.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    // While this process held a write end, the read loop below would never meet the end of the
    // output.
    close(pipe_ends[1]);
    if (spawned != 0) {
        close(pipe_ends[0]);
        throw std::runtime_error("cannot start sqlite3");
    }
    std::string output;
    std::array<char, 4096> buffer{};
    // The output is read to its end before the wait: a child that fills the pipe stops in its
    // write, and would never end if nobody read.
    for (ssize_t count; (count = read(pipe_ends[0], buffer.data(), buffer.size())) > 0;) {
        output.append(buffer.data(), static_cast<std::size_t>(count));
    }
    close(pipe_ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("sqlite3 failed on: " + sql);
    }
    return output;
}

int bound_socket(const std::filesystem::path& path) {
    // O_PATH gives a descriptor that only names the folder, so no right to read the folder is
    // needed.
    const int folder = ::open(path.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return -1;
    // With descriptor 5 and the name "s.sock" this is "/proc/self/fd/5/s.sock", 22 bytes however
    // deep the folder lies.
    const std::string through_folder = "/proc/self/fd/" + std::to_string(folder) + "/" + path.filename().string();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const int listener = through_folder.size() < sizeof address.sun_path ? ::socket(AF_UNIX, SOCK_STREAM, 0) : -1;
    through_folder.copy(address.sun_path, through_folder.size());
    // The path is resolved during bind, so the folder's descriptor can go right after. bind fails
    // where the name is already taken. The socket does not listen yet; that is left to the caller.
    const bool bound =
        listener >= 0 && ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(folder);
    if (!bound && listener >= 0)
        ::close(listener);
    return bound ? listener : -1;
}

void kill_while_made(const std::filesystem::path& file, std::chrono::microseconds delay,
                     const std::function<void()>& open, const std::function<void()>& kill) {
    std::thread opener([&] {
        try {
            open();
        } catch (const std::runtime_error&) {
            // the connection went with the server
        }
    });
    // Yielding instead of sleeping lets `delay` count from close to the moment the file appears. A
    // file left from before would end the loop at once, so it must be absent at the call.
    while (!std::filesystem::exists(file)) {
        std::this_thread::yield();
    }
    std::this_thread::sleep_for(delay);
    kill();
    opener.join();
}

}  // namespace qvx::testing
