/*
 * Reads texts out of a record, either as plain bytes or as packed words, up to the first NUL.
 */
#include "qdb_records.h"

#include <qvx/q/text.h>
#include <qvx/q/utf8.h>

#include <vector>

namespace quorvex::model {

std::string QdbRecord::text(std::size_t offset) const {
    const std::size_t end = std::min<std::size_t>(length, bytes.size());
    if (offset >= end) {
        return {};
    }
    const char* begin = reinterpret_cast<const char*>(bytes.data()) + offset;
    // The bounded search needs no NUL inside the record.
    return std::string(begin, ::strnlen(begin, end - offset));
}

std::string QdbRecord::packed_text(std::size_t offset, std::size_t characters) const {
    std::vector<qvx::q::Word> words(qvx::q::words_for(characters));
    for (std::size_t index = 0; index < words.size(); ++index) {
        // Words past the padded bytes read 0, which ends the text there.
        words[index] = integer(offset + index * sizeof(qvx::q::Word));
    }
    std::string text = qvx::q::unpack_text(words, characters);
    // Without a NUL, find gives npos and the size stays.
    text.resize(std::min(text.size(), text.find('\0')));
    text.resize(qvx::q::without_cut_character(text));
    return std::string(qvx::q::trim_blanks(text));
}

}  // namespace quorvex::model
