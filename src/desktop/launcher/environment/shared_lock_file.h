#pragma once
// The lock files that programs of several users take before they update one file.

#include <QString>

namespace qvx::t {

/// Makes the lock file `lock` for the file `guarded` where it is missing, and gives it the access of the users who
/// may write `guarded`, also where it is there and this user owns it: its owner's, that of the group and the others
/// where the mode lets them write `guarded`, and that of the users and groups its access list lets write it. The
/// lock goes into the group of `guarded` where this user is in that group; root gives it the owner and group of
/// `guarded`. A lock is made whole under a name of its own and only then put in place, so that no user finds it
/// before it has their access. A link in the lock's place is not followed. Where the lock cannot be opened,
/// taking it tells.
void share_lock_file(const QString& lock, const QString& guarded);

}  // namespace qvx::t
