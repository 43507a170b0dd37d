#pragma once
// Reading a whole file that the user or an installation names, without being stopped by what stands there.

#include <filesystem>
#include <optional>
#include <string>

namespace qvx::os {

/// The bytes of the regular file `file`, read whole; a symbolic link is followed. Empty when nothing
/// readable stands there: a missing name, a folder, a link to nothing, a file without read permission,
/// a pipe or a device (which are not waited for), or a read that fails part way. Never throws for those.
std::optional<std::string> read_file_contents(const std::filesystem::path& file);

}  // namespace qvx::os
