#include "well_formed.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <set>

namespace quorvex::docx {
namespace {

// The length of the reference XML knows at the "&" at `at` of `text`, 0 where it begins none.
std::size_t reference_length(std::string_view text, std::size_t at) {
    const std::size_t end = text.find(';', at);
    if (end == std::string_view::npos)
        return 0;
    const std::string_view name = text.substr(at + 1, end - at - 1);
    constexpr std::string_view named[] = {"lt", "gt", "amp", "apos", "quot"};
    const bool known = std::find(std::begin(named), std::end(named), name) != std::end(named);
    const auto all_of = [](std::string_view digits, int (*is_digit)(int)) {
        return !digits.empty() && std::all_of(digits.begin(), digits.end(),
                                              [is_digit](char c) { return is_digit(static_cast<unsigned char>(c)); });
    };
    const bool decimal = name.size() > 1 && name[0] == '#' && all_of(name.substr(1), std::isdigit);
    const bool hexadecimal = name.size() > 2 && name.substr(0, 2) == "#x" && all_of(name.substr(2), std::isxdigit);
    return known || decimal || hexadecimal ? end - at + 1 : 0;
}

// Markup whose text is its own: comments, CDATA sections, instructions and the document type, with their ends.
struct Verbatim {
    std::string_view begin;
    std::string_view end;
};
constexpr Verbatim verbatim[] = {{"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}, {"<!", ">"}};

std::optional<std::string> first_fault_in_markup(std::string_view bytes) {
    const auto bad_reference = [&](std::size_t at) { return reference_length(bytes, at) == 0; };
    int depth = 0;  // of the elements open where the scan stands
    constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
    for (std::size_t at = bytes.substr(0, 3) == byte_order_mark ? 3 : 0; at < bytes.size();) {
        const auto skipped = std::find_if(std::begin(verbatim), std::end(verbatim), [&](const Verbatim& kind) {
            return bytes.substr(at, kind.begin.size()) == kind.begin;
        });
        if (skipped != std::end(verbatim)) {
            const std::size_t end = bytes.find(skipped->end, at + skipped->begin.size());
            at = end == std::string_view::npos ? bytes.size() : end + skipped->end.size();
        } else if (bytes[at] == '<') {
            // A tag, to its ">"; only inside its attribute values may a "<" or "&" stand.
            const bool end_tag = bytes.substr(at, 2) == "</";
            char quote = 0;
            for (++at; at < bytes.size() && (quote || bytes[at] != '>'); ++at) {
                const char c = bytes[at];
                if (quote && c == '<')
                    return "a \"<\" inside an attribute value";
                if (quote && c == '&' && bad_reference(at))
                    return "a \"&\" that begins no reference";
                if (c == '"' || c == '\'')
                    quote = quote == c ? 0 : (quote ? quote : c);
            }
            const bool empty_element = bytes[at - 1] == '/';
            depth += end_tag ? -1 : (empty_element ? 0 : 1);
            ++at;
        } else {
            if (bytes[at] == '&' && bad_reference(at))
                return "a \"&\" that begins no reference";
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

// The namespace prefixes declared on the elements from the root to the one the walk stands on.
class PrefixesInScope {
  public:
    bool declared(std::string_view prefix) const {
        return prefix.empty() || prefix == "xml" || prefix == "xmlns" || m_counts.count(prefix) > 0;
    }
    void enter(pugi::xml_node element) { change(element, +1); }
    void leave(pugi::xml_node element) { change(element, -1); }

  private:
    void change(pugi::xml_node element, int by) {
        for (const pugi::xml_attribute attribute : element.attributes()) {
            const std::string_view name = attribute.name();
            if (prefix_of(name) != "xmlns")
                continue;
            const auto [count, added] = m_counts.emplace(std::string(name.substr(6)), 0);
            count->second += by;
            if (count->second == 0)
                m_counts.erase(count);
        }
    }
    std::map<std::string, int, std::less<>> m_counts;
};

std::optional<std::string> first_fault_of_element(pugi::xml_node element, const PrefixesInScope& prefixes) {
    if (!prefixes.declared(prefix_of(element.name())))
        return "element " + std::string(element.name()) + ", whose prefix is declared nowhere";
    std::set<std::string_view> names;
    for (const pugi::xml_attribute attribute : element.attributes()) {
        if (!names.insert(attribute.name()).second)
            return "attribute " + std::string(attribute.name()) + " twice in element " + element.name();
        if (!prefixes.declared(prefix_of(attribute.name())))
            return "attribute " + std::string(attribute.name()) + ", whose prefix is declared nowhere";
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
