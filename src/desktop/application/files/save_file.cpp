#include <fcntl.h>
#include <qvx/os/access_list.h>
#include <qvx/os/broken_pipe.h>
#include <qvx/os/replace_file.h>
#include <qvx/os/shared_folder_file.h>
#include <qvx/qt/placed_file.h>
#include <qvx/qt/save_file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/private_file.h"
#include "qvx/os/attribute_value.h"

namespace {

/// How many links are followed from a name: far more than the system follows.
constexpr std::size_t most_links = 128;

/// A link followed from a name: the target it holds, and the name that this leads to.
struct Link {
    std::filesystem::path target;
    std::filesystem::path reached;
};

/// The links from `name` in turn, as the system follows them; where one cannot be read, those before it.
std::vector<Link> linksFrom(std::filesystem::path name) {
    std::vector<Link> links;
    std::error_code failed;
    while (links.size() < most_links && std::filesystem::is_symlink(name, failed)) {
        std::filesystem::path target = std::filesystem::read_symlink(name, failed);
        if (failed)
            break;
        name = target.is_absolute() ? target : name.parent_path() / target;
        links.push_back({std::move(target), name});
    }
    return links;
}

/// Whether one of `links` leads to a name that only a folder can have: "name/", "name/." or "name/..", where the
/// system looks for a folder, and a reading of the names takes the name without them.
bool leadsToAFolderName(const std::vector<Link>& links) {
    return std::any_of(links.begin(), links.end(), [](const Link& link) {
        const std::filesystem::path last = link.target.filename();
        return !link.target.empty() && (last.empty() || last == "." || last == "..");
    });
}

/// Where the system takes the file `name`, whose links are `links`, to be: the file itself, or, where it is not
/// there, the name at the end of its links in the folder they lead to. Empty where that folder cannot be found.
std::filesystem::path systemsFile(const std::filesystem::path& name, const std::vector<Link>& links) {
    const std::filesystem::path reached = links.empty() ? name : links.back().reached;
    // A name without a folder before it is in the working folder.
    const std::filesystem::path spelled = reached.parent_path().empty() ? "." : reached.parent_path();
    std::error_code failed;
    const std::filesystem::path folder = std::filesystem::canonical(spelled, failed);
    return failed ? std::filesystem::path() : folder / reached.filename();
}

/// The same, the links of `name` followed now.
std::filesystem::path systemsFile(const std::filesystem::path& name) {
    return systemsFile(name, linksFrom(name));
}

/// Whether `name` or the target of one of its links `links` steps up out of a folder by "..": only there can a
/// reading of the names alone take another folder than the system does.
bool stepsUpOnTheWay(const std::filesystem::path& name, const std::vector<Link>& links) {
    const auto stepsUp = [](const std::filesystem::path& each) {
        return std::find(each.begin(), each.end(), std::filesystem::path("..")) != each.end();
    };
    return stepsUp(name) ||
           std::any_of(links.begin(), links.end(), [&](const Link& link) { return stepsUp(link.target); });
}

/// The value of the extended attribute `name` of the file `path`; nothing where it cannot be read.
std::optional<std::vector<char>> attributeOf(const QByteArray& path, const char* name) {
    return qvx::os::whole_attribute(
        [&](void* into, std::size_t size) { return ::getxattr(path.constData(), name, into, size); });
}

/// The names of the extended attributes of the file `path`, empty where it has none or they cannot be listed.
std::vector<std::string> attributeNames(const QByteArray& path) {
    const std::optional<std::vector<char>> names = qvx::os::whole_attribute(
        [&](void* into, std::size_t size) { return ::listxattr(path.constData(), static_cast<char*>(into), size); });
    std::vector<std::string> each;
    // Each name ends with a zero, the last one too.
    for (std::size_t at = 0; names && !names->empty() && names->back() == '\0' && at < names->size();
         at += each.back().size() + 1)
        each.emplace_back(names->data() + at);
    return each;
}

/// Gives the file open as `replacement` the extended attributes of the file `replaced`, of the mode `earlier_mode`,
/// its access list among them, as far as this user may set them, and no access list where it has none.
void keepAttributes(int replacement, const QByteArray& replaced, mode_t earlier_mode) {
    // The mode alone gave the access to a file without a list, as it then does to the new one.
    if (qvx::os::drop_folders_access_list(replacement, replaced.constData()))
        ::fchmod(replacement, earlier_mode & (S_IRWXU | S_IRWXG | S_IRWXO));
    for (const std::string& name : attributeNames(replaced)) {
        // One this user may not set (another's security label) stays as the folder gives it.
        if (const auto value = attributeOf(replaced, name.c_str()))
            ::fsetxattr(replacement, name.c_str(), value->data(), value->size(), 0);
    }
}

/// The name of the file open as `file`, as the system reaches it through this process's open files.
std::string openFileName(int file) {
    return "/proc/self/fd/" + std::to_string(file);
}

/// The regular file `path` names now, its links followed, opened once only to be looked at, so that everything taken
/// from it is that one file's whatever another program puts under the name meanwhile; -1 where there is none.
int openToLookAt(const QByteArray& path) {
    const int file = ::open(path.constData(), O_PATH | O_CLOEXEC);
    struct stat status {};
    if (file >= 0 && (::fstat(file, &status) != 0 || !S_ISREG(status.st_mode))) {
        ::close(file);
        return -1;
    }
    return file;
}

/// Gives the new file open as `replacement` the owner, group, permission bits and attributes of the file `replaced`,
/// as qvx_qt_keepOwner says.
void keepOwnerOf(int replacement, const QByteArray& replaced) {
    const int found = openToLookAt(replaced);
    if (found < 0)
        return;
    const QByteArray held = QByteArray::fromStdString(openFileName(found));
    struct stat earlier {};
    struct stat written {};
    if (::fstat(found, &earlier) == 0 && ::fstat(replacement, &written) == 0) {
        // Only root may give the file to another user; any user may give it a group they belong to. Where it fails,
        // the file is the saver's, as the save file alone leaves it. Before the mode, whose set-id bits it clears.
        const uid_t owner = ::geteuid() == 0 ? earlier.st_uid : written.st_uid;
        if (owner != written.st_uid || earlier.st_gid != written.st_gid) {
            [[maybe_unused]] const int kept = ::fchown(replacement, owner, earlier.st_gid);
        }
        // The same file's mode as its owner and attributes, whatever the name held when the save began.
        ::fchmod(replacement, earlier.st_mode & 07777);
        keepAttributes(replacement, held, earlier.st_mode);
        // A saver who may not give the file back to its owner owns it now, and one who is not in its group, its
        // owner too, has it in their own.
        if (::fstat(replacement, &written) == 0 &&
            (written.st_uid != earlier.st_uid || written.st_gid != earlier.st_gid))
            qvx::os::hand_over_access_list(openFileName(replacement).c_str(), earlier, written.st_gid);
    }
    ::close(found);
}

/// Why nothing may be saved under `path`: a file that is there but is no regular one would be put out of place for
/// good, and one written through a link to a name that only a folder can have would be made where the link never
/// reaches it. A save file puts its file in place of a link that the system cannot follow to its end. Nothing
/// where it may be.
std::optional<QString> whyNotSaved(const QString& path) {
    if (qvx_qt_isThereButNoRegularFile(path))
        return QObject::tr("Could not replace %1, which is no regular file.").arg(path);
    if (qvx_qt_isEndlessLink(path))
        return QObject::tr("Could not save %1, a link that the system cannot follow to its end.").arg(path);
    if (qvx_qt_isLinkToAFolderName(path))
        return QObject::tr("Could not save %1, a link to a name that only a folder can have.").arg(path);
    if (qvx_qt_isLinkThatSavesElsewhere(path))
        return QObject::tr("Could not save %1, a link that would be saved over another file than it leads to.")
            .arg(path);
    return std::nullopt;
}

}  // namespace

bool qvx_qt_isThereButNoRegularFile(const QString& path) {
    std::error_code failed;
    const auto type = std::filesystem::status(QFile::encodeName(path).toStdString(), failed).type();
    return !failed && type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::regular;
}

bool qvx_qt_isLinkToNothing(const QString& path) {
    const std::string name = QFile::encodeName(path).toStdString();
    std::error_code failed;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(name, failed)))
        return false;
    const auto type = std::filesystem::status(name, failed).type();
    return type == std::filesystem::file_type::not_found || failed == std::errc::too_many_symbolic_link_levels;
}

bool qvx_qt_isEndlessLink(const QString& path) {
    std::error_code failed;
    [[maybe_unused]] const auto status = std::filesystem::status(QFile::encodeName(path).toStdString(), failed);
    return failed == std::errc::too_many_symbolic_link_levels;
}

bool qvx_qt_isLinkToAFolderName(const QString& path) {
    return leadsToAFolderName(linksFrom(QFile::encodeName(path).toStdString()));
}

bool qvx_qt_isLinkThatSavesElsewhere(const QString& path) {
    const std::filesystem::path name = QFile::encodeName(path).toStdString();
    const std::vector<Link> links = linksFrom(name);
    // Without a ".." on the way, Qt's reading of the names is the system's. Following the links no second time
    // there keeps a link that another program changes meanwhile from looking like one that leads to two files.
    if (links.empty() || !stepsUpOnTheWay(name, links))
        return false;
    const QString followed = QFileInfo(qvx_qt_linksFollowed(path)).absoluteFilePath();
    const std::filesystem::path system = systemsFile(name, links);
    const std::filesystem::path saved = systemsFile(QFile::encodeName(followed).toStdString());
    // Where the system finds no folder for it, a name's reading that does would write over a file the links never
    // reach.
    return !saved.empty() && system != saved;
}

QString qvx_qt_linksFollowed(const QString& path) {
    QFileInfo file(path);
    for (std::size_t link = 0; link < most_links && file.isSymLink(); ++link) {
        const QString target = file.symLinkTarget();
        if (target.isEmpty())
            break;
        file.setFile(target);
    }
    return file.filePath();
}

QString qvx_qt_fileLinksReach(const QString& path) {
    const std::filesystem::path name = QFile::encodeName(path).toStdString();
    const std::vector<Link> links = linksFrom(name);
    if (links.size() >= most_links || leadsToAFolderName(links))
        return QString();
    const std::filesystem::path reached = systemsFile(name, links);
    return reached.filename().empty() ? QString() : QFile::decodeName(reached.c_str());
}

QString qvx_qt_fileOwnLinksReach(const QString& path, bool* strayed) {
    const std::filesystem::path name = QFile::encodeName(path).toStdString();
    // A name that another program turns between the two looks is looked at again, so that the answer is where it
    // leads now; another user's link on the way leads astray however often it is looked at.
    constexpr int looks = 8;
    bool astray = false;
    QString reached;
    for (int look = 0; look < looks; ++look) {
        reached = qvx_qt_fileLinksReach(path);
        astray = !reached.isEmpty() && qvx::os::strays_from(name, QFile::encodeName(reached).toStdString());
        if (!astray || qvx::os::leads_through_another_users_link(name))
            break;
    }
    if (strayed)
        *strayed = astray;
    return astray ? QString() : reached;
}

QString qvx_qt_systemsFile(const QString& path) {
    return QFile::decodeName(systemsFile(QFile::encodeName(path).toStdString()).c_str());
}

bool qvx_qt_isNamedPipe(const QString& path) {
    struct stat status {};
    return stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
}

std::optional<QString> qvx_qt_whyNotRenamedOver(const QString& file) {
    if (::faccessat(AT_FDCWD, QFile::encodeName(file).constData(), W_OK, AT_EACCESS) != 0 && errno != ENOENT)
        return QObject::tr("Existing file %1 is not writable").arg(file);
    return std::nullopt;
}

bool qvx_qt_openReadPipe(QFile& file, const QString& path) {
    qvx::os::ignore_broken_pipe();
    return qvx::qt::platform::open_pipe_for_writing(file, path);
}

bool qvx_qt_openDevice(QFile& file, const QString& path) {
    return qvx::qt::platform::open_device_for_writing(file, path);
}

bool qvx_qt_openPlainFileForWriting(QFile& file, const QString& path) {
    return qvx::qt::platform::open_plain_for_writing(file, path);
}

bool qvx_qt_writeOut(QIODevice& device) {
    auto* file = qobject_cast<QFileDevice*>(&device);
    if (file == nullptr || file->flush())
        return true;
    file->flush();
    return false;
}

void qvx_qt_keepOwner(const QFileDevice& replacement, const QString& replaced) {
    keepOwnerOf(replacement.handle(), QFile::encodeName(replaced));
}

void qvx_qt_keepOwnerOfEarlier(const qvx::os::FileReplacement& replacement) {
    // Taken from the file found, which the replacement holds open and takes the mode and access list from, whatever
    // another program puts under its name meanwhile.
    if (!replacement.earlier().empty())
        keepOwnerOf(replacement.descriptor(), QByteArray(replacement.earlier().c_str()));
}

bool qvx_qt_commitWhole(QSaveFile& file) {
    if (whyNotSaved(file.fileName())) {
        // Commit then removes what was written beside the target.
        file.cancelWriting();
        file.commit();
        return false;
    }
    qvx_qt_keepOwner(file, file.fileName());
    return qvx_qt_writeOut(file) && file.commit();
}

namespace {

/// How a failed save is worded for its caller: the whole account, or the system's reason alone.
enum class Wording { whole, system_reason };

/// How often a save that finds its target changed after it asked about it asks again before it gives up.
constexpr int rounds_while_changed = 3;

/// One attempt of replaceWhole. Where `meanwhile` asks it, the replacement is put in place only while the target
/// stays as it was when `refused` was asked: otherwise it throws target_changed_error(), the target untouched.
std::optional<QString> replaceOnce(const QString& path, const QByteArray& bytes,
                                   const std::function<bool(const QString& reached)>& refused,
                                   std::optional<QVX_QT_PlacedFile>* placed, QVX_QT_ChangedMeanwhile meanwhile) {
    // The replacement follows the links as it is made and renames over the file it found, whatever the name has
    // become since. It takes what that file is before `refused` looks at it, so that a change made after the answer
    // is seen as the new file is put in place.
    qvx::os::FileReplacement file(
        QFile::encodeName(path).toStdString(),
        {.keep_target_mode = true, .only_if_unchanged = meanwhile == QVX_QT_ChangedMeanwhile::asked_again});
    qvx_qt_keepOwnerOfEarlier(file);
    const QString reached = QFile::decodeName(file.target().c_str());
    if (refused(reached))
        return QString();
    if (const std::optional<QString> refusal = qvx_qt_whyNotRenamedOver(reached))
        return refusal;
    file.stream().write(bytes.constData(), bytes.size());
    // The new file keeps what it is as it takes the target's place.
    const std::optional<QVX_QT_PlacedFile> written = QVX_QT_PlacedFile::of(file.descriptor(), reached);
    file.commit();
    if (placed)
        *placed = written;
    return std::nullopt;
}

/// Replaces the file that `path` reaches by `bytes`, as qvx_qt_saveWholeUnlessRefused says, a failure worded as
/// `wording` asks.
std::optional<QString> replaceWhole(const QString& path, const QByteArray& bytes,
                                    const std::function<bool(const QString& reached)>& refused,
                                    std::optional<QVX_QT_PlacedFile>* placed, Wording wording,
                                    QVX_QT_ChangedMeanwhile meanwhile = QVX_QT_ChangedMeanwhile::written_over) {
    if (const std::optional<QString> refusal = whyNotSaved(path))
        return refusal;
    for (int round = 1;; ++round) {
        try {
            return replaceOnce(path, bytes, refused, placed, meanwhile);
        } catch (const std::system_error& failure) {
            if (failure.code() == qvx::os::target_changed_error() && round < rounds_while_changed)
                continue;
            return QString::fromLocal8Bit(wording == Wording::whole ? failure.what()
                                                                    : failure.code().message().c_str());
        } catch (const std::exception& failure) {
            // Also a link to a name that ends in "/", which no file can take.
            return QString::fromLocal8Bit(failure.what());
        }
    }
}

}  // namespace

std::optional<QString> qvx_qt_saveWhole(const QString& path, const QByteArray& bytes) {
    // A save file would follow the links again after the check, by Qt's reading, which takes a link to "name/" for
    // one to "name": the file replaced is the one that the links, followed once as the system follows them, reach.
    return replaceWhole(
        path, bytes, [](const QString&) { return false; }, nullptr, Wording::system_reason);
}

std::optional<QString> qvx_qt_saveWholeUnlessRefused(const QString& path, const QByteArray& bytes,
                                                     const std::function<bool(const QString& reached)>& refused,
                                                     std::optional<QVX_QT_PlacedFile>* placed,
                                                     QVX_QT_ChangedMeanwhile meanwhile) {
    return replaceWhole(path, bytes, refused, placed, Wording::whole, meanwhile);
}
