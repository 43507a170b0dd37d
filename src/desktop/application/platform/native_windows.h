#pragma once
// Whether a native window is still there.

#include <cstdint>

namespace qvx::qt::platform {

/// False only when the display is known to have no window `window` any more (it was destroyed). True
/// otherwise, also where windows are not the display server's, so that nothing is forgotten on a guess.
bool native_window_exists(std::uintptr_t window);

}  // namespace qvx::qt::platform
