#pragma once
// File names as Qt texts and as 16-bit buffers (see wide_string.h).
//
// The separator is "/". A "\" in a name, as stored by Windows programs, is read as "/" on entry, so stored
// paths still split; results use "/". There are no drive letters. An extension is the text behind the last
// "." of the name part. A pseudo extension is a tag of "_" and a few characters at the end of the base name,
// in front of the extension: in "model_abc.dat" it is "_abc", of length 4. A file name list is a text of
// names separated by blanks, where a name in double quotes may hold blanks; a quote that is not closed runs
// to the end. Where a 16-bit function copies into a destination of `size` units, it writes at most size - 1
// characters and the terminator. Wild cards are "*" (any run of characters) and "?" (one), matched with
// letter case; nothing else is special.

#include <qvx/qt/wide_string.h>

#include <QString>
#include <functional>

/// How a "\\" of a name is read: as "/" where a Windows program stored the name (the default), as a character
/// of its own where the user gave the name on this system.
enum class QVX_QT_Backslash { separator, character };
/// The reading for a name the user gave on this system: a "\\" in it is a character of the name.
inline constexpr QVX_QT_Backslash qvx_qt_as_written = QVX_QT_Backslash::character;
/// The reading for a name that a Windows program may have stored: a "\\" is a character of the name where the name
/// as written names an existing file, else it is read as "/".
QVX_QT_Backslash qvx_qt_backslashOf(const QString& name);

// Splitting and rebuilding

/// The folder part ("" for a bare name), with or without a trailing "/".
QString qvx_qt_splitPathName(const QString& path, bool with_separator);
/// In place: cuts behind the last separator, keeping it when asked and it is not the first character; a
/// name without separator becomes empty. Null for a null or empty text.
qvx_qt_wchar* qvx_qt_splitPathName(qvx_qt_wchar* path, bool with_separator);
/// The same part copied into `dest`. Null for a null or empty source.
qvx_qt_wchar* qvx_qt_splitPathName(const qvx_qt_wchar* path, qvx_qt_wchar* dest, int size, bool with_separator);

QString qvx_qt_splitFileName(const QString& path);
/// The name behind the last separator, inside `path`; null for a null or empty text.
const qvx_qt_wchar* qvx_qt_splitFileName(const qvx_qt_wchar* path);
qvx_qt_wchar* qvx_qt_splitFileName(const qvx_qt_wchar* path, qvx_qt_wchar* dest, int size);

/// The name without folder and last extension; a "\\" is read as `backslash` says.
QString qvx_qt_splitBaseName(const QString& path, QVX_QT_Backslash backslash = QVX_QT_Backslash::separator);
qvx_qt_wchar* qvx_qt_splitBaseName(qvx_qt_wchar* path);
qvx_qt_wchar* qvx_qt_splitBaseName(const qvx_qt_wchar* path, qvx_qt_wchar* dest, int size);

/// The extension, with its "." when asked ("." alone for a name without one).
QString qvx_qt_splitFileExt(const QString& path, bool with_dot);
/// The extension inside `path`, at its "." when asked; the terminator when there is none (a "." that
/// begins the name starts no extension).
const qvx_qt_wchar* qvx_qt_splitFileExt(const qvx_qt_wchar* path, bool with_dot);
qvx_qt_wchar* qvx_qt_splitFileExt(const qvx_qt_wchar* path, qvx_qt_wchar* dest, int size, bool with_dot);

/// Replaces the extension; an empty one removes it with its dot. The new one gets a "." unless it has one.
QString qvx_qt_changeExtension(const QString& path, const QString& extension,
                               QVX_QT_Backslash backslash = QVX_QT_Backslash::separator);
qvx_qt_wchar* qvx_qt_changeExtension(qvx_qt_wchar* path, int size, const qvx_qt_wchar* extension);
qvx_qt_wchar* qvx_qt_changeExtension(qvx_qt_wchar* path, int size, const char* extension);

/// With the flag, appends "/" unless the text ends with one; without, removes one trailing "/". A text of
/// one separator and an empty text stay as they are.
QString qvx_qt_backSlash(const QString& path, bool with_separator);
/// In place; the buffer must have room for one more character.
qvx_qt_wchar* qvx_qt_backSlash(qvx_qt_wchar* path, bool with_separator);

/// Turns every "\" into "/".
qvx_qt_wchar* qvx_qt_convertSeparators(qvx_qt_wchar* path);

/// The absolute path; an empty path stays empty.
QString qvx_qt_fullPath(const QString& path, QVX_QT_Backslash backslash = QVX_QT_Backslash::separator);

/// A ";"-separated folder list without empty entries, trailing separators and repeated folders.
QString qvx_qt_stripPath(const QString& paths);
qvx_qt_wchar* qvx_qt_stripPath(qvx_qt_wchar* paths);

/// The name as the text of a menu entry or a button, which would take a single "&" for the mark of its key and a
/// tab for the start of its shortcut: each "&" is doubled, and a tab or a line break shows as a blank.
QString qvx_qt_entryText(const QString& name);

/// The name as the text of a tip, which would take a text that looks like markup (a file named "<b>a</b>.beam") for
/// rich text: such a text becomes rich text that shows it as it stands, blanks and line breaks included; any other
/// text stays as it is.
QString qvx_qt_tipText(const QString& name);

/// The name as rich text that shows it as it stands, blanks and line breaks included, for a place that always
/// takes its text for markup.
QString qvx_qt_richTextAsWritten(const QString& name);

/// The same inside a line of rich text, between other rich text, without a paragraph of its own.
QString qvx_qt_inlineRichTextAsWritten(const QString& text);

/// The name as the text of a window title, which would take "[*]" for the place of its modified mark and drop it:
/// each "[*]" is written "[*][*]", which the title shows as "[*]".
QString qvx_qt_titleText(const QString& name);
/// The name that a title written by `qvx_qt_titleText` shows: each "[*][*]" read as "[*]".
QString qvx_qt_titleName(const QString& title);

/// The path shortened to at most `maximum` characters for display, with "..." for the folders left out; each "\" is
/// read as `backslash` says.
QString qvx_qt_abbreviateName(const QString& path, int maximum,
                              QVX_QT_Backslash backslash = QVX_QT_Backslash::separator);
qvx_qt_wchar* qvx_qt_abbreviateName(qvx_qt_wchar* path, int maximum);

// Pseudo extensions

/// The pseudo extension of the name, or empty; a `length` above 0 must match its length.
QString qvx_qt_splitPseudoExtension(const QString& path, int length);
/// Copies the pseudo extension of exactly `length` characters into `dest`; its length, or 0.
int qvx_qt_splitPseudoExtension(const qvx_qt_wchar* path, int size, qvx_qt_wchar* dest, int length);

/// Inserts "_" (unless given) and the pseudo extension in front of the extension.
QString qvx_qt_insertPseudoExtension(const QString& path, const QString& pseudo, int length,
                                     QVX_QT_Backslash backslash = QVX_QT_Backslash::separator);
/// A non-empty `pseudo` must begin with "_" and have `length` characters, and the name must have an
/// extension; an empty one removes a pseudo extension of "_" and three characters.
qvx_qt_wchar* qvx_qt_insertPseudoExtension(qvx_qt_wchar* path, int size, const qvx_qt_wchar* pseudo, int length);
qvx_qt_wchar* qvx_qt_insertPseudoExtension(qvx_qt_wchar* path, int size, const char* pseudo, int length);

/// Replaces the pseudo extension (found as by qvx_qt_splitPseudoExtension) by `pseudo`.
QString qvx_qt_changePseudoExtension(const QString& path, const QString& pseudo, int length);
qvx_qt_wchar* qvx_qt_changePseudoExtension(qvx_qt_wchar* path, int size, const qvx_qt_wchar* pseudo, int length);
qvx_qt_wchar* qvx_qt_changePseudoExtension(qvx_qt_wchar* path, int size, const char* pseudo, int length);

// Comparison and validity

/// True when the names are equal ignoring letter case, "\" read as `backslash` says; false when both exist and
/// are different files.
bool qvx_qt_compareFileName(const QString& name, const QString& other,
                            QVX_QT_Backslash backslash = QVX_QT_Backslash::separator);
bool qvx_qt_compareFileName(const qvx_qt_wchar* name, const qvx_qt_wchar* other);
/// Always false: there are no drive letters.
bool qvx_qt_hasDrive(const QString& path);
bool qvx_qt_hasWildcards(const QString& path);
/// 1 when the whole name (any letter case) is a device name that Windows reserves, or empty; else 0.
int qvx_qt_isReservedDeviceName(const QString& name);

// File lists and files

int qvx_qt_countFileNames(const QString& list);
/// The name with the 1-based `number`, with or without its quotes; empty when there is none.
QString qvx_qt_getFileName(const QString& list, int number, bool strip_quotes);
/// Adds double quotes at both ends where missing, or removes every double quote.
QString qvx_qt_maskFileName(const QString& name, bool quote);

/// With wild cards in the name part: the number of files (not links) that match in the folder. Without:
/// 1 when the file or folder exists. 0 for an empty path or name part.
int qvx_qt_existFiles(const QString& path);
/// The same for the file system's bytes: a name that is no UTF-8 is found, each byte that is no part of a
/// character counting as one character for "?".
int qvx_qt_existFiles(const char* path);
int qvx_qt_existFiles(const qvx_qt_wchar* path);

/// Removes every file (not links or folders) that a name of the list matches in its folder (the current
/// one when none is named). The number of files removed.
int qvx_qt_deleteFiles(const QString& list);

/// Copies `source` to `target`. An existing target is replaced only with `overwrite`, and only once the
/// copy is complete. A file is never copied onto itself, nor over one that this user may not write. Given
/// `refused`, the file that the target's links lead to is asked about once they are followed, and they are not
/// followed again: where it answers true, nothing is copied (false). A "\" of either name is read as
/// `backslash` says.
bool qvx_qt_copyFile(const QString& source, const QString& target, bool overwrite,
                     const std::function<bool(const QString& reached)>& refused = {},
                     QVX_QT_Backslash backslash = QVX_QT_Backslash::separator);
/// Renames `source` to `target`, replacing an existing target only with `overwrite`; "\" read as `backslash`
/// says.
bool qvx_qt_renameFile(const QString& source, const QString& target, bool overwrite,
                       QVX_QT_Backslash backslash = QVX_QT_Backslash::separator);
/// Whether both names reach one existing file: through a link, a second hard link or another spelling of its
/// path. False when either does not exist. A "\" of either name is read as `backslash` says.
bool qvx_qt_isSameFile(const QString& name, const QString& other,
                       QVX_QT_Backslash backslash = QVX_QT_Backslash::separator);

/// The full name of `name` found on a ";"-separated folder list (by default the folders of "PATH"), or
/// `name` when it is nowhere.
QString qvx_qt_searchOnPath(const QString& name, const QString& paths = QString());
/// The same into `found`, a buffer of 260 units: 1 when found, else 0. A name that the buffer cannot hold whole
/// is passed by, as if it were not there. `paths` may be null.
int qvx_qt_searchOnPath(qvx_qt_wchar* found, const qvx_qt_wchar* paths);

// Facts of files and places

/// The date of the last change in the system's short date format.
QString qvx_qt_fileDateStr(const QString& path);
/// The time of the last change in the system locale's short format without seconds: hours and minutes, with the
/// half of the day where the locale writes one ("2:07 PM").
QString qvx_qt_fileTimeStr(const QString& path);
/// The version stamped into a program or library by the build ("26.0.0.0"); empty when it has none.
QString qvx_qt_fileVersion(const QString& path);
/// The temporary folder: "TEMP", else "TMPDIR", where either names an existing folder from the root other than the
/// root itself, else "/tmp" (qvx::os::temporary_folder()); never the working folder.
QString qvx_qt_temporaryFolder();
/// "TMP" where it names an existing folder from the root other than the root itself, else qvx_qt_temporaryFolder();
/// with or without a trailing "/".
QString qvx_qt_getTempPath(bool with_separator);
/// The temporary folder followed by "Quorvex-Demo", and ";" when asked.
QString qvx_qt_getDemoPath(bool with_semicolon);
