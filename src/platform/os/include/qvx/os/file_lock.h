#pragma once
// An exclusive advisory lock on a file (flock), held for the life of the object.
//
// The lock belongs to the object, not to the thread or process: a second FileLock on the same file fails
// to get it even within the same process. It ends when the object is destroyed or its process ends, also
// when the process is killed. The file is created (mode 0600) when missing and is never deleted, since
// deleting a lock file lets two holders lock different files under one name. A lock file that may only be
// read (another user's, or one kept from changes) locks as well.

#include <chrono>
#include <filesystem>
#include <optional>

namespace qvx::os {

/// Whether a link in a lock file's place is followed. A lock in a folder that other users may write refuses
/// links: one put there would have the lock make the file it names, with the rights of whoever locks.
enum class LockLinks { follow, refuse };

/// The lock file at `path` opened for flock, created (mode 0600) when missing; a file this user may only read
/// is opened to read, which flock needs no more than. The descriptor is the caller's to close. Throws
/// std::system_error when the file cannot be opened or created, or is a link that `links` refuses.
int open_lock_file(const std::filesystem::path& path, LockLinks links = LockLinks::follow);

class FileLock {
  public:
    /// The lock, or nothing when another holder has it. Throws std::system_error when the file cannot be
    /// opened or created.
    static std::optional<FileLock> try_acquire(const std::filesystem::path& path);

    /// Waits until the lock is free and takes it. Throws std::system_error as try_acquire does.
    static FileLock acquire(const std::filesystem::path& path);

    /// Waits at most `patience` for the lock and takes it; nothing when another holder has it all that time.
    /// Throws std::system_error as try_acquire does.
    static std::optional<FileLock> try_acquire_for(const std::filesystem::path& path,
                                                   std::chrono::steady_clock::duration patience,
                                                   LockLinks links = LockLinks::follow);

    /// True when someone holds the lock on `path` now; false when nobody does or the file does not exist.
    /// Creates nothing and takes nothing a holder would notice. A file this user may not open (another
    /// user's of mode 0600) is looked up in the system's table of locks, which lists the holders of this
    /// process namespace. Throws std::system_error when the file exists but can be neither opened nor looked
    /// up.
    static bool is_held(const std::filesystem::path& path);

    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

    const std::filesystem::path& path() const { return path_; }

  private:
    FileLock(int descriptor, std::filesystem::path path);
    void release() noexcept;

    int descriptor_ = -1;
    std::filesystem::path path_;
};

}  // namespace qvx::os
