#pragma once
// The "{expression}" placeholders of a schedule template's text.

#include <string>

namespace quorvex::model::cad {

/// `text` with each placeholder replaced by `value(expression)`. A placeholder runs from a '{' to the next '}',
/// and its expression is what lies between them, further '{' included; a '{' with no '}' after it is plain
/// text. What `value` throws goes to the caller.
template <class Char, class Value>
std::basic_string<Char> replace_placeholders(const std::basic_string<Char>& text, Value&& value) {
    std::basic_string<Char> replaced;
    std::size_t rest = 0;
    for (std::size_t open = text.find(Char('{')); open != text.npos; open = text.find(Char('{'), rest)) {
        const std::size_t close = text.find(Char('}'), open + 1);
        if (close == text.npos)
            break;
        replaced.append(text, rest, open - rest);
        replaced += value(text.substr(open + 1, close - open - 1));
        rest = close + 1;
    }
    replaced.append(text, rest);
    return replaced;
}

}  // namespace quorvex::model::cad
