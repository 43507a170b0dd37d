#include "parts.h"

#include <qvx/q/utf8.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "text.h"
#include "well_formed.h"

namespace quorvex::docx {
namespace {

// Whitespace-only text is kept where it is all of an element's text: a w:t holding one blank is a blank.
constexpr unsigned parse_options = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;
constexpr unsigned copied_parse_options = parse_options | pugi::parse_comments | pugi::parse_pi | pugi::parse_doctype;

std::string folder_of(const std::string& part) {
    const std::size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

bool ends_with(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Where `text` first holds bytes that are no UTF-8 character; nothing where it is UTF-8 throughout. The XML parser
// takes such bytes as they are and the writer would put them into a document that no reader opens.
std::optional<std::size_t> first_byte_not_utf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const qvx::q::Utf8Character character = qvx::q::utf8_character_at(text, at);
        if (!character.valid)
            return at;
        at += character.length;
    }
    return std::nullopt;
}

// The first character in `text` that XML does not allow (a control character, U+FFFE, a surrogate), as the parser
// decoded it from the part's bytes or from a character reference such as "&#1;" or "&#xD800;". The part's bytes are
// UTF-8 throughout, so a sequence read as not valid is a surrogate that a reference put there, in three bytes.
std::optional<char32_t> first_character_not_xml(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const qvx::q::Utf8Character character = qvx::q::utf8_character_at(text, at);
        if (!character.valid) {
            const auto byte = [&](std::size_t next) {
                return at + next < text.size() ? static_cast<unsigned char>(text[at + next]) & 0x3Fu : 0u;
            };
            return static_cast<char32_t>(((static_cast<unsigned char>(text[at]) & 0x0Fu) << 12) | (byte(1) << 6) |
                                         byte(2));
        }
        if (!is_xml_character(character.code_point))
            return character.code_point;
        at += character.length;
    }
    return std::nullopt;
}

// The first character in the texts and attribute values under `root` that XML does not allow. The writer would
// copy it into a document that no reader opens.
std::optional<char32_t> first_character_not_xml(const pugi::xml_node& root) {
    std::vector<pugi::xml_node> pending{root};
    while (!pending.empty()) {
        const pugi::xml_node node = pending.back();
        pending.pop_back();
        if (const auto found = first_character_not_xml(node.value()))
            return found;
        for (const pugi::xml_attribute attribute : node.attributes()) {
            if (const auto found = first_character_not_xml(attribute.value()))
                return found;
        }
        for (const pugi::xml_node child : node.children())
            pending.push_back(child);
    }
    return std::nullopt;
}

std::string code_point_name(char32_t c) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    return name;
}

// The XML of `part` read with `options`; throws std::runtime_error naming the part where it is not UTF-8, no XML,
// or holds a character XML does not allow.
std::unique_ptr<pugi::xml_document> parse_part(const PackagePart& part, unsigned options) {
    if (const std::optional<std::size_t> at = first_byte_not_utf8(part.bytes)) {
        throw std::runtime_error("DOCX part " + part.name + " is no valid XML: its text is not UTF-8 at byte " +
                                 std::to_string(*at));
    }
    auto document = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result result =
        document->load_buffer(part.bytes.data(), part.bytes.size(), options, pugi::encoding_utf8);
    if (!result) {
        throw std::runtime_error("DOCX part " + part.name + " is no valid XML: " + result.description());
    }
    // References the parser cannot hold (a character beyond Unicode, or none) are named before what it made of them.
    if (const std::optional<std::string> fault = first_fault_of_well_formedness(part.bytes, *document))
        throw std::runtime_error("DOCX part " + part.name + " is no valid XML: it holds " + *fault);
    if (const std::optional<char32_t> character = first_character_not_xml(*document)) {
        throw std::runtime_error("DOCX part " + part.name + " is no valid XML: it holds " +
                                 code_point_name(*character) + ", a character XML does not allow");
    }
    return document;
}

std::string_view prefix_of(std::string_view qualified_name) {
    const std::size_t colon = qualified_name.find(':');
    return colon == std::string_view::npos ? std::string_view() : qualified_name.substr(0, colon);
}

std::string_view local_name_of(std::string_view qualified_name) {
    const std::size_t colon = qualified_name.find(':');
    return colon == std::string_view::npos ? qualified_name : qualified_name.substr(colon + 1);
}

// The namespace of `element`'s name, as the nearest declaration of its prefix on it or above it gives it.
std::string_view namespace_of(pugi::xml_node element) {
    const std::string_view prefix = prefix_of(element.name());
    const std::string declaration = prefix.empty() ? "xmlns" : "xmlns:" + std::string(prefix);
    for (pugi::xml_node node = element; node.type() == pugi::node_element; node = node.parent()) {
        if (const pugi::xml_attribute declared = node.attribute(declaration.c_str()))
            return declared.value();
    }
    return {};
}

}  // namespace

std::string ascii_lower_case(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; });
    return text;
}

bool is_xml_part(const std::string& name) {
    const std::string lower = ascii_lower_case(name);
    return ends_with(lower, ".xml") || ends_with(lower, ".rels");
}

DocumentParts::DocumentParts(std::vector<PackagePart> parts) : parts_(std::move(parts)) {
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        const auto [kept, added] = position_without_case_.emplace(ascii_lower_case(parts_[i].name), i);
        if (!added) {
            // Readers take such names for one part, and a package may not hold them: which one they read is open.
            throw std::runtime_error("DOCX file holds two parts named " + parts_[kept->second].name + " and " +
                                     parts_[i].name + ", which readers take for one");
        }
    }
}

std::optional<std::size_t> DocumentParts::position(const std::string& name) const {
    if (const auto found = position_without_case_.find(ascii_lower_case(name)); found != position_without_case_.end())
        return found->second;
    return std::nullopt;
}

bool DocumentParts::contains(const std::string& name) const {
    return position(name).has_value();
}

std::vector<std::string> DocumentParts::names() const {
    std::vector<std::string> found;
    for (const PackagePart& part : parts_)
        found.push_back(part.name);
    return found;
}

pugi::xml_document& DocumentParts::xml(const std::string& name) {
    const std::optional<std::size_t> at = position(name);
    if (!at) {
        throw std::runtime_error("DOCX file has no part " + name);
    }
    // Kept under the stored name, whatever case the reference used, so that the part is parsed and written once.
    const PackagePart& part = parts_[*at];
    if (const auto found = parsed_.find(part.name); found != parsed_.end()) {
        return *found->second;
    }
    return *parsed_.emplace(part.name, parse_part(part, parse_options)).first->second;
}

const pugi::xml_document& DocumentParts::read(const std::string& name) {
    const std::optional<std::size_t> at = position(name);
    if (!at) {
        throw std::runtime_error("DOCX file has no part " + name);
    }
    const PackagePart& part = parts_[*at];
    if (const auto found = parsed_.find(part.name); found != parsed_.end())
        return *found->second;
    if (const auto found = read_.find(part.name); found != read_.end())
        return *found->second;
    return *read_.emplace(part.name, parse_part(part, copied_parse_options)).first->second;
}

void DocumentParts::add(std::string name, std::string bytes) {
    if (contains(name)) {
        throw std::logic_error("DOCX part " + name + " exists already");
    }
    position_without_case_.emplace(ascii_lower_case(name), parts_.size());
    parts_.push_back({std::move(name), std::move(bytes)});
}

std::vector<PackagePart> DocumentParts::written() const {
    std::vector<PackagePart> result = parts_;
    for (PackagePart& part : result) {
        if (const auto found = parsed_.find(part.name); found != parsed_.end()) {
            std::ostringstream stream;
            found->second->save(stream, "", pugi::format_raw, pugi::encoding_utf8);
            part.bytes = stream.str();
        } else if (is_xml_part(part.name) && !read_.count(part.name)) {
            // Copied as it is, so read with its comments and instructions too: a reader refuses all of it.
            parse_part(part, copied_parse_options);
        }
    }
    return result;
}

PackageRoot package_root(DocumentParts& parts, const std::string& name, std::string_view root, std::string_view entry) {
    return package_root(parts.xml(name), name, root, entry);
}

PackageRoot package_root(const pugi::xml_document& document, const std::string& name, std::string_view root,
                         std::string_view entry) {
    const pugi::xml_node element = document.document_element();
    const std::string_view qualified = element.name();
    const std::size_t colon = qualified.find(':');
    const std::string_view prefix =
        colon == std::string_view::npos ? std::string_view() : qualified.substr(0, colon + 1);
    if (qualified.substr(prefix.size()) != root)
        throw std::runtime_error("DOCX part " + name + " has no " + std::string(root) + " element at its root");
    return {element, std::string(prefix) + std::string(entry)};
}

std::vector<pugi::xml_node> package_entries(const PackageRoot& root, std::string_view local_name) {
    const std::string_view package_namespace = namespace_of(root.node);
    std::vector<pugi::xml_node> found;
    for (const pugi::xml_node child : root.node.children()) {
        if (child.type() == pugi::node_element && local_name_of(child.name()) == local_name &&
            namespace_of(child) == package_namespace)
            found.push_back(child);
    }
    return found;
}

std::string relationships_of(const std::string& part) {
    const std::string folder = folder_of(part);
    return folder + "_rels/" + part.substr(folder.size()) + ".rels";
}

std::string resolve_target(const std::string& part, const std::string& target) {
    if (!target.empty() && target.front() == '/') {
        return target.substr(1);
    }
    std::vector<std::string> steps;
    std::istringstream path(folder_of(part) + target);
    for (std::string step; std::getline(path, step, '/');) {
        if (step == "..") {
            if (!steps.empty()) {
                steps.pop_back();
            }
        } else if (!step.empty() && step != ".") {
            steps.push_back(step);
        }
    }
    std::string joined;
    for (const std::string& step : steps) {
        joined += (joined.empty() ? "" : "/") + step;
    }
    return joined;
}

std::vector<std::string> related_parts(DocumentParts& parts, const std::string& part, const std::string& type) {
    std::vector<std::string> found;
    const std::string rels = relationships_of(part);
    if (!parts.contains(rels)) {
        return found;
    }
    const PackageRoot relations = package_root(parts, rels, "Relationships", "Relationship");
    const std::string type_end = "/" + type;
    for (const pugi::xml_node relation : package_entries(relations, "Relationship")) {
        const std::string relation_type = relation.attribute("Type").value();
        if (!ends_with(relation_type, type_end)) {
            // Readers compare types with case: to them this is no part of the kind, and its text would stay as typed.
            if (ends_with(ascii_lower_case(relation_type), ascii_lower_case(type_end))) {
                throw std::runtime_error("DOCX part " + rels + " names its " + type + " " +
                                         relation.attribute("Target").value() + " by the type " + relation_type +
                                         ", which readers compare with case and do not take for a " + type);
            }
            continue;
        }
        // Such a part is read from elsewhere, if at all, and its placeholders could never be filled.
        if (std::string_view(relation.attribute("TargetMode").value()) == "External") {
            throw std::runtime_error("DOCX part " + rels + " names its " + type + " " +
                                     relation.attribute("Target").value() + " outside the package");
        }
        found.push_back(resolve_target(part, relation.attribute("Target").value()));
    }
    return found;
}

}  // namespace quorvex::docx
