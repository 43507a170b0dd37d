#pragma once
// Writing a file under a fixed name in a folder that other users may write to (the shared temporary folder), where
// one of them may have put a link, a pipe or a file of their own under that name beforehand.

#include <filesystem>
#include <string_view>

#include "qvx/os/replace_file.h"

namespace qvx::os {

/// Whether `path` itself, a link not followed, is an entry (file, link, pipe, folder) of another user's.
bool is_another_users_entry(const std::filesystem::path& path);

/// Whether any link met in following `path`, a folder of it or the file, is one that another user put in a folder that
/// every user may write (a sticky folder such as /tmp, or one without the sticky bit), and that is not the folder
/// owner's: the system itself follows such links in sticky folders only for their owner or the folder's, where it is
/// so set, as another user could name with one any file of the follower's. A relative `path` is followed from the
/// working folder, however long its name. False where the walk ends before the last name without such a link.
bool leads_through_another_users_link(const std::filesystem::path& path);

/// Whether `path`, followed as leads_through_another_users_link() follows it, leads through no such link to the very
/// file open as `descriptor`: asked once the file is open, so that a link another user put under the name after it was
/// looked at, or took away again, is caught before anything is written. A name that ends in a process's own link to a
/// file without a name (`/dev/stdout` of a pipe) leads to the file the link stands for.
bool leads_only_to(const std::filesystem::path& path, int descriptor);

/// Whether `path`, followed as leads_through_another_users_link() follows it, passes such a link, or reaches another
/// file than `reached`: another last name, or that name in another folder, whether or not the file is there yet. So a
/// file that a caller found for `path` by following its links otherwise, to read it and later write it, is one this
/// user could be led to only by another user, or was led to for a moment by a link swapped in and out again. False
/// where the walk ends before the last name, which the caller meets anyway.
bool strays_from(const std::filesystem::path& path, const std::filesystem::path& reached);

/// Writes `bytes` into a new owner-only file under a unique name beside `target`: "-" and six random letters before
/// its extension ("report-1a2B3c.log" for "report.log"), the rest of its name, and an extension past 127 bytes,
/// cut between whole UTF-8 characters where it would pass the 255 bytes of a file name. The name written. Throws
/// std::system_error where it could not be made or wholly written, and leaves nothing behind.
std::filesystem::path write_new_beside(const std::filesystem::path& target, std::string_view bytes);

/// Replaces `target` whole with `bytes` as replace_file_contents does, never through a link (`follow_links` is
/// ignored), where its name is free or holds this user's own file or link. Another user's entry there, also one put
/// there while the new file is written, stays untouched, and `bytes` go to write_new_beside instead. The name
/// written, for the caller to tell where that is not `target`. Throws std::system_error where nothing could be written.
std::filesystem::path replace_own_or_write_beside(const std::filesystem::path& target, std::string_view bytes,
                                                  ReplaceOptions options = {});

}  // namespace qvx::os
