#include <gtest/gtest.h>
#include <qvx/qt/unit_tests.h>

#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>

namespace {

const QString log_name = "QVX_QT_Util_UnitTest.log";

QString read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString("(missing)");
}

TEST(SelfTest, PassesAndReportsToTheTemporaryFolderByDefault) {
    const QString log = QDir::temp().filePath(log_name);
    QFile::remove(log);
    EXPECT_EQ(qvx_unittests({}), 0);
    const QString report = read(log);
    for (const char* line : {"PASS   : QVX_QT_Util_UnitTest::check_qrc_system()",
                             "PASS   : QVX_QT_Util_UnitTest::check_FormattedStringFunctions()", "4 passed, 0 failed"})
        EXPECT_TRUE(report.contains(line)) << line << " in " << report.toStdString();
    EXPECT_EQ(QFile::permissions(log) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);
}

TEST(SelfTest, ReportsToTheFolderOfTheLastLogPathInAnyLetterCase) {
    const QTemporaryDir first, second;
    const std::pair<QStringList, QString> cases[] = {
        {{"-x", "logpath:" + first.path(), "LOGPATH:" + second.path()}, second.path()},
        {{"LogPath:" + first.path() + "/"}, first.path()},
    };
    for (const auto& [arguments, folder] : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        QFile::remove(first.filePath(log_name));
        QFile::remove(second.filePath(log_name));
        EXPECT_EQ(qvx_unittests(arguments), 0);
        EXPECT_TRUE(read(folder + "/" + log_name).contains("0 failed"));
        EXPECT_EQ(QFile::exists(first.filePath(log_name)) + QFile::exists(second.filePath(log_name)), 1);
    }
}

TEST(SelfTest, RunsWhereTheTemporaryFolderHoldsACommaInItsName) {
    const QTemporaryDir shared;
    const QString odd = shared.filePath("a,b");
    ASSERT_TRUE(QDir().mkpath(odd));
    const QByteArray previous = qgetenv("TMPDIR");
    qputenv("TMPDIR", odd.toLocal8Bit());
    EXPECT_EQ(qvx_unittests({}), 0);
    qputenv("TMPDIR", previous);
    EXPECT_TRUE(read(odd + "/" + log_name).contains("0 failed"));
}

TEST(SelfTest, NeverWritesThroughALinkPlantedInPlaceOfTheReport) {
    const QTemporaryDir shared, elsewhere;
    const QString victim = elsewhere.filePath("settings.ini");
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[General]\n");
    file.close();
    ASSERT_TRUE(QFile::link(victim, shared.filePath(log_name)));
    EXPECT_EQ(qvx_unittests({"logpath:" + shared.path()}), 1) << "the report is not written";
    EXPECT_EQ(read(victim), "[General]\n");
    EXPECT_TRUE(QFileInfo(shared.filePath(log_name)).isSymLink());
}

// A report that cannot go where it was asked fails the run, however the checks went.
TEST(SelfTest, FailsWhereItsReportCannotBeWritten) {
    const QTemporaryDir folder;
    QFile plain(folder.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    ASSERT_TRUE(QDir(folder.path()).mkdir(log_name));
    for (const QString& target : {folder.filePath("missing"), folder.filePath("plain"), folder.path()}) {
        SCOPED_TRACE(target.toStdString());
        EXPECT_EQ(qvx_unittests({"logpath:" + target}), 1);
    }
}

QStringList warnings_seen;

void note_warning(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg)
        warnings_seen << message;
}

// A full disk cuts the report where the test framework writes it and where it is copied to, and neither tells; a
// file size limit cuts them the same way. The run then says that its report could not be written.
TEST(SelfTest, TellsOfAReportThatAFullDiskCut) {
    const QTemporaryDir folder;
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    for (const rlim_t room : {rlim_t(0), rlim_t(64), rlim_t(300)}) {
        SCOPED_TRACE(room);
        warnings_seen.clear();
        rlimit cut = before;
        cut.rlim_cur = room;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &cut), 0);
        const QtMessageHandler previous = qInstallMessageHandler(note_warning);
        const int result = qvx_unittests({"logpath:" + folder.path()});
        qInstallMessageHandler(previous);
        ::setrlimit(RLIMIT_FSIZE, &before);
        EXPECT_EQ(result, 1);
        EXPECT_TRUE(warnings_seen.filter("The self test's report could not be written").size() == 1)
            << warnings_seen.join('|').toStdString();
    }
    std::signal(SIGXFSZ, handler);
    EXPECT_EQ(qvx_unittests({"logpath:" + folder.path()}), 0);
    EXPECT_TRUE(read(folder.filePath(log_name)).contains("0 failed"));
}

// A full disk may cut the report within its closing line too, which then still begins as it does in a whole report.
TEST(SelfTest, TellsOfAReportCutWithinItsClosingLine) {
    const QTemporaryDir folder;
    ASSERT_EQ(qvx_unittests({"logpath:" + folder.path()}), 0);
    const rlim_t whole = static_cast<rlim_t>(QFileInfo(folder.filePath(log_name)).size());
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    // The closing line "********* Finished testing of QVX_QT_Util_UnitTest *********" is 61 characters long; the
    // report's length may differ by a digit or two of its run time between runs, so each cut leaves out at least
    // three characters of the first run's report.
    for (const rlim_t short_by : {rlim_t(3), rlim_t(6), rlim_t(12), rlim_t(25)}) {
        SCOPED_TRACE(short_by);
        warnings_seen.clear();
        rlimit cut = before;
        cut.rlim_cur = whole - short_by;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &cut), 0);
        const QtMessageHandler previous = qInstallMessageHandler(note_warning);
        const int result = qvx_unittests({"logpath:" + folder.path()});
        qInstallMessageHandler(previous);
        ::setrlimit(RLIMIT_FSIZE, &before);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(warnings_seen.filter("The self test's report could not be written").size(), 1)
            << warnings_seen.join('|').toStdString();
    }
    std::signal(SIGXFSZ, handler);
}

}  // namespace
