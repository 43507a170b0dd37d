#include "well_formed.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quorvex::docx {
namespace {

constexpr unsigned long largest_code_point = 0x10FFFF;

// More digits than a character number can have, so that reading one never overflows.
constexpr std::size_t longest_character_number = 8;

// What is wrong with the reference at the "&" at `at` of `text`: one XML does not know ("&nbsp;", a bare "&"), or
// one to a character XML does not allow ("&#0;"). Nothing where it is sound.
std::optional<std::string> fault_of_reference(std::string_view text, std::size_t at) {
    const std::size_t end = text.find(';', at);
    if (end == std::string_view::npos)
        return "a \"&\" that begins no reference";
    const std::string_view name = text.substr(at + 1, end - at - 1);
    constexpr std::string_view named[] = {"lt", "gt", "amp", "apos", "quot"};
    if (std::find(std::begin(named), std::end(named), name) != std::end(named))
        return std::nullopt;
    const bool hexadecimal = name.substr(0, 2) == "#x";
    const std::string_view digits = name.substr(hexadecimal ? 2 : 1);
    const auto is_digit = [hexadecimal](char c) {
        return hexadecimal ? std::isxdigit(static_cast<unsigned char>(c)) : std::isdigit(static_cast<unsigned char>(c));
    };
    if (name.empty() || name[0] != '#' || digits.empty() || !std::all_of(digits.begin(), digits.end(), is_digit))
        return "a \"&\" that begins no reference";
    const std::size_t significant = digits.find_first_not_of('0');
    const std::string_view number = significant == std::string_view::npos ? "0" : digits.substr(significant);
    // Other characters XML does not allow are named where the parsed text is looked at.
    if (number.size() > longest_character_number || number == "0" ||
        std::stoul(std::string(number), nullptr, hexadecimal ? 16 : 10) > largest_code_point)
        return "a reference to a character XML does not allow";
    return std::nullopt;
}

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

// Where the markup beginning "<!" or "<?" at `at` ends, past its closing text, and what is wrong with it.
struct Verbatim {
    std::size_t end;
    std::optional<std::string> fault;
};

// A comment, to its "-->"; "--" may stand nowhere inside it.
Verbatim comment_at(std::string_view bytes, std::size_t at) {
    const std::size_t close = bytes.find("-->", at + 4);
    if (close == std::string_view::npos)
        return {bytes.size(), std::nullopt};
    const std::string_view text = bytes.substr(at + 4, close - at - 4);
    if (text.find("--") != std::string_view::npos || (!text.empty() && text.back() == '-'))
        return {close + 3, "a \"--\" inside a comment"};
    return {close + 3, std::nullopt};
}

// An instruction, to its "?>". The one named "xml" is the declaration, and may stand only at the part's start.
Verbatim instruction_at(std::string_view bytes, std::size_t at, std::size_t part_start) {
    const std::size_t close = bytes.find("?>", at + 2);
    const std::size_t end = close == std::string_view::npos ? bytes.size() : close + 2;
    const std::size_t name_end = std::min(bytes.find_first_of(" \t\r\n?", at + 2), bytes.size());
    std::string target(bytes.substr(at + 2, name_end - at - 2));
    std::transform(target.begin(), target.end(), target.begin(), [](unsigned char c) { return std::tolower(c); });
    if (target == "xml" && at != part_start)
        return {end, "an XML declaration that is not at the part's start"};
    return {end, std::nullopt};
}

// A document type or other declaration, to its ">": quoted text and an internal subset in brackets are its own.
Verbatim declaration_at(std::string_view bytes, std::size_t at) {
    char quote = 0;
    int brackets = 0;
    for (std::size_t each = at + 2; each < bytes.size(); ++each) {
        const char c = bytes[each];
        if (quote) {
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '[') {
            ++brackets;
        } else if (c == ']') {
            --brackets;
        } else if (c == '>' && brackets <= 0) {
            return {each + 1, std::nullopt};
        }
    }
    return {bytes.size(), std::nullopt};
}

// The markup at `at` whose text is its own (comments, CDATA sections, instructions, the document type), if any.
std::optional<Verbatim> verbatim_at(std::string_view bytes, std::size_t at, std::size_t part_start) {
    const auto starts = [&](std::string_view text) { return bytes.substr(at, text.size()) == text; };
    if (starts("<!--"))
        return comment_at(bytes, at);
    if (starts("<![CDATA[")) {
        const std::size_t close = bytes.find("]]>", at + 9);
        return Verbatim{close == std::string_view::npos ? bytes.size() : close + 3, std::nullopt};
    }
    if (starts("<?"))
        return instruction_at(bytes, at, part_start);
    if (starts("<!"))
        return declaration_at(bytes, at);
    return std::nullopt;
}

std::optional<std::string> first_fault_in_markup(std::string_view bytes) {
    int depth = 0;  // of the elements open where the scan stands
    const std::size_t part_start = bytes.substr(0, 3) == byte_order_mark ? 3 : 0;
    for (std::size_t at = part_start; at < bytes.size();) {
        if (const std::optional<Verbatim> skipped = verbatim_at(bytes, at, part_start)) {
            if (skipped->fault)
                return skipped->fault;
            at = skipped->end;
        } else if (bytes[at] == '<') {
            // A tag, to its ">"; only inside its attribute values may a "<" or "&" stand.
            const bool end_tag = bytes.substr(at, 2) == "</";
            char quote = 0;
            for (++at; at < bytes.size() && (quote || bytes[at] != '>'); ++at) {
                const char c = bytes[at];
                if (quote && c == '<')
                    return "a \"<\" inside an attribute value";
                if (quote && c == '&') {
                    if (auto fault = fault_of_reference(bytes, at))
                        return fault;
                }
                if (c == '"' || c == '\'')
                    quote = quote == c ? 0 : (quote ? quote : c);
            }
            const bool empty_element = bytes[at - 1] == '/';
            depth += end_tag ? -1 : (empty_element ? 0 : 1);
            ++at;
        } else {
            if (bytes[at] == '&') {
                if (auto fault = fault_of_reference(bytes, at))
                    return fault;
            }
            if (bytes.substr(at, 3) == "]]>")
                return "a \"]]>\" outside a CDATA section";
            if (depth <= 0 && !std::isspace(static_cast<unsigned char>(bytes[at])))
                return "text outside its root element";
            ++at;
        }
    }
    return std::nullopt;
}

std::string_view prefix_of(std::string_view name) {
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? std::string_view() : name.substr(0, colon);
}

constexpr std::string_view xml_namespace = "http://www.w3.org/XML/1998/namespace";
constexpr std::string_view xmlns_namespace = "http://www.w3.org/2000/xmlns/";

// What is wrong with the namespace declaration `attribute`, if it is one: the reserved prefixes may not be
// declared otherwise than they are, nor their namespaces bound to other prefixes, nor a prefix to no namespace.
std::optional<std::string> fault_of_declaration(pugi::xml_attribute attribute) {
    const std::string_view name = attribute.name();
    const bool named_prefix = prefix_of(name) == "xmlns";
    if (!named_prefix && name != "xmlns")
        return std::nullopt;
    const std::string prefix(named_prefix ? name.substr(6) : std::string_view());
    const std::string_view uri = attribute.value();
    if (prefix == "xmlns" || uri == xmlns_namespace)
        return "a declaration of the reserved prefix xmlns or its namespace";
    if ((prefix == "xml") != (uri == xml_namespace))
        return "the prefix xml or its namespace bound otherwise";
    if (named_prefix && uri.empty())
        return "prefix " + prefix + " declared with no namespace";
    return std::nullopt;
}

// The namespaces of the prefixes declared on the elements from the root to the one the walk stands on.
class PrefixesInScope {
  public:
    /// The namespace of `prefix`, empty where it is declared nowhere; "xml" and "xmlns" are always declared.
    std::string_view uri(std::string_view prefix) const {
        if (prefix == "xml")
            return xml_namespace;
        if (prefix == "xmlns")
            return xmlns_namespace;
        const auto found = m_uris.find(prefix);
        return found == m_uris.end() ? std::string_view() : std::string_view(found->second.back());
    }
    bool declared(std::string_view prefix) const { return prefix.empty() || !uri(prefix).empty(); }
    void enter(pugi::xml_node element) {
        for_each_declaration(element, [this](const std::string& prefix, std::string_view value) {
            m_uris[prefix].emplace_back(value);
        });
    }
    void leave(pugi::xml_node element) {
        for_each_declaration(element, [this](const std::string& prefix, std::string_view) {
            const auto found = m_uris.find(prefix);
            found->second.pop_back();
            if (found->second.empty())
                m_uris.erase(found);
        });
    }

  private:
    template <class Visit>
    static void for_each_declaration(pugi::xml_node element, Visit visit) {
        for (const pugi::xml_attribute attribute : element.attributes()) {
            const std::string_view name = attribute.name();
            if (prefix_of(name) == "xmlns")
                visit(std::string(name.substr(6)), attribute.value());
        }
    }
    std::map<std::string, std::vector<std::string>, std::less<>> m_uris;
};

std::optional<std::string> first_fault_of_element(pugi::xml_node element, const PrefixesInScope& prefixes) {
    for (const pugi::xml_attribute attribute : element.attributes()) {
        if (auto fault = fault_of_declaration(attribute))
            return fault;
    }
    if (!prefixes.declared(prefix_of(element.name())))
        return "element " + std::string(element.name()) + ", whose prefix is declared nowhere";
    std::set<std::string_view> names;
    std::set<std::pair<std::string_view, std::string_view>> expanded_names;  // of the prefixed attributes
    for (const pugi::xml_attribute attribute : element.attributes()) {
        const std::string_view name = attribute.name();
        if (!names.insert(name).second)
            return "attribute " + std::string(name) + " twice in element " + element.name();
        const std::string_view prefix = prefix_of(name);
        if (!prefixes.declared(prefix))
            return "attribute " + std::string(name) + ", whose prefix is declared nowhere";
        if (!prefix.empty() && prefix != "xmlns" &&
            !expanded_names.emplace(prefixes.uri(prefix), name.substr(prefix.size() + 1)).second)
            return "attribute " + std::string(name) + " in a namespace that element " + element.name() +
                   " has it in already";
    }
    return std::nullopt;
}

pugi::xml_node element_from(pugi::xml_node node) {
    while (node && node.type() != pugi::node_element)
        node = node.next_sibling();
    return node;
}

// Every element under `root`, in document order, however deep, without recursion.
std::optional<std::string> first_fault_of_elements(pugi::xml_node root) {
    PrefixesInScope prefixes;
    pugi::xml_node node = root;
    while (node) {
        prefixes.enter(node);
        if (auto fault = first_fault_of_element(node, prefixes))
            return fault;
        if (const pugi::xml_node child = element_from(node.first_child())) {
            node = child;
            continue;
        }
        for (;;) {
            prefixes.leave(node);
            if (node == root)
                return std::nullopt;
            if (const pugi::xml_node sibling = element_from(node.next_sibling())) {
                node = sibling;
                break;
            }
            node = node.parent();
        }
    }
    return std::nullopt;
}

std::optional<std::string> first_fault_in_tree(const pugi::xml_document& document) {
    int roots = 0;
    for (const pugi::xml_node node : document.children())
        roots += node.type() == pugi::node_element ? 1 : 0;
    if (roots != 1)
        return roots ? "more than one root element" : "no root element";
    return first_fault_of_elements(document.document_element());
}

}  // namespace

std::optional<std::string> first_fault_of_well_formedness(std::string_view bytes, const pugi::xml_document& document) {
    if (auto fault = first_fault_in_markup(bytes))
        return fault;
    return first_fault_in_tree(document);
}

}  // namespace quorvex::docx
