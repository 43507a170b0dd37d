#pragma once
// Cutting the fields of a steel-list record, shared by the files of the reader.

#include <QString>
#include <algorithm>

#include "qvx/t/markup.h"
#include "qvx/t/user_dialogs.h"
#include "reader/numbers.h"
#include "reader/tokens.h"
#include "reader/value_limits.h"
#include "settings/string_table.h"

namespace kolt::fields {

inline QString token(QString& fields) { return getNextToken(fields); }
/// The next field as a decimal number; throws when characters go on past its number ("6,25").
inline float decimal(QString& fields) { return static_cast<float>(decimalOf(getNextToken(fields))); }

/// Raises `width` to the columns `text` takes on the page.
inline void widen(int& width, const QString& text) { width = std::max(width, qvx_t_cleanedLen(text)); }

inline QString withoutLeadingBlanks(QString text) {
    int count = 0;
    while (count < text.size() && text[count] == u' ') ++count;
    return text.mid(count);
}

inline QString withoutTrailingBlanks(QString text) {
    while (text.endsWith(u' ')) text.chop(1);
    return text;
}

/// Shows string `number` of the module's texts with `tail` behind it. The tail names a list's texts and paths, so its
/// control characters are blanks, as they are in every message that names a text (`koltMessage`).
inline void showMessage(int number, const QString& tail = QString()) {
    qvx_t_userDialogs().message(koltString(number) + controlsAsBlanks(tail), QVX_T_UserDialogs::Ok);
}

/// Text limits of the records.
inline constexpr int markLimit = 19;

/// The messages of both readers of a list, by their string numbers.
inline constexpr int fileNotFound = 234;
inline constexpr int notASteelList = 240;
inline constexpr int markCutAtNul = 329;
inline constexpr int wordCutAtNul = 220;
inline constexpr int lineCutAtCarriageReturn = 155;
inline constexpr int fileLineCutAtCarriageReturn = 167;
inline constexpr int keyWithControl = 156;

/// Names the position `mark` of line `lineNumber`, whose mark in the file went on past a NUL where it was cut, so
/// that two marks that differ only behind it are seen to become one position.
inline void nameMarkCutAtNul(const QString& mark, int lineNumber) {
    // One arg() for both, so that a "%2" in the mark is not filled in with the line number.
    qvx_t_userDialogs().message(koltMessage(markCutAtNul, mark, QString::number(lineNumber)), QVX_T_UserDialogs::Ok);
}

/// Names the token at `index` of the fields `fields` of line `lineNumber` where it goes on past a NUL that cuts it,
/// as a grade, mesh type or segment name that differs from another only behind it would be read as the same.
inline void nameWordCutAtNul(const QString& fields, int index, int lineNumber) {
    if (const std::optional<QString> word = tokenCutAtNul(fields, index))
        qvx_t_userDialogs().message(koltMessage(wordCutAtNul, QString::number(lineNumber), *word),
                                    QVX_T_UserDialogs::Ok);
}

/// The start of `cut`, what a carriage return cut off a line, as a message shows it: a file whose lines end in CR
/// alone is cut whole after its first line.
inline QString shownCut(const QString& cut) {
    constexpr int shownCharacters = 60;
    return cut.size() > shownCharacters ? cut.left(shownCharacters) + QChar(0x2026) : cut;
}

/// Names line `lineNumber`, which a carriage return inside it ended before `cut`, where `cut` holds text: a line
/// "P 1 2 12 3" CR "P 2 2 12 3" lost bar 2 without a word. In a file whose lines end in CR alone all that follows the
/// first line is cut: the message shows the start of it.
inline void nameLineCutAtCarriageReturn(const QString& cut, int lineNumber) {
    if (cut.isEmpty())
        return;
    qvx_t_userDialogs().message(koltMessage(lineCutAtCarriageReturn, QString::number(lineNumber), shownCut(cut)),
                                QVX_T_UserDialogs::Ok);
}

/// Names line `lineNumber` of the file `file`, which a carriage return inside it ended before `cut`, where `cut`
/// holds text; for files that are not the list, whose lines the message would not tell apart from the list's.
inline void nameLineCutAtCarriageReturn(const QString& cut, int lineNumber, const QString& file) {
    if (cut.isEmpty())
        return;
    qvx_t_userDialogs().message(
        koltMessage(fileLineCutAtCarriageReturn, QString::number(lineNumber), file, shownCut(cut)),
        QVX_T_UserDialogs::Ok);
}

/// Names line `line` of number `lineNumber`, whose key `key` no record has, where a control character in it is what
/// makes it none: "P" and a byte 0x1A before the blank lost the bar without a word. A line of nothing but control
/// characters and blanks, as the 0x1A that ends DOS files, loses nothing; nor do other keys no record has.
inline void nameKeyWithControl(const QString& key, const QString& line, int lineNumber) {
    const auto readable = [](QChar c) { return !isControlCharacter(c) && !c.isSpace(); };
    if (std::any_of(key.begin(), key.end(), isControlCharacter) && std::any_of(line.begin(), line.end(), readable))
        qvx_t_userDialogs().message(koltMessage(keyWithControl, QString::number(lineNumber), key),
                                    QVX_T_UserDialogs::Ok);
}

}  // namespace kolt::fields
