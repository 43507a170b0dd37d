#include "qvx/report/line_columns.h"

#include <algorithm>
#include <vector>

#include "qvx/q/utf8.h"
#include "qvx/report/markup_tags.h"

namespace qvx::report {

namespace {

/// The bytes of the known tag at `at`: "<" to the next ">" with no blank, tab or "<" inside; 0 for none.
std::size_t tag_length(std::string_view text, std::size_t at) {
    if (text[at] != '<')
        return 0;
    const std::size_t end = text.find_first_of("> \t<", at + 1);
    if (end == std::string_view::npos || text[end] != '>')
        return 0;
    return markup_tag_id(text.substr(at + 1, end - at - 1)) != 0 ? end - at + 1 : 0;
}

bool is_continuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

/// One piece of the line at `at`: its bytes and the columns it takes.
struct Piece {
    std::size_t bytes;
    std::size_t columns;
};

Piece piece_at(std::string_view text, std::size_t at) {
    const char first = text[at];
    if ((first == '<' || first == '>') && at + 1 < text.size() && text[at + 1] == first)
        return {2, 1};
    if (const std::size_t tag = tag_length(text, at); tag > 0)
        return {tag, 0};
    std::size_t end = at + 1;
    while (end < text.size() && is_continuation(text[end]))
        ++end;
    // A four-byte character lies outside the basic plane: two UTF-16 units.
    const bool outside_basic_plane = (static_cast<unsigned char>(first) & 0xF8) == 0xF0;
    return {end - at, outside_basic_plane ? 2u : 1u};
}

}  // namespace

std::size_t shown_columns(std::string_view text) {
    std::size_t columns = 0;
    for (std::size_t at = 0; at < text.size();) {
        const Piece piece = piece_at(text, at);
        columns += piece.columns;
        at += piece.bytes;
    }
    return columns;
}

std::string within_columns(std::string_view text, std::size_t columns) {
    if (shown_columns(text) <= columns)
        return std::string(text);
    // Where the first piece that does not fit begins, moved back to the start of a piece before a character the cut
    // would part, so that a tag stays whole there too. Characters are found in the text as shown, without its
    // tags, so that a tag between a letter and its accent does not part them.
    // About one piece a column fits.
    std::vector<std::size_t> starts{0};
    std::vector<std::size_t> shown_starts{0};
    starts.reserve(columns + 2);
    shown_starts.reserve(columns + 2);
    std::string shown;
    for (std::size_t at = 0, used = 0; at < text.size();) {
        const Piece piece = piece_at(text, at);
        if (piece.columns > 0)
            shown.append(text.substr(at, piece.bytes));
        // The character after the cut is all the segmentation needs to see.
        if (piece.columns > 0 && used + piece.columns > columns)
            break;
        used += piece.columns;
        at += piece.bytes;
        starts.push_back(at);
        shown_starts.push_back(shown.size());
    }
    const std::size_t whole = qvx::q::whole_character_cut(shown, shown_starts.back());
    const auto last = std::prev(std::upper_bound(shown_starts.begin(), shown_starts.end(), whole));
    const std::size_t cut = starts[static_cast<std::size_t>(last - shown_starts.begin())];
    std::string kept(text.substr(0, cut));
    for (std::size_t at = cut; at < text.size();) {
        const Piece piece = piece_at(text, at);
        if (piece.columns == 0)
            kept.append(text.substr(at, piece.bytes));
        at += piece.bytes;
    }
    return kept;
}

}  // namespace qvx::report
