#pragma once
// The test program doubles as the child process of the lock, mutex, process and path tests:
//   qvx_os_test --child <task> <arguments...>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qvx::os::testing {

/// The exit codes of the child task "write-debugger-output <file>", which writes debugger output with its standard
/// error going to the file.
constexpr int debugger_attached_code = 10;
constexpr int debugger_detached_code = 11;

/// Runs the child task named by the arguments after "--child"; gives the exit code.
int run_child_task(const std::vector<std::string>& arguments);

/// The arguments that run this test program as a child with `task`.
std::vector<std::string> child_command(std::vector<std::string> task);

/// A new empty folder for the running test, below the test's own TEMP folder.
std::filesystem::path fresh_folder();

/// Waits until `file` exists; false after `limit`.
bool wait_for_file(const std::filesystem::path& file, std::chrono::milliseconds limit = std::chrono::seconds(30));

/// Creates `file`, empty.
void touch(const std::filesystem::path& file);

/// The whole content of `file`.
std::string file_text(const std::filesystem::path& file);

/// Sets an environment variable for one test (unsets it for a null `value`) and restores it afterwards.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const char* value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace qvx::os::testing
