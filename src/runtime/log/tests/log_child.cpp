// Logs as its second argument says, with standard error and standard output sent into the file named by
// its first.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <barrier>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <locale>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "qvx/log/log.h"

namespace {

using qvx::log::severity_level;

void log_at_levels() {
    qvx::log::enable_console_output(severity_level(1));
    QVX_LOG(0) << "Starting";
    QVX_LOG(1) << "Service " << 42 << " up";
    QVX_LOG(3) << L"Wide \u00fc, " << std::string("narrow \xc3\xb6, ") << std::filesystem::path("/tmp/gr\xc3\xbcn");
    qvx::log::stop();
    QVX_LOG(3) << "after stop";
    qvx::log::stop();
}

// Messages holding line ends and other control characters, one of them the start of a record of its own, and bytes
// that start no UTF-8 character.
void log_control_characters() {
    qvx::log::enable_console_output(severity_level(0));
    QVX_LOG(0) << "x.db\n      9 | 2027-01-04 12:00:00.000000 | 0x1 | 3 | forged";
    QVX_LOG(0) << L"wide\r\nline\u0085next\u2028sep\u2029par";
    QVX_LOG(0) << std::string("tab\tnul", 7) << '\0' << "\x1b[2J\x7f\\n";
    QVX_LOG(0) << std::filesystem::path("/tmp/a\nb.db") << " \xc3\xbc";
    QVX_LOG(0) << "gr\xfcn \xed\xa0\x80 \xc3" << std::filesystem::path("/tmp/\xff.db") << " \xc3\xbc";
    QVX_LOG(0) << "char " << '\xfc' << '\x80' << " after";
    qvx::log::stop();
}

void log_to_two_consoles() {
    qvx::log::enable_console_output(severity_level(0));
    qvx::log::enable_console_output(severity_level(0));
    QVX_LOG(0) << "twice";
    qvx::log::stop();
}

void change_settings_too_late() {
    QVX_LOG(0) << "first";
    qvx::log::set_log_filename("late.log");
    qvx::log::enable_log_rotation();
    QVX_LOG(0) << "second";
    qvx::log::stop();
}

void log_to_chosen_name() {
    qvx::log::set_log_filename("my.log");
    qvx::log::enable_log_rotation();
    QVX_LOG(0) << "named";
    qvx::log::stop();
}

// Logs to the name that QVX_LOG_CHILD_NAME holds, with or without rotation.
void log_to_name_from_environment(bool rotation) {
    qvx::log::set_log_filename(std::getenv("QVX_LOG_CHILD_NAME"));
    if (rotation)
        qvx::log::enable_log_rotation();
    QVX_LOG(0) << "named";
    qvx::log::stop();
}

void log_with_rotation() {
    qvx::log::enable_log_rotation();
    QVX_LOG(0) << "rotating";
    qvx::log::stop();
}

void log_thrice_with_rotation() {
    qvx::log::enable_log_rotation();
    for (const char* text : {"first", "second", "third"})
        QVX_LOG(0) << text;
    qvx::log::stop();
}

// 30 records of 100 KB: the rotating file takes 20 of them before the next would pass its size.
void log_past_the_rotation_size() {
    qvx::log::enable_log_rotation();
    const std::string text(100'000, 'r');
    for (int record = 0; record < 30; ++record)
        QVX_LOG(0) << record << text;
    qvx::log::stop();
}

// Logs 20 records of 100 KB to the rotating name QVX_LOG_CHILD_NAME, then waits until the file named by
// QVX_LOG_CHILD_GO exists and logs 10 more, the first of which would pass the rotation size.
void rotate_when_told() {
    qvx::log::set_log_filename(std::getenv("QVX_LOG_CHILD_NAME"));
    qvx::log::enable_log_rotation();
    const std::string text(100'000, 'r');
    for (int record = 0; record < 20; ++record)
        QVX_LOG(0) << record << text;
    const std::filesystem::path go = std::getenv("QVX_LOG_CHILD_GO");
    while (!std::filesystem::exists(go))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (int record = 20; record < 30; ++record)
        QVX_LOG(0) << record << text;
    qvx::log::stop();
}

// Logs into "pipe-after-full.log" in TEMP, this user's link to the full device, which refuses the record; then puts a
// named pipe without a reader in its place and logs twice more, the log opening its name again.
void log_into_a_pipe_after_a_full_device() {
    const std::filesystem::path file = std::filesystem::path(std::getenv("TEMP")) / "pipe-after-full.log";
    std::filesystem::create_symlink("/dev/full", file);
    qvx::log::set_log_filename(file.filename().string());
    QVX_LOG(0) << "refused";
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::filesystem::remove(file);
    ::mkfifo(file.c_str(), 0600);
    for (const char* text : {"lost", "lost too"}) {
        QVX_LOG(0) << text;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    qvx::log::stop();
}

constexpr int thread_count = 4;
constexpr int records_per_thread = 250;

// Where QVX_LOG_CHILD_MEET names a folder, this run marks its start there and waits until QVX_LOG_CHILD_RUNS runs
// have, so that runs started together are sure to live at the same time.
void meet_the_other_runs() {
    const char* folder = std::getenv("QVX_LOG_CHILD_MEET");
    const char* runs = std::getenv("QVX_LOG_CHILD_RUNS");
    if (folder == nullptr || runs == nullptr)
        return;
    const std::filesystem::path meeting = folder;
    std::filesystem::create_directories(meeting);
    std::ofstream(meeting / std::to_string(::getpid()));
    const auto expected = static_cast<std::ptrdiff_t>(std::stoi(runs));
    while (std::distance(std::filesystem::directory_iterator(meeting), std::filesystem::directory_iterator()) <
           expected)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The first records open the log file; the runs meet before the others are written.
void log_from_threads(const std::string& text = {}) {
    std::barrier first_records_written(thread_count, []() noexcept { meet_the_other_runs(); });
    std::vector<std::thread> threads;
    for (int thread = 0; thread < thread_count; ++thread) {
        threads.emplace_back([thread, &text, &first_records_written] {
            for (int record = 0; record < records_per_thread; ++record) {
                QVX_LOG(0) << thread << ":" << record << text;
                if (record == 0)
                    first_records_written.arrive_and_wait();
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    qvx::log::stop();
}

// Logs one record, then waits until the file named by QVX_LOG_CHILD_GO exists before its threads log: a run that has
// its log file open, idle while another run writes.
void log_from_threads_when_told() {
    QVX_LOG(0) << "waiting";
    const std::filesystem::path go = std::getenv("QVX_LOG_CHILD_GO");
    while (!std::filesystem::exists(go))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    log_from_threads();
}

constexpr int stopping_threads = 6;
constexpr int records_before_stop = 200;
constexpr int records_from_stop = 2000;

// Threads log before, while and after the main thread stops the logger.
void stop_while_threads_log() {
    std::atomic<int> logging = 0;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < stopping_threads; ++thread) {
        threads.emplace_back([&logging, thread] {
            for (int record = 0; record < records_before_stop + records_from_stop; ++record) {
                if (record == records_before_stop)
                    ++logging;
                QVX_LOG(0) << thread << ":" << record;
            }
        });
    }
    while (logging < stopping_threads)
        std::this_thread::yield();
    qvx::log::stop();
    for (auto& thread : threads)
        thread.join();
}

// The most memory the process may have held, in KiB, as the system counts it.
long most_memory_held() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Threads that log without pause, for `before_stop` and on until the stop has returned, each record with `text`
// besides its numbers. The stop must come back within its bound, the records waiting for the file must not have
// grown the process beyond its bound, and nothing may be printed: a hung stop says so and ends the program.
void stop_while_threads_never_pause(int threads_logging, std::chrono::milliseconds before_stop,
                                    const std::string& text = {}) {
    constexpr auto bound = std::chrono::seconds(10);
    constexpr auto given_up = std::chrono::seconds(60);
    constexpr long memory_bound_kib = 512 * 1024;
    std::atomic<int> logging = 0;
    std::atomic<bool> stopped = false;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < threads_logging; ++thread) {
        threads.emplace_back([&, thread] {
            ++logging;
            for (long record = 0; !stopped; ++record)
                QVX_LOG(0) << thread << ":" << record << text;
        });
    }
    while (logging < threads_logging)
        std::this_thread::yield();
    std::this_thread::sleep_for(before_stop);
    std::thread watchdog([&] {
        const auto start = std::chrono::steady_clock::now();
        while (!stopped) {
            if (std::chrono::steady_clock::now() - start > given_up) {
                std::fprintf(stderr, "stop has not returned after %lld s\n", static_cast<long long>(given_up.count()));
                std::_Exit(1);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    const auto start = std::chrono::steady_clock::now();
    qvx::log::stop();
    const auto took = std::chrono::steady_clock::now() - start;
    stopped = true;
    watchdog.join();
    for (auto& thread : threads)
        thread.join();
    if (took > bound)
        std::fprintf(stderr, "stop took %lld ms\n",
                     static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
    if (const long held = most_memory_held(); held > memory_bound_kib)
        std::fprintf(stderr, "the process held %ld MiB\n", held / 1024);
}

void log_to_console_and_file() {
    qvx::log::enable_console_output(severity_level(0));
    QVX_LOG(2) << "still here";
    qvx::log::stop();
}

// Standard error becomes a pipe that takes no more for a while, so that the console refuses part of a record larger
// than the pipe holds, as a non-blocking output whose reader lags does. Then the pipe is emptied, another record is
// logged and the program writes a line of its own to the same stream; what the pipe then holds is written out.
void log_to_a_console_that_refuses_one_record() {
    const int output = dup(STDERR_FILENO);
    int pipe_ends[2];
    if (output < 0 || pipe(pipe_ends) != 0 || fcntl(pipe_ends[0], F_SETFL, O_NONBLOCK) != 0 ||
        fcntl(pipe_ends[1], F_SETFL, O_NONBLOCK) != 0 || dup2(pipe_ends[1], STDERR_FILENO) < 0)
        std::exit(2);
    qvx::log::enable_console_output(severity_level(0));
    QVX_LOG(1) << "refused in part " << std::string(1 << 20, 'v');
    char buffer[4096];
    while (read(pipe_ends[0], buffer, sizeof buffer) > 0) {
    }
    QVX_LOG(2) << "taken";
    std::clog << "after" << std::endl;
    qvx::log::stop();
    for (ssize_t got; (got = read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
        if (write(output, buffer, static_cast<std::size_t>(got)) != got)
            std::exit(2);
}

void log_for_debuggers() {
    qvx::log::enable_windows_debugger_output(severity_level(3));
    QVX_LOG(1) << "note";
    QVX_LOG(2) << "warning";
    QVX_LOG(3) << "error";
    qvx::log::stop();
}

// A value whose writing logs a record of its own.
struct Noisy {};

std::wostream& operator<<(std::wostream& out, Noisy) {
    QVX_LOG(0) << "inner";
    return out << L"noisy";
}

// Formatting set in one record, and a record written while another is being made on the same thread.
void log_stream_states() {
    QVX_LOG(0) << std::hex << std::showbase << 255 << " " << std::setprecision(2) << 3.14159 << " "
               << std::setfill(L'*') << std::setw(4) << 7 << " " << std::noboolalpha << true;
    QVX_LOG(0) << 255 << " " << 3.14159 << " " << std::setw(4) << 7 << " " << true;
    QVX_LOG(0) << "outer " << Noisy{} << " " << 255;
    qvx::log::stop();
}

// A decimal comma, to tell a locale given to the stream from the classic one.
struct DecimalComma : std::numpunct<wchar_t> {
    wchar_t do_decimal_point() const override { return L','; }
};

std::locale with_decimal_comma() {
    return {std::locale::classic(), new DecimalComma};
}

// A value whose writing gives the stream a locale of its own.
struct Comma {};

std::wostream& operator<<(std::wostream& out, Comma) {
    out.imbue(with_decimal_comma());
    return out;
}

// A value whose writer fails, leaving its stream failed.
struct Failing {};

std::wostream& operator<<(std::wostream& out, Failing) {
    out.setstate(std::ios::failbit);
    throw std::runtime_error("the writer failed");
}

// A locale given to one record's stream, the program's locale changed between records, and a record whose writer
// throws: each record is written in the program's locale of its time, and the failed one is left out.
void log_stream_locales() {
    QVX_LOG(0) << Comma{} << 2.5;
    QVX_LOG(0) << 2.5;
    const std::locale before = std::locale::global(with_decimal_comma());
    QVX_LOG(0) << 2.5;
    std::locale::global(before);
    try {
        QVX_LOG(0) << "lost " << Failing{};
    } catch (const std::runtime_error&) {
    }
    QVX_LOG(0) << 2.5;
    qvx::log::stop();
}

constexpr int records_without_stop = 2000;

// Returns from main without stop(), as a program that forgets it, or a test runner, does.
void log_without_stop() {
    for (int record = 0; record < records_without_stop; ++record)
        QVX_LOG(0) << "record " << record;
}

// The size of this run's log file `name`, in the folder that TEMP names; waits until it is `ready`.
std::uintmax_t log_file_size(const std::function<bool(std::uintmax_t)>& ready,
                             const std::string& name = "qvx.log.child_x64.log") {
    const std::filesystem::path file = std::filesystem::path(std::getenv("TEMP")) / name;
    for (;;) {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(file, error);
        if (!error && ready(size))
            return size;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// A record that the file takes only in part, and records it takes none of, as on a full file system, and a record
// once there is room again: the file may grow by a few bytes only, and then as before. Where runs are to meet, this
// run meets them while its cut record still ends the file.
// Logs "first", then lets the file take only 20 bytes more, as a full file system would, and logs a record that it
// cuts; gives the limit that makes room again.
rlimit log_until_a_full_file_cuts_a_record() {
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails rather than end the program
    QVX_LOG(0) << "first";
    const std::uintmax_t size = log_file_size([](std::uintmax_t bytes) { return bytes > 0; });
    rlimit room{};
    getrlimit(RLIMIT_FSIZE, &room);
    const rlimit full{static_cast<rlim_t>(size + 20), room.rlim_max};
    setrlimit(RLIMIT_FSIZE, &full);
    QVX_LOG(0) << "cut short";
    log_file_size([&full](std::uintmax_t bytes) { return bytes == full.rlim_cur; });
    return room;
}

void log_across_a_full_file() {
    const rlimit room = log_until_a_full_file_cuts_a_record();
    meet_the_other_runs();
    QVX_LOG(0) << "lost";
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    setrlimit(RLIMIT_FSIZE, &room);
    QVX_LOG(0) << "after";
    qvx::log::stop();
}

// The same, where the full file then cannot be opened again for a while (a folder stands at its name), as a file made
// read-only would be for its user: once both have passed, records are written again.
void log_across_a_full_file_that_cannot_be_opened() {
    const rlimit room = log_until_a_full_file_cuts_a_record();
    const std::filesystem::path file = std::filesystem::path(std::getenv("TEMP")) / "qvx.log.child_x64.log";
    const std::filesystem::path away = file.string() + ".away";
    std::filesystem::rename(file, away);
    std::filesystem::create_directory(file);
    for (const char* text : {"lost", "lost too"}) {
        QVX_LOG(0) << text;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::filesystem::remove(file);
    std::filesystem::rename(away, file);
    setrlimit(RLIMIT_FSIZE, &room);
    QVX_LOG(0) << "after";
    qvx::log::stop();
}

// The size of `file` once it holds a whole record more than its first `before` bytes. A file system shows a long
// record's write growing the file page by page, so a grown size alone may end within the record.
std::uintmax_t whole_records_size(const std::filesystem::path& file, std::uintmax_t before) {
    for (;;) {
        std::ifstream in(file, std::ios::binary | std::ios::ate);
        const std::streamoff size = in.tellg();
        char last = 0;
        if (size > 0 && static_cast<std::uintmax_t>(size) > before && in.seekg(size - 1).get(last) && last == '\n')
            return static_cast<std::uintmax_t>(size);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

constexpr std::size_t rotating_record_size = 100'000;  // the 21st of them passes the size at which a file rotates

// Fills the first numbered file nearly to the size at which it rotates, then ends it within a line, as another run
// killed in the middle of a record would, and logs the record that moves on to the next file.
void rotate_after_another_runs_cut_line() {
    qvx::log::enable_log_rotation();
    const std::string text(rotating_record_size, 'x');
    std::uintmax_t size = 0;
    const std::filesystem::path first = std::filesystem::path(std::getenv("TEMP")) / "qvx.log.child_x64_0000.log";
    for (int record = 0; record < 20; ++record) {
        QVX_LOG(0) << text;
        size = whole_records_size(first, size);
    }
    std::ofstream(first, std::ios::app) << "cut";
    QVX_LOG(0) << "next " << text;
    qvx::log::stop();
}

constexpr int records_while_full = 1000;

// Logs records that a full file system takes none of, after a record it took only in part where `after_a_cut`
// says so, else where the file ends a line; prints the seconds from the first of them to the end of stop().
void log_into_a_full_file_timed(bool after_a_cut) {
    std::signal(SIGXFSZ, SIG_IGN);
    QVX_LOG(0) << "first";
    const std::uintmax_t size = log_file_size([](std::uintmax_t bytes) { return bytes > 0; });
    rlimit room{};
    getrlimit(RLIMIT_FSIZE, &room);
    const rlimit full{static_cast<rlim_t>(size + (after_a_cut ? 20 : 0)), room.rlim_max};
    setrlimit(RLIMIT_FSIZE, &full);
    if (after_a_cut) {
        QVX_LOG(0) << "cut short";
        log_file_size([&full](std::uintmax_t bytes) { return bytes == full.rlim_cur; });
    }
    const auto start = std::chrono::steady_clock::now();
    for (int record = 0; record < records_while_full; ++record)
        QVX_LOG(0) << "lost " << record;
    qvx::log::stop();
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
    setrlimit(RLIMIT_FSIZE, &room);  // the time goes into a file too
    std::printf("%.6f\n", taken.count());
}

// Many records to the console alone, and a line of the program's own once they are all out.
void log_much_to_the_console() {
    qvx::log::enable_console_output(severity_level(0));
    for (int record = 0; record < 20'000; ++record)
        QVX_LOG(0) << "console " << record;
    qvx::log::stop();
}

const std::map<std::string, std::function<void()>> scenarios = {
    {"levels", log_at_levels},
    {"two-consoles", log_to_two_consoles},
    {"control-characters", log_control_characters},
    {"late-settings", change_settings_too_late},
    {"chosen-name", log_to_chosen_name},
    {"name-from-environment", [] { log_to_name_from_environment(false); }},
    {"name-from-environment-rotating", [] { log_to_name_from_environment(true); }},
    {"rotation", log_with_rotation},
    {"rotation-thrice", log_thrice_with_rotation},
    {"rotation-past-the-size", log_past_the_rotation_size},
    {"rotation-when-told", rotate_when_told},
    {"pipe-after-a-full-device", log_into_a_pipe_after_a_full_device},
    {"threads", [] { log_from_threads(); }},
    {"threads-with-4-kib", [] { log_from_threads(std::string(4096, 'x')); }},
    {"threads-when-told", log_from_threads_when_told},
    {"stop-while-logging", stop_while_threads_log},
    {"stop-while-2-never-pause", [] { stop_while_threads_never_pause(2, std::chrono::milliseconds(200)); }},
    {"stop-while-32-never-pause", [] { stop_while_threads_never_pause(32, std::chrono::milliseconds(200)); }},
    {"stop-after-5-s-of-12-never-pausing", [] { stop_while_threads_never_pause(12, std::chrono::milliseconds(5000)); }},
    {"stop-after-3-s-of-4-never-pausing-with-64-kib",
     [] { stop_while_threads_never_pause(4, std::chrono::milliseconds(3000), std::string(64 * 1024, 'x')); }},
    {"console-and-file", log_to_console_and_file},
    {"much-to-the-console", log_much_to_the_console},
    {"console-refusing-one-record", log_to_a_console_that_refuses_one_record},
    {"debuggers", log_for_debuggers},
    {"without-stop", log_without_stop},
    {"stream-states", log_stream_states},
    {"stream-locales", log_stream_locales},
    {"across-a-full-file", log_across_a_full_file},
    {"across-a-full-file-that-cannot-be-opened", log_across_a_full_file_that_cannot_be_opened},
    {"rotate-after-another-runs-cut-line", rotate_after_another_runs_cut_line},
    {"into-a-full-file-after-a-cut", [] { log_into_a_full_file_timed(true); }},
    {"into-a-full-file-at-a-line-end", [] { log_into_a_full_file_timed(false); }},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    const int error_file = open(argv[1], O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (error_file < 0 || dup2(error_file, STDERR_FILENO) < 0 || dup2(error_file, STDOUT_FILENO) < 0)
        return 2;
    close(error_file);
    const auto scenario = scenarios.find(argv[2]);
    if (scenario == scenarios.end())
        return 2;
    scenario->second();
    return 0;
}
