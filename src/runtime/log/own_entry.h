#pragma once
// Whether a log file's name in a folder that other users may write to is this user's to write.

#include <filesystem>

namespace qvx::log::detail {

/// Makes `file` where its name is free, without following a link, and answers whether the log may write there: a
/// regular file of this user's by this one name, or another entry of this user's own (their link is followed where it
/// leads). Another user's link, file, pipe or folder under the name is not: a link of theirs would lead the log into a
/// file of this user's, or make one where they chose. Nor is a file of this user's that has other names too: one of
/// them may be a hard link that another user made to it, which the log would empty.
bool is_this_users_to_write(const std::filesystem::path& file);

}  // namespace qvx::log::detail
