#pragma once
// Native windows of any program: whether one is still there, and where it is.

#include <QRect>
#include <cstdint>
#include <optional>

namespace qvx::qt::platform {

/// False only when the display is known to have no window `window` any more (it was destroyed). True
/// otherwise, also where windows are not the display server's, so that nothing is forgotten on a guess.
bool native_window_exists(std::uintptr_t window);

/// The window's rectangle in screen coordinates, whatever windows (a window manager's frame among them) it
/// sits in; nothing without a display or such a window.
std::optional<QRect> native_window_screen_rect(std::uintptr_t window);

}  // namespace qvx::qt::platform
