/*
 * Decides whether names and option texts from a schema description may be written into SQL. The
 * two scanners read a text from left to right, step over quoted literals as a whole and track the
 * depth of parentheses. The check functions turn a failed test into a refused request with the
 * text in its message, so they have to run before the text is joined to a statement.
 */
#include "sql_words.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "invalid_request.h"

namespace quorvex::model::db {
namespace {

constexpr std::string_view schema_table = "BondTableSchema";
constexpr std::string_view operator_characters = "+-*/%<>=!|&.~";

// Plain ASCII ranges, so neither the locale nor a byte above 127 can make a letter.
bool is_letter(char character) {
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') || character == '_';
}

bool is_digit(char character) {
    return character >= '0' && character <= '9';
}

bool is_word_character(char character) {
    return is_letter(character) || is_digit(character);
}

bool is_blank(char character) {
    return character == ' ' || character == '\t' || character == '\n' || character == '\r';
}

// The position after the single-quoted literal that starts at `start` ("''" is a quote inside it), or
// npos when it is not closed.
std::size_t literal_end(std::string_view text, std::size_t start) {
    for (std::size_t position = start + 1; position < text.size(); ++position) {
        if (text[position] == '\'') {
            // In 'a''b' the quotes at 2 and 3 are a pair and are skipped together; the one at 5
            // closes the literal, and the result is 6.
            if (position + 1 < text.size() && text[position + 1] == '\'') {
                ++position;
            } else {
                return position + 1;
            }
        }
    }
    return std::string_view::npos;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        // The cast is needed because tolower is undefined for negative values, which a plain char
        // may have.
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// Puts quotes around a text for messages; quotes inside it are not escaped.
std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

}  // namespace

bool is_plain_identifier(std::string_view name) {
    // The test for empty comes first, since front() needs a character.
    return !name.empty() && is_letter(name.front()) && std::ranges::all_of(name, is_word_character);
}

// Works as a list of what is allowed: each branch steps over something known, and all else is
// refused. "CHECK (x IN (1, 2))" passes because its comma lies at depth 2, while "NOT NULL, y
// TEXT" fails at its comma, which would begin another column.
bool is_column_option(std::string_view text) {
    int depth = 0;
    std::size_t position = 0;
    while (position < text.size()) {
        const char character = text[position];
        const std::string_view rest = text.substr(position);
        if (is_blank(character)) {
            ++position;
        } else if (is_word_character(character)) {
            // Words and numbers alike; a number's point is one of the operator characters.
            while (position < text.size() && is_word_character(text[position])) {
                ++position;
            }
        } else if (character == '\'') {
            // Commas and parentheses inside the literal are thus not counted: DEFAULT 'a,(b'
            // passes.
            position = literal_end(text, position);
            if (position == std::string_view::npos) {
                return false;
            }
        } else if (character == '(') {
            ++depth;
            ++position;
        } else if (character == ')') {
            // The depth is tested at each step, not just at the end: ")(" is balanced in sum, but
            // its first character would close the column list.
            if (--depth < 0) {
                return false;
            }
            ++position;
        } else if (character == ',') {
            if (depth == 0) {
                return false;
            }
            ++position;
        } else if (rest.starts_with("--") || rest.starts_with("/*")) {
            // Has to be tested before the operators, since "-", "/" and "*" would pass there one
            // by one.
            return false;
        } else if (operator_characters.find(character) != std::string_view::npos) {
            ++position;
        } else {
            return false;
        }
    }
    // An open parenthesis would take in what the statement puts after the option.
    return depth == 0;
}

bool names_autoincrement(std::string_view text) {
    int depth = 0;
    std::size_t position = 0;
    while (position < text.size()) {
        const char character = text[position];
        if (is_word_character(character)) {
            const std::size_t start = position;
            while (position < text.size() && is_word_character(text[position])) {
                ++position;
            }
            // Whole words are compared, so AUTOINCREMENT_X does not match, nor does "CHECK
            // (autoincrement > 0)", where the word lies at depth 1.
            if (depth == 0 && equal_ignoring_case(text.substr(start, position - start), "AUTOINCREMENT")) {
                return true;
            }
        } else if (character == '\'') {
            // An unclosed literal gives npos, which ends the loop and so answers false.
            position = literal_end(text, position);
        } else {
            depth += character == '(' ? 1 : character == ')' ? -1 : 0;
            ++position;
        }
    }
    return false;
}

// Neither of "Item" and "ITEM" comes before the other, so an ordered container takes them as one
// key; "Item" comes before "Items".
bool NameOrder::operator()(std::string_view a, std::string_view b) const {
    return std::ranges::lexicographical_compare(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

// The message starts with `what`: "the field name" and the name a-b give: the field name "a-b" is
// no plain identifier.
void check_name(std::string_view name, std::string_view what) {
    if (!is_plain_identifier(name)) {
        refuse_request(std::string(what) + " " + quoted(name) + " is no plain identifier");
    }
}

void check_table_name(std::string_view name) {
    check_name(name, "the table name");
    // create_table drops the table of the given name, which here would be the one that keeps the
    // descriptions.
    if (equal_ignoring_case(name, schema_table)) {
        refuse_request("the table name " + quoted(name) + " is the store's own");
    }
}

void check_column_option(std::string_view text, std::string_view what) {
    if (!is_column_option(text)) {
        refuse_request(std::string(what) + " " + quoted(text) + " would leave its column definition");
    }
}

}  // namespace quorvex::model::db
