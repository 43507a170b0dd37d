/*
 * Reads a four-byte header, protocol then version, each with its low byte first whatever the
 * machine's byte order (bytes 1 and 2 give 513), and throws if either is unsupported.
 */
#include <string>

#include "bond/bond.h"

namespace bond {

ProtocolType read_marshal_header(InputBuffer& input) {
    uint8_t header[4];
    input.read(header, sizeof header);
    const auto protocol = static_cast<uint16_t>(header[0] | (header[1] << 8));
    const auto version = static_cast<uint16_t>(header[2] | (header[3] << 8));
    if ((protocol != COMPACT_PROTOCOL && protocol != FAST_PROTOCOL) || version != binary_protocol_version) {
        throw CoreException("Unsupported protocol " + std::to_string(protocol) + " version " + std::to_string(version));
    }
    return static_cast<ProtocolType>(protocol);
}

}  // namespace bond
