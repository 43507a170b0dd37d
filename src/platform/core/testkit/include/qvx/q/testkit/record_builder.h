#pragma once

#include <bit>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "qvx/q/key.h"
#include "qvx/q/record_view.h"
#include "qvx/q/text.h"

namespace qvx::q::testkit {

/// A record layout: a plain struct whose size is a whole number of words.
template <class Layout>
concept RecordLayout = std::is_trivially_copyable_v<Layout> && sizeof(Layout) % sizeof(Word) == 0;

/// The words of a record laid out as `Layout`.
template <RecordLayout Layout>
Record record_of(const Layout& layout) {
    Record words(sizeof(Layout) / sizeof(Word));
    std::memcpy(words.data(), &layout, sizeof(Layout));
    return words;
}

/// A record read back as `Layout`; words it lacks read 0, words beyond the layout are ignored.
template <RecordLayout Layout>
Layout layout_of(RecordView record) {
    Record words(sizeof(Layout) / sizeof(Word));
    for (std::size_t index = 0; index < words.size(); ++index) {
        words[index] = record.word(index);
    }
    Layout layout;
    std::memcpy(&layout, words.data(), sizeof(Layout));
    return layout;
}

/// Builds a record word by word, for fixtures that set a few fields of a longer record:
///     RecordBuilder(36).integer(0, 110).text(1, 16, "WIDTH").real(6, 2.5f).record()
/// Words not set are 0; setting a word past the end lengthens the record.
class RecordBuilder {
  public:
    explicit RecordBuilder(std::size_t words = 0) : words_(words, 0) {}
    /// Starts from the words of a layout. A number is no layout: it gives the length.
    template <RecordLayout Layout>
    requires(!std::is_arithmetic_v<Layout>) explicit RecordBuilder(const Layout& layout) : words_(record_of(layout)) {}

    RecordBuilder& integer(std::size_t index, Word value) {
        at(index, 1)[0] = value;
        return *this;
    }
    RecordBuilder& real(std::size_t index, float value) { return integer(index, std::bit_cast<Word>(value)); }
    /// A double-precision real in two words, the low half first.
    RecordBuilder& real8(std::size_t index, double value) {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        Word* words = at(index, 2);
        words[0] = static_cast<Word>(bits & 0xffffffffu);
        words[1] = static_cast<Word>(bits >> 32);
        return *this;
    }
    /// `characters` characters of packed text from word `index` on.
    RecordBuilder& text(std::size_t index, std::size_t characters, std::string_view text) {
        pack_text(text, characters, std::span<Word>(at(index, words_for(characters)), words_for(characters)));
        return *this;
    }

    const Record& record() const { return words_; }

  private:
    Word* at(std::size_t index, std::size_t count) {
        if (words_.size() < index + count) {
            words_.resize(index + count, 0);
        }
        return words_.data() + index;
    }

    Record words_;
};

}  // namespace qvx::q::testkit
