#pragma once
// A desktop of a test's own: an X server on a free display, and a window manager that the test plays.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qvx::desktop_test {

/// Starts Xvfb on a free display number and points DISPLAY at it while the object lives, so that a test
/// may act as the window manager without disturbing tests on other displays.
class PrivateXServer {
  public:
    /// Throws std::runtime_error when no server could be started, or when the one started has not taken its
    /// display and answered within `start_bound` (the tests' patience by default); that one is ended first.
    PrivateXServer();
    explicit PrivateXServer(std::chrono::milliseconds start_bound);
    /// A server whose screen is `width` by `height` pixels; the others' is 800 by 600.
    PrivateXServer(int width, int height);
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    /// The display's name, such as ":231".
    const std::string& display() const { return display_; }

  private:
    PrivateXServer(std::chrono::milliseconds start_bound, const std::string& screen);

    struct Server;
    std::unique_ptr<Server> server_;
    std::string display_;
};

/// Plays the window manager of the current display: it lists the windows it makes as its clients
/// (_NET_CLIENT_LIST) and records what other programs ask of it: to map a window (as a minimised window is
/// restored) and to activate one (_NET_ACTIVE_WINDOW).
class FakeWindowManager {
  public:
    FakeWindowManager();
    ~FakeWindowManager();
    FakeWindowManager(const FakeWindowManager&) = delete;
    FakeWindowManager& operator=(const FakeWindowManager&) = delete;

    /// A new top-level client window titled `title` (_NET_WM_NAME) of process `process` (_NET_WM_PID),
    /// minimised (_NET_WM_STATE_HIDDEN, not mapped) when asked; its id.
    std::uint32_t add_client(const std::string& title, pid_t process, bool minimised);

    /// Lists a window that another program made as a client too.
    void add_existing_client(std::uint32_t window);

    struct Requests {
        std::vector<std::uint32_t> mapped;
        std::vector<std::uint32_t> activated;
    };
    /// The requests that arrive within `wait`, and those that came since the last call.
    Requests requests(std::chrono::milliseconds wait);

  private:
    struct Connection;
    std::unique_ptr<Connection> connection_;
    std::vector<std::uint32_t> clients_;
};

}  // namespace qvx::desktop_test
