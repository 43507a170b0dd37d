/*
 * Gives a test its own X server and the window manager's role on it. `PrivateXServer` tries
 * display numbers until an Xvfb that it started holds one and answers, then points DISPLAY there;
 * its destructor puts DISPLAY back and ends the server. `FakeWindowManager` connects to whatever
 * DISPLAY names when it is made, so it must be created after the server. It publishes a client
 * list for other programs to read and collects the map and activation requests that they send.
 */
#include "x11_desktop.h"

#include <qvx/os/process.h>
#include <watchdog.h>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <utility>

namespace qvx::desktop_test {
namespace {

using namespace std::chrono_literals;

constexpr int first_display = 100;
constexpr int displays_to_try = 400;

// Looks for the lock file and the socket, either of which marks a number as used. This only saves
// a useless start: another server may still take the number afterwards, which the constructor
// notices when its own process exits.
bool display_taken(int number) {
    return std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock") ||
           std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number));
}

// The process that holds the display's lock file; 0 while it has none.
pid_t lock_holder(int number) {
    // A missing or empty file leaves `holder` at 0, which matches no started process; leading
    // blanks before the number are skipped.
    std::ifstream lock("/tmp/.X" + std::to_string(number) + "-lock");
    pid_t holder = 0;
    lock >> holder;
    return holder;
}

bool accepts_connections(const std::string& display) {
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    const bool connected = xcb_connection_has_error(connection) == 0;
    // xcb_connect gives an object even when it fails, and that object must be released too.
    xcb_disconnect(connection);
    return connected;
}

}  // namespace

// What the destructor needs to undo the start. `had_display` tells an unset DISPLAY from an empty
// one, which `previous_display` alone cannot.
struct PrivateXServer::Server {
    qvx::os::Process process;
    std::string previous_display;
    bool had_display = false;
};

PrivateXServer::PrivateXServer() : PrivateXServer(qvx::testing::patience) {}

PrivateXServer::PrivateXServer(std::chrono::milliseconds start_bound) : PrivateXServer(start_bound, "800x600x24") {}

PrivateXServer::PrivateXServer(int width, int height)
    : PrivateXServer(qvx::testing::patience, std::to_string(width) + "x" + std::to_string(height) + "x24") {}

PrivateXServer::PrivateXServer(std::chrono::milliseconds start_bound, const std::string& screen) {
    // Starts from the process id so that tests running in parallel seldom try the same number.
    // Process 12345 begins at 100 + 345 = 445, reaches 499, and wraps to 100 at attempt 55, as
    // (345 + 55) % 400 is 0.
    const int start = first_display + static_cast<int>(::getpid() % displays_to_try);
    for (int attempt = 0; attempt < displays_to_try && !server_; ++attempt) {
        const int number = first_display + (start - first_display + attempt) % displays_to_try;
        if (display_taken(number)) {
            continue;
        }
        const std::string display = ":" + std::to_string(number);
        // Without -noreset the server starts afresh whenever its last client leaves, and refuses the next one
        // meanwhile.
        auto process =
            qvx::os::Process::start({"Xvfb", display, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"});
        // One deadline covers both waits below, but each attempt gets a new one.
        const auto deadline = std::chrono::steady_clock::now() + start_bound;
        // Waits for the lock file to name this very process; an answer on the display alone could
        // come from another server that won the number.
        while (process.running() && lock_holder(number) != process.id() &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(20ms);
        }
        // The lock is taken before the server is ready for clients, so a successful connection is
        // awaited as well.
        while (process.running() && lock_holder(number) == process.id() && !accepts_connections(display) &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(20ms);
        }
        // An Xvfb that exits for any other reason also lands here, so a server that can never run
        // ends in the exception after the loop, once the numbers are used up.
        if (!process.running()) {
            // Another server took this display first.
            continue;
        }
        if (lock_holder(number) != process.id() || !accepts_connections(display)) {
            // A process still owned is waited for when it is dropped: for good, were this one left running.
            ::kill(process.id(), SIGKILL);
            process.wait();
            throw std::runtime_error("The test's X server on " + display + " did not start within " +
                                     std::to_string(start_bound.count()) + " ms");
        }
        const char* previous = std::getenv("DISPLAY");
        // The old value is copied now, because the setenv below may invalidate the pointer that
        // getenv gave. Setting `server_` also ends the loop.
        server_ = std::make_unique<Server>(Server{std::move(process), previous ? previous : "", previous != nullptr});
        display_ = display;
    }
    if (!server_) {
        throw std::runtime_error("No X server could be started");
    }
    ::setenv("DISPLAY", display_.c_str(), 1);
}

PrivateXServer::~PrivateXServer() {
    if (server_->had_display) {
        ::setenv("DISPLAY", server_->previous_display.c_str(), 1);
    } else {
        ::unsetenv("DISPLAY");
    }
    ::kill(server_->process.id(), SIGTERM);
    // Collects the ended process. Should the server ignore SIGTERM, the whole test program ends
    // with a message after the default patience instead of hanging here.
    qvx::testing::within("the test's X server to end", [this] { return server_->process.wait(); });
}

struct FakeWindowManager::Connection {
    xcb_connection_t* connection = nullptr;
    xcb_ewmh_connection_t ewmh{};
    xcb_window_t root = 0;
    Requests pending;
};

FakeWindowManager::FakeWindowManager() : connection_(std::make_unique<Connection>()) {
    int screen_number = 0;
    connection_->connection = xcb_connect(nullptr, &screen_number);
    // The atoms are requested only on a working connection, and they must be known before any
    // other call that uses `ewmh`.
    if (xcb_connection_has_error(connection_->connection) != 0 ||
        xcb_ewmh_init_atoms_replies(&connection_->ewmh,
                                    xcb_ewmh_init_atoms(connection_->connection, &connection_->ewmh), nullptr) != 1) {
        throw std::runtime_error("No display to manage");
    }
    connection_->root = connection_->ewmh.screens[screen_number]->root;
    // Redirection turns other programs' attempts to map a top-level window into events for this
    // connection. X grants it to one client at a time, so the checked request fails if a window
    // manager is already there.
    const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_generic_error_t* error = xcb_request_check(
        connection_->connection,
        xcb_change_window_attributes_checked(connection_->connection, connection_->root, XCB_CW_EVENT_MASK, &events));
    if (error != nullptr) {
        std::free(error);
        throw std::runtime_error("Another window manager runs on this display");
    }
}

FakeWindowManager::~FakeWindowManager() {
    // Frees what the EWMH helper allocated but leaves the connection open, hence the disconnect
    // after it.
    xcb_ewmh_connection_wipe(&connection_->ewmh);
    xcb_disconnect(connection_->connection);
}

// The window is created but not mapped here; what other programs can read of it are its
// properties, and `minimised` adds the hidden state to these.
std::uint32_t FakeWindowManager::add_client(const std::string& title, pid_t process, bool minimised) {
    xcb_connection_t* connection = connection_->connection;
    xcb_ewmh_connection_t& ewmh = connection_->ewmh;
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, connection_->root, 0, 0, 100, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_ewmh_set_wm_name(&ewmh, window, static_cast<uint32_t>(title.size()), title.data());
    xcb_ewmh_set_wm_pid(&ewmh, window, static_cast<uint32_t>(process));
    if (minimised) {
        xcb_atom_t hidden = ewmh._NET_WM_STATE_HIDDEN;
        xcb_ewmh_set_wm_state(&ewmh, window, 1, &hidden);
    }
    clients_.push_back(window);
    // Replaces the whole property, so `clients_` has to hold every window listed so far and not
    // just the new one.
    xcb_ewmh_set_client_list(&ewmh, 0, static_cast<uint32_t>(clients_.size()), clients_.data());
    // A round trip: the window and its properties exist before anyone looks for them.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    return window;
}

void FakeWindowManager::add_existing_client(std::uint32_t window) {
    clients_.push_back(window);
    xcb_ewmh_set_client_list(&connection_->ewmh, 0, static_cast<uint32_t>(clients_.size()), clients_.data());
    std::free(
        xcb_get_input_focus_reply(connection_->connection, xcb_get_input_focus(connection_->connection), nullptr));
}

// Does not return early: it gathers until `wait` has passed, so a test can also show that no
// request came. With a `wait` of 0 it still empties the queue once. Map requests are recorded but
// not carried out, so the window stays unmapped.
FakeWindowManager::Requests FakeWindowManager::requests(std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    do {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_->connection)) {
            // Clears the bit that marks events sent by other clients, as activation messages are;
            // with it set they would match neither type.
            const uint8_t type = event->response_type & ~0x80;
            if (type == XCB_MAP_REQUEST) {
                connection_->pending.mapped.push_back(reinterpret_cast<xcb_map_request_event_t*>(event)->window);
            } else if (type == XCB_CLIENT_MESSAGE) {
                const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
                if (message->type == connection_->ewmh._NET_ACTIVE_WINDOW) {
                    connection_->pending.activated.push_back(message->window);
                }
            }
            std::free(event);
        }
        std::this_thread::sleep_for(10ms);
    } while (std::chrono::steady_clock::now() < deadline);
    // Hands over what was gathered and leaves an empty record, so a request is reported once.
    return std::exchange(connection_->pending, Requests{});
}

}  // namespace qvx::desktop_test
