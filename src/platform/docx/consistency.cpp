#include "consistency.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace quorvex::docx {
namespace {

constexpr std::string_view relationships_folder = "_rels/";
constexpr std::string_view relationships_extension = ".rels";
// Attributes in these namespaces (r:id, r:embed, ...) name a relationship of their part by its id.
constexpr std::string_view relationship_reference_namespaces[] = {
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
    "http://purl.oclc.org/ooxml/officeDocument/relationships",
};

bool starts_with_ignoring_case(const std::string& text, std::string_view start) {
    return text.size() >= start.size() && ascii_lower_case(text.substr(0, start.size())) == start;
}

bool ends_with_ignoring_case(const std::string& text, std::string_view end) {
    return text.size() >= end.size() && ascii_lower_case(text.substr(text.size() - end.size())) == end;
}

// The part whose relationships `rels` holds ("word/document.xml" for "word/_rels/document.xml.rels", "" for the
// package's own "_rels/.rels"); nothing where `rels` is no relationships part.
std::optional<std::string> source_of_relationships(const std::string& rels) {
    const std::size_t slash = rels.rfind('/');
    const std::size_t file_at = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t folder_at = file_at < relationships_folder.size() ? 0 : file_at - relationships_folder.size();
    if (file_at < relationships_folder.size() ||
        !starts_with_ignoring_case(rels.substr(folder_at), relationships_folder) ||
        !ends_with_ignoring_case(rels, relationships_extension) ||
        rels.size() < file_at + relationships_extension.size())
        return std::nullopt;
    return rels.substr(0, folder_at) + rels.substr(file_at, rels.size() - file_at - relationships_extension.size());
}

std::string extension_of(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return ascii_lower_case(name.substr(dot + 1));
}

// The content type of each part as readers find it: the override for its name, else the default for its extension.
class ContentTypes {
  public:
    explicit ContentTypes(DocumentParts& parts) {
        const PackageRoot types = package_root(parts.read(content_types_part), content_types_part, "Types", "Default");
        // Readers take one entry or the other where two name one extension or part: such a package has no one reading.
        for (const pugi::xml_node entry : package_entries(types, "Default")) {
            const std::string extension = entry.attribute("Extension").value();
            if (!defaults_.emplace(ascii_lower_case(extension), entry.attribute("ContentType").value()).second)
                throw std::runtime_error("DOCX part " + std::string(content_types_part) + " gives the extension " +
                                         extension + " two content types");
        }
        // An override names the part whose name follows its "/", as written: readers resolve neither its escapes
        // nor its dot segments, and one without "/" names no part to them.
        for (const pugi::xml_node entry : package_entries(types, "Override")) {
            const std::string_view name = entry.attribute("PartName").value();
            if (name.substr(0, 1) != "/")
                continue;
            const std::string part(name.substr(1));
            if (!overrides_.emplace(ascii_lower_case(part), entry.attribute("ContentType").value()).second)
                throw std::runtime_error("DOCX part " + std::string(content_types_part) + " gives the part " + part +
                                         " two content types");
        }
    }

    /// The content type of part `name`; nothing where the package gives it none.
    std::optional<std::string> of(const std::string& name) const {
        if (const auto found = overrides_.find(ascii_lower_case(name)); found != overrides_.end())
            return found->second;
        const std::string extension = extension_of(name);
        if (const auto found = defaults_.find(extension); !extension.empty() && found != defaults_.end())
            return found->second;
        return std::nullopt;
    }

  private:
    std::unordered_map<std::string, std::string> defaults_;   ///< by the extension in ASCII lower case
    std::unordered_map<std::string, std::string> overrides_;  ///< by the part name in ASCII lower case
};

constexpr std::string_view wordprocessing_types = "application/vnd.openxmlformats-officedocument.wordprocessingml.";
// The content types a reader takes a main document in: a document or a template, with or without macros.
constexpr std::string_view main_document_types[] = {
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml",
    "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml",
    "application/vnd.ms-word.document.macroEnabled.main+xml",
    "application/vnd.ms-word.template.macroEnabledTemplate.main+xml",
};
// The parts of the main document that readers take for a header or footer only under the type of that kind.
constexpr const char* typed_page_kinds[] = {"header", "footer"};

// Content types, like MIME types, are compared without ASCII case.
bool is_one_of(const std::string& type, std::span<const std::string_view> wanted) {
    const std::string lower = ascii_lower_case(type);
    return std::any_of(wanted.begin(), wanted.end(),
                       [&](std::string_view one) { return lower == ascii_lower_case(std::string(one)); });
}

void check_type_of_kind(const ContentTypes& types, const std::string& part, const std::string& kind,
                        std::span<const std::string_view> wanted) {
    const std::string type = types.of(part).value_or("");
    if (!is_one_of(type, wanted)) {
        throw std::runtime_error("DOCX part " + part + " has the content type " + type + " in " + content_types_part +
                                 ", which readers do not take for a " + kind);
    }
}

// Throws where the main document, a header or a footer has the content type of no part of its kind: readers
// refuse such a main document, and a header given "application/xml" is none to some of them.
void check_kinds(DocumentParts& parts, const ContentTypes& types) {
    for (const std::string& main : related_parts(parts, "", "officeDocument")) {
        check_type_of_kind(types, main, "main document", main_document_types);
        for (const char* kind : typed_page_kinds) {
            const std::string type = std::string(wordprocessing_types) + kind + "+xml";
            const std::string_view wanted[] = {type};
            for (const std::string& page : related_parts(parts, main, kind))
                check_type_of_kind(types, page, kind, wanted);
        }
    }
}

void check_content_types(DocumentParts& parts) {
    const ContentTypes types(parts);
    for (const std::string& name : parts.names()) {
        if (ascii_lower_case(name) != ascii_lower_case(content_types_part) && !types.of(name))
            throw std::runtime_error("DOCX part " + name + " has no content type in " + content_types_part);
    }
    check_kinds(parts, types);
}

// The ids of `rels`'s relationships. Throws where two share one, since readers disagree on which a reference
// means, or a target inside the package, seen from `source`, is no part: readers refuse such a package.
std::unordered_set<std::string> checked_relationships(DocumentParts& parts, const std::string& rels,
                                                      const std::string& source) {
    const PackageRoot relations = package_root(parts.read(rels), rels, "Relationships", "Relationship");
    std::unordered_set<std::string> ids;
    for (const pugi::xml_node relation : package_entries(relations, "Relationship")) {
        const std::string id = relation.attribute("Id").value();
        if (!ids.insert(id).second)
            throw std::runtime_error("DOCX part " + rels + " gives two relationships the id " + id);
        if (std::string_view(relation.attribute("TargetMode").value()) == "External")
            continue;
        const std::string target = relation.attribute("Target").value();
        if (!parts.contains(resolve_target(source, target))) {
            throw std::runtime_error("DOCX part " + rels + " names the part " + target + " (" +
                                     relation.attribute("Type").value() + "), which the package does not hold");
        }
    }
    return ids;
}

// The prefixes bound to a relationship-reference namespace on `element`, given those bound above it.
std::shared_ptr<const std::vector<std::string>> reference_prefixes(
    pugi::xml_node element, std::shared_ptr<const std::vector<std::string>> above) {
    constexpr std::string_view declaration = "xmlns:";
    std::shared_ptr<std::vector<std::string>> changed;
    for (const pugi::xml_attribute attribute : element.attributes()) {
        const std::string_view name = attribute.name();
        if (name.substr(0, declaration.size()) != declaration)
            continue;
        if (!changed)
            changed = std::make_shared<std::vector<std::string>>(*above);
        const std::string prefix(name.substr(declaration.size()));
        std::erase(*changed, prefix);
        for (const std::string_view uri : relationship_reference_namespaces) {
            if (attribute.value() == uri)
                changed->push_back(prefix);
        }
    }
    return changed ? changed : above;
}

// Throws naming `part` where one of its attributes names a relationship that `ids` does not hold: readers refuse
// a header reference to no header, and the like.
void check_relationship_references(const pugi::xml_document& document, const std::string& part,
                                   const std::unordered_set<std::string>& ids) {
    struct Pending {
        pugi::xml_node element;
        std::shared_ptr<const std::vector<std::string>> prefixes;
    };
    std::vector<Pending> pending{{document.document_element(), std::make_shared<const std::vector<std::string>>()}};
    while (!pending.empty()) {
        const Pending next = std::move(pending.back());
        pending.pop_back();
        const auto prefixes = reference_prefixes(next.element, next.prefixes);
        for (const pugi::xml_attribute attribute : next.element.attributes()) {
            const std::string_view name = attribute.name();
            const std::size_t colon = name.find(':');
            const std::string_view value = attribute.value();
            if (colon == std::string_view::npos || value.empty() || ids.count(std::string(value)))
                continue;
            const std::string prefix(name.substr(0, colon));
            if (std::find(prefixes->begin(), prefixes->end(), prefix) != prefixes->end()) {
                throw std::runtime_error("DOCX part " + part + " refers to the relationship " + std::string(value) +
                                         " in its attribute " + std::string(name) + ", which " +
                                         relationships_of(part) + " does not hold");
            }
        }
        for (const pugi::xml_node child : next.element.children()) {
            if (child.type() == pugi::node_element)
                pending.push_back({child, prefixes});
        }
    }
}

void check_relationships(DocumentParts& parts) {
    for (const std::string& name : parts.names()) {
        if (const std::optional<std::string> source = source_of_relationships(name)) {
            // Relationships of a part that is not there are read by no one.
            if (source->empty() || parts.contains(*source))
                checked_relationships(parts, name, *source);
        } else if (is_xml_part(name) && ascii_lower_case(name) != ascii_lower_case(content_types_part)) {
            const std::string rels = relationships_of(name);
            const std::unordered_set<std::string> ids =
                parts.contains(rels) ? checked_relationships(parts, rels, name) : std::unordered_set<std::string>();
            check_relationship_references(parts.read(name), name, ids);
        }
    }
}

}  // namespace

void check_package_consistency(DocumentParts& parts) {
    check_content_types(parts);
    check_relationships(parts);
}

}  // namespace quorvex::docx
