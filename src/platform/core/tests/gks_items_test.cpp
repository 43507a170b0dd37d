/*
 * Checks that drawing items packed into a byte block read back unchanged, and that reading stops
 * cleanly wherever a block ends. The packing tests share one list of sample items; append_packed
 * adds one item at a time, and read_block returns the items, whether the block was complete and
 * the offset where reading stopped. The last two tests cover text: item values to characters, and
 * UTF-8 to code points and back.
 */
#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "qvx/q/gks_items.h"

using namespace qvx::q::gks;

namespace {

std::vector<std::uint8_t> packed(const std::vector<Item>& items) {
    std::vector<std::uint8_t> block;
    for (const Item& item : items) {
        EXPECT_TRUE(append_packed(item, block));
    }
    return block;
}

// The samples cover points alone, values alone, both, and neither; the last one has a negative
// value.
const std::vector<Item> sample_items = {
    {11, 0, {}, {{0.5f, -1.25f, 7}, {3, 4, 0}}},
    {24, 0, {0x4FF}, {}},
    {13, 0, {'H', 'i'}, {{1, 2, 0}}},
    {6, 301, {}, {}},
    {56, 2, {15, 1000, 0, 0, -1}, {}},
};

TEST(PackedItems, ReadBackAsWritten) {
    const auto block = packed(sample_items);
    const ReadBlock read = read_block(block);
    EXPECT_TRUE(read.complete);
    EXPECT_EQ(read.items, sample_items);
    EXPECT_EQ(read.cut_at, block.size());
}

// A picture is written item by item into one block: each item must not move the whole block, which made a
// picture of 40,000 lines take six seconds and one of a million hours.
TEST(PackedItems, GrowABlockWithoutMovingItForEveryItem) {
    std::vector<std::uint8_t> block;
    int moves = 0;
    for (int i = 0; i < 20000; ++i) {
        const std::size_t capacity = block.capacity();
        ASSERT_TRUE(append_packed(sample_items[static_cast<std::size_t>(i) % sample_items.size()], block));
        // Each change of capacity means the bytes were moved. Growth by a constant factor needs
        // only a few dozen moves for 20,000 items, whereas reserving the exact size each time
        // would need thousands.
        moves += block.capacity() != capacity;
    }
    EXPECT_LT(moves, 64);
    EXPECT_EQ(read_block(block).items.size(), 20000u);
}

TEST(PackedItems, StopAtACutItemWhereverTheBlockEnds) {
    const auto block = packed(sample_items);
    std::vector<std::size_t> starts{0};
    for (const Item& item : sample_items) {
        starts.push_back(starts.back() + *packed_size(item));
    }
    for (std::size_t length = 0; length < block.size(); ++length) {
        SCOPED_TRACE(length);
        // A copy of exactly `length` bytes, so that the sanitizer sees any read past it.
        const std::vector<std::uint8_t> cut(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(length));
        const ReadBlock read = read_block(cut);
        // Counts the items that end at or before the cut. If the first item took 30 bytes, a cut
        // at 30 would give one whole item and a complete block, and a cut at 29 none.
        const auto whole = static_cast<std::size_t>(
            std::upper_bound(starts.begin(), starts.end(), length) - starts.begin() - 1);
        EXPECT_EQ(read.items.size(), whole);
        EXPECT_EQ(read.complete, starts[whole] == length);
        EXPECT_EQ(read.cut_at, starts[whole]);
    }
}

TEST(PackedItems, RefuseFieldsBeyondSixteenBits) {
    // The block starts with two bytes so that a refused item can be shown to leave it as it was.
    std::vector<std::uint8_t> block{1, 2};
    for (const Item& item : {Item{70000, 0, {}, {}}, Item{11, -1, {}, {}},
                             Item{13, 0, std::vector<std::int32_t>(65536, 'x'), {}}}) {
        EXPECT_FALSE(packed_size(item));
        EXPECT_FALSE(append_packed(item, block));
    }
    EXPECT_EQ(block, (std::vector<std::uint8_t>{1, 2}));
}

TEST(PackedItems, GiveTheDevicesHead) {
    EXPECT_EQ(head_of(sample_items[0]), (ItemHead{11, 2, 0, 0, 0, 0}));
    EXPECT_EQ(head_of(sample_items[3]), (ItemHead{6, 0, 0, 0, 0, 301}));
}

TEST(ItemText, TakesOnlyScalarValues) {
    // The surrogate 0xD800, the negative value and 0x110000, one past the last code point, each
    // become U+FFFD.
    EXPECT_EQ(text_of(std::vector<std::int32_t>{'a', 0xE4, -1, 0xD800, 0x110000, 0x1F600}),
              (std::u32string{U'a', U'\u00E4', U'\uFFFD', U'\uFFFD', U'\uFFFD', U'\U0001F600'}));
}

TEST(ItemText, DecodesUtf8ByteByByte) {
    struct Case {
        const char* text;
        std::vector<std::int32_t> code_points;
    };
    // Each byte that cannot be decoded gives a replacement of its own, and reading resumes at the
    // next byte, so the letter after a sequence cut short is kept.
    const Case cases[] = {
        {"", {}},
        {"a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80", {'a', 0xE4, 0x20AC, 0x1F600}},
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},           // an overlong slash
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // a surrogate
        {"\xE2\x82" "a", {0xFFFD, 0xFFFD, 'a'}},  // cut short
        {"\x80", {0xFFFD}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(code_points_of(c.text), c.code_points);
    }
    EXPECT_EQ(utf8_of(U"a\u00E4\u20AC\U0001F600"), "a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80");
}

}  // namespace
