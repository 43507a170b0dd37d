#include "listening_ports.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace qvx::testing {
namespace {

using Inode = unsigned long;

// The state column of /proc/net/tcp that marks a listening socket.
constexpr std::string_view listen_state = "0A";

// The inodes of this process's open sockets, which the system names "socket:[inode]".
std::set<Inode> own_socket_inodes() {
    constexpr std::string_view prefix = "socket:[";
    std::set<Inode> inodes;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code gone;  // the descriptor that reads the folder is closed by now
        const std::string target = std::filesystem::read_symlink(entry.path(), gone).string();
        if (target.starts_with(prefix))
            inodes.insert(std::stoul(target.substr(prefix.size())));
    }
    return inodes;
}

// The inodes of the sockets in one of the system's tables (/proc/net/tcp, /proc/net/tcp6) that listen on `port`.
std::set<Inode> listening_inodes(std::ifstream& table, std::uint16_t port) {
    std::set<Inode> inodes;
    std::string line;
    std::getline(table, line);  // the column heads
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout;
        Inode inode = 0;
        fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
        const auto colon = local.rfind(':');
        if (fields && state == listen_state && colon != std::string::npos &&
            std::stoul(local.substr(colon + 1), nullptr, 16) == port)
            inodes.insert(inode);
    }
    return inodes;
}

}  // namespace

bool listens_here(std::uint16_t port) {
    std::ifstream ipv4("/proc/net/tcp");
    if (!ipv4)
        throw std::runtime_error("/proc/net/tcp cannot be read");
    std::set<Inode> listening = listening_inodes(ipv4, port);
    if (std::ifstream ipv6("/proc/net/tcp6"); ipv6)  // absent where IPv6 is off
        listening.merge(listening_inodes(ipv6, port));
    const std::set<Inode> own = own_socket_inodes();
    for (const Inode inode : listening) {
        if (own.contains(inode))
            return true;
    }
    return false;
}

PortWithoutListener::PortWithoutListener() : socket_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    if (socket_ < 0)
        throw std::system_error(errno, std::generic_category(), "no socket");
    // Bound without SO_REUSEADDR, which would let another socket that sets it bind the port beside this one.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        const int error = errno;
        ::close(socket_);
        throw std::system_error(error, std::generic_category(), "no loopback port can be bound");
    }
    port_ = ntohs(address.sin_port);
}

PortWithoutListener::~PortWithoutListener() {
    ::close(socket_);
}

}  // namespace qvx::testing
