/*
 * Decodes the variable-length parts of the binary formats and skips values the caller does not
 * want. Each count is compared with the bytes left before it is used to allocate or loop, using
 * the smallest size an item can have. Skipping recurses through records and containers, and a
 * nesting guard bounds the depth of that recursion.
 */
#include "bond/protocol/binary_reader.h"

#include <limits>

namespace bond {

namespace {

// A range test, which relies on BT_BOOL and BT_WSTRING being the lowest and highest numbered value
// types.
bool is_known_type(BondDataType type) {
    return type >= BT_BOOL && type <= BT_WSTRING;
}

// The fewest bytes one item of `type` can take, which bounds how many items the bytes left can hold.
template <BinaryFormat Format>
uint64_t min_item_size(BondDataType type) {
    switch (type) {
        case BT_FLOAT:
            return 4;
        case BT_DOUBLE:
            return 8;
        // An empty list still has its element type byte and one count byte; a map has two type
        // bytes and a count.
        case BT_LIST:
        case BT_SET:
            return 2;
        case BT_MAP:
            return 3;
        default:
            break;
    }
    if constexpr (Format == BinaryFormat::fast) {
        switch (type) {
            case BT_UINT16:
            case BT_INT16:
                return 2;
            case BT_UINT32:
            case BT_INT32:
                return 4;
            case BT_UINT64:
            case BT_INT64:
                return 8;
            default:
                break;
        }
    }
    // One byte is the least for the rest: a short varint, the zero count of an empty text, or the
    // BT_STOP of a record without fields.
    return 1;
}

}  // namespace

template <BinaryFormat Format>
uint64_t BinaryReader<Format>::read_varint_near_end() {
    // Bytes are consumed as they are decoded, so if the input ends midway the position stays after
    // those already read. 0xAC, 0x02 gives 0x2C + (2 << 7) = 300.
    uint64_t value = 0;
    for (size_t i = 0; i < max_varint_bytes; ++i) {
        const uint8_t byte = input_.read_byte();
        value |= static_cast<uint64_t>(byte & 0x7F) << (7 * i);
        if ((byte & 0x80) == 0) {
            return value;
        }
    }
    throw_long_varint();
}

template <BinaryFormat Format>
void BinaryReader<Format>::throw_long_varint() {
    throw CoreException("A variable-length integer is longer than ten bytes");
}

template <BinaryFormat Format>
uint32_t BinaryReader<Format>::read_count() {
    const uint64_t count = read_varint();
    if (count > std::numeric_limits<uint32_t>::max()) {
        // No input could hold that many items, so this is reported as a read past the end.
        input_.out_of_bounds(count);
    }
    return static_cast<uint32_t>(count);
}

template <BinaryFormat Format>
void BinaryReader<Format>::check_count(uint64_t count, BondDataType element) const {
    // Cannot overflow: a 32-bit count times at most 8 fits in 64 bits. A list claiming 1000
    // doubles needs 8000 bytes and is refused if fewer are left.
    const uint64_t needed = count * min_item_size<Format>(element);
    if (needed > input_.remaining()) {
        input_.out_of_bounds(needed);
    }
}

template <BinaryFormat Format>
typename BinaryReader<Format>::ListHead BinaryReader<Format>::read_list_head() {
    // The element type is not validated here; an unknown one counts as one byte an item.
    const auto element = static_cast<BondDataType>(input_.read_byte());
    const uint32_t count = read_count();
    check_count(count, element);
    return {element, count};
}

template <BinaryFormat Format>
typename BinaryReader<Format>::MapHead BinaryReader<Format>::read_map_head() {
    const auto key = static_cast<BondDataType>(input_.read_byte());
    const auto value = static_cast<BondDataType>(input_.read_byte());
    const uint32_t count = read_count();
    // Each entry needs a key and a value, so ten int32 to double entries in Fast Binary need 10 *
    // (4 + 8) = 120 bytes.
    const uint64_t needed = uint64_t{count} * (min_item_size<Format>(key) + min_item_size<Format>(value));
    if (needed > input_.remaining()) {
        input_.out_of_bounds(needed);
    }
    return {key, value, count};
}

template <BinaryFormat Format>
std::string BinaryReader<Format>::read_string() {
    const uint32_t count = read_count();
    // Must come before the string is built, or a damaged count could allocate up to 4 GB.
    if (count > input_.remaining()) {
        input_.out_of_bounds(count);
    }
    std::string value(count, '\0');
    input_.read(value.data(), count);
    return value;
}

template <BinaryFormat Format>
std::u16string BinaryReader<Format>::read_wstring() {
    // Counts UTF-16 units, not bytes; held in 64 bits so that doubling it cannot wrap.
    const uint64_t count = read_count();
    if (count * 2 > input_.remaining()) {
        input_.out_of_bounds(count * 2);
    }
    std::u16string value(count, u'\0');
    for (auto& unit : value) {
        unit = static_cast<char16_t>(read_fixed<uint16_t>());
    }
    return value;
}

template <BinaryFormat Format>
void BinaryReader<Format>::skip(BondDataType type) {
    switch (type) {
        case BT_BOOL:
        case BT_UINT8:
        case BT_INT8:
            input_.skip(1);
            return;
        case BT_UINT16:
        case BT_UINT32:
        case BT_UINT64:
        case BT_INT16:
        case BT_INT32:
        case BT_INT64:
            if constexpr (Format == BinaryFormat::compact) {
                // The length of a varint shows only by reading it, so the value is decoded and
                // dropped.
                read_varint();
            } else {
                // For Fast Binary integers the minimum size is also the exact size.
                input_.skip(min_item_size<Format>(type));
            }
            return;
        case BT_FLOAT:
            input_.skip(4);
            return;
        case BT_DOUBLE:
            input_.skip(8);
            return;
        case BT_STRING:
            input_.skip(read_count());
            return;
        case BT_WSTRING:
            input_.skip(uint64_t{read_count()} * 2);
            return;
        case BT_STRUCT: {
            // Holds one level until this case returns or throws, so the depth is restored either
            // way.
            Nesting nesting(*this);
            skip_rest_of_struct();
            return;
        }
        case BT_LIST:
        case BT_SET: {
            Nesting nesting(*this);
            const ListHead head = read_list_head();
            skip_container(head.element, head.count);
            return;
        }
        case BT_MAP: {
            Nesting nesting(*this);
            const MapHead head = read_map_head();
            for (uint32_t i = 0; i < head.count; ++i) {
                skip(head.key);
                skip(head.value);
            }
            return;
        }
        default:
            throw CoreException("Unknown wire type " + std::to_string(static_cast<int>(type)));
    }
}

template <BinaryFormat Format>
void BinaryReader<Format>::skip_container(BondDataType element, uint32_t count) {
    // An empty container is accepted whatever its element type byte says, as no item has to be
    // decoded.
    if (count == 0) {
        return;
    }
    if (!is_known_type(element)) {
        throw CoreException("Unknown wire type " + std::to_string(static_cast<int>(element)));
    }
    // Items of one known size are skipped in a single step, 1000 floats as 4000 bytes. Compact
    // integers wider than a byte are left out because their varints vary in length.
    const bool fixed_size = element == BT_BOOL || element == BT_UINT8 || element == BT_INT8 || element == BT_FLOAT ||
                            element == BT_DOUBLE ||
                            (Format == BinaryFormat::fast && element != BT_STRING && element != BT_WSTRING &&
                             element != BT_STRUCT && element != BT_LIST && element != BT_SET && element != BT_MAP);
    if (fixed_size) {
        input_.skip(uint64_t{count} * min_item_size<Format>(element));
        return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        skip(element);
    }
}

template <BinaryFormat Format>
void BinaryReader<Format>::skip_rest_of_struct() {
    for (;;) {
        const FieldHead head = read_field_head();
        if (head.type == BT_STOP) {
            return;
        }
        // BT_STOP_BASE only closes the base's fields, and the derived record's fields follow, so
        // the loop goes on. A nested record's BT_STOP is consumed within skip(), so the one seen
        // above belongs to this record.
        if (head.type != BT_STOP_BASE) {
            skip(head.type);
        }
    }
}

// The members defined above are templates, so these two instantiations supply the code that the
// header's extern declarations promise.
template class BinaryReader<BinaryFormat::compact>;
template class BinaryReader<BinaryFormat::fast>;

}  // namespace bond
