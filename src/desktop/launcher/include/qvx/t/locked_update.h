#pragma once
// Updates of a file that several programs of the suite read and write, each run under a lock of its own beside the
// file, so that no program writes over what another stored between its read and its write.

#include <QString>
#include <chrono>
#include <functional>

/// How a locked update ended.
enum class QVX_T_LockedUpdate {
    Stored,  ///< the update ran and its writes succeeded
    Failed,  ///< a write failed, or the lock cannot be made beside the file
    Busy,    ///< another program kept the lock all the time waited
};

/// Runs `update`, a read of `file` and the writes that depend on it (true when they succeeded), while no other
/// program of the suite runs an update of the same file and `topic` in this way. Waits at most `patience` for another
/// program to finish; `update` does not run then. The lock is a file beside the file that the links of `file` lead
/// to, named "<file><topic>.lock", so that programs reaching one file through different links update it alike; the
/// system frees it as its holder ends, also one that is killed. A link in the lock file's place fails the update, and
/// so does a `file` that leads through another user's link in a folder that every user may write.
/// The lock is in the file's group, and the group, the others and the users of the file's access list may take it
/// where they may write the file.
QVX_T_LockedUpdate qvx_t_updateLocked(const QString& file, const QString& topic, std::chrono::milliseconds patience,
                                      const std::function<bool()>& update);
