#pragma once
// Whether this user may put another file in the place of one in its folder, as a new file renamed over it, or a
// removal, does.

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>

namespace qvx::os {

/// Whether the user `user` may put another file in the place of a file of the user `owner` in the folder that stat
/// describes as `folder`, as far as the folder's kind decides: in a folder of the sticky kind (such as /tmp) only the
/// file's owner, the folder's owner or root may; in any other, whoever may write the folder. Whether `user` may
/// write the folder is not asked.
bool sticky_folder_lets_replace(const struct stat& folder, uid_t owner, uid_t user);

/// Whether this user may put another file in the place of the entry `file` (a link itself, not followed) in its
/// folder: write and search the folder, as the system grants this program (its groups and the folder's access list
/// counted), and, in a folder of the sticky kind, own the file or the folder, or be root. Neither a folder that may
/// only grow nor a file that may only grow or not change at all takes another file in its place, for root neither. A
/// name with nothing under it takes a new file wherever the folder lets one be made. False where the folder cannot be
/// looked at.
bool may_replace_in_folder(const std::filesystem::path& file);

/// The same for an entry `file` that the caller found to be the user `owner`'s.
bool may_replace_in_folder(const std::filesystem::path& file, uid_t owner);

}  // namespace qvx::os
