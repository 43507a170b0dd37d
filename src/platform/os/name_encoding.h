#pragma once
// File names for registry values and named mutexes, which may hold any bytes.

#include <optional>
#include <string>
#include <string_view>

namespace qvx::os::detail {

/// The file name for `name`: "%", "/", NUL and a leading "." are percent-encoded ("%25", "%2F", ...).
/// Throws std::invalid_argument for an empty name.
std::string encode_name(std::string_view name);

/// The name a file name encodes; nothing for a file name that no name gives (hidden, or a "%" that does
/// not start an escape of two hexadecimal digits).
std::optional<std::string> decode_name(std::string_view file_name);

}  // namespace qvx::os::detail
