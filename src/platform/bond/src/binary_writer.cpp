/*
 * Writes either string kind as a varint count and then its units, for both binary formats; a
 * u16string is counted in 16-bit units, not in bytes.
 */
#include "bond/protocol/binary_writer.h"

namespace bond {

template <BinaryFormat Format>
void BinaryWriter<Format>::write(const std::string& value) {
    write_varint(value.size());
    output_.write(value.data(), value.size());
}

template <BinaryFormat Format>
void BinaryWriter<Format>::write(const std::u16string& value) {
    write_varint(value.size());
    for (const char16_t unit : value) {
        write_fixed(static_cast<uint16_t>(unit));
    }
}

template class BinaryWriter<BinaryFormat::compact>;
template class BinaryWriter<BinaryFormat::fast>;

}  // namespace bond
