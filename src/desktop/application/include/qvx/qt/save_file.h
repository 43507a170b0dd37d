#pragma once
// Files written whole through a save file, which takes the place of its target only once all of it is written.
//
// A save file's own commit misses a failure of the last write of its buffer (a full disk), so that a cut file
// would replace the target and the commit still succeed; these calls write the buffer out and check it first.

#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

class QFile;
class QFileDevice;
class QIODevice;
class QSaveFile;
struct QVX_QT_PlacedFile;
namespace qvx::os {
class FileReplacement;
}

/// Whether `path` is there, its links followed, and is something other than a regular file (a named pipe, a
/// socket, a device, a folder): a file renamed over it would take its place for good.
bool qvx_qt_isThereButNoRegularFile(const QString& path);

/// Whether `path` is a link that leads to no file, or round a loop of links: a file written under its name would
/// be made wherever the link points, away from the name that was chosen.
bool qvx_qt_isLinkToNothing(const QString& path);

/// Whether the system gives up following the links from `path`: a loop, or more links than it follows.
bool qvx_qt_isEndlessLink(const QString& path);

/// Whether one of the links from `path` leads to a name that only a folder can have, one with a "/", "/." or "/.."
/// after it: a file written under `path` would be made under the name without them, where the links could never
/// reach it again.
bool qvx_qt_isLinkToAFolderName(const QString& path);

/// Whether the links from `path`, followed by their names as Qt's save files follow them (taking "folder/.." for
/// the folder that holds "folder"), reach another file than the system reaches through them, where a ".." comes
/// after a link to a folder, or reach a file where the system finds none, where a ".." comes after a folder that is
/// missing or is a file: a file saved under `path` would be written over another file than the one read there.
bool qvx_qt_isLinkThatSavesElsewhere(const QString& path);

/// The name that the links from `path` lead to, followed one by one as far as 128 of them (the last one reached
/// where there are more): `path` itself where it is no link. A link that another program takes away between seeing
/// it and reading where it leads ends the walk at its own name, which writing it reaches then; never an empty name.
QString qvx_qt_linksFollowed(const QString& path);

/// The file that writing `path` reaches, its links followed once as the system follows them, also one not made yet:
/// the name at the end of its links, in its folder's own spelling, so that it has no links another program could turn
/// elsewhere. Empty where no file can be reached so: a link to a name that only a folder can have, a loop or more
/// links than the system follows, or a missing folder.
QString qvx_qt_fileLinksReach(const QString& path);

/// The file that writing `path` reaches, as qvx_qt_fileLinksReach gives it, where `path` leads there through no other
/// user's link in a folder that every user may write, not even for the moment between: such a link could name any file
/// of this user's. Empty otherwise, as where no file can be reached, so that a caller writing the name itself is
/// refused by the writer; `strayed`, where given, tells the two apart. A name that another program turns between the
/// looks is looked at again, a few times.
QString qvx_qt_fileOwnLinksReach(const QString& path, bool* strayed = nullptr);

/// The file that the system reaches through `path`, also one not made yet: the name at the end of its links in the
/// folder they lead to, that folder's links and ".." resolved as the system resolves them. Empty where the system
/// finds no such folder (a missing folder or a file before a "..").
QString qvx_qt_systemsFile(const QString& path);

/// Whether `path`, its links followed, is a named pipe.
bool qvx_qt_isNamedPipe(const QString& path);

/// Why no new file may be renamed over `file`, a name whose links are followed already: a file this user may not
/// write, whose protection that would go round wherever the folder may be written. Nothing where one may, also
/// where there is no file of that name yet.
std::optional<QString> qvx_qt_whyNotRenamedOver(const QString& file);

/// Opens the named pipe `path` for writing through `file`, where a program reads it, without waiting for one:
/// a pipe that no program reads would hold this program. A reader that leaves fails the writes that follow
/// with "Broken pipe" rather than ending the program. False where no program reads it or it is no named pipe.
bool qvx_qt_openReadPipe(QFile& file, const QString& path);

/// What writing into a named pipe came to.
enum class QVX_QT_PipeWrite {
    written,      ///< the reader took every byte
    reader_left,  ///< the reader closed its end before it took every byte, or the write failed
    cancelled,    ///< the caller's `waiting` answered false
    stalled,      ///< the reader took nothing for the patience given
};

/// How long a writer with nobody to cancel it waits for a reader that takes nothing.
inline constexpr std::chrono::milliseconds qvx_qt_pipePatience{30'000};

/// Writes `data` into `pipe`, a named pipe opened by qvx_qt_openReadPipe or a device opened by qvx_qt_openDevice, never
/// held by a reader that holds it open and stops reading: while the reader takes nothing, `waiting`, where given, is called about every tenth of a second
/// (to show that the write waits and take the user's events) and answers false to give up; a reader that has taken
/// nothing for `patience` gives up the write as well. A write given up leaves what the reader took so far with it.
QVX_QT_PipeWrite qvx_qt_writeIntoPipe(QFile& pipe, const QByteArray& data, const std::function<bool()>& waiting = {},
                                     std::chrono::milliseconds patience = qvx_qt_pipePatience);

/// Opens the device `path` (a character or block device), its links followed, for writing through `file`, without
/// emptying whatever the name reaches as it is opened: false where another program has put a regular file, a pipe
/// or a folder under it meanwhile, or it cannot be opened.
bool qvx_qt_openDevice(QFile& file, const QString& path);

/// Opens the regular file `path`, its links followed once as the system follows them, for writing through `file`,
/// without emptying it: the file stays as it is until it is written, and is the one written whatever another program
/// puts under its name meanwhile. False where it is no regular file (a pipe, a device, a folder), where a link leads
/// to a name that only a folder can have, or where it cannot be opened.
bool qvx_qt_openPlainFileForWriting(QFile& file, const QString& path);

/// Writes out what `device` still holds in its buffer when it is a file. False when that write failed, the file's
/// `errorString()` then saying why; a save file must then not be committed. For writers that hand their save file
/// back to another to commit, as a settings format's write function does.
bool qvx_qt_writeOut(QIODevice& device);

/// Gives the file that `replacement` writes (a save file's, beside its target) the permission bits, the extended
/// attributes, access list among them, and the group of the file `replaced` that it is to take the place of, as far as
/// this user may, and as root its owner too: a saved file would otherwise lose the access its list gave other users,
/// and a program of root that saves another user's file would leave it root's, so that that user could no longer
/// write it. All of them come from the one regular file `replaced` names as this is called, whatever another program
/// puts under the name meanwhile. Nothing where `replaced` is no regular file.
void qvx_qt_keepOwner(const QFileDevice& replacement, const QString& replaced);

/// Gives the new file of `replacement`, made keeping its target's mode, the owner, group and attributes of the file
/// it took that mode and access list from, as qvx_qt_keepOwner does, whatever another program puts under the
/// target's name meanwhile. Nothing where the name held no regular file as the replacement was made: never what a
/// link put there since leads to.
void qvx_qt_keepOwnerOfEarlier(const qvx::os::FileReplacement& replacement);

/// Writes out what `file` still holds in its buffer and, when every write of it succeeded, puts it in place of
/// its target, keeping its owner as qvx_qt_keepOwner does. False when a write failed or the file could not be put in
/// place: the target is then as it was, `file.errorString()` says why, and what was written beside the target goes when
/// `file` is destroyed. A target that is there but is no regular file is never replaced, nor is a link to a name that
/// only a folder can have written through: false, and what was written beside it is removed.
bool qvx_qt_commitWhole(QSaveFile& file);

/// What a save whose target another program changes after the save asked about it does.
enum class QVX_QT_ChangedMeanwhile {
    /// The new file takes the target's place all the same.
    written_over,
    /// The target is left as the other program made it, and the save asks about it again.
    asked_again,
};

/// Replaces the file that `path` reaches by `bytes`, as qvx_qt_saveWholeUnlessRefused does with nothing refused: its
/// links are followed once, as the system follows them, and a link that another program puts under the name
/// afterwards is itself replaced. Nothing when done; otherwise a reason that ends with the system's ("No space left
/// on device"), with the file as it was. A `path` that is there but is no regular file, or that is a link to a name
/// that only a folder can have, is refused, and stays as it was.
std::optional<QString> qvx_qt_saveWhole(const QString& path, const QByteArray& bytes);

/// Replaces the file that `path` reaches by `bytes` as qvx_qt_saveWhole does, following its links once, before
/// `refused` is asked about the file they reached: a link that another program puts under the name afterwards is
/// itself replaced, and the file it leads to stays as it was. Where `refused` answers true nothing is written and
/// the answer is an empty text (the caller has said why). A file reached that this user may not write is left as it
/// is, with a reason, as is a link that leads to no file name ("missing/"). The new file keeps the permissions of the
/// one it replaces, and its owner, group and attributes as qvx_qt_keepOwner gives them. Where `placed` is given, it
/// is told which file was put in place.
///
/// With `meanwhile` at QVX_QT_ChangedMeanwhile::asked_again, the new file is put in place only while the file
/// `refused` was asked about stays as it was: where another program writes, replaces, removes or makes it between the
/// question and the rename, nothing is written over it, and `refused` is asked again about the file as it then stands
/// and the save begins anew; after a few such rounds the answer is a reason that says the file kept changing.
std::optional<QString> qvx_qt_saveWholeUnlessRefused(
    const QString& path, const QByteArray& bytes, const std::function<bool(const QString& reached)>& refused,
    std::optional<QVX_QT_PlacedFile>* placed = nullptr,
    QVX_QT_ChangedMeanwhile meanwhile = QVX_QT_ChangedMeanwhile::written_over);
