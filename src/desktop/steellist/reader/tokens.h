#pragma once
// The small text operations that the steel-list reader, the settings and the printed lists share.

#include <QString>
#include <QStringList>
#include <optional>

namespace kolt {

/// Cuts the next token off the front of `line` and returns it. Leading blanks go first. A token in single or
/// double quotes runs to the next equal quote, keeps its leading blanks and loses its trailing ones, and the
/// line goes on right behind the closing quote; without a closing quote the token is empty and the line keeps
/// what follows the opening quote. Any other token runs to the next blank, and the blanks behind it are cut
/// off the line too. A blank or empty line gives an empty token.
QString getNextToken(QString& line);

/// As getNextToken(), but a token in quotes keeps its trailing blanks as well: a name written in quotes comes back
/// as it stands, "Plan A " as "Plan A ".
QString getNextQuotedName(QString& line);

/// Whether getNextToken() would cut the next token of `line` at a NUL that characters follow in it: a token ends
/// at its first NUL, so that "a" NUL "b" and "a" NUL "c" both read as "a".
bool nextTokenCutAtNul(QString line);

/// The token at `index` (from 0) of `line` as getNextToken() reads it, where it cuts that token at a NUL that
/// characters follow in it; none for a token read whole.
std::optional<QString> tokenCutAtNul(QString line, int index);

/// A length, or a multiple marked with "D": the text becomes upper case; its first "D" becomes a blank and
/// negates the value. The value is the decimal number at the start of the text (0 when none), so "12D" and
/// "d12" give -12 and "12" gives 12; throws `UnusableValue` when characters go on past the number ("12,5").
float ParseLengthOrMultiple(QString& text);

/// The first character of `text`, both halves of one beyond the basic plane; empty for an empty text.
QString firstCharacter(const QString& text);

/// Whether `character` is a control character: one of C0, DEL or C1. The files the list writes hold none as it
/// stands: a line break would start another line or DXF group, a NUL ends a text for many readers, a SUB a DOS file.
bool isControlCharacter(QChar character);

/// `text` with each control character a blank, as the bending file, the drawing and the text lists write it.
QString controlsAsBlanks(QString text);

/// Replaces the drawing codes "%%c" and "%%C" by the diameter sign "Ø".
void replaceDiameterCode(QString& text);

/// Whether version `b` is at least version `a`. Both are read as whole numbers of their leading digits once
/// "." and "-" are removed, so "18.2-1" is 1821, "18.10-1" is 18101 and "33.1-1" is 3311.
bool IsVersionAtLeast(const QString& a, const QString& b);

/// Whether mark `a` sorts before mark `b`: marks that both carry `prefix` and `suffix` (not both empty) by
/// what stands between, numerically when `numeric` is set and both start with a digit; other marks with
/// digits before letters, then by their first differing parts, a number part by its value ("P2" before
/// "P10"). A number part with a leading zero is compared as text, so "B03" sorts before "B3". Equal marks
/// give false.
bool comparePositionMarks(const QString& a, const QString& b, const QString& prefix, const QString& suffix,
                          bool numeric);

/// The parts of `text` between ";", in order; runs of ";" count as one, so no part is empty.
QStringList SplitAtSemicolons(const QString& text);

}  // namespace kolt
