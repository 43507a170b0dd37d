#include "qvx/q/testkit/swap_at_open.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <thread>

namespace qvx::q::testkit {
namespace {

// What the watching program is told to do: swap as `program` opens the file, within the times given.
struct Order {
    pid_t program;
    int nth;
    int patience_ms;
    int grace_ms;
};

// Whether the file `name` of the watched folder is opened the `nth` time within `patience_ms`. Its closes are watched
// too: the system merges two like events in a row that have not been read yet into one, and a close lies between
// two opens.
bool opened_within(int events, const std::string& name, int nth, int patience_ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(patience_ms);
    int opens = 0;
    while (opens < nth) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        pollfd watched{events, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&watched, 1, int(left.count())) != 1)
            return false;
        alignas(inotify_event) char buffer[4096];
        const ssize_t length = ::read(events, buffer, sizeof buffer);
        if (length <= 0)
            return false;
        for (ssize_t at = 0; at < length && opens < nth;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            opens += (event->mask & IN_OPEN) != 0 && event->len > 0 && name == event->name ? 1 : 0;
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    return true;
}

// Where the thread `task` of the program `program` sleeps, as the system names it: "0" while it runs, and always where
// the system keeps those names to itself.
std::string sleeps_in(pid_t program, const std::string& task) {
    std::ifstream named("/proc/" + std::to_string(program) + "/task/" + task + "/wchan");
    std::string where;
    std::getline(named, where);
    return where;
}

// Whether the system names where the threads of a program sleep: a child that does nothing but sleep is looked at.
bool sleeping_places_are_named() {
    const pid_t sleeper = ::fork();
    if (sleeper == 0)
        for (;;)
            ::pause();
    bool named = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (!named && std::chrono::steady_clock::now() < until) {
        const std::string where = sleeps_in(sleeper, std::to_string(sleeper));
        named = !where.empty() && where != "0";
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(sleeper, SIGKILL);
    ::waitpid(sleeper, nullptr, 0);
    return named;
}

// Whether a thread of `program` sleeps in the open of a named pipe until a writer comes. A program that opens the pipe
// without waiting, sees it is no file and closes it, as a sound one does, never sleeps there, however long the
// machine keeps it from running in between.
bool sleeps_opening_a_pipe(pid_t program) {
    std::error_code failed;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(program) + "/task", failed))
        if (sleeps_in(program, task.path().filename().string()) == "wait_for_partner")
            return true;
    return false;
}

// Whether a program has the named pipe `path` (or the one a link there leads to) open to read, waiting for a writer:
// opening it to write without waiting then succeeds, and lets that program go on.
bool reader_waits_on(const std::string& path) {
    struct stat entry {};
    if (::stat(path.c_str(), &entry) != 0 || !S_ISFIFO(entry.st_mode))
        return false;
    const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer < 0)
        return false;
    ::close(writer);
    return true;
}

[[noreturn]] void watch(int events, const std::string& name, int orders, const std::string& replacement,
                        const std::string& target) {
    Order order{};
    if (::read(orders, &order, sizeof order) != sizeof order)
        ::_exit(SwapAtOpen::failed);
    if (!opened_within(events, name, order.nth, order.patience_ms))
        ::_exit(SwapAtOpen::never_opened);
    ::kill(order.program, SIGSTOP);
    const bool renamed = ::rename(replacement.c_str(), target.c_str()) == 0;
    ::kill(order.program, SIGCONT);
    if (!renamed)
        ::_exit(SwapAtOpen::failed);
    // Where the system does not name where threads sleep, any reader of the pipe counts as one waiting there.
    const bool named = sleeping_places_are_named();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(order.grace_ms);
    while (std::chrono::steady_clock::now() < until) {
        if ((!named || sleeps_opening_a_pipe(order.program)) && reader_waits_on(target))
            ::_exit(SwapAtOpen::waited_on_the_pipe);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::_exit(SwapAtOpen::swapped);
}

}  // namespace

SwapAtOpen::SwapAtOpen(const std::string& watched, int nth, const std::string& replacement, const std::string& target)
    : nth_(nth) {
    // Watched through its folder, so that a file made only later is watched too.
    const std::filesystem::path path(watched);
    const std::string folder = path.parent_path().empty() ? "." : path.parent_path().string();
    const std::string name = path.filename().string();
    const int events = ::inotify_init1(IN_CLOEXEC);
    int orders[2];
    if (events < 0 || ::inotify_add_watch(events, folder.c_str(), IN_OPEN | IN_CLOSE) < 0 ||
        ::pipe2(orders, O_CLOEXEC) != 0) {
        if (events >= 0)
            ::close(events);
        return;
    }
    watcher_ = ::fork();
    if (watcher_ == 0) {
        ::close(orders[1]);
        watch(events, name, orders[0], replacement, target);
    }
    ::close(events);
    ::close(orders[0]);
    told_ = orders[1];
}

SwapAtOpen::~SwapAtOpen() {
    if (told_ >= 0)
        ::close(told_);
    ended();
}

void SwapAtOpen::swap_for(pid_t program, std::chrono::milliseconds patience, std::chrono::milliseconds grace) {
    const Order order{program, nth_, int(patience.count()), int(grace.count())};
    if (told_ >= 0 && ::write(told_, &order, sizeof order) != sizeof order) {
        ::close(told_);
        told_ = -1;
    }
}

SwapAtOpen::Ending SwapAtOpen::ended() {
    if (watcher_ > 0 && ending_ < 0) {
        int status = 0;
        pid_t waited = -1;
        do
            waited = ::waitpid(watcher_, &status, 0);
        while (waited < 0 && errno == EINTR);
        ending_ = waited == watcher_ && WIFEXITED(status) ? WEXITSTATUS(status) : failed;
    }
    return ending_ < 0 ? failed : Ending(ending_);
}

}  // namespace qvx::q::testkit
