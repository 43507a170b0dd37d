// The message hand-over to a running help program over its Unix socket.

#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/help_window.h"

namespace qvx::help::platform {
namespace {

class Socket {
  public:
    Socket() : descriptor_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {}
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }
    int get() const { return descriptor_; }

  private:
    int descriptor_;
};

using Clock = std::chrono::steady_clock;

// Bounds the socket's next connect or send by what is left until `deadline`: a program that hangs before it
// takes the connection, or stops reading, keeps its queue full, and the caller would wait for it for ever.
// Answers false when no time is left.
bool limit_to(const Socket& socket, Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
        return false;
    }
    timeval limit{};
    limit.tv_sec = static_cast<time_t>(left.count() / 1'000'000);
    limit.tv_usec = static_cast<suseconds_t>(left.count() % 1'000'000);
    return ::setsockopt(socket.get(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit)) == 0;
}

bool connect_to(const Socket& socket, const std::filesystem::path& endpoint, Clock::time_point deadline) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string& name = endpoint.native();
    if (name.size() >= sizeof(address.sun_path)) {
        return false;
    }
    std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
    while (limit_to(socket, deadline)) {
        if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) {
            return true;
        }
        if (errno != EINTR) {
            return false;
        }
    }
    return false;
}

std::optional<pid_t> peer_of_this_user(const Socket& socket) {
    ucred peer{};
    socklen_t size = sizeof(peer);
    if (::getsockopt(socket.get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::geteuid()) {
        return std::nullopt;
    }
    return peer.pid;
}

void send_all(const Socket& socket, std::string_view bytes, Clock::time_point deadline) {
    while (!bytes.empty() && limit_to(socket, deadline)) {
        const ssize_t sent = ::send(socket.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
}

// Reads and drops whatever the program answers until it closes the connection or the time runs out.
void wait_for_close(const Socket& socket, Clock::time_point deadline) {
    char scratch[256];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return;
        }
        pollfd waiting{socket.get(), POLLIN, 0};
        const int ready = ::poll(&waiting, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return;
        }
        const ssize_t received = ::recv(socket.get(), scratch, sizeof(scratch), 0);
        if (received == 0 || (received < 0 && errno != EINTR)) {
            return;
        }
    }
}

}  // namespace

std::optional<pid_t> deliver_message(const std::filesystem::path& endpoint, std::string_view message,
                                     std::chrono::milliseconds time_out) {
    const auto deadline = Clock::now() + time_out;
    const Socket socket;
    if (socket.get() < 0 || !connect_to(socket, endpoint, deadline)) {
        return std::nullopt;
    }
    const std::optional<pid_t> peer = peer_of_this_user(socket);
    if (!peer) {
        return std::nullopt;
    }
    send_all(socket, message, deadline);
    ::shutdown(socket.get(), SHUT_WR);
    wait_for_close(socket, deadline);
    return peer;
}

}  // namespace qvx::help::platform
