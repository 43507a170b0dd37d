#include <gtest/gtest.h>
#include <modal_answer.h>
#include <qvx/qt/application.h>
#include <qvx/qt/button_group.h>
#include <qvx/qt/diagnostics.h>
#include <qvx/qt/dimensions_dialog.h>
#include <qvx/qt/file_names.h>
#include <qvx/qt/init.h>
#include <qvx/qt/main_window.h>
#include <qvx/qt/settings.h>
#include <qvx/qt/task_bar.h>
#include <qvx/qt/wide_string.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <test_child.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <map>
#include <string>
#include <vector>

#include "platform/private_file.h"

namespace {

QVX_QT_Application& application() {
    return *static_cast<QVX_QT_Application*>(QCoreApplication::instance());
}

// Notes which settings file the application had while the module set itself up and tore itself down.
class Module : public QVX_QT_Init {
  public:
    using QVX_QT_Init::QVX_QT_Init;
    QStringList settings_seen;
    int initialised = 0;

  protected:
    void doInitialize() override {
        ++initialised;
        settings_seen << QFileInfo(application().getAppSettings()->fileName()).baseName();
    }
    void doTerminate() override { settings_seen << QFileInfo(application().getAppSettings()->fileName()).baseName(); }
};

QString read_all(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

}  // namespace

TEST(Init, RunsTheModuleOnceWithItsOwnSettings) {
    Module module("Beam Module");
    QVX_QT_Settings* program_settings = application().getAppSettings();
    module.initialize(0x2);
    module.initialize(0x1);
    EXPECT_EQ(module.initialised, 1);
    EXPECT_TRUE(module.isInitialized());
    EXPECT_TRUE(module.zpdSupport());
    EXPECT_FALSE(module.exeSupport()) << "the second call changed nothing";
    EXPECT_EQ(application().getAppSettings(), program_settings);
    module.slotLastWindowClosed();
    EXPECT_FALSE(module.isInitialized());
    EXPECT_EQ(module.settings_seen, QStringList({"Beam Module", "Beam Module"}));
    EXPECT_EQ(application().getAppSettings(), program_settings);

    Module same(QCoreApplication::applicationName());
    Module own_program("Other Module");
    same.initialize(0);
    own_program.initialize(0x1);
    const QString program = QFileInfo(program_settings->fileName()).baseName();
    EXPECT_EQ(same.settings_seen, QStringList({program}));
    EXPECT_EQ(own_program.settings_seen, QStringList({program}));
}

TEST(Init, EndsTheModuleWithTheWindowItWasToldToEndWith) {
    Module module("Beam Module");
    auto* window = new QVX_QT_MainWindow(nullptr, "moduleWindow");
    ASSERT_FALSE(window->getTaskBar()->isHidden());
    module.initialize(QVX_QT_Init::endWithWindow, window);
    EXPECT_EQ(module.mainWindow(), window);
    EXPECT_TRUE(window->getTaskBar()->isHidden()) << "the program's window has the task bar";
    delete window;
    EXPECT_FALSE(module.isInitialized());
    EXPECT_EQ(module.settings_seen.size(), 2);
}

TEST(DimensionsDialog, PreselectsTheUnitSetAndAnswersTheOneChosen) {
    const struct {
        int given;
        const char* preselected;  // null: none
        int answer;
    } cases[] = {{3, "bridgeEng", 3}, {12, nullptr, -1}, {20, "mechanicalEng", 6}};
    for (const auto& one : cases) {
        SCOPED_TRACE(one.given);
        const qvx::testing::ModalAnswer accept([&](QWidget* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "Quorvex: Dimensions");
            const auto buttons = dialog->findChildren<QRadioButton*>();
            EXPECT_EQ(buttons.size(), 8);
            QString checked;
            for (QRadioButton* button : buttons) {
                checked += button->isChecked() ? button->objectName() : QString();
            }
            EXPECT_EQ(checked, QString(one.preselected));
            static_cast<QDialog*>(dialog)->accept();
        });
        EXPECT_EQ(QVX_QT_DimensionsDialog::lib_einheiten(nullptr, one.given), one.answer);
    }
    const qvx::testing::ModalAnswer cancel([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    EXPECT_EQ(QVX_QT_DimensionsDialog::lib_einheiten(nullptr, 1), -1);
}

// A window another handler deletes while the dialog shows takes the dialog with it, which answers as cancelled.
TEST(DimensionsDialog, GoesWithAWindowDeletedWhileItShowsAndAnswersCancelled) {
    auto* window = new QWidget;
    window->show();
    const QPointer<QWidget> left(window);
    {
        const qvx::testing::ModalAnswer deleting([window](QWidget* dialog) {
            EXPECT_EQ(dialog->parentWidget(), window);
            delete window;
        });
        EXPECT_EQ(QVX_QT_DimensionsDialog::lib_einheiten(window, 3), -1);
    }
    EXPECT_TRUE(left.isNull());
}

TEST(Diagnostics, NumbersTheDebugRecordsOfAProcessInAFreshFile) {
    const QString path = qvx_qt_getTempPath(false) + "/debug.out";
    QFile::remove(path);
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.path() + "/victim";
    QFile(victim).open(QIODevice::WriteOnly);
    QFile::link(victim, path);  // planted before the first record
    write_debug("first %d", 1);
    write_debug("%s", "second");
    write_debug("third");
    EXPECT_EQ(read_all(path), "  1: first 1\n  2: second\n  3: third");
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(read_all(victim), "");

    QFile::remove(path);
    QFile::link(victim, path);  // planted between records
    write_debug("fourth");
    EXPECT_EQ(read_all(victim), "");

    QFile::remove(path);
    const std::string long_message(20000, 'x');
    write_debug("%s", long_message.c_str());
    EXPECT_EQ(QFileInfo(path).size(), 8191);
}

// A shared temporary folder may hold a file of another user under the trace's name, there before the first
// record or put there between two; its owner would read the records, and they would be lost to this user.
TEST(Diagnostics, NeverWritesIntoAnotherUsersFileInTheTracesPlace) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs to make a file of another user";
    }
    const QString path = qvx_qt_getTempPath(false) + "/debug.out";
    const auto plant = [&] {
        QFile::remove(path);
        QFile planted(path);
        ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
        planted.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther);
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    };
    write_debug("mine");
    plant();
    write_debug("into the planted file");
    EXPECT_EQ(read_all(path), "");
    QFile::remove(path);
}

// The trace's first record of a process makes the file anew; in a shared folder where this user may remove every
// file (root may), another user's file, link or pipe under that name is theirs and stays.
TEST(Diagnostics, LeavesAnotherUsersFileInTheTracesPlaceWhereItStarts) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs to make a file of another user";
    }
    const QString path = qvx_qt_getTempPath(false) + "/debug.out";
    const QByteArray name = QFile::encodeName(path);
    const struct {
        const char* what;
        bool (*plant)(const QByteArray& name);
    } planted[] = {
        {"a file", [](const QByteArray& at) { return QFile(QFile::decodeName(at)).open(QIODevice::WriteOnly); }},
        {"a link", [](const QByteArray& at) { return ::symlink("/nowhere", at.constData()) == 0; }},
        {"a pipe", [](const QByteArray& at) { return ::mkfifo(at.constData(), 0666) == 0; }},
    };
    for (const auto& each : planted) {
        SCOPED_TRACE(each.what);
        QFile::remove(path);
        ASSERT_TRUE(each.plant(name));
        ASSERT_EQ(::lchown(name.constData(), 65534, 65534), 0);
        EXPECT_FALSE(qvx::qt::platform::write_new_without_links(path, "first"));
        struct stat status {};
        ASSERT_EQ(::lstat(name.constData(), &status), 0) << "still there";
        EXPECT_EQ(status.st_uid, 65534u);
    }
    QFile::remove(path);
}

constexpr int records_each = 30;

// One process tracing: it waits until `go` closes, then writes its records, the first making the file anew.
int trace_records(const std::string& process, int go) {
    char byte = 0;
    if (::read(go, &byte, 1) < 0) {
        return 1;
    }
    const std::size_t lengths[] = {1, 300, 8000};
    for (int record = 0; record < records_each; ++record) {
        write_debug("%s %d %s", process.c_str(), record, std::string(lengths[record % 3], 'x').c_str());
    }
    return 0;
}

// Processes that start tracing at once each make the file anew with their first record, and the others go on
// writing into it: every record stays whole on its own line, none written over or joined to another.
TEST(Diagnostics, KeepsTheRecordsOfProcessesTracingAtOnceWhole) {
    if (const auto child = qvx::testing::child_arguments()) {
        ::_exit(trace_records(child->at(0), std::stoi(child->at(1))));
    }
    const QString path = qvx_qt_getTempPath(false) + "/debug.out";
    // The processes start in the current folder, which a document of an earlier test may have left gone.
    const QString before = QDir::currentPath();
    QDir::setCurrent(QDir::tempPath());
    const QRegularExpression whole("^ *(\\d+): ([a-f]) \\d+ (x|x{300}|x{8000})$");
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        QFile::remove(path);
        int go[2];
        ASSERT_EQ(::pipe2(go, O_CLOEXEC), 0);
        ::fcntl(go[0], F_SETFD, 0);
        std::vector<pid_t> tracers;
        for (const char* process : {"a", "b", "c", "d", "e", "f"}) {
            tracers.push_back(qvx::testing::start_child({process, std::to_string(go[0])}));
        }
        ::close(go[0]);
        ::close(go[1]);
        for (const pid_t tracer : tracers) {
            EXPECT_EQ(qvx::testing::exit_code_of(tracer, "a process tracing"), 0);
        }
        // A record written just after another process removed the file begins the new one with its line break.
        const QStringList lines = read_all(path).split('\n', Qt::SkipEmptyParts);
        EXPECT_FALSE(lines.isEmpty());
        std::map<QString, std::vector<int>> kept;
        for (const QString& line : lines) {
            const QRegularExpressionMatch match = whole.match(line);
            EXPECT_TRUE(match.hasMatch()) << line.left(40).toStdString() << "... of " << line.size();
            kept[match.captured(2)].push_back(match.captured(1).toInt());
        }
        // What a process wrote before another made the file anew is gone, so each keeps its last records, in order;
        // the one that made the file anew last keeps all of them, its first included.
        bool one_kept_all = false;
        for (const auto& [process, numbers] : kept) {
            SCOPED_TRACE(process.toStdString());
            ASSERT_FALSE(numbers.empty());
            for (std::size_t index = 0; index < numbers.size(); ++index) {
                EXPECT_EQ(numbers[index], records_each - static_cast<int>(numbers.size() - index) + 1);
            }
            one_kept_all = one_kept_all || numbers.size() == records_each;
        }
        EXPECT_TRUE(one_kept_all);
    }
    QFile::remove(path);
    QDir::setCurrent(before);
}

// A record cut at its limit keeps no half of a character: the trace stays UTF-8 that any reader takes.
TEST(Diagnostics, CutsALongRecordAfterItsLastWholeCharacter) {
    const QString path = qvx_qt_getTempPath(false) + "/debug.out";
    std::string euros;
    for (int count = 0; count < 3000; ++count) {
        euros += "\u20ac";
    }
    for (const char* before : {"", "x", "xy"}) {
        SCOPED_TRACE(before);
        QFile::remove(path);
        write_debug("%s%s", before, euros.c_str());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        EXPECT_LE(written.size(), 8191);
        EXPECT_GT(written.size(), 8191 - 3);
        EXPECT_EQ(QString::fromUtf8(written).toUtf8(), written) << "a character cut apart";
        EXPECT_TRUE(written.endsWith("\u20ac"));
    }
}

TEST(Diagnostics, ShowsNoAssertionBoxInAutomatedRuns) {
    qputenv("QVX_QS_TEST", "1");
    EXPECT_FALSE(qvx_qt_assert("x > 0", "lib/qt/src/box", 12));
    qunsetenv("QVX_QS_TEST");
}

TEST(Diagnostics, AnswersWhetherTheUserIgnoredTheAssertion) {
    for (const auto button : {QMessageBox::Retry, QMessageBox::Ignore}) {
        const qvx::testing::ModalAnswer choose([button](QWidget* box) {
            auto& message = static_cast<QMessageBox&>(*box);
            EXPECT_EQ(message.windowTitle(), "Quorvex Assertion failed");
            EXPECT_EQ(message.text(), "x > 0\nfailed in file\nlib/qt/src/box(12)");
            message.button(button)->click();
        });
        EXPECT_EQ(qvx_qt_assert("x > 0", "lib/qt/src/box", 12), button != QMessageBox::Ignore);
    }
}

// An expression may hold what looks like a tag ("<i && i>"): it is shown as written, on its own line, with no
// part of it taken for markup.
TEST(Diagnostics, ShowsTheExpressionOfTheAssertionAsWritten) {
    std::map<std::string, int> lines_shown;
    for (const char* expression : {"0 < i && i > n", "0<i && i>n", "a<b>c</b>"}) {
        const qvx::testing::ModalAnswer look([&](QWidget* box) {
            const QLabel* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            lines_shown[expression] = label->height() / label->fontMetrics().lineSpacing();
            EXPECT_EQ(label->text(), QString(expression) + "\nfailed in file\nlib/qt/src/box(12)");
            static_cast<QMessageBox*>(box)->button(QMessageBox::Ignore)->click();
        });
        qvx_qt_assert(expression, "lib/qt/src/box", 12);
    }
    EXPECT_EQ(lines_shown["0 < i && i > n"], 3);
    EXPECT_EQ(lines_shown["0<i && i>n"], 3);
    EXPECT_EQ(lines_shown["a<b>c</b>"], 3);
}

// An expression longer than the screen, in one unbroken line or in many, stays whole within a box on the screen.
TEST(Diagnostics, KeepsALongAssertionWholeOnTheScreen) {
    const std::string wide(3000, 'x');
    const std::string tall = [] {
        std::string lines;
        for (int line = 0; line < 200; ++line) {
            lines += "i < n &&\n";
        }
        return lines;
    }();
    for (const std::string& expression : {wide, tall}) {
        SCOPED_TRACE(expression.size());
        const qvx::testing::ModalAnswer look([&](QWidget* box) {
            const QRect screen = box->screen()->availableGeometry();
            EXPECT_TRUE(screen.contains(box->frameGeometry()));
            const QLabel* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            if (label->width() == 0) {
                // A word wider than the box shows in a view of the label's text that breaks it where its lines end.
                const QWidget* view = label->parentWidget();
                EXPECT_GE(view->height(), view->heightForWidth(view->width())) << "no line cut at the foot";
            } else {
                const QSize text = label->fontMetrics().size(0, label->text());
                EXPECT_GE(label->width(), text.width()) << "no line cut at the side";
                EXPECT_GE(label->height(), text.height()) << "no line cut at the foot";
            }
            static_cast<QMessageBox*>(box)->button(QMessageBox::Ignore)->click();
        });
        qvx_qt_assert(expression.c_str(), "lib/qt/src/box", 12);
    }
}

TEST(TextConversion, ReadsUtf8AndUtf16UpToTheTerminator) {
    const qvx_qt_wchar wide[] = {0x42, 0xe4, 0x6d, 0};
    EXPECT_EQ(qvx_qt_qstring("B\xc3\xa4m"), QString::fromUtf8("B\xc3\xa4m"));
    EXPECT_EQ(qvx_qt_qstring(wide), QString::fromUtf8("B\xc3\xa4m"));
    EXPECT_TRUE(qvx_qt_qstring(static_cast<const char*>(nullptr)).isEmpty());
}
