#pragma once
// A shared advisory lock on a file (flock), held for the life of the object: any number of holders share it,
// and one of them may take it for itself once it is the last.

#include <chrono>
#include <filesystem>
#include <optional>

namespace qvx::os {

class SharedFileLock {
  public:
    /// Waits at most `patience` for a share of the lock on `path` (created, mode 0600, where missing), which only
    /// a holder of it alone keeps out; nothing where one keeps it all that time. Throws std::system_error when
    /// the file cannot be opened or created.
    static std::optional<SharedFileLock> try_acquire_for(const std::filesystem::path& path,
                                                         std::chrono::steady_clock::duration patience);

    /// Takes the lock alone, without waiting: true where no other holder shares it now, and this object then
    /// holds it alone until it ends. False where another holder shares it; this object's share is then given
    /// up.
    bool try_hold_alone() noexcept;

    SharedFileLock(SharedFileLock&& other) noexcept;
    SharedFileLock& operator=(SharedFileLock&& other) noexcept;
    SharedFileLock(const SharedFileLock&) = delete;
    SharedFileLock& operator=(const SharedFileLock&) = delete;
    ~SharedFileLock();

  private:
    explicit SharedFileLock(int descriptor) : descriptor_(descriptor) {}
    void release() noexcept;

    int descriptor_ = -1;
};

}  // namespace qvx::os
