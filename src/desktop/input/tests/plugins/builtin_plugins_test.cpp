#include "qvx/h/builtin_plugins.h"

#include <bounded_wait.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <modal_answer.h>
#include <qvx/q/testkit/swap_at_open.h>
#include <qvx/qt/message_box_answers.h>
#include <qvx/qt/taken_lock.h>
#include <qvx/qt/unit_tests.h>
#include <qvx/t/text_list.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <thread>

#include "../library/qstring_printing.h"
#include "../library/shown_boxes.h"
#include "qvx/h/project_file.h"
#include "qvx/h/qdb_doc.h"
#include "qvx/q/c_api.h"

namespace {

std::unique_ptr<QVX_H_Plugin> load(const QString& identifier) {
    return std::unique_ptr<QVX_H_Plugin>(LoadPlugin(identifier));
}

// Runs `call`, handing the modal dialog that it opens to `handle`, and gives what `call` gives; fails at the
// caller's line when no dialog opens.
int answering(const std::function<void(QDialog&)>& handle, const std::function<int()>& call,
              qvx::testing::CallSite where = qvx::testing::CallSite::here()) {
    const qvx::testing::ModalAnswer answer(qvx::testing::answer_as(handle), where);
    return call();
}

// Sets an environment variable for the life of the object.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), previous_(qgetenv(name)) {
        qputenv(name, value);
    }
    ~ScopedEnvironment() {
        if (had_)
            qputenv(name_, previous_);
        else
            qunsetenv(name_);
    }

  private:
    const char* name_;
    bool had_;
    QByteArray previous_;
};

QStringList lines(const QVX_T_Liste& list) {
    QStringList result;
    for (QVX_T_Zeile* line = list.GetFirst(); line != nullptr; line = line->GetNext())
        result << line->text();
    return result;
}

}  // namespace

TEST(BuiltinPlugins, TheFactoryMakesEachByItsName) {
    const struct {
        const char* identifier;
        int actions;
    } cases[] = {{"velmora::qvx_h", 135},     {"tusko::qvx_p", 260},        {"helpline::qvx_h", 261},
                 {"hlib_unittest::qvx_h", 7}, {"qa_test_plugin::qvx_h", 7}, {"obsolete::qvx_h", 7},
                 {"sultep::sultmon", 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identifier);
        const auto plugin = load(c.identifier);
        ASSERT_NE(plugin, nullptr);
        EXPECT_EQ(plugin->function(QVX_H_Plugin::PossibleActions, nullptr), c.actions);
    }
    EXPECT_NE(dynamic_cast<VariablesPlugin*>(load("tusko::qvx_p").get()), nullptr);
    EXPECT_NE(dynamic_cast<ObsoletePlugin*>(load("sultep::sultmon").get()), nullptr);
    EXPECT_FALSE(load("velmora::qvx_h")->icon().isNull());
    EXPECT_TRUE(load("obsolete::qvx_h")->icon().isNull());
    EXPECT_EQ(load("obsolete::qvx_h")->function(QVX_H_Plugin::Execute, nullptr), 0);
}

TEST(BuiltinPlugins, TheBridgeHelpIsForwardedToItsMissingLibrary) {
    QStringList texts;
    const qvx::qt::ScopedMessageBoxAnswerer answerer([&texts](const qvx::qt::ShownMessageBox& box) {
        texts << box.text;
        return 0;
    });
    EXPECT_EQ(load("torvessa::qvx_h"), nullptr);
    EXPECT_EQ(load("nothing_of_that_name::qvx_h"), nullptr);
    ASSERT_EQ(texts.size(), 3) << qPrintable(texts.join('|'));
    EXPECT_TRUE(texts[0].contains("libqvx_p" QVX_RELEASE_SERIES_TEXT "_x64.so")) << qPrintable(texts[0]);
    EXPECT_EQ(texts[1], "Plugin \"torvessa::qvx_h\" in \"qvx_h\" not available");
    EXPECT_TRUE(texts[2].contains("nothing_of_that_name")) << qPrintable(texts[2]);
}

TEST(BuiltinPlugins, TheTableSelfTestLogsIntoTemp) {
    QTemporaryDir folder;
    {
        const ScopedEnvironment temp("TEMP", (folder.path() + "/").toLocal8Bit());
        EXPECT_EQ(load("hlib_unittest::qvx_h")->function(QVX_H_Plugin::Execute, nullptr), 0);
    }
    EXPECT_TRUE(QFile::exists(folder.filePath("QvxHlibUnitTest.log")));

    QTemporaryDir temporary;
    const ScopedEnvironment temp("TEMP", QByteArray());
    const ScopedEnvironment tmpdir("TMPDIR", temporary.path().toLocal8Bit());
    EXPECT_EQ(load("hlib_unittest::qvx_h")->function(QVX_H_Plugin::Execute, nullptr), 0);
    EXPECT_TRUE(QFile::exists(temporary.filePath("QvxHlibUnitTest.log"))) << "not in the root folder";
}

namespace {

QByteArray read_all(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The warnings given while `call` runs.
QStringList warnings_of(const std::function<void()>& call) {
    static QStringList* given = nullptr;
    QStringList warnings;
    given = &warnings;
    const QtMessageHandler earlier =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg)
                *given << text;
        });
    call();
    qInstallMessageHandler(earlier);
    given = nullptr;
    return warnings;
}

// The owner of what is at `path` itself, a link not followed.
uid_t owner_of(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_uid : uid_t(-1);
}

// The logs of the table self test beside the plain name in `folder`.
QStringList logs_beside(const QDir& folder) {
    return folder.entryList({"QvxHlibUnitTest-*.log"}, QDir::Files | QDir::Hidden);
}

}  // namespace

// TEMP may be a folder every user writes to, where another user can put a link or a file under the log's fixed name
// beforehand: the run must neither write through the link over a file of this user's nor into the other's file.
TEST(BuiltinPlugins, TheTableSelfTestLeavesAnotherUsersEntryUnderItsLogsName) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs to make a file and a link of another user";
    }
    constexpr uid_t other_user = 65534;
    QTemporaryDir own;
    const QString victim = QDir(own.path()).filePath("settings.ini");
    const struct {
        const char* what;
        bool (*plant)(const QString& at, const QString& victim);
    } planted[] = {
        {"a link", [](const QString& at, const QString& to) { return QFile::link(to, at); }},
        {"a file",
         [](const QString& at, const QString&) {
             QFile file(at);
             return file.open(QIODevice::WriteOnly) && file.write("theirs\n") == 7;
         }},
    };
    for (const auto& each : planted) {
        SCOPED_TRACE(each.what);
        QTemporaryDir shared;
        ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);
        const QDir folder(shared.path());
        const QString log = folder.filePath("QvxHlibUnitTest.log");
        {
            QFile mine(victim);
            ASSERT_TRUE(mine.open(QIODevice::WriteOnly) && mine.write("mine\n") == 5);
        }
        ASSERT_TRUE(each.plant(log, victim));
        ASSERT_EQ(::lchown(QFile::encodeName(log).constData(), other_user, other_user), 0);
        const QFileInfo before(log);

        const ScopedEnvironment temp("TEMP", shared.path().toLocal8Bit());
        int answer = -1;
        const QStringList warnings =
            warnings_of([&] { answer = load("hlib_unittest::qvx_h")->function(QVX_H_Plugin::Execute, nullptr); });

        EXPECT_EQ(answer, 0);
        EXPECT_EQ(read_all(victim), "mine\n") << "written through the other user's link";
        const QFileInfo after(log);
        EXPECT_EQ(owner_of(log), other_user);
        EXPECT_EQ(after.isSymLink(), before.isSymLink());
        EXPECT_EQ(after.symLinkTarget(), before.symLinkTarget());
        if (!after.isSymLink()) {
            EXPECT_EQ(read_all(log), "theirs\n") << "written into the other user's file";
        }
        const QStringList beside = logs_beside(folder);
        ASSERT_EQ(beside.size(), 1) << qPrintable(folder.entryList(QDir::AllEntries | QDir::System).join(' '));
        const QString written = folder.filePath(beside.first());
        EXPECT_TRUE(qvx_qt_isWholeTestReport(read_all(written)));
        EXPECT_EQ(QFileInfo(written).ownerId(), ::geteuid());
        EXPECT_EQ(QFileInfo(written).permissions() &
                      ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
                  QFileDevice::Permissions());
        ASSERT_EQ(warnings.size(), 1) << qPrintable(warnings.join('|'));
        EXPECT_TRUE(warnings.first().contains(written)) << qPrintable(warnings.first());
    }
}

// The log's name stays where what it holds is this user's own: a file or a link of theirs, never followed.
TEST(BuiltinPlugins, TheTableSelfTestReplacesItsOwnLogInASharedFolder) {
    QTemporaryDir shared;
    ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);
    const QDir folder(shared.path());
    const QString log = folder.filePath("QvxHlibUnitTest.log");
    const QString kept = folder.filePath("kept.txt");
    {
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("kept\n") == 5);
    }
    const ScopedEnvironment temp("TEMP", shared.path().toLocal8Bit());
    for (const bool as_link : {false, true}) {
        SCOPED_TRACE(as_link ? "a link of this user's" : "a file of this user's");
        QFile::remove(log);
        if (as_link) {
            ASSERT_TRUE(QFile::link(kept, log));
        } else {
            QFile file(log);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("an earlier log\n") > 0);
            ASSERT_TRUE(file.setPermissions(QFileDevice::Permissions(0x6644)));
        }
        int answer = -1;
        const QStringList warnings =
            warnings_of([&] { answer = load("hlib_unittest::qvx_h")->function(QVX_H_Plugin::Execute, nullptr); });
        EXPECT_EQ(answer, 0);
        EXPECT_TRUE(warnings.isEmpty()) << qPrintable(warnings.join('|'));
        EXPECT_FALSE(QFileInfo(log).isSymLink());
        EXPECT_TRUE(qvx_qt_isWholeTestReport(read_all(log)));
        EXPECT_FALSE(QFileInfo(log).permissions() & (QFile::ReadOther | QFile::ReadGroup)) << "open to others";
        EXPECT_EQ(read_all(kept), "kept\n");
        EXPECT_TRUE(logs_beside(folder).isEmpty());
    }
}

TEST(BuiltinPlugins, TheVariablesEditorAnswersItsResult) {
    QVX_H_PluginParameter parameter;
    const auto plugin = load("tusko::qvx_h");
    const auto execute = [&] { return plugin->function(QVX_H_Plugin::Execute, &parameter); };
    EXPECT_EQ(answering([](QDialog& dialog) { dialog.reject(); }, execute), QVX_H_Plugin::Rejected);
    EXPECT_EQ(answering([](QDialog& dialog) { dialog.accept(); }, execute), 0x401);
    EXPECT_EQ(QVX_H_Plugin::cleanedReturnVal(0x401), 1);
}

TEST(BuiltinPlugins, TheHelpLineOpensOnTheProjectsInputFile) {
    QVX_H_ProjectFile project("/tmp/p/pier.quorvex", "test", "1");
    QVX_H_PluginParameter parameter;
    parameter.projectFile = &project;
    QString shown;
    const auto look = [&shown](QDialog& dialog) {
        shown = dialog.windowTitle();
        dialog.reject();
    };
    EXPECT_EQ(answering(look, [&] { return load("helpline::qvx_h")->function(QVX_H_Plugin::Execute, &parameter); }),
              QVX_H_Plugin::Rejected);
    EXPECT_FALSE(shown.isEmpty());
}

TEST(BuiltinPlugins, TheQaDialogRunsTheTestOfEachButton) {
    QTemporaryDir folder;
    const ScopedEnvironment temp("TEMP", folder.path().toLocal8Bit());
    QVX_H_PluginParameter parameter;
    QStringList names;
    const auto run_each_test = [&names](QDialog& dialog) {
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            names << button->text() + "=" + button->objectName();
        dialog.findChild<QPushButton*>("hlib_unittest::qvx_h")->click();
        QDir().mkpath(QStringLiteral(QVX_SCREENSHOT_DIR));
        dialog.grab().save(QStringLiteral(QVX_SCREENSHOT_DIR "/qa-dialog.png"));
        dialog.reject();
    };
    EXPECT_EQ(answering(run_each_test,
                        [&] { return load("qa_test_plugin::qvx_h")->function(QVX_H_Plugin::Execute, &parameter); }),
              0);
    EXPECT_EQ(names, QStringList({"Tendons Test=tendons_test::qvx_bridge", "Ref Axis Test=torvessa_test::qvx_p",
                                  "Tables Test=hlib_unittest::qvx_h"}));
    EXPECT_TRUE(QFile::exists(folder.filePath("QvxHlibUnitTest.log")));
}

namespace {

// Task 12 of a project whose QDB is pier.qdb, with the graphics program's stand-in recording into a folder.
const QString refusal_of_a_second_start =
    "The graphics program still has this task's input, or its changes were not yet taken over. Close it and take "
    "over its changes before starting it again.";

class GraphicsPlugin : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(qdb_.newQDBase(folder_.filePath("pier.qdb")));
        QVX_H_ProjectTaskGroup group = project_.newGroup("piers", -1, -1);
        while (task_.id() != 12)
            task_ = group.newTask(1, -1, -1);
        task_.setName("Pier");
        parameter_.qdbDoc = &qdb_;
        parameter_.task = &task_;
        const int language = 108, english = 1;
        qvx_q_set_setting(&language, &english);
    }
    void TearDown() override { delete parameter_.input; }

    QString handedOver() const { return folder_.filePath("pier_012.vl#"); }

    // The stand-in's arguments once it recorded them.
    QStringList started() {
        QFile record(records_.filePath("velmora_" QVX_RELEASE_SERIES_TEXT "_x64"));
        EXPECT_TRUE(qvx::testing::wait_for("the graphics program's stand-in to record its arguments",
                                           [&record] { return record.exists(); }));
        if (!record.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(record.readAll()).split('\n', Qt::SkipEmptyParts).mid(1);
    }

    // Waits for the stand-in's edit and dates it a second later: the stand-in appends within moments of the
    // hand-over, often within one tick of the file system's clock, which leaves the time unchanged.
    void editedByTheProgram() {
        started();
        QFile edited(handedOver());
        ASSERT_TRUE(edited.open(QIODevice::ReadWrite));
        ASSERT_TRUE(edited.setFileTime(edited.fileTime(QFileDevice::FileModificationTime).addSecs(1),
                                       QFileDevice::FileModificationTime));
    }

    // Hands the task over by `host`, once its program has started.
    void handOverBy(VelmoraPlugin& host) {
        host.function(QVX_H_Plugin::Execute, &parameter_);
        started();
    }

    // Code 8 to `host` until its program has ended and it told something or took something over.
    int takeBackBy(VelmoraPlugin& host, const ShownBoxes& asked) { return takeBackBy(host, asked.texts); }
    // The same, for the texts of the boxes shown gathered in `told`.
    int takeBackBy(VelmoraPlugin& host, const QStringList& told) {
        int answer = host.function(QVX_H_Plugin::AfterExecute, &parameter_);
        for (int tries = 0; answer == 0 && told.isEmpty() && tries < 20; ++tries)
            answer = host.function(QVX_H_Plugin::AfterExecute, &parameter_);
        return answer;
    }

    // Code 8 until it is done, for a program that ends on its own.
    int afterProgram() {
        int answer = plugin_.function(QVX_H_Plugin::AfterExecute, &parameter_);
        for (int tries = 0; answer == 0 && QFile::exists(handedOver()) && tries < 20; ++tries)
            answer = plugin_.function(QVX_H_Plugin::AfterExecute, &parameter_);
        return answer;
    }

    QTemporaryDir folder_, records_;
    ScopedEnvironment recording_{"QVX_STUB_RECORDS", records_.path().toLocal8Bit()};
    QVX_H_QDBDoc qdb_;
    QVX_H_ProjectFile project_{"test", "1"};
    QVX_H_ProjectTask task_;
    QVX_H_PluginParameter parameter_;
    VelmoraPlugin plugin_;
};

}  // namespace

TEST_F(GraphicsPlugin, HandsTheTasksInputOverBesideTheQdb) {
    const ScopedEnvironment stays("QVX_STUB_SLEEP", "30");
    EXPECT_EQ(plugin_.function(QVX_H_Plugin::Execute, &parameter_), 0);
    QVX_T_Liste written(handedOver());
    ASSERT_EQ(written.ReadTxtFile(nullptr, 0), QVX_T_ReadDone);
    EXPECT_EQ(lines(written), QStringList({"+PROG VORP pgr:12.1 $ Pier", "HEAD Pier", "PAGE UNII 0", "END"}));
    EXPECT_EQ(started(), QStringList({handedOver(), "/g", "-zpd:c", folder_.filePath("pier.qdb")}));
    EXPECT_EQ(afterProgram(), 0) << "ended by the request, the file unchanged";
    EXPECT_FALSE(QFile::exists(handedOver()));
    EXPECT_EQ(parameter_.input, nullptr);
    EXPECT_EQ(plugin_.function(QVX_H_Plugin::AfterExecute, &parameter_), 0) << "no program any more";
}

// The hand-over is named after the QDB as the QDB's file is named: "x\pier.qdb" hands its input over beside it, not
// into a folder "x" beside it, where the QDB of that name has its own.
TEST_F(GraphicsPlugin, HandsTheInputOfAQdbNamedWithABackslashOverBesideIt) {
    const ScopedEnvironment stays("QVX_STUB_SLEEP", "30");
    ASSERT_TRUE(QDir(folder_.path()).mkdir("x"));
    ASSERT_TRUE(qdb_.newQDBase(folder_.filePath("x\\pier.qdb")));
    EXPECT_EQ(plugin_.function(QVX_H_Plugin::Execute, &parameter_), 0);
    const QString beside = folder_.filePath("x\\pier_012.vl#");
    EXPECT_EQ(started(), QStringList({beside, "/g", "-zpd:c", folder_.filePath("x\\pier.qdb")}));
    EXPECT_TRUE(QFile::exists(beside));
    EXPECT_TRUE(QDir(folder_.filePath("x")).isEmpty()) << "handed over into the folder x";
    int answer = plugin_.function(QVX_H_Plugin::AfterExecute, &parameter_);
    for (int tries = 0; answer == 0 && QFile::exists(beside) && tries < 20; ++tries)
        answer = plugin_.function(QVX_H_Plugin::AfterExecute, &parameter_);
    EXPECT_EQ(answer, 0);
    EXPECT_FALSE(QFile::exists(beside));
}

TEST_F(GraphicsPlugin, SwitchesTheHostsBlocksOn) {
    QVX_T_Liste input;
    input.Append("  -PROG SOFI");
    input.Append("END");
    parameter_.input = &input;
    EXPECT_EQ(plugin_.function(QVX_H_Plugin::Execute, &parameter_), 0);
    parameter_.input = nullptr;
    EXPECT_EQ(lines(input), QStringList({"  +PROG SOFI", "END"}));
    QVX_T_Liste written(handedOver());
    ASSERT_EQ(written.ReadTxtFile(nullptr, 0), QVX_T_ReadDone);
    EXPECT_EQ(lines(written), lines(input));
    afterProgram();
}

TEST_F(GraphicsPlugin, TakesAcceptedChangesUnderANewFrame) {
    const ScopedEnvironment edits("QVX_STUB_APPEND", "NODE 1 0 0");
    QStringList asked;
    const qvx::qt::ScopedMessageBoxAnswerer answerer([&asked](const qvx::qt::ShownMessageBox& box) {
        asked << box.text;
        return QMessageBox::Yes;
    });
    plugin_.function(QVX_H_Plugin::Execute, &parameter_);
    editedByTheProgram();
    EXPECT_EQ(afterProgram(), 0x201);
    EXPECT_EQ(asked, QStringList({"Accept changes ?"}));
    EXPECT_FALSE(QFile::exists(handedOver()));
    ASSERT_NE(parameter_.input, nullptr);
    EXPECT_EQ(parameter_.input->getFileName(), "Pier");
    const QStringList taken = lines(*parameter_.input);
    ASSERT_EQ(taken.size(), 8) << qPrintable(taken.join('|'));
    EXPECT_TRUE(taken[0].startsWith("$ Automatically generated by VORP"));
    EXPECT_EQ(taken.mid(2), QStringList({"+PROG VORP pgr:12.1 $ Pier", "HEAD Pier", "PAGE UNII 0", "PAGE UNII 0", "END",
                                         "NODE 1 0 0"}));
}

// The file system dates a file by a clock of coarse ticks: an edit made within the tick of the hand-over
// leaves the time as it was, and its changes must still be offered.
TEST_F(GraphicsPlugin, OffersChangesThatLeftTheFileTimeAsItWas) {
    const ScopedEnvironment edits("QVX_STUB_APPEND", "NODE 1 0 0");
    QStringList asked;
    const qvx::qt::ScopedMessageBoxAnswerer answerer([&asked](const qvx::qt::ShownMessageBox& box) {
        asked << box.text;
        return QMessageBox::Yes;
    });
    const QDateTime handedOverAt = [&] {
        plugin_.function(QVX_H_Plugin::Execute, &parameter_);
        return QFileInfo(handedOver()).lastModified();
    }();
    started();
    QFile edited(handedOver());
    ASSERT_TRUE(qvx::testing::wait_for("the stand-in's edit", [&] { return edited.size() > 40; }));
    ASSERT_TRUE(edited.open(QIODevice::ReadWrite));
    ASSERT_TRUE(edited.setFileTime(handedOverAt, QFileDevice::FileModificationTime));
    edited.close();
    EXPECT_EQ(afterProgram(), 0x201);
    EXPECT_EQ(asked, QStringList({"Accept changes ?"}));
    ASSERT_NE(parameter_.input, nullptr);
    EXPECT_EQ(lines(*parameter_.input).last(), "NODE 1 0 0");
}

// Input that could not be written must not send the program to whatever stands under the file's name.
TEST_F(GraphicsPlugin, StartsNoProgramOnInputItCouldNotWrite) {
    ASSERT_TRUE(QDir().mkdir(handedOver()));
    EXPECT_EQ(plugin_.function(QVX_H_Plugin::Execute, &parameter_), 0);
    QThread::msleep(200);
    EXPECT_FALSE(QFile::exists(records_.filePath("velmora_" QVX_RELEASE_SERIES_TEXT "_x64"))) << "not started";
    EXPECT_EQ(plugin_.function(QVX_H_Plugin::AfterExecute, &parameter_), 0);
    EXPECT_TRUE(QFileInfo(handedOver()).isDir()) << "what stood there is left alone";
}

// A second start while the program still has the file, or before its changes were taken over, must neither
// write over the file nor lose the program that holds it.
TEST_F(GraphicsPlugin, AStartWhileTheProgramHasTheFileLeavesItAndItsChanges) {
    const ScopedEnvironment edits("QVX_STUB_APPEND", "NODE 1 0 0");
    const ScopedEnvironment stays("QVX_STUB_SLEEP", "30");
    ShownBoxes asked(QMessageBox::Yes);
    plugin_.function(QVX_H_Plugin::Execute, &parameter_);
    editedByTheProgram();
    for (int start = 0; start < 2; ++start) {
        EXPECT_EQ(plugin_.function(QVX_H_Plugin::Execute, &parameter_), 0);
        EXPECT_EQ(asked.texts.takeLast(), refusal_of_a_second_start);
    }
    QFile handed(handedOver());
    ASSERT_TRUE(handed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(handed.readAll()).contains("NODE 1 0 0")) << "the program's edit is kept";
    handed.close();
    EXPECT_EQ(afterProgram(), 0x201) << "the first program is still the one taken back";
    ASSERT_NE(parameter_.input, nullptr);
    EXPECT_EQ(lines(*parameter_.input).last(), "NODE 1 0 0");
    delete parameter_.input;
    parameter_.input = nullptr;
    EXPECT_EQ(plugin_.function(QVX_H_Plugin::Execute, &parameter_), 0) << "once taken back, it starts again";
    EXPECT_EQ(asked.texts, QStringList({"Accept changes ?"}));
    afterProgram();
}

// Another host on the same project, here another plug-in object, must leave the file handed over alone too.
TEST_F(GraphicsPlugin, AStartFromAnotherHostWhileTheProgramHasTheFileLeavesIt) {
    const ScopedEnvironment edits("QVX_STUB_APPEND", "NODE 1 0 0");
    const ScopedEnvironment stays("QVX_STUB_SLEEP", "30");
    ShownBoxes asked(QMessageBox::Yes);
    plugin_.function(QVX_H_Plugin::Execute, &parameter_);
    editedByTheProgram();
    VelmoraPlugin otherHost;
    EXPECT_EQ(otherHost.function(QVX_H_Plugin::Execute, &parameter_), 0);
    EXPECT_EQ(asked.texts, QStringList({refusal_of_a_second_start}));
    EXPECT_EQ(afterProgram(), 0x201);
    ASSERT_NE(parameter_.input, nullptr);
    EXPECT_EQ(lines(*parameter_.input).last(), "NODE 1 0 0") << "the first program's edit is taken back";
    delete parameter_.input;
    parameter_.input = nullptr;

    asked.texts.clear();
    EXPECT_EQ(otherHost.function(QVX_H_Plugin::Execute, &parameter_), 0) << "once taken back, the other host starts";
    EXPECT_EQ(asked.texts, QStringList());
    EXPECT_TRUE(QFile::exists(handedOver()));
    while (otherHost.function(QVX_H_Plugin::AfterExecute, &parameter_) == 0 && QFile::exists(handedOver())) {
    }
}

// What stands under the lock's name but names no host that runs, left damaged or put there by someone else, does
// not stop the hand-over; only a lock just made, whose host may still be naming itself, is respected.
TEST_F(GraphicsPlugin, ALockThatNamesNoHostOrIsNoFileLeavesTheStartFree) {
    const QString lock = handedOver() + ".lock";
    const auto written = [&lock](const QByteArray& bytes, int agoSeconds) {
        QFile file(lock);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush() &&
               file.setFileTime(QDateTime::currentDateTime().addSecs(-agoSeconds), QFileDevice::FileModificationTime);
    };
    const struct {
        const char* what;
        std::function<bool()> make;
        bool refused;
    } cases[] = {
        {"an empty lock", [&] { return written("", 3600); }, false},
        {"a damaged lock", [&] { return written("x\n", 60); }, false},
        {"a folder", [&] { return QDir().mkdir(lock); }, false},
        {"a pipe", [&] { return ::mkfifo(QFile::encodeName(lock).constData(), 0600) == 0; }, false},
        {"an empty lock just made", [&] { return written("", 0); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.make());
        ShownBoxes asked;
        VelmoraPlugin host;
        EXPECT_EQ(host.function(QVX_H_Plugin::Execute, &parameter_), 0);
        EXPECT_EQ(asked.texts, c.refused ? QStringList({refusal_of_a_second_start}) : QStringList());
        EXPECT_EQ(QFile::exists(handedOver()), !c.refused);
        while (!c.refused && host.function(QVX_H_Plugin::AfterExecute, &parameter_) == 0 &&
               QFile::exists(handedOver())) {
        }
        QFile::remove(lock);
        QDir().rmdir(lock);
    }
}

// A lock of a host that runs, which another program swaps for a named pipe just as the start reads who holds it:
// the start read the lock a second time by its name and waited on the pipe for good, and the dialog with it. The
// lock is read once, without waiting, and the running host keeps it.
TEST_F(GraphicsPlugin, AStartNeverWaitsOnAPipePutInPlaceOfAHostsLockAsItIsRead) {
    using namespace std::chrono_literals;
    using qvx::q::testkit::SwapAtOpen;
    const QString lock = handedOver() + ".lock";
    const QByteArray pipe = QFile::encodeName(lock + ".new");
    // This test's own program, which runs, as Qt's programs name themselves.
    const QByteArray running = QByteArray::number(QCoreApplication::applicationPid()) + "\n" +
                               QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + "\n" +
                               QSysInfo::machineHostName().toUtf8() + "\n";
    // The start may be stopped only after its second look: it is tried a few times.
    constexpr int rounds = 20;
    std::map<int, int> endings;
    for (int round = 0; round < rounds; ++round) {
        QFile file(lock);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(running) == running.size());
        file.close();
        ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
        ShownBoxes asked;
        VelmoraPlugin host;
        SwapAtOpen swap(lock.toStdString(), 1, pipe.toStdString(), lock.toStdString());
        ASSERT_TRUE(swap.watching());
        swap.swap_for(::getpid(), 5s, 200ms);
        EXPECT_EQ(host.function(QVX_H_Plugin::Execute, &parameter_), 0);
        ++endings[swap.ended()];
        EXPECT_EQ(asked.texts, QStringList({refusal_of_a_second_start}));
        EXPECT_FALSE(QFile::exists(handedOver()));
        QFile::remove(lock);
    }
    EXPECT_EQ(endings, (std::map<int, int>{{SwapAtOpen::swapped, rounds}})) << "2: waited on the pipe";
}

// Another program may put a named pipe in place of the file handed over while the graphics program has it, dated
// as the file was: taking the changes back compared what it held, and waited on the pipe for a writer for good.
// What is no plain file is never opened, nothing is taken over, and the call returns.
TEST_F(GraphicsPlugin, TakingChangesBackNeverWaitsOnWhatIsPutInPlaceOfTheFile) {
    using namespace std::chrono_literals;
    const QByteArray pipe = QFile::encodeName(folder_.filePath("put.fifo"));
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    const struct {
        const char* what;
        std::function<bool(const QByteArray&)> put;
    } cases[] = {
        {"a named pipe", [&](const QByteArray& at) { return ::rename(pipe.constData(), at.constData()) == 0; }},
        {"a link to a named pipe",
         [&](const QByteArray& at) { return ::symlink(pipe.constData(), at.constData()) == 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShownBoxes asked(QMessageBox::Yes);
        VelmoraPlugin host;
        host.function(QVX_H_Plugin::Execute, &parameter_);
        started();
        const QByteArray handed = QFile::encodeName(handedOver());
        struct stat file {};
        ASSERT_EQ(::stat(handed.constData(), &file), 0);
        ASSERT_EQ(::unlink(handed.constData()), 0);
        ASSERT_TRUE(c.put(handed));
        const struct timespec dated[2] = {file.st_atim, file.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, handed.constData(), dated, 0), 0);
        // A reader that waits on the pipe is let go after a while, so that the run goes on to tell of it.
        std::atomic<bool> returned{false}, waited{false};
        std::thread release([&] {
            for (auto until = std::chrono::steady_clock::now() + 3s;
                 !returned && std::chrono::steady_clock::now() < until;)
                std::this_thread::sleep_for(10ms);
            const int writer = returned ? -1 : ::open(handed.constData(), O_WRONLY | O_NONBLOCK);
            waited = writer >= 0;
            if (writer >= 0)
                ::close(writer);
        });
        int answer = 0;
        for (int tries = 0; tries < 20 && answer == 0 && !waited; ++tries)
            answer = host.function(QVX_H_Plugin::AfterExecute, &parameter_);
        returned = true;
        release.join();
        EXPECT_FALSE(waited) << "waited on the pipe";
        EXPECT_EQ(answer, 0);
        EXPECT_EQ(parameter_.input, nullptr);
        if (QFileInfo(handedOver()).isSymLink() || QFileInfo(handedOver()).exists())
            ::unlink(handed.constData());
        if (!QFile::exists(QFile::decodeName(pipe))) {
            ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
        }
    }
}

namespace {

// Runs as the user `user` (and the group of that number) for the life of the object, where the process is root's.
class EffectiveUser {
  public:
    explicit EffectiveUser(uid_t user) : taken_(::setegid(user) == 0 && ::seteuid(user) == 0) {}
    ~EffectiveUser() {
        (void)!::seteuid(0);
        (void)!::setegid(0);
    }
    bool taken() const { return taken_; }

  private:
    bool taken_;
};

// A program of the user `user` holding the hand-over lock `lock` until it is killed, as a graphics plug-in of that
// user holds it; its lock dated `ago` back, as one held for a while.
pid_t hostOfAnotherUser(uid_t user, const QString& lock, std::chrono::seconds ago) {
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t host = ::fork();
    if (host == 0) {
        ::alarm(30);
        QLockFile::LockError why = QLockFile::NoError;
        if (::setgid(user) != 0 || ::setuid(user) != 0)
            ::_exit(2);
        const std::unique_ptr<QVX_QT_TakenLock> held = QVX_QT_TakenLock::take(lock, &why);
        const struct timeval dated[2] = {{::time(nullptr) - ago.count(), 0}, {::time(nullptr) - ago.count(), 0}};
        if (!held || ::utimes(QFile::encodeName(lock).constData(), dated) != 0)
            ::_exit(3);
        (void)!::write(ready[1], "1", 1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char taken = 0;
    const bool holds = host > 0 && ::read(ready[0], &taken, 1) == 1;
    ::close(ready[0]);
    return holds ? host : -1;
}

}  // namespace

// In a shared folder of the sticky kind only a file's owner, the folder's owner or root may remove a file. The lock
// of another user's copy that was killed there stands until one of them does: the start was refused for good with a
// text telling the user to close a graphics program that did not run. The lock is named with its owner; a lock whose
// host still runs, also one held for long, is still the program's that has the file.
TEST_F(GraphicsPlugin, AStaleLockOfAnotherUserThatMayNotBeRemovedIsNamedAsWhatHoldsTheStart) {
    using namespace std::chrono_literals;
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to become another user";
    constexpr uid_t nobody = 65534, starter = 4243;
    QTemporaryDir shared(QStringLiteral("/tmp/qvx-shared-project-XXXXXX"));
    ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);
    QVX_H_QDBDoc qdb;
    ASSERT_TRUE(qdb.newQDBase(shared.filePath("pier.qdb")));
    parameter_.qdbDoc = &qdb;
    const QString handed = shared.filePath("pier_012.vl#");
    const QString lock = handed + ".lock";
    const pid_t host = hostOfAnotherUser(nobody, lock, 60s);
    ASSERT_GT(host, 0);
    const auto startAsAnotherUser = [&] {
        ShownBoxes asked;
        VelmoraPlugin plugin;
        const EffectiveUser user(starter);
        EXPECT_TRUE(user.taken());
        EXPECT_EQ(plugin.function(QVX_H_Plugin::Execute, &parameter_), 0);
        return asked.texts;
    };
    EXPECT_EQ(startAsAnotherUser(), QStringList({refusal_of_a_second_start})) << "its host runs";

    ::kill(host, SIGKILL);
    ASSERT_EQ(::waitpid(host, nullptr, 0), host);
    const QByteArray left = [&] {
        QFile file(lock);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    ASSERT_TRUE(left.startsWith(QByteArray::number(host) + '\n'));
    EXPECT_EQ(startAsAnotherUser(),
              QStringList({"The graphics program is not started: the lock " + QDir::toNativeSeparators(lock) +
                           " was left by a program that has ended, and you may not remove it from its folder. Ask "
                           "its owner, nobody, or an administrator to remove it."}));
    EXPECT_FALSE(QFile::exists(handed));
    QFile file(lock);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), left) << "the lock is left as it was";
    QThread::msleep(200);
    EXPECT_FALSE(QFile::exists(records_.filePath("velmora_" QVX_RELEASE_SERIES_TEXT "_x64"))) << "not started";
}

// The most memory this process has held so far, in bytes.
std::int64_t peakMemory() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return std::int64_t(usage.ru_maxrss) << 10;
}

// A file handed over that grew beyond what can be read as text was taken back as input of no lines, answered as
// changes taken over; one short of Qt's 2 GiB was read whole into memory only to be compared with what was handed
// over, ending the program where memory was short. Nothing is taken over, the file stays, and it is not read whole.
TEST_F(GraphicsPlugin, ChangesTooLargeToBeReadAreNotTakenOver) {
    for (const qint64 grown : {qvx_t_largestTextFile + 1, qint64(1500) << 20, qint64(2500) << 20}) {
        SCOPED_TRACE(grown);
        ShownBoxes asked(QMessageBox::Yes);
        VelmoraPlugin host;
        host.function(QVX_H_Plugin::Execute, &parameter_);
        started();
        // Grown within the tick of the hand-over, the file keeps its time: what it holds tells the change.
        QFile file(handedOver());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const QDateTime dated = file.fileTime(QFileDevice::FileModificationTime);
        ASSERT_TRUE(file.resize(grown));
        ASSERT_TRUE(file.setFileTime(dated, QFileDevice::FileModificationTime));
        file.close();
        const std::int64_t before = peakMemory();
        int answer = host.function(QVX_H_Plugin::AfterExecute, &parameter_);
        for (int tries = 0; answer == 0 && QFile::exists(handedOver()) && tries < 20; ++tries)
            answer = host.function(QVX_H_Plugin::AfterExecute, &parameter_);
        EXPECT_EQ(answer, 0);
        EXPECT_LT(peakMemory() - before, std::int64_t(256) << 20) << "read into memory";
        EXPECT_EQ(parameter_.input, nullptr);
        EXPECT_EQ(QFileInfo(handedOver()).size(), grown);
        QFile::remove(handedOver());
        QFile::remove(records_.filePath("velmora_" QVX_RELEASE_SERIES_TEXT "_x64"));
    }
}

// The graphics program may remove the file it was given, or leave a link to a file it removed: "Accept changes ?" was
// asked, and a Yes then took over nothing and said nothing. No changes are offered that cannot be read; a file gone
// is named, and the task's input stays as it was.
TEST_F(GraphicsPlugin, AFileTheProgramRemovedOffersNoChangesAndSaysSo) {
    const QByteArray elsewhere = QFile::encodeName(folder_.filePath("elsewhere.vl#"));
    const struct {
        const char* what;
        std::function<bool(const QByteArray&)> leave;
    } cases[] = {
        {"removed", [](const QByteArray& handed) { return ::unlink(handed.constData()) == 0; }},
        {"moved away",
         [&](const QByteArray& handed) { return ::rename(handed.constData(), elsewhere.constData()) == 0; }},
        {"a link to a removed file",
         [&](const QByteArray& handed) {
             return ::rename(handed.constData(), elsewhere.constData()) == 0 &&
                    ::symlink(elsewhere.constData(), handed.constData()) == 0 && ::unlink(elsewhere.constData()) == 0;
         }},
    };
    const QString told = "The graphics program left no file " + QDir::toNativeSeparators(handedOver()) +
                         ": there are no changes to take over, and the task's input stays as it was.";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShownBoxes asked(QMessageBox::Yes);
        VelmoraPlugin host;
        handOverBy(host);
        ASSERT_TRUE(c.leave(QFile::encodeName(handedOver())));
        const int answer = takeBackBy(host, asked);
        EXPECT_EQ(answer, 0);
        EXPECT_EQ(asked.texts, QStringList{told});
        EXPECT_EQ(parameter_.input, nullptr);
        EXPECT_EQ(host.function(QVX_H_Plugin::AfterExecute, &parameter_), 0) << "nothing left to take over";
        EXPECT_EQ(asked.texts.size(), 1);
        ::unlink(QFile::encodeName(handedOver()).constData());
        ::unlink(elsewhere.constData());
        QFile::remove(records_.filePath("velmora_" QVX_RELEASE_SERIES_TEXT "_x64"));
    }
}

// What the program left that cannot be read as the task's input was offered as changes, and only after a Yes did the
// reading tell why it took none. The reading tells it, and no changes are offered.
TEST_F(GraphicsPlugin, AFileThatCannotBeReadOffersNoChanges) {
    const struct {
        const char* what;
        std::function<bool(const QString&)> put;
        const char* told;
    } cases[] = {
        {"a folder", [](const QString& handed) { return QFile::remove(handed) && QDir().mkdir(handed); },
         "The name is a folder, not a file to be read."},
        {"marked UTF-8, cut inside a character",
         [](const QString& handed) {
             QFile file(handed);
             return file.open(QIODevice::WriteOnly) && file.write("\xef\xbb\xbf+PROG VORP\nNODE \xc3") > 0;
         },
         "Read error, file is not complete, possibly !"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShownBoxes asked(QMessageBox::Yes);
        VelmoraPlugin host;
        handOverBy(host);
        ASSERT_TRUE(c.put(handedOver()));
        // Without the library's application the reading's message goes to the standard output.
        testing::internal::CaptureStdout();
        const int answer = takeBackBy(host, asked);
        const std::string told = testing::internal::GetCapturedStdout();
        EXPECT_EQ(answer, 0);
        EXPECT_EQ(asked.texts, QStringList()) << "no changes offered";
        EXPECT_NE(told.find(c.told), std::string::npos) << told;
        EXPECT_EQ(parameter_.input, nullptr);
        EXPECT_TRUE(QFileInfo::exists(handedOver())) << "what the program left is kept";
        QDir().rmdir(handedOver());
        QFile::remove(handedOver());
        QFile::remove(records_.filePath("velmora_" QVX_RELEASE_SERIES_TEXT "_x64"));
    }
}

TEST_F(GraphicsPlugin, RefusedChangesAreDropped) {
    const ScopedEnvironment edits("QVX_STUB_APPEND", "NODE 1 0 0");
    const qvx::qt::ScopedMessageBoxAnswerer answerer([](const qvx::qt::ShownMessageBox&) { return QMessageBox::No; });
    plugin_.function(QVX_H_Plugin::Execute, &parameter_);
    editedByTheProgram();
    EXPECT_EQ(afterProgram(), 0);
    EXPECT_FALSE(QFile::exists(handedOver()));
    EXPECT_EQ(parameter_.input, nullptr);
}

TEST_F(GraphicsPlugin, WaitsForAProgramThatStillRuns) {
    const ScopedEnvironment stays("QVX_STUB_SLEEP", "2");
    const ScopedEnvironment staysOnRequest("QVX_STUB_IGNORE_TERM", "1");
    plugin_.function(QVX_H_Plugin::Execute, &parameter_);
    started();
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(plugin_.function(QVX_H_Plugin::AfterExecute, &parameter_), 0);
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_TRUE(QFile::exists(handedOver())) << "kept for a later call";
    QThread::msleep(1500);
    EXPECT_EQ(plugin_.function(QVX_H_Plugin::AfterExecute, &parameter_), 0);
    EXPECT_FALSE(QFile::exists(handedOver())) << "unchanged, so deleted";
}

// The changes are read before "Accept changes ?" is asked. What was written to the file while the question stood was
// removed unread after a Yes, and the task took the older text; it is now read again, and what cannot be read then
// is told and taken as nothing. After a No nothing is taken, whatever was written.
TEST_F(GraphicsPlugin, WhatIsWrittenWhileTheQuestionIsAskedIsTakenOverOrTold) {
    const ScopedEnvironment edits("QVX_STUB_APPEND", "NODE 1 0 0");
    const QString elsewhere = records_.filePath("elsewhere.txt");
    const auto append = [](const QString& handed, const char* line) {
        QFile file(handed);
        return file.open(QIODevice::Append) && file.write(line) > 0;
    };
    const struct {
        const char* what;
        std::function<bool(const QString&)> write;
        int answer;            ///< to the question
        const char* lastLine;  ///< of the input taken over; none where nothing is
        int toldBoxes;         ///< beside the question
        bool kept;             ///< what stands under the file's name, which could not be read
    } cases[] = {
        {"a line appended", [&](const QString& handed) { return append(handed, "NODE 2 0 0\n"); }, QMessageBox::Yes,
         "NODE 2 0 0", 0, false},
        {"written three times",
         [&](const QString& handed) {
             return append(handed, "NODE 2 0 0\n") && append(handed, "NODE 3 0 0\n") && append(handed, "NODE 4 0 0\n");
         },
         QMessageBox::Yes, "NODE 4 0 0", 0, false},
        {"the same bytes dated later",
         [](const QString& handed) {
             QFile file(handed);
             return file.open(QIODevice::ReadWrite) &&
                    file.setFileTime(file.fileTime(QFileDevice::FileModificationTime).addSecs(5),
                                     QFileDevice::FileModificationTime);
         },
         QMessageBox::Yes, "NODE 1 0 0", 0, false},
        {"replaced by a link to another text",
         [&](const QString& handed) {
             QFile other(elsewhere);
             return other.open(QIODevice::WriteOnly) && other.write("NODE 7 0 0\n") > 0 && (other.close(), true) &&
                    QFile::remove(handed) && QFile::link(elsewhere, handed);
         },
         QMessageBox::Yes, "NODE 7 0 0", 0, false},
        {"removed", [](const QString& handed) { return QFile::remove(handed); }, QMessageBox::Yes, nullptr, 1, false},
        {"a folder put in its place",
         [](const QString& handed) { return QFile::remove(handed) && QDir().mkdir(handed); }, QMessageBox::Yes, nullptr,
         0, true},
        {"grown past what is read",
         [](const QString& handed) { return QFile(handed).resize(qvx_t_largestTextFile + 1); }, QMessageBox::Yes,
         nullptr, 0, true},
        {"written, then No", [&](const QString& handed) { return append(handed, "NODE 2 0 0\n"); }, QMessageBox::No,
         nullptr, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList texts;
        bool written = false;
        const qvx::qt::ScopedMessageBoxAnswerer answerer([&](const qvx::qt::ShownMessageBox& box) {
            texts << box.text;
            if (box.text == QLatin1String("Accept changes ?"))
                written = c.write(handedOver());
            return c.answer;
        });
        VelmoraPlugin host;
        host.function(QVX_H_Plugin::Execute, &parameter_);
        editedByTheProgram();
        const int answer = takeBackBy(host, texts);
        ASSERT_TRUE(written);
        EXPECT_EQ(texts.size(), 1 + c.toldBoxes) << texts.join('|').toStdString();
        EXPECT_EQ(QFileInfo(handedOver()).exists() || QFileInfo(handedOver()).isSymLink(), c.kept);
        if (c.lastLine) {
            EXPECT_EQ(answer, 0x201);
            ASSERT_NE(parameter_.input, nullptr);
            EXPECT_EQ(lines(*parameter_.input).last(), c.lastLine);
        } else {
            EXPECT_EQ(answer, 0);
            EXPECT_EQ(parameter_.input, nullptr);
        }
        delete parameter_.input;
        parameter_.input = nullptr;
        QDir().rmdir(handedOver());
        QFile::remove(handedOver());
        QFile::remove(records_.filePath("velmora_" QVX_RELEASE_SERIES_TEXT "_x64"));
    }
    EXPECT_TRUE(QFileInfo::exists(elsewhere)) << "a link's target is not removed with it";
}

// Escape on the question itself, typed while a change to the file is written, takes nothing over.
TEST_F(GraphicsPlugin, EscapeOnTheQuestionTakesNothingOverWhateverWasWritten) {
    const ScopedEnvironment edits("QVX_STUB_APPEND", "NODE 1 0 0");
    VelmoraPlugin host;
    host.function(QVX_H_Plugin::Execute, &parameter_);
    editedByTheProgram();
    QStringList asked;
    bool written = false;
    const qvx::testing::ModalAnswer escape(qvx::testing::answer_as<QMessageBox>([&](QMessageBox& box) {
        asked << box.text();
        QFile file(handedOver());
        written = file.open(QIODevice::Append) && file.write("NODE 2 0 0\n") > 0;
        file.close();
        QTest::keyClick(&box, Qt::Key_Escape);
    }));
    const int answer = takeBackBy(host, asked);
    EXPECT_EQ(asked, QStringList{"Accept changes ?"});
    ASSERT_TRUE(written);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(parameter_.input, nullptr);
    EXPECT_FALSE(QFileInfo::exists(handedOver())) << "refused, the file is removed";
}
