#pragma once
// Starting programs from an argument list, never through a shell.

#include <sys/resource.h>
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qvx::os {

struct ProcessOptions {
    /// The folder the program starts in; empty for the caller's current folder.
    std::filesystem::path working_folder{};
    /// Variables set in the program's environment on top of the caller's, replacing those of the same name.
    std::vector<std::pair<std::string, std::string>> environment{};
    /// Whether the program gets no standard input, output or error of the caller's (it reads and writes the null
    /// device instead) and none of the caller's other open descriptors, as a program with a console of its own: one
    /// that outlives the caller then holds no pipe that the caller's own caller reads to its end.
    bool own_standard_files = false;
};

/// A started child process. Not copyable; a moved-from object owns no process.
/// The destructor waits for a child that is still owned and has not been waited for, so that no
/// finished child is left behind; call detach() for a child that should outlive the object.
class Process {
  public:
    /// Starts `arguments[0]` with the whole list as its arguments. A program name without "/" is looked
    /// up in PATH. Throws std::invalid_argument for an empty list and std::system_error when the program
    /// cannot be started (not found, not executable, bad working folder).
    static Process start(const std::vector<std::string>& arguments, const ProcessOptions& options = {});

    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process();

    pid_t id() const { return id_; }

    /// Waits for the child to end and gives its exit code; 128 plus the signal number when a signal ended
    /// it. Later calls give the same code.
    int wait();

    /// True while the child has not ended. Collects its exit code once it has.
    bool running();

    /// The exit code, once wait() or running() has seen the child end.
    std::optional<int> exit_code() const { return exit_code_; }

    /// Gives up ownership: the child runs on, and nothing waits for it.
    void detach() noexcept;

  private:
    explicit Process(pid_t id) : id_(id) {}
    void reap() noexcept;

    pid_t id_ = -1;
    std::optional<int> exit_code_;
};

/// Starts the program, waits for it and gives its exit code (see Process::wait).
int run(const std::vector<std::string>& arguments, const ProcessOptions& options = {});

/// Lets a started program run on out of the caller's hands: it is waited for in the background once it ends, so
/// that it leaves no finished child behind.
void leave_running(Process process);

/// Starts a program that the caller leaves running, such as the desktop's viewer for a file: with its own standard
/// files (see ProcessOptions::own_standard_files, set whatever `options` says) and waited for in the background.
/// Throws as Process::start.
void start_left_running(const std::vector<std::string>& arguments, ProcessOptions options = {});

/// Makes the calling process the leader of a process group of its own. For a child between its fork and its
/// program's start (it calls nothing but setpgid), so that what it starts can be ended with it.
void lead_own_process_group() noexcept;

/// Ends, with SIGKILL, every process of the group that `leader` leads: it and the programs it started that are
/// still in its group.
void kill_process_group(pid_t leader) noexcept;

/// Has the group that `leader` leads ended with this program, however the program ends: on its return from main or
/// `exit`, on SIGINT, SIGTERM, SIGHUP or SIGQUIT, and on a crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT). A
/// signal whose disposition the program has set itself, or ignores, is left to it. A program killed by SIGKILL
/// cannot end anything. Call `forget_process_group` once the leader has been reaped, so that a number the
/// system gives again is never ended. At most `process_groups_kept` groups are kept at a time; false when this
/// one is not.
bool end_process_group_with_program(pid_t leader) noexcept;

/// No longer ends the group that `leader` led with this program.
void forget_process_group(pid_t leader) noexcept;

/// How many groups `end_process_group_with_program` keeps at once; far more jobs than a desktop program runs.
inline constexpr int process_groups_kept = 256;

/// Raises this process's limit of open descriptors to the hard limit, so that a server holds as many
/// connections as the system lets it; answers the limit now in force (0 when it cannot be read).
rlim_t raise_descriptor_limit() noexcept;

}  // namespace qvx::os
