#include "runs.h"

#include <algorithm>
#include <cstring>

#include "text.h"

namespace quorvex::docx {
namespace {

// Stands in the joined text for content that is no text (tabs, breaks, pictures); XML text never holds it.
constexpr char separator = '\0';

struct TextPiece {
    pugi::xml_node run;
    pugi::xml_node text;  ///< a w:t element
    std::size_t start;    ///< position of its first byte in the joined text
};

struct JoinedText {
    std::string text;
    std::vector<TextPiece> pieces;
};

bool is(pugi::xml_node node, const char* name) {
    return std::strcmp(node.name(), name) == 0;
}

bool is_content(pugi::xml_node node) {
    return node.type() == pugi::node_element && !is(node, "w:rPr");
}

// The runs below `container` in document order, also inside hyperlinks, smart tags, insertions and content
// controls, but not in nested paragraphs.
void collect_runs(pugi::xml_node container, std::vector<pugi::xml_node>& runs) {
    walk_elements(container, [&runs](pugi::xml_node element) {
        if (is(element, "w:r")) {
            runs.push_back(element);
        }
        return !is(element, "w:r") && !is(element, "w:pPr") && !is(element, "w:p");
    });
}

JoinedText join_runs(pugi::xml_node paragraph) {
    std::vector<pugi::xml_node> runs;
    collect_runs(paragraph, runs);
    JoinedText joined;
    for (pugi::xml_node run : runs) {
        for (pugi::xml_node child : run.children()) {
            if (!is_content(child)) {
                continue;
            }
            if (is(child, "w:t")) {
                joined.pieces.push_back({run, child, joined.text.size()});
                joined.text += child.text().get();
            } else {
                joined.text += separator;
            }
        }
    }
    return joined;
}

struct TokenSpan {
    std::size_t begin;
    std::size_t end;  ///< one past the "}"
};

std::vector<TokenSpan> find_tokens(std::string_view text) {
    std::vector<TokenSpan> spans;
    std::size_t at = 0;
    while ((at = text.find('{', at)) != std::string_view::npos) {
        const std::size_t close = text.find('}', at);
        if (close == std::string_view::npos) {
            break;
        }
        // Looked for between the braces only: a paragraph of many tokens and no separator is read once.
        const std::size_t broken = text.substr(at, close - at).find(separator);
        if (broken != std::string_view::npos) {
            at += broken + 1;
            continue;
        }
        spans.push_back({at, close + 1});
        at = close + 1;
    }
    return spans;
}

// The piece holding byte `position` of the joined text (`position` < text size, on a text byte): the last
// that starts at or before it. The pieces are in the order of their starts.
std::size_t piece_at(const std::vector<TextPiece>& pieces, std::size_t position) {
    const auto after = std::upper_bound(pieces.begin(), pieces.end(), position,
                                        [](std::size_t at, const TextPiece& piece) { return at < piece.start; });
    return after == pieces.begin() ? 0 : static_cast<std::size_t>(after - pieces.begin()) - 1;
}

bool has_content_before(pugi::xml_node node) {
    for (pugi::xml_node sibling = node.previous_sibling(); sibling; sibling = sibling.previous_sibling()) {
        if (is_content(sibling)) {
            return true;
        }
    }
    return false;
}

// An empty run right after `after`, with the name, attributes and formatting of `run`.
pugi::xml_node formatted_copy_after(pugi::xml_node run, pugi::xml_node after) {
    pugi::xml_node copy = run.parent().insert_child_after(run.name(), after);
    for (pugi::xml_attribute attribute : run.attributes()) {
        copy.append_copy(attribute);
    }
    for (pugi::xml_node formatting : run.children("w:rPr")) {
        copy.append_copy(formatting);
    }
    return copy;
}

// Cuts `text`, a w:t of `run`, at each of `offsets` (ascending bytes of its text): each piece after the first
// goes into a new run of its own after `run`, with the same formatting, and the last new run takes every later
// sibling of `text`. Returns the new runs in order. The text is copied once, however many the cuts.
std::vector<pugi::xml_node> split_run(pugi::xml_node run, pugi::xml_node text,
                                      const std::vector<std::size_t>& offsets) {
    const std::string_view whole = text.text().get();
    std::vector<pugi::xml_node> tails;
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        const std::size_t end = i + 1 < offsets.size() ? offsets[i + 1] : whole.size();
        pugi::xml_node tail = formatted_copy_after(run, tails.empty() ? run : tails.back());
        pugi::xml_node tail_text = tail.append_child("w:t");
        tail_text.append_attribute("xml:space") = "preserve";
        tail_text.text().set(std::string(whole.substr(offsets[i], end - offsets[i])).c_str());
        tails.push_back(tail);
    }
    while (pugi::xml_node moved = text.next_sibling()) {
        tails.back().append_move(moved);
    }
    text.text().set(std::string(whole.substr(0, offsets.front())).c_str());
    if (!text.attribute("xml:space")) {
        text.append_attribute("xml:space") = "preserve";
    }
    return tails;
}

// Cuts every text piece at the token bounds inside it, all at once, so that isolating a token later moves
// only that token's text: one run holding many tokens is cut in time linear in its text. Answers whether
// anything was cut.
bool cut_at_token_bounds(const JoinedText& joined, const std::vector<TokenSpan>& spans) {
    std::vector<std::size_t> bounds;
    for (const TokenSpan& span : spans) {
        bounds.push_back(span.begin);
        bounds.push_back(span.end);
    }
    bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());  // a token ends where the next begins
    bool cut = false;
    auto bound = bounds.begin();
    for (const TextPiece& piece : joined.pieces) {
        const std::size_t end = piece.start + std::strlen(piece.text.text().get());
        while (bound != bounds.end() && *bound <= piece.start) {
            ++bound;
        }
        std::vector<std::size_t> offsets;
        for (; bound != bounds.end() && *bound < end; ++bound) {
            offsets.push_back(*bound - piece.start);
        }
        if (!offsets.empty()) {
            // An earlier cut may have moved the piece into a run of its own.
            split_run(piece.text.parent(), piece.text, offsets);
            cut = true;
        }
    }
    return cut;
}

bool run_is_empty(pugi::xml_node run) {
    for (pugi::xml_node child : run.children()) {
        if (is_content(child)) {
            return false;
        }
    }
    return true;
}

pugi::xml_node isolate(const std::vector<TextPiece>& pieces, const TokenSpan& span, const std::string& token) {
    const std::size_t first = piece_at(pieces, span.begin);
    const std::size_t last = piece_at(pieces, span.end - 1);
    const TextPiece& tail_piece = pieces[last];
    const std::size_t tail_offset = span.end - tail_piece.start;
    if (tail_offset < std::strlen(tail_piece.text.text().get()) || tail_piece.text.next_sibling()) {
        split_run(tail_piece.run, tail_piece.text, {tail_offset});
    }
    const TextPiece& head_piece = pieces[first];
    const std::size_t head_offset = span.begin - head_piece.start;
    pugi::xml_node token_run = head_piece.run;
    if (head_offset > 0 || has_content_before(head_piece.text)) {
        token_run = split_run(head_piece.run, head_piece.text, {head_offset}).front();
    }
    for (std::size_t i = first + 1; i <= last; ++i) {
        pugi::xml_node run = pieces[i].text.parent();
        if (run != token_run) {
            run.remove_child(pieces[i].text);
            if (run_is_empty(run)) {
                run.parent().remove_child(run);
            }
        }
    }
    set_run_text(token_run, token);
    return token_run;
}

void append_text(pugi::xml_node run, const std::string& text) {
    if (text.empty()) {
        return;
    }
    pugi::xml_node element = run.append_child("w:t");
    element.append_attribute("xml:space") = "preserve";
    element.text().set(text.c_str());
}

}  // namespace

void walk_elements(pugi::xml_node root, const std::function<bool(pugi::xml_node)>& enter,
                   const std::function<void(pugi::xml_node)>& leave) {
    std::vector<pugi::xml_node> open;  // the elements whose children are being walked
    for (pugi::xml_node node = root.first_child(); node;) {
        if (node.type() == pugi::node_element) {
            if (enter(node) && node.first_child()) {
                open.push_back(node);
                node = node.first_child();
                continue;
            }
            leave(node);
        }
        while (!node.next_sibling() && !open.empty()) {
            node = open.back();
            open.pop_back();
            leave(node);
        }
        node = node.next_sibling();
    }
}

std::vector<pugi::xml_node> paragraphs_below(pugi::xml_node root, const NodeSet& left_out) {
    std::vector<pugi::xml_node> found;
    walk_elements(root, [&](pugi::xml_node element) {
        if (left_out.count(element) > 0) {
            return false;
        }
        if (is(element, "w:p")) {
            found.push_back(element);
        }
        return true;
    });
    return found;
}

std::string paragraph_text(pugi::xml_node paragraph) {
    std::vector<pugi::xml_node> runs;
    collect_runs(paragraph, runs);
    std::string text;
    for (pugi::xml_node run : runs) {
        for (pugi::xml_node child : run.children()) {
            if (is(child, "w:t")) {
                text += child.text().get();
            } else if (is(child, "w:tab")) {
                text += '\t';
            } else if (is(child, "w:br") || is(child, "w:cr")) {
                text += '\n';
            }
        }
    }
    return text;
}

bool holds_token(std::string_view text) {
    return !find_tokens(text).empty();
}

std::vector<Token> isolate_tokens(pugi::xml_node paragraph) {
    JoinedText joined = join_runs(paragraph);
    const std::vector<TokenSpan> spans = find_tokens(joined.text);
    if (cut_at_token_bounds(joined, spans)) {
        joined = join_runs(paragraph);  // the same text, in the pieces the cuts made
    }
    std::vector<Token> tokens(spans.size());
    // From the last token back, so that the pieces before each token are still as they were found.
    for (std::size_t i = spans.size(); i-- > 0;) {
        std::string text = joined.text.substr(spans[i].begin, spans[i].end - spans[i].begin);
        tokens[i].run = isolate(joined.pieces, spans[i], text);
        tokens[i].text = std::move(text);
    }
    return tokens;
}

void clear_run(pugi::xml_node run) {
    for (pugi::xml_node child = run.first_child(); child;) {
        const pugi::xml_node next = child.next_sibling();
        if (!is(child, "w:rPr")) {
            run.remove_child(child);
        }
        child = next;
    }
}

void set_run_text(pugi::xml_node run, std::string_view text) {
    clear_run(run);
    std::u32string pending;
    const auto flush = [&] {
        append_text(run, encode_utf8(pending));
        pending.clear();
    };
    for (const char32_t c : decode_utf8(text)) {
        if (c == U'\n') {
            flush();
            run.append_child("w:br");
        } else if (c == U'\t') {
            flush();
            run.append_child("w:tab");
        } else if (is_xml_character(c) && c != U'\r') {
            pending.push_back(c);
        }
    }
    flush();
}

}  // namespace quorvex::docx
