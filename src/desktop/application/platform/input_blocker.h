#pragma once
// Keeping the user's pointer and keys away from a native window, of any program, for a while.

#include <cstdint>

struct xcb_connection_t;

namespace qvx::qt::platform {

/// While it lives, a window that takes input but shows nothing lies over the whole of `window`, so that
/// presses, clicks and moves of the pointer there reach neither it nor its children. Keys go wherever the
/// keyboard focus is: the display has no way to disable another program's window, so whoever blocks it must
/// also hold the focus. Does nothing where windows are not the display server's.
class NativeInputBlocker {
  public:
    explicit NativeInputBlocker(std::uintptr_t window);
    ~NativeInputBlocker();
    NativeInputBlocker(const NativeInputBlocker&) = delete;
    NativeInputBlocker& operator=(const NativeInputBlocker&) = delete;

  private:
    // The shield belongs to this connection's client and would vanish with it.
    xcb_connection_t* connection_ = nullptr;
    std::uint32_t shield_ = 0;
};

}  // namespace qvx::qt::platform
