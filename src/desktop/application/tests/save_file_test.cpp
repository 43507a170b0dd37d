#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <qvx/os/access_list.h>
#include <qvx/q/testkit/file_size_limit.h>
#include <qvx/qt/save_file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>
#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "../settings/checked_ini_format.h"

namespace {

constexpr rlim_t full_disk_bytes = 512;

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

/// Another program that renames a fresh link over `link`, to each of `targets` in turn, `pause` microseconds apart
/// (none: as fast as it can), for as long as it lives.
class SwappedLink {
  public:
    SwappedLink(const QString& link, std::vector<QByteArray> targets, useconds_t pause = 0)
        : swapper_([this, link = QFile::encodeName(link), targets = std::move(targets), pause] {
              const QByteArray fresh = link + ".swap";
              for (std::size_t swap = 0; swapping_; ++swap) {
                  ::unlink(fresh.constData());
                  if (::symlink(targets[swap % targets.size()].constData(), fresh.constData()) == 0)
                      ::rename(fresh.constData(), link.constData());
                  if (pause > 0)
                      ::usleep(pause);
              }
          }) {}
    ~SwappedLink() {
        swapping_ = false;
        swapper_.join();
    }
    SwappedLink(const SwappedLink&) = delete;
    SwappedLink& operator=(const SwappedLink&) = delete;

  private:
    std::atomic<bool> swapping_{true};
    std::thread swapper_;
};

TEST(SaveWhole, ReplacesTheFile) {
    QTemporaryDir folder;
    const QString path = folder.filePath("list.txt");
    writeFile(path, "earlier");
    EXPECT_EQ(qvx_qt_saveWhole(path, "later"), std::nullopt);
    EXPECT_EQ(contentsOf(path), "later");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("list.txt")});
}

// A program of root that saves another user's file, in a folder of theirs, leaves the file theirs, as its owner and
// group were: else that user could no longer save it.
TEST(SaveWhole, LeavesAnotherUsersFileTheirsWhenRootSavesIt) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, who may give a file to another user";
    constexpr uid_t nobody = 65534;
    QTemporaryDir folder;
    const QString path = folder.filePath("list.txt");
    writeFile(path, "earlier");
    for (const QString& each : {folder.path(), path})
        ASSERT_EQ(::chown(QFile::encodeName(each).constData(), nobody, nobody), 0);
    EXPECT_EQ(qvx_qt_saveWhole(path, "later"), std::nullopt);
    EXPECT_EQ(contentsOf(path), "later");
    struct stat saved {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &saved), 0);
    EXPECT_EQ(saved.st_uid, nobody);
    EXPECT_EQ(saved.st_gid, nobody);
}

/// The value of the extended attribute `name` of the file `path`; empty where it has none.
QByteArray attributeOf(const QString& path, const char* name) {
    QByteArray value(65536, '\0');
    const ssize_t size = ::getxattr(QFile::encodeName(path).constData(), name, value.data(), value.size());
    return size < 0 ? QByteArray() : value.left(int(size));
}

using Entry = qvx::os::AccessEntry;
constexpr std::uint32_t no_id = 0xffffffff;

/// An access list letting the owner read and write, one other user (`writer`) too, and the group and the others
/// read.
std::vector<Entry> accessListWith(uid_t writer) {
    return {{Entry::owner, Entry::read | Entry::write, no_id},
            {Entry::user, Entry::read | Entry::write, writer},
            {Entry::owning_group, Entry::read, no_id},
            {Entry::mask, Entry::read | Entry::write, no_id},
            {Entry::others, Entry::read, no_id}};
}

// A saved file keeps its access list and extended attributes: a user whom the list lets write the file may still
// write it once another has saved it, and what other programs noted on it stays.
TEST(SaveWhole, KeepsTheAccessListAndExtendedAttributesOfTheFile) {
    QTemporaryDir folder;
    const QString path = folder.filePath("list.txt");
    writeFile(path, "earlier");
    const QByteArray name = QFile::encodeName(path);
    const QByteArray note = "bending shop";
    if (!qvx::os::set_access_list_of(name.constData(), accessListWith(65534)) ||
        ::setxattr(name.constData(), "user.origin", note.constData(), note.size(), 0) != 0)
        GTEST_SKIP() << "the file system keeps no access lists or attributes: " << std::strerror(errno);
    const QByteArray access = attributeOf(path, "system.posix_acl_access");
    EXPECT_EQ(qvx_qt_saveWhole(path, "later"), std::nullopt);
    EXPECT_EQ(contentsOf(path), "later");
    EXPECT_EQ(attributeOf(path, "system.posix_acl_access"), access);
    EXPECT_EQ(attributeOf(path, "user.origin"), note);
    struct stat saved {};
    ASSERT_EQ(::stat(name.constData(), &saved), 0);
    EXPECT_EQ(saved.st_mode & 07777, 0664u);
}

// A save keeps the access list of the file also where another program changes it as it saves, from a short list to
// a long one and back, or adds and removes another attribute.
TEST(SaveWhole, KeepsTheAccessListThatAnotherProgramChangesDuringTheSave) {
    QTemporaryDir folder(QStringLiteral("/dev/shm/qvx-changed-save-XXXXXX"));
    const QString path = folder.filePath("changed.txt");
    writeFile(path, "earlier");
    if (!qvx::os::set_access_list_of(QFile::encodeName(path).constData(), accessListWith(65534)))
        GTEST_SKIP() << "the file system keeps no access lists";
    std::vector<Entry> longList = accessListWith(65534);
    for (std::uint32_t user = 20000; user < 21000; ++user)
        longList.insert(longList.end() - 3, {Entry::user, Entry::read, user});
    const std::vector<Entry> lists[] = {accessListWith(65534), longList};
    for (int save = 0; save < 1000; ++save) {
        const int file = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(file, 0);
        std::atomic<bool> saved{false};
        std::atomic<bool> changing{false};
        // Changes the file being replaced, which the saved one takes its attributes from.
        std::thread changer([&] {
            for (int change = 0; !saved; ++change) {
                qvx::os::set_access_list(file, lists[change % 2]);
                // Root may note on a file kept in memory what lengthens the list of its attributes' names.
                if (change % 2 == 0)
                    ::fsetxattr(file, "trusted.origin", "shop", 4, 0);
                else
                    ::fremovexattr(file, "trusted.origin");
                changing = true;
            }
        });
        while (!changing)
            std::this_thread::yield();
        const std::optional<QString> failed = qvx_qt_saveWhole(path, "later");
        saved = true;
        changer.join();
        ::close(file);
        ASSERT_EQ(failed, std::nullopt);
        ASSERT_FALSE(attributeOf(path, "system.posix_acl_access").isEmpty()) << "save " << save;
    }
}

// The file that the name reaches is asked about once the writer has followed its links, which it does not follow
// again: a link that another program puts under the name after that, here as the writer asks, is replaced itself,
// and the kept file it leads to keeps its contents. A name that reaches a refused file gets nothing written.
TEST(SaveWholeUnlessRefused, WritesThroughNoLinkPutUnderTheNameOnceItWasAskedAbout) {
    QTemporaryDir folder;
    const QString kept = folder.filePath("kept.dat");
    writeFile(kept, "kept text");
    for (const bool there : {false, true}) {
        SCOPED_TRACE(there);
        const QString name = folder.filePath(there ? "earlier.png" : "new.png");
        const QByteArray note = "bending shop";
        bool noted = false;
        if (there) {
            writeFile(name, "earlier");
            noted =
                ::setxattr(QFile::encodeName(name).constData(), "user.origin", note.constData(), note.size(), 0) == 0;
        }
        QStringList asked;
        const auto linking = [&](const QString& reached) {
            asked << reached;
            QFile::remove(name);
            QFile::link(kept, name);
            return reached == kept;
        };
        EXPECT_EQ(qvx_qt_saveWholeUnlessRefused(name, "image", linking), std::nullopt);
        EXPECT_EQ(asked, QStringList{name});
        EXPECT_EQ(contentsOf(kept), "kept text");
        EXPECT_EQ(contentsOf(name), "image");
        EXPECT_FALSE(QFileInfo(name).isSymLink());
        if (noted) {
            EXPECT_EQ(attributeOf(name, "user.origin"), note) << "the replaced file's attributes are kept";
        }
    }
    const QString linked = folder.filePath("linked.png");
    ASSERT_TRUE(QFile::link(kept, linked));
    const auto refusingKept = [&](const QString& reached) { return reached == kept; };
    EXPECT_EQ(qvx_qt_saveWholeUnlessRefused(linked, "image", refusingKept), QString());
    EXPECT_EQ(contentsOf(kept), "kept text");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"earlier.png", "kept.dat", "linked.png", "new.png"}));
}

/// Runs `change` in another process and waits for it.
void inAnotherProcess(const std::function<void()>& change) {
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        change();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

/// What tells a file from one written or put in its place since; none where there is no file.
std::optional<std::tuple<ino_t, off_t, std::int64_t>> stampOf(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return std::tuple(status.st_ino, status.st_size,
                      std::int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec);
}

// A save that refuses to write over a file changed since it was read sees a change that another program makes just
// after it was asked, here as it answers: the new file does not take that file's place, and the save asks again
// about the file as it now stands. A file removed meanwhile holds nothing to keep and is written.
TEST(SaveWholeUnlessRefused, AsksAgainAboutAFileAnotherProgramChangesOnceItWasAsked) {
    QTemporaryDir folder;
    const QString path = folder.filePath("two.quorvex");
    const QString moved = folder.filePath("moved.quorvex");
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"written with the same bytes", [&] { writeFile(path, "read"); }},
        {"written in place", [&] { writeFile(path, "theirs"); }},
        {"only its time", [&] { ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), nullptr, 0); }},
        {"replaced by a rename",
         [&] {
             writeFile(moved, "read");
             ::rename(QFile::encodeName(moved).constData(), QFile::encodeName(path).constData());
         }},
        {"removed", [&] { QFile::remove(path); }},
    };
    for (const auto& [change, make] : changes) {
        SCOPED_TRACE(change);
        QFile::remove(path);
        writeFile(path, "read");
        ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), std::array<timespec, 2>{}.data(), 0);
        const auto read = stampOf(path);
        const QByteArray left = (std::string_view(change) == "written in place") ? "theirs" : "read";
        int asked = 0;
        const auto changedSinceRead = [&, make = make](const QString& reached) {
            if (++asked == 1)
                inAnotherProcess(make);
            const auto standing = stampOf(reached);
            return asked > 1 && standing && standing != read;
        };
        const std::optional<QString> failure = qvx_qt_saveWholeUnlessRefused(path, "mine", changedSinceRead, nullptr,
                                                                             QVX_QT_ChangedMeanwhile::asked_again);
        EXPECT_EQ(asked, 2);
        if (std::string_view(change) == "removed") {
            EXPECT_EQ(failure, std::nullopt);
            EXPECT_EQ(contentsOf(path), "mine");
        } else {
            EXPECT_EQ(failure, QString()) << "refused, and said why";
            EXPECT_EQ(contentsOf(path), left);
        }
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"two.quorvex"});
    }
}

// A file that keeps changing as it is saved is left as the other program made it, with a reason.
TEST(SaveWholeUnlessRefused, GivesUpOnAFileThatKeepsChangingAsItIsSaved) {
    QTemporaryDir folder;
    const QString path = folder.filePath("busy.quorvex");
    writeFile(path, "read");
    int asked = 0;
    const auto changing = [&](const QString& reached) {
        ++asked;
        inAnotherProcess([&] { writeFile(reached, "theirs " + QByteArray::number(asked)); });
        return false;
    };
    const std::optional<QString> failure =
        qvx_qt_saveWholeUnlessRefused(path, "mine", changing, nullptr, QVX_QT_ChangedMeanwhile::asked_again);
    ASSERT_TRUE(failure);
    EXPECT_FALSE(failure->isEmpty());
    EXPECT_EQ(contentsOf(path), "theirs " + QByteArray::number(asked));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"busy.quorvex"});
}

/// Both ways of saving a file whole; the second asks about the file it reached and refuses nothing here.
using SaveFunction = std::function<std::optional<QString>(const QString&, const QByteArray&)>;
const std::pair<const char*, SaveFunction> savers[] = {
    {"saveWhole", qvx_qt_saveWhole},
    {"saveWholeUnlessRefused",
     [](const QString& path, const QByteArray& bytes) {
         return qvx_qt_saveWholeUnlessRefused(path, bytes, [](const QString&) { return false; });
     }},
};

// A file its user made read-only is refused with a reason, and left as it was, however it is saved: renaming a
// new file over it would go round the protection wherever the folder may be written.
TEST(SaveWhole, LeavesAFileThatTheSaverMayNotWriteAsItWas) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, who may run as users of its choosing";
    constexpr uid_t nobody = 65534;
    QTemporaryDir folder(QStringLiteral("/tmp/qvx-read-only-save-XXXXXX"));
    const QString path = folder.filePath("protected.png");
    writeFile(path, "earlier");
    ASSERT_EQ(::chown(QFile::encodeName(folder.path()).constData(), nobody, nobody), 0);
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), nobody, nobody), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    for (const auto& [name, save] : savers) {
        SCOPED_TRACE(name);
        const pid_t saver = ::fork();
        ASSERT_GE(saver, 0);
        if (saver == 0) {
            if (::setgid(nobody) != 0 || ::setuid(nobody) != 0)
                ::_exit(2);
            const std::optional<QString> failure = save(path, "later");
            ::_exit(failure && !failure->isEmpty() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(saver, &status, 0), saver);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "refused with a reason";
        EXPECT_EQ(contentsOf(path), "earlier");
        EXPECT_EQ(QFileInfo(path).permissions() & QFileDevice::WriteOwner, 0);
    }
}

/// A user a save is made as: its user and group, and, where given, the other groups it belongs to.
struct Saver {
    uid_t user;
    gid_t group;
    std::vector<gid_t> groups;
};

/// Whether `save` saves "later" under `path` in a process of `as`.
bool savedAs(const Saver& as, const SaveFunction& save, const QString& path) {
    const pid_t saver = ::fork();
    if (saver == 0) {
        if ((!as.groups.empty() && ::setgroups(as.groups.size(), as.groups.data()) != 0) || ::setgid(as.group) != 0 ||
            ::setuid(as.user) != 0)
            ::_exit(2);
        ::_exit(save(path, "later") ? 1 : 0);
    }
    int status = 0;
    return saver > 0 && ::waitpid(saver, &status, 0) == saver && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// The access, R_OK and W_OK, that the system gives `as` to the file `path`; 8 where it could not be asked.
int accessOf(const Saver& as, const QString& path) {
    const pid_t asker = ::fork();
    if (asker == 0) {
        if (::setgroups(as.groups.size(), as.groups.data()) != 0 || ::setgid(as.group) != 0 || ::setuid(as.user) != 0)
            ::_exit(8);
        const QByteArray file = QFile::encodeName(path);
        ::_exit((::access(file.constData(), R_OK) == 0 ? R_OK : 0) |
                (::access(file.constData(), W_OK) == 0 ? W_OK : 0));
    }
    int status = 0;
    return asker > 0 && ::waitpid(asker, &status, 0) == asker && WIFEXITED(status) ? WEXITSTATUS(status) : 8;
}

/// Whether `user` may have the access `mode` (as access() takes it) to the file `path`, as the system answers them.
bool mayAccess(uid_t user, const QString& path, int mode) {
    return (accessOf({user, user, {}}, path) & mode) == mode;
}

// A user whom a file's access list lets write it owns the file they save, as only root may give it to another: the
// file's owner keeps the access they had, in an entry of their own, and the saver keeps theirs, where the saver
// took the owner's and the owner could no longer read their file.
TEST(SaveWhole, KeepsTheAccessOfTheOwnerAndOfTheSaverOfAFileSharedByItsAccessList) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, who may run as users of its choosing";
    constexpr uid_t nobody = 65534;
    constexpr uid_t owner = 4248;
    QTemporaryDir folder(QStringLiteral("/tmp/qvx-shared-save-XXXXXX"));
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);
    const QString path = folder.filePath("shared.txt");
    constexpr std::uint16_t read = Entry::read, read_write = Entry::read | Entry::write;
    // The owner may only read it; nobody may read and write it.
    const std::vector<Entry> entries = {{Entry::owner, read, no_id},
                                        {Entry::user, read_write, nobody},
                                        {Entry::owning_group, 0, no_id},
                                        {Entry::mask, read_write, no_id},
                                        {Entry::others, 0, no_id}};
    for (const auto& [name, save] : savers) {
        SCOPED_TRACE(name);
        writeFile(path, "earlier");
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), owner, owner), 0);
        if (!qvx::os::set_access_list_of(QFile::encodeName(path).constData(), entries))
            GTEST_SKIP() << "the file system keeps no access lists";
        for (int saved = 0; saved < 2; ++saved)
            EXPECT_TRUE(savedAs({nobody, nobody, {}}, save, path)) << "saved, also again";
        EXPECT_EQ(contentsOf(path), "later");
        EXPECT_TRUE(mayAccess(nobody, path, R_OK | W_OK));
        EXPECT_TRUE(mayAccess(owner, path, R_OK));
        EXPECT_FALSE(mayAccess(owner, path, W_OK));
    }
}

// Whatever entry let the saver write a file shared by its access list (one naming them, also among hundreds, the
// file's group, a group named), the saver may read and write what they saved, also once more, and the earlier owner
// keeps what the owner's entry gave them, also where that was nothing.
TEST(SaveWhole, KeepsTheSaversAccessWhicheverEntryOfTheAccessListGaveIt) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, who may run as users of its choosing";
    constexpr uid_t nobody = 65534;
    constexpr uid_t owner = 4248;
    constexpr gid_t shared_group = 4249;
    constexpr std::uint16_t read = Entry::read, read_write = Entry::read | Entry::write;
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        bool owner_reads;
    };
    // More entries than a block of a file system on disk holds, which one kept in memory keeps.
    const auto among_many = [&] {
        std::vector<Entry> entries = {{Entry::owner, read, no_id}};
        for (std::uint32_t other = 20000; other < 20600; ++other)
            entries.push_back({Entry::user, read_write, other});
        entries.insert(entries.end(), {{Entry::user, read_write, nobody},
                                       {Entry::owning_group, 0, no_id},
                                       {Entry::mask, read_write, no_id},
                                       {Entry::others, 0, no_id}});
        return entries;
    };
    const Case cases[] = {
        {"named, the owner with no access",
         {{Entry::owner, 0, no_id},
          {Entry::user, read_write, nobody},
          {Entry::owning_group, 0, no_id},
          {Entry::mask, read_write, no_id},
          {Entry::others, 0, no_id}},
         false},
        {"through the file's group, the owner reading",
         {{Entry::owner, read, no_id},
          {Entry::owning_group, read_write, no_id},
          {Entry::mask, read_write, no_id},
          {Entry::others, 0, no_id}},
         true},
        {"through a named group, the owner reading",
         {{Entry::owner, read, no_id},
          {Entry::owning_group, 0, no_id},
          {Entry::group, read_write, shared_group},
          {Entry::mask, read_write, no_id},
          {Entry::others, 0, no_id}},
         true},
        // Last, as a file system that keeps no such list skips the rest.
        {"named among 600 others, the owner reading", among_many(), true},
    };
    for (const auto& [what, entries, owner_reads] : cases) {
        const bool many = entries.size() > 100;
        QTemporaryDir folder(many ? QStringLiteral("/dev/shm/qvx-shared-save-XXXXXX")
                                  : QStringLiteral("/tmp/qvx-shared-save-XXXXXX"));
        ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);
        const QString path = folder.filePath("shared.txt");
        for (const auto& [name, save] : savers) {
            SCOPED_TRACE(std::string(what) + ", " + name);
            writeFile(path, "earlier");
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), owner, owner), 0);
            if (!qvx::os::set_access_list_of(QFile::encodeName(path).constData(), entries))
                GTEST_SKIP() << "the file system keeps no access lists";
            // nobody, in the file's group and in the group named.
            for (int saved = 0; saved < 2; ++saved)
                EXPECT_TRUE(savedAs({nobody, owner, {owner, shared_group}}, save, path)) << "saved, also again";
            EXPECT_EQ(contentsOf(path), "later");
            EXPECT_EQ(mayAccess(owner, path, R_OK), owner_reads);
            EXPECT_FALSE(mayAccess(owner, path, W_OK));
            if (many) {
                EXPECT_TRUE(mayAccess(20000, path, R_OK | W_OK)) << "the others named keep their access";
            }
        }
    }
}

// A link to a name with a "/" after it leads to no file that can be made: the save that follows the links once says
// why, and makes nothing, where it ended the program.
TEST(SaveWholeUnlessRefused, SaysWhyALinkToAFolderNameCannotBeSavedThrough) {
    QTemporaryDir folder;
    const QString path = folder.filePath("linked.png");
    for (const char* text : {"missing/", "../missing/deeper/"}) {
        SCOPED_TRACE(text);
        QFile::remove(path);
        ASSERT_TRUE(QFile::link(text, path));
        {
            const std::optional<QString> failure = savers[1].second(path, "image");
            EXPECT_FALSE(failure.value_or(QString()).isEmpty());
            EXPECT_EQ(
                QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                QStringList{QStringLiteral("linked.png")});
        }
    }
}

// A user whom a file's access list or the others' access lets write it, who belongs to none of the file's groups,
// leaves every other user the access they had to the file they save, also when they save it again: the users of the
// file's group keep theirs, those of the saver's own group get none they did not have, a mask that let the users
// named only read keeps doing so, and the saver and the earlier owner may still write it.
TEST(SaveWhole, LeavesEveryUserTheAccessTheyHadToAFileThatAUserOutsideItsGroupSaves) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, who may run as users of its choosing";
    constexpr uid_t nobody = 65534, reader = 4253;
    constexpr gid_t shared = 4247;
    constexpr std::uint16_t read = Entry::read, read_write = Entry::read | Entry::write;
    const Saver owner{4248, 4248, {}}, named{nobody, nobody, {}}, other{4250, 4250, {}};
    const Saver users[] = {
        owner, named, other, {4251, 4251, {shared}}, {4252, 4252, {nobody, 4250}}, {reader, reader, {}}};
    constexpr std::size_t savers_group = 4;
    const auto entries = [&](std::uint16_t mask, std::uint16_t others) {
        return std::vector<Entry>{{Entry::owner, read_write, no_id}, {Entry::user, read, reader},
                                  {Entry::user, read_write, nobody}, {Entry::owning_group, read_write, no_id},
                                  {Entry::mask, mask, no_id},        {Entry::others, others, no_id}};
    };
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        Saver saver;
        int savers_group_gets;
    };
    // The users of the saver's group get the others' access only as far as every group named gives it, the file's
    // earlier group too, as some of them may be in those groups: here only what the mask let that group have.
    const Case cases[] = {{"named", entries(read_write, 0), named, 0},
                          {"through the others, the mask letting read", entries(read, read_write), other, R_OK}};
    for (const auto& [what, list, saver, savers_group_gets] : cases) {
        QTemporaryDir folder(QStringLiteral("/tmp/qvx-shared-save-XXXXXX"));
        ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);
        const QString path = folder.filePath("shared.txt");
        for (const auto& [name, save] : savers) {
            SCOPED_TRACE(std::string(what) + ", " + name);
            writeFile(path, "earlier");
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), owner.user, shared), 0);
            if (!qvx::os::set_access_list_of(QFile::encodeName(path).constData(), list))
                GTEST_SKIP() << "the file system keeps no access lists";
            std::vector<int> before;
            for (const Saver& user : users)
                before.push_back(accessOf(user, path));
            ASSERT_EQ(accessOf(saver, path), R_OK | W_OK);
            for (int saved = 0; saved < 2; ++saved) {
                ASSERT_TRUE(savedAs(saver, save, path)) << "saved, also again";
                std::vector<int> after;
                for (const Saver& user : users)
                    after.push_back(accessOf(user, path));
                EXPECT_EQ(after[savers_group], savers_group_gets) << "the saver's group";
                after[savers_group] = before[savers_group];
                EXPECT_EQ(after, before) << "owner, named, other, the file's group, reader";
            }
            EXPECT_EQ(contentsOf(path), "later");
        }
    }
}

// A user outside a file's groups who saves it gives the file their own group, whose users that a named group's
// entry let in had only what those entries gave: none of them gains the others' access, where a named group gives
// less than the others, by also being in the saver's group. Those outside the saver's group keep what they had.
TEST(SaveWhole, GivesNoUserOfTheSaversGroupMoreAccessThanTheyHadToAFileOutsideTheSaversGroups) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, who may run as users of its choosing";
    constexpr gid_t shared = 4261, limited = 4262, wider = 4263, savers_group = 4264;
    constexpr std::uint16_t none = 0, read = Entry::read, read_write = Entry::read | Entry::write;
    const Saver owner{4265, 4265, {}}, saver{4266, savers_group, {}};
    struct User {
        const char* what;
        Saver user;
        bool in_savers_group;
    };
    const User users[] = {
        {"owner", owner, false},
        {"of the file's group", {4267, 4267, {shared}}, false},
        {"of the limited group", {4268, 4268, {limited}}, false},
        {"of no group named", {4269, 4269, {}}, false},
        {"of the saver's and the limited group", {4270, 4270, {savers_group, limited}}, true},
        {"of the saver's and the file's group", {4271, 4271, {savers_group, shared}}, true},
        {"of the saver's, the limited and the wider group", {4272, 4272, {savers_group, limited, wider}}, true}};
    const auto entries = [&](std::uint16_t file_group, std::uint16_t limited_group, std::uint16_t others) {
        return std::vector<Entry>{{Entry::owner, read_write, no_id},
                                  {Entry::user, read_write, saver.user},
                                  {Entry::owning_group, file_group, no_id},
                                  {Entry::group, limited_group, limited},
                                  {Entry::group, read_write, wider},
                                  {Entry::mask, read_write, no_id},
                                  {Entry::others, others, no_id}};
    };
    struct Case {
        const char* what;
        std::vector<Entry> entries;
    };
    const Case cases[] = {{"a group shut out, the others reading", entries(read_write, none, read)},
                          {"a group reading, the others writing", entries(read_write, read, read_write)},
                          {"the file's group reading, the others writing", entries(read, read_write, read_write)}};
    for (const auto& [what, list] : cases) {
        QTemporaryDir folder(QStringLiteral("/tmp/qvx-shared-save-XXXXXX"));
        ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);
        const QString path = folder.filePath("shared.txt");
        for (const auto& [name, save] : savers) {
            writeFile(path, "earlier");
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), owner.user, shared), 0);
            if (!qvx::os::set_access_list_of(QFile::encodeName(path).constData(), list))
                GTEST_SKIP() << "the file system keeps no access lists";
            std::vector<int> before;
            for (const User& user : users)
                before.push_back(accessOf(user.user, path));
            ASSERT_TRUE(savedAs(saver, save, path));
            EXPECT_EQ(contentsOf(path), "later");
            for (std::size_t each = 0; each < std::size(users); ++each) {
                SCOPED_TRACE(std::string(what) + ", " + name + ", the user " + users[each].what);
                const int after = accessOf(users[each].user, path);
                EXPECT_EQ(after & ~before[each], 0) << "gained";
                if (!users[each].in_savers_group) {
                    EXPECT_EQ(after, before[each]);
                }
            }
        }
    }
}

// The same for a file that has no access list, whose mode gives its group or its owner other access than the
// others: the earlier owner and group keep theirs, in entries of their own, and no user gains.
TEST(SaveWhole, GivesNoUserMoreAccessToAFileWithoutAccessListThatAUserOutsideItsGroupSaves) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, who may run as users of its choosing";
    constexpr gid_t shared = 4281, savers_group = 4282;
    const Saver owner{4283, 4283, {}}, saver{4284, savers_group, {}};
    const std::pair<const char*, Saver> users[] = {
        {"owner", owner},
        {"of the file's group", {4285, 4285, {shared}}},
        {"of no group", {4286, 4286, {}}},
        {"of the saver's group", {4287, 4287, {savers_group}}},
        {"of the saver's and the file's group", {4288, 4288, {savers_group, shared}}}};
    constexpr std::size_t first_of_savers_group = 3;
    // The group shut out, the group reading, the owner and group not reading, both shut out: each with the others
    // writing.
    for (const mode_t mode : {0606, 0646, 0262, 0006}) {
        QTemporaryDir folder(QStringLiteral("/tmp/qvx-shared-save-XXXXXX"));
        ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);
        const QString path = folder.filePath("shared.txt");
        for (const auto& [name, save] : savers) {
            writeFile(path, "earlier");
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), owner.user, shared), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
            std::vector<int> before;
            for (const auto& user : users)
                before.push_back(accessOf(user.second, path));
            ASSERT_TRUE(savedAs(saver, save, path));
            if (!qvx::os::access_list_of(QFile::encodeName(path).constData()) && errno == EOPNOTSUPP)
                GTEST_SKIP() << "the file system keeps no access lists";
            EXPECT_EQ(QFileInfo(path).ownerId(), saver.user);
            for (std::size_t each = 0; each < std::size(users); ++each) {
                SCOPED_TRACE(std::to_string(mode) + ", " + name + ", the user " + users[each].first);
                const int after = accessOf(users[each].second, path);
                EXPECT_EQ(after & ~before[each], 0) << "gained";
                if (each < first_of_savers_group) {
                    EXPECT_EQ(after, before[each]);
                }
            }
        }
    }
}

// A file's owner who is not in the file's group saves it in a group of their own: the users of the file's group keep
// the access they had, in an entry naming it, and no user gains, also where the file has no access list.
TEST(SaveWhole, GivesNoUserMoreAccessToAFileThatItsOwnerOutsideItsGroupSaves) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, who may run as users of its choosing";
    using Entry = qvx::os::AccessEntry;
    constexpr std::uint32_t no_id = 0xffffffff;
    constexpr gid_t shared = 4291;
    const Saver owner{4292, 4292, {}};
    const std::pair<const char*, Saver> users[] = {
        {"owner", owner},
        {"of the file's group", {4293, 4293, {shared}}},
        {"of no group", {4294, 4294, {}}},
        {"named", {4295, 4295, {}}},
        {"of the owner's group and the file's", {4296, 4296, {4292, shared}}},
        {"of the owner's group", {4297, 4297, {4292}}}};
    constexpr std::size_t first_of_owners_group = 5;
    const std::vector<Entry> named_reads = {{Entry::owner, 6, no_id},
                                            {Entry::user, 4, 4295},
                                            {Entry::owning_group, 0, no_id},
                                            {Entry::mask, 4, no_id},
                                            {Entry::others, 6, no_id}};
    // A list whose mask lets nothing through, as a change of mode to 0604 leaves it: the system passes over it, and
    // the user it names writes nothing and reads as the others do.
    const std::vector<Entry> masked_out = {{Entry::owner, 6, no_id},
                                           {Entry::user, 6, 4295},
                                           {Entry::owning_group, 4, no_id},
                                           {Entry::mask, 0, no_id},
                                           {Entry::others, 4, no_id}};
    // The group shut out, the group reading, the others only reading: without a list; then a list naming a user.
    for (const auto& [mode, list] :
         {std::pair{mode_t{0606}, std::vector<Entry>{}}, std::pair{mode_t{0646}, std::vector<Entry>{}},
          std::pair{mode_t{0664}, std::vector<Entry>{}}, std::pair{mode_t{0606}, named_reads},
          std::pair{mode_t{0604}, masked_out}}) {
        QTemporaryDir folder(QStringLiteral("/tmp/qvx-owner-save-XXXXXX"));
        ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);
        const QString path = folder.filePath("shared.txt");
        for (const auto& [name, save] : savers) {
            writeFile(path, "earlier");
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), owner.user, shared), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
            if (!list.empty() && !qvx::os::set_access_list_of(QFile::encodeName(path).constData(), list))
                GTEST_SKIP() << "the file system keeps no access lists";
            std::vector<int> before;
            for (const auto& user : users)
                before.push_back(accessOf(user.second, path));
            ASSERT_TRUE(savedAs(owner, save, path));
            EXPECT_EQ(QFileInfo(path).ownerId(), owner.user);
            for (std::size_t each = 0; each < std::size(users); ++each) {
                SCOPED_TRACE(std::to_string(mode) + (list.empty() ? "" : " with a list") + ", " + name + ", the user " +
                             users[each].first);
                const int after = accessOf(users[each].second, path);
                EXPECT_EQ(after & ~before[each], 0) << "gained";
                if (each < first_of_owners_group) {
                    EXPECT_EQ(after, before[each]);
                }
            }
        }
    }
}

/// Gives the folder `folder` the access list `entries` that files made in it take.
bool giveDefaultAccessList(const QString& folder, const std::vector<Entry>& entries) {
    constexpr std::uint32_t version = 2;
    std::vector<char> bytes(sizeof version + entries.size() * sizeof(Entry));
    std::memcpy(bytes.data(), &version, sizeof version);
    std::memcpy(bytes.data() + sizeof version, entries.data(), entries.size() * sizeof(Entry));
    return ::setxattr(QFile::encodeName(folder).constData(), "system.posix_acl_default", bytes.data(), bytes.size(),
                      0) == 0;
}

// A file without an access list, saved in a folder whose list new files take, keeps the access of its mode alone:
// no user the folder's list names gains, and the file's group and the others lose nothing it does not give them.
TEST(SaveWhole, KeepsTheModeOfAFileWithoutAccessListInAFolderWhoseListNewFilesTake) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, who may run as users of its choosing";
    constexpr gid_t shared = 4291;
    constexpr uid_t named = 4292;
    const Saver owner{4293, shared, {}};
    const std::pair<const char*, Saver> users[] = {{"owner", owner},
                                                   {"of the file's group", {4294, 4294, {shared}}},
                                                   {"named by the folder", {named, named, {}}},
                                                   {"of no group", {4295, 4295, {}}}};
    constexpr std::uint16_t all = 7, read_run = Entry::read | 1;
    const std::vector<Entry> folder_list = {{Entry::owner, all, no_id},
                                            {Entry::user, all, named},
                                            {Entry::owning_group, read_run, no_id},
                                            {Entry::mask, all, no_id},
                                            {Entry::others, 0, no_id}};
    QTemporaryDir folder(QStringLiteral("/tmp/qvx-shared-save-XXXXXX"));
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);
    if (!giveDefaultAccessList(folder.path(), folder_list))
        GTEST_SKIP() << "the file system keeps no access lists";
    const QString path = folder.filePath("shared.txt");
    // Only the group reads, the group writes, the others read.
    for (const mode_t mode : {0640, 0660, 0604}) {
        for (const auto& [name, save] : savers) {
            QFile::remove(path);
            writeFile(path, "earlier");
            ASSERT_EQ(::removexattr(QFile::encodeName(path).constData(), "system.posix_acl_access"), 0);
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), owner.user, shared), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
            std::vector<int> before;
            for (const auto& user : users)
                before.push_back(accessOf(user.second, path));
            ASSERT_TRUE(savedAs(owner, save, path));
            EXPECT_EQ(contentsOf(path), "later");
            EXPECT_EQ(QFileInfo(path).ownerId(), owner.user);
            for (std::size_t each = 0; each < std::size(users); ++each) {
                SCOPED_TRACE(std::to_string(mode) + ", " + name + ", the user " + users[each].first);
                EXPECT_EQ(accessOf(users[each].second, path), before[each]);
            }
        }
    }
}

// The saved file takes its owner, group and extended attributes from the same file as its mode and access list,
// whatever another program exchanges with that file's name meanwhile: here a link to a file of another user, in
// and out by turns. So does a save file committed whole, whose owner, mode and attributes come from one lookup.
TEST(SaveWhole, TakesOwnerModeAndAttributesFromTheOneFileTheNameHeld) {
    const std::pair<const char*, std::function<void(const QString&)>> saves[] = {
        {"whole save", [](const QString& path) { qvx_qt_saveWhole(path, "later"); }},
        {"save file committed whole",
         [](const QString& path) {
             QSaveFile file(path);
             if (file.open(QIODevice::WriteOnly) && file.write("later") == 5)
                 qvx_qt_commitWhole(file);
         }},
        {"settings written",
         [](const QString& path) {
             QSettings settings(path, qvx_qt_checkedIniFormat());
             settings.setValue("list/later", 1);
         }},
    };
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, who may give a file to another user";
    constexpr uid_t nobody = 65534, other_user = 4321;
    QTemporaryDir folder(QStringLiteral("/dev/shm/qvx-exchanged-save-XXXXXX"));
    const QString list = folder.filePath("list.txt");
    const QString other = folder.filePath("other.txt");
    const QByteArray spare = QFile::encodeName(folder.filePath("spare"));
    struct Kept {
        const QString& path;
        uid_t owner;
        mode_t mode;
        QByteArray origin;  ///< its extended attribute "trusted.origin"
    };
    const Kept files[] = {{list, nobody, 0640, "list"}, {other, other_user, 0600, "other"}};
    const QByteArray earlier = "[list]\nearlier=1\n";
    const mode_t mask = ::umask(0);
    ::umask(mask);
    for (const auto& [how, save_list] : saves) {
        SCOPED_TRACE(how);
        int mixed = 0;
        for (int save = 0; save < 1000; ++save) {
            for (const Kept& file : files) {
                const QByteArray name = QFile::encodeName(file.path);
                ::unlink(name.constData());
                writeFile(file.path, earlier);
                ASSERT_EQ(::chown(name.constData(), file.owner, file.owner), 0);
                ASSERT_EQ(::chmod(name.constData(), file.mode), 0);
                if (::setxattr(name.constData(), "trusted.origin", file.origin.constData(), file.origin.size(), 0) != 0)
                    GTEST_SKIP() << "the file system keeps no extended attributes: " << std::strerror(errno);
            }
            ::unlink(spare.constData());
            ASSERT_EQ(::symlink("other.txt", spare.constData()), 0);
            std::atomic<bool> saved{false};
            std::thread swapper([&] {
                const QByteArray name = QFile::encodeName(list);
                while (!saved)
                    ::renameat2(AT_FDCWD, name.constData(), AT_FDCWD, spare.constData(), RENAME_EXCHANGE);
            });
            save_list(list);
            saved = true;
            swapper.join();
            // Wherever the saved file is now, what it is comes from one of the two files, or, where a link had taken
            // the name by the time the save looked for the file to keep, from neither: then it is the saver's, as a new
            // file is, or takes owner and mode from the file the name holds as the save ends.
            for (const QString& name : {list, other, QFile::decodeName(spare)}) {
                struct stat status {};
                if (::lstat(QFile::encodeName(name).constData(), &status) != 0 || !S_ISREG(status.st_mode) ||
                    contentsOf(name) == earlier)
                    continue;
                const QByteArray origin = attributeOf(name, "trusted.origin");
                const bool kept_nothing = status.st_uid == 0 && status.st_gid == 0 && origin.isEmpty() &&
                                          (status.st_mode & 07777) == (0666 & ~mask);
                const bool whole = std::any_of(std::begin(files), std::end(files), [&](const Kept& file) {
                    return status.st_uid == file.owner && status.st_gid == file.owner &&
                           (status.st_mode & 07777) == file.mode && (origin == file.origin || origin.isEmpty());
                });
                mixed += whole || kept_nothing ? 0 : 1;
            }
        }
        EXPECT_EQ(mixed, 0);
    }
}

// A user who saves a file of another user, in a folder their group may write, leaves it in the file's group where
// they belong to it: else the file's owner, who shares that group and no other with them, could no longer save it.
TEST(SaveWhole, KeepsTheGroupOfAnotherUsersFileThatTheSaverBelongsTo) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, who may run as users of its choosing";
    constexpr uid_t nobody = 65534, owner = 4243;
    constexpr gid_t shared = 4244;
    // Outside this program's own temporary folder, which no other user may enter.
    QTemporaryDir folder(QStringLiteral("/tmp/qvx-shared-save-XXXXXX"));
    const QString path = folder.filePath("list.txt");
    writeFile(path, "earlier");
    ASSERT_EQ(::chown(QFile::encodeName(folder.path()).constData(), owner, shared), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0775), 0);
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), owner, shared), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0664), 0);
    const pid_t saver = ::fork();
    ASSERT_GE(saver, 0);
    if (saver == 0) {
        const gid_t groups[] = {shared};
        if (::setgroups(1, groups) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            ::_exit(2);
        ::_exit(qvx_qt_saveWhole(path, "later") ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(saver, &status, 0), saver);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(contentsOf(path), "later");
    struct stat saved {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &saved), 0);
    EXPECT_EQ(saved.st_gid, shared);
    EXPECT_EQ(saved.st_mode & 07777, 0664u);
}

// A small content stays in the save file's buffer until the commit; a large one is written at once, and what
// the disk leaves of one just larger than the buffer fits the buffer again.
TEST(SaveWhole, KeepsTheEarlierFileAndSaysWhyWhenTheDiskIsFull) {
    for (const int size : {600, 16'800, 100'000}) {
        SCOPED_TRACE(size);
        QTemporaryDir folder;
        const QString path = folder.filePath("list.txt");
        writeFile(path, "earlier");
        std::optional<QString> failure;
        {
            const qvx::q::testkit::FileSizeLimit full_disk(full_disk_bytes);
            failure = qvx_qt_saveWhole(path, QByteArray(size, 'x'));
        }
        EXPECT_EQ(failure, QString::fromLocal8Bit(std::strerror(EFBIG)));
        EXPECT_EQ(contentsOf(path), "earlier");
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("list.txt")})
            << "nothing is left beside it";
    }
}

// Another user who keeps swapping a file or pipe of their own and a link to one of root's under a name in a folder that
// every user may write (sticky or not) never has root's file or pipe opened for writing in place through the name: a
// link put in after the name was looked at is caught once it is open. A pipe named through the process's own links
// (as `/dev/stdout`) is still opened. Giving links to another user needs root.
TEST(WriteInPlace, NeverOpensThroughALinkAnotherUserSwapsIn) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a link to another user needs root";
    constexpr uid_t another_user = 4001;
    QTemporaryDir folder;
    const QByteArray own = QFile::encodeName(folder.filePath("root's"));
    writeFile(folder.filePath("root's"), "kept");
    const QByteArray own_pipe = QFile::encodeName(folder.filePath("root's pipe"));
    ASSERT_EQ(::mkfifo(own_pipe.constData(), 0600), 0);
    // Held open for reading, so that the pipe takes a writer.
    const int reader = ::open(own_pipe.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const struct {
        const char* what;
        bool (*open)(QFile&, const QString&);
        const QByteArray& target;
        bool pipe;
    } kinds[] = {{"a file", qvx_qt_openPlainFileForWriting, own, false},
                 {"a pipe", qvx_qt_openReadPipe, own_pipe, true}};
    for (const mode_t shared_mode : {mode_t(01777), mode_t(0777)}) {
        const QString shared = folder.filePath(QString::number(shared_mode, 8));
        ASSERT_TRUE(QDir().mkdir(shared));
        ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), shared_mode), 0);
        for (const auto& kind : kinds) {
            SCOPED_TRACE(std::string(kind.what) + " in a folder of mode " + shared.toStdString());
            const QByteArray name = QFile::encodeName(shared + "/out");
            std::atomic<bool> swapping{true};
            std::thread swapper([&] {
                const QByteArray link = name + ".link", theirs = name + ".theirs";
                while (swapping) {
                    ::symlink(kind.target.constData(), link.constData());
                    ::lchown(link.constData(), another_user, another_user);
                    ::rename(link.constData(), name.constData());
                    if (kind.pipe)
                        ::mkfifo(theirs.constData(), 0666);
                    else
                        ::close(::open(theirs.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
                    ::lchown(theirs.constData(), another_user, another_user);
                    ::rename(theirs.constData(), name.constData());
                }
            });
            struct stat target {};
            ASSERT_EQ(::stat(kind.target.constData(), &target), 0);
            int reached = 0;
            for (int attempt = 0; attempt < 2000; ++attempt) {
                QFile file;
                struct stat opened {};
                reached += kind.open(file, QFile::decodeName(name)) && ::fstat(file.handle(), &opened) == 0 &&
                           opened.st_ino == target.st_ino && opened.st_dev == target.st_dev;
            }
            swapping = false;
            swapper.join();
            EXPECT_EQ(reached, 0);
        }
    }
    EXPECT_EQ(contentsOf(folder.filePath("root's")), "kept");
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    QFile through_own_link;
    ASSERT_TRUE(qvx_qt_openReadPipe(through_own_link, QStringLiteral("/dev/fd/%1").arg(ends[1])));
    EXPECT_EQ(through_own_link.write("printed"), 7);
    through_own_link.close();
    char read_back[8] = {};
    EXPECT_EQ(::read(ends[0], read_back, sizeof read_back), 7);
    EXPECT_STREQ(read_back, "printed");
    ::close(ends[0]);
    ::close(ends[1]);
    ::close(reader);
}

TEST(SaveWhole, SaysWhyAFileCannotBeMade) {
    QTemporaryDir folder;
    const std::optional<QString> failure = qvx_qt_saveWhole(folder.filePath("missing/list.txt"), "text");
    ASSERT_TRUE(failure.has_value());
    EXPECT_FALSE(failure->isEmpty());
}

// A save file is renamed over its target: a named pipe, a link to one or a folder would be put out of place
// for good. Each is refused with a reason before anything is written, and stays as it was.
TEST(SaveWhole, RefusesATargetThatIsThereButNoRegularFile) {
    QTemporaryDir folder;
    ASSERT_EQ(mkfifo(QFile::encodeName(folder.filePath("pipe")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("pipe", folder.filePath("link to pipe")));
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder"));
    const std::pair<const char*, std::filesystem::file_type> targets[] = {
        {"pipe", std::filesystem::file_type::fifo},
        {"link to pipe", std::filesystem::file_type::fifo},
        {"folder", std::filesystem::file_type::directory},
    };
    for (const auto& [name, type] : targets) {
        SCOPED_TRACE(name);
        const QString path = folder.filePath(name);
        EXPECT_EQ(qvx_qt_saveWhole(path, "text"), "Could not replace " + path + ", which is no regular file.");
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write("text");
            EXPECT_FALSE(qvx_qt_commitWhole(file));
        }
        EXPECT_EQ(std::filesystem::status(QFile::encodeName(path).toStdString()).type(), type);
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{"folder", "link to pipe", "pipe"}))
        << "nothing is left beside";
}

// A link to a name that only a folder can have ("name/", "name/.") reaches no file: a save through it made the
// file "name", which the link never reaches, and said it was saved, or threw. Each way of saving refuses it with a
// reason and makes nothing.
TEST(SaveWhole, RefusesALinkToANameOnlyAFolderCanHave) {
    const std::pair<const char*, std::function<bool(const QString&)>> saves[] = {
        {"whole", [](const QString& path) { return !qvx_qt_saveWhole(path, "text").value_or(QString()).isEmpty(); }},
        {"unless refused",
         [](const QString& path) {
             const auto refusal = qvx_qt_saveWholeUnlessRefused(path, "text", [](const QString&) { return false; });
             return !refusal.value_or(QString()).isEmpty();
         }},
        {"through a save file",
         [](const QString& path) {
             QSaveFile file(path);
             return !(file.open(QIODevice::WriteOnly) && file.write("text") == 4 && qvx_qt_commitWhole(file));
         }},
    };
    // "linked/../kept": the system reaches "deeper/kept" through the linked folder, where a save file takes
    // "kept", beside the link, and writes that file over. Through a missing folder or a file the system reaches no
    // file at all, where the save file takes "kept" the same way. "loop" leads back to "link", which a save file
    // put a file in place of.
    for (const char* target :
         {"missing/", "missing/.", "missing//", "linked/../kept", "missing/../kept", "kept/../kept", "loop"}) {
        for (const auto& [how, refused] : saves) {
            SCOPED_TRACE(std::string(target) + ", saved " + how);
            QTemporaryDir folder;
            ASSERT_TRUE(QDir(folder.path()).mkpath("deeper/folder"));
            ASSERT_TRUE(QFile::link("deeper/folder", folder.filePath("linked")));
            writeFile(folder.filePath("kept"), "kept");
            writeFile(folder.filePath("deeper/kept"), "reached");
            ASSERT_TRUE(QFile::link("link", folder.filePath("loop")));
            ASSERT_TRUE(QFile::link(target, folder.filePath("link")));
            EXPECT_TRUE(refused(folder.filePath("link")));
            EXPECT_EQ(
                QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                (QStringList{"deeper", "kept", "link", "linked", "loop"}));
            std::error_code failed;
            EXPECT_EQ(std::filesystem::read_symlink(QFile::encodeName(folder.filePath("link")).toStdString(), failed),
                      std::filesystem::path(target))
                << "the link stays";
            EXPECT_EQ(contentsOf(folder.filePath("kept")), "kept");
            EXPECT_EQ(contentsOf(folder.filePath("deeper/kept")), "reached");
        }
    }
}

// In a German program each reason a target cannot be saved under is given in German: a folder, a link back to
// itself, a link to a name only a folder can have and one that would be saved over another file.
TEST(SaveWhole, SaysInGermanWhyATargetCannotBeSaved) {
    int argc = 1;
    char name[] = "save_file_test";
    char* argv[] = {name, nullptr};
    const QCoreApplication application(argc, argv);
    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral(QVX_RUN_DIR "/languages/de/qvx_qt_dll.qm")));
    QCoreApplication::installTranslator(&german);
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath("deeper/folder"));
    ASSERT_TRUE(QFile::link("deeper/folder", folder.filePath("linked")));
    writeFile(folder.filePath("kept"), "kept");
    writeFile(folder.filePath("deeper/kept"), "reached");
    ASSERT_TRUE(QFile::link("loop", folder.filePath("loop")));
    ASSERT_TRUE(QFile::link("missing/", folder.filePath("to a folder name")));
    ASSERT_TRUE(QFile::link("linked/../kept", folder.filePath("elsewhere")));
    const std::pair<const char*, const char*> targets[] = {
        {"deeper", "%1 konnte nicht ersetzt werden, da es keine gewöhnliche Datei ist."},
        {"loop",
         "%1 konnte nicht gespeichert werden: eine Verknüpfung, die das System nicht bis zu ihrem Ziel "
         "verfolgen kann."},
        {"to a folder name",
         "%1 konnte nicht gespeichert werden: eine Verknüpfung auf einen Namen, den nur ein "
         "Ordner haben kann."},
        {"elsewhere",
         "%1 konnte nicht gespeichert werden: eine Verknüpfung, bei der eine andere Datei überschrieben "
         "würde als die, auf die sie verweist."},
    };
    for (const auto& [name, reason] : targets) {
        SCOPED_TRACE(name);
        const QString path = folder.filePath(name);
        EXPECT_EQ(qvx_qt_saveWhole(path, "text").value_or(QString()).toStdString(),
                  QString::fromUtf8(reason).arg(path).toStdString());
    }
    QCoreApplication::removeTranslator(&german);
}

// A link that another program swaps between two files while a program saves through it leads each save to one of
// them: none is refused as if the link led to two files at once, and each file holds what was saved or what it held.
TEST(SaveWhole, SavesThroughALinkThatAnotherProgramSwapsBetweenTwoFiles) {
    QTemporaryDir folder;
    const QString link = folder.filePath("link");
    writeFile(folder.filePath("a"), "earlier");
    writeFile(folder.filePath("b"), "earlier");
    ASSERT_TRUE(QFile::link("a", link));
    int refused = 0;
    {
        const SwappedLink swapped(link, {"b", "a"});
        for (int save = 0; save < 400; ++save)
            refused += qvx_qt_saveWhole(link, "later") ? 1 : 0;
    }
    EXPECT_EQ(refused, 0);
    for (const char* name : {"a", "b"})
        EXPECT_TRUE(QList<QByteArray>({"earlier", "later"}).contains(contentsOf(folder.filePath(name)))) << name;
}

// A save through a link that another program swaps between one to a file and one to a name that only a folder can
// have, "other/", writes no "other", which no link reaches: the save looked at the link and then let the save file
// follow it again, reading a link to "other/" as one to "other". The name steps through many "." so that each look
// at it takes long enough for the link to change between two of them.
TEST(SaveWhole, WritesNoFileThatALinkToItsFolderNameNeverReaches) {
    for (const char* folder_name : {"/", "/."}) {
        SCOPED_TRACE(folder_name);
        QTemporaryDir folder;
        const QString link = folder.filePath("link");
        writeFile(folder.filePath("a"), "earlier");
        writeFile(folder.filePath("other"), "kept");
        ASSERT_TRUE(QFile::link("a", link));
        QString slow = folder.path();
        for (int step = 0; step < 800; ++step)
            slow += QStringLiteral("/.");
        slow += QStringLiteral("/link");
        constexpr int saves = 1500;
        int written_over = 0;
        int saved = 0;
        {
            const SwappedLink swapped(link, {QByteArray("other") + folder_name, "a"}, 100);
            for (int save = 0; save < saves; ++save) {
                saved += qvx_qt_saveWhole(slow, "later") ? 0 : 1;
                if (contentsOf(folder.filePath("other")) != "kept") {
                    ++written_over;
                    writeFile(folder.filePath("other"), "kept");
                }
            }
        }
        EXPECT_EQ(written_over, 0) << "of " << saves << " saves";
        EXPECT_GT(saved, 0) << "the saves that find the link to the file save there";
        EXPECT_EQ(contentsOf(folder.filePath("a")), saved > 0 ? "later" : "earlier");
        EXPECT_EQ(QDir(folder.path()).entryList({"*other*"}, QDir::AllEntries | QDir::Hidden | QDir::System),
                  QStringList{"other"})
            << "nothing is left beside the file no link reaches";
    }
}

// A link that another program takes away and puts back leads, each time its links are followed, to the file it
// names or, where it is gone, to its own name: never to no name, which a print then wrote unchecked.
TEST(LinksFollowed, LeadToTheLinkedFileOrTheNameWhileAnotherProgramTakesTheLinkAway) {
    QTemporaryDir folder;
    const QString file = folder.filePath("file");
    const QString link = folder.filePath("link");
    writeFile(file, "kept");
    ASSERT_TRUE(QFile::link("file", folder.filePath("chained")));
    EXPECT_EQ(qvx_qt_linksFollowed(file), file);
    EXPECT_EQ(qvx_qt_linksFollowed(folder.filePath("chained")), file);
    // Each look at a name that steps through many "." takes long enough for the link to go between two of them.
    QString slow = folder.path();
    for (int step = 0; step < 800; ++step)
        slow += QStringLiteral("/.");
    slow += QStringLiteral("/link");
    std::atomic<bool> following{true};
    std::thread swapper([&] {
        const QByteArray name = QFile::encodeName(link);
        while (following) {
            ::symlink("chained", name.constData());
            ::unlink(name.constData());
        }
    });
    QStringList others;
    for (int look = 0; look < 20000 && others.size() < 5; ++look) {
        const QString followed = qvx_qt_linksFollowed(slow);
        if (followed != slow && QFileInfo(followed).canonicalFilePath() != QFileInfo(file).canonicalFilePath())
            others << followed;
    }
    following = false;
    swapper.join();
    EXPECT_EQ(others.join(QLatin1Char(' ')).toStdString(), "");
}

}  // namespace

// A write into a pipe waits for its reader only as long as the reader takes bytes, the caller lets it, or the patience
// lasts, calling the caller while it waits: a slow reader takes all, one that takes nothing more stalls it, and one
// that leaves, or a caller that gives up, ends it, with what the reader took so far its own.
TEST(PipeWrite, WaitsForAReaderOnlyWhileItTakesBytesOrTheCallerLetsIt) {
    enum class Reader { slow, stops, leaves };
    struct Case {
        const char* name;
        Reader reader;
        bool caller_gives_up;
        QVX_QT_PipeWrite expected;
    };
    const Case cases[] = {
        {"a slow reader", Reader::slow, false, QVX_QT_PipeWrite::written},
        {"a reader that stops", Reader::stops, false, QVX_QT_PipeWrite::stalled},
        {"a reader that leaves", Reader::leaves, false, QVX_QT_PipeWrite::reader_left},
        {"a caller that gives up", Reader::stops, true, QVX_QT_PipeWrite::cancelled},
    };
    QByteArray data(64 * 1024, '\0');
    for (int index = 0; index < data.size(); ++index)
        data[index] = static_cast<char>(index * 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QByteArray name = QFile::encodeName(folder.filePath("pipe"));
        ASSERT_EQ(::mkfifo(name.constData(), 0600), 0);
        int reader = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader, 0);
        ASSERT_GT(::fcntl(reader, F_SETPIPE_SZ, 4096), 0);
        QFile pipe;
        ASSERT_TRUE(qvx_qt_openReadPipe(pipe, folder.filePath("pipe")));
        // Takes 1000 bytes at a time; a reader that stops takes them once, one that leaves then closes its end.
        QByteArray taken;
        std::atomic<bool> over = false;
        std::thread reading([&] {
            char chunk[1000];
            for (;;) {
                const bool ending = over;
                const ssize_t count = ::read(reader, chunk, sizeof chunk);
                if (count > 0)
                    taken.append(chunk, static_cast<int>(count));
                else if (ending)
                    return;
                if (c.reader != Reader::slow && !taken.isEmpty()) {
                    if (c.reader == Reader::leaves)
                        ::close(std::exchange(reader, -1));
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        int waited = 0;
        const QVX_QT_PipeWrite answer = qvx_qt_writeIntoPipe(
            pipe, data, [&] { return ++waited < 3 || !c.caller_gives_up; }, std::chrono::milliseconds(300));
        over = true;
        reading.join();
        EXPECT_EQ(answer, c.expected);
        if (c.reader != Reader::leaves) {
            EXPECT_GT(waited, 0) << "the caller is called while the write waits";
        }
        if (c.reader == Reader::slow)
            EXPECT_EQ(taken, data);
        else
            EXPECT_EQ(taken, data.left(taken.size()));
        EXPECT_EQ(::fcntl(pipe.handle(), F_GETFL) & O_NONBLOCK, 0) << "the pipe's mode is put back";
        if (reader >= 0)
            ::close(reader);
    }
}
