/*
 * Moves text between strings and arrays of words that hold its bytes, lowest byte first, and reads
 * and writes numbers, labels and fixed-width fields. Packing, field filling and C buffers share
 * whole_characters, which shortens a cut so that it does not fall inside a UTF-8 character. Labels
 * pass through the same packing: text_label turns a short text into a number or a packed word, and
 * label_text turns either back. Text that holds no number reads as zero.
 */
#include "qvx/q/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "qvx/q/utf8.h"

namespace qvx::q {
namespace {

// The shift is done on an unsigned value so that no sign bits are drawn in. Position 0 is the
// lowest byte: 0x44434241 gives 'A' at 0 and 'D' at 3.
char char_at(Word word, std::size_t position) {
    return static_cast<char>(static_cast<std::uint32_t>(word) >> (8 * position) & 0xff);
}

}  // namespace

// Fills the words that `characters` calls for, as far as the span has them; later words stay as
// they were. Positions past the text are blanks: with four characters to a word, "ab" becomes
// 0x20206261.
void pack_text(std::string_view text, std::size_t characters, std::span<Word> words) {
    const std::size_t count = std::min(words_for(characters), words.size());
    // The limit shrinks first to what the words can hold, then to a character boundary, so a
    // character that would be split is left out and its place is blank.
    characters = whole_characters(text, std::min(characters, count * characters_per_word));
    for (std::size_t index = 0; index < count; ++index) {
        std::uint32_t word = 0;
        for (std::size_t position = 0; position < characters_per_word; ++position) {
            const std::size_t at = index * characters_per_word + position;
            const char character = at < text.size() && at < characters ? text[at] : ' ';
            // Without the step through unsigned char, a byte from 0x80 up could widen as a
            // negative number and set every bit above its own.
            word |= static_cast<std::uint32_t>(static_cast<unsigned char>(character)) << (8 * position);
        }
        words[index] = static_cast<Word>(word);
    }
}

Record packed_text(std::string_view text, std::size_t characters) {
    Record words(words_for(characters));
    pack_text(text, characters, words);
    return words;
}

// The result is `characters` bytes long whatever the words hold; positions beyond the last word
// keep the blanks set here.
std::string unpack_text(std::span<const Word> words, std::size_t characters) {
    std::string text(characters, ' ');
    for (std::size_t at = 0; at < characters && at / characters_per_word < words.size(); ++at) {
        text[at] = char_at(words[at / characters_per_word], at % characters_per_word);
    }
    return text;
}

// Gives the number of bytes to keep, at most `room`. For the bytes 61 C3 A9 and room 2, the search
// steps back from A9 to C3 at 1; that character ends at 3, past the room, so 1 is returned.
std::size_t whole_characters(std::string_view text, std::size_t room) {
    if (text.size() <= room) {
        return text.size();
    }
    // The character the cut falls in begins at most three continuation bytes before it. A byte there that
    // begins no valid sequence is a character of its own, and so is whole before the cut.
    constexpr std::size_t longest_character = 4;
    // The text is longer than `room` here, so text[room] can be read.
    std::size_t start = room;
    while (start > 0 && room - start < longest_character - 1 &&
           (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
        --start;
    }
    return start + utf8_character_at(text, start).length > room ? start : room;
}

// `kept` never exceeds the field, and blanks cover whatever is left, including the bytes of a
// character that did not fit whole.
void fill_field(std::span<char> field, std::string_view text) {
    const std::size_t kept = whole_characters(text, field.size());
    std::copy_n(text.begin(), kept, field.begin());
    std::fill(field.begin() + static_cast<std::ptrdiff_t>(kept), field.end(), ' ');
}

void copy_c_text(std::string_view text, std::span<char> buffer) {
    // An empty buffer has no place even for the terminator, and size() - 1 below would wrap to a
    // huge number.
    if (buffer.empty()) {
        return;
    }
    const std::size_t kept = whole_characters(text, buffer.size() - 1);
    std::copy_n(text.begin(), kept, buffer.begin());
    buffer[kept] = '\0';
}

// Only trailing blanks go; leading ones stay. The result is a view into the caller's text and must
// not outlive it.
std::string_view trim_blanks(std::string_view text) {
    const auto end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::string_view field_text(std::string_view field) {
    // The length 2 is given because a plain literal would end at its NUL. Blanks and NULs are
    // dropped from the end in any mixture.
    const auto end = field.find_last_not_of(std::string_view(" \0", 2));
    return end == std::string_view::npos ? std::string_view() : field.substr(0, end + 1);
}

std::string_view trimmed_text(std::string_view text) {
    constexpr std::string_view spaces = " \t\r";
    const auto first = text.find_first_not_of(spaces);
    if (first == std::string_view::npos) {
        return {};
    }
    // A character other than a space is known to exist by now, so this second search cannot fail.
    // Line feeds are not among the characters trimmed.
    return text.substr(first, text.find_last_not_of(spaces) - first + 1);
}

std::string word_text(Word word) {
    const Word words[] = {word};
    return unpack_text(words, characters_per_word);
}

// Right-justifies the number: -5 in width 4 gives two blanks and "-5", while 123 in width 2 gives
// "**" rather than a shortened, wrong number.
std::string int_to_text(int value, std::size_t width) {
    const std::string digits = std::to_string(value);
    if (digits.size() > width) {
        return std::string(width, '*');
    }
    return std::string(width - digits.size(), ' ') + digits;
}

std::string label_text(Word label) {
    return label >= blank_word ? word_text(label) : int_to_text(label);
}

// Looks at the first characters_per_word bytes only. " 12 " gives the number 12, but "12a", "-5"
// and a blank text are packed as characters, with their leading blanks kept.
Word text_label(std::string_view text) {
    const auto shown = text.substr(0, characters_per_word);
    // For a text of blanks the search gives npos; the minimum turns that into the size, so substr
    // yields an empty view instead of throwing.
    const auto trimmed = trim_blanks(shown.substr(std::min(shown.find_first_not_of(' '), shown.size())));
    int number = 0;
    const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), number);
    if (!trimmed.empty() && error == std::errc() && end == trimmed.data() + trimmed.size() && number >= 0) {
        return number;
    }
    Word word = 0;
    pack_text(shown, characters_per_word, std::span<Word>(&word, 1));
    return word;
}

// Reads just the first word. An empty span unpacks to blanks, so it gives the same label as a
// blank text.
Word text_code(std::span<const Word> words) {
    return text_label(unpack_text(words.first(std::min<std::size_t>(words.size(), 1)), characters_per_word));
}

std::string upper_case(std::string_view text) {
    std::string upper(text);
    // Only ASCII letters change, whatever the locale, so the bytes of longer UTF-8 characters pass
    // through unharmed.
    std::ranges::transform(upper, upper.begin(), [](char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; });
    return upper;
}

int nint_double(double value) {
    // NaN would pass through the clamp, and converting it to int is undefined.
    if (std::isnan(value)) {
        return 0;
    }
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. Clamping comes before the cast
    // because a double outside the range of int cannot be converted; 1e12 gives the highest int.
    return static_cast<int>(std::clamp(std::round(value), lowest, highest));
}

int nint(float value) {
    return nint_double(std::round(value));
}

std::string words_to_ctext(std::span<const Word> words) {
    std::string text = unpack_text(words, words.size() * characters_per_word);
    // The cut at the first NUL comes before trimming, so blanks just ahead of the NUL go too.
    // Without a NUL the minimum keeps the full length.
    text.resize(std::min(text.find('\0'), text.size()));
    return std::string(trim_blanks(text));
}

namespace {

bool is_digit(char character) {
    return character >= '0' && character <= '9';
}

/// The number at the start of `text`, if one is written there.
std::optional<double> number_at(std::string_view text) {
    // from_chars takes a minus but no plus, so the plus is removed by hand; the check below then
    // refuses "+-5". Text after the number is ignored: "12abc" gives 12.
    const bool plus = text.starts_with('+');
    if (plus) {
        text.remove_prefix(1);
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "inf" and "nan" are words, not numbers written in a text.
    if (error != std::errc() || (plus && text.starts_with('-')) || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

/// Whether a number is written at the start of `text`: a digit, or a point, a sign or a sign and a point
/// before one.
bool number_starts(std::string_view text) {
    // For "-.5" the index passes the sign and the point and stops at '5'; for "-." it reaches the
    // end and the answer is no.
    std::size_t digit = 0;
    if (digit < text.size() && (text[digit] == '-' || text[digit] == '+')) {
        ++digit;
    }
    if (digit < text.size() && text[digit] == '.') {
        ++digit;
    }
    return digit < text.size() && is_digit(text[digit]);
}

}  // namespace

// Only blanks may stand before the number: "  3.5kg" gives 3.5, "kg 3" gives 0.
double leading_number_of_text(std::string_view text) {
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    return number_at(text).value_or(0.0);
}

// Searches onward for a number, unlike leading_number_of_text: "kg 3" gives 3. A sign directly
// before the digits counts, so "A-12" gives -12.
double number_of_text(std::string_view text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (number_starts(text.substr(at))) {
            // The first number written is the answer, also when it lies beyond a double: not the digits of its
            // exponent.
            return number_at(text.substr(at)).value_or(0.0);
        }
    }
    return 0.0;
}

}  // namespace qvx::q
