#include "environment/shared_lock_file.h"

#include <qvx/os/access_list.h>

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qvx::t {

namespace {

// The access to the lock for the file that `guarded` describes (as stat gives it): its owner's, and that of the
// group and of the others where they may write the file, so that every user who may write it may take the lock, and
// no user who may not can hold it.
mode_t lock_access(const struct stat& guarded) {
    mode_t access = S_IRUSR | S_IWUSR;
    if ((guarded.st_mode & S_IWGRP) != 0)
        access |= S_IRGRP | S_IWGRP;
    if ((guarded.st_mode & S_IWOTH) != 0)
        access |= S_IROTH | S_IWOTH;
    return access;
}

// The access list for the lock beside the file `file` (`guarded` as stat gives it), made from the one by which the
// system lets users reach the file: each user and group it names may read and write the lock where it may write the
// file, and nothing where it may not, as lock_access() does for the mode. The lock's owner, who may be another than
// the file's, may always read and write it, and so may the file's owner, in an entry of their own, where another
// user made the lock. A lock in the group `lock_group`, not the file's, names the file's group. Nothing where the
// file goes by its mode alone and that gives its owner, group and others the same access.
std::optional<std::vector<qvx::os::AccessEntry>> lock_access_list(const QString& file, const struct stat& guarded,
                                                                  gid_t lock_group) {
    using Entry = qvx::os::AccessEntry;
    std::optional<std::vector<Entry>> list =
        qvx::os::access_list_in_force(QFile::encodeName(file).constData(), guarded.st_mode);
    if (!list)
        return std::nullopt;
    const auto mask =
        std::find_if(list->begin(), list->end(), [](const Entry& entry) { return entry.tag == Entry::mask; });
    const bool masked = mask != list->end();
    const std::uint16_t within = masked ? mask->access : std::uint16_t(07);
    for (Entry& entry : *list) {
        const std::uint16_t given =
            qvx::os::is_within_mask(entry) ? std::uint16_t(entry.access & within) : entry.access;
        entry.access = entry.tag == Entry::owner || (given & Entry::write) != 0 ? Entry::read | Entry::write : 0;
    }
    qvx::os::name_earlier_group(*list, guarded.st_gid, lock_group);
    // Root gives the lock to the file's owner.
    if (guarded.st_uid != ::geteuid() && ::geteuid() != 0 && masked)
        qvx::os::give_access(*list, {Entry::user, Entry::read | Entry::write, std::uint32_t(guarded.st_uid)});
    qvx::os::mask_what_entries_give(*list);
    return list;
}

// Gives the lock file open as `descriptor`, for the file `file`, the file's group, where this user is in it, and the
// access lock_access() and lock_access_list() give. Root gives it the file's owner and group, as the file keeps its
// own, so that an update by root of another user's file leaves them a lock they can take.
void give_lock_access(int descriptor, const QString& file) {
    struct stat guarded {};
    const bool guarded_there = ::stat(QFile::encodeName(file).constData(), &guarded) == 0;
    const mode_t access = guarded_there ? lock_access(guarded) : S_IRUSR | S_IWUSR;
    struct stat lock {};
    if (::fstat(descriptor, &lock) != 0 || !S_ISREG(lock.st_mode))
        return;
    const uid_t user = ::geteuid();
    if (user == 0 && guarded_there && (lock.st_uid != guarded.st_uid || lock.st_gid != guarded.st_gid)) {
        // Where it fails, the lock stays root's, and that user's updates are refused.
        [[maybe_unused]] const int given = ::fchown(descriptor, guarded.st_uid, guarded.st_gid);
    } else if (guarded_there && lock.st_uid == user && lock.st_gid != guarded.st_gid) {
        // The group that may write the file may take the lock, not that of whoever made it. Where this user is not
        // in that group, it may write the file as another, and the lock stays in its own.
        [[maybe_unused]] const int given = ::fchown(descriptor, uid_t(-1), guarded.st_gid);
    }
    if ((lock.st_uid == user || user == 0) && (lock.st_mode & 07777) != access)
        ::fchmod(descriptor, access);
    // Users whom the file's access list lets write it may take the lock too, in the group the lock is in now, which
    // may still be its maker's.
    const bool looked_at = ::fstat(descriptor, &lock) == 0;
    const std::optional<std::vector<qvx::os::AccessEntry>> list =
        guarded_there && looked_at ? lock_access_list(file, guarded, lock.st_gid) : std::nullopt;
    if ((lock.st_uid == user || user == 0) && list)
        qvx::os::set_access_list(descriptor, *list);
}

}  // namespace

void share_lock_file(const QString& lock, const QString& guarded) {
    const QByteArray name = QFile::encodeName(lock);
    int descriptor = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0 && errno == ENOENT) {
        QByteArray made = name + ".XXXXXX";
        descriptor = ::mkostemp(made.data(), O_CLOEXEC);
        if (descriptor < 0)
            return;
        give_lock_access(descriptor, guarded);
        // Where another program put its lock in place meanwhile, that one stays.
        [[maybe_unused]] const int placed = ::link(made.constData(), name.constData());
        ::unlink(made.constData());
        ::close(descriptor);
        return;
    }
    if (descriptor < 0)
        return;
    give_lock_access(descriptor, guarded);
    ::close(descriptor);
}

}  // namespace qvx::t
