#pragma once
// Dates, times, numbers and file facts as the desktop programs print them.

#include <QString>
#include <cstdint>

class QVX_T_String;

/// Today's date in the locale's short format.
QString DatumStr();
/// The current time in the locale's short format.
QString ZeitStr();
/// The number in decimal with "." between groups of three digits: 1234567 gives "1.234.567".
QString LongNumberStr(std::uint64_t number);
/// Blocks the calling thread for the given milliseconds.
void qvx_t_sleep(int milliseconds);

/// The date (time) of the file's last change in the locale's short format; empty for a missing file.
QString GetFileDateStr(const QString& file);
QString GetFileTimeStr(const QString& file);

/// Whether the name is a PDF help file (".pdf"), a compiled help file (".chm") or an HTML file (".htm",
/// ".html"), by its extension in any letter case.
bool IsPdfHlpFile(const QVX_T_String& name);
bool IsChmHlpFile(const QVX_T_String& name);
bool IsHtmlFile(const QVX_T_String& name);

/// The Windows attribute "read-only", the only one that qvx_t_setFileAttributes sets.
constexpr unsigned int QVX_T_ReadOnlyAttribute = 0x1;
/// Makes the file read-only (no write permission for anyone) with the read-only attribute, else writable by its
/// owner; false when the file does not exist or its permissions cannot be changed. Only a regular file is changed:
/// a name that is a link (its target too), a folder or another kind of entry is left as it is, false.
bool qvx_t_setFileAttributes(const unsigned short* file, unsigned int attributes);
/// Whether the file exists and its owner may not write it.
bool qvx_t_isReadOnly(const QString& file);
