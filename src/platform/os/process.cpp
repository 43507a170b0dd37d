/*
 * Starts child programs with posix_spawnp and collects their exit codes through a movable object
 * that owns one process id. Both wait() and running() can reap the child; whichever does so stores
 * the exit code, and later calls answer from it without touching the id again. An id of -1 marks
 * an object with no child, as after a move or a detach. Destroying or assigning over an object
 * whose child is not yet collected blocks until that child ends, which is why leave_running()
 * moves the wait to a thread of its own.
 */
#include "qvx/os/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

extern char** environ;

namespace qvx::os {
namespace {

constexpr int signal_exit_base = 128;

// The caller's environment with the additions in place of variables of the same names.
std::vector<std::string> child_environment(const ProcessOptions& options) {
    std::vector<std::string> variables;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view variable(*entry);
        // An entry without "=" counts as all name, since substr() up to npos takes the whole text.
        const std::string_view name = variable.substr(0, variable.find('='));
        bool replaced = false;
        for (const auto& addition : options.environment)
            replaced = replaced || addition.first == name;
        if (!replaced)
            variables.emplace_back(variable);
    }
    for (const auto& [name, value] : options.environment)
        variables.push_back(name + "=" + value);
    return variables;
}

// The pointers borrow the characters of `texts`, which must outlive them and stay unchanged. The
// closing null is how the spawned program finds the end of the list.
std::vector<char*> pointers_to(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (auto& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Spawn attributes and file actions, released with their owner.
struct SpawnSetup {
    posix_spawnattr_t attributes{};
    posix_spawn_file_actions_t actions{};

    explicit SpawnSetup(const ProcessOptions& options) {
        posix_spawnattr_init(&attributes);
        posix_spawn_file_actions_init(&actions);
        // The child starts with no blocked signals and default dispositions, whatever the caller set.
        sigset_t signals;
        sigemptyset(&signals);
        posix_spawnattr_setsigmask(&attributes, &signals);
        sigfillset(&signals);
        posix_spawnattr_setsigdefault(&attributes, &signals);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        // File actions run in the child in the order they are added and before the program is
        // executed, so a relative path to the program is resolved from the working folder.
        if (!options.working_folder.empty()) {
            posix_spawn_file_actions_addchdir_np(&actions, options.working_folder.c_str());
        }
        if (options.own_standard_files) {
            posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
            // Closes descriptor 3 and up, including those the caller opened without close-on-exec.
            posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
        }
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    // A copy would destroy the same attributes and actions a second time.
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

// Folds both ways of ending into one number as shells do: exit(3) gives 3, and death by SIGKILL,
// signal 9, gives 128 + 9 = 137.
int exit_code_of(int status) {
    if (WIFSIGNALED(status))
        return signal_exit_base + WTERMSIG(status);
    return WEXITSTATUS(status);
}

}  // namespace

Process Process::start(const std::vector<std::string>& arguments, const ProcessOptions& options) {
    if (arguments.empty())
        throw std::invalid_argument("A process needs at least the program's name.");
    // The spawn call takes pointers to non-const characters, hence copies. They and the pointer
    // lists must live until it returns.
    std::vector<std::string> argument_texts = arguments;
    std::vector<std::string> environment_texts = child_environment(options);
    const auto argument_pointers = pointers_to(argument_texts);
    const auto environment_pointers = pointers_to(environment_texts);
    const SpawnSetup setup(options);
    pid_t id = -1;
    // The error comes back as the result, not in errno.
    const int error = posix_spawnp(&id, argument_texts.front().c_str(), &setup.actions, &setup.attributes,
                                   argument_pointers.data(), environment_pointers.data());
    if (error != 0)
        throw std::system_error(error, std::generic_category(), "Could not start " + arguments.front());
    return Process(id);
}

Process::Process(Process&& other) noexcept
    : id_(std::exchange(other.id_, -1)), exit_code_(std::exchange(other.exit_code_, std::nullopt)) {}

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        // The child held so far is collected before its id is overwritten, as nothing could wait
        // for it afterwards.
        reap();
        id_ = std::exchange(other.id_, -1);
        exit_code_ = std::exchange(other.exit_code_, std::nullopt);
    }
    return *this;
}

Process::~Process() {
    reap();
}

void Process::reap() noexcept {
    if (id_ <= 0 || exit_code_)
        return;
    try {
        wait();
    } catch (...) {
        // Nothing is left to collect when another part of the program has already reaped the child.
    }
}

int Process::wait() {
    if (exit_code_)
        return *exit_code_;
    if (id_ <= 0)
        throw std::logic_error("No process to wait for.");
    int status = 0;
    // A signal handled meanwhile only interrupts the wait, so it is resumed. Other failures leave
    // the exit code unset.
    while (waitpid(id_, &status, 0) < 0) {
        if (errno != EINTR)
            throw std::system_error(errno, std::generic_category(), "Could not wait for a process");
    }
    exit_code_ = exit_code_of(status);
    return *exit_code_;
}

bool Process::running() {
    if (exit_code_)
        return false;
    if (id_ <= 0)
        return false;
    int status = 0;
    // With WNOHANG the result is 0 while the child still runs. Once it has ended, this call reaps
    // it and the system may reuse the id, so the status must be kept now.
    const pid_t ended = waitpid(id_, &status, WNOHANG);
    if (ended < 0)
        throw std::system_error(errno, std::generic_category(), "Could not examine a process");
    if (ended == 0)
        return true;
    exit_code_ = exit_code_of(status);
    return false;
}

// An exit code already collected stays available to wait(); otherwise wait() throws from here on.
void Process::detach() noexcept {
    id_ = -1;
}

int run(const std::vector<std::string>& arguments, const ProcessOptions& options) {
    return Process::start(arguments, options).wait();
}

// A child that has already ended is reaped by running() and needs no thread. Otherwise the thread
// owns the process and waits for it, so the caller does not block.
void leave_running(Process process) {
    if (!process.running()) {
        return;
    }
    std::thread([child = std::move(process)]() mutable { child.wait(); }).detach();
}

void start_left_running(const std::vector<std::string>& arguments, ProcessOptions options) {
    // A descriptor of the caller's that the program kept, a pipe that the caller's own caller reads above all,
    // would stay open as long as the program runs.
    options.own_standard_files = true;
    leave_running(Process::start(arguments, options));
}

// Returns the soft limit in force afterwards, or 0 when it cannot be read. With a soft limit of
// 1024 and a hard one of 4096 the result is 4096, or 1024 if raising it is refused.
rlim_t raise_descriptor_limit() noexcept {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return 0;
    }
    if (limit.rlim_cur < limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0) {
            return raised.rlim_cur;
        }
    }
    return limit.rlim_cur;
}

}  // namespace qvx::os
