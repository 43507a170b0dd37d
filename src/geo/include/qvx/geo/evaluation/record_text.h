#pragma once

// The descriptive text that point and structural-line records carry: 68 characters packed into 17 words.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "qvx/q/key.h"
#include "qvx/q/text.h"
#include "qvx/q/utf8.h"

namespace qvx::geo {

/// The characters of a record's descriptive text.
inline constexpr std::size_t record_text_characters = 68;

/// A record's descriptive text, packed four characters a word.
using RecordText = std::array<q::Word, q::words_for(record_text_characters)>;

/// The first `characters` characters of `text`; a caller who asks for more than its 68 gets them blank-padded.
inline std::string unpacked(const RecordText& text, std::size_t characters) {
    return q::unpack_text(text, characters);
}

/// Writes the first `characters` bytes of the UTF-8 `text` to `target`, blank-padded beyond its 68. A
/// character that would not fit whole, into the caller's room or into the record's 68 bytes as another
/// program may have stored them, is blanked, never handed back in part.
inline void copy_text(const RecordText& text, char* target, std::size_t characters) {
    std::string unpacked_text = unpacked(text, characters);
    const std::size_t stored = std::min(characters, record_text_characters);
    const std::size_t whole = q::without_cut_character(std::string_view(unpacked_text).substr(0, stored));
    std::fill(unpacked_text.begin() + static_cast<std::ptrdiff_t>(whole),
              unpacked_text.begin() + static_cast<std::ptrdiff_t>(stored), ' ');
    std::copy(unpacked_text.begin(), unpacked_text.end(), target);
}

}  // namespace qvx::geo
