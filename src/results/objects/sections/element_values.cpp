/*
 * Turns the raw words of a cross-section element block into a fixed array of element values, with
 * the word positions chosen by the element kind. The filling goes through small helpers that check
 * the block size, so a word beyond the end of a short block becomes zero or undefined. The two
 * lookups on the kind number, one for the point form and one for whether an element is kept, stand
 * alone and share no state with the filling.
 */
#include "sections/element_values.h"

#include <bit>
#include <cstdlib>
#include <initializer_list>

namespace qvx::dbo::sections {
namespace {

const Word undefined_word = std::bit_cast<Word>(undefined_value);

Word word(Block block, std::size_t w) {
    return w < block.size() ? block[w] : 0;
}

// Compares as a float, so negative zero, whose word has just the sign bit set, counts as zero too.
bool is_zero(Word value) {
    return std::bit_cast<float>(value) == 0.0F;
}

/// The word when it is non-zero, else undefined.
Word non_zero(Block block, std::size_t w) {
    const Word value = word(block, w);
    return is_zero(value) ? undefined_word : value;
}

/// The word when the block has at least `length` words, else undefined.
Word when_long(Block block, std::size_t w, std::size_t length) {
    return block.size() >= length ? word(block, w) : undefined_word;
}

/// Copies block words into V2, V3, ... in order.
void take(Block block, std::array<Word, element_value_count>& values, std::initializer_list<std::size_t> words,
          std::size_t first = 2) {
    // The index is not checked here: the list must end within the array. Eight words from V3 on
    // end at V10.
    for (const std::size_t w : words) {
        values[first++] = word(block, w);
    }
}

/// The magnitude of a real word; the undefined value stays undefined.
Word magnitude(Word value) {
    // The undefined value is negative, so without this test it would lose its sign and no longer
    // be recognised.
    return value == undefined_word ? value : std::bit_cast<Word>(std::abs(std::bit_cast<float>(value)));
}

// The last decimal digit of word 2 without its sign, so -1203 gives 3. Widening to long long keeps
// the lowest word value from overflowing.
Word layer_of(Block block) {
    return static_cast<Word>(std::llabs(word(block, 2)) % 10);
}

}  // namespace

PointForm point_form(int kind) {
    switch (kind) {
    case 100:
    case 101:
    case 102:
    case 200:
    case 320:
    case 202:
    case 322:
    case 212:
    case 222:
    case 300: return PointForm::single;
    case 103:
    case 104:
    case 201:
    case 321:
    case 211:
    case 221:
    case 910: return PointForm::line;
    case 190:
    case 301: return PointForm::corrected;
    default: return PointForm::none;
    }
}

// A negative flags word drops the kinds 210, 211, 212 and 220; the other listed kinds are kept
// whatever the flags are.
bool is_stored_kind(int kind, int flags) {
    switch (kind) {
    case 210:
    case 211:
    case 212:
    case 220: return flags >= 0;
    case 100:
    case 101:
    case 102:
    case 103:
    case 104:
    case 190:
    case 191:
    case 200:
    case 201:
    case 202:
    case 221:
    case 222:
    case 300:
    case 301:
    case 311:
    case 313:
    case 910: return true;
    default: return false;
    }
}

// Values that a kind does not name keep what the caller put there, so the array must be
// initialised beforehand.
void fill_kind_values(int kind, Block block, std::array<Word, element_value_count>& values) {
    switch (kind) {
    case 100:
        values[2] = when_long(block, 24, 25);
        values[3] = when_long(block, 6, 7);
        values[4] = non_zero(block, 18);
        values[5] = non_zero(block, 19);
        values[6] = non_zero(block, 20);
        values[7] = word(block, 21);
        break;
    case 101:
        take(block, values, {6, 17});
        values[4] = when_long(block, 24, 25);
        break;
    case 102:
        values[2] = magnitude(word(block, 6));
        values[3] = word(block, 7);
        break;
    case 103: take(block, values, {8, 19, 20}); break;
    case 104:
    case 190: take(block, values, {8}); break;
    case 200:
        values[2] = layer_of(block);
        take(block, values, {8, 12, 13, 11}, 3);
        values[7] = block.size() >= 8 ? non_zero(block, 7) : undefined_word;
        break;
    case 201:
    case 211:
    case 221:
        values[2] = layer_of(block);
        take(block, values, {8, 12, 13, 14, 11}, 3);
        break;
    case 202:
    case 222:
        values[2] = layer_of(block);
        // Word 6 goes in at V4 and moves word 12 to V5, one place later than for kind 201. The
        // getters that read these values depend on this shift.
        take(block, values, {8, 6, 12, 13, 14, 11}, 3);
        break;
    case 210:
    case 220:
        values[2] = layer_of(block);
        take(block, values, {8, 11, 12, 13, 5, 6, 10}, 3);
        break;
    case 212:
        values[2] = layer_of(block);
        take(block, values, {8, 6, 12, 13, 14, 11, 15, 16}, 3);
        break;
    case 301: values[2] = word(block, 17); break;
    default: break;
    }
}

}  // namespace qvx::dbo::sections
