#pragma once
// Paragraphs and runs of WordprocessingML: the text a paragraph shows, and its tokens.

#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex::docx {

/// A token ("{" up to the next "}") that has a run of its own, holding just the token's text.
struct Token {
    pugi::xml_node run;
    std::string text;
};

/// Every paragraph below `root`, in document order (paragraphs of text boxes and nested tables included).
std::vector<pugi::xml_node> paragraphs_below(pugi::xml_node root);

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
