#pragma once
// How the report browser reads the names of the files it opens and writes.

#include <qvx/qt/file_names.h>

#include <QFileInfo>
#include <QStringList>

/// The browser's file names are the user's, given on this system: a "\" in them is a character of the name, not
/// a separator.
inline constexpr QVX_QT_Backslash as_written = QVX_QT_Backslash::character;

/// A file for a started program, as one argument that names it as the user did: the program starters read a "\"
/// of the documents they are given as a folder separator.
inline QStringList fileArgument(const QString& file) {
    return {QFileInfo(file).absoluteFilePath()};
}
