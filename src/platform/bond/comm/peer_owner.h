#pragma once
// Who owns the other end of a loopback TCP connection.

#include <sys/types.h>

#include <boost/asio/ip/tcp.hpp>
#include <optional>

namespace bond::comm {

/// The user who owns the socket at `peer` that is connected to our socket at `local`, looked up in the
/// kernel's tables of TCP sockets (the socket-diagnostics lookup that also fills /proc/net/tcp and tcp6). Nothing when
/// it is not listed.
std::optional<uid_t> loopback_peer_owner(const boost::asio::ip::tcp::endpoint& local,
                                         const boost::asio::ip::tcp::endpoint& peer);

/// True when a connection from `peer` to `local` may be served: the peer is not on this machine's loopback
/// interface, or its socket belongs to the user running this process.
bool peer_is_trusted(const boost::asio::ip::tcp::endpoint& local, const boost::asio::ip::tcp::endpoint& peer);

}  // namespace bond::comm
