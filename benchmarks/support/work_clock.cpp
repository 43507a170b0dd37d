#include "work_clock.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace qvx::bench {
namespace {

namespace fs = std::filesystem;

// A thread's line of the scheduler's statistics: nanoseconds run, nanoseconds waited ready, slices.
ThreadTimes read_schedstat(const fs::path& thread) {
    std::ifstream stream(thread / "schedstat");
    ThreadTimes times;
    stream >> times.running >> times.ready;
    return stream ? times : ThreadTimes{};
}

void add_process(pid_t process, std::map<pid_t, ThreadTimes>& times) {
    std::error_code gone;  // a process or thread that ends meanwhile is left out
    for (const auto& thread : fs::directory_iterator("/proc/" + std::to_string(process) + "/task", gone)) {
        const pid_t id = std::stoi(thread.path().filename().string());
        times[id] = read_schedstat(thread.path());
        std::ifstream children(thread.path() / "children");
        for (pid_t child = 0; children >> child;) {
            add_process(child, times);
        }
    }
}

// The process at the other end of a connection to the local socket `path`, 0 where none answers. A name that
// begins with '@' is one of the abstract namespace.
pid_t socket_peer(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        return 0;
    }
    path.copy(address.sun_path, path.size());
    if (path.front() == '@') {
        address.sun_path[0] = '\0';
    }
    const int connection = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connection < 0) {
        return 0;
    }
    ucred peer{};
    socklen_t size = sizeof peer;
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size());
    const bool found = connect(connection, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
                       getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0;
    close(connection);
    return found ? peer.pid : 0;
}

// The X server of this machine that DISPLAY names (":N" or ":N.S"), 0 where there is none.
pid_t find_display_server() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] != ':') {
        return 0;
    }
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(std::atoi(display + 1));
    const pid_t server = socket_peer(socket);
    return server != 0 ? server : socket_peer("@" + socket);
}

// Found once: the server of a run stays the same.
pid_t display_server() {
    static const pid_t server = find_display_server();
    return server;
}

}  // namespace

std::map<pid_t, ThreadTimes> thread_times() {
    std::map<pid_t, ThreadTimes> times;
    add_process(getpid(), times);
    if (const pid_t server = display_server(); server != 0 && server != getpid()) {
        add_process(server, times);
    }
    return times;
}

WorkClock::WorkClock() : start_times_(thread_times()), start_(std::chrono::steady_clock::now()) {}

double WorkClock::seconds() const {
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    long long running = 0;
    long long ready = 0;
    // A thread that ended meanwhile took its figures with it, and its waits stay in the time; one that began
    // counts from nothing.
    for (const auto& [id, now] : thread_times()) {
        const auto before = start_times_.find(id);
        const ThreadTimes then = before == start_times_.end() ? ThreadTimes{} : before->second;
        running += now.running - then.running;
        ready += now.ready - then.ready;
    }
    // Threads that stood ready at the same moment waited in parallel, and their waits add up to more than the
    // time lost; the time they ran, or the wall time where they ran side by side, bounds the figure below.
    const double floor = std::min(static_cast<double>(running) * 1e-9, wall);
    return std::max(wall - static_cast<double>(ready) * 1e-9, floor);
}

}  // namespace qvx::bench
