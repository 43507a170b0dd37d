#pragma once
// The scripts that drive the pdf.js viewer application, and how their answers are logged.

#include <QVariant>
#include <string>
#include <string_view>

namespace qvx::qt5::viewer_scripts {

/// Opens the document at `document_url` and sets `g_is_ready` once it has opened or failed to.
std::string open(std::string_view document_url);
std::string page(int page);
std::string destination(std::string_view destination);
std::string last_page();
std::string next_page();
std::string previous_page();
/// Answers true once the document of the last open script is ready.
std::string ready_check();

/// Runs before the viewer's own start on every page load: no sample document, and fonts are not compiled
/// into script functions.
std::string viewer_options();

/// `text` as the content of a double-quoted script literal.
std::string quoted(std::string_view text);

/// The log form of a script's answer: "(null/invalid)", 1 or 0, {'key' : value...} for a map, or
/// "(unhandled:<type number>)".
std::string result_text(const QVariant& answer);

}  // namespace qvx::qt5::viewer_scripts
