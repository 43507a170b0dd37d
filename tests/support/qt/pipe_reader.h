#pragma once
// A program at the other end of a named pipe, for tests of what is written into one.

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <atomic>
#include <thread>

namespace qvx::testing {

// Drains a named pipe in a thread of its own, as a program that takes the printed file would. Its end is
// open from the start, so that the printer never waits for a reader, and read until the run is over.
class PipeReader {
  public:
    explicit PipeReader(const QString& name)
        : pipe_(open(QFile::encodeName(name).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)),
          reader_([this] { drain(); }) {}
    ~PipeReader() { stop(); }
    PipeReader(const PipeReader&) = delete;
    PipeReader& operator=(const PipeReader&) = delete;

    // What came down the pipe, once the run is over.
    QByteArray read() {
        stop();
        return read_;
    }

  private:
    void drain() {
        bool ending = false;
        while (pipe_ >= 0) {
            pollfd waiting{.fd = pipe_, .events = POLLIN, .revents = 0};
            poll(&waiting, 1, 20);
            char chunk[4096];
            const ssize_t count = ::read(pipe_, chunk, sizeof chunk);
            if (count > 0) {
                read_.append(chunk, static_cast<int>(count));
            } else if (ending) {
                return;
            } else {
                ending = over_;
            }
        }
    }
    void stop() {
        over_ = true;
        if (reader_.joinable()) {
            reader_.join();
        }
        if (pipe_ >= 0) {
            close(pipe_);
            pipe_ = -1;
        }
    }

    int pipe_;
    QByteArray read_;
    std::atomic<bool> over_ = false;
    std::thread reader_;
};

}  // namespace qvx::testing
