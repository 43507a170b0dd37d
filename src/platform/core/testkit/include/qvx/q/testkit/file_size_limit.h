#pragma once
// A full disk, as a test makes one: the files that the process writes are held to a size for a while.

#include <sys/resource.h>

#include <csignal>

namespace qvx::q::testkit {

/// Holds every file that the process writes to `bytes` while it lives: a write beyond fails as on a full disk
/// (the signal that such a write raises is ignored from then on).
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
};

}  // namespace qvx::q::testkit
