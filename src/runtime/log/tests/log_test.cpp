// Runs a program that logs, and reads its log file and standard error.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <test_child.h>
#include <unistd.h>
#include <watchdog.h>

#include <algorithm>
#include <boost/regex.hpp>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "qvx/log/model_server_log.h"
#include "qvx/os/paths.h"
#include "qvx/os/process.h"

namespace {

namespace fs = std::filesystem;
using ::testing::AnyOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::MatchesRegex;
using ::testing::Pair;
using ::testing::SizeIs;
using ::testing::StartsWith;

const fs::path child_program = QVX_LOG_CHILD;
const fs::path child_at_midnight_program = QVX_LOG_CHILD_AT_MIDNIGHT;
const std::string child_log_name = "qvx.log.child_x64.log";

std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What the pipe end `reader`, opened without blocking, gives until what it gave has `enough`.
std::string read_until(int reader, const std::function<bool(const std::string&)>& enough) {
    std::string read;
    char buffer[65536];
    while (!enough(read)) {
        const ssize_t got = ::read(reader, buffer, sizeof buffer);
        if (got > 0)
            read.append(buffer, static_cast<std::size_t>(got));
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return read;
}

// Splits at "\n"; the text must end in one.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    EXPECT_EQ(start, text.size()) << "text after the last line end";
    return lines;
}

class LogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::path(std::getenv("TEMP")) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "temp");
    }

    // Empties the folder TEMP names and lets every user write there, as in the system's temporary folder.
    void make_temp_folder_shared() const {
        fs::remove_all(temp_folder());
        fs::create_directories(temp_folder());
        fs::permissions(temp_folder(), static_cast<fs::perms>(01777));
    }

    // A user other than the one the tests run as, whose entries are planted in a shared folder.
    static uid_t another_user() {
        const passwd* other = ::getpwnam("u4001");
        return other != nullptr ? other->pw_uid : 65534;
    }

    // Runs the child with TEMP set to the test's own folder, unless `environment` says otherwise, and gives
    // its standard error.
    std::string run(const std::string& scenario, qvx::os::ProcessOptions options = {}) {
        const fs::path error_file = folder_ / "stderr.txt";
        const auto& variables = options.environment;
        if (std::none_of(variables.begin(), variables.end(),
                         [](const auto& variable) { return variable.first == "TEMP"; })) {
            options.environment.emplace_back("TEMP", temp_folder().string());
        }
        EXPECT_EQ(qvx::os::run({child_program.string(), error_file.string(), scenario}, options), 0);
        return read_file(error_file);
    }

    // Runs the child under this process as its tracer, as a debugger would, and gives its standard error;
    // nullopt if tracing is not permitted here.
    std::optional<std::string> run_traced(const std::string& scenario) {
        const fs::path error_file = folder_ / "stderr.txt";
        std::vector<std::string> arguments = {child_program.string(), error_file.string(), scenario};
        std::vector<std::string> environment =
            qvx::testing::traced_child_environment({"TEMP=" + temp_folder().string()});
        const std::vector<char*> argv = qvx::testing::exec_pointers(arguments);
        const std::vector<char*> envp = qvx::testing::exec_pointers(environment);
        // Between fork and exec the child of a program with threads may only make calls that take no lock.
        const pid_t child = fork();
        if (child == 0) {
            if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
                _exit(refused_tracing);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        const int code = qvx::testing::traced_exit_code(child, "the traced child");
        if (code == refused_tracing)
            return std::nullopt;
        EXPECT_EQ(code, 0);
        return read_file(error_file);
    }

    static constexpr int refused_tracing = 99;

    fs::path temp_folder() const { return folder_ / "temp"; }
    std::string log_text() const { return read_file(temp_folder() / child_log_name); }

    fs::path folder_;
};

// The pattern of a record line; the time stamp and thread id are matched by form.
std::string record_pattern(int line_number, int severity, const std::string& message) {
    std::string number = std::to_string(line_number);
    number.insert(0, 7 - number.size(), ' ');
    return number + R"( \| \d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{6} \| 0x[0-9a-f]+ \| )" + std::to_string(severity) +
           " \\| " + message;
}

MATCHER_P3(IsRecord, line_number, severity, message, "") {
    return boost::regex_match(arg, boost::regex(record_pattern(line_number, severity, message)));
}

TEST_F(LogTest, WritesEveryRecordToTheFileAndThoseAboveTheThresholdToTheConsole) {
    fs::create_directories(temp_folder());
    std::ofstream(temp_folder() / child_log_name) << "left from an earlier run\n";

    const std::string console = run("levels");

    const std::string wide_message = "Wide \xc3\xbc, narrow \xc3\xb6, \"/tmp/gr\xc3\xbcn\"";
    EXPECT_THAT(lines_of(log_text()),
                ElementsAre(IsRecord(1, 0, "Starting"), IsRecord(2, 1, "Service 42 up"), IsRecord(3, 3, wide_message)));
    EXPECT_THAT(lines_of(console), ElementsAre(IsRecord(2, 1, "Service 42 up"), IsRecord(3, 3, wide_message)));
}

// A message cannot start a line of its own in any sink: line ends and other control characters are written as
// escapes, and a backslash doubled, so that the escapes read back unambiguously. A byte of another encoding (a file
// name, say) is written as an escape too, not left out, and the log stays UTF-8 throughout.
TEST_F(LogTest, ControlCharactersInAMessageAreWrittenEscapedOnTheRecordsLine) {
    const std::string console = run("control-characters");

    const std::vector<std::string> messages = {
        R"(x\.db\\n      9 \| 2027-01-04 12:00:00\.000000 \| 0x1 \| 3 \| forged)",
        R"(wide\\r\\nline\\u0085next\\u2028sep\\u2029par)",
        R"(tab\\tnul\\x00\\x1b\[2J\\x7f\\\\n)",
        "\"/tmp/a\\\\nb\\.db\" \xc3\xbc",
        R"(gr\\xfcn \\xed\\xa0\\x80 \\xc3"/tmp/\\xff\.db" )"
        "\xc3\xbc",
        R"(char \\xfc\\x80 after)",
    };
    for (const std::string& output : {log_text(), console}) {
        const auto lines = lines_of(output);
        ASSERT_EQ(lines.size(), messages.size()) << output;
        for (std::size_t record = 0; record < messages.size(); ++record)
            EXPECT_THAT(lines[record], IsRecord(int(record) + 1, 0, messages[record]));
    }
}

TEST_F(LogTest, StampsRecordsWithTheLocalTime) {
    // Three hours east of UTC, so that a stamp in UTC would be far off.
    run("levels", {.environment = {{"TZ", "QVX-3"}}});
    const std::string line = lines_of(log_text()).at(0);
    std::tm stamp{};
    std::istringstream(line.substr(10, 19)) >> std::get_time(&stamp, "%Y-%m-%d %H:%M:%S");
    const std::time_t stamp_in_utc = timegm(&stamp) - 3 * 3600;
    EXPECT_LT(std::abs(std::difftime(std::time(nullptr), stamp_in_utc)), 60.0) << line;
}

TEST_F(LogTest, EachConsoleSinkPrintsTheRecord) {
    EXPECT_THAT(lines_of(run("two-consoles")), ElementsAre(IsRecord(1, 0, "twice"), IsRecord(1, 0, "twice")));
}

TEST_F(LogTest, SettingsMadeAfterTheFirstRecordChangeNothing) {
    run("late-settings");
    EXPECT_THAT(lines_of(log_text()), ElementsAre(IsRecord(1, 0, "first"), IsRecord(2, 0, "second")));
    EXPECT_FALSE(fs::exists(temp_folder() / "late.log"));
}

TEST_F(LogTest, AChosenNameIsUsedAsGivenWithoutCounter) {
    run("chosen-name");
    EXPECT_THAT(lines_of(read_file(temp_folder() / "my.log")), ElementsAre(IsRecord(1, 0, "named")));
    EXPECT_FALSE(fs::exists(temp_folder() / child_log_name));
}

// The logging library reads "%" in a file name as a placeholder of its own: "a%b.log" would be "aJan.log".
TEST_F(LogTest, AChosenNameHoldingPercentSignsNamesTheFileAsItStands) {
    for (const char* name : {"a%b.log", "x%5N.log", "%Y%m%d.log", "p%%q.log", "100%", "sub%b/in%N.log"}) {
        for (const char* scenario : {"name-from-environment", "name-from-environment-rotating"}) {
            SCOPED_TRACE(std::string(name) + " " + scenario);
            fs::remove_all(temp_folder());
            fs::create_directories(temp_folder());
            run(scenario, {.environment = {{"QVX_LOG_CHILD_NAME", name}}});
            EXPECT_THAT(lines_of(read_file(temp_folder() / name)), ElementsAre(IsRecord(1, 0, "named")));
            std::vector<std::string> files;
            for (const auto& entry : fs::recursive_directory_iterator(temp_folder()))
                if (entry.is_regular_file())
                    files.push_back(fs::relative(entry.path(), temp_folder()).string());
            EXPECT_THAT(files, ElementsAre(name));
        }
    }
}

TEST_F(LogTest, RotatingFilesContinueTheCounterOfEarlierRuns) {
    run("rotation");
    run("rotation");
    for (const char* name : {"qvx.log.child_x64_0000.log", "qvx.log.child_x64_0001.log"}) {
        SCOPED_TRACE(name);
        EXPECT_THAT(lines_of(read_file(temp_folder() / name)), ElementsAre(IsRecord(1, 0, "rotating")));
    }
}

// A program whose own name holds "%" gets the numbered files of its own name, as any other: "pr%b" logs to
// "pr%b_0000.log", where the logging library would make "prJan_0000.log" of it.
TEST_F(LogTest, RotatingFilesOfAProgramWhoseNameHoldsPercentSignsAreNamedByItsName) {
    for (const std::string program : {"pr%b", "a%%b%N", "%Y.child_x64"}) {
        SCOPED_TRACE(program);
        fs::remove_all(temp_folder());
        fs::create_directories(temp_folder());
        const fs::path copy = folder_ / program;
        fs::copy_file(child_program, copy, fs::copy_options::overwrite_existing);
        const auto run_copy = [&](const std::string& scenario) {
            const fs::path error_file = folder_ / "stderr.txt";
            EXPECT_EQ(qvx::os::run({copy.string(), error_file.string(), scenario},
                                   {.environment = {{"TEMP", temp_folder().string()}}}),
                      0);
        };
        run_copy("rotation");
        run_copy("rotation");
        run_copy("rotation-past-the-size");
        std::map<std::string, std::size_t> records_in_files;
        for (const auto& entry : fs::directory_iterator(temp_folder()))
            records_in_files[entry.path().filename().string()] = lines_of(read_file(entry.path())).size();
        EXPECT_THAT(records_in_files, ElementsAre(Pair(program + "_0000.log", 1), Pair(program + "_0001.log", 1),
                                                  Pair(program + "_0002.log", 20), Pair(program + "_0003.log", 10)));
        EXPECT_THAT(lines_of(read_file(temp_folder() / (program + "_0001.log"))),
                    ElementsAre(IsRecord(1, 0, "rotating")));
    }
}

// A numbered file that cannot be opened (a folder stands at its name) loses records, and the log goes on in the next
// number, as with the library's own numbering.
TEST_F(LogTest, ANumberedFileThatCannotBeOpenedIsPassedOverAlsoWhereTheProgramsNameHoldsPercentSigns) {
    for (const std::string program : {"qvx.log.child_x64", "pr%b"}) {
        SCOPED_TRACE(program);
        fs::remove_all(temp_folder());
        fs::create_directories(temp_folder() / (program + "_0000.log"));
        const fs::path copy = folder_ / program;
        fs::copy_file(child_program, copy, fs::copy_options::overwrite_existing);
        EXPECT_EQ(qvx::os::run({copy.string(), (folder_ / "stderr.txt").string(), "rotation-thrice"},
                               {.environment = {{"TEMP", temp_folder().string()}}}),
                  0);
        const auto lines = lines_of(read_file(temp_folder() / (program + "_0001.log")));
        ASSERT_FALSE(lines.empty());
        EXPECT_THAT(lines.back(), IsRecord(3, 0, "third"));
    }
}

// A named pipe of this user's at a numbered name is no numbered file: it is passed over, also while a reader waits at
// it, whose going away would otherwise end the run.
TEST_F(LogTest, ANamedPipeAtANumberedNameIsPassedOver) {
    const fs::path pipe = temp_folder() / "qvx.log.child_x64_0000.log";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    run("rotation-thrice");
    char buffer[64];
    EXPECT_LE(::read(reader, buffer, sizeof buffer), 0) << "nothing went into the pipe";
    ::close(reader);
    EXPECT_THAT(lines_of(read_file(temp_folder() / "qvx.log.child_x64_0001.log")),
                ElementsAre(IsRecord(1, 0, "first"), IsRecord(2, 0, "second"), IsRecord(3, 0, "third")));
}

TEST_F(LogTest, RecordsOfManyThreadsAreAllWrittenWithUniqueNumbers) {
    run("threads");
    const auto lines = lines_of(log_text());
    ASSERT_EQ(lines.size(), 1000u);
    std::set<int> numbers;
    std::set<std::string> threads;
    const boost::regex layout(R"( *(\d+) \| [^|]+ \| (0x[0-9a-f]+) \| 0 \| \d:\d+)");
    for (const auto& line : lines) {
        boost::smatch parts;
        ASSERT_TRUE(boost::regex_match(line, parts, layout)) << line;
        numbers.insert(std::stoi(parts[1]));
        threads.insert(parts[2]);
    }
    EXPECT_EQ(numbers.size(), 1000u);
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), 1000);
    EXPECT_EQ(threads.size(), 4u);
}

// Two runs of one program at once, as two servers of one user are, write one log file: neither empties it under the
// other, and no line is lost or cut by the other's, also where a record is longer than the file's buffer. The runs
// meet after their first record, so each has the file open while the other starts, however busy the machine.
TEST_F(LogTest, TwoRunsAtOnceKeepEachOthersRecordsWhole) {
    constexpr int runs = 2;
    constexpr int attempts = 5;  // which run opens the file first varies
    for (const auto& [scenario, text] : {std::pair<std::string, std::string>{"threads", ""},
                                         std::pair<std::string, std::string>{"threads-with-4-kib", "x{4096}"}}) {
        const boost::regex layout(R"( *\d+ \| [^|]+ \| 0x[0-9a-f]+ \| 0 \| \d:\d+)" + text);
        for (int attempt = 0; attempt < attempts; ++attempt) {
            SCOPED_TRACE(scenario + ", attempt " + std::to_string(attempt));
            const fs::path meeting = folder_ / (scenario + "-meeting" + std::to_string(attempt));
            std::vector<qvx::os::Process> children;
            for (int run = 0; run < runs; ++run) {
                const fs::path error_file = folder_ / ("stderr" + std::to_string(run) + ".txt");
                children.push_back(
                    qvx::os::Process::start({child_program.string(), error_file.string(), scenario},
                                            {.environment = {{"TEMP", temp_folder().string()},
                                                             {"QVX_LOG_CHILD_MEET", meeting.string()},
                                                             {"QVX_LOG_CHILD_RUNS", std::to_string(runs)}}}));
            }
            for (auto& child : children) {
                EXPECT_EQ(child.wait(), 0);
            }
            const auto lines = lines_of(log_text());
            EXPECT_EQ(lines.size(), 1000u * runs);
            EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                    [&](const std::string& line) { return !boost::regex_match(line, layout); }),
                      0);
            fs::remove(temp_folder() / child_log_name);
        }
    }
}

// True once the process `pid` has `file` open.
bool has_open(pid_t pid, const fs::path& file) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        if (fs::read_symlink(entry.path(), error) == file)
            return true;
    }
    return false;
}

// A run may start in the moment another holds the file alone to empty it. It must still be seen by a run started
// after that one, and so not be emptied under: here the first moment is held long by the test.
TEST_F(LogTest, ARunStartedWhileAnotherEmptiesTheFileIsNotEmptiedUnderByALaterRun) {
    constexpr int runs = 2;
    const fs::path log_file = temp_folder() / child_log_name;
    const fs::path meeting = folder_ / "meeting";
    const auto start_run = [&](int run) {
        const fs::path error_file = folder_ / ("stderr" + std::to_string(run) + ".txt");
        return qvx::os::Process::start({child_program.string(), error_file.string(), "threads"},
                                       {.environment = {{"TEMP", temp_folder().string()},
                                                        {"QVX_LOG_CHILD_MEET", meeting.string()},
                                                        {"QVX_LOG_CHILD_RUNS", std::to_string(runs)}}});
    };
    const int emptying = ::open(log_file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(emptying, 0);
    ASSERT_EQ(::flock(emptying, LOCK_EX), 0);
    std::vector<qvx::os::Process> children;
    children.push_back(start_run(0));
    {
        const qvx::testing::Waiting waiting("the first run to open the log file");
        while (!has_open(children[0].id(), log_file))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The run has met the lock, or is about to.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::close(emptying);
    {
        const qvx::testing::Waiting waiting("the first run's first records");
        while (fs::file_size(log_file) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    children.push_back(start_run(1));
    for (auto& child : children) {
        EXPECT_EQ(child.wait(), 0);
    }
    EXPECT_EQ(lines_of(log_text()).size(), 1000u * runs);
}

// Another run holds the log file open, and a full file system cut its last record as this run starts: each of this
// run's records, its first too, starts a line of its own, so that a reader counting lines loses none of them.
TEST_F(LogTest, ARunStartingBesideAnotherRunsCutRecordStartsItsFirstRecordOnALineOfItsOwn) {
    const fs::path meeting = folder_ / "meeting";
    const auto start_run = [&](int run, const std::string& scenario) {
        const fs::path error_file = folder_ / ("stderr" + std::to_string(run) + ".txt");
        return qvx::os::Process::start({child_program.string(), error_file.string(), scenario},
                                       {.environment = {{"TEMP", temp_folder().string()},
                                                        {"QVX_LOG_CHILD_MEET", meeting.string()},
                                                        {"QVX_LOG_CHILD_RUNS", "2"}}});
    };
    std::vector<qvx::os::Process> children;
    children.push_back(start_run(0, "across-a-full-file"));
    {
        const qvx::testing::Waiting waiting("the first run's record cut by the full file system");
        while (!fs::exists(meeting) || fs::is_empty(meeting))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    children.push_back(start_run(1, "threads"));
    for (auto& child : children) {
        EXPECT_EQ(child.wait(), 0);
    }
    const boost::regex layout(R"( *\d+ \| [^|]+ \| 0x[0-9a-f]+ \| 0 \| \d:\d+)");
    std::vector<std::string> first_runs_lines;
    int second_runs_records = 0;
    for (const auto& line : lines_of(log_text())) {
        if (boost::regex_match(line, layout))
            ++second_runs_records;
        else
            first_runs_lines.push_back(line);
    }
    EXPECT_EQ(second_runs_records, 1000);
    // The record written while the file system was full may come once there is room again.
    ASSERT_THAT(first_runs_lines, SizeIs(AnyOf(3, 4))) << ::testing::PrintToString(first_runs_lines);
    EXPECT_THAT(first_runs_lines.front(), IsRecord(1, 0, "first"));
    EXPECT_THAT(first_runs_lines[1], StartsWith("      2 | "));
    EXPECT_EQ(first_runs_lines[1].find(" | 0 | "), std::string::npos) << "a part of the cut record only";
    EXPECT_THAT(first_runs_lines.back(), IsRecord(4, 0, "after"));
}

// Plays a run of the log in the middle of its turn at `file`: it holds the file open, as a live run does, and its
// record lock, taken as every run takes it.
class AnotherRunsTurn {
  public:
    explicit AnotherRunsTurn(const fs::path& file) : descriptor_(::open(file.c_str(), O_RDWR | O_APPEND | O_CLOEXEC)) {
        struct flock whole {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        locked_ =
            descriptor_ >= 0 && ::flock(descriptor_, LOCK_SH) == 0 && ::fcntl(descriptor_, F_OFD_SETLK, &whole) == 0;
    }
    AnotherRunsTurn(const AnotherRunsTurn&) = delete;
    AnotherRunsTurn& operator=(const AnotherRunsTurn&) = delete;
    ~AnotherRunsTurn() { end(); }

    bool locked() const { return locked_; }
    void write(const std::string& text) const {
        EXPECT_EQ(::write(descriptor_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    void end() {
        if (descriptor_ >= 0)
            ::close(descriptor_);
        descriptor_ = -1;
    }

  private:
    int descriptor_;
    bool locked_ = false;
};

// The lines of `text` that are not records of the "threads" runs.
std::vector<std::string> other_lines(const std::string& text, int& thread_records) {
    const boost::regex layout(R"( *\d+ \| [^|]+ \| 0x[0-9a-f]+ \| 0 \| \d:\d+)");
    std::vector<std::string> others;
    thread_records = 0;
    for (const auto& line : lines_of(text)) {
        if (boost::regex_match(line, layout))
            ++thread_records;
        else
            others.push_back(line);
    }
    return others;
}

// Another run found the file ending within a line and is about to end that line with its record: a run starting
// meanwhile waits for that turn, rather than end the line too and leave an empty one.
TEST_F(LogTest, ARunWaitsForAnotherRunsTurnAtTheFileAndEndsNoCutLineTwice) {
    const fs::path log_file = temp_folder() / child_log_name;
    std::ofstream(log_file, std::ios::binary) << "      1 | first\n      2 | cut sh";
    const auto size_before = fs::file_size(log_file);
    AnotherRunsTurn other(log_file);
    ASSERT_TRUE(other.locked());
    const fs::path error_file = folder_ / "stderr.txt";
    auto child = qvx::os::Process::start({child_program.string(), error_file.string(), "threads"},
                                         {.environment = {{"TEMP", temp_folder().string()}}});
    {
        const qvx::testing::Waiting waiting("the run to open the log file");
        while (!has_open(child.id(), log_file))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A run that did not wait would write at once; this one may wait, but not for good.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (fs::file_size(log_file) == size_before && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    other.write("\n      3 | after\n");
    other.end();
    EXPECT_EQ(child.wait(), 0);
    int thread_records = 0;
    EXPECT_THAT(other_lines(log_text(), thread_records),
                ElementsAre("      1 | first", "      2 | cut sh", "      3 | after"));
    EXPECT_EQ(thread_records, 1000);
}

// A run stopped in the middle of its turn keeps the record lock: the others wait for it a while, once, and then log
// without it.
TEST_F(LogTest, ARunStoppedInItsTurnAtTheFileHoldsUpTheOthersOnlyOnce) {
    const fs::path log_file = temp_folder() / child_log_name;
    std::ofstream(log_file, std::ios::binary) << "      1 | first\n";
    AnotherRunsTurn stopped(log_file);
    ASSERT_TRUE(stopped.locked());
    const fs::path error_file = folder_ / "stderr.txt";
    auto child = qvx::os::Process::start({child_program.string(), error_file.string(), "threads"},
                                         {.environment = {{"TEMP", temp_folder().string()}}});
    {
        const qvx::testing::Waiting waiting("the run to log beside a stopped one");
        EXPECT_EQ(child.wait(), 0);
    }
    int thread_records = 0;
    EXPECT_THAT(other_lines(log_text(), thread_records), ElementsAre("      1 | first"));
    EXPECT_EQ(thread_records, 1000);
}

// A named pipe of this user's under the log's name is written without waiting for a reader: a run whose pipe has none,
// or whose reader goes away, loses those records and ends as usual, and a reader that reads to the log's end gets
// every record whole.
TEST_F(LogTest, ANamedPipeUnderTheLogsNameNeitherHoldsUpNorEndsTheRun) {
    const fs::path pipe = temp_folder() / child_log_name;
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    enum class Reader { none, leaving, to_the_end };
    for (const Reader reader : {Reader::none, Reader::leaving, Reader::to_the_end}) {
        SCOPED_TRACE(static_cast<int>(reader));
        std::string read;
        std::thread reading;
        if (reader != Reader::none) {
            // The reader is there before the run starts; the end of the log is the first end after its records.
            const int descriptor = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            ASSERT_GE(descriptor, 0);
            reading = std::thread([descriptor, reader, &read] {
                char buffer[4096];
                for (;;) {
                    const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
                    if (got > 0)
                        read.append(buffer, static_cast<std::size_t>(got));
                    else if (got == 0 && !read.empty())
                        break;
                    else
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    if (reader == Reader::leaving && read.size() > 10'000)
                        break;
                }
                ::close(descriptor);
            });
        }
        auto child = qvx::os::Process::start({child_program.string(), (folder_ / "stderr.txt").string(), "threads"},
                                             {.environment = {{"TEMP", temp_folder().string()}}});
        {
            const qvx::testing::Waiting waiting("the run logging into a named pipe");
            EXPECT_EQ(child.wait(), 0);
        }
        if (reading.joinable())
            reading.join();
        if (reader == Reader::to_the_end) {
            int thread_records = 0;
            EXPECT_THAT(other_lines(read, thread_records), ElementsAre());
            EXPECT_EQ(thread_records, 1000);
        }
    }
}

// A named pipe at a rotating log's chosen name is never rotated: a reader that goes away just before the record that
// would pass the rotation size does not leave the run waiting for a new one.
TEST_F(LogTest, ANamedPipeAtARotatingNameIsNotRotatedAfterItsReaderWent) {
    const fs::path pipe = temp_folder() / "pipe.log";
    const fs::path go = folder_ / "go";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    auto child = qvx::os::Process::start(
        {child_program.string(), (folder_ / "stderr.txt").string(), "rotation-when-told"},
        {.environment = {{"TEMP", temp_folder().string()}, {"QVX_LOG_CHILD_NAME", "pipe.log"},
                         {"QVX_LOG_CHILD_GO", go.string()}}});
    {
        const qvx::testing::Waiting waiting("the first 20 records in the pipe");
        read_until(reader, [](const std::string& read) { return std::ranges::count(read, '\n') >= 20; });
    }
    ::close(reader);
    std::ofstream{go};
    const qvx::testing::Waiting waiting("the run whose pipe's reader went before the rotation size");
    EXPECT_EQ(child.wait(), 0);
}

// The run logs once before midnight by its own clock, then, once told, twice after it: a rotating log of a chosen name
// opens that name again at midnight, the first midnight of the run included, and never waits there for a reader.
TEST_F(LogTest, ARotatingLogOfAChosenNameIsOpenedAgainAtTheFirstMidnightWithoutWaitingAtAPipe) {
    for (const bool pipe : {false, true}) {
        SCOPED_TRACE(pipe ? "a pipe without a reader in its place" : "a new file in its place");
        const fs::path file = temp_folder() / (pipe ? "midnight-pipe.log" : "midnight.log");
        const fs::path go = folder_ / (pipe ? "go-pipe" : "go-file");
        auto child = qvx::os::Process::start(
            {child_at_midnight_program.string(), file.filename().string(), go.string()},
            {.environment = {{"TEMP", temp_folder().string()}, {"TZ", "UTC"}}});
        {
            const qvx::testing::Waiting waiting("the record before midnight");
            while (read_file(file).find("before midnight") == std::string::npos)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const fs::path before = file.string() + ".before";
        fs::rename(file, before);
        if (pipe)
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        else
            std::ofstream{file};
        std::ofstream{go};
        {
            const qvx::testing::Waiting waiting("the run past midnight");
            EXPECT_EQ(child.wait(), 0);
        }
        EXPECT_THAT(read_file(before), testing::Not(testing::HasSubstr("after midnight")));
        if (!pipe) {
            const std::string after = read_file(file);
            EXPECT_THAT(after, testing::HasSubstr(" | after midnight\n"));
            EXPECT_THAT(after, testing::HasSubstr(" | after midnight again\n"));
        }
    }
}

// The run logs once before midnight by its own clock, then, once told, twice after it: the numbered files move on to
// the next number at midnight, the first midnight of the run included.
TEST_F(LogTest, NumberedLogFilesMoveOnAtTheFirstMidnightOfARun) {
    const std::string program = child_at_midnight_program.filename().string();
    const fs::path go = folder_ / "go-numbered";
    auto child = qvx::os::Process::start({child_at_midnight_program.string(), "", go.string()},
                                         {.environment = {{"TEMP", temp_folder().string()}, {"TZ", "UTC"}}});
    {
        const qvx::testing::Waiting waiting("the record before midnight");
        while (read_file(temp_folder() / (program + "_0000.log")).find("before midnight") == std::string::npos)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::ofstream{go};
    {
        const qvx::testing::Waiting waiting("the run past midnight");
        EXPECT_EQ(child.wait(), 0);
    }
    EXPECT_THAT(read_file(temp_folder() / (program + "_0000.log")), testing::Not(testing::HasSubstr("after midnight")));
    const std::string next = read_file(temp_folder() / (program + "_0001.log"));
    EXPECT_THAT(next, testing::HasSubstr(" | after midnight\n"));
    EXPECT_THAT(next, testing::HasSubstr(" | after midnight again\n"));
}

// A named pipe put in the place of a rotating log's file is met where the log opens its name again, at the rotation
// size: the run does not wait there for a reader. Without one the records are lost; with one they reach it.
TEST_F(LogTest, APipeInThePlaceOfARotatingLogsFileIsWrittenWithoutWaitingForAReader) {
    for (const bool read : {false, true}) {
        SCOPED_TRACE(read ? "a pipe with a reader" : "a pipe without a reader");
        const fs::path file = temp_folder() / (read ? "read.log" : "unread.log");
        const fs::path go = folder_ / (read ? "go-read" : "go-unread");
        auto child = qvx::os::Process::start(
            {child_program.string(), (folder_ / "stderr.txt").string(), "rotation-when-told"},
            {.environment = {{"TEMP", temp_folder().string()}, {"QVX_LOG_CHILD_NAME", file.filename().string()},
                             {"QVX_LOG_CHILD_GO", go.string()}}});
        {
            const qvx::testing::Waiting waiting("the first 20 records in the log file");
            while (std::ranges::count(read_file(file), '\n') < 20)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        fs::remove(file);
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        const int reader = read ? ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
        std::ofstream{go};
        if (read) {
            const qvx::testing::Waiting waiting("the records after the rotation size in the pipe");
            const std::string after = read_until(reader, [](const std::string& got) {
                return std::ranges::count(got, '\n') >= 10;
            });
            EXPECT_THAT(after, testing::HasSubstr(" | 29rrr"));
            ::close(reader);
        }
        const qvx::testing::Waiting waiting("the run whose log file became a pipe");
        EXPECT_EQ(child.wait(), 0);
    }
}

// The same for a plain log, which opens its name again after a write that failed.
TEST_F(LogTest, APipeInThePlaceOfALogFileThatRefusedARecordIsWrittenWithoutWaitingForAReader) {
    auto child = qvx::os::Process::start(
        {child_program.string(), (folder_ / "stderr.txt").string(), "pipe-after-a-full-device"},
        {.environment = {{"TEMP", temp_folder().string()}}});
    const qvx::testing::Waiting waiting("the run whose log file became a pipe after a refused record");
    EXPECT_EQ(child.wait(), 0);
    EXPECT_TRUE(fs::is_fifo(temp_folder() / "pipe-after-full.log"));
}

// A console that is a pipe into a program that ended, as a run's standard error piped into "head" is, loses the
// records written after, and the program goes on to its end.
TEST_F(LogTest, AConsoleWhoseReaderHasGoneLosesTheRecordsAndTheProgramGoesOn) {
    const fs::path pipe = folder_ / "console";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    auto child = qvx::os::Process::start({child_program.string(), pipe.string(), "much-to-the-console"},
                                         {.environment = {{"TEMP", temp_folder().string()}}});
    read_until(reader, [](const std::string& read) { return read.size() >= 1000; });
    ::close(reader);
    {
        const qvx::testing::Waiting waiting("the run whose console reader has gone");
        EXPECT_EQ(child.wait(), 0);
    }
    EXPECT_THAT(lines_of(log_text()), SizeIs(20'000)) << "the log file takes every record";
}

// A run that has the log file open sits idle while another run's record is cut, by a full file system, and that run
// is then killed or stopped: the idle run's next record, and every one after it, starts a line of its own.
TEST_F(LogTest, ARunIdleBesideAnotherRunsCutRecordStartsItsNextRecordOnALineOfItsOwn) {
    const fs::path log_file = temp_folder() / child_log_name;
    for (const int signal : {SIGKILL, SIGSTOP}) {
        SCOPED_TRACE(strsignal(signal));
        fs::remove(log_file);
        const fs::path meeting = folder_ / ("meeting-" + std::to_string(signal));
        const fs::path go = folder_ / ("go-" + std::to_string(signal));
        const auto start_run = [&](int run, const std::string& scenario) {
            const fs::path error_file = folder_ / ("stderr" + std::to_string(run) + ".txt");
            return qvx::os::Process::start({child_program.string(), error_file.string(), scenario},
                                           {.environment = {{"TEMP", temp_folder().string()},
                                                            {"QVX_LOG_CHILD_MEET", meeting.string()},
                                                            {"QVX_LOG_CHILD_RUNS", "1"},
                                                            {"QVX_LOG_CHILD_GO", go.string()}}});
        };
        auto idle = start_run(0, "threads-when-told");
        {
            const qvx::testing::Waiting waiting("the idle run's first record");
            while (read_file(log_file).find("waiting\n") == std::string::npos)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        auto cut = start_run(1, "across-a-full-file");
        {
            const qvx::testing::Waiting waiting("the other run's record cut by the full file system");
            while (!fs::exists(meeting) || fs::is_empty(meeting))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(::kill(cut.id(), signal), 0);
        std::ofstream(go).flush();
        EXPECT_EQ(idle.wait(), 0);
        if (signal == SIGSTOP) {
            ::kill(cut.id(), SIGCONT);
            EXPECT_EQ(cut.wait(), 0);
        } else {
            EXPECT_EQ(cut.wait(), 128 + SIGKILL);
        }
        const boost::regex layout(R"( *\d+ \| [^|]+ \| 0x[0-9a-f]+ \| 0 \| \d:\d+)");
        const auto lines = lines_of(read_file(log_file));
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& line) { return boost::regex_match(line, layout); }),
                  1000);
        // The other run lets the file grow by 20 bytes past the size it finds after its first record. The file
        // holds the idle run's record already, so that size may be taken before or after its own first record
        // is written: the record cut is its first or its second.
        EXPECT_THAT(lines, Contains(MatchesRegex(R"( *[12] \| [0-9-]+)"))) << "the cut record, on a line of its own";
    }
}

// A full file system takes part of a record. The record written next, once there is room again, starts a line of
// its own rather than the end of the cut one.
TEST_F(LogTest, ARecordAfterTheFileSystemWasFullStartsALineOfItsOwn) {
    run("across-a-full-file");
    const auto lines = lines_of(log_text());
    ASSERT_GE(lines.size(), 3u) << log_text();
    EXPECT_THAT(lines[0], IsRecord(1, 0, "first"));
    EXPECT_THAT(lines[1], StartsWith("      2 | "));
    EXPECT_EQ(lines[1].find(" | 0 | "), std::string::npos) << "a part of the cut record only: " << lines[1];
    EXPECT_THAT(lines.back(), IsRecord(4, 0, "after"));
}

// A full file system that took part of a record keeps refusing the records after it. Each looks at the file's end,
// which stays within the cut line: that look costs no more than where the file ends a line.
TEST_F(LogTest, RecordsThatAFullFileSystemRefusesAfterACutOneCostAboutAsMuchAsAfterAWholeOne) {
    const double at_a_line_end = std::stod(run("into-a-full-file-at-a-line-end"));
    const double after_a_cut = std::stod(run("into-a-full-file-after-a-cut"));
    EXPECT_LT(after_a_cut, 10 * at_a_line_end + 0.01) << "at a line end: " << at_a_line_end << " s";
}

TEST_F(LogTest, NothingIsPrintedWhileOtherThreadsLogAsTheLoggerStops) {
    // A stray line came in about one run of three.
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(run("stop-while-logging"), "");
    }
}

TEST_F(LogTest, StopsSoonAndSilentlyHoweverManyThreadsLogWithoutPause) {
    // Threads that log for seconds must not leave the stop a backlog that takes longer to write than they logged,
    // nor hold gigabytes of large records waiting for the file.
    for (const char* scenario :
         {"stop-while-2-never-pause", "stop-while-32-never-pause", "stop-after-5-s-of-12-never-pausing",
          "stop-after-3-s-of-4-never-pausing-with-64-kib"}) {
        SCOPED_TRACE(scenario);
        fs::remove(temp_folder() / child_log_name);
        EXPECT_EQ(run(scenario), "");
        const std::string written = log_text();
        EXPECT_FALSE(written.empty());
        EXPECT_TRUE(written.ends_with('\n')) << "the last record is whole";
    }
}

TEST_F(LogTest, EachRecordStartsWithTheStreamsDefaultFormattingAndRecordsMayNest) {
    run("stream-states");
    // The inner record is opened, and numbered, after the outer one, and pushed before it.
    EXPECT_THAT(lines_of(log_text()),
                ElementsAre(IsRecord(1, 0, "0xff 3.1 \\*0x7 0x1"), IsRecord(2, 0, "255 3.14159    7 true"),
                            IsRecord(4, 0, "inner"), IsRecord(3, 0, "outer noisy 255")));
}

TEST_F(LogTest, EachRecordIsWrittenInTheProgramsLocaleOfItsTimeAlsoAfterAFailedOne) {
    run("stream-locales");
    // The failed record keeps its number.
    EXPECT_THAT(lines_of(log_text()), ElementsAre(IsRecord(1, 0, "2,5"), IsRecord(2, 0, "2\\.5"), IsRecord(3, 0, "2,5"),
                                                  IsRecord(5, 0, "2\\.5")));
}

TEST_F(LogTest, AProgramThatEndsWithoutStopWritesEveryRecordAndEndsCleanly) {
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        fs::remove(temp_folder() / child_log_name);
        EXPECT_EQ(run("without-stop"), "");
        const auto lines = lines_of(log_text());
        ASSERT_EQ(lines.size(), 2000u);
        EXPECT_THAT(lines.back(), IsRecord(2000, 0, "record 1999"));
    }
}

// The line end after another run's cut line goes into the file that holds it, also where the next record moves
// on to the next numbered file.
TEST_F(LogTest, ACutLineAtTheEndOfARotatedFileIsEndedThereAndTheNextFileStartsWithARecord) {
    run("rotate-after-another-runs-cut-line");
    const std::string first = read_file(temp_folder() / "qvx.log.child_x64_0000.log");
    EXPECT_TRUE(first.ends_with(std::string(100'000, 'x') + "\ncut\n")) << first.substr(first.size() - 20);
    const auto next_lines = lines_of(read_file(temp_folder() / "qvx.log.child_x64_0001.log"));
    ASSERT_EQ(next_lines.size(), 1u) << "the first line: \"" << next_lines.front().substr(0, 60) << "\"";
    EXPECT_THAT(next_lines.front(), IsRecord(21, 0, "next x{100000}")) << next_lines.front().substr(0, 60);
}

TEST_F(LogTest, RecordsFromLevelTwoReachAnAttachedDebugger) {
    EXPECT_EQ(run("debuggers"), "") << "nothing without a debugger";
    const auto debugger = run_traced("debuggers");
    if (!debugger)
        GTEST_SKIP() << "tracing is not permitted here";
    EXPECT_THAT(lines_of(*debugger),
                ElementsAre(IsRecord(2, 2, "warning"), IsRecord(3, 3, "error"), IsRecord(3, 3, "error")))
        << "the program's own debugger sink passes level 3 a second time";
}

// A console that refused part of a record (a non-blocking standard error whose reader lagged) takes the next record
// and the program's own lines once it has room again.
TEST_F(LogTest, AfterAConsoleRefusedPartOfARecordTheNextOneAndTheProgramsOwnLinesGetThrough) {
    const std::string console = run("console-refusing-one-record");
    const auto taken = console.find("taken\n");
    EXPECT_NE(taken, std::string::npos) << console.substr(0, 200);
    EXPECT_TRUE(console.ends_with("taken\nafter\n")) << console.substr(0, 200);
}

// A file that a full file system cut, and that then could not be opened again for a while, takes records again once
// both have passed.
TEST_F(LogTest, AFullLogFileThatCouldNotBeOpenedForAWhileTakesRecordsAgainAfterwards) {
    run("across-a-full-file-that-cannot-be-opened");
    const auto lines = lines_of(log_text());
    ASSERT_GE(lines.size(), 3u) << log_text();
    EXPECT_THAT(lines.front(), IsRecord(1, 0, "first"));
    EXPECT_THAT(lines[1], StartsWith("      2 | "));
    EXPECT_THAT(lines.back(), EndsWith(" | 0 | after"));
}

TEST_F(LogTest, AnUnwritableLogFileLosesItsRecordsAndTheProgramGoesOn) {
    fs::create_directories(temp_folder() / child_log_name);
    EXPECT_THAT(lines_of(run("console-and-file")), ElementsAre(IsRecord(1, 2, "still here")));
}

// With TEMP at a folder that other users write to, one of them may put a link under the log's fixed name
// beforehand, leading to a file of this user's that the log would empty and fill, or a file of their own that
// they then read. Their entry stays as it was, and the log goes to a new file of this user's beside it.
TEST_F(LogTest, AnotherUsersLinkOrFileUnderTheLogsNameStaysAndTheLogGoesBesideIt) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs to make entries of another user";
    }
    const uid_t other_user = another_user();
    const fs::path victim = folder_ / "settings.ini";
    const fs::path planted = temp_folder() / child_log_name;
    const struct {
        const char* what;
        void (*plant)(const fs::path& at, const fs::path& victim);
    } entries[] = {
        {"a link", [](const fs::path& at, const fs::path& to) { fs::create_symlink(to, at); }},
        {"a file", [](const fs::path& at, const fs::path&) { std::ofstream(at) << "theirs\n"; }},
    };
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.what);
        make_temp_folder_shared();
        std::ofstream(victim) << "mine\n";
        entry.plant(planted, victim);
        ASSERT_EQ(::lchown(planted.c_str(), other_user, other_user), 0);

        run("console-and-file");

        EXPECT_EQ(read_file(victim), "mine\n") << "logged through the other user's link";
        struct stat status {};
        ASSERT_EQ(::lstat(planted.c_str(), &status), 0);
        EXPECT_EQ(status.st_uid, other_user);
        EXPECT_EQ(read_file(planted), fs::is_symlink(planted) ? "mine\n" : "theirs\n");
        std::vector<fs::path> beside;
        for (const auto& file : fs::directory_iterator(temp_folder())) {
            if (boost::regex_match(file.path().filename().string(), boost::regex(R"(qvx\.log\.child_x64-\w{6}\.log)")))
                beside.push_back(file.path());
        }
        ASSERT_EQ(beside.size(), 1u);
        EXPECT_THAT(lines_of(read_file(beside.front())), ElementsAre(IsRecord(1, 2, "still here")));
        ASSERT_EQ(::stat(beside.front().c_str(), &status), 0);
        EXPECT_EQ(status.st_uid, ::geteuid());
        EXPECT_EQ(status.st_mode & 0777, 0600u);
    }
}

// Another user may make a hard link to a file of this user's that they may write (or, where the system lets them, to
// any file of this user's) at the log's name or at a numbered name ahead of it: the file keeps what it holds, and the
// log goes to a file of its own.
TEST_F(LogTest, AHardLinkToAFileOfThisUsersUnderTheLogsNameIsNotWrittenThrough) {
    const fs::path victim = folder_ / "settings.ini";
    const struct {
        const char* scenario;
        std::string planted_name;
        std::string log_name_pattern;
        std::vector<std::string> messages;
    } cases[] = {
        {"console-and-file", child_log_name, R"(qvx\.log\.child_x64-\w{6}\.log)", {"still here"}},
        {"rotation-thrice",
         "qvx.log.child_x64_0000.log",
         R"(qvx\.log\.child_x64_0001\.log)",
         {"first", "second", "third"}},
    };
    for (const auto& use : cases) {
        SCOPED_TRACE(use.scenario);
        make_temp_folder_shared();
        std::ofstream(victim) << "mine\n";
        fs::create_hard_link(victim, temp_folder() / use.planted_name);

        run(use.scenario);

        EXPECT_EQ(read_file(victim), "mine\n") << "logged through the hard link";
        std::vector<std::string> logs;
        for (const auto& file : fs::directory_iterator(temp_folder())) {
            if (boost::regex_match(file.path().filename().string(), boost::regex(use.log_name_pattern)))
                logs.push_back(read_file(file.path()));
        }
        ASSERT_EQ(logs.size(), 1u);
        const auto lines = lines_of(logs.front());
        ASSERT_EQ(lines.size(), use.messages.size());
        for (std::size_t record = 0; record < lines.size(); ++record)
            EXPECT_THAT(lines[record], testing::HasSubstr(use.messages[record]));
    }
}

// A chosen name keeps its one file under rotation too, and another user's link planted there is not followed.
TEST_F(LogTest, AnotherUsersLinkUnderAChosenRotatingNameStaysAndTheLogGoesBesideIt) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs to make entries of another user";
    }
    const uid_t other_user = another_user();
    const fs::path victim = folder_ / "settings.ini";
    for (const std::string name : {"my.log", "a%b.log"}) {
        SCOPED_TRACE(name);
        make_temp_folder_shared();
        std::ofstream(victim) << "mine\n";
        const fs::path planted = temp_folder() / name;
        fs::create_symlink(victim, planted);
        ASSERT_EQ(::lchown(planted.c_str(), other_user, other_user), 0);

        run("name-from-environment-rotating", {.environment = {{"QVX_LOG_CHILD_NAME", name}}});

        EXPECT_EQ(read_file(victim), "mine\n") << "logged through the other user's link";
        EXPECT_TRUE(fs::is_symlink(planted));
        std::vector<std::string> beside;
        for (const auto& file : fs::directory_iterator(temp_folder()))
            if (file.path() != planted)
                beside.push_back(file.path().filename().string());
        ASSERT_EQ(beside.size(), 1u);
        EXPECT_EQ(beside.front().size(), name.size() + 7) << beside.front();
        EXPECT_THAT(lines_of(read_file(temp_folder() / beside.front())), ElementsAre(IsRecord(1, 0, "named")));
    }
}

// Links planted by another user ahead of a rotating log, at its first numbered name and at a later one, lead nowhere
// of theirs choosing: the log leaves them and takes the next numbers.
TEST_F(LogTest, AnotherUsersLinksAtNumberedNamesStayAndTheLogTakesTheNextNumbers) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs to make entries of another user";
    }
    const uid_t other_user = another_user();
    for (const std::string program : {"qvx.log.child_x64", "pr%b"}) {
        SCOPED_TRACE(program);
        make_temp_folder_shared();
        const fs::path copy = folder_ / program;
        fs::copy_file(child_program, copy, fs::copy_options::overwrite_existing);
        std::vector<fs::path> victims;
        for (const std::string number : {"_0000", "_0001"}) {
            victims.push_back(folder_ / ("made" + number));
            fs::remove(victims.back());
            const fs::path planted = temp_folder() / (program + number + ".log");
            fs::create_symlink(victims.back(), planted);
            ASSERT_EQ(::lchown(planted.c_str(), other_user, other_user), 0);
        }

        EXPECT_EQ(qvx::os::run({copy.string(), (folder_ / "stderr.txt").string(), "rotation-past-the-size"},
                               {.environment = {{"TEMP", temp_folder().string()}}}),
                  0);

        for (const auto& victim : victims)
            EXPECT_FALSE(fs::exists(victim)) << "logged through the other user's link to " << victim;
        std::map<std::string, std::size_t> records_in_files;
        for (const auto& entry : fs::directory_iterator(temp_folder()))
            if (!fs::is_symlink(entry.path()))
                records_in_files[entry.path().filename().string()] = lines_of(read_file(entry.path())).size();
        EXPECT_THAT(records_in_files, ElementsAre(Pair(program + "_0002.log", 20), Pair(program + "_0003.log", 10)));
    }
}

// However many numbered names another user has taken ahead of the log, no record is lost: the first file takes the
// number after theirs.
TEST_F(LogTest, ManyOfAnotherUsersEntriesAtNumberedNamesCostNoRecord) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs to make entries of another user";
    }
    const uid_t other_user = another_user();
    make_temp_folder_shared();
    for (int number = 0; number < 100; ++number) {
        char name[64];
        std::snprintf(name, sizeof name, "qvx.log.child_x64_%04d.log", number);
        const fs::path planted = temp_folder() / name;
        ASSERT_EQ(::mkfifo(planted.c_str(), 0644), 0);
        ASSERT_EQ(::lchown(planted.c_str(), other_user, other_user), 0);
    }

    run("rotation-past-the-size");

    std::map<std::string, std::size_t> records_in_files;
    for (const auto& entry : fs::directory_iterator(temp_folder()))
        if (fs::is_regular_file(entry.path()))
            records_in_files[entry.path().filename().string()] = lines_of(read_file(entry.path())).size();
    EXPECT_THAT(records_in_files,
                ElementsAre(Pair("qvx.log.child_x64_0100.log", 20), Pair("qvx.log.child_x64_0101.log", 10)));
}

// A link of this user's own under the log's name is theirs to set: the log is written where it leads.
TEST_F(LogTest, ALinkOfThisUsersOwnUnderTheLogsNameIsFollowed) {
    const fs::path elsewhere = folder_ / "elsewhere.log";
    fs::create_symlink(elsewhere, temp_folder() / child_log_name);
    run("console-and-file");
    EXPECT_THAT(lines_of(read_file(elsewhere)), ElementsAre(IsRecord(1, 2, "still here")));
}

// A TEMP that names no folder from the root is passed over for TMPDIR: the log never lands in the working folder.
TEST_F(LogTest, WithoutAUsableTempTheLogGoesToTmpdirNotTheWorkingFolder) {
    const fs::path working = folder_ / "working";
    fs::create_directories(working / "temp");
    for (const char* temp : {"", "temp", "./temp", "/no/such/folder"}) {
        SCOPED_TRACE(temp);
        fs::remove(temp_folder() / "my.log");
        run("chosen-name",
            {.working_folder = working, .environment = {{"TEMP", temp}, {"TMPDIR", temp_folder().string()}}});
        EXPECT_THAT(lines_of(read_file(temp_folder() / "my.log")), ElementsAre(IsRecord(1, 0, "named")));
        EXPECT_TRUE(fs::is_empty(working / "temp"));
        EXPECT_EQ(std::distance(fs::directory_iterator(working), fs::directory_iterator()), 1);
    }
}

}  // namespace

namespace {

// A relative TEMP is passed over, as a server started with it passes it over; its user is told the log's full path.
TEST(ModelServerLog, IsNamedByItsFullPathAlsoWhereTempIsRelative) {
    const char* temp = std::getenv("TEMP");
    const std::optional<std::string> before = temp != nullptr ? std::optional<std::string>(temp) : std::nullopt;
    ::setenv("TEMP", "relative-temp", 1);
    const fs::path log = qvx::log::model_server_log();
    const std::string message = qvx::log::model_server_gave_no_reason();
    before ? ::setenv("TEMP", before->c_str(), 1) : ::unsetenv("TEMP");
    const fs::path expected =
        qvx::os::temporary_folder() / ("quorvex.model.server_" QVX_RELEASE_SERIES_TEXT "_x64.log");
    EXPECT_TRUE(log.is_absolute());
    EXPECT_EQ(log, expected);
    EXPECT_EQ(message, "the model server gave no reason; its log " + expected.string() + " holds it");
}

}  // namespace
