#pragma once
// Qt's INI format for the programs' settings files, written so that a file the disk has no room for leaves the
// earlier one as it was.
//
// Qt's own INI writer puts a cut file in place of the earlier one on a full disk and still reports no error. This
// format has Qt write its INI text to a draft beside the file and reads the draft back; only when it holds every key
// and value meant is the text put in place, through the same save file that Qt's writer uses (which follows links
// and keeps the file's permissions). Otherwise the file stays as it was and QSettings::status() reports an access
// error. Reading takes no room on the disk: the file is read where it lies. The files are Qt's INI files: either
// format reads what the other wrote, and both write the same text, but for lines written by hand whose key no
// program can ask for (a line without a key, a section "[A/]"), which this format leaves out.

#include <QSettings>
#include <chrono>
#include <map>
#include <optional>

/// The format, registered with Qt on first use.
QSettings::Format qvx_qt_checkedIniFormat();

/// What the settings file `path` holds now, as Qt's INI reader gives it back, whichever program wrote it last: empty
/// where there is no file. Qt takes a file of the length and time of change, to the millisecond, that it read before as
/// unchanged and gives back what it read then, while another program may have written it again within that moment (on
/// a file system kept in memory, writes follow each other faster). So the file is read through a link to it of a fresh
/// name, made beside it for the moment; where none can be made there (a folder the user may not write), in a folder
/// of the user's own made for the moment in the temporary folder, else in /tmp. Nothing when it cannot be read,
/// also where the system cannot follow its name to the end (more links than it follows, a file where a folder should
/// be), though Qt may write a file there.
std::optional<QSettings::SettingsMap> qvx_qt_settingsFileNow(const QString& path);

/// The changes a settings object keeps until it writes them, by full key: a value, or nothing for a key removed with
/// every key below it (all of them for the empty key).
using QVX_QT_SettingsChanges = std::map<QString, std::optional<QVariant>>;

/// Whether the full key `key` goes with the removal of `removed`: it is that key or lies below it, or `removed` is
/// empty, which removes every key.
bool qvx_qt_removedBy(const QString& key, const QString& removed);

/// Writes `changes` into the settings file `path`, over what it holds now, whichever program wrote it last: the
/// removals first, then the values. Under the lock the settings take beside the file to write it, waited for at most
/// `patience` (see qvx_qt_settingsLock). The file is written in Qt's INI text as this format writes it, whole or not
/// at all, with the owner, group, mode and access list of the earlier one and a later time of change. False where
/// the lock could not be had or the file could not be read or written (a full disk, a file this user may not write,
/// a named pipe or folder in its place): the file is then as it was.
bool qvx_qt_writeSettingsChanges(const QString& path, const QVX_QT_SettingsChanges& changes,
                                 std::chrono::milliseconds patience);
