#include "qvx/os/broken_pipe.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace {

// The write end of a pipe whose reader has gone.
class PipeWithoutReader {
  public:
    PipeWithoutReader() {
        int ends[2];
        EXPECT_EQ(pipe(ends), 0);
        close(ends[0]);
        write_end_ = ends[1];
    }
    PipeWithoutReader(const PipeWithoutReader&) = delete;
    PipeWithoutReader& operator=(const PipeWithoutReader&) = delete;
    ~PipeWithoutReader() { close(write_end_); }
    int write_end() const { return write_end_; }

  private:
    int write_end_ = -1;
};

bool broken_pipe_is(int how, const sigset_t& signals) {
    return sigismember(&signals, SIGPIPE) == how;
}

sigset_t pending_signals() {
    sigset_t pending;
    sigpending(&pending);
    return pending;
}

sigset_t blocked_signals() {
    sigset_t blocked;
    pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
    return blocked;
}

// The program meets the signal as before once the hold has ended: it is neither blocked nor left waiting, and a
// signal that was waiting before the hold still waits after it.
TEST(BrokenPipeHeldOff, MakesAWriteFailWithEpipeAndLeavesTheSignalAsItWas) {
    const PipeWithoutReader pipe;
    {
        const qvx::os::BrokenPipeHeldOff held_off;
        EXPECT_EQ(write(pipe.write_end(), "x", 1), -1);
        EXPECT_EQ(errno, EPIPE);
    }
    EXPECT_TRUE(broken_pipe_is(0, pending_signals()));
    EXPECT_TRUE(broken_pipe_is(0, blocked_signals()));

    sigset_t broken_pipe;
    sigemptyset(&broken_pipe);
    sigaddset(&broken_pipe, SIGPIPE);
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &broken_pipe, &before);
    pthread_kill(pthread_self(), SIGPIPE);
    {
        const qvx::os::BrokenPipeHeldOff held_off;
        EXPECT_EQ(write(pipe.write_end(), "x", 1), -1);
    }
    EXPECT_TRUE(broken_pipe_is(1, pending_signals())) << "the program's own signal was taken";
    EXPECT_TRUE(broken_pipe_is(1, blocked_signals()));
    const timespec no_wait{};
    EXPECT_EQ(sigtimedwait(&broken_pipe, nullptr, &no_wait), SIGPIPE);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace
