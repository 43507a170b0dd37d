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

/// The format, registered with Qt on first use.
QSettings::Format qvx_qt_checkedIniFormat();

/// Whether the settings file `path`, read where it lies, holds each value of `settings` that a program can ask for,
/// as Qt's INI text gives it back, and no key that `settings` lacks (one it removed). Keys that `settings` falls
/// back on count as its own unless its fallbacks are off. False when the file cannot be read.
bool qvx_qt_settingsFileHolds(const QString& path, const QSettings& settings);
