#include "test_child.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <watchdog.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string_view>

extern char** environ;

namespace qvx::testing {
namespace {

// The test that a child runs, and the arguments its parent gave, one a line.
constexpr const char* child_test_variable = "QVX_TEST_CHILD";
constexpr const char* child_arguments_variable = "QVX_TEST_CHILD_ARGUMENTS";

std::string current_test_name() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return test != nullptr ? std::string(test->test_suite_name()) + "." + test->name() : std::string();
}

int wait_status(pid_t child, const std::string& what, std::chrono::milliseconds bound) {
    int status = 0;
    const pid_t ended = within(
        what + " to end",
        [&] {
            pid_t result = -1;
            while ((result = ::waitpid(child, &status, 0)) < 0 && errno == EINTR) {
            }
            return result;
        },
        bound);
    return ended == child ? status : -1;
}

}  // namespace

std::optional<std::vector<std::string>> child_arguments() {
    const char* test = std::getenv(child_test_variable);
    if (test == nullptr || test != current_test_name()) {
        return std::nullopt;
    }
    std::vector<std::string> arguments;
    const char* joined = std::getenv(child_arguments_variable);
    std::istringstream lines(joined != nullptr ? joined : "");
    for (std::string line; std::getline(lines, line);) {
        arguments.push_back(line);
    }
    return arguments;
}

ChildCommand child_command(const std::vector<std::string>& arguments) {
    std::string joined;
    for (const std::string& argument : arguments) {
        joined += argument + "\n";
    }
    return {{"/proc/self/exe", "--gtest_filter=" + current_test_name()},
            {std::string(child_test_variable) + "=" + current_test_name(),
             std::string(child_arguments_variable) + "=" + joined}};
}

pid_t start_child(const std::vector<std::string>& arguments) {
    if (child_arguments()) {
        ADD_FAILURE() << "the child of " << current_test_name() << " went on past its own work";
        return -1;
    }
    ChildCommand command = child_command(arguments);
    std::vector<std::string> environment = command.environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view name(*entry, std::strcspn(*entry, "="));
        if (name != child_test_variable && name != child_arguments_variable) {
            environment.emplace_back(*entry);
        }
    }
    std::vector<char*> argv = exec_pointers(command.arguments);
    std::vector<char*> envp = exec_pointers(environment);
    pid_t child = -1;
    if (const int error = ::posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), envp.data()); error != 0) {
        ADD_FAILURE() << "cannot start the child of " << current_test_name() << ": " << std::strerror(error);
        return -1;
    }
    return child;
}

std::vector<char*> exec_pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

std::vector<std::string> traced_child_environment(const std::vector<std::string>& entries) {
    const auto name_of = [](std::string_view entry) { return entry.substr(0, entry.find('=')); };
    const std::string_view sanitizer = "ASAN_OPTIONS";
    std::string sanitizer_options;
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view name = name_of(*entry);
        if (name == sanitizer) {
            sanitizer_options = std::string(*entry).substr(name.size() + 1) + ":";
        } else if (std::none_of(entries.begin(), entries.end(),
                                [&](const std::string& given) { return name_of(given) == name; })) {
            environment.emplace_back(*entry);
        }
    }
    environment.insert(environment.end(), entries.begin(), entries.end());
    environment.push_back(std::string(sanitizer) + "=" + sanitizer_options + "detect_leaks=0");
    return environment;
}

int traced_exit_code(pid_t child, const std::string& what, std::chrono::milliseconds bound) {
    return within(
        what + " to end",
        [child] {
            int status = 0;
            // A traced child stops at its start and at each signal; it goes on each time with the signal, less
            // the traps that tracing itself brings.
            while (::waitpid(child, &status, 0) == child && WIFSTOPPED(status)) {
                const int signal = WSTOPSIG(status) == SIGTRAP ? 0 : WSTOPSIG(status);
                ::ptrace(PTRACE_CONT, child, nullptr, signal);
            }
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        },
        bound);
}

int exit_code_of(pid_t child, const std::string& what, std::chrono::milliseconds bound) {
    const int status = wait_status(child, what, bound);
    return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool ended_by(pid_t child, int signal, const std::string& what, std::chrono::milliseconds bound) {
    const int status = wait_status(child, what, bound);
    return status >= 0 && WIFSIGNALED(status) && WTERMSIG(status) == signal;
}

}  // namespace qvx::testing
