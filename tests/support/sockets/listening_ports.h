#pragma once
// The TCP ports of this process, for tests of servers on a machine where other programs take ports too:
// once a server closes its port, any of them may be given it, so a connection attempt says nothing about
// whether the server still listens.

#include <cstdint>

namespace qvx::testing {

/// Whether a socket of this process listens on TCP `port`, at any IPv4 or IPv6 address. Throws when the
/// system's socket tables cannot be read.
bool listens_here(std::uint16_t port);

/// A loopback port that is bound and never listened on, for as long as the object lives: a connection to it
/// is refused, and no other socket can bind it meanwhile, as one may bind a port that has just been closed.
class PortWithoutListener {
  public:
    /// Throws std::system_error when no socket can be bound.
    PortWithoutListener();
    ~PortWithoutListener();
    PortWithoutListener(const PortWithoutListener&) = delete;
    PortWithoutListener& operator=(const PortWithoutListener&) = delete;

    [[nodiscard]] std::uint16_t port() const { return port_; }

  private:
    int socket_;
    std::uint16_t port_ = 0;
};

}  // namespace qvx::testing
