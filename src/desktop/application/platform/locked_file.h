#pragma once
// An inter-process lock on a file in the user's private folder, held by this object (flock).

#include <QString>

class QtLockedFile {
  public:
    enum LockMode { NoLock = 0, ReadLock = 1, WriteLock = 2 };

    /// Opens (creating, owner-only) the lock file at `path`, to read where this user may not write it; see
    /// isOpen.
    explicit QtLockedFile(const QString& path);
    QtLockedFile(const QtLockedFile&) = delete;
    QtLockedFile& operator=(const QtLockedFile&) = delete;
    /// Gives up the lock with the file.
    ~QtLockedFile();

    bool isOpen() const { return descriptor_ >= 0; }
    /// Takes the lock in `mode` (read locks are shared, a write lock is exclusive), waiting for it when
    /// `block` is set. Mode 0 unlocks. False when it cannot be had.
    bool lock(LockMode mode, bool block);
    bool unlock();
    LockMode lockMode() const { return mode_; }

  private:
    int descriptor_ = -1;
    LockMode mode_ = NoLock;
};
