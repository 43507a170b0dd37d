// A project in a folder that its colleagues share, read by a user who may read it but not write it, while its owner
// has it closed and while the owner writes it.

#include <grp.h>
#include <gtest/gtest.h>
#include <qvx/project/com_db.h>
#include <qvx/project/m_com.h>
#include <qvx/os/access_list.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <test_child.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "weight_rows.h"

namespace {

// Two users without entries of their own, whom only root can become, and a group both belong to.
constexpr uid_t owner = 4001;
constexpr uid_t reader = 4002;
constexpr gid_t colleagues = 4200;

std::unique_ptr<QVX_CProjectDB> new_database() {
    qvx_linkProject();
    return std::unique_ptr<QVX_CProjectDB>(QVX_CProjectDB::createProjectDB());
}

bool wait_for(const QString& path) {
    for (int tries = 0; tries < 1000 && !QFile::exists(path); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return QFile::exists(path);
}

void tell(const QString& path) {
    QFile(path).open(QIODevice::WriteOnly);
}

QByteArray file_bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

/// The weight rows `database` holds under its steel list "list", -1 where it cannot read them.
int rows_read(QVX_CProjectDB& database) {
    std::vector<QVX_CRCData> rows;
    const int list = database.getKOLTID(database.getDwgId("a"), "list");
    return list > 0 && database.getRCDataArray(list, QVX_CRCData::RCBarSteel, rows) ? static_cast<int>(rows.size())
                                                                                    : -1;
}

/// Adds a weight row to the steel list "list" of `database`.
bool write_row(QVX_CProjectDB& database) {
    return database.setRCData(database.getKOLTID(database.getDwgId("a"), "list"), weight_row(1.0));
}

/// Makes `path` a file of 20,000 rows with a rollback journal, then changes every row, spilling the change into the
/// file before it ends without a commit: the journal left beside it undoes what was written.
int stop_half_way(const QString& path) {
    sqlite3* file = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &file) != SQLITE_OK ||
        sqlite3_exec(
            file,
            "CREATE TABLE t (x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
            "INSERT INTO t SELECT i FROM n; PRAGMA cache_size = 2; BEGIN; UPDATE t SET x = -1;",
            nullptr, nullptr, nullptr) != SQLITE_OK) {
        return 107;
    }
    _exit(QFile::exists(path + "-journal") ? 0 : 108);
}

/// How often the owner and the reader below open the project, each time for one call: about a second of work.
constexpr int times_over = 1500;

/// The owner's writes, each in a session of its own, or the reader's reads, `times_over` of them, begun once the
/// other is ready: 0 where each succeeded, else 110 plus the failures, up to 99 of them.
int work_over_and_over(bool writing, const QString& path, const QString& control) {
    tell(control + (writing ? "/writing" : "/reading"));
    if (!wait_for(control + (writing ? "/reading" : "/writing"))) {
        return 110;
    }
    int failures = 0;
    for (int time = 0; time < times_over; ++time) {
        auto database = new_database();
        const bool done = database->Open(path) && (writing ? write_row(*database) : rows_read(*database) > 0);
        failures += database->Close() && done ? 0 : 1;
    }
    return failures == 0 ? 0 : 110 + std::min(failures, 99);
}

/// What a child does as `user`, on the project `path`, telling and waiting through files in `control`: its exit code.
int work_of_the_child(const std::string& role, const QString& path, const QString& control, uid_t user) {
    if (::setgroups(1, &colleagues) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0) {
        return 100;
    }
    ::umask(022);
    // A runtime folder of the user's own for the per-user settings; the test's own is root's.
    const QByteArray runtime = QFile::encodeName(control + "/run-" + QString::number(user));
    if ((::mkdir(runtime.constData(), 0700) != 0 && errno != EEXIST) || ::setenv("XDG_RUNTIME_DIR", runtime, 1) != 0) {
        return 109;
    }
    if (role == "stop writing") {  // a file with a rollback journal, whose writer stops half way through a change
        return stop_half_way(path);
    }
    if (role == "sum") {  // what the generic table reads of it
        QVX_C_M_TableCOMDB table;
        int changed = 0;
        if (table.openSQL(path, "SELECT sum(x = -1) FROM t") != 0)
            return 50;
        return table.getValue(0, 0, &changed) == 0 && changed == 0 ? 51 : 52;
    }
    if (role == "write over and over" || role == "read over and over") {
        return work_over_and_over(role == "write over and over", path, control);
    }
    auto database = new_database();
    if (role == "make") {
        if (!database->Create(path) || database->setDwgname("a") != 0 ||
            database->setKOLTName(database->getDwgId("a"), "list", "") <= 0) {
            return 101;
        }
        return write_row(*database) && database->Close() ? 0 : 102;
    }
    if (!database->Open(path)) {
        return 103;
    }
    if (role == "write") {
        return write_row(*database) && database->Close() ? 0 : 104;
    }
    if (role == "hold") {  // writes, lets others open the file while it holds it, and writes again
        const bool first = write_row(*database);
        tell(control + "/held");
        const bool released = wait_for(control + "/release");
        const bool second = write_row(*database);
        return first && released && second && database->Close() ? 0 : 105;
    }
    // A reader: what it reads at once, then again after the owner's writes meanwhile, as the tens and the ones.
    const int before = rows_read(*database);
    tell(control + "/opened");
    const bool told = wait_for(control + "/read again");
    const int after = rows_read(*database);
    database->Close();
    return told && before >= 0 && before < 10 && after >= 0 && after < 10 ? before * 10 + after : 106;
}

class ProjectReaders : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const auto arguments = qvx::testing::child_arguments()) {
            _exit(work_of_the_child(arguments->at(0), QString::fromStdString(arguments->at(1)),
                                    QString::fromStdString(arguments->at(2)), std::stoul(arguments->at(3))));
        }
        if (::geteuid() != 0) {
            GTEST_SKIP() << "needs root to act as two other users";
        }
        ASSERT_TRUE(shared.isValid() && QDir(shared.path()).mkpath("control"));
        // A project folder all colleagues may write, as the steel lists' are.
        ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(control()).constData(), 0777), 0);
        ASSERT_EQ(run("make"), 0);
    }

    QString control() const { return shared.filePath("control"); }

    pid_t start(const std::string& role, uid_t user = owner) {
        return qvx::testing::start_child({role, path.toStdString(), control().toStdString(), std::to_string(user)});
    }
    int run(const std::string& role, uid_t user = owner) { return qvx::testing::exit_code_of(start(role, user), role); }

    /// The files beside the project that the reader owns.
    QStringList readers_files() const {
        QStringList found;
        for (const QFileInfo& file : QDir(shared.path()).entryInfoList(QDir::Files | QDir::Hidden)) {
            if (file.ownerId() == reader)
                found << file.fileName();
        }
        return found;
    }

    // Below the system's temporary folder, which the two users may pass through, unlike the test's own.
    QTemporaryDir shared{QStringLiteral("/tmp/project-readers-XXXXXX")};
    QString path = shared.filePath("proj.mdb");
};

TEST_F(ProjectReaders, AReaderOfAClosedProjectLeavesNothingThatStopsItsOwnersWrites) {
    // Alone, and then with the owner writing (twice, each time closing the file) while it still has the file open.
    const pid_t reading = start("read", reader);
    ASSERT_TRUE(wait_for(control() + "/opened"));
    EXPECT_EQ(run("write"), 0) << "the owner's write while the reader reads";
    EXPECT_EQ(run("write"), 0);
    tell(control() + "/read again");
    EXPECT_EQ(qvx::testing::exit_code_of(reading, "the reader"), 11) << "the reader reads the file as it found it";
    EXPECT_EQ(readers_files().join("|").toStdString(), "");
    EXPECT_EQ(run("write"), 0) << "the owner's write after the reader has gone";
    EXPECT_EQ(readers_files().join("|").toStdString(), "");
    QFile::remove(control() + "/opened");
    QFile::remove(control() + "/read again");
    const pid_t second = start("read", reader);
    ASSERT_TRUE(wait_for(control() + "/opened"));
    tell(control() + "/read again");
    EXPECT_EQ(qvx::testing::exit_code_of(second, "the second reader"), 44) << "every row the owner wrote";
}

TEST_F(ProjectReaders, AReaderOfAProjectItsOwnerHasOpenReadsItsCommitsAndLeavesItWritable) {
    const pid_t holding = start("hold");
    ASSERT_TRUE(wait_for(control() + "/held"));
    const pid_t reading = start("read", reader);
    ASSERT_TRUE(wait_for(control() + "/opened"));
    tell(control() + "/release");
    EXPECT_EQ(qvx::testing::exit_code_of(holding, "the owner"), 0) << "the owner's write while the reader reads";
    tell(control() + "/read again");
    EXPECT_EQ(qvx::testing::exit_code_of(reading, "the reader"), 23)
        << "the rows made and written before it opened the file, then the one written meanwhile";
    EXPECT_EQ(readers_files().join("|").toStdString(), "");
    EXPECT_EQ(run("write"), 0) << "the owner's write after the reader has gone";
}

// The reader's own link to the project, in a folder of the reader's: the owner's "-wal" lies beside the file itself.
TEST_F(ProjectReaders, AReaderThroughALinkReadsTheCommitsBesideTheFileItLeadsTo) {
    QTemporaryDir own{QStringLiteral("/tmp/project-reader-XXXXXX")};
    ASSERT_EQ(::chmod(QFile::encodeName(own.path()).constData(), 0755), 0);
    const QString link = own.filePath("linked.mdb");
    ASSERT_TRUE(QFile::link(path, link));
    const pid_t holding = start("hold");
    ASSERT_TRUE(wait_for(control() + "/held"));
    const pid_t reading =
        qvx::testing::start_child({"read", link.toStdString(), control().toStdString(), std::to_string(reader)});
    ASSERT_TRUE(wait_for(control() + "/opened"));
    tell(control() + "/release");
    EXPECT_EQ(qvx::testing::exit_code_of(holding, "the owner"), 0);
    tell(control() + "/read again");
    EXPECT_EQ(qvx::testing::exit_code_of(reading, "the reader"), 23) << "the rows in the WAL beside the file";
    EXPECT_EQ(readers_files().join("|").toStdString(), "");
}

// The owner may write the file but not its folder, where no "-wal" or "-shm" can be made: the project is read, and the
// writes fail, leaving it as it was.
TEST_F(ProjectReaders, AnOwnerInAFolderItMayNotWriteReadsTheProjectAndWritesNothing) {
    ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 0755), 0);
    const QByteArray before = file_bytes(path);
    const pid_t reading = start("read");
    ASSERT_TRUE(wait_for(control() + "/opened"));
    tell(control() + "/read again");
    EXPECT_EQ(qvx::testing::exit_code_of(reading, "the owner reading"), 11);
    EXPECT_EQ(run("write"), 104);
    EXPECT_EQ(file_bytes(path), before);
    EXPECT_EQ(QDir(shared.path()).entryList(QDir::Files | QDir::Hidden).join("|").toStdString(), "proj.mdb");
}

// A reader of a file with a rollback journal that its writer left half way through a change is refused by SQLite,
// which cannot undo the change without writing; it never reads the half-written rows.
TEST_F(ProjectReaders, AReaderOfAFileAWriterLeftHalfChangedReadsNoneOfTheChange) {
    const QString other = shared.filePath("other.db");
    ASSERT_EQ(qvx::testing::exit_code_of(qvx::testing::start_child({"stop writing", other.toStdString(),
                                                                    control().toStdString(), std::to_string(owner)}),
                                         "the writer"),
              0);
    EXPECT_EQ(qvx::testing::exit_code_of(qvx::testing::start_child({"sum", other.toStdString(), control().toStdString(),
                                                                    std::to_string(reader)}),
                                         "the reader"),
              50);
}

// The owner opens the project, writes and closes it again and again, each close taking its "-wal" and "-shm" away,
// while the reader opens and reads it as often: at times the owner's files are gone between the reader's look and
// its open, and a reader's connection would make them as the reader's, failing the owner's writes for good.
TEST_F(ProjectReaders, AReaderOpeningAgainAndAgainWhileItsOwnerWritesLeavesNothingOfItsOwn) {
    const pid_t writing = start("write over and over");
    const pid_t reading = start("read over and over", reader);
    EXPECT_EQ(qvx::testing::exit_code_of(writing, "the owner"), 0) << "110 and the writes that failed";
    EXPECT_EQ(qvx::testing::exit_code_of(reading, "the reader"), 0) << "110 and the reads that failed";
    EXPECT_EQ(readers_files().join("|").toStdString(), "");
    EXPECT_EQ(run("write"), 0) << "the owner's write after the reader has gone";
}

// The project's access list lets one other user write it, in no group of the owner's: each writes while the other
// has it open, whichever of them made the "-wal" and "-shm".
TEST_F(ProjectReaders, AUserAProjectsAccessListLetsWriteAndItsOwnerWriteItWhileTheOtherHasItOpen) {
    using Entry = qvx::os::AccessEntry;
    constexpr std::uint32_t no_id = 0xFFFFFFFF;
    if (!qvx::os::set_access_list_of(QFile::encodeName(path).constData(),
                                     {{Entry::owner, Entry::read | Entry::write, no_id},
                                      {Entry::user, Entry::read | Entry::write, reader},
                                      {Entry::owning_group, Entry::read, no_id},
                                      {Entry::mask, Entry::read | Entry::write, no_id},
                                      {Entry::others, Entry::read, no_id}})) {
        GTEST_SKIP() << "the file system keeps no access lists";
    }
    for (const uid_t holder : {reader, owner}) {
        SCOPED_TRACE(holder);
        const uid_t writer = holder == owner ? reader : owner;
        QFile::remove(control() + "/held");
        QFile::remove(control() + "/release");
        const pid_t holding = start("hold", holder);
        ASSERT_TRUE(wait_for(control() + "/held"));
        EXPECT_EQ(run("write", writer), 0) << "a write while the other holds the file";
        tell(control() + "/release");
        EXPECT_EQ(qvx::testing::exit_code_of(holding, "the holder"), 0);
    }
    EXPECT_EQ(run("write"), 0) << "the owner's write after both have gone";
}

// Both may write the project, which belongs to their group; the folder gives new files the group of their maker.
TEST_F(ProjectReaders, ColleaguesWhoMayWriteAProjectOfTheirGroupWriteItWhileTheOtherHasItOpen) {
    const QByteArray file = QFile::encodeName(path);
    ASSERT_EQ(::chown(file.constData(), owner, colleagues), 0);
    ASSERT_EQ(::chmod(file.constData(), 0664), 0);
    const pid_t holding = start("hold", reader);
    ASSERT_TRUE(wait_for(control() + "/held"));
    EXPECT_EQ(run("write"), 0) << "the owner's write while a colleague holds the file";
    tell(control() + "/release");
    EXPECT_EQ(qvx::testing::exit_code_of(holding, "the colleague"), 0);
    EXPECT_EQ(run("write"), 0) << "the owner's write after the colleague has gone";
}

// The folder's default access list lets a user write every file made in it from then on, while a project made before
// lets that user only read it: the "-wal" and "-shm" its owner's open makes give that user no more than the project.
TEST_F(ProjectReaders, AFoldersDefaultAccessListGivesTheCompanionsOfAProjectWithoutOneNoMoreThanTheProject) {
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0664), 0);
    QProcess setting;
    setting.start("setfacl", {"-d", "-m", QStringLiteral("u:%1:rw,m:rw").arg(reader), shared.path()});
    if (!setting.waitForFinished() || setting.exitCode() != 0) {
        GTEST_SKIP() << "the file system keeps no access lists";
    }
    ASSERT_FALSE(qvx::os::access_list_of(QFile::encodeName(path).constData())) << "the project has a list of its own";
    const pid_t holding = start("hold");
    ASSERT_TRUE(wait_for(control() + "/held"));
    for (const char* companion : {"-wal", "-shm"}) {
        SCOPED_TRACE(companion);
        const auto list = qvx::os::access_list_of(QFile::encodeName(path + companion).constData());
        const bool names_reader = list && std::any_of(list->begin(), list->end(), [](const qvx::os::AccessEntry& entry) {
                                      return entry.tag == qvx::os::AccessEntry::user && entry.id == reader;
                                  });
        EXPECT_FALSE(names_reader);
    }
    tell(control() + "/release");
    EXPECT_EQ(qvx::testing::exit_code_of(holding, "the owner"), 0);
    EXPECT_EQ(run("write"), 0);
}

}  // namespace
