#pragma once
// A system tray that a test plays on the current display, and the user's pointer on the icons it holds.

#include <chrono>
#include <cstdint>
#include <memory>

namespace qvx::desktop_test {

/// Owns the display's system tray selection while it lives and docks the icons that programs bring it in a
/// window of its own, so that a tray icon is shown and can be clicked without a desktop.
class FakeSystemTray {
  public:
    /// Throws std::runtime_error when the display cannot be reached.
    FakeSystemTray();
    ~FakeSystemTray();
    FakeSystemTray(const FakeSystemTray&) = delete;
    FakeSystemTray& operator=(const FakeSystemTray&) = delete;

    /// The next icon window that a program docks, once it is shown; throws std::runtime_error when none comes
    /// within `wait`.
    std::uint32_t docked_icon(std::chrono::milliseconds wait);

    /// Presses and releases pointer button `button` (1 left, 3 right) over the middle of `window`.
    void click(std::uint32_t window, int button);

    /// The pop-up window (a menu) that a program shows within `wait`; throws std::runtime_error when none shows.
    std::uint32_t shown_popup(std::chrono::milliseconds wait);

  private:
    struct Connection;
    std::unique_ptr<Connection> connection_;
};

}  // namespace qvx::desktop_test
