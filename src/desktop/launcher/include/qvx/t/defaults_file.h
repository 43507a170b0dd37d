#pragma once
// The defaults files: plain text files, all named "quorvex.def", in the project folder (or the current one),
// the user's settings folder and the installation folders. A setting in an earlier file wins over the same
// setting in a later one.
//
// A file holds sections ("[Name]" at the start of a line, blanks and tabs before it allowed, anything after
// the "]" ignored) of key lines ("Key=value", the value being the whole rest of the line). Section names and
// keys compare without regard to case. The lines before the first section are the section "Quorvex"; for
// reading, a "[Quorvex]" section anywhere belongs to it too. An empty section name stands for those leading
// lines alone. Every other line is kept as it is.
//
// A path is a ";"-separated list of folders or of full names of defaults files, an entry in double quotes
// allowed. The files are read into one cache for the process; changes stay in the cache until
// WriteQuorvexDef stores them. See docs/defaults-files.md.

#include <qvx/t/string.h>

#include <QString>

class QVX_T_Liste;

/// The path that OpenQuorvexDef uses for `path`: the path itself when it is not empty, else the folders of the
/// cached files, else the project folder (the current one when there is none) and the search path.
QVX_T_String GetQuorvexDefPath(const QVX_T_String& path);
/// Makes the cache hold the files of the path. With files already cached, a path whose files are all in the
/// cache reads and drops nothing (an empty path always is); another path drops the cache, unsaved changes
/// included, and reads its files. Without a project folder, the first file follows the current folder. A file
/// that does not exist gives an empty entry; one that cannot be read is reported and left out. True when
/// the cache holds a file.
bool OpenQuorvexDef(const QVX_T_String& path);
/// Drops every cached file, unsaved changes included. Always true.
bool CloseQuorvexDef();

/// The value of the key in the section from the first cached file that has it (with a path, from the files of
/// that path only). The answer is the position of that file among those looked at (from 1), 0 when none has
/// the key, -1 when no defaults file could be opened; in both cases `value` is `defaultValue`. An empty key
/// asks whether the section exists.
int GetQuorvexDefString(const QVX_T_String& section, const QVX_T_String& key, const QVX_T_String& defaultValue,
                        QVX_T_String& value, const QVX_T_String& path = QVX_T_String());
int GetQuorvexDefString(const QVX_T_String& section, const QVX_T_String& key, const QVX_T_String& defaultValue,
                        QString& value, const QVX_T_String& path = QVX_T_String());
/// The same into a buffer of `capacity` units: at most capacity - 1 of the value and the terminator.
int GetQuorvexDefString(const QVX_T_String& section, const QVX_T_String& key, const QVX_T_String& defaultValue,
                        unsigned short* buffer, int capacity, const QVX_T_String& path = QVX_T_String());
int GetQuorvexDefString(const QVX_T_String& section, const QVX_T_String& key, const QVX_T_String& defaultValue,
                        wchar_t* buffer, int capacity, const QVX_T_String& path = QVX_T_String());

/// Sets "key=value" in the section of each cached file named by `targets`; an empty value deletes the key (an
/// empty key the whole section). With `removeFromEarlier`, the key is deleted from the cached files in front
/// of the first target. A value's line breaks are stored as blanks. Changes only the cache. False, changing
/// nothing, when no defaults file could be opened, when no target is a cached file, or when the section or key
/// would read back as another one: a line break or a tab in either, a "]" in the section, a section or key that
/// begins or ends with a blank of any kind (white space, or a separator sign U+001C to U+001F), a key that begins
/// with "[", ";" or "#", or holds "=", half of a character in the section, key or value, or a tab in the value.
bool WriteQuorvexDefString(const QVX_T_String& section, const QVX_T_String& key, const QVX_T_String& value,
                           const QVX_T_String& targets, bool removeFromEarlier = false);
/// Stores every changed file: UTF-8 with its mark when the file is UTF-8, as it was read otherwise; a file
/// left empty is removed. Each is read again as it stands and this program's changes are set on it, under a lock
/// beside it ("quorvex.def.lock"), so that what another program stored since the read is kept. Waits at most 3 s
/// for another program storing the same file; that file stays unstored then. True when every one was written or
/// removed.
bool WriteQuorvexDef();
/// Removes the file and drops its entry from the cache; false when it is not cached or cannot be removed.
bool DeleteQuorvexDef(const QVX_T_String& file);
/// Removes the file and empties its cached entry, which stays; false when it is not cached or cannot be
/// removed.
bool DeleteQuorvexDefFile(const QVX_T_String& file);

/// The name of cached file `index` (from 1); empty past the end.
QString GetQuorvexDefFileName(int index);
/// Whether cached file `index` (from 1) is the first file of the path it was read from: the project folder's (the
/// current folder's without one). False past the end, and for every file when that one could not be read.
bool IsQuorvexDefProjectFile(int index);
/// The lines of cached file `index` (from 1), owned by the cache until it is read again or stored; null past the
/// end.
QVX_T_Liste* GetQuorvexDefTL(int index);
