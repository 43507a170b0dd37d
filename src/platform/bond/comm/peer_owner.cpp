/*
 * Decides whether a connection may be served by finding out which user owns its other end. A peer
 * outside the loopback interface is accepted without a lookup. For a loopback peer both sockets
 * live in the same kernel, so its socket is looked up over netlink with the ends swapped, and its
 * owner is compared with the effective user of this process. Whatever goes wrong in the lookup
 * yields no owner, and the connection is then refused.
 */
#include "peer_owner.h"

#include <arpa/inet.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace bond::comm {
namespace {

namespace ip = boost::asio::ip;

// Fills a socket-diagnostics address (four 32-bit words in network order) from an IPv4 or IPv6 address.
void put_address(__be32 (&words)[4], const ip::address& address) {
    // An IPv4 address fills only the first word; the other three keep the zeros that the caller's
    // query was initialized with.
    if (address.is_v4()) {
        const auto bytes = address.to_v4().to_bytes();
        std::memcpy(words, bytes.data(), bytes.size());
    } else {
        const auto bytes = address.to_v6().to_bytes();
        std::memcpy(words, bytes.data(), bytes.size());
    }
}

// Asks the kernel for the one socket with this source and destination (an exact lookup, not a listing).
std::optional<uid_t> socket_owner(int family, const ip::tcp::endpoint& source, const ip::tcp::endpoint& destination) {
    const int diagnostics = socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (diagnostics < 0)
        return std::nullopt;
    struct {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } query{};
    query.header.nlmsg_len = sizeof query;
    query.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    query.header.nlmsg_flags = NLM_F_REQUEST;
    query.request.sdiag_family = static_cast<__u8>(family);
    query.request.sdiag_protocol = IPPROTO_TCP;
    // All bits set, so the socket's TCP state does not matter.
    query.request.idiag_states = ~0u;
    query.request.id.idiag_sport = htons(source.port());
    query.request.id.idiag_dport = htons(destination.port());
    put_address(query.request.id.idiag_src, source.address());
    put_address(query.request.id.idiag_dst, destination.address());
    // Both words must carry this marker, or the kernel compares them with the socket's own cookie
    // and the lookup fails.
    query.request.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    query.request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;

    std::optional<uid_t> owner;
    alignas(nlmsghdr) unsigned char answer[8192];
    if (send(diagnostics, &query, sizeof query, 0) == static_cast<ssize_t>(sizeof query)) {
        const ssize_t received = recv(diagnostics, answer, sizeof answer, 0);
        const auto* header = reinterpret_cast<const nlmsghdr*>(answer);
        // The sign is tested before the cast, which would turn a failed recv's -1 into a huge
        // length. An error answer from the kernel has another message type and leaves `owner`
        // empty.
        if (received > 0 && NLMSG_OK(header, static_cast<unsigned>(received)) &&
            header->nlmsg_type == SOCK_DIAG_BY_FAMILY && header->nlmsg_len >= NLMSG_LENGTH(sizeof(inet_diag_msg))) {
            owner = static_cast<const inet_diag_msg*>(NLMSG_DATA(header))->idiag_uid;
        }
    }
    close(diagnostics);
    return owner;
}

bool is_loopback(const ip::address& address) {
    if (address.is_v6() && address.to_v6().is_v4_mapped()) {
        return ip::make_address_v4(ip::v4_mapped, address.to_v6()).is_loopback();
    }
    return address.is_loopback();
}

ip::tcp::endpoint v4_mapped(const ip::tcp::endpoint& endpoint) {
    return {ip::make_address_v6(ip::v4_mapped, endpoint.address().to_v4()), endpoint.port()};
}

}  // namespace

std::optional<uid_t> loopback_peer_owner(const ip::tcp::endpoint& local, const ip::tcp::endpoint& peer) {
    if (peer.address().is_v6())
        return socket_owner(AF_INET6, peer, local);
    if (auto owner = socket_owner(AF_INET, peer, local))
        return owner;
    // A dual-stack client reaches an IPv4 server from an IPv6 socket.
    return socket_owner(AF_INET6, v4_mapped(peer), v4_mapped(local));
}

bool peer_is_trusted(const ip::tcp::endpoint& local, const ip::tcp::endpoint& peer) {
    if (!is_loopback(peer.address()))
        return true;
    // A peer that cannot be found is refused: its owner is unknown.
    const auto owner = loopback_peer_owner(local, peer);
    // Only the same user matches: for a process running as uid 1000, even a peer socket owned by
    // uid 0 gives false.
    return owner && *owner == geteuid();
}

}  // namespace bond::comm
