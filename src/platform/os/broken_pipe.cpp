#include "qvx/os/broken_pipe.h"

#include <csignal>
#include <mutex>

namespace qvx::os {

void ignore_broken_pipe() {
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGPIPE, SIG_IGN); });
}

}  // namespace qvx::os
