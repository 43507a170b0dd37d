#pragma once
// One key of a settings file changed in the file itself, between the writes of the programs that share it: for a
// value that every program must see as the last of them left it, such as a counter, and that must never wait among
// a settings object's unwritten changes to be written later over what others wrote meanwhile.

#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>

/// How a change of a key in a settings file ended.
enum class QVX_QT_KeyInFile {
    changed,
    /// The lock that the settings take to write the file was held by another program longer than the patience given,
    /// or, at once, its name leads to a file of which no lock can be made (a named pipe, a folder).
    locked,
    /// The file could not be read, or that lock, the copy that its value is read from in the temporary folder or the
    /// new file could not be written (a full disk, a folder that may only be read): the file is as it was.
    not_stored,
};

/// Sets `key` of `section` in the settings file `file` (its links followed already) to the text that `next` makes of
/// the value a settings object reads for it from the file now (empty where it is missing or no single value), as one
/// step: under the lock that settings objects take to write the file, under the name `named` they know it by and under
/// `file` itself, waited for at most `patience`. The rest of the file stays as it was, byte for byte: a missing key is
/// added at the start of the last part of its section, a missing section at the end of the file. The new file is put in
/// place whole, as the settings write theirs, with the owner, group, mode and access list of the earlier one, and a
/// time of change later than the earlier one's, so that the settings objects that read that one read the file again.
/// Where the key stands more than once in its section, the last one, which Qt reads, is changed. Nothing of the
/// change is kept anywhere where it fails.
QVX_QT_KeyInFile qvx_qt_changeKeyInFile(const QString& named, const QString& file, const QString& section,
                                        const QString& key, const std::function<QByteArray(const QByteArray&)>& next,
                                        std::chrono::milliseconds patience);
