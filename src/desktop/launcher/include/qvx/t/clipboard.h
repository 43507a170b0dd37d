#pragma once
// The report pictures that the programs put on the clipboard.

#include <QString>

/// The clipboard format of a report picture: local 8-bit text, the picture's file, a line feed and the project
/// file.
inline constexpr const char* qvx_t_rpq_clipboard_format = "Quorvex_RPQ";

/// Takes a report picture from the clipboard. True when its data hold the format "Quorvex_RPQ" with a line feed:
/// `graphicFile` is then the text before the first line feed, `projectFile` the text after it, and
/// `supplement` the clipboard's plain text when it has one (else it is left as it was). False, and nothing
/// changed, otherwise, also without a clipboard.
bool RpqPasteFromClipboard(QString& graphicFile, QString& projectFile, QString& supplement);
