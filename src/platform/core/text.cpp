#include "qvx/q/text.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace qvx::q {
namespace {

char char_at(Word word, std::size_t position) {
    return static_cast<char>(static_cast<std::uint32_t>(word) >> (8 * position) & 0xff);
}

}  // namespace

void pack_text(std::string_view text, std::size_t characters, std::span<Word> words) {
    const std::size_t count = std::min(words_for(characters), words.size());
    for (std::size_t index = 0; index < count; ++index) {
        std::uint32_t word = 0;
        for (std::size_t position = 0; position < characters_per_word; ++position) {
            const std::size_t at = index * characters_per_word + position;
            const char character = at < text.size() && at < characters ? text[at] : ' ';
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

std::string unpack_text(std::span<const Word> words, std::size_t characters) {
    std::string text(characters, ' ');
    for (std::size_t at = 0; at < characters && at / characters_per_word < words.size(); ++at) {
        text[at] = char_at(words[at / characters_per_word], at % characters_per_word);
    }
    return text;
}

std::string_view trim_blanks(std::string_view text) {
    const auto end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::string word_text(Word word) {
    const Word words[] = {word};
    return unpack_text(words, characters_per_word);
}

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

Word text_label(std::string_view text) {
    const auto shown = text.substr(0, characters_per_word);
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

Word text_code(std::span<const Word> words) {
    return text_label(unpack_text(words.first(std::min<std::size_t>(words.size(), 1)), characters_per_word));
}

std::string upper_case(std::string_view text) {
    std::string upper(text);
    std::ranges::transform(upper, upper.begin(), [](char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; });
    return upper;
}

}  // namespace qvx::q
