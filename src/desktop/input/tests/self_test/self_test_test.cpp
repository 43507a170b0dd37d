#include "qvx/h/self_test.h"

#include <gtest/gtest.h>
#include <qvx/q/c_api.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <test_child.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <csignal>
#include <limits>

#include "../self_test/test_runner.h"
#include "../self_test/unit_settings.h"
#include "../self_test/verify.h"
#include "qvx/h/dialog_values.h"
#include "qvx/h/line_edit.h"
#include "qvx/units/c_face.h"

namespace {

const QStringList log_names{"TableWidgetUnitTest.log", "QvxUtilUnitTest.log", "Qvx_H_UtilUnitTest.log"};

int setting(int number) { return qvx_q_setting(&number); }
void setSetting(int number, int value) { qvx_q_set_setting(&number, &value); }

bool hasEveryLog(const QString& folder) {
    for (const QString& name : log_names) {
        if (!QFile::exists(QDir(folder).filePath(name))) return false;
    }
    return true;
}

class FailingChecks : public QObject {
    Q_OBJECT

  private slots:
    void fails() { QVERIFY(1 + 1 == 3); }
};

// Fails under another unit set, as a table check would that finds a wrong text.
class FailingUnderOtherUnits : public QObject {
    Q_OBJECT

  private slots:
    void failsUnderSetSeven() {
        const qvx::h::self_test::UnitSettings restored;
        qvx::h::self_test::UnitSettings::select(7);
        QVX_H_SELF_CHECK("tablewidgetitem", 1 + 1 == 3);
    }
};

class PassingChecks : public QObject {
    Q_OBJECT

  private slots:
    void passes() { QVERIFY(1 + 1 == 2); }
};


}  // namespace

TEST(AlmostEqual, ComparesToTheAskedDigits) {
    struct Case {
        double a, b;
        int digits;
        bool equal;
    };
    const Case cases[] = {{5, 5, -1, true},          {5, 5.0002, -1, false},   {5, 5.0002, 3, true},
                          {5, 5.0002, 4, false},     {5.1, 5.2, 0, true},      {-0.5, 0.5, 0, true},
                          {1.9, 2.1, 0, false},      {1.0, 1.009, 2, true},    {1.0, 1.01, 2, false},
                          {1, 1 + 0x1p-53, -1, true}, {1, 1 + 0x1p-52, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.digits);
        EXPECT_EQ(isAlmostEqual(c.a, c.b, c.digits), c.equal);
    }
    EXPECT_TRUE(isAlmostEqual(5.1F, 5.2F, 0));
    EXPECT_TRUE(isAlmostEqual(5.0F, 5.0002F, 3));
    EXPECT_FALSE(isAlmostEqual(5.0F, 5.0002F));
    EXPECT_TRUE(isAlmostEqual(1.0F, 1.0F + 0x1p-24F));
    EXPECT_FALSE(isAlmostEqual(1.0F, 1.0F + 0x1p-23F));
}

// Equal values are equal at any number of digits, also where 10 to the minus digits is below the smallest number
// of the type, and a float is compared with the bound itself, not the float nearest to it.
TEST(AlmostEqual, HoldsAtEveryCountOfDigits) {
    EXPECT_TRUE(isAlmostEqual(5.0, 5.0, 400));
    EXPECT_TRUE(isAlmostEqual(5.0F, 5.0F, 50));
    EXPECT_FALSE(isAlmostEqual(5.0, 5.0 + 0x1p-50, 400));
    EXPECT_TRUE(isAlmostEqual(1e-8F, 0.0F, 8)) << "1e-8F is 9.99999994e-9";
    EXPECT_FALSE(isAlmostEqual(1e-3F, 0.0F, 3)) << "1e-3F is 1.00000005e-3";
    EXPECT_FALSE(isAlmostEqual(std::nan(""), std::nan(""), 400));
}

// Infinities of one sign are equal values, at every count of digits as at 0; NaN equals nothing, and the
// smallest numbers compare by their exact difference.
TEST(AlmostEqual, TakesInfinitiesNaNAndSubnormalsAsTheyAre) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double tiny = std::numeric_limits<double>::denorm_min();
    constexpr float tinyF = std::numeric_limits<float>::denorm_min();
    const struct {
        double a, b;
        bool equal;
    } doubles[] = {{inf, inf, true},     {-inf, -inf, true}, {inf, -inf, false},
                   {inf, 1e308, false},  {std::nan(""), 0, false}, {-0.0, 0.0, true}};
    for (const auto& c : doubles) {
        for (const int digits : {-1, 0, 3, 400}) {
            SCOPED_TRACE(testing::Message() << c.a << " and " << c.b << " at " << digits);
            // At 0 digits only the whole parts count, and 1e308 and the infinity differ there too.
            EXPECT_EQ(isAlmostEqual(c.a, c.b, digits), c.equal);
            EXPECT_EQ(isAlmostEqual(static_cast<float>(c.a), static_cast<float>(c.b), digits),
                      c.equal || (static_cast<float>(c.b) == static_cast<float>(c.a)));
        }
    }
    EXPECT_TRUE(isAlmostEqual(tiny, 0.0));
    EXPECT_TRUE(isAlmostEqual(tiny, 0.0, 323)) << "4.9e-324 is below 1e-323";
    EXPECT_FALSE(isAlmostEqual(tiny, 0.0, 324));
    EXPECT_TRUE(isAlmostEqual(tinyF, 0.0F, 44)) << "1.4e-45 is below 1e-44";
    EXPECT_FALSE(isAlmostEqual(tinyF, 0.0F, 45));
}

TEST(SelfTest, PassesAndWritesThreeLogsIntoTheLastLogFolder) {
    QTemporaryDir first, last;
    const QStringList arguments{"logpath:" + first.path(), "other", "LogPath:" + last.path()};
    EXPECT_EQ(qvx::h::qvx_unittests(arguments), 0);
    EXPECT_TRUE(hasEveryLog(last.path()));
    EXPECT_TRUE(QDir(first.path()).isEmpty());
    QFile log(QDir(last.path()).filePath("TableWidgetUnitTest.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    EXPECT_TRUE(text.contains("PASS   : TableWidgetUnitTest::checkComboWithUnits()")) << text.constData();
    EXPECT_TRUE(text.contains("Totals: 5 passed, 0 failed")) << text.constData();
}

TEST(SelfTest, WithoutLogFolderWritesIntoTheTemporaryFolder) {
    QTemporaryDir temporary;
    const QByteArray before[] = {qgetenv("TEMP"), qgetenv("TMPDIR")};
    qputenv("TEMP", "relative");
    qputenv("TMPDIR", temporary.path().toLocal8Bit());
    EXPECT_EQ(qvx::h::qvx_unittests({}), 0);
    qputenv("TEMP", before[0]);
    qputenv("TMPDIR", before[1]);
    EXPECT_TRUE(hasEveryLog(temporary.path()));
}

// Set as a host program sets them, settings 103 and 104 select the unit sets that values are shown and typed
// in; `qvx_set_unitset` sets both, and the settings then answer it.
TEST(UnitSettings, SelectTheUnitSetsValuesAreShownAndTypedIn) {
    constexpr int length = 1001;
    const auto typed = [](const char* text) {
        StrLineEdit rec;
        rec.kind = length;
        QVX_H_LineEdit field(nullptr, &rec, "len");
        field.show();
        QApplication::setActiveWindow(&field);
        field.setFocus();
        field.selectAll();
        QTest::keyClicks(&field, text);
        QTest::keyClick(&field, Qt::Key_Return);
        return field.getVal();
    };
    setSetting(103, 7);
    setSetting(104, 7);
    EXPECT_EQ(qvx_h_getDimStringFromVal(100, length, -1), "100000.000");
    EXPECT_NEAR(qvx_h_getDimValFromString("100000.000", length), 100, 1e-9);
    EXPECT_DOUBLE_EQ(typed("250"), 0.25);

    setSetting(104, 0);
    EXPECT_EQ(qvx_h_getDimStringFromVal(100, length, -1), "100000.000");
    EXPECT_DOUBLE_EQ(typed("250"), 250.0);

    qvx_set_unitset(8);
    EXPECT_EQ(setting(103), 8);
    EXPECT_EQ(setting(104), 8);
    setSetting(103, 12);
    EXPECT_EQ(setting(103), 8) << "a number that is no unit set leaves it as it is";
    qvx_set_unitset(0);
    EXPECT_EQ(qvx_h_getDimStringFromVal(100, length, -1), "100.000");
}

TEST(SelfTest, GivesTheUnitSettingsBack) {
    setSetting(103, 5);
    setSetting(104, 4);
    QTemporaryDir folder;
    qvx::h::qvx_unittests({"logpath:" + folder.path()});
    EXPECT_EQ(setting(103), 5);
    EXPECT_EQ(setting(104), 4);
    EXPECT_EQ(qvx_get_unitset(), 5);
    EXPECT_EQ(qvx_get_typed_unitset(), 4);
    qvx_set_unitset(0);
}

TEST(SelfTest, AFailedCheckGivesTheUnitSettingsBackAndNamesItsSource) {
    setSetting(103, 5);
    setSetting(104, 4);
    QTemporaryDir folder;
    const QString log = QDir(folder.path()).filePath("checks.log");
    FailingUnderOtherUnits checks;
    EXPECT_NE(qvx::h::self_test::runChecks(checks, "UNITTEST", log), 0);
    EXPECT_EQ(setting(103), 5);
    EXPECT_EQ(setting(104), 4);
    EXPECT_EQ(qvx_get_unitset(), 5);
    EXPECT_EQ(qvx_get_typed_unitset(), 4);
    qvx_set_unitset(0);
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("'1 + 1 == 3' returned FALSE")) << text.constData();
    EXPECT_TRUE(text.contains("tablewidgetitem(")) << text.constData();
}

TEST(SelfTest, AFailedCheckIsAnsweredAndLogged) {
    QTemporaryDir folder;
    const QString log = QDir(folder.path()).filePath("checks.log");
    FailingChecks checks;
    EXPECT_NE(qvx::h::self_test::runChecks(checks, "UNITTEST", log), 0);
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("FAIL!  : FailingChecks::fails()"));
}

TEST(SelfTest, AFailedClassDoesNotStopTheOthers) {
    QTemporaryDir folder;
    FailingChecks failing;
    PassingChecks passing;
    const QString logs = qvx::h::self_test::logFolder(folder.path());
    EXPECT_EQ(qvx::h::self_test::runClasses({{&failing, "failing.log"}, {&passing, "passing.log"}}, "UNITTEST", logs),
              1);
    QFile log(QDir(folder.path()).filePath("passing.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("PASS   : PassingChecks::passes()"));
    EXPECT_EQ(qvx::h::self_test::runClasses({{&passing, "passing.log"}}, "UNITTEST", logs), 0);
}

// A host program that collects the logs must not take a run whose log is lost for a run that passed.
TEST(SelfTest, ALogThatCannotBeWrittenIsAnsweredAsAFailure) {
    QTemporaryDir temporary;
    const QDir folder(temporary.path());
    QFile plain(folder.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    ASSERT_TRUE(folder.mkdir("taken.log"));
    for (const QString& log : {folder.filePath("missing/checks.log"), folder.filePath("plain/checks.log"),
                               folder.filePath("taken.log")}) {
        SCOPED_TRACE(log.toStdString());
        PassingChecks checks;
        EXPECT_NE(qvx::h::self_test::runChecks(checks, "UNITTEST", log), 0);
    }
    EXPECT_EQ(qvx::h::qvx_unittests({"logpath:" + folder.filePath("missing")}), 1);
    EXPECT_EQ(qvx::h::qvx_unittests({"logpath:" + folder.filePath("plain")}), 1);
}

// A full disc cuts the report where the runner writes it, which the runner does not tell; a file size limit cuts
// it the same way.
TEST(SelfTest, AReportCutByAFullDiscIsAnsweredAsAFailure) {
    QTemporaryDir temporary;
    const QDir folder(temporary.path());
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    for (const rlim_t room : {rlim_t(0), rlim_t(64), rlim_t(300)}) {
        SCOPED_TRACE(room);
        rlimit cut = before;
        cut.rlim_cur = room;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &cut), 0);
        PassingChecks checks;
        const int answer = qvx::h::self_test::runChecks(checks, "UNITTEST", folder.filePath("checks.log"));
        const int whole = qvx::h::qvx_unittests({"logpath:" + folder.path()});
        ::setrlimit(RLIMIT_FSIZE, &before);
        EXPECT_NE(answer, 0);
        EXPECT_EQ(whole, 1);
    }
    std::signal(SIGXFSZ, handler);
    PassingChecks checks;
    EXPECT_EQ(qvx::h::self_test::runChecks(checks, "UNITTEST", folder.filePath("checks.log")), 0);
}

// Host programs running the self tests at the same time into one folder, their own or one every user writes to: each
// run passes and answers so, and every log it leaves is whole.
TEST(SelfTest, RunsAtOnceIntoOneFolderEachAnswerTheirOwnResult) {
    constexpr int runs = 8;
    if (const auto arguments = qvx::testing::child_arguments()) {
        int failed = 0;
        for (int run = 0; run < runs; ++run)
            failed += qvx::h::qvx_unittests({"logpath:" + QString::fromStdString(arguments->at(0))});
        _exit(failed);
    }
    for (const bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "a folder every user writes to" : "a folder of this user's");
        QTemporaryDir temporary;
        if (shared) {
            ASSERT_EQ(::chmod(QFile::encodeName(temporary.path()).constData(), 01777), 0);
        }
        std::vector<pid_t> children;
        for (int child = 0; child < 3; ++child)
            children.push_back(qvx::testing::start_child({temporary.path().toStdString()}));
        for (const pid_t child : children)
            EXPECT_EQ(qvx::testing::exit_code_of(child, "a self test run"), 0) << "runs answered as failed";
        const QDir folder(temporary.path());
        EXPECT_EQ(folder.entryList(QDir::Files).size(), 3) << folder.entryList(QDir::Files).join(' ').toStdString();
        for (const QString& log : folder.entryList(QDir::Files)) {
            QFile file(folder.filePath(log));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_TRUE(file.readAll().trimmed().endsWith("*********")) << log.toStdString();
        }
    }
}

// In a folder every user writes to, an earlier log of this user's under a name of the longest a file may have was
// removed and the new one not written, its draft's name being too long. The new log takes its place; so it does where
// the name holds characters of several bytes.
TEST(SelfTest, ReplacesAnEarlierLogOfTheLongestNameInAFolderEveryUserWritesTo) {
    QTemporaryDir temporary;
    ASSERT_EQ(::chmod(QFile::encodeName(temporary.path()).constData(), 01777), 0);
    const QDir folder(temporary.path());
    const QString names[] = {QString(251, 'c') + ".log", QString(125, QChar(0xFC)) + ".log",
                             QString(247, 'r') + "-run.log"};
    for (const QString& name : names) {
        SCOPED_TRACE(QFile::encodeName(name).size());
        ASSERT_GE(QFile::encodeName(name).size(), 254);
        const QString log = folder.filePath(name);
        QFile earlier(log);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly) && earlier.write("earlier log\n") > 0);
        earlier.close();
        PassingChecks checks;
        EXPECT_EQ(qvx::h::self_test::runChecks(checks, "UNITTEST", log), 0);
        QFile written(log);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << "the earlier log was removed and none written";
        EXPECT_TRUE(written.readAll().trimmed().endsWith("*********"));
    }
    EXPECT_EQ(folder.entryList(QDir::Files).size(), 3) << folder.entryList(QDir::Files).join(' ').toStdString();
}

// A host may read a log through a named pipe: the report goes into the pipe and the pipe stays. One that no program
// reads does not hold the run, which answers that the log could not be written.
TEST(SelfTest, ALogThatIsANamedPipeIsWrittenIntoAndKept) {
    QTemporaryDir temporary;
    const QString pipe = QDir(temporary.path()).filePath("checks.log");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    PassingChecks unread;
    EXPECT_EQ(qvx::h::self_test::runChecks(unread, "UNITTEST", pipe), 1);
    EXPECT_TRUE(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile()) << "the pipe was replaced";

    // Opened without waiting, the reader is there before the run writes; the report fits in the pipe's buffer.
    const int reader = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    PassingChecks read;
    EXPECT_EQ(qvx::h::self_test::runChecks(read, "UNITTEST", pipe), 0);
    QByteArray received;
    char block[4096];
    for (ssize_t got = 0; (got = ::read(reader, block, sizeof block)) > 0;)
        received.append(block, got);
    ::close(reader);
    EXPECT_TRUE(received.contains("PASS   : PassingChecks::passes()")) << received.toStdString();
    EXPECT_TRUE(received.trimmed().endsWith("*********"));
    EXPECT_FALSE(QFileInfo(pipe).isFile());
}

TEST(SelfTest, AFolderWithACommaDoesNotEndTheProgram) {
    QTemporaryDir temporary;
    const QString folder = QDir(temporary.path()).filePath("a,b");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_EQ(qvx::h::qvx_unittests({"logpath:" + folder}), 0);
    EXPECT_TRUE(hasEveryLog(folder));
}

TEST(SelfTest, LogFolderEndsInOneSeparator) {
    EXPECT_EQ(qvx::h::self_test::logFolder("/var/log"), "/var/log/");
    EXPECT_EQ(qvx::h::self_test::logFolder("/var/log/"), "/var/log/");
    EXPECT_EQ(qvx::h::self_test::logFolder(QString()), QDir::tempPath() + "/");
}

#include "self_test_test.moc"
