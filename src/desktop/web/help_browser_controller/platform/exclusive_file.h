#pragma once
// Files that only their creator can have written.

#include <filesystem>
#include <string_view>

namespace qvx::help::platform {

/// Creates the file at `path`, readable and writable by the user alone, and writes `bytes` into it. Answers
/// false, and touches nothing, when something of that name exists already (a symbolic link included).
/// Throws std::system_error when the file cannot be created or written; a file it created is removed then.
bool create_exclusive_file(const std::filesystem::path& path, std::string_view bytes);

}  // namespace qvx::help::platform
