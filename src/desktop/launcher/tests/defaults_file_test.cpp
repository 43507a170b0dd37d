/*
 * Checks how settings are looked up in a list of quorvex.def files and how changes reach the disk,
 * mostly by comparing whole files byte for byte. A write by WriteQuorvexDefString goes into a
 * cache shared by the whole process, and WriteQuorvexDef then brings the changed entries to their
 * files. CloseQuorvexDef empties that cache, so tests with several cases call it before they lay
 * out the next files. The fixture supplies temporary folders for the project, the current folder
 * and further files. Two tests become other users in child processes and, like the one on links of
 * another user, are skipped without root.
 */
#include <bounded_wait.h>
#include <case_watchdog.h>
#include <gtest/gtest.h>
#include <qvx/os/access_list.h>
#include <qvx/os/file_lock.h>
#include <qvx/t/defaults_file.h>
#include <qvx/t/environment.h>
#include <qvx/t/locked_update.h>
#include <qvx/t/string.h>
#include <qvx/t/text_list.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A file that cannot be opened gives the text <missing>, so one comparison tells a file that is
// gone from one that is empty.
QByteArray read_bytes(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Makes the folders above the file first, so a test can name a file in a folder that is not there
// yet. A failed ASSERT leaves only this helper, and the calling test runs on.
void write_bytes(const QString& name, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(name).absolutePath());
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Closing the write channel gives the program its end of input; without it iconv would go on
// waiting and the wait for its end would fail.
QByteArray iconv(const QByteArray& utf8, const char* encoding) {
    QProcess process;
    process.start("iconv", {"-f", "UTF-8", "-t", encoding});
    process.write(utf8);
    process.closeWriteChannel();
    EXPECT_TRUE(qvx::testing::finishes(process, "iconv"));
    return process.readAllStandardOutput();
}

// Leaves a missing setting recognizable as <default>, apart from one that is there but empty. The
// position handed out is the return value of GetQuorvexDefString: the place of the file in the
// search path counted from 1, 0 where the default was taken, or -1 where no file could be opened.
// Without a path a null string is passed, which selects the usual search order.
QString value_of(const char* section, const char* key, const QString& path = QString(), int* position = nullptr) {
    QString value;
    const int found = GetQuorvexDefString(section, key, "<default>", value, path);
    if (position) *position = found;
    return value;
}

// Each test starts with an empty cache, a project folder, a current folder elsewhere and its own folders.
class DefaultsFile : public ::testing::Test {
  protected:
    // The cache, the project folder and the current folder belong to the process, not to the test
    // object, so they are set here and put back in TearDown. The old current folder has to be
    // noted before it is changed.
    void SetUp() override {
        CloseQuorvexDef();
        previous_folder_ = QDir::currentPath();
        QDir::setCurrent(current_.path());
        GetQuorvex()->setProjectFolder(project_.path());
    }
    // The temporary folders go with the fixture's members, but the installation's and the user's
    // files lie outside them. Left behind, they would supply settings to the next test.
    void TearDown() override {
        CloseQuorvexDef();
        GetQuorvex()->setProjectFolder(QString());
        QDir::setCurrent(previous_folder_);
        QFile::remove(installation_file());
        QFile::remove(user_file());
    }

    QString project_file() const { return project_.filePath("quorvex.def"); }
    QString current_file() const { return current_.filePath("quorvex.def"); }
    // Names one more defaults file by its folder: other_file("b") is b/quorvex.def below other_.
    // The folder is not made here; write_bytes or mkpath does that.
    QString other_file(const char* folder) const { return other_.filePath(QString(folder) + "/quorvex.def"); }
    // XDG_CONFIG_HOME has to name a folder kept for the test run: the tests write below it, and
    // one removes the whole Quorvex folder there.
    static QString user_file() {
        return qEnvironmentVariable("XDG_CONFIG_HOME") + "/Quorvex/" QVX_RELEASE_YEAR_TEXT "/quorvex.def";
    }
    static QString installation_file() { return QCoreApplication::applicationDirPath() + "/data/quorvex.def"; }

    QTemporaryDir project_;
    QTemporaryDir current_;
    QTemporaryDir other_;
    QString previous_folder_;
};

}  // namespace

TEST_F(DefaultsFile, TakesASettingFromTheFirstFileThatHasIt) {
    write_bytes(project_file(), "[S]\nA=project\n");
    write_bytes(user_file(), "[S]\nA=user\nB=user\n");
    write_bytes(installation_file(), "[S]\nA=installation\nB=installation\nC=installation\n");
    write_bytes(current_file(), "[S]\nA=current\nD=current\n");
    int position = 0;
    // A is in all four files, and the project's file wins as the first in the search.
    EXPECT_EQ(value_of("S", "A", {}, &position), "project");
    EXPECT_EQ(position, 1);
    // Section and key are found in any case: "s" and "b" reach B in [S].
    EXPECT_EQ(value_of("s", "b", {}, &position), "user");
    EXPECT_EQ(position, 2);
    EXPECT_EQ(value_of("S", "C", {}, &position), "installation");
    EXPECT_EQ(GetQuorvexDefFileName(position), installation_file());
    // Only the current folder's file has D, and that file is not searched while a project folder
    // is set, so the default comes back with position 0.
    EXPECT_EQ(value_of("S", "D", {}, &position), "<default>");
    EXPECT_EQ(position, 0);
    // Places count from 1. Place 0 and a place behind the last file give an empty name or a null
    // pointer instead of failing.
    EXPECT_EQ(GetQuorvexDefFileName(1), project_file());
    EXPECT_TRUE(GetQuorvexDefFileName(0).isEmpty());
    EXPECT_EQ(GetQuorvexDefTL(99), nullptr);
}

TEST_F(DefaultsFile, StoresTwoWritesInThePlaceOfTheirKeysAndKeepsEveryOtherByte) {
    // The blanks in front of Copies go when its line is replaced, while the new key Colour is put
    // directly in front of [Other], behind the empty line. Both take over the carriage return and
    // line feed of the file.
    const QByteArray before = "; settings of the house\r\n\r\n[Print]\r\n  Copies=1\r\nFont=Mono\r\n\r\n[Other]\r\nX=1\r\n";
    write_bytes(project_file(), before);
    ASSERT_TRUE(WriteQuorvexDefString("Print", "Copies", "2", project_file()));
    ASSERT_TRUE(WriteQuorvexDefString("Print", "Colour", "blue", project_file()));
    // The new value is already read from the cache here, before anything is stored on disk.
    EXPECT_EQ(value_of("Print", "Copies"), "2");
    ASSERT_TRUE(WriteQuorvexDef());
    EXPECT_EQ(read_bytes(project_file()),
              "; settings of the house\r\n\r\n[Print]\r\nCopies=2\r\nFont=Mono\r\n\r\nColour=blue\r\n[Other]\r\nX=1\r\n");
}

// A file edited elsewhere may end its lines with a carriage return alone: read as one line, its settings were
// missing, and a setting stored was written as a second section at its end.
TEST_F(DefaultsFile, ReadsAndStoresAFileWhoseLinesEndWithACarriageReturnAlone) {
    // Three kinds of line end stand in one file: a carriage return alone, a line feed alone, and
    // both together. The replaced line must keep its own kind, and the empty line between the two
    // carriage returns must stay.
    const QByteArray before = "[Print]\rCopies=1\rFont=Mono\r\r[Other]\nX=1\r\n";
    write_bytes(project_file(), before);
    EXPECT_EQ(value_of("Print", "Font"), "Mono");
    EXPECT_EQ(value_of("Other", "X"), "1");
    ASSERT_TRUE(WriteQuorvexDefString("Print", "Copies", "2", project_file()));
    ASSERT_TRUE(WriteQuorvexDef());
    EXPECT_EQ(read_bytes(project_file()), "[Print]\rCopies=2\rFont=Mono\r\r[Other]\nX=1\r\n");
}

// Each case caches A=1, changes that entry, and then alters the file behind the cache's back. The
// store has to apply just the one change to what the file holds by then: with A=other and B=2 on
// disk, setting A to mine gives A=mine and keeps B=2. Writing the cached text out whole would lose
// B.
TEST_F(DefaultsFile, KeepsWhatAnotherProgramStoredSinceTheRead) {
    struct Case {
        const char* name;
        QByteArray stored_meanwhile;
        const char* key;
        const char* value;
        QByteArray after;
    };
    // An empty stored_meanwhile stands for a removed file. Setting a key then makes the file anew
    // with that key alone, while deleting a key makes no file at all.
    const Case cases[] = {
        {"a key added beside the one set", "[S]\nA=1\nB=other\n", "A", "mine", "[S]\nA=mine\nB=other\n"},
        {"a section added", "[S]\nA=1\n[T]\nC=other\n", "A", "mine", "[S]\nA=mine\n[T]\nC=other\n"},
        {"the key set changed", "[S]\nA=other\nB=2\n", "A", "mine", "[S]\nA=mine\nB=2\n"},
        {"a key added beside the one deleted", "[S]\nA=1\nB=other\n", "A", "", "[S]\nB=other\n"},
        {"the file removed", "", "A", "mine", "[S]\nA=mine\n"},
        {"the file removed, the key deleted", "", "A", "", "<missing>"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        CloseQuorvexDef();
        write_bytes(project_file(), "[S]\nA=1\n");
        // This call reads the file into the cache, so it has to come before the other program's
        // change; the other way round nothing would be out of date.
        ASSERT_TRUE(WriteQuorvexDefString("S", each.key, each.value, project_file()));
        if (each.stored_meanwhile.isEmpty())
            QFile::remove(project_file());
        else
            write_bytes(project_file(), each.stored_meanwhile);
        ASSERT_TRUE(WriteQuorvexDef());
        EXPECT_EQ(read_bytes(project_file()), each.after);
        // What the other program added must be seen by later reads in this process too, not just
        // be kept in the file.
        if (each.after.contains("B=other")) {
            EXPECT_EQ(value_of("S", "B"), "other");
        }
    }
}

TEST_F(DefaultsFile, StoresNothingWhileAnotherProgramStoresTheSameFile) {
    const QString link = other_file("link");
    write_bytes(project_file(), "A=1\n");
    QDir().mkpath(QFileInfo(link).absolutePath());
    // The store goes through a link in another folder, while the lock is looked for beside the
    // file the link leads to. Locks beside the links would not keep two programs apart that reach
    // one file by different names.
    ASSERT_TRUE(QFile::link(project_file(), link));
    ASSERT_TRUE(OpenQuorvexDef(other_.filePath("link")));
    ASSERT_TRUE(WriteQuorvexDefString("Quorvex", "A", "mine", link));
    {
        // Held until the end of this block; the store after it succeeds because the lock is given
        // back there.
        const auto other = qvx::os::FileLock::try_acquire(QFile::encodeName(project_file() + ".lock").toStdString());
        ASSERT_TRUE(other);
        ::testing::internal::CaptureStdout();
        EXPECT_FALSE(WriteQuorvexDef());
        EXPECT_NE(::testing::internal::GetCapturedStdout().find("Another program is storing this file just now"),
                  std::string::npos);
        EXPECT_EQ(read_bytes(project_file()), "A=1\n");
    }
    // The refused store left the change in the cache, so calling again is enough and the setting
    // need not be written a second time.
    EXPECT_TRUE(WriteQuorvexDef());
    EXPECT_EQ(read_bytes(project_file()), "A=mine\n");

    // A folder where the lock would be made: no lock can be taken, so nothing is stored.
    ASSERT_TRUE(QFile::remove(project_file() + ".lock"));
    // The lock file stays after a store and had to be removed before a folder could take its name.
    ASSERT_TRUE(QDir().mkdir(project_file() + ".lock"));
    ASSERT_TRUE(WriteQuorvexDefString("Quorvex", "A", "again", link));
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(WriteQuorvexDef());
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("No lock can be made beside this file"), std::string::npos);
    EXPECT_EQ(read_bytes(project_file()), "A=mine\n");

    // A link where the lock would be made, as another user may put into a shared folder: it is not followed, so
    // the store makes no file where it leads.
    const QString led_to = other_.filePath("made through the link");
    ASSERT_TRUE(QDir().rmdir(project_file() + ".lock"));
    ASSERT_TRUE(QFile::link(led_to, project_file() + ".lock"));
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(WriteQuorvexDef());
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("No lock can be made beside this file"), std::string::npos);
    EXPECT_FALSE(QFileInfo::exists(led_to));
    EXPECT_EQ(read_bytes(project_file()), "A=mine\n");
}

// The user's settings folder is made for the first settings stored there, with the user's rights; a project folder
// removed since it was read is not made again, and its settings stay unstored.
// A project file that is a link to a file not made yet is stored as every file saved whole is: where the link leads,
// the link kept, under a lock beside the file made.
TEST_F(DefaultsFile, StoresTheProjectFileWhereItsLinkToNothingLeads) {
    // The folder of the target is made but not the file, so the link leads to a place where a file
    // can be created.
    const QString target = other_file("shared");
    QDir().mkpath(QFileInfo(target).absolutePath());
    ASSERT_TRUE(QFile::link(target, project_file()));
    // Opening succeeds although there is nothing to read yet, and gives the write below an entry
    // to go into.
    ASSERT_TRUE(OpenQuorvexDef(project_.path()));
    ASSERT_TRUE(WriteQuorvexDefString("Quorvex", "A", "1", project_file()));
    ASSERT_TRUE(WriteQuorvexDef());
    EXPECT_EQ(QFileInfo(project_file()).symLinkTarget(), target);
    EXPECT_EQ(read_bytes(target), "[Quorvex]\nA=1\n");
    EXPECT_TRUE(QFileInfo::exists(target + ".lock"));
    // exists() follows a link and answers false for one that leads nowhere, so isSymLink() is
    // asked as well to be sure that nothing of that name lies beside the link.
    EXPECT_FALSE(QFileInfo(project_file() + ".lock").exists() || QFileInfo(project_file() + ".lock").isSymLink());
}

TEST_F(DefaultsFile, MakesOnlyTheUsersOwnSettingsFolderThatIsMissing) {
    const QString user_folder = QFileInfo(user_file()).absolutePath();
    // Takes away the folder above the one for the release year too, so the store has to make two
    // levels.
    ASSERT_TRUE(QDir(QFileInfo(user_folder).absolutePath()).removeRecursively());
    ASSERT_TRUE(WriteQuorvexDefString("PageLayout", "LeftMargin", "25", user_file()));
    EXPECT_TRUE(WriteQuorvexDef());
    EXPECT_EQ(read_bytes(user_file()), "[PageLayout]\nLeftMargin=25\n");
    EXPECT_EQ(QFileInfo(user_folder).ownerId(), ::getuid());

    // The setting goes into the cache while the project folder is still there. Only then is the
    // folder removed, so the failure comes from the store and not from this write.
    ASSERT_TRUE(WriteQuorvexDefString("PageLayout", "LeftMargin", "30", project_file()));
    ASSERT_TRUE(project_.remove());
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(WriteQuorvexDef());
    // The message has to name the file whose settings were not stored.
    EXPECT_NE(::testing::internal::GetCapturedStdout().find(project_file().toStdString()), std::string::npos);
    EXPECT_FALSE(QFileInfo::exists(project_.path()));
}

// Stores "key=value" into `file` in a process of its own, run as `user` of the group `group`, also in the group
// `shared` where given, with the umask of a group that shares its files; true where it was stored.
bool stored_as(uid_t user, gid_t group, const QString& file, const char* key, gid_t shared = gid_t(-1)) {
    // A process that gives up root with setuid cannot take it back, so this happens in a child and
    // the parent stays root for the rest of the test.
    const pid_t child = ::fork();
    if (child == 0) {
        ::umask(002);
        // The array has two entries in either case; without a shared group the user's own group
        // simply stands there twice.
        const gid_t groups[] = {group, shared == gid_t(-1) ? group : shared};
        // The order matters: once setuid has given up root, the process may no longer change its
        // groups. Code 2 marks a failed change of user and 1 a refused store, but the caller gets
        // false for both.
        if (::setgroups(2, groups) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0) ::_exit(2);
        // The fork copied the parent's cache, which has to go so that the child reads the file
        // with its own rights.
        CloseQuorvexDef();
        ::testing::internal::CaptureStdout();
        // The child ends with _exit, which runs no destructors. It therefore does not remove the
        // temporary folders that the parent still uses.
        const bool stored = OpenQuorvexDef(file) && WriteQuorvexDefString("Quorvex", key, "1", file) &&
                            WriteQuorvexDef();
        ::_exit(stored ? 0 : 1);
    }
    int status = 0;
    // A failed fork, a child ended by a signal and an exit code other than 0 all count as not
    // stored.
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Users of a group that shares a project folder store its defaults file in turn, whoever of them made its lock.
TEST_F(DefaultsFile, LetsEveryUserWhoMayWriteASharedFileStoreIt) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs to become other users";
    // The ids are bare numbers; chown, setgid and setuid need no account or group entry for them.
    constexpr gid_t shared = 4261;
    QTemporaryDir base(QStringLiteral("/tmp/qvx-shared-defaults-XXXXXX"));
    const QString folder = base.filePath("project");
    ASSERT_TRUE(QDir().mkpath(folder));
    // QTemporaryDir makes its folder for the owner alone, so the other users could not even pass
    // through it to the project folder.
    ASSERT_EQ(::chmod(QFile::encodeName(base.path()).constData(), 0755), 0);
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 0, shared), 0);
    // The leading 2 is the set-group-ID bit: files made in this folder get its group, 4261,
    // instead of their maker's. Together with the umask 002 in stored_as this lets the group write
    // what one of its members made.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 02775), 0);
    const QString file = folder + "/quorvex.def";
    EXPECT_TRUE(stored_as(4262, shared, file, "First"));
    EXPECT_TRUE(stored_as(4263, shared, file, "Second"));
    // The first user comes back after the second has stored, so storing has to work in both
    // directions.
    EXPECT_TRUE(stored_as(4262, shared, file, "Third"));
    EXPECT_EQ(read_bytes(file), "[Quorvex]\nFirst=1\nSecond=1\nThird=1\n");
}

// The users whom a defaults file's group or its access list let write it may store it: where the file was given that
// group after its lock was made in its maker's own group, and where only its access list names them.
TEST_F(DefaultsFile, LetsAUserWhomTheFilesGroupOrAccessListLetsWriteStoreIt) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs to become other users";
    constexpr gid_t shared = 4261;
    constexpr uid_t maker = 4262, member = 4263, named = 4264;
    QTemporaryDir base(QStringLiteral("/tmp/qvx-shared-defaults-XXXXXX"));
    const QString folder = base.filePath("project");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(base.path()).constData(), 0755), 0);
    // Without the set-group-ID bit here, new files get their maker's own group. The lock and the
    // file of the first store thus start in group 4262, to which user 4263 does not belong.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    const QString file = folder + "/quorvex.def";
    const QByteArray name = QFile::encodeName(file);
    ASSERT_TRUE(stored_as(maker, maker, file, "First", shared));
    // The maker hands the file to the group it shares it with, and stores it again.
    ASSERT_EQ(::chown(name.constData(), maker, shared), 0);
    // The maker stores once more after the handover. User 4263 can then write only through the
    // shared group 4261, so this store must leave the file with that group.
    ASSERT_TRUE(stored_as(maker, maker, file, "Second", shared));
    EXPECT_TRUE(stored_as(member, member, file, "Third", shared));

    using Entry = qvx::os::AccessEntry;
    // Stands in the entries that name no particular user or group; only the entry for user 4264
    // carries a real id.
    constexpr std::uint32_t no_id = 0xffffffff;
    // The mask limits what a named user's entry grants, so it needs read and write too. Everyone
    // else may only read, which leaves the list as the one thing that lets user 4264 write.
    if (!qvx::os::set_access_list_of(name.constData(), {{Entry::owner, Entry::read | Entry::write, no_id},
                                                        {Entry::user, Entry::read | Entry::write, named},
                                                        {Entry::owning_group, Entry::read | Entry::write, no_id},
                                                        {Entry::mask, Entry::read | Entry::write, no_id},
                                                        {Entry::others, Entry::read, no_id}}))
        GTEST_SKIP() << "no access lists here";
    // Storing as the maker after the list is set checks that a store keeps it: were the list lost,
    // the fifth store by user 4264 would be refused.
    ASSERT_TRUE(stored_as(maker, maker, file, "Fourth", shared));
    EXPECT_TRUE(stored_as(named, named, file, "Fifth"));
    EXPECT_EQ(read_bytes(file), "[Quorvex]\nFirst=1\nSecond=1\nThird=1\nFourth=1\nFifth=1\n");
}

// A link that another user put in a folder every user may write, sticky or not, never has root store the file it names
// or make one there, nor a lock beside it, however it names it; root's own link there is followed. Giving a link to
// another user needs root.
TEST_F(DefaultsFile, StoresNoFileThatAnotherUsersLinkInASharedFolderLeadsTo) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a link to another user needs root";
    constexpr uid_t another_user = 4001;
    const QByteArray kept = "[Root]\nKeep=1\n";
    // Both names lie in the same folder, which is not shared: one file exists and the other must
    // never come into being.
    const QString root_file = other_file("root"), missing = other_.filePath("root/missing.def");
    write_bytes(root_file, kept);
    // 01777 is a folder with the sticky bit, as /tmp usually has, and 0777 is one without. The
    // mode written in octal also names the folder, 1777 or 777, so the two rounds do not meet.
    for (const mode_t shared_mode : {mode_t(01777), mode_t(0777)}) {
        const QString shared = other_.filePath(QString::number(shared_mode, 8));
        ASSERT_TRUE(QDir().mkpath(shared));
        ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), shared_mode), 0);
        const QString name = shared + "/quorvex.def";
        // The targets are a file that exists, one that does not, and the first again by a relative
        // name. That name is resolved from the link's folder: from 1777, "../root" is the folder
        // root beside it.
        for (const QString& target : {root_file, missing, QString("../root/quorvex.def")}) {
            SCOPED_TRACE((name + " -> " + target).toStdString());
            // Removes the link of the round before, not the file it leads to.
            QFile::remove(name);
            ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(name).constData()), 0);
            // lchown changes the owner of the link itself; chown would follow the link and give
            // root's file away.
            ASSERT_EQ(::lchown(QFile::encodeName(name).constData(), another_user, another_user), 0);
            CloseQuorvexDef();
            ::testing::internal::CaptureStdout();
            // The chain ends at the first step that refuses. Which step that is stays open here;
            // it matters that the whole fails, says so, and leaves no trace beside the target.
            const bool stored = OpenQuorvexDef(name) && WriteQuorvexDefString("Quorvex", "Injected", "1", name) &&
                                WriteQuorvexDef();
            const std::string told = ::testing::internal::GetCapturedStdout();
            EXPECT_FALSE(stored);
            EXPECT_NE(told.find("Access denied"), std::string::npos) << told;
            EXPECT_EQ(read_bytes(root_file), kept);
            EXPECT_FALSE(QFileInfo::exists(missing));
            EXPECT_FALSE(QFileInfo::exists(root_file + ".lock"));
            EXPECT_FALSE(QFileInfo::exists(missing + ".lock"));
            bool updated = false;
            // The function handed over sets the flag and returns true, so the flag shows whether
            // it ran at all. It must not run when the link is refused, and the lock for this name
            // must not be made beside the target either.
            EXPECT_EQ(qvx_t_updateLocked(name, ".Section", std::chrono::milliseconds(100),
                                         [&updated] { return updated = true; }),
                      QVX_T_LockedUpdate::Failed);
            EXPECT_FALSE(updated);
            EXPECT_FALSE(QFileInfo::exists(root_file + ".Section.lock"));
            EXPECT_FALSE(QFileInfo::exists(missing + ".Section.lock"));
        }
        QFile::remove(name);
        // This link is made by root itself and lies in the same shared folder, so its owner is the
        // only difference from the refused ones.
        ASSERT_TRUE(QFile::link(root_file, name));
        CloseQuorvexDef();
        EXPECT_TRUE(OpenQuorvexDef(name) && WriteQuorvexDefString("Quorvex", "Own", "1", name) && WriteQuorvexDef());
        // The kept file starts with a section, so the new setting is put in front of it under a
        // header of its own.
        EXPECT_EQ(read_bytes(root_file), "[Quorvex]\nOwn=1\n" + kept);
        // Puts back the contents and removes the lock left by the store, because the second round
        // expects the file unchanged and no lock beside it.
        write_bytes(root_file, kept);
        QFile::remove(root_file + ".lock");
    }
}

TEST_F(DefaultsFile, RemovesAKeyFromTheFilesBeforeTheTargetOnly) {
    const QStringList folders = {"1", "2", "3", "4"};
    QString path;
    for (const QString& folder : folders) {
        // K is the one line of each file, so a file that loses it has nothing left; such a file is
        // removed, not kept empty.
        write_bytes(other_file(folder.toLatin1()), "K=" + folder.toLatin1() + "\n");
        path += other_.filePath(folder) + ";";
    }
    ASSERT_TRUE(OpenQuorvexDef(path));
    // The last argument asks for the key to be removed from the files in front of the target.
    // Folders 1 and 2 would otherwise hide the new value in 3, while 4 comes later in the search
    // and keeps its own.
    ASSERT_TRUE(WriteQuorvexDefString("Quorvex", "K", "new", other_file("3"), true));
    ASSERT_TRUE(WriteQuorvexDef());
    EXPECT_EQ(read_bytes(other_file("1")), "<missing>");
    EXPECT_EQ(read_bytes(other_file("2")), "<missing>");
    EXPECT_EQ(read_bytes(other_file("3")), "K=new\n");
    EXPECT_EQ(read_bytes(other_file("4")), "K=4\n");
}

TEST_F(DefaultsFile, ReadsSectionsAndKeysAsTheFileHasThem) {
    struct Case {
        const char* name;
        QByteArray file;
        const char* section;
        const char* key;
        const char* value;
    };
    // An expected <default> means that nothing was found. A key ends at the first equals sign, so
    // A==b=c ! d has the value =b=c ! d. Blanks in front of a key are skipped, but one behind it
    // is not. In the last case the empty answer in place of the default tells that the section
    // exists.
    const Case cases[] = {
        {"leading lines are the section Quorvex", "A=1\n[Sec]\nA=2\n", "Quorvex", "A", "1"},
        {"a section in any case", "A=1\n[Sec]\nA=2\n", "sEC", "A", "2"},
        {"another section", "A=1\n[Sec]\nA=2\n", "Other", "A", "<default>"},
        {"an explicit [Quorvex] section", "[Sec]\nA=2\n[Quorvex]\nB=3\n", "Quorvex", "B", "3"},
        {"an empty section is the leading lines only", "[Quorvex]\nB=3\n", "", "B", "<default>"},
        {"the value keeps its trailing blanks", "  Key=a value  \n", "Quorvex", "Key", "a value  "},
        {"a blank in front of = is no key line", "Key =x\n", "Quorvex", "Key", "<default>"},
        {"text behind the header's bracket", "[Sec] comment\nA=5\n", "Sec", "A", "5"},
        {"a longer header is another section", "[Section]\nA=6\n", "Sec", "A", "<default>"},
        {"a second header of a section is not looked in", "[Sec]\nA=1\n[B]\n[Sec]\nC=2\n", "Sec", "C", "<default>"},
        {"the value runs to the end of the line", "A==b=c ! d\n", "", "A", "=b=c ! d"},
        {"a section that exists, asked without key", "[Sec]\n", "Sec", "", ""},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        CloseQuorvexDef();
        write_bytes(project_file(), each.file);
        EXPECT_EQ(value_of(each.section, each.key), QString::fromUtf8(each.value));
    }
}

TEST_F(DefaultsFile, ReadsFromTheFilesOfAGivenPathOnly) {
    write_bytes(other_file("a"), "K=first\n");
    write_bytes(other_file("b"), "K=second\n");
    // The second folder is put in quotation marks, which the path may have around an entry.
    const QString both = other_.filePath("a") + ";\"" + other_.filePath("b") + "\"";
    int position = 0;
    EXPECT_EQ(value_of("Quorvex", "K", both, &position), "first");
    EXPECT_EQ(position, 1);
    // The path may name the file itself as well as its folder. The position counts within the path
    // of this call, so the file that was second before is now at 1.
    EXPECT_EQ(value_of("Quorvex", "K", other_file("b"), &position), "second");
    EXPECT_EQ(position, 1);
}

TEST_F(DefaultsFile, WritesKeysWhereTheSectionsAre) {
    struct Case {
        const char* name;
        QByteArray before;
        const char* section;
        const char* key;
        const char* value;
        QByteArray after;
    };
    // Leading settings go two ways. For the section Quorvex a file that starts with a header gets
    // a [Quorvex] header in front, but where any lines stand before the first header, even just a
    // remark, the key joins them without one. An empty section name puts the key at the top with
    // no header.
    const Case cases[] = {
        {"an empty value of a missing key changes nothing", "[A]\nX=1\n", "A", "Y", "", "[A]\nX=1\n"},
        {"a new key of a section before the next one", "[A]\nX=1\n[B]\n", "A", "Y", "2", "[A]\nX=1\nY=2\n[B]\n"},
        {"a new key of the last section at the end", "[A]\nX=1\n", "A", "Y", "2", "[A]\nX=1\nY=2\n"},
        {"an empty value deletes the key", "[A]\nX=1\nY=2\n", "A", "X", "", "[A]\nY=2\n"},
        {"an empty key deletes the section", "[A]\nX=1\n[B]\nY=2\n", "A", "", "", "[B]\nY=2\n"},
        {"Quorvex in front of a file that starts with a section", "[B]\nY=2\n", "Quorvex", "K", "v",
         "[Quorvex]\nK=v\n[B]\nY=2\n"},
        {"Quorvex among the leading lines", "; c\nK=1\n[B]\n", "Quorvex", "K", "2", "; c\nK=2\n[B]\n"},
        {"a new leading key before the first section", "; c\n[B]\n", "Quorvex", "K", "2", "; c\nK=2\n[B]\n"},
        {"an empty section at the top", "[B]\n", "", "K", "2", "K=2\n[B]\n"},
        {"a new section appended", "X=1\n", "New", "K", "2", "X=1\n[New]\nK=2\n"},
        {"a new section of an empty file", "", "New", "K", "2", "[New]\nK=2\n"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        CloseQuorvexDef();
        write_bytes(project_file(), each.before);
        ASSERT_TRUE(WriteQuorvexDefString(each.section, each.key, each.value, project_file()));
        ASSERT_TRUE(WriteQuorvexDef());
        EXPECT_EQ(read_bytes(project_file()), each.after);
    }
}

TEST_F(DefaultsFile, WritesEachOfTheFiveEncodingsBackAsItWasRead) {
    // The euro sign and the ä are single bytes in Windows-1252, 80 and E4. Neither is valid UTF-8
    // where it stands here, so the ANSI file can be told from UTF-8 without a mark.
    const QByteArray text = "[Price]\r\nEuro=5 \xE2\x82\xAC\r\nName=B\xC3\xA4r\r\n";
    struct Case {
        const char* name;
        QByteArray bytes;
        QByteArray written;
    };
    // With the byte order in its name, UTF-16BE or UTF-16LE, the encoding is written without a
    // mark, so the cases put FE FF or FF FE in front themselves. UTF-8 without a mark is the one
    // case whose bytes change, by the three bytes EF BB BF.
    const Case cases[] = {
        {"ANSI", iconv(text, "WINDOWS-1252"), iconv(text, "WINDOWS-1252")},
        {"UTF-8, which gets its mark", text, "\xEF\xBB\xBF" + text},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + text, "\xEF\xBB\xBF" + text},
        {"UTF-16 big endian", "\xFE\xFF" + iconv(text, "UTF-16BE"), "\xFE\xFF" + iconv(text, "UTF-16BE")},
        {"UTF-16 little endian", "\xFF\xFE" + iconv(text, "UTF-16LE"), "\xFF\xFE" + iconv(text, "UTF-16LE")},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        CloseQuorvexDef();
        write_bytes(project_file(), each.bytes);
        EXPECT_EQ(value_of("Price", "Euro"), QString::fromUtf8("5 €"));
        // Writes the value the key already has. The entry counts as modified all the same, so the
        // file is encoded and written anew and can be compared with what was read.
        ASSERT_TRUE(WriteQuorvexDefString("Price", "Name", QString::fromUtf8("Bär"), project_file()));
        ASSERT_TRUE(GetQuorvexDefTL(1)->IsModified());
        ASSERT_TRUE(WriteQuorvexDef());
        EXPECT_EQ(read_bytes(project_file()), each.written);
    }
}

TEST_F(DefaultsFile, LeavesAFileThatCannotBeReadOutAndUntouched) {
    // The length is given because the text holds null bytes, at which a plain C string would end.
    // After the two bytes of the mark come five more, two whole UTF-16 units and half of a third,
    // so the file cannot be decoded.
    const QByteArray cut("\xFF\xFE" "K\0=\0v", 7);
    write_bytes(other_file("cut"), cut);
    write_bytes(other_file("good"), "K=good\n");
    const QString path = other_.filePath("cut") + ";" + other_.filePath("good");
    int position = 0;
    EXPECT_EQ(value_of("Quorvex", "K", path, &position), "good");
    // The unreadable file gets no place in the list, so the good one moves up to 1.
    EXPECT_EQ(GetQuorvexDefFileName(1), other_file("good"));
    EXPECT_TRUE(GetQuorvexDefFileName(2).isEmpty());
    // Given the whole path as target, the write goes to the first file that is cached, here the
    // good one.
    ASSERT_TRUE(WriteQuorvexDefString("Quorvex", "K", "new", path));
    ASSERT_TRUE(WriteQuorvexDef());
    EXPECT_EQ(read_bytes(other_file("cut")), cut);
    EXPECT_EQ(read_bytes(other_file("good")), "K=new\n");
}

TEST_F(DefaultsFile, KeepsEverySettingOnItsOwnLine) {
    const QByteArray before = "[PageLayout]\nLeftMargin=20\nFussZeile=1,old\n";
    struct Case {
        const char* name;
        QString section;
        QString key;
        QString value;
        bool stored;
        QByteArray after;
    };
    // The first half of a surrogate pair; without its second half it stands for no character and
    // cannot be encoded as UTF-8.
    const QString lone_half = QString(QChar(0xD800));
    // A write is refused where the line would read back as something else. The key
    // "LeftMargin=999;" with the value 1 would give LeftMargin=999;=1, which sets LeftMargin, and
    // " LeftMargin" would lose its blank and do the same. Line ends in a value are not refused but
    // turned into one blank each, so 1,a\r\nb\r becomes "1,a", two blanks, "b" and one more blank.
    const Case cases[] = {
        {"a value's line feeds as blanks", "PageLayout", "FussZeile", "1,foot\n[PageLayout]\nLeftMargin=999", true,
         "[PageLayout]\nLeftMargin=20\nFussZeile=1,foot [PageLayout] LeftMargin=999\n"},
        {"a value's carriage returns as blanks", "PageLayout", "FussZeile", "1,a\r\nb\r", true,
         "[PageLayout]\nLeftMargin=20\nFussZeile=1,a  b \n"},
        {"a key with a line feed refused", "PageLayout", "Fuss\nZeile", "1,new", false, before},
        {"a section with a carriage return refused", "Page\rLayout", "FussZeile", "1,new", false, before},
        {"a key behind blanks refused", "PageLayout", " LeftMargin", "999", false, before},
        {"a key behind a tab refused", "PageLayout", "\tLeftMargin", "999", false, before},
        {"a key holding an equals sign refused", "PageLayout", "LeftMargin=999;", "1", false, before},
        {"a key read as a section refused", "Other", "[PageLayout", "999", false, before},
        {"a key read as a section behind blanks refused", "Other", "  [PageLayout", "999", false, before},
        {"a section whose bracket ends early refused", "PageLayout]x", "LeftMargin", "999", false, before},
        {"a section holding a bracket refused", "Other]", "LeftMargin", "999", false, before},
        {"a key read as a remark refused", "PageLayout", ";LeftMargin", "999", false, before},
        {"a key read as a remark of the other kind refused", "PageLayout", "#LeftMargin", "999", false, before},
        {"a key with blanks behind refused", "PageLayout", "LeftMargin ", "999", false, before},
        {"a key with a tab behind refused", "PageLayout", "LeftMargin\t", "999", false, before},
        {"a key holding half a character refused", "PageLayout", "Left" + lone_half + "Margin", "999", false, before},
        {"a section holding half a character refused", "Page" + lone_half + "Layout", "K", "1", false, before},
        {"a value holding half a character refused", "PageLayout", "FussZeile", "1," + lone_half, false, before},
        {"a value holding a tab, read back as blanks, refused", "PageLayout", "FussZeile", "1,a\tb", false, before},
        {"a value ending in a tab refused", "PageLayout", "FussZeile", "1,a\t", false, before},
        {"a value of a tab alone refused", "PageLayout", "LeftMargin", "\t", false, before},
        {"a remark sign inside a key kept", "PageLayout", "Left;#", "1", true, before + "Left;#=1\n"},
        {"a key with a line tab behind refused", "PageLayout", "LeftMargin\v", "999", false, before},
        {"a key with a page feed in front, read as more of the value above, refused", "PageLayout", "\fLeftMargin",
         "999", false, before},
        {"a key with a wide blank behind refused", "PageLayout", QString::fromUtf8("LeftMargin\u3000"), "999", false,
         before},
        {"a key with a fixed blank in front refused", "PageLayout", QString::fromUtf8("\u00a0LeftMargin"), "999", false,
         before},
        {"a key with a line end of the old kind behind refused", "PageLayout", QString::fromUtf8("LeftMargin\u0085"),
         "999", false, before},
        {"a key with a separator sign behind refused", "PageLayout", "LeftMargin\x1c", "999", false, before},
        {"a blank inside a key kept", "PageLayout", QString::fromUtf8("Left\u3000Margin"), "1", true,
         before + "Left\u3000Margin=1\n"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        CloseQuorvexDef();
        write_bytes(project_file(), before);
        EXPECT_EQ(WriteQuorvexDefString(each.section, each.key, each.value, project_file()), each.stored);
        // Storing succeeds after a refusal too; there is nothing to write, and the file must still
        // equal the text from before.
        ASSERT_TRUE(WriteQuorvexDef());
        EXPECT_EQ(read_bytes(project_file()), each.after);
        // Reads the file afresh, so a stored line that changed or hid LeftMargin would show here
        // and not be covered by the cache.
        CloseQuorvexDef();
        EXPECT_EQ(value_of("PageLayout", "LeftMargin"), "20");
    }
}

// A section or key with a blank of any kind in front, behind or inside is either refused or stored so that it reads
// back as written, here and to another program's INI reader, which must still find the setting it had.
TEST_F(DefaultsFile, ReadsBackEverySectionAndKeyItStoresAsWritten) {
    const QByteArray before = "[PageLayout]\nLeftMargin=20\n";
    const ushort blanks[] = {'\t', '\v', '\f', ' ', 0x1c, 0x85, 0xa0, 0x2000, 0x2028, 0x3000};
    for (const ushort code : blanks) {
        const QString blank(QChar{code});
        // Ten blanks in four places each, in front of, behind and inside the section, and inside
        // the key, make forty rounds.
        const std::pair<QString, QString> names[] = {
            {blank + "PageLayout", "LeftMargin"}, {"PageLayout" + blank, "LeftMargin"},
            {"Page" + blank + "Layout", "LeftMargin"}, {"PageLayout", "Left" + blank + "Margin"},
        };
        for (const auto& [section, key] : names) {
            // The names are traced as hexadecimal digits because most of these blanks could not be
            // told apart in a message.
            SCOPED_TRACE(("[" + section + "] " + key).toUtf8().toHex().toStdString());
            CloseQuorvexDef();
            write_bytes(project_file(), before);
            // Either step may refuse. The cache is emptied afterwards, so the checks below see
            // only what reached the disk.
            const bool stored = WriteQuorvexDefString(section, key, "999", project_file()) && WriteQuorvexDef();
            CloseQuorvexDef();
            if (stored) {
                QString value;
                EXPECT_EQ(GetQuorvexDefString(section, key, "<default>", value, project_file()), 1);
                EXPECT_EQ(value, "999");
            } else {
                EXPECT_EQ(read_bytes(project_file()), before);
            }
            EXPECT_EQ(value_of("PageLayout", "LeftMargin"), "20");
            // QSettings reads the file with its own INI rules. If it dropped a blank that is kept
            // here, a stored "PageLayout" with a blank could pass for the real section and give
            // 999 in place of 20.
            const QSettings other_reader(project_file(), QSettings::IniFormat);
            EXPECT_EQ(other_reader.value("PageLayout/LeftMargin").toString(), "20");
        }
    }
}

TEST_F(DefaultsFile, AnswersFalseWhereNoTargetIsCached) {
    write_bytes(project_file(), "K=project\n");
    // The mark of UTF-16 big endian and half a unit: a file that exists but cannot be read.
    write_bytes(other_file("cut"), QByteArray("\xFE\xFF\0", 3));
    // Makes a folder that itself bears the name quorvex.def, so something exists there that is no
    // file.
    QDir().mkpath(other_file("folder"));
    for (const QString& target : {other_file("cut"), other_file("folder"), other_file("absent")}) {
        SCOPED_TRACE(target.toStdString());
        // The last argument would also remove K from files in front of the target. With no target
        // cached that must not happen, or the old setting would be lost with the new one stored
        // nowhere; the project's entry therefore has to stay unmodified.
        EXPECT_FALSE(WriteQuorvexDefString("Quorvex", "K", "new", target, true));
        EXPECT_FALSE(GetQuorvexDefTL(1)->IsModified());
    }
    // With several targets, the one that is not cached is passed over and the next one takes the
    // setting.
    EXPECT_TRUE(WriteQuorvexDefString("Quorvex", "K", "new", other_file("absent") + ";" + project_file()));
    EXPECT_EQ(value_of("Quorvex", "K"), "new");
}

TEST_F(DefaultsFile, ReadsAndWritesTheFileOfADeepProjectFolder) {
    QString deep = project_.path();
    // Six levels of a separator and 60 letters add 366 characters. The path as a whole gets long,
    // while each folder name stays within the 255 bytes that common file systems allow.
    for (int level = 0; level < 6; ++level) deep += QLatin1Char('/') + QString(60, QLatin1Char('d'));
    ASSERT_GT(deep.size(), 360);
    write_bytes(deep + "/quorvex.def", "K=deep\n");
    // Were the long path cut short or passed over, the user's file would answer in its place.
    write_bytes(user_file(), "K=user\n");
    GetQuorvex()->setProjectFolder(deep);
    int position = 0;
    EXPECT_EQ(value_of("Quorvex", "K", {}, &position), "deep");
    EXPECT_EQ(position, 1);
    // The target is given as a folder here, without the file's name.
    ASSERT_TRUE(WriteQuorvexDefString("Quorvex", "K", "new", deep));
    ASSERT_TRUE(WriteQuorvexDef());
    EXPECT_EQ(read_bytes(deep + "/quorvex.def"), "K=new\n");
    EXPECT_EQ(read_bytes(user_file()), "K=user\n");
}

TEST_F(DefaultsFile, CopiesAtMostTheCapacityOfABuffer) {
    write_bytes(project_file(), "K=abcdef\n");
    // The capacity includes the closing null, so four units hold "abc" and three hold "ab". The
    // buffers are filled with 9 beforehand, so a null that was not written would show.
    unsigned short units[4] = {9, 9, 9, 9};
    EXPECT_EQ(GetQuorvexDefString("Quorvex", "K", "", units, 4), 1);
    EXPECT_EQ(QString::fromUtf16(units), "abc");
    wchar_t wide[3] = {9, 9, 9};
    EXPECT_EQ(GetQuorvexDefString("Quorvex", "K", "", wide, 3), 1);
    EXPECT_EQ(std::wstring(wide), L"ab");
    // The default is cut to the buffer in the same way, from dflt to dfl.
    EXPECT_EQ(GetQuorvexDefString("Quorvex", "Missing", "dflt", units, 4), 0);
    EXPECT_EQ(QString::fromUtf16(units), "dfl");
}

TEST_F(DefaultsFile, FollowsTheCurrentFolderOnlyWithoutAProjectFolder) {
    write_bytes(current_file(), "K=current\n");
    // The project folder has no defaults file, yet the current folder does not step in for it.
    EXPECT_EQ(value_of("Quorvex", "K"), "<default>");
    GetQuorvex()->setProjectFolder(QString());
    CloseQuorvexDef();
    EXPECT_EQ(value_of("Quorvex", "K"), "current");
    write_bytes(other_file("elsewhere"), "K=elsewhere\n");
    // No CloseQuorvexDef stands between this change and the next read: the move to another current
    // folder must be noticed by the lookup itself.
    QDir::setCurrent(other_.filePath("elsewhere"));
    EXPECT_EQ(value_of("Quorvex", "K"), "elsewhere");
    EXPECT_EQ(GetQuorvexDefFileName(1), other_file("elsewhere"));
}

TEST_F(DefaultsFile, DeletesFilesWithOrWithoutTheirEntries) {
    QString path;
    for (const char* folder : {"1", "2", "3", "4"}) {
        write_bytes(other_file(folder), "K=1\n");
        path += other_.filePath(folder) + ";";
    }
    ASSERT_TRUE(OpenQuorvexDef(path));
    // Takes the entry out of the list, so the file behind it moves from place 4 to 3. A second
    // call for the same file finds no entry and answers false.
    EXPECT_TRUE(DeleteQuorvexDef(other_file("3")));
    EXPECT_EQ(GetQuorvexDefFileName(3), other_file("4"));
    EXPECT_FALSE(DeleteQuorvexDef(other_file("3")));
    // Removes the file but keeps its entry, emptied and still at place 2.
    EXPECT_TRUE(DeleteQuorvexDefFile(other_file("2")));
    EXPECT_EQ(GetQuorvexDefFileName(2), other_file("2"));
    EXPECT_TRUE(GetQuorvexDefTL(2)->IsEmpty());
    EXPECT_FALSE(QFile::exists(other_file("2")));
    // The emptied entry still takes settings, and storing makes the file again. It begins with a
    // [Quorvex] header because the old leading line K=1 is gone from the entry.
    ASSERT_TRUE(WriteQuorvexDefString("Quorvex", "K", "again", other_file("2")));
    ASSERT_TRUE(WriteQuorvexDef());
    EXPECT_EQ(read_bytes(other_file("2")), "[Quorvex]\nK=again\n");
}

TEST_F(DefaultsFile, ReportsAFileThatCannotBeReadAgainWhenStored) {
    write_bytes(project_file(), "K=1\n");
    ASSERT_TRUE(WriteQuorvexDefString("Quorvex", "K", "", project_file()));
    ASSERT_TRUE(QFile::remove(project_file()));
    // A folder now has the file's name. The missing file alone would not make the store fail,
    // since deleting a key from a removed file succeeds; the folder in its place does.
    ASSERT_TRUE(QDir().mkpath(project_file()));
    EXPECT_FALSE(WriteQuorvexDef());
    EXPECT_TRUE(QFileInfo(project_file()).isDir());
}

TEST_F(DefaultsFile, AnswersMinusOneWhenNoFileCanBeOpened) {
    write_bytes(other_file("cut"), QByteArray("\xFE\xFF\0", 3));
    QString value;
    // Answers -1 and not 0: 0 means that files were opened but lack the setting. The default is
    // handed out in both cases.
    EXPECT_EQ(GetQuorvexDefString("S", "K", "dflt", value, other_file("cut")), -1);
    EXPECT_EQ(value, "dflt");
    EXPECT_FALSE(OpenQuorvexDef(other_file("cut")));
}

TEST_F(DefaultsFile, CleansThePathItUses) {
    // "/a/" and "/a" are one folder, so it is kept once, at its first place and without the slash.
    EXPECT_EQ(GetQuorvexDefPath("/a/;/b;/a").GetQString(), "/a;/b");
    // A null path stands for the usual search order, which begins with the project folder.
    EXPECT_EQ(GetQuorvexDefPath(QString()).GetQString().split(';').first(), project_.path());
}

int main(int argc, char** argv) {
    // Has to exist before the tests run, since installation_file() asks it for the folder of the
    // program.
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    qvx::testing::watch_each_case();
    return RUN_ALL_TESTS();
}
