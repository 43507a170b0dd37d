#include "call_in_progress.h"

#include <poll.h>

#include "bond/comm/call_abandoned.h"

namespace bond::comm {
namespace {

// Often enough that a client's leaving frees the server at once for a person, seldom enough that a query
// asking after every few thousand steps pays nothing it would notice for the system call.
constexpr auto between_looks = std::chrono::milliseconds(5);

thread_local CallInProgress* current_call = nullptr;

}  // namespace

CallInProgress::CallInProgress(int socket, const std::atomic<bool>& stopping) noexcept
    : socket_(socket), stopping_(stopping), next_look_(std::chrono::steady_clock::now()), outer_(current_call) {
    current_call = this;
}

CallInProgress::~CallInProgress() {
    current_call = outer_;
}

bool CallInProgress::abandoned() noexcept {
    if (stopping_.load(std::memory_order_relaxed))
        return true;
    const auto now = std::chrono::steady_clock::now();
    if (!peer_left_ && now >= next_look_) {
        peer_left_ = peer_left();
        next_look_ = now + between_looks;
    }
    return peer_left_;
}

// A peer that has closed its sending side sends no more requests and, as the server does on reading its end,
// is taken as gone; requests it sent before are not read any more either.
bool CallInProgress::peer_left() const noexcept {
    pollfd watched{.fd = socket_, .events = POLLRDHUP, .revents = 0};
    if (::poll(&watched, 1, 0) != 1)
        return false;
    return (watched.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

bool call_abandoned() noexcept {
    return current_call != nullptr && current_call->abandoned();
}

}  // namespace bond::comm
