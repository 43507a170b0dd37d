#pragma once
// The inline markup of report lines: tags from "<" to the next ">" with no blank or tab inside, of which the
// known ones switch bold, italic, underline and the pen colour, or enclose an edit field whose value the
// reader may change. "<<" and ">>" stand for one literal bracket each.
//
// The known tags and their ids are the report library's (qvx/report/markup_tags.h).

#include <QString>

#include "qvx/report/markup_tags.h"

namespace MarkupTag {
inline constexpr int bold = qvx::report::markup_tag::bold;
inline constexpr int italic = qvx::report::markup_tag::italic;
inline constexpr int underline = qvx::report::markup_tag::underline;
inline constexpr int editField = qvx::report::markup_tag::edit_field;
inline constexpr int red = qvx::report::markup_tag::red;
inline constexpr int green = qvx::report::markup_tag::green;
inline constexpr int blue = qvx::report::markup_tag::blue;
}  // namespace MarkupTag

/// The length of the tag starting at `text` ("<" to the next ">" inclusive, no blank or tab inside); 0 when it
/// is no tag, -1 when the character is not "<". The text ends at its first 0 unit.
int qvx_t_tagLen(const unsigned short* text);
/// The same for the tag at `position` of `text`.
int qvx_t_tagLen(const QString& text, int position);
/// The id of the tag of `length` units at `position`; 0 for a tag the suite does not know.
int qvx_t_tagId(const QString& text, int position, int length);
/// The text without the known tags, "<<" and ">>" as single brackets.
QString qvx_t_removeTags(const QString& text);
/// Markup that shows `text` as it stands: every "<" and ">" doubled. qvx_t_removeTags gives the text back.
QString qvx_t_literalMarkup(const QString& text);
/// Removes the tags in place; the same pointer.
unsigned short* qvx_t_removeTags(unsigned short* text);
/// The number of visible characters: known tags not counted, "<<" and ">>" as one.
int qvx_t_cleanedLen(const QString& text);
/// The index in the raw text after `visible` visible characters (the raw length when the text is shorter). A
/// character outside the basic plane counts two and is never split: where only its first half would fit, the index
/// is before it.
int qvx_t_nativePos(const QString& text, int visible);
/// The index at or before `at` where `text` can be cut without parting a character as the reader sees it: a letter
/// from its combining marks, an emoji from its skin tone or from the emoji joined to it, the two letters of a flag,
/// the two halves of a character outside the basic plane. `at` itself when it parts none; 0 when no place before it
/// does. The same rule as the report library's line cut.
int qvx_t_wholeCharacterCut(const QString& text, int at);
/// qvx_t_nativePos of at most `visible` visible characters, fewer where the cut would part a character as the
/// reader sees it: never inside a tag, and never inside a character of several parts.
int qvx_t_wholeNativePos(const QString& text, int visible);
