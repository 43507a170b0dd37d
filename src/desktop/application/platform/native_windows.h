#pragma once
// Native windows of any program: whether one is still there, where it is, and who has the keyboard.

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

/// The window that has the keyboard focus, of whichever program; 0 when none does or there is no display.
std::uintptr_t native_focus_window();

/// Whether `window` is `ancestor` or lies inside it; false without a display or where either is gone.
bool native_window_within(std::uintptr_t window, std::uintptr_t ancestor);

/// Gives the keyboard focus to `window` (it must be shown). Call after this program's own window requests
/// have reached the display, so that a window it hides after this cannot take the focus with it.
void give_native_focus(std::uintptr_t window);

/// Hides the window `window` and makes it a window of the screen, out of whatever window it was in.
void release_native_window(std::uintptr_t window);

/// Destroys the window `window` and every window inside it.
void destroy_native_window(std::uintptr_t window);

}  // namespace qvx::qt::platform
