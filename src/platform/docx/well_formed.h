#pragma once
// What the XML parser takes and every other reader refuses.

#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace quorvex::docx {

/// Why `bytes`, which `document` was parsed from, is no well-formed XML where the parser took it: a "&" that begins
/// no reference XML knows ("&nbsp;", a bare "&"), a reference to no character or one beyond Unicode, a "<" inside an
/// attribute value, "--" inside a comment, "]]>" outside a CDATA section, an XML declaration not at the start, an
/// attribute given twice (also as one name in one namespace), a namespace prefix declared nowhere or to no
/// namespace, the reserved prefixes declared otherwise, a name namespaces do not allow, an XML declaration not
/// well-formed or naming an encoding that does not read the part's UTF-8 as it stands, a CDATA section outside the
/// root element, a document type after its start, twice or not well-formed, or other than one root element with only
/// blanks beside it.
/// Nothing where none of those is found. References inside comments, CDATA, instructions and the document type are
/// text there and are not looked at.
std::optional<std::string> first_fault_of_well_formedness(std::string_view bytes, const pugi::xml_document& document);

}  // namespace quorvex::docx
