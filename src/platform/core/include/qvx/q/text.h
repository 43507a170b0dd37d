#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "qvx/q/key.h"

namespace qvx::q {

/// Record text is packed four characters a word, the first in the lowest byte, padded with blanks.
inline constexpr std::size_t characters_per_word = 4;

/// Four blanks packed into one word.
inline constexpr Word blank_word = 0x20202020;  // 538976288

/// The number of words that hold `characters` characters.
constexpr std::size_t words_for(std::size_t characters) {
    return (characters + characters_per_word - 1) / characters_per_word;
}

/// Packs the first `characters` characters (bytes) of UTF-8 `text` into the words, blank-padded. Stops at the
/// end of `words`; a character that does not fit whole is left out, so the words never end in part of one.
void pack_text(std::string_view text, std::size_t characters, std::span<Word> words);

/// `text` packed into as many words as its `characters` need.
Record packed_text(std::string_view text, std::size_t characters);

/// The first `characters` characters of the words, padding included; characters beyond the words are blanks.
std::string unpack_text(std::span<const Word> words, std::size_t characters);

/// How many bytes of UTF-8 `text` fit into `room` bytes without cutting a character apart.
std::size_t whole_characters(std::string_view text, std::size_t room);

/// Writes UTF-8 `text` into the fixed-length `field`, blank-padded; a longer text is cut after its last
/// whole character.
void fill_field(std::span<char> field, std::string_view text);

/// Writes UTF-8 `text` into `buffer`, NUL-terminated and cut after its last whole character; nothing into an
/// empty buffer.
void copy_c_text(std::string_view text, std::span<char> buffer);

/// `text` without its trailing blanks.
std::string_view trim_blanks(std::string_view text);

/// A fixed-length field's text: without its trailing blanks and NULs.
std::string_view field_text(std::string_view field);

/// `text` without blanks, tabs and carriage returns at either end: a line or item of a text file.
std::string_view trimmed_text(std::string_view text);

/// The four characters of one packed word.
std::string word_text(Word word);

/// `value` right-aligned in `width` characters; asterisks when it does not fit.
std::string int_to_text(int value, std::size_t width = 4);

/// The four-character text of a label: a label of 538976288 (four blanks) or above is packed text and
/// gives its characters; a smaller one is a number and gives it right-aligned.
std::string label_text(Word label);

/// The label of a text of up to four characters: the number it holds when it is a whole number that
/// `label_text` gives back, otherwise its characters packed into one word.
Word text_label(std::string_view text);

/// An integer code for a name in record words: the label (see `text_label`) of the characters of its first
/// word; no words give the code of four blanks.
Word text_code(std::span<const Word> words);

/// `count` packed words as text of 4 * `count` characters, padding kept: the geometry classes' name for
/// `unpack_text`.
inline void qvx_lib_stdunpack(const Word* words, int count, std::string& text) {
    const auto size = static_cast<std::size_t>(count > 0 ? count : 0);
    text = unpack_text(std::span<const Word>(words, size), size * characters_per_word);
}

/// `text` with its letters a to z in upper case.
std::string upper_case(std::string_view text);

/// The nearest integer; halves round away from zero (2.5 gives 3, -2.5 gives -3). Values beyond the range of
/// a 32-bit integer give its bound, not-a-number gives 0.
int nint(float value);
int nint_double(double value);

/// The text packed in the words up to its first NUL, without trailing blanks: a record's fixed-length field
/// as a C text.
std::string words_to_ctext(std::span<const Word> words);

/// The number written at the start of `text` after any blanks ("70R" gives 70, "-1.5e2 m" gives -150);
/// 0 when it starts with none, with "inf" or "nan", or with a number beyond a double.
double leading_number_of_text(std::string_view text);

/// The first number written anywhere in `text` ("A10 " gives 10, "x-2" gives -2, "x-.5" gives -0.5); 0 when it
/// holds none, and when that number lies beyond a double ("A1e999").
double number_of_text(std::string_view text);

}  // namespace qvx::q
