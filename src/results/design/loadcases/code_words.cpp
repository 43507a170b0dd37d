// Code words of four characters.

#include "qvx/d/code_words.h"

#include <qvx/q/text.h>

namespace qvx::d {

std::string code_text(std::string_view code) {
    std::string text(code.substr(0, q::characters_per_word));
    text.resize(q::characters_per_word, ' ');
    return text;
}

}  // namespace qvx::d
