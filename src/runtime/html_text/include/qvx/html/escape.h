#pragma once
// Texts placed into HTML pages: reports of the benchmark runner and the render-rebar tool.

#include <string>
#include <string_view>

namespace qvx::html {

/// `text` with the five characters that HTML reads as markup (& < > " ') written as entities, so that it
/// stands as text in an element and in a quoted attribute.
inline std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace qvx::html
