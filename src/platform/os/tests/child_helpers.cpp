/*
 * Lets a test start its own program again as a child process, have it do one named task and steer
 * it from outside. The parent gets the command from child_command, and run_child_task finds the
 * task in a table and hands its result back as the exit code. Parent and child talk through files
 * and that code: a child that holds a lock touches a ready file, then polls for a release file the
 * parent touches. The same helpers give each test its folder and restore environment variables
 * when a scope ends.
 */
#include "child_helpers.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <thread>

#include "qvx/os/debugger.h"
#include "qvx/os/file_lock.h"
#include "qvx/os/named_mutex.h"
#include "qvx/os/paths.h"

namespace qvx::os::testing {
namespace {

// Differs from the debugger codes 10 and 11, so a step that failed is not taken for an answer
// about the debugger.
constexpr int task_failed = 99;

void write_file(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

// Holds a lock taken by `take` until the release file appears: hold <ready file> <release file>.
template <typename Take>
int hold(const std::vector<std::string>& arguments, Take take) {
    // All three arguments must be given. The result stays in a local variable so that the lock
    // lasts until this function returns, and the ready file is touched only afterwards, so a
    // parent that sees it knows the lock is held.
    auto held = take(arguments[0]);
    touch(arguments[1]);
    // The wait has the default limit of 30 seconds, so a child whose parent never releases it ends
    // with 99 and frees the lock.
    return wait_for_file(arguments[2]) ? 0 : task_failed;
}

using Task = std::function<int(const std::vector<std::string>&)>;

const std::map<std::string, Task>& tasks() {
    static const std::map<std::string, Task> table = {
        // hold-lock <lock file> <ready file> <release file>
        {"hold-lock",
         [](const auto& arguments) {
             return hold(arguments, [](const std::string& path) { return FileLock::acquire(path); });
         }},
        // hold-mutex <name> <ready file> <release file>
        {"hold-mutex",
         [](const auto& arguments) {
             return hold(arguments, [](const std::string& name) { return NamedMutex::acquire(name); });
         }},
        // exit <code>
        {"exit", [](const auto& arguments) { return std::stoi(arguments.at(0)); }},
        // wait-for <file>: ends once the file exists
        {"wait-for", [](const auto& arguments) { return wait_for_file(arguments.at(0)) ? 0 : task_failed; }},
        // report-arguments <file> <arguments...>: one argument a line
        {"report-arguments",
         [](const auto& arguments) {
             std::ostringstream text;
             // Argument 0 is the report file itself, so {"out", "a", "b c"} writes the two lines
             // "a" and "b c".
             for (std::size_t index = 1; index < arguments.size(); ++index)
                 text << arguments[index] << '\n';
             write_file(arguments.at(0), text.str());
             return 0;
         }},
        // report-environment <file> <variable>...: the current folder, then each variable's value, a line each
        {"report-environment",
         [](const auto& arguments) {
             std::ostringstream text;
             text << std::filesystem::current_path().string() << '\n';
             for (std::size_t index = 1; index < arguments.size(); ++index) {
                 const char* value = std::getenv(arguments[index].c_str());
                 // A variable set to nothing gives an empty line, which keeps it apart from one
                 // that is not set.
                 text << (value != nullptr ? value : "<unset>") << '\n';
             }
             write_file(arguments.at(0), text.str());
             return 0;
         }},
        // write-debugger-output <file>
        {"write-debugger-output",
         [](const auto& arguments) {
             // The file is created and emptied before anything is written, so the parent finds an
             // empty file where no output came.
             const int file = ::open(arguments.at(0).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
             if (file < 0 || ::dup2(file, STDERR_FILENO) < 0)
                 return task_failed;
             write_debugger_output("for the debugger\n");
             return debugger_attached() ? debugger_attached_code : debugger_detached_code;
         }},
        // write-debugger-output-without-reader: into a standard error that is a pipe whose reader has gone
        {"write-debugger-output-without-reader",
         [](const auto&) {
             int ends[2];
             // The read end is closed first, so the later write surely finds no reader. The exit
             // code below is reached only if the child survives that write.
             if (::pipe(ends) != 0 || ::close(ends[0]) != 0 || ::dup2(ends[1], STDERR_FILENO) < 0)
                 return task_failed;
             write_debugger_output("for the debugger\n");
             return debugger_attached() ? debugger_attached_code : debugger_detached_code;
         }},
        // report-executable <file>
        {"report-executable",
         [](const auto& arguments) {
             write_file(arguments.at(0), executable_path().string());
             return 0;
         }},
        // report-executable-after-update <file>: replaces its own program file, as an update does, then reports
        {"report-executable-after-update",
         [](const auto& arguments) {
             // The path is asked for before the swap, while the name still belongs to the running
             // file.
             const std::filesystem::path program = executable_path();
             const std::filesystem::path update = program.string() + ".update";
             std::filesystem::copy_file(program, update);
             // The rename puts the copy under the program's name in one step, and the running
             // process keeps its old file. Writing into the running program's file instead would
             // be refused by Linux.
             std::filesystem::rename(update, program);
             write_file(arguments.at(0), executable_path().string());
             return 0;
         }},
    };
    return table;
}

}  // namespace

int run_child_task(const std::vector<std::string>& arguments) {
    if (arguments.empty())
        return task_failed;
    const auto task = tasks().find(arguments.front());
    if (task == tasks().end())
        return task_failed;
    // The task's name is dropped, so each task counts its own arguments from 0.
    return task->second(std::vector<std::string>(arguments.begin() + 1, arguments.end()));
}

// For example, {"exit", "3"} becomes {program path, "--child", "exit", "3"}.
std::vector<std::string> child_command(std::vector<std::string> task) {
    task.insert(task.begin(), {executable_path().string(), "--child"});
    return task;
}

std::filesystem::path fresh_folder() {
    // There is a current test only while one runs, so this must not be called outside a test. A
    // second call in the same test gives the same path and empties it again.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const auto folder =
        std::filesystem::temp_directory_path() / (std::string(test->test_suite_name()) + "." + test->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

bool wait_for_file(const std::filesystem::path& file, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    // The file is looked for before the clock is read, so one that appears during the last sleep
    // still counts.
    while (!std::filesystem::exists(file)) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void touch(const std::filesystem::path& file) {
    // The unnamed stream is closed at the end of the statement, so the file exists on return; an
    // existing file is emptied. With parentheses the line would declare a variable instead.
    std::ofstream{file};
}

// A file that cannot be opened gives an empty text, just as an empty file does.
std::string file_text(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// The name is kept as a pointer and must outlive this object. The old value is copied, since
// setting the variable may invalidate what getenv returned.
ScopedVariable::ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name))
        old_ = old;
    value != nullptr ? setenv(name, value, 1) : unsetenv(name);
}

// No old value means the variable was not set, so it is removed again rather than left empty.
ScopedVariable::~ScopedVariable() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

}  // namespace qvx::os::testing
