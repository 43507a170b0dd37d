#include "bond/comm/server.h"

#include <array>
#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <chrono>
#include <deque>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

#include "bond/comm/error.h"
#include "call_in_progress.h"
#include "frame.h"
#include "messages.h"
#include "peer_owner.h"
#include "qvx/os/broken_pipe.h"
#include "whole_writes.h"

namespace bond::comm {
namespace {

namespace asio = boost::asio;
using asio::ip::tcp;
using namespace epoxy;

// How long a stopping server waits for a peer to take the replies already made.
constexpr auto drain_grace = std::chrono::seconds(2);
// Pause before accepting again after accept failed (for example when out of file descriptors).
constexpr auto accept_retry = std::chrono::milliseconds(50);

class ServerConnection;

// A frame as it is written: `head`, then `body`, which it shares with the method that made it (empty for a
// frame all in `head`), so that an answer of many megabytes is not copied on its way out.
struct OutgoingFrame {
    std::vector<std::uint8_t> head;
    bond::blob body;
};

// The state of a server, touched by its I/O thread and, to start and end it, by its owner.
struct ServerCore {
    ServerCore(ServiceTable table, FailureLog log, std::chrono::milliseconds limit)
        : services(std::move(table)), failure_log(std::move(log)), frame_limit(limit) {}

    void accept();
    void on_accept(tcp::socket socket);
    void begin_stop();
    void forget(const std::shared_ptr<ServerConnection>& connection);
    // The answer to `request`, which arrived on the connection `socket`.
    OutgoingFrame answer(const Message& request, int socket);

    asio::io_context io;
    tcp::acceptor acceptor{io};
    asio::steady_timer timer{io};
    ServiceTable services;
    FailureLog failure_log;
    std::chrono::milliseconds frame_limit;
    std::set<std::shared_ptr<ServerConnection>> connections;  // touched on the I/O thread only
    bool stopping = false;                                    // touched on the I/O thread only
    std::atomic<bool> stop_requested{false};                  // set by the owner, so that a running call can end
    std::uint16_t port = 0;
    std::thread thread;
    std::once_flag stopped;
};

// One accepted connection. It lives while a read or write of it is under way or the server lists it.
class ServerConnection : public std::enable_shared_from_this<ServerConnection> {
  public:
    ServerConnection(ServerCore& server, tcp::socket socket)
        : server_(server), socket_(std::move(socket)), frame_timer_(server.io) {}

    void start() { read(); }

    // Takes no more requests; closes once the replies already queued are written.
    void finish() {
        closing_ = true;
        boost::system::error_code ignored;
        socket_.shutdown(tcp::socket::shutdown_receive, ignored);
        if (!writing_)
            close();
    }

    void close() {
        if (closed_)
            return;
        closed_ = true;
        frame_timer_.cancel();
        boost::system::error_code ignored;
        socket_.shutdown(tcp::socket::shutdown_both, ignored);
        socket_.close(ignored);
        server_.forget(shared_from_this());
    }

  private:
    void read() {
        const auto room = reader_.prepare_read();
        socket_.async_read_some(asio::buffer(room.data(), room.size()),
                                [self = shared_from_this()](const boost::system::error_code& error,
                                                            std::size_t received) { self->on_read(error, received); });
    }

    void on_read(const boost::system::error_code& error, std::size_t received) {
        if (closed_)
            return;
        if (error) {
            closing_ = true;
            if (!writing_)
                close();
            return;
        }
        reader_.commit(received);
        bool completed = false;
        try {
            while (auto frame = reader_.next()) {
                completed = true;
                handle(*frame);
                if (closing_)
                    return;
            }
        } catch (const ProtocolViolation& violation) {
            refuse(violation.code());
            return;
        } catch (const std::exception&) {
            close();  // out of memory for this connection's frame
            return;
        }
        watch_frame(completed);
        read();
    }

    // A frame begun must end within the server's limit: a peer that sends part of one and then nothing
    // would hold its descriptor for good. Between frames a connection may stay idle as long as it likes.
    void watch_frame(bool completed) {
        if (reader_.buffered() == 0) {
            frame_timer_.cancel();
            timing_ = false;
            return;
        }
        if (timing_ && !completed)
            return;
        timing_ = true;
        frame_timer_.expires_after(server_.frame_limit);
        frame_timer_.async_wait([self = shared_from_this()](const boost::system::error_code& error) {
            if (!error && self->timing_)
                self->close();
        });
    }

    void handle(const Frame& frame) {
        const Classified classified = classify(frame);
        if (std::holds_alternative<ProtocolError>(classified)) {
            closing_ = true;
            if (!writing_)
                close();
            return;
        }
        if (!configured_) {
            if (!std::holds_alternative<Configuration>(classified)) {
                throw ProtocolViolation(ProtocolErrorCode::bad_handshake, "no configuration");
            }
            configured_ = true;
            send({configuration_frame(), {}});
            return;
        }
        const auto* message = std::get_if<Message>(&classified);
        if (message == nullptr)
            throw ProtocolViolation(ProtocolErrorCode::protocol_violated, "configured twice");
        switch (message->headers.message_type) {
            case MessageType::request:
                send(server_.answer(*message, socket_.native_handle()));
                return;
            case MessageType::event:
                return;  // no service of ours takes events
            case MessageType::response:
                throw ProtocolViolation(ProtocolErrorCode::bad_conversation_id, "response to no request");
        }
    }

    void refuse(ProtocolErrorCode code) {
        send({protocol_error_frame(code), {}});
        closing_ = true;
    }

    void send(OutgoingFrame frame) {
        queue_.push_back(std::move(frame));
        if (!writing_)
            write_next();
    }

    void write_next() {
        writing_ = true;
        const OutgoingFrame& frame = queue_.front();
        const std::array buffers{asio::buffer(frame.head), asio::buffer(frame.body.data(), frame.body.size())};
        asio::async_write(socket_, buffers, all_that_is_left,
                          [self = shared_from_this()](const boost::system::error_code& error, std::size_t) {
                              self->on_written(error);
                          });
    }

    void on_written(const boost::system::error_code& error) {
        queue_.pop_front();
        writing_ = false;
        if (error || closed_) {
            close();
        } else if (!queue_.empty()) {
            write_next();
        } else if (closing_) {
            close();
        }
    }

    ServerCore& server_;
    tcp::socket socket_;
    FrameReader reader_;
    asio::steady_timer frame_timer_;
    bool timing_ = false;  // whether the frame timer runs for the frame now buffered
    std::deque<OutgoingFrame> queue_;
    bool configured_ = false;
    bool writing_ = false;
    bool closing_ = false;
    bool closed_ = false;
};

/// The failure to listen on the address, with the system's reason after it.
std::system_error listen_failure(const boost::system::error_code& error, const std::string& address,
                                 std::uint16_t port) {
    // The system error adds ": " and the reason to the text it is given.
    return std::system_error(error.value(), std::system_category(),
                             "Could not listen on " + address + ":" + std::to_string(port));
}

}  // namespace

struct Server::Impl : ServerCore {
    using ServerCore::ServerCore;
};

void ServerCore::accept() {
    acceptor.async_accept([this](const boost::system::error_code& error, tcp::socket socket) {
        if (stopping || error == asio::error::operation_aborted)
            return;
        if (error) {
            timer.expires_after(accept_retry);
            timer.async_wait([this](const boost::system::error_code& waited) {
                if (!waited && !stopping)
                    accept();
            });
            return;
        }
        on_accept(std::move(socket));
        accept();
    });
}

void ServerCore::on_accept(tcp::socket socket) {
    boost::system::error_code error;
    const auto local = socket.local_endpoint(error);
    const auto peer = error ? tcp::endpoint{} : socket.remote_endpoint(error);
    if (error || !peer_is_trusted(local, peer)) {
        socket.close(error);
        return;
    }
    socket.set_option(tcp::no_delay(true), error);
    auto connection = std::make_shared<ServerConnection>(*this, std::move(socket));
    connections.insert(connection);
    connection->start();
}

void ServerCore::begin_stop() {
    stopping = true;
    boost::system::error_code ignored;
    acceptor.close(ignored);
    timer.cancel();
    // Finishing a connection may forget it at once, so walk a copy.
    for (const auto& connection : std::vector(connections.begin(), connections.end()))
        connection->finish();
    if (connections.empty())
        return;
    timer.expires_after(drain_grace);
    timer.async_wait([this](const boost::system::error_code& error) {
        if (!error)
            io.stop();
    });
}

void ServerCore::forget(const std::shared_ptr<ServerConnection>& connection) {
    connections.erase(connection);
    if (stopping && connections.empty())
        timer.cancel();
}

OutgoingFrame ServerCore::answer(const Message& request, int socket) {
    const Headers& headers = request.headers;
    const auto service = services.find(headers.service_name);
    if (service == services.end()) {
        return {error_frame(headers.conversation_id, static_cast<std::int32_t>(ErrorCode::METHOD_NOT_FOUND),
                            "Unknown service \"" + headers.service_name + "\""),
                {}};
    }
    const auto method = service->second.find(headers.method_name);
    if (method == service->second.end()) {
        return {
            error_frame(headers.conversation_id, static_cast<std::int32_t>(ErrorCode::METHOD_NOT_FOUND),
                        "Unknown method \"" + headers.method_name + "\" of service \"" + headers.service_name + "\""),
            {}};
    }
    const auto internal_error = [&](std::string_view reason) -> OutgoingFrame {
        if (failure_log)
            failure_log(headers.service_name, headers.method_name, reason);
        return {error_frame(headers.conversation_id, static_cast<std::int32_t>(ErrorCode::INTERNAL_SERVER_ERROR), ""),
                {}};
    };
    try {
        Blob result = [&] {
            const CallInProgress call(socket, stop_requested);
            return method->second(request.body);
        }();
        std::vector<std::uint8_t> head =
            message_head({headers.conversation_id, MessageType::response, {}, {}}, result.size());
        if (head.size() + result.size() > largest_frame_bytes) {
            return internal_error("an answer of " + std::to_string(result.size()) +
                                  " bytes does not fit into a frame of at most " + std::to_string(largest_frame_bytes) +
                                  " bytes");
        }
        return {std::move(head), std::move(result)};
    } catch (const CommException& error) {
        return {error_frame(headers.conversation_id, error.code(), error.what()), {}};
    } catch (const std::exception& error) {
        return internal_error(error.what());
    } catch (...) {
        return internal_error("an exception that is not a std::exception");
    }
}

Server::Server(const std::string& address, std::uint16_t port, ServiceTable services, FailureLog failure_log,
               std::chrono::milliseconds frame_limit)
    : impl_(std::make_shared<Impl>(std::move(services), std::move(failure_log), frame_limit)) {
    qvx::os::ignore_broken_pipe();
    boost::system::error_code error;
    const auto ip_address = asio::ip::make_address(address, error);
    if (error)
        throw listen_failure(error, address, port);
    const tcp::endpoint endpoint(ip_address, port);
    tcp::acceptor& acceptor = impl_->acceptor;
    if (!acceptor.open(endpoint.protocol(), error) && !acceptor.set_option(tcp::acceptor::reuse_address(true), error) &&
        !acceptor.bind(endpoint, error)) {
        acceptor.listen(asio::socket_base::max_listen_connections, error);
    }
    if (error)
        throw listen_failure(error, address, port);
    impl_->port = acceptor.local_endpoint().port();
    impl_->accept();
    impl_->thread = std::thread([impl = impl_.get()] {
        for (;;) {
            try {
                impl->io.run();
                return;
            } catch (const std::exception& failure) {
                if (impl->failure_log)
                    impl->failure_log("", "", failure.what());
            }
        }
    });
}

Server::~Server() {
    stop();
}

std::uint16_t Server::port() const {
    return impl_->port;
}

void Server::stop() noexcept {
    std::call_once(impl_->stopped, [this] {
        impl_->stop_requested = true;
        asio::post(impl_->io, [impl = impl_.get()] { impl->begin_stop(); });
        impl_->thread.join();
        impl_->connections.clear();
    });
}

}  // namespace bond::comm
