#include "signals.h"

#include <csignal>
#include <mutex>

namespace bond::comm {

void ignore_broken_pipe() {
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGPIPE, SIG_IGN); });
}

}  // namespace bond::comm
