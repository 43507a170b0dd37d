#include <bounded_wait.h>
#include <test_child.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <modal_answer.h>
#include <qvx/qt/process.h>
#include <qvx/qt/program_log.h>
#include <qvx/qt/text_edit.h>
#include <qvx/qt/time_clock.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

TEST(Process, SplitsACommandLineIntoArguments) {
    const std::pair<QString, QStringList> cases[] = {
        {"", {}},
        {"   ", {}},
        {" a  b ", {"a", "b"}},
        {"\"C:/Program Files/x.exe\" -x b\"c d\"e", {"C:/Program Files/x.exe", "-x", "b\"c d\"e"}},
        {"\"a b", {"a b"}},
        {"\"a b\"c d", {"a bc", "d"}},
        {"a\"b c", {"a\"b c"}},
        {"\"\" x", {"", "x"}},
        {"a\"b\"c\"d e\" f", {"a\"b\"c\"d e\"", "f"}},
    };
    for (const auto& [line, arguments] : cases) {
        EXPECT_EQ(QVX_QT_Process::toStringList(line), arguments) << line.toStdString();
    }
}

TEST(Process, MergesItsOutputChannelsAndTellsWhetherItRuns) {
    QVX_QT_Process process;
    EXPECT_FALSE(process.isRunning());
    process.start("sh", {"-c", "echo out; sleep 0.2; echo err >&2"});
    ASSERT_TRUE(qvx::testing::starts(process, "sh"));
    EXPECT_TRUE(process.isRunning());
    ASSERT_TRUE(qvx::testing::finishes(process, "sh"));
    EXPECT_FALSE(process.isRunning());
    EXPECT_EQ(process.readAll(), "out\nerr\n");
}

// Whether `id` still runs: an ended child that nobody has reaped yet stays as a zombie ("Z").
bool still_runs(pid_t id) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(id));
    return stat.open(QIODevice::ReadOnly) && !stat.readAll().contains(") Z ");
}

// Waits a while for `id` to end; whether it still runs then.
bool runs_on(pid_t id) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (still_runs(id) && std::chrono::steady_clock::now() < deadline)
        QTest::qWait(20);
    return still_runs(id);
}

// Starts a runner that starts a program of its own, and gives that program's number.
pid_t start_runner_with_a_program(QVX_QT_Process& process, const QString& pid_file) {
    process.start("sh", {"-c", "sleep 60 & echo $! > '" + pid_file + "'; echo started; wait"});
    if (!qvx::testing::starts(process, "sh") || !process.waitForReadyRead(10000))
        return 0;
    QFile file(pid_file);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toInt() : 0;
}

// A job runner ended by the user's abort left the programs it had started running on, so that the export
// aborted went on writing its file.
TEST(Process, EndsWhatItStartedWhenDestroyedWhileRunning) {
    QTemporaryDir folder;
    pid_t child = 0;
    {
        QVX_QT_Process process;
        child = start_runner_with_a_program(process, folder.filePath("child.pid"));
        ASSERT_GT(child, 0);
    }
    EXPECT_FALSE(runs_on(child)) << "the program the runner started still runs";
}

// The runner's group no longer hears a Ctrl-C typed to the program, and a program ended by a signal or a crash
// destroys nothing: the runner and what it started ran on after the program had ended, and wrote their files.
TEST(Process, EndsWhatItStartedWhenTheProgramEnds) {
    if (const auto arguments = qvx::testing::child_arguments()) {
        static auto* const process = new QVX_QT_Process;  // left running, as the program ends
        const pid_t started = start_runner_with_a_program(*process, QString::fromStdString(arguments->at(0)));
        if (started <= 0)
            ::_exit(3);
        const int signal = std::stoi(arguments->at(1));
        if (signal == 0)
            std::exit(0);
        ::raise(signal);
        ::_exit(4);
    }
    constexpr int endings[] = {0, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT};
    for (const int signal : endings) {
        SCOPED_TRACE(signal);
        QTemporaryDir folder;
        const QString pid_file = folder.filePath("child.pid");
        const pid_t program = qvx::testing::start_child({pid_file.toStdString(), std::to_string(signal)});
        ASSERT_GT(program, 0);
        if (signal == 0)
            EXPECT_EQ(qvx::testing::exit_code_of(program, "a program that exits"), 0);
        else
            EXPECT_TRUE(qvx::testing::ended_by(program, signal, "a program ended by a signal"));
        QFile file(pid_file);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const pid_t child = file.readAll().trimmed().toInt();
        ASSERT_GT(child, 0);
        EXPECT_FALSE(runs_on(child)) << "the program the runner started still runs";
    }
}

// Lines each longer than a text stream's buffer of 16,384 characters, or just within it.
constexpr int long_line_lengths[] = {16383, 16384, 40000};
constexpr int long_lines_each = 60;

QStringList lines_of(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

TEST(ProgramLog, WritesTimeStampedLinesWhileItRuns) {
    const QString path = QDir::tempPath() + "/qvx_run.log";
    {
        QVX_QT_ProgramLog never("qvx_run.log");
        never.writeLog("lost");
        never.endLog();
    }
    EXPECT_FALSE(QFile::exists(path));
    {
        QVX_QT_ProgramLog log("qvx_run.log");
        log.startLog();
        log.writeLog("step 1");
        EXPECT_EQ(lines_of(path).size(), 2);
        log.endLog();
        log.endLog();
        log.writeLog("after");
    }
    const QStringList lines = lines_of(path);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(QRegularExpression("^\\*\\*\\*\\* Starting log at \\w{3} \\w{3} .* \\d{4} \\*\\*\\*\\*$")
                    .match(lines[0])
                    .hasMatch())
        << lines[0].toStdString();
    EXPECT_EQ(lines[1], "step 1");
    EXPECT_TRUE(lines[2].startsWith("**** Ending log at ") && lines[2].endsWith(" ****"));
    {
        QVX_QT_ProgramLog again("qvx_run.log");
        again.startLog();
    }
    EXPECT_EQ(lines_of(path).size(), 2);
    EXPECT_EQ(QFile(path).permissions() & (QFile::ReadOther | QFile::WriteOther), 0);
}

TEST(ProgramLog, NeverWritesThroughALinkInItsPlace) {
    const QString target = QDir::tempPath() + "/precious.txt";
    QFile precious(target);
    ASSERT_TRUE(precious.open(QIODevice::WriteOnly));
    precious.write("keep me\n");
    precious.close();
    const QString planted = QDir::tempPath() + "/qvx_planted.log";
    QFile::remove(planted);
    ASSERT_TRUE(QFile::link(target, planted));
    {
        QVX_QT_ProgramLog log("qvx_planted.log");
        log.startLog();
        log.writeLog("secret");
    }
    EXPECT_EQ(lines_of(target), QStringList{"keep me"});
}

// Two runs of one program write the same log at once: the second empties it as it starts, and from then on the
// lines of both follow one another whole, none written over another.
TEST(ProgramLog, KeepsTheLinesOfTwoLogsAtOnceWhole) {
    const QString path = QDir::tempPath() + "/qvx_twice.log";
    QFile::remove(path);
    QVX_QT_ProgramLog first("qvx_twice.log");
    QVX_QT_ProgramLog second("qvx_twice.log");
    first.startLog();
    first.writeLog("first run, step 1");
    second.startLog();
    second.writeLog("2");
    first.writeLog("first run, step 2");
    second.writeLog("second run, step 3");
    const QStringList lines = lines_of(path);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith("**** Starting log at "));
    EXPECT_EQ(lines.mid(1), QStringList({"2", "first run, step 2", "second run, step 3"}));
    QFile::remove(path);
}

// One run of a program logging lines longer than a text stream's buffer: it starts the log, tells so on `started`,
// waits until `go` closes, and logs.
int log_long_lines(int run, int started, int go) {
    QVX_QT_ProgramLog log("qvx_long.log");
    log.startLog();
    char byte = 0;
    if (::write(started, &byte, 1) != 1 || ::read(go, &byte, 1) < 0) {
        return 1;
    }
    for (int line = 0; line < long_lines_each; ++line) {
        log.writeLog(QString(long_line_lengths[line % 3], QChar('a' + run)));
    }
    log.endLog();
    return 0;
}

// Lines longer than a text stream's buffer, from several runs writing one log at once, each stay whole: no run's
// line lands inside another's.
TEST(ProgramLog, KeepsLongLinesOfLogsWrittenAtOnceWhole) {
    if (const auto child = qvx::testing::child_arguments()) {
        ::_exit(log_long_lines(std::stoi(child->at(0)), std::stoi(child->at(1)), std::stoi(child->at(2))));
    }
    const QString path = QDir::tempPath() + "/qvx_long.log";
    QFile::remove(path);
    constexpr int runs = 3;
    int started[2];
    int go[2];
    ASSERT_EQ(::pipe2(started, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(go, O_CLOEXEC), 0);
    ::fcntl(started[1], F_SETFD, 0);
    ::fcntl(go[0], F_SETFD, 0);
    std::vector<pid_t> writers;
    for (int run = 0; run < runs; ++run) {
        writers.push_back(qvx::testing::start_child({std::to_string(run), std::to_string(started[1]), std::to_string(go[0])}));
        ASSERT_GT(writers.back(), 0);
    }
    ::close(started[1]);
    ::close(go[0]);
    for (int run = 0; run < runs; ++run) {
        char byte = 0;
        ASSERT_EQ(::read(started[0], &byte, 1), 1);
    }
    ::close(go[1]);
    ::close(started[0]);
    for (const pid_t writer : writers) {
        EXPECT_EQ(qvx::testing::exit_code_of(writer, "a program logging"), 0);
    }
    const QRegularExpression whole("^(a+|b+|c+)$");
    int written = 0;
    for (const QString& line : lines_of(path)) {
        if (!line.startsWith("****")) {
            const bool of_a_length =
                std::count(std::begin(long_line_lengths), std::end(long_line_lengths), line.size()) == 1;
            EXPECT_TRUE(whole.match(line).hasMatch() && of_a_length) << line.left(20).toStdString() << "... of "
                                                                      << line.size();
            ++written;
        }
    }
    EXPECT_EQ(written, runs * long_lines_each);
    QFile::remove(path);
}

// A disk full for a while cuts the line being written and refuses those that follow; once it has room again the log
// goes on up to its end, each later line on a line of its own, and nothing of the cut line turns up among them.
TEST(ProgramLog, GoesOnWritingOnceAFullDiskHasRoomAgain) {
    const QString path = QDir::tempPath() + "/qvx_full.log";
    QFile::remove(path);
    const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit room{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &room), 0);
    const rlimit ample = room;
    QVX_QT_ProgramLog log("qvx_full.log");
    log.startLog();
    log.writeLog("before");
    // The disk fills up ten bytes into the next line.
    room.rlim_cur = static_cast<rlim_t>(QFileInfo(path).size() + 10);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &room), 0);
    log.writeLog(QString(100, 'c'));
    log.writeLog("refused");
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &ample), 0);
    std::signal(SIGXFSZ, previous_handler);
    log.writeLog("after 1");
    log.writeLog("after 2");
    log.endLog();
    const QStringList lines = lines_of(path);
    ASSERT_EQ(lines.size(), 6) << lines.join('|').toStdString();
    EXPECT_EQ(lines[1], "before");
    EXPECT_EQ(lines[2], QString(10, 'c'));
    EXPECT_EQ(lines.mid(3, 2), QStringList({"after 1", "after 2"}));
    EXPECT_TRUE(lines[5].startsWith("**** Ending log at "));
    QFile::remove(path);
}

// A log file of this user's that others may read or write may be held open by one of them: the records go into a
// file made anew, owner-only, and never reach what they hold.
TEST(ProgramLog, MakesItsOwnFileThatOthersMayOpenAnewOwnerOnly) {
    const QString path = QDir::tempPath() + "/qvx_open.log";
    for (const QFile::Permissions others : {QFile::Permissions(QFile::ReadOther | QFile::WriteOther),
                                            QFile::Permissions(QFile::ReadOther), QFile::Permissions(QFile::WriteGroup)}) {
        SCOPED_TRACE(static_cast<int>(others));
        QFile::remove(path);
        QFile before(path);
        ASSERT_TRUE(before.open(QIODevice::WriteOnly));
        before.write("old\n");
        before.close();
        ASSERT_TRUE(before.setPermissions(QFile::ReadOwner | QFile::WriteOwner | others));
        QFile held(path);
        ASSERT_TRUE(held.open(QIODevice::ReadOnly));
        {
            QVX_QT_ProgramLog log("qvx_open.log");
            log.startLog();
            log.writeLog("secret");
        }
        EXPECT_EQ(held.readAll(), "old\n");
        EXPECT_EQ(QFile(path).permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
                  QFile::Permissions());
        EXPECT_TRUE(lines_of(path).contains("secret"));
    }
    QFile::remove(path);
}

// A file of this user's that has another name too, a hard link another user may have put under the log's name, keeps
// what it holds: the log is made anew under its own name.
TEST(ProgramLog, LeavesAFileOfSeveralNamesUnderItsNameAsItWas) {
    const QString path = QDir::tempPath() + "/qvx_linked.log";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString kept = folder.filePath("kept.txt");
    QFile original(kept);
    ASSERT_TRUE(original.open(QIODevice::WriteOnly));
    original.write("kept\n");
    original.close();
    ASSERT_TRUE(original.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    QFile::remove(path);
    ASSERT_EQ(::link(QFile::encodeName(kept).constData(), QFile::encodeName(path).constData()), 0);
    {
        QVX_QT_ProgramLog log("qvx_linked.log");
        log.startLog();
        log.writeLog("secret");
    }
    EXPECT_EQ(lines_of(kept), QStringList{"kept"});
    EXPECT_TRUE(lines_of(path).contains("secret"));
    QFile::remove(path);
}

// The log's folder is shared: a file that another user left there under the log's name is theirs to read.
TEST(ProgramLog, NeverWritesIntoAnotherUsersFileInItsPlace) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs to make a file of another user";
    }
    const QString planted = QDir::tempPath() + "/qvx_others.log";
    QFile::remove(planted);
    QFile others(planted);
    ASSERT_TRUE(others.open(QIODevice::WriteOnly));
    others.write("theirs\n");
    others.close();
    others.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther);
    ASSERT_EQ(::chown(QFile::encodeName(planted).constData(), 65534, 65534), 0);
    {
        QVX_QT_ProgramLog log("qvx_others.log");
        log.startLog();
        log.writeLog("secret");
    }
    EXPECT_EQ(lines_of(planted), QStringList{"theirs"});
    QFile::remove(planted);
}

TEST(ProgramLog, NeverWaitsForNorWritesIntoAPipeInItsPlace) {
    const QString planted = QDir::tempPath() + "/qvx_pipe.log";
    QFile::remove(planted);
    ASSERT_EQ(::mkfifo(QFile::encodeName(planted).constData(), 0666), 0);
    {
        QVX_QT_ProgramLog log("qvx_pipe.log");
        log.startLog();  // no reader: an open that waited for one would never return
        log.writeLog("lost");
    }
    const int reader = ::open(QFile::encodeName(planted).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    {
        QVX_QT_ProgramLog log("qvx_pipe.log");
        log.startLog();
        log.writeLog("secret");
    }
    char read_back[64];
    EXPECT_LE(::read(reader, read_back, sizeof read_back), 0);
    ::close(reader);
    QFile::remove(planted);
}

QStringList debug_lines;

void keep_debug_line(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtDebugMsg) {
        debug_lines << text;
    }
}

TEST(TimeClock, ReportsItsLifetimeOnTheDebugOutput) {
    debug_lines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keep_debug_line);
    {
        QVX_QT_TimeClock clock;
        EXPECT_LE(clock.msecs(), 1);
        QTest::qWait(30);
    }
    qInstallMessageHandler(previous);
    ASSERT_EQ(debug_lines.size(), 1);
    const QRegularExpressionMatch line = QRegularExpression("^needed time: (\\d+)$").match(debug_lines[0]);
    ASSERT_TRUE(line.hasMatch()) << debug_lines[0].toStdString();
    EXPECT_GE(line.captured(1).toInt(), 30);
}

TEST(TimeClock, ReportsInABoxAndATextEdit) {
    debug_lines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keep_debug_line);
    QVX_QT_TextEdit edit(nullptr, "times");
    QString box_title, box_text;
    const qvx::testing::ModalAnswer answer(qvx::testing::answer_as<QMessageBox>([&](QMessageBox& box) {
        box_title = box.windowTitle();
        box_text = box.text();
        box.accept();
    }));
    {
        QVX_QT_TimeClock clock(false, true, "load:", &edit);
        clock.setMessageBoxOutput(false);
        clock.start();
        QTest::qWait(20);
        EXPECT_GE(clock.msecCurrent(), 20);
        clock.setMessageBoxOutput(true);
        clock.stop("read:");
        const int measured = clock.msecs();
        EXPECT_GE(measured, 20);
        EXPECT_EQ(clock.secs(), measured / 1000);
        EXPECT_EQ(box_title, "Quorvex: Performance check");
        EXPECT_EQ(box_text, QString("read: %1").arg(measured));
        clock.setMessageBoxOutput(false);
        clock.setOutputText("end:");
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(debug_lines.isEmpty());
    const QStringList lines = edit.toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("read: "));
    EXPECT_TRUE(lines[1].startsWith("end: "));
}

}  // namespace
