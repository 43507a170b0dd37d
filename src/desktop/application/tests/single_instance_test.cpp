#include <bounded_wait.h>
#include <case_watchdog.h>
#include <gtest/gtest.h>
#include <qvx/os/paths.h>
#include <qvx/qt/single_application.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/locked_file.h"
#include "test_files.h"
#include "x11_desktop.h"

namespace {

namespace fs = std::filesystem;

void kill_children_of(pid_t parent) {
    std::ifstream children("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
    for (pid_t child = 0; children >> child;) {
        ::kill(child, SIGKILL);
    }
}

// A process in a group of its own. The tests stop hosts with SIGSTOP; where the test's own group has lost its parent
// (a runner started in the background whose shell ended), the system sends every member of it SIGCONT whenever
// one of them ends, and a stopped host would go on at any moment.
class OwnGroupProcess : public QProcess {
  protected:
    void setupChildProcess() override { ::setpgid(0, 0); }
};

// A run of the test host that the test reads line by line.
class Host {
  public:
    explicit Host(const QStringList& arguments, const QString& folder = QString(),
                  const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
        if (!folder.isEmpty()) {
            process_.setWorkingDirectory(folder);
        }
        process_.setProcessEnvironment(environment);
        process_.start(QVX_SINGLE_INSTANCE_HOST, arguments);
    }
    /// The host run by `runner`, a program with its own arguments that are followed by the host and `arguments`.
    Host(const QStringList& runner, const QStringList& arguments, const QProcessEnvironment& environment) {
        process_.setProcessEnvironment(environment);
        process_.start(runner.front(), runner.mid(1) + QStringList{QVX_SINGLE_INSTANCE_HOST} + arguments);
    }
    ~Host() {
        if (process_.state() != QProcess::NotRunning) {
            // A host that a runner started would run on, holding the instance lock, once the runner is killed.
            kill_children_of(static_cast<pid_t>(process_.processId()));
            process_.kill();
            EXPECT_TRUE(qvx::testing::ends(process_, "the host program, killed"));
        }
    }
    /// The host's next line of output; what was waited for, when it writes none.
    QString next_line() {
        if (const auto written = qvx::testing::writes_line(process_, "a line from the host program"); !written) {
            return QString::fromStdString(written.message());
        }
        return QString::fromUtf8(process_.readLine()).trimmed();
    }
    int exit_code() {
        EXPECT_TRUE(qvx::testing::ends(process_, "the host program"));
        return process_.exitCode();
    }
    void signal(int number) { ::kill(static_cast<pid_t>(process_.processId()), number); }
    /// Waits until what the host (or its runner) wrote to its error output holds `text` `count` times.
    ::testing::AssertionResult tells(const QByteArray& text, int count, const std::string& what) {
        ::testing::AssertionResult told = qvx::testing::wait_for(what, [&] {
            errors_ += process_.readAllStandardError();
            return errors_.count(text) >= count;
        });
        return told ? told : told << "; it told:\n" << errors_.right(2000).toStdString();
    }
    void kill_hard() {
        ::kill(static_cast<pid_t>(process_.processId()), SIGKILL);
        EXPECT_TRUE(qvx::testing::ends(process_, "the host program, killed"));
    }

  private:
    OwnGroupProcess process_;
    QByteArray errors_;
};

std::vector<std::string> sockets() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(qvx::os::private_folder())) {
        if (entry.is_socket()) {
            names.push_back(entry.path().filename().string());
        }
    }
    return names;
}

std::string socket_path_starting(const std::string& start) {
    for (const std::string& name : sockets()) {
        if (name.starts_with(start)) {
            return (qvx::os::private_folder() / name).string();
        }
    }
    return {};
}

// What a Python client prints after sending `send_python` (an expression of bytes) on the socket; it reads
// the answer with `then_python`.
QString python_client(const std::string& socket, const QString& send_python,
                      const QString& then_python = "print(repr(s.recv(3)))") {
    QProcess python;
    python.start("python3", {"-c",
                             "import socket, struct, sys\n"
                             "s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)\n"
                             "s.settimeout(10)\n"
                             "s.connect(sys.argv[1])\n"
                             "s.sendall(" +
                                 send_python + ")\n" + then_python + "\n",
                             QString::fromStdString(socket)});
    EXPECT_TRUE(qvx::testing::finishes(python, "python talking to the socket"));
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
}

TEST(SingleInstance, BuildsTheIdFromTheNameAndInstanceSwitches) {
    struct Case {
        QStringList arguments;
        QString id;
    };
    const Case cases[] = {
        {{}, "Beam_Tool"},
        {{"-instance:2"}, "Beam_Tool#2"},
        {{"/2"}, "Beam_Tool#2"},
        {{"-2", "file.dat", "-3"}, "Beam_Tool#2#3"},
        {{"-5", "-0", "-instance:5", "-instance2", "-x"}, "Beam_Tool"},
        {{"-INSTANCE:3"}, "Beam_Tool#3"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.arguments.join(' ').toStdString());
        EXPECT_EQ(QtSingleApplication::applicationInstanceId("Beam Tool", each.arguments), each.id);
    }
}

TEST(SingleInstance, LocksShareReadingAndExcludeWriting) {
    const QString path = QString::fromStdString((qvx::os::private_folder() / "test-lockfile").string());
    QtLockedFile first(path);
    QtLockedFile second(path);
    ASSERT_TRUE(first.isOpen() && second.isOpen());
    EXPECT_TRUE(first.lock(QtLockedFile::ReadLock, false));
    EXPECT_TRUE(second.lock(QtLockedFile::ReadLock, false)) << "readers share";
    EXPECT_FALSE(first.lock(QtLockedFile::WriteLock, false)) << "another reader holds it";
    EXPECT_EQ(first.lockMode(), QtLockedFile::NoLock) << "the read lock went before the write lock was tried";
    EXPECT_TRUE(second.lock(QtLockedFile::WriteLock, false));
    EXPECT_FALSE(first.lock(QtLockedFile::ReadLock, false));
    EXPECT_TRUE(second.lock(QtLockedFile::NoLock, false));
    EXPECT_TRUE(first.lock(QtLockedFile::WriteLock, false));
}

TEST(SingleInstance, NamesTheSocketAfterTheProgramAndTheChecksumOfItsId) {
    Host first({"Beam Tool"});
    ASSERT_EQ(first.next_line(), "listening");
    Host second_family({"Beam Tool", "/2"});
    ASSERT_EQ(second_family.next_line(), "listening");
    EXPECT_FALSE(socket_path_starting("qtsingleapp-BeamTo" QVX_RELEASE_SERIES_TEXT "-b939-").empty());
    EXPECT_FALSE(socket_path_starting("qtsingleapp-BeamTo" QVX_RELEASE_SERIES_TEXT "-5d7d-").empty());
    const auto status = fs::status(socket_path_starting("qtsingleapp-BeamTo"));
    EXPECT_EQ(status.permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
}

TEST(SingleInstance, OpensTheFilesOfLaterStartsInTheFirst) {
    Host first({"Beam Tool"});
    ASSERT_EQ(first.next_line(), "listening");
    const QString folder = QString::fromStdString((fs::temp_directory_path() / "else where").string());
    QDir().mkpath(folder);
    std::ofstream((fs::temp_directory_path() / "else where" / "my file.dat").string()) << "relative\n";
    std::ofstream((fs::temp_directory_path() / "absolute.dat").string()) << "absolute\n";

    Host second({"Beam Tool", "my file.dat"}, folder);
    EXPECT_EQ(second.next_line(), "handed over");
    EXPECT_EQ(second.exit_code(), 0);
    EXPECT_EQ(first.next_line(), "received:\"my file.dat\" -cwd:\"" + folder + "\"");
    EXPECT_EQ(first.next_line(), "opened:" + folder + "/my file.dat:relative");

    const QString absolute = QString::fromStdString((fs::temp_directory_path() / "absolute.dat").string());
    Host third({"Beam Tool", absolute}, folder);
    EXPECT_EQ(third.next_line(), "handed over");
    EXPECT_EQ(first.next_line(), "received:" + absolute + " -cwd:\"" + folder + "\"");
    EXPECT_EQ(first.next_line(), "opened:" + absolute + ":absolute");

    Host independent({"Beam Tool", "-nosingle", "my file.dat"});
    EXPECT_EQ(independent.next_line(), "listening") << "runs on its own";
    Host fourth({"Beam Tool", absolute});
    EXPECT_EQ(fourth.next_line(), "handed over");
    EXPECT_EQ(first.next_line(), "received:" + absolute + " -cwd:" + QDir::currentPath());
}

// A lock file that this user may only read (another user's, or one kept from changes) still keeps later starts
// from running on their own.
TEST(SingleInstance, HandsOverWhereTheLockFileMayOnlyBeRead) {
    std::string lock_file;
    {
        Host earlier({"Girder Tool"});
        ASSERT_EQ(earlier.next_line(), "listening");
        lock_file = socket_path_starting("qtsingleapp-Girder") + "-lockfile";
    }
    ASSERT_TRUE(fs::is_regular_file(lock_file));
    const qvx::testing::ReadOnlyFile read_only(lock_file);
    if (!read_only.kept()) {
        GTEST_SKIP() << "the lock file cannot be made read-only here";
    }
    Host first({"Girder Tool"});
    ASSERT_EQ(first.next_line(), "listening");
    const QString file = QString::fromStdString((fs::temp_directory_path() / "girder.dat").string());
    std::ofstream(file.toStdString()) << "girder\n";
    Host second({"Girder Tool", file});
    EXPECT_EQ(second.next_line(), "handed over");
    EXPECT_TRUE(first.next_line().startsWith("received:" + file));
    EXPECT_EQ(first.next_line(), "opened:" + file + ":girder");
}

// The run string has no escape for a double quote, legal in Linux names: such a start opens its file itself.
TEST(SingleInstance, OpensNamesTheRunStringCannotCarryInTheLaterStart) {
    Host first({"Beam Tool"});
    ASSERT_EQ(first.next_line(), "listening");
    const fs::path quoted = fs::temp_directory_path() / "quote\"d folder";
    fs::create_directories(quoted);
    std::ofstream((quoted / "b").string()) << "wrong\n";
    std::ofstream((quoted / "my file.dat").string()) << "relative\n";
    std::ofstream((fs::temp_directory_path() / "b").string()) << "wrong\n";
    std::ofstream((fs::temp_directory_path() / "a\"b.dat").string()) << "quoted\n";
    const QString plain_folder = QString::fromStdString(fs::temp_directory_path().string());
    const struct {
        QString file;
        QString folder;
    } starts[] = {
        {"my file.dat", QString::fromStdString(quoted.string())},
        {"a\"b.dat", plain_folder},
        {"c\" d.dat", plain_folder},
    };
    for (const auto& start : starts) {
        SCOPED_TRACE((start.folder + " " + start.file).toStdString());
        Host later({"Beam Tool", start.file}, start.folder);
        EXPECT_EQ(later.next_line(), "listening") << "runs on its own rather than hand over other names";
    }
    Host plain({"Beam Tool", "x.dat"}, plain_folder);
    EXPECT_EQ(plain.next_line(), "handed over");
    EXPECT_EQ(first.next_line(), "received:x.dat -cwd:" + plain_folder) << "nothing reached the first before";
}

TEST(SingleInstance, AnswersAPythonClientAndDropsBrokenMessages) {
    Host first({"Beam Tool"});
    ASSERT_EQ(first.next_line(), "listening");
    const std::string socket = socket_path_starting("qtsingleapp-BeamTo" QVX_RELEASE_SERIES_TEXT "-b939-");
    ASSERT_FALSE(socket.empty());

    EXPECT_EQ(python_client(socket, "b''"), "b''") << "a silent client gets no answer";
    EXPECT_EQ(python_client(socket, "struct.pack('>I', 2 << 20) + b'x' * 16"), "b''") << "too long";
    EXPECT_EQ(python_client(socket, "struct.pack('>I', 10) + b'cut'"), "b''") << "cut short";
    const QString text = QString::fromUtf8("Stütze.dat");
    EXPECT_EQ(python_client(socket, "struct.pack('>I', len('Stütze.dat'.encode())) + 'Stütze.dat'.encode()"), "b'ack'");
    EXPECT_EQ(first.next_line(), "received:" + text) << "only the whole message arrives";
    EXPECT_TRUE(first.next_line().startsWith("missing:"));
    EXPECT_EQ(python_client(socket, "struct.pack('>I', 0)"), "b'ack'");
    EXPECT_EQ(first.next_line(), "received:");
}

TEST(SingleInstance, NeitherWaitsForAClientThatHangsUpNorHoldsOneWhileBusy) {
    Host first({"Beam Tool"});
    ASSERT_EQ(first.next_line(), "listening");
    const std::string socket = socket_path_starting("qtsingleapp-BeamTo" QVX_RELEASE_SERIES_TEXT "-b939-");
    ASSERT_FALSE(socket.empty());

    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(python_client(socket, "b''",
                            "s.close()\n"
                            "s = socket.socket(socket.AF_UNIX)\n"
                            "s.connect(sys.argv[1])\n"
                            "s.sendall(struct.pack('>I', 1) + b'x')\n"
                            "print(repr(s.recv(3)))"),
              "b'ack'");
    EXPECT_LT(clock.elapsed(), 3000) << "a client that hangs up without a message is not waited for";
    EXPECT_EQ(first.next_line(), "received:x");
    EXPECT_TRUE(first.next_line().startsWith("missing:"));

    // The answer is followed by the end of the connection, long before the 3 seconds of handling are over.
    clock.restart();
    EXPECT_EQ(python_client(socket, "struct.pack('>I', 4) + b'slow'", "print(repr(s.recv(3)), repr(s.recv(1)))"),
              "b'ack' b''");
    EXPECT_LT(clock.elapsed(), 2500) << "the sender is let go before the message is handled";
    EXPECT_EQ(first.next_line(), "received:slow");
}

TEST(SingleInstance, HandsOverWhileAnotherSenderTricklesItsMessage) {
    Host first({"Beam Tool"});
    ASSERT_EQ(first.next_line(), "listening");
    const std::string socket = socket_path_starting("qtsingleapp-BeamTo" QVX_RELEASE_SERIES_TEXT "-b939-");
    ASSERT_FALSE(socket.empty());
    QProcess trickle;
    trickle.start("python3", {"-c",
                              "import socket, struct, sys, time\n"
                              "s = socket.socket(socket.AF_UNIX)\n"
                              "s.connect(sys.argv[1])\n"
                              "for byte in struct.pack('>I', 40) + b'x' * 40:\n"
                              "    s.sendall(bytes([byte]))\n"
                              "    time.sleep(0.25)\n",
                              QString::fromStdString(socket)});
    ASSERT_TRUE(qvx::testing::starts(trickle, "python sending one byte at a time"));
    QThread::msleep(500);
    Host second({"Beam Tool", "-cwd", "x"});
    EXPECT_EQ(second.next_line(), "handed over") << "the first instance stays responsive";
    EXPECT_TRUE(first.next_line().startsWith("received:"));
    trickle.kill();
    EXPECT_TRUE(qvx::testing::ends(trickle, "python sending one byte at a time, killed"));
}

TEST(SingleInstance, PublishesTheFirstInstancesWindowAndActivatesItOnAMessage) {
    QProcessEnvironment with_window = QProcessEnvironment::systemEnvironment();
    with_window.insert("QVX_TEST_HOST_WINDOW", "1");
    Host first({"Beam Tool"}, QString(), with_window);
    const QString window = first.next_line();
    ASSERT_TRUE(window.startsWith("published:")) << window.toStdString();
    ASSERT_EQ(first.next_line(), "listening");

    const fs::path published = qvx::os::private_folder() / ("quorvex_" QVX_RELEASE_SERIES_TEXT "_hwnd_Beam_Tool");
    std::ifstream file(published);
    std::string text;
    file >> text;
    EXPECT_EQ("published:" + QString::fromStdString(text), window);
    EXPECT_EQ(fs::status(published).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);

    Host second({"Beam Tool", "x.dat"});
    EXPECT_EQ(second.next_line(), "handed over");
    EXPECT_TRUE(first.next_line().startsWith("received:x.dat"));
    EXPECT_TRUE(first.next_line().startsWith("missing:"));
    EXPECT_EQ(first.next_line(), "minimised:no") << "the message brings the window back";

    first.kill_hard();
    ASSERT_TRUE(fs::exists(published));
    Host next({"Beam Tool"});
    ASSERT_EQ(next.next_line(), "listening");
    EXPECT_FALSE(fs::exists(published)) << "a later start never activates the window of a killed instance";
}

// A program may delete its activation window and go on: later starts are then handed over as before, and nothing
// tries to bring the deleted window to the front.
TEST(SingleInstance, HandsOverToAFirstInstanceThatDeletedItsActivationWindow) {
    QProcessEnvironment with_window = QProcessEnvironment::systemEnvironment();
    with_window.insert("QVX_TEST_HOST_WINDOW", "1");
    Host first({"Beam Tool"}, QString(), with_window);
    ASSERT_TRUE(first.next_line().startsWith("published:"));
    ASSERT_EQ(first.next_line(), "listening");
    const fs::path published = qvx::os::private_folder() / ("quorvex_" QVX_RELEASE_SERIES_TEXT "_hwnd_Beam_Tool");

    const std::string socket = socket_path_starting("qtsingleapp-BeamTo" QVX_RELEASE_SERIES_TEXT "-b939-");
    ASSERT_FALSE(socket.empty());
    EXPECT_EQ(python_client(socket, "struct.pack('>I', 5) + b'close'"), "b'ack'");
    EXPECT_EQ(first.next_line(), "received:close");
    EXPECT_EQ(first.next_line(), "closed");
    EXPECT_FALSE(fs::exists(published)) << "the deleted window is withdrawn";

    for (const char* document : {"x.dat", "y.dat"}) {
        SCOPED_TRACE(document);
        Host later({"Beam Tool", document});
        EXPECT_EQ(later.next_line(), "handed over");
        EXPECT_EQ(later.exit_code(), 0);
        EXPECT_TRUE(first.next_line().startsWith(QString("received:") + document));
        EXPECT_TRUE(first.next_line().startsWith("missing:"));
        EXPECT_EQ(first.next_line(), "no window");
    }
}

TEST(SingleInstance, RunsOnItsOwnWhenTheFirstDoesNotAnswer) {
    Host first({"Beam Tool"});
    ASSERT_EQ(first.next_line(), "listening");
    first.signal(SIGSTOP);
    Host second({"Beam Tool", "x.dat"});
    EXPECT_EQ(second.next_line(), "listening") << "no answer within the time-out: this start runs";
    first.signal(SIGCONT);
    // The start that went on by itself has its file open: the first, running again, does not open it too.
    Host third({"Beam Tool", "y.dat"});
    EXPECT_EQ(third.next_line(), "handed over");
    EXPECT_EQ(first.next_line(), "received:y.dat -cwd:" + QDir::currentPath());
}

// A later start is held by the system just after its last wait for the answer ran out, and the first instance, let
// go at that moment, answers it: the file is opened by the one or the other, never by both. The system's tracer
// holds the start, as a loaded machine may.
TEST(SingleInstance, OpensTheFileOnceWhereTheFirstAnswersAsALaterStartGivesUp) {
    if (QProcess::execute("strace", {"-qq", "-o", "/dev/null", "true"}) != 0) {
        GTEST_SKIP() << "needs strace, allowed to trace, to hold a start";
    }
    Host first({"Beam Tool"});
    ASSERT_EQ(first.next_line(), "listening");
    first.signal(SIGSTOP);
    const QStringList held_after_each_wait{"strace",      "-qq", "-e",
                                           "trace=ppoll", "-e",  "inject=ppoll:delay_exit=2000000"};
    Host late(held_after_each_wait, {"Beam Tool", "x.dat"}, QProcessEnvironment::systemEnvironment());
    // The start waits for the answer twice; each wait that runs out is told as it ends, before the hold.
    ASSERT_TRUE(late.tells("= 0 (Timeout)", 2, "the later start's second wait for an answer to run out"));
    first.signal(SIGCONT);
    const QString outcome = late.next_line();
    ASSERT_TRUE(outcome == "handed over" || outcome == "listening") << outcome.toStdString();
    // A start after it is handed to the first, which so tells everything it received before.
    Host next({"Beam Tool", "y.dat"});
    ASSERT_EQ(next.next_line(), "handed over");
    int opened = outcome == "listening" ? 1 : 0;
    for (QString line = first.next_line(); !line.startsWith("received:y.dat"); line = first.next_line()) {
        ASSERT_TRUE(line.startsWith("received:x.dat") || line.contains("x.dat")) << line.toStdString();
        opened += line.startsWith("received:") ? 1 : 0;
    }
    EXPECT_EQ(opened, 1) << "the later start " << (outcome == "listening" ? "ran on its own" : "was handed over");
}

TEST(SingleInstance, ANewStartListensAfterTheFirstWasKilled) {
    {
        Host first({"Beam Tool"});
        ASSERT_EQ(first.next_line(), "listening");
        first.kill_hard();
    }
    Host next({"Beam Tool"});
    EXPECT_EQ(next.next_line(), "listening");
    Host later({"Beam Tool", "x.dat"});
    EXPECT_EQ(later.next_line(), "handed over");
    EXPECT_EQ(next.next_line(), "received:x.dat -cwd:" + QDir::currentPath());
}

// The environment of hosts that run one instance per document on the display of `server`.
QProcessEnvironment per_document_hosts_on(const qvx::desktop_test::PrivateXServer& server) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QVX_HOST_PER_DOCUMENT", "1");
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("DISPLAY", QString::fromStdString(server.display()));
    return environment;
}

// The window that the first host of a desktop shows its document in, once the window manager took it as a client;
// 0 where the host showed none.
std::uint32_t window_shown_by(Host& first, qvx::desktop_test::FakeWindowManager& window_manager) {
    const QString window_line = first.next_line();
    if (!window_line.startsWith("window:") || first.next_line() != "listening") {
        ADD_FAILURE() << "the first host shows no document: " << window_line.toStdString();
        return 0;
    }
    const std::uint32_t window = window_line.mid(7).toUInt();
    window_manager.add_existing_client(window);
    window_manager.requests(std::chrono::milliseconds(100));
    return window;
}

// One instance per document, on a desktop whose window manager the test plays.
TEST(SingleInstance, HandsADocumentToTheWindowThatShowsIt) {
    qvx::desktop_test::PrivateXServer server;
    qvx::desktop_test::FakeWindowManager window_manager;
    const QProcessEnvironment environment = per_document_hosts_on(server);
    const QString folder = QString::fromStdString(fs::temp_directory_path().string());
    std::ofstream((fs::temp_directory_path() / "a.dat").string()) << "a\n";
    std::ofstream((fs::temp_directory_path() / "a.dat2").string()) << "a2\n";

    Host first({"Beam Tool", "a.dat"}, folder, environment);
    const std::uint32_t window = window_shown_by(first, window_manager);
    ASSERT_NE(window, 0u);

    Host again({"Beam Tool", folder + "/a.dat"}, QString(), environment);
    EXPECT_EQ(again.next_line(), "handed over");
    EXPECT_EQ(window_manager.requests(std::chrono::milliseconds(300)).activated, std::vector<std::uint32_t>{window});

    Host other_document({"Beam Tool", "a.dat2"}, folder, environment);
    EXPECT_TRUE(other_document.next_line().startsWith("window:")) << "a.dat2 is not a.dat";
    EXPECT_EQ(other_document.next_line(), "listening");
    Host no_document({"Beam Tool"}, folder, environment);
    EXPECT_EQ(no_document.next_line(), "listening");
}

// A start naming an existing file "x\a.dat" names that file, not the "a.dat" of a folder "x" beside it that another
// instance shows.
TEST(SingleInstance, OpensADocumentNamedWithABackslashWhereItsNamesakeInAFolderIsShown) {
    qvx::desktop_test::PrivateXServer server;
    qvx::desktop_test::FakeWindowManager window_manager;
    const QProcessEnvironment environment = per_document_hosts_on(server);
    const fs::path folder = qvx::testing::fresh_folder("single_instance_backslash");
    qvx::testing::make_backslash_twins(folder, "a.dat");

    Host first({"Beam Tool", "x/a.dat"}, QString::fromStdString(folder.string()), environment);
    ASSERT_NE(window_shown_by(first, window_manager), 0u);

    Host as_written({"Beam Tool", "x\\a.dat"}, QString::fromStdString(folder.string()), environment);
    EXPECT_TRUE(as_written.next_line().startsWith("window:")) << "x\\a.dat is not x/a.dat";
    EXPECT_EQ(as_written.next_line(), "listening");
    EXPECT_TRUE(window_manager.requests(std::chrono::milliseconds(300)).activated.empty());
}

// A later start naming the shown file through a link to it or to its folder, a second hard link or another spelling
// of its path hands over to the window that shows it, where it opened a second window of the file; a copy of the
// file is a document of its own.
TEST(SingleInstance, HandsADocumentNamedThroughALinkToTheWindowThatShowsIt) {
    qvx::desktop_test::PrivateXServer server;
    qvx::desktop_test::FakeWindowManager window_manager;
    const QProcessEnvironment environment = per_document_hosts_on(server);
    const fs::path folder = qvx::testing::fresh_folder("single_instance_links");
    fs::create_directory(folder / "x");
    std::ofstream((folder / "x" / "a.dat").string()) << "a\n";
    fs::create_symlink("x/a.dat", folder / "alink.dat");
    fs::create_directory_symlink("x", folder / "lnk");
    fs::create_hard_link(folder / "x" / "a.dat", folder / "hard.dat");
    fs::copy_file(folder / "x" / "a.dat", folder / "copy.dat");
    const QString in_folder = QString::fromStdString(folder.string());

    Host first({"Beam Tool", "alink.dat"}, in_folder, environment);
    const std::uint32_t window = window_shown_by(first, window_manager);
    ASSERT_NE(window, 0u);

    for (const QString& name : {QString("x/a.dat"), QString("lnk/a.dat"), QString("hard.dat"),
                                QString::fromStdString((folder / "lnk" / ".." / "x" / "a.dat").string())}) {
        SCOPED_TRACE(name.toStdString());
        Host again({"Beam Tool", name}, in_folder, environment);
        EXPECT_EQ(again.next_line(), "handed over");
        EXPECT_EQ(window_manager.requests(std::chrono::milliseconds(300)).activated,
                  std::vector<std::uint32_t>{window});
    }
    Host copy({"Beam Tool", "copy.dat"}, in_folder, environment);
    EXPECT_TRUE(copy.next_line().startsWith("window:")) << "copy.dat is a file of its own";
    EXPECT_EQ(copy.next_line(), "listening");
    EXPECT_TRUE(window_manager.requests(std::chrono::milliseconds(300)).activated.empty());
}

// A window opened through a link keeps the file it read: once the link leads to another file, a start of that file
// opens a window of its own, where it was handed to the first window and never opened, and a start of the first
// window's file still goes to it, where it opened a second window; the link's name then goes to the window of the
// file it leads to now, and a file put in the place of the first one is still that window's.
TEST(SingleInstance, JudgesAWindowOpenedThroughALinkByTheFileItRead) {
    qvx::desktop_test::PrivateXServer server;
    qvx::desktop_test::FakeWindowManager window_manager;
    const QProcessEnvironment environment = per_document_hosts_on(server);
    const fs::path folder = qvx::testing::fresh_folder("single_instance_turned_link");
    fs::create_directory(folder / "x");
    fs::create_directory(folder / "y");
    std::ofstream((folder / "x" / "a.dat").string()) << "a\n";
    std::ofstream((folder / "y" / "b.dat").string()) << "b\n";
    fs::create_symlink("x/a.dat", folder / "alink.dat");
    const QString in_folder = QString::fromStdString(folder.string());

    const auto hands_to = [&](const QString& name, std::uint32_t window) {
        SCOPED_TRACE(name.toStdString());
        Host again({"Beam Tool", name}, in_folder, environment);
        EXPECT_EQ(again.next_line(), "handed over");
        EXPECT_EQ(window_manager.requests(std::chrono::milliseconds(300)).activated,
                  std::vector<std::uint32_t>{window});
    };

    Host first({"Beam Tool", "alink.dat"}, in_folder, environment);
    const std::uint32_t first_window = window_shown_by(first, window_manager);
    ASSERT_NE(first_window, 0u);
    fs::remove(folder / "alink.dat");
    fs::create_symlink("y/b.dat", folder / "alink.dat");

    Host second({"Beam Tool", "y/b.dat"}, in_folder, environment);
    const std::uint32_t second_window = window_shown_by(second, window_manager);
    ASSERT_NE(second_window, 0u) << "y/b.dat is not the file the first window shows";
    hands_to("x/a.dat", first_window);
    hands_to("alink.dat", second_window);
    hands_to(QString::fromStdString((folder / "y" / "b.dat").string()), second_window);
    // A file saved by renaming a new one over it is still the document its window shows.
    std::ofstream((folder / "x" / "a.new").string()) << "a again\n";
    fs::rename(folder / "x" / "a.new", folder / "x" / "a.dat");
    hands_to("x/a.dat", first_window);
}

// A file made after the shown one was deleted may be given its inode number: a start of it is not the window's
// document, and opens a window of its own, where it was handed to that window and never opened.
TEST(SingleInstance, OpensANewFileGivenTheInodeOfADeletedShownOne) {
    qvx::desktop_test::PrivateXServer server;
    qvx::desktop_test::FakeWindowManager window_manager;
    const QProcessEnvironment environment = per_document_hosts_on(server);
    const fs::path folder = qvx::testing::fresh_folder("single_instance_inode_reused");
    fs::create_directory(folder / "x");
    fs::create_directory(folder / "y");
    std::ofstream((folder / "x" / "a.dat").string()) << "a\n";
    const QString in_folder = QString::fromStdString(folder.string());

    Host first({"Beam Tool", "x/a.dat"}, in_folder, environment);
    const std::uint32_t first_window = window_shown_by(first, window_manager);
    ASSERT_NE(first_window, 0u);
    struct stat shown {};
    ASSERT_EQ(::stat((folder / "x" / "a.dat").c_str(), &shown), 0);
    fs::remove(folder / "x" / "a.dat");
    // The file system hands a freed inode out again soon, where it does so at all.
    std::optional<fs::path> reused;
    for (int attempt = 0; attempt < 50 && !reused; ++attempt) {
        const fs::path made = folder / "y" / ("c" + std::to_string(attempt) + ".dat");
        std::ofstream(made.string()) << "c\n";
        struct stat status {};
        ASSERT_EQ(::stat(made.c_str(), &status), 0);
        if (status.st_ino == shown.st_ino && status.st_dev == shown.st_dev) {
            reused = made;
        }
    }
    if (!reused) {
        GTEST_SKIP() << "this file system gave no new file the inode of the deleted one";
    }
    Host second({"Beam Tool", QString::fromStdString(reused->string())}, in_folder, environment);
    EXPECT_NE(window_shown_by(second, window_manager), 0u) << "a new file is not the deleted one the window shows";
}

// With no runtime folder of its own and a home below which nothing can be made, a program cannot have its private
// folder: it names the folder it could not make and ends with a failure, not an abort.
TEST(SingleInstance, EndsWithAMessageWhereNoPrivateFolderCanBeMade) {
    for (const char* runtime : {"", "relative/runtime", "/nonexistent/runtime"}) {
        SCOPED_TRACE(runtime);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", "/dev/null/home");
        environment.insert("XDG_RUNTIME_DIR", runtime);
        QProcess host;
        host.setProcessEnvironment(environment);
        host.start(QVX_SINGLE_INSTANCE_HOST, {"Beam Tool"});
        ASSERT_TRUE(host.waitForFinished(60000));
        EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(host.exitCode(), 1);
        const QString said = QString::fromLocal8Bit(host.readAllStandardError());
        EXPECT_TRUE(said.contains("ERROR: Could not create the folder /dev/null/home")) << said.toStdString();
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    qvx::testing::watch_each_case();
    return RUN_ALL_TESTS();
}
