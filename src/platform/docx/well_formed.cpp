#include "well_formed.h"

#include <qvx/q/utf8.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <initializer_list>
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

// The markup whose place in a part is ruled: a CDATA section only inside the root element, one document type only
// before it.
enum class Markup { other, cdata, document_type };

// Where the markup beginning "<!" or "<?" at `at` ends, past its closing text, and what is wrong with it.
struct Verbatim {
    std::size_t end;
    std::optional<std::string> fault;
    Markup kind = Markup::other;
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

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Reads the text of a declaration or document type from its start, as the grammar of XML has it.
class Reader {
  public:
    explicit Reader(std::string_view text) : m_text(text) {}
    bool at_end() const { return m_at >= m_text.size(); }
    /// Passes blanks; whether there was one.
    bool blanks() {
        const std::size_t start = m_at;
        while (!at_end() && is_blank(m_text[m_at]))
            ++m_at;
        return m_at > start;
    }
    /// Passes `word` where the text goes on with it.
    bool word(std::string_view word) {
        if (m_text.substr(m_at, word.size()) != word)
            return false;
        m_at += word.size();
        return true;
    }
    /// Passes "=" with blanks around it and a quoted value; the value, or nothing where there is none.
    std::optional<std::string_view> assigned_value() {
        blanks();
        if (!word("="))
            return std::nullopt;
        blanks();
        return quoted();
    }
    /// Passes a text in single or double quotes; its text, or nothing where there is none.
    std::optional<std::string_view> quoted() {
        if (at_end() || (m_text[m_at] != '"' && m_text[m_at] != '\''))
            return std::nullopt;
        const std::size_t close = m_text.find(m_text[m_at], m_at + 1);
        if (close == std::string_view::npos)
            return std::nullopt;
        const std::string_view value = m_text.substr(m_at + 1, close - m_at - 1);
        m_at = close + 1;
        return value;
    }
    /// Passes the characters up to a blank or one of `ends`.
    std::string_view token(std::string_view ends) {
        const std::size_t start = m_at;
        while (!at_end() && !is_blank(m_text[m_at]) && ends.find(m_text[m_at]) == std::string_view::npos)
            ++m_at;
        return m_text.substr(start, m_at - start);
    }
    std::size_t position() const { return m_at; }

  private:
    std::string_view m_text;
    std::size_t m_at = 0;
};

bool all_of(std::string_view text, bool (*allowed)(unsigned char)) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [allowed](char c) { return allowed(c); });
}

bool is_ascii_letter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_encoding_character(unsigned char c) {
    return is_ascii_letter(c) || std::isdigit(c) || c == '.' || c == '_' || c == '-';
}

std::string upper_case(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    return upper;
}

// Passes blanks and `name` where the text goes on with them, and answers whether it did.
bool passes_named(Reader& reader, std::string_view name) {
    Reader ahead = reader;
    if (!ahead.blanks() || !ahead.word(name))
        return false;
    reader = ahead;
    return true;
}

bool is_version(std::string_view version) {
    return all_of(version, [](unsigned char c) { return is_encoding_character(c) || c == ':'; });
}

// Whether readers take a part of `bytes` whose declaration names `encoding`: UTF-8 always; an encoding of two or four
// bytes a character never; any other only where every byte is ASCII, which that encoding reads as the same text.
bool encoding_reads(std::string_view encoding, std::string_view bytes) {
    const std::string name = upper_case(encoding);
    if (name == "UTF-8")
        return true;
    if (name.rfind("UTF-16", 0) == 0 || name.rfind("UTF-32", 0) == 0 || name.rfind("UCS-", 0) == 0)
        return false;
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool is_encoding_name(std::string_view name) {
    return !name.empty() && is_ascii_letter(name[0]) && all_of(name, is_encoding_character);
}

// What is wrong with the XML declaration whose text after "<?xml" is `text`, in the part of `bytes`: its version,
// then its encoding and whether it stands alone, each optional, in that order and nothing else. The part's bytes
// are UTF-8 throughout, so another encoding named there may make readers refuse the part or read other characters.
std::optional<std::string> fault_of_xml_declaration(std::string_view text, std::string_view bytes) {
    const std::string not_well_formed = "an XML declaration that is not well-formed";
    Reader reader(text);
    if (!passes_named(reader, "version"))
        return not_well_formed;
    const std::optional<std::string_view> version = reader.assigned_value();
    if (!version || !is_version(*version))
        return not_well_formed;
    if (passes_named(reader, "encoding")) {
        const std::optional<std::string_view> encoding = reader.assigned_value();
        if (!encoding || !is_encoding_name(*encoding))
            return not_well_formed;
        if (!encoding_reads(*encoding, bytes))
            return "an XML declaration naming the encoding " + std::string(*encoding) + ", where the part is UTF-8";
    }
    if (passes_named(reader, "standalone")) {
        const std::optional<std::string_view> standalone = reader.assigned_value();
        if (!standalone || (*standalone != "yes" && *standalone != "no"))
            return not_well_formed;
    }
    reader.blanks();
    if (!reader.at_end())
        return not_well_formed;
    return std::nullopt;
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
    if (target == "xml")
        return {end, fault_of_xml_declaration(bytes.substr(name_end, std::min(close, bytes.size()) - name_end), bytes)};
    return {end, std::nullopt};
}

bool in_ranges(char32_t c, std::initializer_list<std::pair<char32_t, char32_t>> ranges) {
    return std::any_of(ranges.begin(), ranges.end(),
                       [c](const auto& range) { return c >= range.first && c <= range.second; });
}

// The characters a name may begin with, a colon aside.
bool is_name_start(char32_t c) {
    if (c < 0x80)
        return is_ascii_letter(static_cast<unsigned char>(c)) || c == '_';
    return in_ranges(c, {{0xC0, 0xD6},
                         {0xD8, 0xF6},
                         {0xF8, 0x2FF},
                         {0x370, 0x37D},
                         {0x37F, 0x1FFF},
                         {0x200C, 0x200D},
                         {0x2070, 0x218F},
                         {0x2C00, 0x2FEF},
                         {0x3001, 0xD7FF},
                         {0xF900, 0xFDCF},
                         {0xFDF0, 0xFFFD},
                         {0x10000, 0xEFFFF}});
}

bool is_name_character(char32_t c) {
    return is_name_start(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 0xB7 ||
           in_ranges(c, {{0x300, 0x36F}, {0x203F, 0x2040}});
}

// Whether `name` is a name without a colon, as namespaces have their prefixes and local names.
bool is_name_without_colon(std::string_view name) {
    for (std::size_t at = 0; at < name.size();) {
        const qvx::q::Utf8Character character = qvx::q::utf8_character_at(name, at);
        if (!character.valid ||
            !(at == 0 ? is_name_start(character.code_point) : is_name_character(character.code_point)))
            return false;
        at += character.length;
    }
    return !name.empty();
}

// Whether `name` is a local name, alone or after one prefix and a colon.
bool is_qualified_name(std::string_view name) {
    const std::size_t colon = name.find(':');
    if (colon == std::string_view::npos)
        return is_name_without_colon(name);
    return is_name_without_colon(name.substr(0, colon)) && is_name_without_colon(name.substr(colon + 1));
}

// Passes an internal subset from its "[" to its "]": quoted text, comments and instructions are their own.
bool passes_internal_subset(std::string_view bytes, std::size_t& at) {
    for (++at; at < bytes.size(); ++at) {
        const auto starts = [&](std::string_view text) { return bytes.substr(at, text.size()) == text; };
        std::size_t close = at;
        if (bytes[at] == ']') {
            ++at;
            return true;
        } else if (bytes[at] == '"' || bytes[at] == '\'') {
            close = bytes.find(bytes[at], at + 1);
        } else if (starts("<!--")) {
            close = bytes.find("-->", at + 4);
        } else if (starts("<?")) {
            close = bytes.find("?>", at + 2);
        }
        if (close == std::string_view::npos)
            return false;
        at = close;
    }
    return false;
}

// A document type, to its ">": its name, an external identifier with its literals, an internal subset.
Verbatim document_type_at(std::string_view bytes, std::size_t at) {
    constexpr std::string_view keyword = "<!DOCTYPE";
    const Verbatim refused{bytes.size(), "a document type of no well-formed heading"};
    Reader reader(bytes.substr(at + keyword.size()));
    if (!reader.blanks() || !is_qualified_name(reader.token("[>")))
        return refused;
    if (passes_named(reader, "SYSTEM")) {
        if (!reader.blanks() || !reader.quoted())
            return refused;
    } else if (passes_named(reader, "PUBLIC")) {
        if (!reader.blanks() || !reader.quoted() || !reader.blanks() || !reader.quoted())
            return refused;
    }
    reader.blanks();
    std::size_t end = at + keyword.size() + reader.position();
    if (end < bytes.size() && bytes[end] == '[') {
        if (!passes_internal_subset(bytes, end))
            return refused;
        while (end < bytes.size() && is_blank(bytes[end]))
            ++end;
    }
    if (end >= bytes.size() || bytes[end] != '>')
        return refused;
    return {end + 1, std::nullopt, Markup::document_type};
}

// Another declaration, to its ">", which the parser refuses on its own.
Verbatim declaration_at(std::string_view bytes, std::size_t at) {
    const std::size_t close = bytes.find('>', at);
    return {close == std::string_view::npos ? bytes.size() : close + 1, std::nullopt};
}

// The markup at `at` whose text is its own (comments, CDATA sections, instructions, the document type), if any.
std::optional<Verbatim> verbatim_at(std::string_view bytes, std::size_t at, std::size_t part_start) {
    const auto starts = [&](std::string_view text) { return bytes.substr(at, text.size()) == text; };
    if (starts("<!--"))
        return comment_at(bytes, at);
    if (starts("<![CDATA[")) {
        const std::size_t close = bytes.find("]]>", at + 9);
        return Verbatim{close == std::string_view::npos ? bytes.size() : close + 3, std::nullopt, Markup::cdata};
    }
    if (starts("<?"))
        return instruction_at(bytes, at, part_start);
    if (starts("<!DOCTYPE"))
        return document_type_at(bytes, at);
    if (starts("<!"))
        return declaration_at(bytes, at);
    return std::nullopt;
}

// Where the scan of a part stands among its elements.
struct Place {
    int depth = 0;  ///< of the elements open
    bool root_started = false;
    bool document_type_seen = false;
};

// What is wrong with `markup` standing at `place`.
std::optional<std::string> fault_of_place(const Verbatim& markup, Place& place) {
    if (markup.kind == Markup::cdata && place.depth <= 0)
        return "a CDATA section outside its root element";
    if (markup.kind != Markup::document_type)
        return std::nullopt;
    if (place.root_started)
        return "a document type after the root element's start";
    if (place.document_type_seen)
        return "a second document type";
    place.document_type_seen = true;
    return std::nullopt;
}

std::optional<std::string> first_fault_in_markup(std::string_view bytes) {
    Place place;
    int& depth = place.depth;
    const std::size_t part_start = bytes.substr(0, 3) == byte_order_mark ? 3 : 0;
    for (std::size_t at = part_start; at < bytes.size();) {
        if (const std::optional<Verbatim> skipped = verbatim_at(bytes, at, part_start)) {
            if (skipped->fault)
                return skipped->fault;
            if (auto fault = fault_of_place(*skipped, place))
                return fault;
            at = skipped->end;
        } else if (bytes[at] == '<') {
            place.root_started = true;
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
        for_each_declaration(
            element, [this](const std::string& prefix, std::string_view value) { m_uris[prefix].emplace_back(value); });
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

// Whether `name` is one namespaces allow an element: a local name, after a prefix other than xmlns if any.
bool is_element_name(std::string_view name) {
    return is_qualified_name(name) && prefix_of(name) != "xmlns";
}

std::optional<std::string> first_fault_of_element(pugi::xml_node element, const PrefixesInScope& prefixes) {
    if (!is_element_name(element.name()))
        return "element " + std::string(element.name()) + ", whose name XML namespaces do not allow";
    for (const pugi::xml_attribute attribute : element.attributes()) {
        if (!is_qualified_name(attribute.name()))
            return "attribute " + std::string(attribute.name()) + ", whose name XML namespaces do not allow";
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
