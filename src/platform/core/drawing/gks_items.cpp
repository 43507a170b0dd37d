/*
 * Packs items into blocks of bytes and reads them back, and converts text to and from the code
 * points that text items carry. An item is a head of four 16-bit fields (code, identifier, number
 * of values, number of points), then the values, then the points, with the low byte first
 * throughout. read_block calls read_packed again and again, and the shared offset carries the
 * place from one item to the next.
 */
#include "qvx/q/gks_items.h"

#include <bit>

#include "qvx/q/utf8.h"
#include "text_encodings.h"

namespace qvx::q::gks {
namespace {

bool fits_field(std::size_t value) {
    return value <= static_cast<std::size_t>(packed_field_limit);
}

// A negative number has no place in an unsigned field, so it is refused here and not wrapped
// round.
bool fits_field(int value) {
    return value >= 0 && value <= packed_field_limit;
}

// 300 is written as the bytes 44 and 1.
void put_u16(std::vector<std::uint8_t>& block, int value) {
    block.push_back(static_cast<std::uint8_t>(value & 0xFF));
    block.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void put_u32(std::vector<std::uint8_t>& block, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        block.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
    }
}

// There is no bounds check here: the caller must have made sure that both bytes are in the block.
int get_u16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return bytes[at] | (bytes[at + 1] << 8);
}

std::uint32_t get_u32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

}  // namespace

ItemHead head_of(const Item& item) {
    return {item.code, static_cast<std::int32_t>(item.points.size()), 0, static_cast<std::int32_t>(item.values.size()),
            0, item.identifier};
}

// The size of the item once packed, or nothing if one of the four head fields would overflow. With
// 2 values and 1 point, append_packed writes 8 + 8 + 12 = 28 bytes.
std::optional<std::size_t> packed_size(const Item& item) {
    if (!fits_field(item.code) || !fits_field(item.identifier) || !fits_field(item.values.size()) ||
        !fits_field(item.points.size())) {
        return std::nullopt;
    }
    return packed_head_bytes + 4 * item.values.size() + packed_point_bytes * item.points.size();
}

bool append_packed(const Item& item, std::vector<std::uint8_t>& block) {
    const auto size = packed_size(item);
    // The size is asked for before the first byte is written, so a refused item leaves the block
    // as it was.
    if (!size) {
        return false;
    }
    put_u16(block, item.code);
    put_u16(block, item.identifier);
    put_u16(block, static_cast<int>(item.values.size()));
    put_u16(block, static_cast<int>(item.points.size()));
    for (const std::int32_t value : item.values) {
        put_u32(block, static_cast<std::uint32_t>(value));
    }
    for (const VDI_Koord& point : item.points) {
        // The bits of the float are stored unchanged, so reading gives back exactly the same
        // coordinate.
        put_u32(block, std::bit_cast<std::uint32_t>(point.x));
        put_u32(block, std::bit_cast<std::uint32_t>(point.y));
        put_u32(block, static_cast<std::uint32_t>(point.unused));
    }
    return true;
}

// The offset moves on only when a whole item was read; on failure it still points at the item's
// start.
std::optional<Item> read_packed(std::span<const std::uint8_t> block, std::size_t& offset) {
    // The offset is compared first, because the unsigned subtraction would wrap round if it lay
    // beyond the end.
    if (offset > block.size() || block.size() - offset < packed_head_bytes) {
        return std::nullopt;
    }
    // The counts are read ahead of the rest of the head: they give the full size, which must be in
    // the block before values and points are read.
    const std::size_t values = static_cast<std::size_t>(get_u16(block, offset + 4));
    const std::size_t points = static_cast<std::size_t>(get_u16(block, offset + 6));
    const std::size_t size = packed_head_bytes + 4 * values + packed_point_bytes * points;
    if (block.size() - offset < size) {
        return std::nullopt;
    }
    Item item;
    item.code = get_u16(block, offset);
    item.identifier = get_u16(block, offset + 2);
    std::size_t at = offset + packed_head_bytes;
    item.values.reserve(values);
    for (std::size_t index = 0; index < values; ++index, at += 4) {
        item.values.push_back(static_cast<std::int32_t>(get_u32(block, at)));
    }
    item.points.reserve(points);
    for (std::size_t index = 0; index < points; ++index, at += packed_point_bytes) {
        item.points.push_back({std::bit_cast<float>(get_u32(block, at)), std::bit_cast<float>(get_u32(block, at + 4)),
                               static_cast<std::int32_t>(get_u32(block, at + 8))});
    }
    offset = at;
    return item;
}

// Items read before a cut are kept. A 28-byte item followed by 5 stray bytes gives one item,
// complete false and cut_at 28, where the unreadable rest begins.
ReadBlock read_block(std::span<const std::uint8_t> block) {
    ReadBlock result;
    std::size_t offset = 0;
    while (offset < block.size()) {
        auto item = read_packed(block, offset);
        if (!item) {
            result.complete = false;
            result.cut_at = offset;
            return result;
        }
        result.items.push_back(std::move(*item));
    }
    result.cut_at = block.size();
    return result;
}

std::vector<std::int32_t> code_points_of(std::string_view text) {
    std::vector<std::int32_t> code_points;
    code_points.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Character character = utf8_character_at(text, at);
        code_points.push_back(static_cast<std::int32_t>(character.code_point));
        at += character.length;
    }
    return code_points;
}

// A value that is no Unicode scalar value, such as -1 or the surrogate 0xD800, becomes the
// replacement character, so the text has one character for each value and positions still agree.
std::u32string text_of(std::span<const std::int32_t> values) {
    std::u32string text;
    text.reserve(values.size());
    for (const std::int32_t value : values) {
        text.push_back(is_scalar_value(value) ? static_cast<char32_t>(value) : replacement_character);
    }
    return text;
}

std::string utf8_of(std::u32string_view text) {
    std::string utf8;
    utf8.reserve(text.size());
    for (const char32_t c : text) {
        // Checked here as well, since the text may come from elsewhere than text_of.
        append_utf8(utf8, is_scalar_value(c) ? c : replacement_character);
    }
    return utf8;
}

}  // namespace qvx::q::gks
