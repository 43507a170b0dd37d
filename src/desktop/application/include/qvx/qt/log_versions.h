#pragma once
// The versions that the calculation programs state in their HTML descriptions and error files. The readers
// scan plain text and never fail: what cannot be read gives the translated "not available".

#include <QFile>
#include <QString>
#include <QStringList>

/// The version that the description (or, with the suffix "err", the error file) `file` states. The file is
/// given closed and left closed. The version is the meta line `name="version"` behind a `name="release"` one,
/// else the first dotted number of the first cell in the fourth row of a table. With `processEvents` the
/// application handles its events before each line; a release found is stored through `release`. A file that
/// is there but is no regular file (a named pipe, a folder) states none and is not opened.
QString qvx_qt_getLogVersion(QFile* file, bool processEvents, QString* release);
/// The version of an error file: the line whose first word after a 4-character record prefix is "VERSION";
/// its code 180023 is "18.00", 1800023 "18.00.0".
QString qvx_qt_getErrVersion(QFile* file);
/// Cuts the version out of the trimmed text of a version cell, in place: the number around the first "."
/// (else ",") outside markup, up to a tab. True when there is one (then `file`, if given, is closed); false
/// clears `accumulator` and `cellComplete`.
bool qvx_qt_getCellVersion(QString& cellText, QString& accumulator, bool& cellComplete, QFile* file);
/// The version files of the product family in `folder`: "pelmark.*", "zentrak.*", "brenvik.*", "dovant.*" and
/// "zentrak-x.*" whose last suffix begins with two digits, without folder, in the folder's order.
QStringList qvx_qt_getVersionFileNames(const QString& folder);
