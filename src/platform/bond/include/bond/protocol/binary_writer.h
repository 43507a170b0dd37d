/*
 * Turns each value it is handed straight into bytes in the output buffer, keeping no record of
 * nesting or of counts announced. The caller therefore supplies the order: a field head before its
 * value, a list or map head before its items, and a stop byte after the last field. The format is
 * chosen at compile time and decides whether wider integers go out as varints or at fixed width.
 */
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <type_traits>

#include "bond/core/blob.h"
#include "bond/core/bond_types.h"
#include "bond/protocol/binary_format.h"
#include "bond/stream/output_buffer.h"

namespace bond {

/// Writes Compact Binary or Fast Binary (version 1) into an output buffer. The record serialiser
/// calls it; the generic table store calls it directly to build records field by field:
///
///     writer.field_begin(BT_INT32, 3); writer.write(int32_t{7});   // one field
///     writer.struct_end();                                          // the record's last byte
template <BinaryFormat Format>
class BinaryWriter {
  public:
    static constexpr ProtocolType protocol = protocol_of<Format>();

    explicit BinaryWriter(OutputBuffer& output) : output_(output) {}

    /// Binary writers leave out optional fields that hold their default.
    bool omits_defaults() const { return true; }
    /// Names and attributes stay off the wire: the record writer need not look them up.
    static constexpr bool takes_metadata = false;

    // A record has no opening mark; its fields start at once and only the stop byte ends them.
    void struct_begin(const Metadata&) {}
    void base_end() { output_.write_byte(BT_STOP_BASE); }
    void struct_end() { output_.write_byte(BT_STOP); }

    // Compact packs the type into the low five bits and ids 0 to 5 into the top three; 6 or 7
    // there says that one or two id bytes follow. Id 3 gives one byte, type | 0x60, while id 300
    // gives type | 0xE0, 0x2C, 0x01.
    void field_begin(BondDataType type, uint16_t id) {
        const auto type_bits = static_cast<uint8_t>(type);
        // Reserves the longest head; commit() then keeps just the bytes the chosen form filled.
        uint8_t* at = output_.room(3);
        if constexpr (Format == BinaryFormat::compact) {
            if (id <= 5) {
                at[0] = static_cast<uint8_t>(type_bits | (id << 5));
                output_.commit(1);
            } else if (id <= 0xFF) {
                at[0] = static_cast<uint8_t>(type_bits | 0xC0);
                at[1] = static_cast<uint8_t>(id);
                output_.commit(2);
            } else {
                at[0] = static_cast<uint8_t>(type_bits | 0xE0);
                at[1] = static_cast<uint8_t>(id);
                at[2] = static_cast<uint8_t>(id >> 8);
                output_.commit(3);
            }
        } else {
            at[0] = type_bits;
            at[1] = static_cast<uint8_t>(id);
            at[2] = static_cast<uint8_t>(id >> 8);
            output_.commit(3);
        }
    }
    void field_begin(BondDataType type, uint16_t id, const Metadata&) { field_begin(type, id); }
    void field_end() {}

    // The count is a varint in Fast Binary too. Exactly `count` items must follow, since a reader
    // finds the list's end by counting.
    void list_begin(BondDataType element, uint32_t count) {
        output_.write_byte(static_cast<uint8_t>(element));
        write_varint(count);
    }
    void list_end() {}
    void map_begin(BondDataType key, BondDataType value, uint32_t count) {
        output_.write_byte(static_cast<uint8_t>(key));
        output_.write_byte(static_cast<uint8_t>(value));
        write_varint(count);
    }
    void map_end() {}
    // On the wire a nullable is a list of no items or one, so a reader can skip it as a list.
    void nullable_begin(BondDataType element, bool has_value) { list_begin(element, has_value ? 1 : 0); }
    void nullable_end(bool) {}
    void write_blob(const blob& bytes) {
        list_begin(BT_INT8, bytes.size());
        output_.write(bytes.data(), bytes.size());
    }

    void write(bool value) { output_.write_byte(value ? 1 : 0); }
    // One-byte integers go out as they are in both formats, without varint or zigzag: -1 is 0xFF.
    void write(int8_t value) { output_.write_byte(static_cast<uint8_t>(value)); }
    void write(uint8_t value) { output_.write_byte(value); }
    void write(uint16_t value) { write_unsigned(value); }
    void write(uint32_t value) { write_unsigned(value); }
    void write(uint64_t value) { write_unsigned(value); }
    void write(int16_t value) { write_signed(value); }
    void write(int32_t value) { write_signed(value); }
    void write(int64_t value) { write_signed(value); }
    void write(float value) { write_fixed(std::bit_cast<uint32_t>(value)); }
    void write(double value) { write_fixed(std::bit_cast<uint64_t>(value)); }
    void write(const std::string& value);
    void write(const std::u16string& value);

    // Low seven bits go first, and a set top bit means more follow: 300 becomes 0xAC, 0x02. The
    // last byte is written outside the loop, so 0 still takes one byte.
    void write_varint(uint64_t value) {
        constexpr size_t longest = 10;  // seven bits a byte
        uint8_t* at = output_.room(longest);
        size_t size = 0;
        while (value >= 0x80) {
            at[size++] = static_cast<uint8_t>(value | 0x80);
            value >>= 7;
        }
        at[size++] = static_cast<uint8_t>(value);
        output_.commit(size);
    }

    /// The header of a marshalled record: the protocol and the version, two little-endian bytes each.
    void write_marshal_header() {
        write_fixed(static_cast<uint16_t>(protocol));
        write_fixed(binary_protocol_version);
    }

  private:
    template <typename U>
    void write_fixed(U value) {
        // Shifting the bytes out makes the order little-endian on any host.
        uint8_t* at = output_.room(sizeof(U));
        for (size_t i = 0; i < sizeof(U); ++i) {
            at[i] = static_cast<uint8_t>(value >> (8 * i));
        }
        output_.commit(sizeof(U));
    }
    template <typename U>
    void write_unsigned(U value) {
        if constexpr (Format == BinaryFormat::compact) {
            write_varint(value);
        } else {
            write_fixed(value);
        }
    }
    template <typename S>
    void write_signed(S value) {
        using U = std::make_unsigned_t<S>;
        if constexpr (Format == BinaryFormat::compact) {
            // Zigzag: 0, -1, 1, -2 become 0, 1, 2, 3.
            const U bits = static_cast<U>(value);
            // The right shift yields 0 or all ones. The outer cast drops bits that integer
            // promotion adds above a 16-bit value: -2 gives 0x10003 before it and 3 after.
            write_varint(static_cast<U>((bits << 1) ^ static_cast<U>(value >> (sizeof(S) * 8 - 1))));
        } else {
            write_fixed(static_cast<U>(value));
        }
    }

    OutputBuffer& output_;
};

using CompactBinaryWriter = BinaryWriter<BinaryFormat::compact>;
using FastBinaryWriter = BinaryWriter<BinaryFormat::fast>;

extern template class BinaryWriter<BinaryFormat::compact>;
extern template class BinaryWriter<BinaryFormat::fast>;

}  // namespace bond
