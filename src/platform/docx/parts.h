#pragma once
// The parts of an open document: raw bytes, and the XML parts parsed on first use.

#include <map>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "package.h"

namespace quorvex::docx {

/// The part that gives every other part its content type.
inline constexpr const char* content_types_part = "[Content_Types].xml";

/// `text` in ASCII lower case, as readers compare part names, extensions and content-type part names.
std::string ascii_lower_case(std::string text);

/// Whether part `name` holds XML, as readers tell by its extension (".xml" or ".rels" in any case).
bool is_xml_part(const std::string& name);

class DocumentParts {
  public:
    /// Throws std::runtime_error where two of `parts` have names that differ only in ASCII case.
    explicit DocumentParts(std::vector<PackagePart> parts);

    /// Whether a part is named `name`, or `name` but for ASCII case: readers find parts by their names without
    /// case, and a package may hold no two names that differ only in it.
    bool contains(const std::string& name) const;
    /// The names of the parts, as stored.
    std::vector<std::string> names() const;
    /// The parsed XML of part `name` (found as contains() finds it); throws std::runtime_error when there is no
    /// such part or it is no XML.
    pugi::xml_document& xml(const std::string& name);
    /// The XML of part `name` as it will be written, for reading only: what xml() parsed, else the part's bytes
    /// parsed on their own (with their comments and instructions), so that a part copied unread stays its bytes.
    /// Throws as xml() does, and where such a part is no XML a reader opens.
    const pugi::xml_document& read(const std::string& name);
    /// Adds a part with the given bytes (no part may have the name in any case).
    void add(std::string name, std::string bytes);
    /// Every part, with the XML parts written out again. Throws std::runtime_error where an XML part copied
    /// unread is no XML a reader opens.
    std::vector<PackagePart> written() const;

  private:
    /// The part named `name` but for ASCII case (a package holds at most one).
    std::optional<std::size_t> position(const std::string& name) const;

    std::vector<PackagePart> parts_;
    std::unordered_map<std::string, std::size_t> position_without_case_;  ///< by the name in ASCII lower case
    std::map<std::string, std::unique_ptr<pugi::xml_document>> parsed_;
    std::map<std::string, std::unique_ptr<pugi::xml_document>> read_;  ///< parts read but copied as they are
};

/// The root element of a package part (its content types or relationships) and the name its entries take there:
/// the part may give its namespace a prefix, as any XML may, and the entries then carry it too.
struct PackageRoot {
    pugi::xml_node node;
    std::string entry_name;  ///< `entry` with the root's prefix, if any
};

/// The root of the XML part `name`, whose local name must be `root`, with entries named `entry`. Throws
/// std::runtime_error naming the part where its root element is another.
PackageRoot package_root(DocumentParts& parts, const std::string& name, std::string_view root, std::string_view entry);
/// The same of `document`, the XML of part `name`, read only.
PackageRoot package_root(const pugi::xml_document& document, const std::string& name, std::string_view root,
                         std::string_view entry);

/// The entries of `root` named `local_name` in the root element's namespace, whatever prefix each of them gives
/// it: an entry may declare a prefix of its own, or use another that the root declares for the same namespace.
std::vector<pugi::xml_node> package_entries(const PackageRoot& root, std::string_view local_name);

/// The relationships part of `part`: "word/document.xml" has "word/_rels/document.xml.rels".
std::string relationships_of(const std::string& part);

/// The part that a relationship target names, seen from `part` ("header1.xml" from "word/document.xml" is
/// "word/header1.xml"; a target starting with "/" is from the package root).
std::string resolve_target(const std::string& part, const std::string& target);

/// The targets of `part`'s relationships whose type ends with "/" + `type`, as part names. Throws
/// std::runtime_error naming the relationships part where such a relationship's target is outside the package, or
/// its type ends so only in another case (readers would not take that part for one of its kind).
std::vector<std::string> related_parts(DocumentParts& parts, const std::string& part, const std::string& type);

}  // namespace quorvex::docx
