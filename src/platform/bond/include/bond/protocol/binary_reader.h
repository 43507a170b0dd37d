#pragma once

#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>

#include "bond/core/blob.h"
#include "bond/core/exception.h"
#include "bond/protocol/binary_format.h"
#include "bond/stream/input_buffer.h"

namespace bond {

/// Reads Compact Binary or Fast Binary (version 1). No count from the input is trusted: a list,
/// map or text longer than the bytes left throws StreamException before anything is allocated, and
/// records and containers nest at most `max_nesting_depth` levels (CoreException beyond).
template <BinaryFormat Format>
class BinaryReader {
  public:
    static constexpr ProtocolType protocol = protocol_of<Format>();

    struct FieldHead {
        BondDataType type;  // BT_STOP or BT_STOP_BASE at the end of a level
        uint16_t id;
    };
    struct ListHead {
        BondDataType element;
        uint32_t count;
    };
    struct MapHead {
        BondDataType key;
        BondDataType value;
        uint32_t count;
    };

    explicit BinaryReader(InputBuffer& input) : input_(input) {}

    FieldHead read_field_head() {
        const uint8_t first = input_.read_byte();
        if constexpr (Format == BinaryFormat::compact) {
            const auto type = static_cast<BondDataType>(first & 0x1F);
            const uint8_t id_bits = first >> 5;
            if (id_bits < 6) {
                return {type, id_bits};
            }
            uint16_t id = input_.read_byte();
            if (id_bits == 7) {
                id = static_cast<uint16_t>(id | (input_.read_byte() << 8));
            }
            return {type, id};
        } else {
            const auto type = static_cast<BondDataType>(first);
            if (type == BT_STOP || type == BT_STOP_BASE) {
                return {type, 0};
            }
            return {type, read_fixed<uint16_t>()};
        }
    }
    ListHead read_list_head();
    MapHead read_map_head();

    /// A number written as `wire`, an integer type that the caller checked T takes.
    template <typename T>
    T read_integer(BondDataType wire);
    bool read_bool() { return input_.read_byte() != 0; }
    float read_float() { return std::bit_cast<float>(read_fixed<uint32_t>()); }
    /// A double, or a float widened to one.
    double read_double(BondDataType wire) {
        return wire == BT_FLOAT ? read_float() : std::bit_cast<double>(read_fixed<uint64_t>());
    }
    std::string read_string();
    std::u16string read_wstring();
    blob read_bytes(uint32_t count) { return input_.read_blob(count); }

    /// Skips one value of type `type`, a whole record or container included.
    void skip(BondDataType type);

    /// Skips what is left of the record being read, up to and with its closing BT_STOP.
    void skip_rest_of_struct();

    /// Counts one more level of nesting for as long as it lives.
    class Nesting {
      public:
        explicit Nesting(BinaryReader& reader) : reader_(reader) {
            if (++reader_.depth_ > max_nesting_depth) {
                --reader_.depth_;
                throw CoreException("Records and containers nest deeper than 64 levels");
            }
        }
        ~Nesting() { --reader_.depth_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

      private:
        BinaryReader& reader_;
    };

    InputBuffer& input() { return input_; }

  private:
    // A varint of a 64-bit value takes at most ten bytes; more is damage.
    static constexpr size_t max_varint_bytes = 10;

    uint64_t read_varint() {
        const std::span<const uint8_t> rest = input_.rest();
        if (rest.size() < max_varint_bytes) {
            return read_varint_near_end();
        }
        uint64_t value = 0;
        for (size_t i = 0; i < max_varint_bytes; ++i) {
            value |= static_cast<uint64_t>(rest[i] & 0x7F) << (7 * i);
            if ((rest[i] & 0x80) == 0) {
                input_.skip(i + 1);
                return value;
            }
        }
        throw_long_varint();
    }
    // The same, a byte at a time, where the input may end within the varint.
    uint64_t read_varint_near_end();
    [[noreturn]] static void throw_long_varint();
    uint32_t read_count();
    template <typename U>
    U read_fixed() {
        uint8_t bytes[sizeof(U)];
        input_.read(bytes, sizeof(U));
        U value = 0;
        for (size_t i = 0; i < sizeof(U); ++i) {
            value |= static_cast<U>(bytes[i]) << (8 * i);
        }
        return value;
    }
    template <typename U>
    U read_unsigned() {
        if constexpr (Format == BinaryFormat::compact) {
            return static_cast<U>(read_varint());
        } else {
            return read_fixed<U>();
        }
    }
    template <typename S>
    S read_signed() {
        using U = std::make_unsigned_t<S>;
        if constexpr (Format == BinaryFormat::compact) {
            const U bits = static_cast<U>(read_varint());
            return static_cast<S>((bits >> 1) ^ (~(bits & 1) + 1));
        } else {
            return static_cast<S>(read_fixed<U>());
        }
    }
    void check_count(uint64_t count, BondDataType element) const;
    void skip_container(BondDataType element, uint32_t count);

    InputBuffer& input_;
    int depth_ = 0;
};

template <BinaryFormat Format>
template <typename T>
T BinaryReader<Format>::read_integer(BondDataType wire) {
    switch (wire) {
        case BT_BOOL:
        case BT_UINT8:
            return static_cast<T>(input_.read_byte());
        case BT_INT8:
            return static_cast<T>(static_cast<int8_t>(input_.read_byte()));
        case BT_UINT16:
            return static_cast<T>(read_unsigned<uint16_t>());
        case BT_UINT32:
            return static_cast<T>(read_unsigned<uint32_t>());
        case BT_UINT64:
            return static_cast<T>(read_unsigned<uint64_t>());
        case BT_INT16:
            return static_cast<T>(read_signed<int16_t>());
        case BT_INT32:
            return static_cast<T>(read_signed<int32_t>());
        case BT_INT64:
            return static_cast<T>(read_signed<int64_t>());
        default:
            throw CoreException("Not an integer wire type: " + std::to_string(static_cast<int>(wire)));
    }
}

using CompactBinaryReader = BinaryReader<BinaryFormat::compact>;
using FastBinaryReader = BinaryReader<BinaryFormat::fast>;

extern template class BinaryReader<BinaryFormat::compact>;
extern template class BinaryReader<BinaryFormat::fast>;

}  // namespace bond
