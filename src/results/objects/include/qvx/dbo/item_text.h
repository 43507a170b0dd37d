#pragma once

// The displayed text of an item or column name, from a text with catalogue codes or a plain text with
// language sections.

#include <QString>

namespace qvx::dbo {

/// The name in `language` (0 German, any other English; negative counts as 1).
///
/// A `coded` text of 3 or more characters has its codes replaced by catalogue texts: a code is "@" and a
/// three-character key ("@30T", catalogue variant 1), or "@", a variant digit and the key ("@330T") when the
/// text's first code is followed by a fourth character that is a digit or a capital; a text of exactly three
/// characters without "@" is itself a key. A code whose variant is no digit ends the text there. When every
/// code is found, the trimmed text is the answer; a code the catalogue lacks fails the whole text.
///
/// Otherwise the `plain` text: the section behind "|0:" (German) or "|1:" (English) up to the next marker,
/// the English section (or the whole text) when the wanted one is missing, the whole text without markers.
QString item_text(int language, const QString& coded, const QString& plain);

}  // namespace qvx::dbo
