#pragma once
// Bringing a top-level window of another process to the front.

#include <cstdint>

namespace qvx::qt::platform {

/// Restores the window with the native id `window` when it is minimised and asks the window manager to
/// activate it. Does nothing without a display or a window manager.
void activate_native_window(std::uintptr_t window);

}  // namespace qvx::qt::platform
