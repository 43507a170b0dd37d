#pragma once
// Reading a whole file that the user or an installation names, without being stopped by what stands there.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace qvx::os {

/// The bytes of the regular file `file`, read whole; a symbolic link is followed. Empty when nothing
/// readable stands there: a missing name, a folder, a link to nothing, a file without read permission,
/// a pipe or a device (which are not waited for), or a read that fails part way. Never throws for those.
std::optional<std::string> read_file_contents(const std::filesystem::path& file);

/// As above, and empty as well where the file holds more than `largest` bytes, as it stands when opened or as it
/// grows while it is read: nothing more than that is read.
std::optional<std::string> read_file_contents(const std::filesystem::path& file, std::uintmax_t largest);

/// As above, of the file open as `descriptor` from where it stands to its end, for a caller that checks what it
/// opened before reading it. The descriptor stays open.
std::optional<std::string> read_open_file_contents(int descriptor, std::uintmax_t largest);

/// The first `count` bytes of the regular file `file`, a symbolic link followed. Empty where it holds fewer, or where
/// no readable regular file stands there: a pipe or a device is not even opened, so never waited for.
std::optional<std::string> read_file_start(const std::filesystem::path& file, std::size_t count);

}  // namespace qvx::os
