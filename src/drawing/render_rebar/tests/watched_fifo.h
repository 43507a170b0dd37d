#pragma once
// A named pipe that tells whether anything waited to read it, and lets what did go on.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

namespace qvx::model::cad::testing {

class WatchedFifo {
  public:
    /// Makes the pipe at `path`, which must not exist.
    explicit WatchedFifo(std::filesystem::path path) : m_path(std::move(path)) {
        if (mkfifo(m_path.c_str(), 0600) != 0)
            throw std::filesystem::filesystem_error("mkfifo", m_path, std::error_code(errno, std::generic_category()));
        m_writer = std::thread([this] { release_readers(); });
    }
    WatchedFifo(const WatchedFifo&) = delete;
    WatchedFifo& operator=(const WatchedFifo&) = delete;
    ~WatchedFifo() {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_stop.notify_all();
        m_writer.join();
        std::filesystem::remove(m_path);
    }

    const std::filesystem::path& path() const { return m_path; }

    /// Whether a reader stood waiting at the pipe after the first second; it was let go with an empty pipe.
    bool waited_on() const { return m_waited; }

  private:
    // After a grace time that no look at the pipe's kind takes, a writer opened without blocking comes through
    // only where a reader has the pipe open, as one waiting for a writer has.
    void release_readers() {
        std::unique_lock lock(m_mutex);
        if (m_stop.wait_for(lock, std::chrono::seconds(1), [this] { return m_stopping; }))
            return;
        while (!m_stop.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_stopping; })) {
            const int writer = open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0) {
                m_waited = true;
                close(writer);
            }
        }
    }

    std::filesystem::path m_path;
    std::atomic<bool> m_waited = false;
    std::mutex m_mutex;
    std::condition_variable m_stop;
    bool m_stopping = false;
    std::thread m_writer;
};

}  // namespace qvx::model::cad::testing
