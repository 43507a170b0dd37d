#pragma once
// Paragraphs and runs of WordprocessingML: the text a paragraph shows, and its tokens.

#include <functional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace quorvex::docx {

/// Hashes a node of a document by the node it refers to.
struct NodeHash {
    std::size_t operator()(pugi::xml_node node) const { return node.hash_value(); }
};

/// A token ("{" up to the next "}") that has a run of its own, holding just the token's text.
struct Token {
    pugi::xml_node run;
    std::string text;
};

/// A set of elements of one document.
using NodeSet = std::unordered_set<pugi::xml_node, NodeHash>;

/// Visits every element below `root` in document order: `enter` answers whether to walk the element's children,
/// `leave` is called once they are done (or left out). The walk keeps its own stack: a template is outside input
/// and may nest elements deeper than the call stack reaches.
void walk_elements(
    pugi::xml_node root, const std::function<bool(pugi::xml_node)>& enter,
    const std::function<void(pugi::xml_node)>& leave = [](pugi::xml_node) {});

/// Every paragraph below `root`, in document order (paragraphs of text boxes and nested tables included), but
/// none inside the elements `left_out`.
std::vector<pugi::xml_node> paragraphs_below(pugi::xml_node root, const NodeSet& left_out = {});

/// The text of a paragraph's runs, in order (tabs and breaks as "\t" and "\n").
std::string paragraph_text(pugi::xml_node paragraph);

/// True when `text` holds a token.
bool holds_token(std::string_view text);

/// Finds the tokens of `paragraph` and gives each a run of its own, in document order. A token that Word split
/// over several runs is joined into the run holding its "{", with that run's formatting; the runs around it keep
/// the rest of their text. A token never spans a tab, break or picture.
std::vector<Token> isolate_tokens(pugi::xml_node paragraph);

/// Makes `text` the whole content of `run` (its formatting stays): line feeds become breaks, tabs tabs, and
/// characters XML cannot hold are dropped.
void set_run_text(pugi::xml_node run, std::string_view text);

/// Removes everything from `run` but its formatting.
void clear_run(pugi::xml_node run);

}  // namespace quorvex::docx
