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
#include <optional>

/// The format, registered with Qt on first use.
QSettings::Format qvx_qt_checkedIniFormat();

/// Whether the settings file `path`, as it is now (see qvx_qt_settingsFileNow), holds each value of `settings` that a
/// program can ask for, as Qt's INI text gives it back, and no key that `settings` lacks (one it removed). Keys that
/// `settings` falls back on count as its own unless its fallbacks are off. False when the file cannot be read.
bool qvx_qt_settingsFileHolds(const QString& path, const QSettings& settings);

/// What the settings file `path` holds now, as Qt's INI reader gives it back, whichever program wrote it last: empty
/// where there is no file. Qt takes a file of the length and time of change, to the millisecond, that it read before as
/// unchanged and gives back what it read then, while another program may have written it again within that moment (on
/// a file system kept in memory, writes follow each other faster). So the file is read through a link to it of a fresh
/// name, made beside it for the moment; where none can be made there (a folder that may only be read, a file system
/// without links), it is read where it lies, and may be given back as read before. Nothing when it cannot be read,
/// also where the system cannot follow its name to the end (more links than it follows, a file where a folder should
/// be), though Qt may write a file there.
std::optional<QSettings::SettingsMap> qvx_qt_settingsFileNow(const QString& path);
