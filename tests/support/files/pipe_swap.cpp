#include "pipe_swap.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <stdexcept>
#include <thread>

namespace qvx::testing {

PipeSwapReading read_while_a_pipe_takes_the_name(const std::filesystem::path& name, const std::string& text,
                                                 const std::function<bool()>& read) {
    // Always the same pipe, kept under a name of its own as well, so that a reader waiting on it can be let go.
    const std::filesystem::path pipe = name.string() + ".pipe";
    const std::filesystem::path next = name.string() + ".next";
    if (mkfifo(pipe.c_str(), 0600) != 0)
        throw std::runtime_error("cannot make the pipe " + pipe.string());
    std::ofstream(name, std::ios::binary) << text;
    std::atomic<bool> stop = false;
    std::thread swapper([&] {
        while (!stop) {
            std::ofstream(next, std::ios::binary) << text;
            std::filesystem::rename(next, name);
            std::filesystem::create_hard_link(pipe, next);
            std::filesystem::rename(next, name);
        }
    });
    auto reading = std::async(std::launch::async, [&] {
        bool all_answered = true;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < end)
            all_answered = read() && all_answered;
        return all_answered;
    });
    PipeSwapReading met;
    met.waited = reading.wait_for(std::chrono::seconds(10)) != std::future_status::ready;
    stop = true;
    swapper.join();
    // A writer that comes and goes lets a waiting reader on.
    while (reading.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
        close(open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    met.all_answered = reading.get();
    std::filesystem::remove(pipe);
    return met;
}

PipeWriter::PipeWriter(const std::filesystem::path& path, std::string text) {
    if (mkfifo(path.c_str(), 0600) != 0)
        throw std::runtime_error("cannot make the pipe " + path.string());
    writer_ = std::thread([this, path, text = std::move(text)] {
        // A reader gone before the write makes it fail here rather than end the test program.
        sigset_t broken_pipe;
        sigemptyset(&broken_pipe);
        sigaddset(&broken_pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &broken_pipe, nullptr);
        while (!over_) {
            const int descriptor = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (descriptor >= 0) {
                [[maybe_unused]] const ssize_t written = write(descriptor, text.data(), text.size());
                close(descriptor);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
}

PipeWriter::~PipeWriter() {
    over_ = true;
    writer_.join();
}

}  // namespace qvx::testing
