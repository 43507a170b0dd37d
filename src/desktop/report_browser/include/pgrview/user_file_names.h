#pragma once
// How the report browser reads the names of the files it opens and writes.

#include <qvx/qt/file_names.h>

/// The browser's file names are the user's, given on this system: a "\" in them is a character of the name, not
/// a separator.
inline constexpr QVX_QT_Backslash as_written = QVX_QT_Backslash::character;
