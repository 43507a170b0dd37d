#pragma once
// Views of 16-bit, 8-bit and Qt texts as one kind of unit sequence, for the string and file-name helpers.

#include <qvx/qt/wide_string.h>

#include <span>
#include <vector>

namespace qvx::qt::strings {

using Unit = qvx_qt_wchar;
/// The characters of a text, without its terminator.
using Text = std::span<const Unit>;

/// The units before the terminator; empty for null.
Text view(const Unit* text);
Text view(const QString& text);
/// An 8-bit text read as Latin-1; empty for null.
std::vector<Unit> latin1(const char* text);

int fold_lower(int character);
int fold_upper(int character);

/// Writes `text` into `dest` as far as size - 1 characters go, and the terminator. Nothing for size < 1.
void write(Unit* dest, int size, Text text);

}  // namespace qvx::qt::strings
