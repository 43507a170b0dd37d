// Packed text: four characters a word, the first in the lowest byte, blank-padded.

#include <algorithm>
#include <cstring>
#include <span>

#include "forward.h"
#include "qvx/q/c_api.h"
#include "qvx/q/text.h"

using namespace qvx::q;
using namespace qvx::q::exports;

namespace {

// The view spans whole words, so the caller's array must hold `words_for(characters)` of them even
// where the last is only partly used.
std::span<const Word> words_of(const int* words, std::size_t characters) {
    return {words, words_for(characters)};
}

// The buffer needs one byte more than the text, for the terminating zero.
void copy_terminated(const std::string& text, char* buffer) {
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
}

}  // namespace

extern "C" {

// Fills a fixed-length field: no terminating zero is added, unlike in `qvx_q_text_of_field`. A
// length of zero or less leaves `text` untouched.
void qvx_q_unpack_text(const int* words, char* text, int length) {
    if (length <= 0) {
        return;
    }
    const auto characters = static_cast<std::size_t>(length);
    const std::string unpacked = unpack_text(words_of(words, characters), characters);
    std::memcpy(text, unpacked.data(), unpacked.size());
}

void qvx_q_pack_text(const char* text, int* words, int length) {
    // Tested before the cast, as a negative length would become a huge unsigned one.
    if (length <= 0) {
        return;
    }
    const auto characters = static_cast<std::size_t>(length);
    pack_text(std::string_view(text, characters), characters, std::span<Word>(words, words_for(characters)));
}

void qvx_q_text_of_field(const int* words, char* buffer, const int* characters) {
    const auto count = static_cast<std::size_t>(*characters > 0 ? *characters : 0);
    copy_terminated(unpack_text(words_of(words, count), count), buffer);
}

// The count is in words, not characters: 3 words give 12 characters, and the buffer needs 13
// bytes. A negative count is taken as 0.
void qvx_q_text_of_words(const int* words, const int* count, char* buffer) {
    const auto characters = static_cast<std::size_t>(*count > 0 ? *count : 0) * characters_per_word;
    copy_terminated(unpack_text(words_of(words, characters), characters), buffer);
}

void qvx_q_word_to_text(const int* label, char* text, int length) {
    fill_field(word_text(*label), text, length);
}

void qvx_q_text_to_word(int* label, const char* text, int length) {
    // No more than four characters are read, and no more than `length`: a length of 2 reads two, a
    // length of 9 reads four. One whole word is written in either case.
    const auto characters = static_cast<std::size_t>(std::clamp(length, 0, 4));
    pack_text(std::string_view(text, characters), characters_per_word, std::span<Word>(label, 1));
}

void qvx_text2word(int* word, const char* text) {
    const std::string_view characters = text ? std::string_view(text) : std::string_view();
    // `substr` accepts a text shorter than a word, and a null text is packed as an empty one.
    pack_text(characters.substr(0, characters_per_word), characters_per_word, std::span<Word>(word, 1));
}

void qvx_word2text(const int* word, char* text) {
    const std::string characters = word_text(*word);
    // Exactly one word's worth of bytes is written, without a terminating zero, so the caller must
    // add one to use it as a C string.
    std::memcpy(text, characters.data(), characters_per_word);
}

void qvx_text2words(int* words, int count, const char* text) {
    if (count < 1) {
        return;
    }
    const std::size_t characters = static_cast<std::size_t>(count) * characters_per_word;
    const std::string_view whole = text ? std::string_view(text) : std::string_view();
    // The packed length is that of all `count` words, so a short text still sets every word and a
    // long one is cut.
    pack_text(whole.substr(0, characters), characters, std::span<Word>(words, static_cast<std::size_t>(count)));
}

// The text may come out shorter than the words, but the buffer must have room for the longest
// case: 2 words need 9 bytes.
void qvx_words2text(const int* words, int count, char* text) {
    const std::size_t characters = static_cast<std::size_t>(std::max(count, 0)) * characters_per_word;
    // Other programs may pad with zero bytes, also after blanks, where this library pads with blanks.
    copy_terminated(std::string(field_text(unpack_text(words_of(words, characters), characters))), text);
}

int qvx_q_text_code(const int* words) {
    // Only the first word is read, whatever the caller's array holds.
    return text_code(std::span<const Word>(words, 1));
}

void qvx_q_int_to_text(const int* value, char* text) {
    fill_field(int_to_text(*value), text, 4);
}

void qvx_q_upper_case(char* text, const int* length) {
    const auto size = static_cast<std::size_t>(*length > 0 ? *length : 0);
    // The result is built apart and then copied back over the same `size` bytes, so the field
    // keeps its length.
    const std::string upper = upper_case(std::string_view(text, size));
    std::memcpy(text, upper.data(), size);
}

}  // extern "C"
