#pragma once
// Telling a text in UTF-8 from one in a single-byte encoding, where nothing names its encoding.

#include <QString>

#include <optional>

class QByteArray;

/// How `bytes` read as UTF-8: wholly, or but for the one to three bytes at their end that begin a character and end
/// before it does, as a file still being written or cut short may end.
struct QVX_QT_Utf8Text {
    QString text;  ///< the whole characters, the cut one left out
    int cut = 0;   ///< the bytes of the cut character at the end, 0 where every character is whole
};

/// `bytes` as UTF-8 where they are whole UTF-8, or are so but for a character cut at their end after a character
/// beyond ASCII; nothing where they are no UTF-8, as a text in Latin-1 with letters above 127 practically never is.
/// ASCII with one high byte at its end is nothing too: it is a single-byte text as likely as a cut one.
std::optional<QVX_QT_Utf8Text> qvx_qt_utf8Text(const QByteArray& bytes);
