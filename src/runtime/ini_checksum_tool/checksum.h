#pragma once
// The checksum of a sealed INI file's text.

#include <cstdint>
#include <string_view>

namespace qvx::ini_checksum {

/// A CRC-32 over `bytes` with the table of the reflected polynomial 0xEDB88320, all bits set at the start and
/// complemented at the end, but with the running value shifted right arithmetically (so while its top bit is
/// set, one bits come in). "abc" gives -891568446 (0xCADBBEC2); no bytes give 0.
std::int32_t checksum(std::string_view bytes);

}  // namespace qvx::ini_checksum
