#include "platform/private_file.h"

#include <fcntl.h>
#include <qvx/os/shared_folder_file.h>
#include <qvx/qt/plain_file.h>
#include <qvx/qt/save_file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace qvx::qt::platform {

namespace {

mode_t file_type(const struct stat& status) {
    return status.st_mode & S_IFMT;
}
bool is_plain(const struct stat& status) {
    return file_type(status) == S_IFREG;
}
bool is_pipe(const struct stat& status) {
    return file_type(status) == S_IFIFO;
}
bool is_device(const struct stat& status) {
    return file_type(status) == S_IFCHR || file_type(status) == S_IFBLK;
}
// A file under a fixed name in a folder that others may write to may have been put there by another user, who
// would read what is written into it.
bool is_own_plain(const struct stat& status) {
    return is_plain(status) && status.st_uid == ::geteuid();
}

// Removes what this user put at `path` (a file, a link or a pipe), so that it can be made anew. What another user
// put there stays: in a shared folder it is theirs, and the open that follows fails on it.
void remove_own_entry(const QByteArray& name) {
    struct stat status {};
    if (::lstat(name.constData(), &status) == 0 && status.st_uid == ::geteuid() && !S_ISDIR(status.st_mode)) {
        ::unlink(name.constData());
    }
}

// A file of this user's that others may read or write: one of them may hold it open and read what is written. Or one
// that has other names too: one of them may be a hard link that another user made to a file of this user's, which
// emptying it through this name would empty.
bool is_own_plain_others_may_reach(const QByteArray& name) {
    struct stat status {};
    return ::lstat(name.constData(), &status) == 0 && is_own_plain(status) &&
           ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0 || status.st_nlink > 1);
}

// A named pipe that this user made at `name` itself, not a link to one.
bool is_own_pipe(const QByteArray& name) {
    struct stat status {};
    return ::lstat(name.constData(), &status) == 0 && is_pipe(status) && status.st_uid == ::geteuid();
}

// `contents` into a new owner-only file of a unique name beside `path`, its suffix kept; the name, or empty.
QString write_unique_beside(const QString& path, const QByteArray& contents) {
    try {
        const std::filesystem::path written = qvx::os::write_new_beside(
            QFile::encodeName(path).toStdString(),
            std::string_view(contents.constData(), static_cast<std::size_t>(contents.size())));
        return QFile::decodeName(QByteArray::fromStdString(written.string()));
    } catch (const std::system_error&) {
        return QString();
    }
}

// Makes the reads and writes of `descriptor` wait as those of any file of its kind do.
bool waits_as_its_kind(int descriptor) {
    return ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) == 0;
}

// The open does not wait for the other end of a pipe, so a pipe planted in a file's place cannot hold the
// program; anything of a kind that `accepted` does not take is refused, a device among them unless it is asked for.
// What the open met where it opened nothing goes to `refused`.
bool open_with(QFile& file, const QString& path, int flags, QIODevice::OpenMode mode,
               bool (*accepted)(const struct stat&) = is_plain, RefusedOpen* refused = nullptr) {
    RefusedOpen met;
    const int descriptor = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC | O_NONBLOCK, 0600);
    struct stat status {};
    if (descriptor < 0 || ::fstat(descriptor, &status) != 0) {
        met.error = errno;
        // A socket is never opened, and says so by ENXIO, as a device without its driver does: the name tells which.
        if (met.error == ENXIO && ::stat(QFile::encodeName(path).constData(), &status) == 0)
            met.kind = file_type(status);
    } else if (!accepted(status)) {
        met.kind = file_type(status);
    } else if (!waits_as_its_kind(descriptor)) {
        met.error = errno;
    } else {
        file.setFileName(path);
        if (file.open(descriptor, mode, QFileDevice::AutoCloseHandle))
            return true;
        met.error = EIO;
    }
    if (descriptor >= 0)
        ::close(descriptor);
    if (refused)
        *refused = met;
    return false;
}

// open_with() for the writes that follow links, which never reach a file through another user's link in a folder that
// every user may write: the name is asked about before the open, which a pipe or device may answer, and again once the
// file is open, as that user may have put such a link under the name in between.
bool open_following_own_links(QFile& file, const QString& path, int flags, QIODevice::OpenMode mode,
                              bool (*accepted)(const struct stat&)) {
    const std::filesystem::path name = QFile::encodeName(path).toStdString();
    if (qvx::os::leads_through_another_users_link(name) || !open_with(file, path, flags, mode, accepted)) {
        return false;
    }
    if (!qvx::os::leads_only_to(name, file.handle())) {
        file.close();
        return false;
    }
    return true;
}

}  // namespace

bool open_emptied_without_links(QFile& file, const QString& path, QIODevice::OpenMode mode) {
    const QByteArray name = QFile::encodeName(path);
    if (is_own_plain_others_may_reach(name)) {
        // Made anew, owner-only: emptying it would leave it open to whoever holds it, or empty its other names.
        remove_own_entry(name);
    }
    // Emptied only once it is known to be this user's: O_TRUNC would empty another user's file before the check.
    // Every write goes to the end, so that a second writer emptying it or writing beside leaves each line whole.
    if (!open_with(file, path, O_WRONLY | O_CREAT | O_NOFOLLOW | O_APPEND,
                   QIODevice::WriteOnly | QIODevice::Append | mode, is_own_plain)) {
        return false;
    }
    if (!file.resize(0)) {
        file.close();
        return false;
    }
    return true;
}

bool write_new_without_links(const QString& path, const QByteArray& contents) {
    // Filled under a name of its own and only then given `path`, so that nobody appending to `path` at the same time
    // writes into it before its first bytes, and the link never replaces what took the name in between. The draft
    // is written whole before this user's entry goes, so that a full disk leaves that entry as it was, and its name
    // fits wherever `path` does, also one of the longest a file may have.
    const QString draft = write_unique_beside(path, contents);
    if (draft.isEmpty()) {
        return false;
    }
    const QByteArray name = QFile::encodeName(path);
    const QByteArray drafted = QFile::encodeName(draft);
    remove_own_entry(name);
    const bool linked = ::link(drafted.constData(), name.constData()) == 0;
    ::unlink(drafted.constData());
    return linked;
}

QString write_own_or_beside(const QString& path, const QByteArray& contents) {
    const QByteArray name = QFile::encodeName(path);
    if (is_own_pipe(name)) {
        QFile pipe;
        // Nobody watches the write, so a reader that stops taking bytes gives it up after a while.
        const bool written = open_with(pipe, path, O_WRONLY | O_NOFOLLOW, QIODevice::WriteOnly, is_pipe) &&
                             qvx_qt_writeIntoPipe(pipe, contents) == QVX_QT_PipeWrite::written;
        return written ? path : QString();
    }
    // Another program of this user's writing the same name may take it between the removal and the new link; the
    // name is then taken again, as each run leaves a whole file.
    constexpr int attempts = 16;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (write_new_without_links(path, contents)) {
            return path;
        }
        struct stat status {};
        if (::lstat(name.constData(), &status) == 0 && status.st_uid != ::geteuid()) {
            return write_unique_beside(path, contents);
        }
    }
    // The folder or the disk refused the write, as it would beside.
    return QString();
}

bool others_may_write_in(const QString& folder) {
    struct stat status {};
    if (::stat(QFile::encodeName(folder).constData(), &status) != 0) {
        return true;
    }
    return status.st_uid != ::geteuid() || (status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

bool open_appending_without_links(QFile& file, const QString& path) {
    return open_with(file, path, O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW, QIODevice::WriteOnly | QIODevice::Append,
                     is_own_plain);
}

bool open_pipe_for_writing(QFile& file, const QString& path) {
    return open_following_own_links(file, path, O_WRONLY, QIODevice::WriteOnly, is_pipe);
}

bool open_device_for_writing(QFile& file, const QString& path) {
    return open_following_own_links(file, path, O_WRONLY | O_NOCTTY, QIODevice::WriteOnly, is_device);
}

bool open_plain_for_writing(QFile& file, const QString& path) {
    return open_following_own_links(file, path, O_WRONLY | O_NOCTTY, QIODevice::WriteOnly, is_plain);
}

bool open_plain_for_reading(QFile& file, const QString& path, QIODevice::OpenMode mode, RefusedOpen* refused) {
    return open_with(file, path, O_RDONLY, QIODevice::ReadOnly | mode, is_plain, refused);
}

}  // namespace qvx::qt::platform

bool qvx_qt_openPlainFile(QFile& file, const QString& path) {
    return qvx::qt::platform::open_plain_for_reading(file, path);
}

namespace {

QVX_QT_Unopened unopened_as(const qvx::qt::platform::RefusedOpen& refused) {
    if (refused.error == ENOENT || refused.error == ENOTDIR)
        return QVX_QT_Unopened::missing;
    if (refused.error == 0 && refused.kind == S_IFDIR)
        return QVX_QT_Unopened::folder;
    if (refused.error == ENXIO && refused.kind == S_IFSOCK)
        return QVX_QT_Unopened::socket;
    if (refused.error == ENXIO || refused.error == 0)
        return QVX_QT_Unopened::notPlain;
    return QVX_QT_Unopened::unreadable;
}

}  // namespace

bool qvx_qt_openPlainFileItsNameLeadsTo(QFile& file, const QString& path, const QString& name, QVX_QT_Unopened* why) {
    const std::filesystem::path followed = QFile::encodeName(name.isEmpty() ? path : name).toStdString();
    // A name turned to another file between the open and the look after it is opened again, so that the answer is
    // what it holds now; another user's link on the way leads nowhere, however often it is tried.
    constexpr int attempts = 8;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        qvx::qt::platform::RefusedOpen refused;
        if (!qvx::qt::platform::open_plain_for_reading(file, path, {}, &refused)) {
            if (why)
                *why = unopened_as(refused);
            return false;
        }
        if (qvx::os::leads_only_to(followed, file.handle()))
            return true;
        file.close();
        if (qvx::os::leads_through_another_users_link(followed))
            break;
    }
    if (why)
        *why = QVX_QT_Unopened::unreadable;
    return false;
}

QString qvx_qt_writeOwnFileOrBeside(const QString& path, const QByteArray& contents) {
    return qvx::qt::platform::write_own_or_beside(path, contents);
}

bool qvx_qt_othersMayWriteIn(const QString& folder) {
    return qvx::qt::platform::others_may_write_in(folder);
}
