// A model server that announces its control service and its project manager at a port that nobody serves, and
// ends half a second later without ever serving: to a client that saw it announced, a server that ended.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <qvx/rpc3/registry.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "cad_services_services.h"
#include "model_server_services.h"

namespace {

// A port of this machine that refuses connections: one that was free a moment ago.
int refusing_port() {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), size);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(probe);
    return ntohs(address.sin_port);
}

}  // namespace

int main() {
    using namespace quorvex::model;
    const std::string text =
        R"({"protocol": "epoxy", "addr": "127.0.0.1", "port": )" + std::to_string(refusing_port()) + "}";
    {
        const qvx::rpc3::RegistryEntry control(ModelServerComm::Metadata::GlobalInstanceID, text);
        const qvx::rpc3::RegistryEntry manager(cad::ProjectManagerComm::Metadata::GlobalInstanceID, text);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    return 3;
}
