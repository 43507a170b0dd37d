#include "settings_lock.h"

#include <thread>

#include "foreign_lock.h"

namespace {

// How long a write of the settings waits before it tries again for a lock that another program holds.
constexpr std::chrono::milliseconds lock_pause{20};

}  // namespace

std::unique_ptr<QLockFile> qvx_qt_settingsLock(const QString& name, std::chrono::milliseconds patience,
                                               QLockFile::LockError* why) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    qvx_qt_passLockOfAnother(name, patience);
    auto lock = std::make_unique<QLockFile>(name);
    for (;;) {
        // Qt would open a named pipe there to read who holds it, and wait for a writer for good; a folder it never
        // removes. Also where it became so while this waited for another program.
        if (qvx_qt_lockUnusable(name)) {
            *why = QLockFile::LockFailedError;
            return nullptr;
        }
        if (lock->tryLock(0)) {
            *why = QLockFile::NoError;
            return lock;
        }
        *why = lock->error();
        // A lock left by a program that ended, which this user may not remove, stands until someone who may does.
        if (*why != QLockFile::LockFailedError || qvx_qt_lockLeftForGood(name) ||
            std::chrono::steady_clock::now() >= deadline) {
            return nullptr;
        }
        std::this_thread::sleep_for(lock_pause);
    }
}
