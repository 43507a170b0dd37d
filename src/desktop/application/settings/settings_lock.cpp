#include "settings_lock.h"

#include <thread>

#include "foreign_lock.h"

namespace {

// How long a write of the settings waits before it tries again for a lock that another program holds.
constexpr std::chrono::milliseconds lock_pause{20};

}  // namespace

std::unique_ptr<QVX_QT_TakenLock> qvx_qt_settingsLock(const QString& name, std::chrono::milliseconds patience,
                                                      QLockFile::LockError* why) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    qvx_qt_passLockOfAnother(name, patience);
    for (;;) {
        // Such an entry stands until someone removes it, also where it became so while this waited for another
        // program, or between this look and the taking, which then finds it there.
        if (qvx_qt_lockUnusable(name)) {
            *why = QLockFile::LockFailedError;
            return nullptr;
        }
        std::unique_ptr<QVX_QT_TakenLock> lock = QVX_QT_TakenLock::take(name, why);
        if (lock)
            return lock;
        // A lock left by a program that ended, which this user may not remove, stands until someone who may does.
        if (*why != QLockFile::LockFailedError || qvx_qt_lockLeftForGood(name) ||
            std::chrono::steady_clock::now() >= deadline) {
            return nullptr;
        }
        qvx_qt_removeStaleLock(name);
        std::this_thread::sleep_for(lock_pause);
    }
}
