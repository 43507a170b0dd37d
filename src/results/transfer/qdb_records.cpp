#include "qdb_records.h"

#include <qvx/q/text.h>
#include <qvx/q/utf8.h>

#include <vector>

namespace quorvex::model {
namespace {

// `text` without a last character whose bytes the end of its fixed-length field cut short.
std::string_view without_cut_character(std::string_view text) {
    constexpr std::size_t longest_continuation = 3;
    std::size_t lead = text.size();
    while (lead > 0 && text.size() - lead < longest_continuation &&
           (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80) {
        --lead;
    }
    if (lead == 0) {
        return text;
    }
    --lead;
    const bool begins_a_sequence = static_cast<unsigned char>(text[lead]) >= 0xC2;
    return begins_a_sequence && !qvx::q::utf8_character_at(text, lead).valid ? text.substr(0, lead) : text;
}

}  // namespace

std::string QdbRecord::text(std::size_t offset) const {
    const std::size_t end = std::min<std::size_t>(length, bytes.size());
    if (offset >= end) {
        return {};
    }
    const char* begin = reinterpret_cast<const char*>(bytes.data()) + offset;
    return std::string(begin, ::strnlen(begin, end - offset));
}

std::string QdbRecord::packed_text(std::size_t offset, std::size_t characters) const {
    std::vector<qvx::q::Word> words(qvx::q::words_for(characters));
    for (std::size_t index = 0; index < words.size(); ++index) {
        words[index] = integer(offset + index * sizeof(qvx::q::Word));
    }
    std::string text = qvx::q::unpack_text(words, characters);
    text.resize(std::min(text.size(), text.find('\0')));
    return std::string(qvx::q::trim_blanks(without_cut_character(text)));
}

}  // namespace quorvex::model
