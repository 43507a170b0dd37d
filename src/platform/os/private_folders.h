#pragma once
// The user's private folder and the folders below it.

#include <filesystem>

namespace qvx::os::detail {

/// `$XDG_RUNTIME_DIR/quorvex`, else `~/.local/state/quorvex`, created with mode 0700 where missing.
/// Throws std::system_error when it cannot be made, std::runtime_error when it is a link or another
/// user's folder.
std::filesystem::path private_root();

/// Creates every missing folder of `folder` with mode 0700. Throws std::system_error.
void make_private_folders(const std::filesystem::path& folder);

}  // namespace qvx::os::detail
