#pragma once
// Mesa unloads its OpenGL driver when the process ends, and what the driver still holds then shows as leaks
// of an unnamed module, which no suppression of the leak checker can name. Tests that draw with OpenGL keep
// the driver loaded for the life of the process; so do the widget tests, whose windows load it through the
// X11 platform.

#include <dlfcn.h>

namespace qvx::testing {

inline void keep_mesa_driver_loaded() {
    // Absent on machines without Mesa; the tests then run as they are.
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
}

}  // namespace qvx::testing
