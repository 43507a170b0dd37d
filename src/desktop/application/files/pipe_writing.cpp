#include <fcntl.h>
#include <poll.h>
#include <qvx/qt/save_file.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

namespace {

using Clock = std::chrono::steady_clock;

// How often a write that waits on its reader lets the caller show it and take events.
constexpr std::chrono::milliseconds waiting_slice{100};

// Makes the descriptor's writes answer at once where the pipe is full, and puts its mode back when the write ends.
class NonBlocking {
  public:
    explicit NonBlocking(int descriptor) : descriptor_(descriptor), flags_(::fcntl(descriptor, F_GETFL)) {
        ok_ = flags_ >= 0 && ::fcntl(descriptor_, F_SETFL, flags_ | O_NONBLOCK) == 0;
    }
    ~NonBlocking() {
        if (ok_) {
            ::fcntl(descriptor_, F_SETFL, flags_);
        }
    }
    NonBlocking(const NonBlocking&) = delete;
    NonBlocking& operator=(const NonBlocking&) = delete;

    bool ok() const { return ok_; }

  private:
    int descriptor_;
    int flags_;
    bool ok_ = false;
};

// Waits up to one slice for room in the pipe; a reader that left wakes it too, and the next write tells.
void wait_for_room(int descriptor) {
    pollfd room{.fd = descriptor, .events = POLLOUT, .revents = 0};
    ::poll(&room, 1, static_cast<int>(waiting_slice.count()));
}

}  // namespace

QVX_QT_PipeWrite qvx_qt_writeIntoPipe(QFile& pipe, const QByteArray& data, const std::function<bool()>& waiting,
                                     std::chrono::milliseconds patience) {
    const int descriptor = pipe.handle();
    if (descriptor < 0 || !pipe.flush()) {
        return QVX_QT_PipeWrite::reader_left;
    }
    const NonBlocking mode(descriptor);
    if (!mode.ok()) {
        return QVX_QT_PipeWrite::reader_left;
    }
    qsizetype sent = 0;
    Clock::time_point taken = Clock::now();   // when the reader last took bytes
    Clock::time_point shown = Clock::now();   // when the caller was last called
    while (sent < data.size()) {
        const ssize_t count =
            ::write(descriptor, data.constData() + sent, static_cast<std::size_t>(data.size() - sent));
        const Clock::time_point now = Clock::now();
        if (count > 0) {
            sent += count;
            taken = now;
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else if (count < 0 && errno != EAGAIN) {
            return QVX_QT_PipeWrite::reader_left;
        } else if (std::chrono::duration_cast<std::chrono::milliseconds>(now - taken) >= patience) {
            return QVX_QT_PipeWrite::stalled;
        } else {
            wait_for_room(descriptor);
        }
        // Also while a slow reader takes a little at a time, the caller is called as often.
        if (waiting && sent < data.size() && Clock::now() - shown >= waiting_slice) {
            if (!waiting()) {
                return QVX_QT_PipeWrite::cancelled;
            }
            shown = Clock::now();
        }
    }
    return QVX_QT_PipeWrite::written;
}
