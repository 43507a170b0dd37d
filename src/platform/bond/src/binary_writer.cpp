#include "bond/protocol/binary_writer.h"

namespace bond {

template <BinaryFormat Format>
void BinaryWriter<Format>::field_begin(BondDataType type, uint16_t id) {
    const auto type_bits = static_cast<uint8_t>(type);
    if constexpr (Format == BinaryFormat::compact) {
        if (id <= 5) {
            output_.write_byte(static_cast<uint8_t>(type_bits | (id << 5)));
        } else if (id <= 0xFF) {
            output_.write_byte(static_cast<uint8_t>(type_bits | 0xC0));
            output_.write_byte(static_cast<uint8_t>(id));
        } else {
            output_.write_byte(static_cast<uint8_t>(type_bits | 0xE0));
            output_.write_byte(static_cast<uint8_t>(id));
            output_.write_byte(static_cast<uint8_t>(id >> 8));
        }
    } else {
        output_.write_byte(type_bits);
        output_.write_byte(static_cast<uint8_t>(id));
        output_.write_byte(static_cast<uint8_t>(id >> 8));
    }
}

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

template <BinaryFormat Format>
void BinaryWriter<Format>::write_varint(uint64_t value) {
    while (value >= 0x80) {
        output_.write_byte(static_cast<uint8_t>(value | 0x80));
        value >>= 7;
    }
    output_.write_byte(static_cast<uint8_t>(value));
}

template class BinaryWriter<BinaryFormat::compact>;
template class BinaryWriter<BinaryFormat::fast>;

}  // namespace bond
