#pragma once
// The JSON text of help requests: the only thing the help program receives.
//
// A record is an object holding every field in declaration order, defaults included; a nested record is
// an object, an empty optional element `null`, a filled one an array of its one record. Strings are their
// bytes (UTF-8 expected): only the double quote, the backslash and bytes below 0x20 are escaped.
//
// Compact text has no white space at all. Indented text puts each field on a line of its own, indented by
// 4 blanks a level, ends a line that another field follows with a comma and a blank, and opens a filled
// element as "[{" on its key's line. Neither form has a line break before or after the document.

#include <qvx/help/help_requests.h>

#include <iosfwd>
#include <string>

namespace qvx::help {

/// The JSON text of a message to a running help program.
std::string to_json(const HelpBrowserRpc& message, bool pretty);

/// The JSON text of a request, as stored in a request file (before its line breaks become CR LF).
std::string to_json(const OpenDocumentRequest& request, bool pretty);

/// Writes the JSON text of a request to `stream`, without any width left on it.
void write_json(std::ostream& stream, const OpenDocumentRequest& request, bool pretty);

}  // namespace qvx::help
