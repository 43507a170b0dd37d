#include "qvx/os/debugger.h"

#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>

#include "qvx/os/broken_pipe.h"

namespace qvx::os {

bool debugger_attached() {
    std::ifstream status("/proc/self/status");
    const std::string field = "TracerPid:";
    for (std::string line; std::getline(status, line);) {
        if (line.compare(0, field.size(), field) != 0)
            continue;
        const auto digits = line.find_first_not_of(" \t", field.size());
        return digits != std::string::npos && line.compare(digits, std::string::npos, "0") != 0;
    }
    return false;
}

void write_debugger_output(std::string_view utf8_text) {
    try {
        if (!debugger_attached())
            return;
    } catch (...) {
        return;
    }
    const BrokenPipeHeldOff held_off;
    while (!utf8_text.empty()) {
        const ssize_t written = ::write(STDERR_FILENO, utf8_text.data(), utf8_text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        utf8_text.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace qvx::os
