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

/// A relative path, "/"-separated, as the path of a URL: every byte but letters, digits and the characters a
/// URL path takes as they are ("-._~!$&'()*+,;=:@/") is percent-encoded, so that "#", "?", "%", blanks and
/// UTF-8 names reach the file they name whatever character set the page is read in. Escape the result with
/// `escaped` before placing it into an attribute.
inline std::string url_path(std::string_view path) {
    constexpr std::string_view kept = "-._~!$&'()*+,;=:@/";
    constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    for (const char c : path) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            kept.find(c) != std::string_view::npos) {
            out += c;
        } else {
            out += '%';
            const auto byte = static_cast<unsigned char>(c);
            out += digits[byte >> 4];
            out += digits[byte & 0xF];
        }
    }
    return out;
}

}  // namespace qvx::html
