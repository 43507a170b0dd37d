#include "qvx/property_tree/json.h"

#include <json/json.h>
#include <qvx/text/utf8.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <istream>
#include <iterator>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "qvx/assert/smart_assert.h"

namespace qvx::property_tree {
namespace {

/// The place the library's reports name, whichever folder the tree was built in.
constexpr char reported_source[] = "propertytree_json/json";

[[noreturn]] void unhandled_type() {
    throw std::runtime_error("UNHANDLED TYPE");
}

// The child for a member name, made as a path with "." between its steps: a missing step is created, an
// existing one is entered, and the last step is always a new child. An empty last step (a name that is
// empty or ends in ".") gives a child with the empty key.
ptree& add_member(ptree& tree, const std::string& name) {
    ptree* parent = &tree;
    std::size_t start = 0;
    for (std::size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', start)) {
        const std::string step = name.substr(start, dot - start);
        const auto found = parent->find(step);
        parent = found != parent->not_found() ? &found->second : &parent->push_back({step, ptree()})->second;
        start = dot + 1;
    }
    return parent->push_back({name.substr(start), ptree()})->second;
}

/// The number that `value` was read from in `text`. The reader takes fractions in the program's global locale,
/// where a decimal comma and a point between thousands read "0.125" as 125; JSON numbers have one syntax.
double real_number(const Json::Value& value, std::string_view text) {
    const auto start = static_cast<std::size_t>(value.getOffsetStart());
    const auto limit = static_cast<std::size_t>(value.getOffsetLimit());
    double number = 0;
    if (start < limit && limit <= text.size() &&
        std::from_chars(text.data() + start, text.data() + limit, number).ec == std::errc()) {
        return number;
    }
    return value.asDouble();
}

/// The length of the comment at the start of `text`, or 0 when none starts there. A "//" comment ends before a
/// carriage return or a line feed; a "/*" comment left open is no comment.
std::size_t comment_length(std::string_view text) {
    if (text.starts_with("//"))
        return std::min(text.find_first_of("\r\n"), text.size());
    if (text.starts_with("/*")) {
        const std::size_t end = text.find("*/", 2);
        return end == std::string_view::npos ? 0 : end + 2;
    }
    return 0;
}

/// `text` with each comment outside strings replaced by as many blanks, so that offsets stay those of
/// `text`. The reader, left to skip comments itself, took a value after a member's comment for the comma and
/// dropped it ({"a": 1 /**/ "b" "c": 2} read as {"a": 1, "c": 2}), and refused comments before a colon.
std::string without_comments(std::string_view text) {
    std::string plain(text);
    bool in_string = false;
    for (std::size_t at = 0; at < plain.size(); ++at) {
        if (in_string) {
            if (plain[at] == '\\')
                ++at;
            else if (plain[at] == '"')
                in_string = false;
        } else if (plain[at] == '"') {
            in_string = true;
        } else if (const std::size_t length = comment_length(std::string_view(plain).substr(at)); length > 0) {
            plain.replace(at, length, length, ' ');
            at += length - 1;
        }
    }
    return plain;
}

/// Whether `text` from `offset` on holds only white space, which the reader leaves unread after the first
/// value.
bool only_blanks_after(std::string_view text, std::size_t offset) {
    return offset <= text.size() && text.find_first_not_of(" \t\r\n", offset) == std::string_view::npos;
}

/// The code unit of the escape "\\uXXXX" at `offset` in `text`, or -1 when there is none.
long escaped_unit(std::string_view text, std::size_t offset) {
    if (offset + 6 > text.size() || text[offset] != '\\' || text[offset + 1] != 'u')
        return -1;
    unsigned unit = 0;
    const char* digits = text.data() + offset + 2;
    const auto [end, error] = std::from_chars(digits, digits + 4, unit, 16);
    return error == std::errc() && end == digits + 4 ? static_cast<long>(unit) : -1;
}

bool is_first_half(long unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool is_second_half(long unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

/// Whether a string in `text`, a text without comments, escapes half of a character without the other half. The reader
/// joins a first half with whatever escape follows it into another character, and turns a second half alone into bytes
/// that are no UTF-8.
bool has_half_character_escape(std::string_view text) {
    bool in_string = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (!in_string) {
            in_string = text[at] == '"';
        } else if (text[at] == '"') {
            in_string = false;
        } else if (text[at] == '\\') {
            const long unit = escaped_unit(text, at);
            if (is_second_half(unit) || (is_first_half(unit) && !is_second_half(escaped_unit(text, at + 6))))
                return true;
            at += is_first_half(unit) ? 11 : 1;
        }
    }
    return false;
}

bool is_utf8(std::string_view text) {
    while (!text.empty()) {
        const std::size_t length = qvx::text::utf8_length(text);
        if (length == 0)
            return false;
        text.remove_prefix(length);
    }
    return true;
}

/// Whether the number `value` was read from a text with a digit. The reader takes a sign alone ("-") as 0.
bool has_digits(const Json::Value& value, std::string_view text) {
    const auto start = static_cast<std::size_t>(value.getOffsetStart());
    const auto limit = static_cast<std::size_t>(value.getOffsetLimit());
    const std::string_view number = start < limit && limit <= text.size() ? text.substr(start, limit - start) : "";
    return number.find_first_of("0123456789") != std::string_view::npos;
}

/// The most levels of nodes, the top one included, that a tree read or written here has: the reader takes no
/// deeper JSON text, and far deeper trees overrun the stack.
constexpr int deepest_level = 1000;

/// Whether `value`, a node at `level` of the tree, is taken as it was written: every number from a text with
/// digits, every string and member name UTF-8 (the reader copies the bytes of a string as they stand), and no
/// node deeper than `deepest_level`, where each step of a dotted member name is a level of its own.
bool is_faithful(const Json::Value& value, std::string_view text, int level = 1) {
    if (level > deepest_level)
        return false;
    switch (value.type()) {
        case Json::intValue:
        case Json::uintValue:
        case Json::realValue:
            return has_digits(value, text);
        case Json::stringValue:
            return is_utf8(value.asString());
        case Json::arrayValue:
            return std::all_of(value.begin(), value.end(), [text, level](const Json::Value& element) {
                return is_faithful(element, text, level + 1);
            });
        case Json::objectValue:
            for (auto member = value.begin(); member != value.end(); ++member) {
                const std::string name = member.name();
                const auto steps = static_cast<int>(std::count(name.begin(), name.end(), '.')) + 1;
                if (!is_utf8(name) || !is_faithful(*member, text, level + steps))
                    return false;
            }
            return true;
        default:
            return true;
    }
}

void fill_node(const Json::Value& value, std::string_view text, ptree& node) {
    switch (value.type()) {
        case Json::nullValue:
            node.clear();
            node.data() = boost::any();
            return;
        case Json::intValue:
            node.data() = value.asInt();
            return;
        case Json::realValue:
            node.data() = real_number(value, text);
            return;
        case Json::stringValue:
            node.data() = value.asString();
            return;
        case Json::booleanValue:
            node.data() = value.asBool();
            return;
        case Json::arrayValue:
            for (const auto& element : value)
                fill_node(element, text, node.push_back({std::string(), ptree()})->second);
            return;
        case Json::objectValue:
            for (auto member = value.begin(); member != value.end(); ++member) {
                // Reports only: jsoncpp gives every object member a text key.
                if (member.key().type() != Json::stringValue) {
                    smartassert::makeSmartAssert("c.key().type() == Json::stringValue")
                        .setFileContext(reported_source, __LINE__);
                }
                fill_node(*member, text, add_member(node, member.name()));
            }
            return;
        default:
            unhandled_type();
    }
}

Json::Value scalar_value(const boost::any& data) {
    if (data.empty())
        return Json::Value();
    if (const auto* number = boost::any_cast<int>(&data))
        return Json::Value(*number);
    if (const auto* number = boost::any_cast<double>(&data)) {
        // jsoncpp would write an infinity as 1e+9999, a text that its own reader refuses.
        if (std::isinf(*number))
            throw std::runtime_error("An infinite number has no JSON form.");
        return Json::Value(*number);
    }
    if (const auto* flag = boost::any_cast<bool>(&data))
        return Json::Value(*flag);
    if (const auto* text = boost::any_cast<std::string>(&data)) {
        // The writer would put U+FFFD, or another character, in place of what is no UTF-8.
        if (!is_utf8(*text))
            throw std::runtime_error("A text that is no UTF-8 has no JSON form.");
        return Json::Value(*text);
    }
    unhandled_type();
}

Json::Value json_value(const ptree& node, int level = 1) {
    // Deeper, the text would be one that load_json refuses; far deeper, the writer would overrun the stack.
    if (level > deepest_level)
        throw std::runtime_error("A tree nested deeper than 1000 levels has no JSON form that can be read back.");
    if (node.empty())
        return scalar_value(node.data());
    const bool array = node.front().first.empty();
    Json::Value value(array ? Json::arrayValue : Json::objectValue);
    for (const auto& [key, child] : node) {
        if (array) {
            value.append(json_value(child, level + 1));
        } else {
            if (!is_utf8(key))
                throw std::runtime_error("A text that is no UTF-8 has no JSON form.");
            // The writer ends a member name at its first NUL character, so that "a\0b" would be written as "a".
            if (key.find('\0') != std::string::npos)
                throw std::runtime_error("A member name holding a NUL character cannot be written.");
            value[key] = json_value(child, level + 1);
        }
    }
    return value;
}

}  // namespace

bool load_json(std::istream& input, ptree& tree) {
    tree.clear();
    tree.data() = boost::any();
    if (!input)
        return false;
    const std::string text =
        without_comments(std::string{std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()});
    Json::Features features = Json::Features::all();
    features.allowComments_ = false;
    Json::Value root;
    Json::Reader reader(features);
    try {
        if (!reader.parse(text.data(), text.data() + text.size(), root, false) ||
            !only_blanks_after(text, static_cast<std::size_t>(root.getOffsetLimit())) ||
            has_half_character_escape(text) || !is_faithful(root, text))
            return false;
    } catch (const Json::Exception&) {
        return false;  // nested deeper than the reader's limit
    }
    fill_node(root, text, tree);
    return true;
}

void save_json(std::ostream& output, const ptree& tree) {
    Json::StyledWriter writer;
    const std::string text = writer.write(json_value(tree));
    // A width left on the stream would put fill characters before the value.
    output.width(0);
    output << text;
}

}  // namespace qvx::property_tree
