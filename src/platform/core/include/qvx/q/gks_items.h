#pragma once
// Drawing items: one item for each primitive or attribute change of the drawing layer, as the devices
// interpret them and the report files store them, with their packed form.
//
// An item is a code, an identifier (the escape function of an escape, the GDP kind, the workstation of a
// colour representation), a list of integers and a list of points. Real values that an item carries as
// integers are thousandths. The packed form is the item's 8-byte head (code, identifier, number of integers,
// number of points, each an unsigned 16-bit little-endian number), then the integers (32-bit, little-endian),
// then the points (three 32-bit words each: x and y as floats, a word nobody reads); items follow one another
// without padding or end marker.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// A point of an item, in world units with y pointing up. The third word is carried but never read.
struct VDI_Koord {
    float x = 0;
    float y = 0;
    std::int32_t unused = 0;

    bool operator==(const VDI_Koord&) const = default;
};
static_assert(sizeof(VDI_Koord) == 12);

namespace qvx::q::gks {

/// The item codes that this system writes or reads with a meaning.
namespace item_code {
inline constexpr int escape = 6;
inline constexpr int polyline = 11;
inline constexpr int polymarker = 12;
inline constexpr int text = 13;
inline constexpr int fill_area = 14;
inline constexpr int gdp = 16;
inline constexpr int line_type = 22;
inline constexpr int line_width = 23;
inline constexpr int line_colour = 24;
inline constexpr int marker_type = 26;
inline constexpr int marker_size = 27;
inline constexpr int marker_colour = 28;
inline constexpr int char_expansion = 31;
inline constexpr int char_spacing = 32;
inline constexpr int text_colour = 33;
inline constexpr int char_vectors = 34;
inline constexpr int text_path = 35;
inline constexpr int text_alignment = 36;
inline constexpr int fill_style = 38;
inline constexpr int fill_style_index = 39;
inline constexpr int fill_colour = 40;
inline constexpr int line_width_mm = 44;  ///< this system's own: the line width in millimetres
inline constexpr int colour_representation = 56;
inline constexpr int window = 71;
inline constexpr int viewport = 72;
inline constexpr int picture_size = 73;  ///< this system's own: the picture's size in millimetres
}  // namespace item_code

/// The factor of real values carried as integers.
inline constexpr float thousandths = 1000.0f;

/// One item.
struct Item {
    int code = 0;
    int identifier = 0;
    std::vector<std::int32_t> values;
    std::vector<VDI_Koord> points;

    bool operator==(const Item&) const = default;
};

/// The six-integer head the devices take: code, number of points, status (0), number of integers, 0,
/// identifier.
using ItemHead = std::array<std::int32_t, 6>;

/// The head of `item` in the devices' form.
ItemHead head_of(const Item& item);

/// The bytes of a packed item's head and of one packed point.
inline constexpr std::size_t packed_head_bytes = 8;
inline constexpr std::size_t packed_point_bytes = 12;
/// The largest code, identifier and count that the 16-bit fields of the packed head hold.
inline constexpr int packed_field_limit = 0xFFFF;

/// The number of bytes of the packed `item`; empty when its code, identifier or a count is outside 0 to 65535.
std::optional<std::size_t> packed_size(const Item& item);

/// Appends the packed `item` to `block`. False, and the block unchanged, when the item does not fit the
/// packed head (see `packed_size`).
bool append_packed(const Item& item, std::vector<std::uint8_t>& block);

/// Reads the packed item that starts at `offset` and moves `offset` behind it. Empty, and `offset` unchanged,
/// when the block ends before the item does.
std::optional<Item> read_packed(std::span<const std::uint8_t> block, std::size_t& offset);

/// The items of a packed block, read to its end.
struct ReadBlock {
    std::vector<Item> items;  ///< every whole item before the end or the cut
    bool complete = true;     ///< false when an item runs past the end of the block
    std::size_t cut_at = 0;   ///< where the cut item starts (the block's length when complete)
};

/// Reads every item of `block`; a cut item ends the reading, which the result reports.
ReadBlock read_block(std::span<const std::uint8_t> block);

/// The code points of UTF-8 `text`; every byte that does not belong to a well-formed character becomes
/// U+FFFD.
std::vector<std::int32_t> code_points_of(std::string_view text);

/// The text of code points as a text item carries them; values that are no Unicode scalar value (negative,
/// above U+10FFFF, surrogates) become U+FFFD.
std::u32string text_of(std::span<const std::int32_t> values);

/// `text` in UTF-8.
std::string utf8_of(std::u32string_view text);

}  // namespace qvx::q::gks
