/*
 * Carries calls from many threads over one TCP connection without a thread of its own. A caller
 * registers a Pending under a new conversation id, sends its frame, and then either reads the
 * socket or waits while another caller reads. The reading caller files each response under its id,
 * whoever it is for, and gives up the role once it has its own answer. The first failure of the
 * connection ends it for good: calls under way get the reason and later ones fail to send.
 * Handshaking comes first, before the connection is shared.
 */
#include "bond/comm/connection.h"

#include <array>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <variant>

#include "frame.h"
#include "messages.h"
#include "qvx/os/broken_pipe.h"
#include "whole_writes.h"

namespace bond::comm {
namespace {

namespace asio = boost::asio;
using asio::ip::tcp;
using namespace epoxy;

// Ended and Impl::ended hold the addresses of the first two texts, which is sound because they
// live as long as the program.
const std::string connection_closed = "Request failed: connection closed";
const std::string connection_dropped = "Request failed: connection dropped";
const std::string failed_to_send = "Request failed to send";

// The answer to one call, filled by whichever caller reads it.
struct Pending {
    // Lives on the stack of its caller and is reached by others through Impl::pending, so it is
    // touched under the state lock, and it must be out of that map before the caller returns.
    bool done = false;
    bond::blob payload;
    std::optional<CommException> error;
};

struct Response {
    std::uint64_t conversation_id = 0;
    bond::blob payload;
    std::optional<CommException> error;
};

// Why the connection ended: one of the texts above.
struct Ended {
    const std::string* reason;
};

}  // namespace

// Two locks: `write_mutex` keeps frames whole on the wire, `state_mutex` guards the bookkeeping.
// refuse() may take the write lock while the state lock is held, so the state lock must not be
// requested while holding the write lock, or two callers could block each other.
struct Connection::Impl {
    void handshake(const std::string& address, std::uint16_t port);
    void send_request(std::uint64_t conversation_id, std::string_view service, std::string_view method,
                      std::span<const std::uint8_t> request);
    void read_for(Pending& mine, std::unique_lock<std::mutex>& lock);
    std::variant<Response, Ended> receive();
    std::optional<Frame> next_frame(const std::string*& ended);
    void refuse(ProtocolErrorCode code);
    void end(const std::string& reason);

    asio::io_context io;  // never run: every operation on the socket is synchronous
    tcp::socket socket{io};
    FrameReader reader;  // used by the one reading caller only
    std::mutex write_mutex;

    std::mutex state_mutex;  // guards what follows
    // Signals two things: that an answer has been filed, and that the role of reader is free.
    // Waiters therefore check both again after waking.
    std::condition_variable changed;
    std::unordered_map<std::uint64_t, Pending*> pending;
    std::uint64_t next_conversation = 1;  // a client numbers its conversations 1, 3, 5...
    // True while one caller has the role of reader, also during the time it has released the state
    // lock to wait for bytes.
    bool reading = false;
    // Null while the connection is usable; once set it stays set.
    const std::string* ended = nullptr;
};

// The Connection is made after the handshake has succeeded; if that throws, the socket closes with
// `impl`. Broken pipes are dealt with before the first write.
std::shared_ptr<Connection> Connection::connect(const std::string& address, std::uint16_t port) {
    qvx::os::ignore_broken_pipe();
    auto impl = std::make_unique<Impl>();
    impl->handshake(address, port);
    return std::shared_ptr<Connection>(new Connection(std::move(impl)));
}

Connection::Connection(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Connection::~Connection() {
    boost::system::error_code ignored;
    impl_->socket.shutdown(tcp::socket::shutdown_both, ignored);
    impl_->socket.close(ignored);
}

void Connection::Impl::handshake(const std::string& address, std::uint16_t port) {
    // Throws on every call, so the code after a `fail` runs only when the step before it
    // succeeded.
    const auto fail = [&](const std::string& why) {
        throw CommException(ErrorCode::TRANSPORT_ERROR,
                            "Could not connect to " + address + ":" + std::to_string(port) + ": " + why);
    };
    boost::system::error_code error;
    const tcp::endpoint endpoint(asio::ip::make_address(address, error), port);
    if (error)
        fail(error.message());
    socket.connect(endpoint, error);
    if (error)
        fail(error.message());
    // Sends small requests at once instead of letting the system gather them. An error here is
    // passed over: the write below sets `error` anew.
    socket.set_option(tcp::no_delay(true), error);
    asio::write(socket, asio::buffer(configuration_frame()), error);
    if (error)
        fail(error.message());

    // Tells two failures apart: it is set when the connection ended before a frame came, and stays
    // null when a frame came but was not a configuration or broke the protocol.
    const std::string* ended_by = nullptr;
    try {
        const auto frame = next_frame(ended_by);
        if (frame && std::holds_alternative<Configuration>(classify(*frame)))
            return;
    } catch (const ProtocolViolation&) {
        refuse(ProtocolErrorCode::bad_handshake);
    }
    fail(ended_by != nullptr ? "the server closed the connection" : "the server did not answer as an Epoxy server");
}

bond::blob Connection::call(std::string_view service, std::string_view method, std::span<const std::uint8_t> request) {
    Impl& impl = *impl_;
    Pending mine;
    std::uint64_t conversation_id = 0;
    {
        // Registered before sending, because another caller may read the answer before
        // send_request has returned; an id missing from the map would count as a protocol error
        // and end the connection.
        std::lock_guard lock(impl.state_mutex);
        if (impl.ended != nullptr)
            throw CommException(ErrorCode::TRANSPORT_ERROR, failed_to_send);
        conversation_id = impl.next_conversation;
        impl.next_conversation += 2;
        impl.pending.emplace(conversation_id, &mine);
    }
    impl.send_request(conversation_id, service, method, request);

    std::unique_lock lock(impl.state_mutex);
    // Say A (id 1) reads while B (id 3) waits. If the answer to 3 comes first, A files it and
    // wakes B, which returns while A reads on. If the answer to 1 comes first, A leaves, and B
    // wakes to find `reading` false and takes over.
    while (!mine.done) {
        if (impl.reading) {
            impl.changed.wait(lock);
            continue;
        }
        impl.reading = true;
        impl.read_for(mine, lock);
        impl.reading = false;
        impl.changed.notify_all();  // another caller may now read for its own answer
    }
    // A copy is thrown from the caller's own thread, whichever thread recorded the error.
    if (mine.error)
        throw *mine.error;
    return std::move(mine.payload);
}

void Connection::Impl::send_request(std::uint64_t conversation_id, std::string_view service, std::string_view method,
                                    std::span<const std::uint8_t> request) {
    const auto head = message_head({conversation_id, MessageType::request, std::string(service), std::string(method)},
                                   request.size());
    // Two buffers for one write, so the request's bytes need not be copied behind the head.
    const std::array frame{asio::buffer(head), asio::buffer(request.data(), request.size())};
    boost::system::error_code error;
    {
        // Held for the whole frame; otherwise parts of two requests could mix on the wire.
        std::lock_guard lock(write_mutex);
        asio::write(socket, frame, all_that_is_left, error);
    }
    if (!error)
        return;
    // Taken after the write lock has been released, as the order of the locks demands.
    std::lock_guard lock(state_mutex);
    // Removes this call's own entry first: its Pending dies with the throw below, and this caller
    // reports the failed send instead of the reason given to the others.
    pending.erase(conversation_id);
    end(connection_dropped);
    throw CommException(ErrorCode::TRANSPORT_ERROR, failed_to_send);
}

// Reads until `mine` has its answer, handing the answers of other calls to them. Called by the one
// reading caller with the state lock held; the lock is released while bytes are awaited.
void Connection::Impl::read_for(Pending& mine, std::unique_lock<std::mutex>& lock) {
    while (!mine.done) {
        // Lets other callers register, and collect answers already filed, while this one blocks on
        // the socket.
        lock.unlock();
        auto received = receive();
        lock.lock();
        if (const auto* end_of_connection = std::get_if<Ended>(&received)) {
            // Also completes `mine`, which is still in the map, so the caller's loop finishes with
            // the error set.
            end(*end_of_connection->reason);
            return;
        }
        auto& response = std::get<Response>(received);
        const auto waiting = pending.find(response.conversation_id);
        // An answer to an id that nobody awaits means the two sides disagree on the conversation;
        // no later answer could be relied on, so the connection ends.
        if (waiting == pending.end()) {
            refuse(ProtocolErrorCode::bad_conversation_id);
            end(connection_dropped);
            return;
        }
        Pending& answered = *waiting->second;
        answered.payload = std::move(response.payload);
        answered.error = std::move(response.error);
        answered.done = true;
        // Done before the lock is next released, since the waiting caller may then return and take
        // its Pending with it.
        pending.erase(waiting);
        if (&answered != &mine)
            changed.notify_all();
    }
}

// The next response on the connection, or why the connection ended. Events are passed over.
std::variant<Response, Ended> Connection::Impl::receive() {
    for (;;) {
        const std::string* ended_by = nullptr;
        try {
            const auto frame = next_frame(ended_by);
            if (!frame)
                return Ended{ended_by};
            // From here a frame is a protocol error, which ends the connection without a reply; an
            // event, which is skipped; a response; or anything else, which is refused as a
            // violation.
            const Classified classified = classify(*frame);
            if (std::holds_alternative<ProtocolError>(classified))
                return Ended{&connection_dropped};
            const auto* message = std::get_if<Message>(&classified);
            if (message == nullptr || message->headers.message_type == MessageType::request) {
                throw ProtocolViolation(ProtocolErrorCode::protocol_violated, "unexpected frame");
            }
            if (message->headers.message_type == MessageType::event)
                continue;
            Response response;
            response.conversation_id = message->headers.conversation_id;
            // An error response concerns this one call: it is stored for its caller and the
            // connection goes on.
            if (message->is_error) {
                response.error = decode_error(message->body);
            } else {
                response.payload = reader.share(message->body);
            }
            return response;
        } catch (const ProtocolViolation& violation) {
            refuse(violation.code());
            return Ended{&connection_dropped};
        }
    }
}

// The next whole frame; nothing when the connection ended, with `ended` set to the reason.
std::optional<Frame> Connection::Impl::next_frame(const std::string*& ended_by) {
    for (;;) {
        // Looks at the bytes already held before reading, as one read may bring several frames, or
        // just a part of one, in which case the loop reads again.
        if (auto frame = reader.next())
            return frame;
        const auto room = reader.prepare_read();
        boost::system::error_code error;
        const std::size_t received = socket.read_some(asio::buffer(room.data(), room.size()), error);
        if (error) {
            // An orderly close by the peer is told apart from all other errors, which count as a
            // drop.
            ended_by = error == asio::error::eof ? &connection_closed : &connection_dropped;
            return std::nullopt;
        }
        reader.commit(received);
    }
}

void Connection::Impl::refuse(ProtocolErrorCode code) {
    boost::system::error_code ignored;
    std::lock_guard lock(write_mutex);
    // A last word to the peer; whether it arrives makes no difference, as the connection is given
    // up anyway.
    asio::write(socket, asio::buffer(protocol_error_frame(code)), ignored);
}

// Fails every call under way with `reason` and every later call to send. Called with the state lock held.
void Connection::Impl::end(const std::string& reason) {
    // The first reason stays: the shutdown below can make the reading caller come here again with
    // a different one.
    if (ended == nullptr)
        ended = &reason;
    for (auto& [conversation_id, waiting] : pending) {
        waiting->error.emplace(ErrorCode::TRANSPORT_ERROR, reason);
        waiting->done = true;
    }
    pending.clear();
    boost::system::error_code ignored;
    // Makes a read that blocks in another thread return, so the reading caller notices the end.
    socket.shutdown(tcp::socket::shutdown_both, ignored);
    changed.notify_all();
}

}  // namespace bond::comm
