#pragma once
// Per-user registry values, kept as files.
//
// A key such as "Software/Quorvex/RPC3/Registry" is a folder below root(); a value is a file in it that
// holds exactly its text (UTF-8). A "\" in a key reads as "/", so keys written the Windows way work as
// they stand. Every folder is created with mode 0700, every value file with mode 0600. Values are
// replaced atomically: a reader sees the old text or the new one, never a mixture.
//
// A value's name may hold any bytes but must not be empty. In its file name "%", "/" and NUL are
// percent-encoded ("%25", "%2F", "%00"), and so is a leading "." ("%2E"), which keeps hidden files
// (such as a value being replaced) apart from the values.
//
// Errors other than an absent key or value throw std::system_error; an empty value name or a key with a
// "." or ".." step throws std::invalid_argument.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qvx::os::registry {

/// The folder that holds every key: `$XDG_RUNTIME_DIR/quorvex/`, or `~/.local/state/quorvex/` where that
/// variable is unset or empty. Created (mode 0700) when missing.
std::filesystem::path root();

/// The file that holds the value `name` under `key`. Creates nothing below root().
std::filesystem::path value_path(std::string_view key, std::string_view name);

/// The text of a value; "" when the key or the value does not exist, or when its entry is no regular file (a named
/// pipe, a socket, a link to nothing or round to itself), which names() does not list either.
std::string read(std::string_view key, std::string_view name);

/// Stores `text` as the value, creating the key's folders as needed; replaces an older value atomically.
void write(std::string_view key, std::string_view name, std::string_view text);

/// Deletes a value, or the link to it. False when there was none (a missing key included); an entry that holds no
/// value (a link to nothing, a socket, a named pipe) is left where it is. A folder under the value's name, or a link
/// to one, is a key: it is left, and std::system_error (std::errc::is_a_directory) is thrown.
bool remove(std::string_view key, std::string_view name);

/// The names of the values under `key` (decoded, sorted by byte); empty when the key does not exist, or when its
/// folder is a link to nothing or round to itself.
/// Sub-keys are not listed.
std::vector<std::string> names(std::string_view key);

}  // namespace qvx::os::registry
