#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <modal_answer.h>
#include <qvx/qt/application.h>
#include <qvx/qt/collector.h>
#include <qvx/qt/command_line.h>
#include <qvx/qt/main_window.h>
#include <qvx/qt/mdi_area.h>
#include <qvx/qt/menu.h>
#include <qvx/qt/message_box.h>
#include <qvx/qt/progress_bar.h>
#include <qvx/qt/settings.h>
#include <qvx/qt/start_up.h>
#include <qvx/qt/status_bar.h>
#include <qvx/qt/task_bar.h>

#include <QAbstractButton>
#include <QCloseEvent>
#include <QDataStream>
#include <QDir>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QFile>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>

#include "frame_fixture.h"

using qvx::testing::open_document;
using qvx::testing::TestMainWindow;

namespace {

QVX_QT_Application& application() {
    return *static_cast<QVX_QT_Application*>(QCoreApplication::instance());
}

// A main window with one dock, docked on the left unless a stored state moves it.
struct DockedWindow : TestMainWindow {
    DockedWindow() {
        dock->setObjectName("dock");
        addDockWidget(Qt::LeftDockWidgetArea, dock);
    }
    QDockWidget* dock = new QDockWidget("Dock", this);
};

QByteArray with_word(QByteArray state, int offset, qint32 word) {
    QDataStream stream(&state, QIODevice::ReadWrite);
    stream.device()->seek(offset);
    stream << word;
    return state;
}

// A state that holds only docks, nested `depth` layouts deep, as the window's version 0 writes them.
QByteArray nested_docks(int depth) {
    QByteArray state;
    QDataStream stream(&state, QIODevice::WriteOnly);
    stream << qint32{0xff} << qint32{0} << quint8{0xfd} << qint32{1} << qint32{0} << QSize(100, 100);
    for (int level = 0; level < depth; ++level) {
        stream << quint8{0xfc} << quint8{Qt::Vertical} << qint32{1} << quint8{0xfc} << qint32{0} << qint32{0}
               << qint32{0} << qint32{0};
    }
    stream << quint8{0xfc} << quint8{Qt::Vertical} << qint32{0} << QSize(10, 10);
    for (const Qt::DockWidgetArea corner :
         {Qt::TopDockWidgetArea, Qt::TopDockWidgetArea, Qt::BottomDockWidgetArea, Qt::BottomDockWidgetArea}) {
        stream << qint32{corner};
    }
    return state;
}

}  // namespace

TEST(MainWindow, IsTheApplicationsMainWindowWhileItLives) {
    {
        TestMainWindow window;
        EXPECT_EQ(QVX_QT_Application::mainWindow(), &window);
        TestMainWindow second;
        EXPECT_EQ(QVX_QT_Application::mainWindow(), &window) << "only the first one";
        EXPECT_EQ(window.getStatusBar()->objectName(), "statusbar");
        EXPECT_EQ(window.getSupportFlag(), 1);
    }
    EXPECT_EQ(QVX_QT_Application::mainWindow(), nullptr);
}

TEST(MainWindow, StacksTheStartPageWithTheDocumentArea) {
    QVX_QT_MainWindow window(nullptr, "stacked");
    auto* start = new QVX_QT_StartUp(&window, "startPage");
    window.setStartUpWidget(start);
    EXPECT_EQ(window.getStartUp(), start);
    auto* area = new QVX_QT_MdiArea(&window, "mdiArea");
    window.setCentralWidget(area);
    auto* stack = qobject_cast<QStackedWidget*>(window.centralWidget());
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->objectName(), "main_stack");
    EXPECT_EQ(window.getMdiArea(), area) << "found inside the stack without being bound";
    window.slotActivateStartUp();
    EXPECT_EQ(stack->currentWidget(), start);
    window.slotActivateMdiArea();
    EXPECT_EQ(stack->currentWidget(), area);

    QVX_QT_ProgressBar* progress = window.getProgressBar();
    EXPECT_EQ(progress->objectName(), "progressbar");
    EXPECT_TRUE(progress->isHidden());
    EXPECT_EQ(window.getProgressBar(), progress) << "made once";
}

TEST(MainWindow, ReadsTheFileNameOffItsTitle) {
    TestMainWindow window;
    const struct {
        const char* title;
        const char* name;
    } cases[] = {
        {"Beam Tool - [/data/a.dat *]", "/data/a.dat"},
        {"Beam Tool - [/data/a.dat] *", "[/data/a.dat]"},
        {"Beam Tool", ""},
        {"Beam Tool - /data/b.dat", "/data/b.dat"},
    };
    for (const auto& one : cases) {
        window.setWindowTitle(one.title);
        EXPECT_EQ(window.getFileName(), one.name) << one.title;
    }
    window.setFileName("/data/set.dat");
    EXPECT_EQ(window.getFileName(), "/data/set.dat");
}

TEST(MainWindow, KeepsTheSubWindowsTitleBehindItsOwn) {
    TestMainWindow window;
    QVX_QT_MdiSubWindow sub(nullptr, "sub");
    window.setWindowTitle("Beam Tool");
    window.addSubWindowTitle(nullptr);
    EXPECT_EQ(window.windowTitle(), "Beam Tool");
    sub.setWindowTitle("a.dat");
    window.addSubWindowTitle(&sub);
    EXPECT_EQ(window.windowTitle(), "Beam Tool - a.dat");
    sub.setWindowTitle("b.dat");
    window.addSubWindowTitle(&sub);
    EXPECT_EQ(window.windowTitle(), "Beam Tool - b.dat");
    window.addSubWindowTitle(nullptr);
    EXPECT_EQ(window.windowTitle(), "Beam Tool");
    window.setWindowTitle(QString());
    for (const char* title : {"a.dat", "b.dat"}) {
        sub.setWindowTitle(title);
        window.addSubWindowTitle(&sub);
    }
    EXPECT_EQ(window.windowTitle(), " - b.dat") << "without a base title the last sub-window's stands alone";
    window.setWindowTitle("Beam Tool");

    window.area->addSubWindow(&sub);
    sub.showMaximized();
    window.setWindowTitle("Beam Tool - b.dat");
    window.addSubWindowTitle(&sub);
    EXPECT_EQ(window.windowTitle(), "Beam Tool") << "the frame of a maximised sub-window shows its title";
    window.addSubWindowTitle(&sub);
    EXPECT_EQ(window.windowTitle(), "Beam Tool - b.dat");
    window.area->removeSubWindow(&sub);
}

TEST(MainWindow, ActivatesTheSubWindowOfAFileOpenAlready) {
    TestMainWindow window;
    window.show();
    ASSERT_TRUE(qvx::testing::exposed(&window));
    QTemporaryDir folder;
    const QString path = folder.path() + "/Beam.dat";
    QFile(path).open(QIODevice::WriteOnly);
    const qvx::testing::Opened beam = open_document(window, 1, path);
    const qvx::testing::Opened sketch = open_document(window, 2, folder.path() + "/b.sketch");
    EXPECT_EQ(window.getActiveSubWindow(), sketch.sub);
    EXPECT_EQ(window.openFile(folder.path() + "/beam.DAT", 2), nullptr) << "another kind";
    EXPECT_EQ(window.openFile(folder.path() + "/beam.DAT", 0), beam.sub);
    EXPECT_EQ(window.getActiveSubWindow(), beam.sub);
    EXPECT_EQ(window.area->subWindowList().size(), 2);
}

// A "\" is a character of a name given on this system: "x\Beam.dat" and "x/Beam.dat" are two files, and opening
// the one brought up the window of the other.
TEST(MainWindow, TellsAFileWithABackslashFromTheOneInTheFolder) {
    TestMainWindow window;
    window.show();
    ASSERT_TRUE(qvx::testing::exposed(&window));
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir("x"));
    const QString backslash = folder.path() + "/x\\Beam.dat";
    const QString slash = folder.path() + "/x/Beam.dat";
    for (const QString& path : {backslash, slash}) QFile(path).open(QIODevice::WriteOnly);
    const qvx::testing::Opened shown = open_document(window, 1, backslash);
    EXPECT_EQ(window.openFile(slash, 0), nullptr);
    EXPECT_EQ(window.openFile(folder.path() + "/X/beam.dat", 0), nullptr);
    EXPECT_EQ(window.openFile(folder.path() + "/x\\beam.DAT", 0), shown.sub) << "the same name in other letters";
    EXPECT_EQ(window.openFile(backslash, 0), shown.sub);
}

TEST(MainWindow, OpensTheFirstFileThatALaterStartHandsOver) {
    TestMainWindow window;
    QVX_QT_CommandLine run;
    run.addArgument("-nologo");
    window.handleMessage(run.getRunstring());
    EXPECT_TRUE(window.opened.isEmpty());
    EXPECT_TRUE(window.getCommandLine()->hasArg("nologo"));

    emit application().messageReceived("\"my file.dat\" second.dat -cwd:/data/project");
    EXPECT_EQ(window.opened, QStringList({"/data/project/my file.dat"}));
}

// The sub-window active after a later start names `named` in the folder `started_in`, `away` being active before.
QMdiSubWindow* found_by_a_later_start(QVX_QT_MainWindow& window, QMdiSubWindow* away, const QString& named,
                                      const QString& started_in) {
    window.getMdiArea()->setActiveSubWindow(away);
    emit application().messageReceived(named + " -cwd:" + started_in);
    return window.getActiveSubWindow();
}

// A later start that names an open file by a path through "." or ".." finds the document shown, and does not open it
// a second time.
TEST(MainWindow, FindsTheOpenFileThatALaterStartNamesThroughDots) {
    TestMainWindow window;
    window.show();
    ASSERT_TRUE(qvx::testing::exposed(&window));
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir("sub"));
    const QString path = folder.path() + "/Beam.dat";
    QFile(path).open(QIODevice::WriteOnly);
    const qvx::testing::Opened beam = open_document(window, 1, path);
    const qvx::testing::Opened sketch = open_document(window, 2, folder.path() + "/b.sketch");
    const QString folder_name = QDir(folder.path()).dirName();
    const struct {
        QString named;
        QString started_in;
    } starts[] = {{"./Beam.dat", folder.path()},
                  {"sub/../Beam.dat", folder.path()},
                  {"../../" + folder_name + "/./Beam.dat", folder.path() + "/sub"},
                  {".//Beam.dat", folder.path() + "/sub/.."}};
    for (const auto& start : starts) {
        SCOPED_TRACE(start.named.toStdString() + " in " + start.started_in.toStdString());
        EXPECT_EQ(found_by_a_later_start(window, sketch.sub, start.named, start.started_in), beam.sub);
    }
    EXPECT_EQ(window.area->subWindowList().size(), 2);
}

// Two files "Beam.dat", in "real" and "other" under `root`, and the link "other/to_inner" to the folder "real/inner".
void make_two_beams_and_a_link_to_inner(const QDir& root) {
    ASSERT_TRUE(root.mkpath("real/inner") && root.mkpath("other"));
    for (const char* name : {"real/Beam.dat", "other/Beam.dat"}) {
        ASSERT_TRUE(QFile(root.filePath(name)).open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(root.filePath("real/inner"), root.filePath("other/to_inner")));
}

// A later start that names an open file through a link to it or to a folder on its path finds the document shown; a
// ".." after a linked folder leads where the system takes it, to the parent of the link's target.
TEST(MainWindow, FindsTheOpenFileThatALaterStartNamesThroughALink) {
    TestMainWindow window;
    window.show();
    ASSERT_TRUE(qvx::testing::exposed(&window));
    QTemporaryDir folder;
    const QDir root(folder.path());
    ASSERT_NO_FATAL_FAILURE(make_two_beams_and_a_link_to_inner(root));
    ASSERT_TRUE(QFile::link(root.filePath("real/Beam.dat"), root.filePath("link.dat")));
    ASSERT_TRUE(QFile::link(root.filePath("real"), root.filePath("other/to_real")));
    const qvx::testing::Opened real = open_document(window, 1, root.filePath("real/Beam.dat"));
    const qvx::testing::Opened other = open_document(window, 1, root.filePath("other/Beam.dat"));
    const qvx::testing::Opened sketch = open_document(window, 2, root.filePath("b.sketch"));
    const struct {
        QString named;
        QString started_in;
        QVX_QT_MdiSubWindow* found;
    } starts[] = {{"link.dat", root.path(), real.sub},
                  {"other/to_real/Beam.dat", root.path(), real.sub},
                  {"to_real//Beam.dat", root.filePath("other"), real.sub},
                  {"other/to_inner/../Beam.dat", root.path(), real.sub},
                  {"../Beam.dat", root.filePath("other/to_inner"), real.sub},
                  {"to_inner/../../other/Beam.dat", root.filePath("other"), other.sub}};
    for (const auto& start : starts) {
        SCOPED_TRACE(start.named.toStdString() + " in " + start.started_in.toStdString());
        EXPECT_EQ(found_by_a_later_start(window, sketch.sub, start.named, start.started_in), start.found);
    }
    EXPECT_EQ(window.area->subWindowList().size(), 3);
}

// A document opened by a name with a ".." after a linked folder shows the file the system reaches, beside the link's
// target: a later start naming that file finds it, and one naming the file beside the link itself, which is not open,
// does not.
TEST(MainWindow, FindsADocumentNamedWithADotDotAfterALinkByTheFileItShows) {
    TestMainWindow window;
    window.show();
    ASSERT_TRUE(qvx::testing::exposed(&window));
    QTemporaryDir folder;
    const QDir root(folder.path());
    ASSERT_NO_FATAL_FAILURE(make_two_beams_and_a_link_to_inner(root));
    const qvx::testing::Opened dotted = open_document(window, 1, root.filePath("other/to_inner/../Beam.dat"));
    const qvx::testing::Opened sketch = open_document(window, 2, root.filePath("b.sketch"));
    const struct {
        const char* named;
        QMdiSubWindow* found;
    } starts[] = {{"real/Beam.dat", dotted.sub}, {"other/Beam.dat", sketch.sub}};
    for (const auto& start : starts) {
        SCOPED_TRACE(start.named);
        EXPECT_EQ(found_by_a_later_start(window, sketch.sub, start.named, root.path()), start.found);
    }
}

// Where one file shows in several documents, one of its own name and others opened through links, one of them named
// in other letters, a later start finds the document of the very name it gives, whichever was opened first.
TEST(MainWindow, FindsTheDocumentOfTheNameALaterStartGivesBeforeOneOfALinkToIt) {
    TestMainWindow window;
    window.show();
    ASSERT_TRUE(qvx::testing::exposed(&window));
    QTemporaryDir folder;
    const QDir root(folder.path());
    ASSERT_TRUE(QFile(root.filePath("Beam.dat")).open(QIODevice::WriteOnly));
    ASSERT_TRUE(QFile::link(root.filePath("Beam.dat"), root.filePath("link.dat")));
    ASSERT_TRUE(QFile::link(root.filePath("Beam.dat"), root.filePath("BEAM.dat")));
    const qvx::testing::Opened through_link = open_document(window, 1, root.filePath("link.dat"));
    const qvx::testing::Opened through_capitals = open_document(window, 1, root.filePath("BEAM.dat"));
    const qvx::testing::Opened named = open_document(window, 1, root.filePath("Beam.dat"));
    const qvx::testing::Opened sketch = open_document(window, 2, root.filePath("b.sketch"));
    const struct {
        QString named;
        QVX_QT_MdiSubWindow* found;
    } starts[] = {{"Beam.dat", named.sub},
                  {"./Beam.dat", named.sub},
                  {"link.dat", through_link.sub},
                  {"BEAM.dat", through_capitals.sub}};
    for (const auto& start : starts) {
        SCOPED_TRACE(start.named.toStdString());
        EXPECT_EQ(found_by_a_later_start(window, sketch.sub, start.named, root.path()), start.found);
    }
    EXPECT_EQ(window.area->subWindowList().size(), 4);
}

// A document opened through a link that was put elsewhere since shows the file the link led to: a later start naming
// the link, or the file it leads to now, does not find it; one naming the file it shows does. A link taken away
// names no other file, and still finds its document; the document showing the file the moved link names now is
// found through it.
TEST(MainWindow, FindsADocumentOpenedThroughALinkPutElsewhereByTheFileItShows) {
    TestMainWindow window;
    window.show();
    ASSERT_TRUE(qvx::testing::exposed(&window));
    QTemporaryDir folder;
    const QDir root(folder.path());
    for (const char* name : {"A.dat", "B.dat"})
        ASSERT_TRUE(QFile(root.filePath(name)).open(QIODevice::WriteOnly));
    ASSERT_TRUE(QFile::link("A.dat", root.filePath("link.dat")));
    ASSERT_TRUE(QFile::link("B.dat", root.filePath("gone.dat")));
    const qvx::testing::Opened through_link = open_document(window, 1, root.filePath("link.dat"));
    const qvx::testing::Opened through_gone = open_document(window, 1, root.filePath("gone.dat"));
    const qvx::testing::Opened sketch = open_document(window, 2, root.filePath("b.sketch"));
    ASSERT_TRUE(QFile::remove(root.filePath("link.dat")));
    ASSERT_TRUE(QFile::link("B.dat", root.filePath("link.dat")));
    ASSERT_TRUE(QFile::remove(root.filePath("gone.dat")));
    const struct {
        QString named;
        QMdiSubWindow* found;
    } starts[] = {{"link.dat", through_gone.sub},
                  {"B.dat", through_gone.sub},
                  {"A.dat", through_link.sub},
                  {"gone.dat", through_gone.sub}};
    for (const auto& start : starts) {
        SCOPED_TRACE(start.named.toStdString());
        EXPECT_EQ(found_by_a_later_start(window, sketch.sub, start.named, root.path()), start.found);
    }
}

TEST(MainWindow, OpensTheFilesDroppedOnIt) {
    TestMainWindow window;
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/data/a b.dat"), QUrl("https://example.org/x.dat"),
                  QUrl::fromLocalFile("/data/c.dat")});
    // As a drag arrives: it enters the window, which accepts it, and drops.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drop);
    EXPECT_EQ(window.opened, QStringList({"/data/a b.dat", "/data/c.dat"}));
}

TEST(MainWindow, OffersTheStatusBarAndTheDefaultToolBarsInItsContextMenu) {
    TestMainWindow window;
    window.addToolBar("Standard");
    const std::unique_ptr<QMenu> menu(window.createPopupMenu());
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        texts << action->text();
    }
    EXPECT_EQ(texts.mid(texts.size() - 3), QStringList({"&Statusbar", "", "Restore default"}));
}

// A window without a document area makes its task bar as it first paints; its context menu names every bar in it.
TEST(MainWindow, NamesEveryBarInItsContextMenu) {
    QVX_QT_MainWindow window(nullptr, "single");
    window.addToolBar("Standard");
    window.show();
    ASSERT_TRUE(qvx::testing::exposed(&window));
    const std::unique_ptr<QMenu> menu(window.createPopupMenu());
    ASSERT_NE(menu, nullptr);
    for (const QAction* action : menu->actions()) {
        EXPECT_TRUE(action->isSeparator() || !action->text().isEmpty());
    }
    EXPECT_EQ(window.getTaskBar()->windowTitle(), "Taskbar");
}

TEST(MainWindow, FillsTheMenusOfTheActiveKindAsTheyOpen) {
    TestMainWindow window;
    window.show();
    ASSERT_TRUE(qvx::testing::exposed(&window));
    QVX_QT_Menu* edit = window.getCollector()->createMenu(&window, 0, 2);
    const qvx::testing::Opened opened = open_document(window, 1, "<beam>");
    EXPECT_EQ(opened.view->created, 1);
    EXPECT_EQ(opened.view->support_flag, 1);
    window.editMenuAboutToShow();
    window.extended8MenuAboutToShow();  // no menu of id 16: nothing
    EXPECT_EQ(opened.view->menus_filled, QList<int>({2}));
    EXPECT_EQ(edit->actions().size(), 1);
}

TEST(MainWindow, StopsClosingAtADocumentThatRefuses) {
    TestMainWindow window;
    window.show();
    ASSERT_TRUE(qvx::testing::exposed(&window));
    const qvx::testing::Opened kept = open_document(window, 1, "<kept>");
    open_document(window, 1, "<closed>");  // active, closed first
    kept.document->may_close = false;
    kept.document->setTestRefresh(true);
    EXPECT_FALSE(window.close());
    QCoreApplication::processEvents();
    EXPECT_EQ(window.area->subWindowList().size(), 1);
    EXPECT_FALSE(kept.document->refresh_while_closing);
    EXPECT_TRUE(kept.document->testRefresh()) << "the flag survives the close";
    kept.document->may_close = true;
    EXPECT_TRUE(window.close());
}

TEST(MainWindow, StaysOpenForARefusingDocumentThatIsNotActive) {
    TestMainWindow window;
    window.show();
    ASSERT_TRUE(qvx::testing::exposed(&window));
    const qvx::testing::Opened kept = open_document(window, 1, "<kept>");
    open_document(window, 1, "<closed>");
    kept.document->may_close = false;
    window.area->setActiveSubWindow(nullptr);  // none active: all are closed in one go
    EXPECT_FALSE(window.close()) << "the window closed over a document that refused";
    QCoreApplication::processEvents();
    EXPECT_EQ(window.area->subWindowList().size(), 1);
    kept.document->may_close = true;
    EXPECT_TRUE(window.close());
}

TEST(MainWindow, SavesEveryDocument) {
    TestMainWindow window;
    window.show();
    ASSERT_TRUE(qvx::testing::exposed(&window));
    const qvx::testing::Opened first = open_document(window, 1, "<a>");
    const qvx::testing::Opened second = open_document(window, 2, "<b>");
    window.slotFileSaveAll();
    EXPECT_EQ(first.document->saved + second.document->saved, 2);
}

TEST(MainWindow, ResetsToACentredWindowAndWritesItsDefaultsOnce) {
    QVX_QT_Settings& settings = *application().getAppSettings();
    settings.remove("Geometry/mainDefault");  // written by the windows of earlier tests
    settings.remove("Geometry/ToolbarDefault");
    {
        TestMainWindow window;
        window.resize(700, 400);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(qvx::testing::active(&window));
        window.saveGeometry();
        window.saveGeometryDefault();
        EXPECT_TRUE(settings.contains("Geometry/main"));
        emit application().signalCtrlAltHome();
        EXPECT_EQ(window.size(), QSize(600, 500));
        const QRect screen = QGuiApplication::screens().first()->geometry();
        EXPECT_EQ(window.geometry().x(), qMax(100, screen.center().x() + 1 - 300));
        EXPECT_FALSE(settings.contains("Geometry/main"));
        window.getStatusBar()->hide();
        emit application().signalCtrlAltEnd();
        EXPECT_EQ(window.size(), QSize(700, 400)) << "the defaults";
        window.slotRestoreToolbars();
        EXPECT_FALSE(window.getStatusBar()->isHidden());
    }
    const QByteArray defaults = settings.value("Geometry/mainDefault").toByteArray();
    {
        TestMainWindow window;
        window.resize(300, 300);
    }
    EXPECT_EQ(settings.value("Geometry/mainDefault").toByteArray(), defaults);
}

TEST(MainWindow, RestoresItsGeometryOrTakesTheRectangleGiven) {
    QVX_QT_Settings& settings = *application().getAppSettings();
    settings.remove("Geometry/main");
    {
        TestMainWindow window;
        EXPECT_FALSE(window.restoreGeometry(120, 130, 640, 480));
        EXPECT_EQ(window.geometry().size(), QSize(640, 480));
        EXPECT_FALSE(window.restoreGeometry(-5000, -5000, 10, 10)) << "on no screen";
        window.show();
        ASSERT_TRUE(qvx::testing::exposed(&window));
        QVX_QT_MdiSubWindow::setShowStatus(0);
        window.saveGeometry();
    }
    QVX_QT_MdiSubWindow::setShowStatus(1);
    TestMainWindow window;
    EXPECT_TRUE(window.restoreGeometry());
    EXPECT_EQ(window.size(), QSize(640, 480));
    EXPECT_EQ(QVX_QT_MdiSubWindow::getShowStatus(), 0);
    QVX_QT_MdiSubWindow::setShowStatus(1);
}

TEST(MainWindow, KeepsItsOwnLayoutWhereTheStoredDocksAreDamaged) {
    QVX_QT_Settings& settings = *application().getAppSettings();
    QByteArray stored;
    {
        DockedWindow window;
        window.addDockWidget(Qt::RightDockWidgetArea, window.dock);
        window.show();
        ASSERT_TRUE(qvx::testing::exposed(&window));
        window.saveGeometry();
        stored = settings.value("Geometry/Toolbars").toByteArray();
    }
    // The version's two words, the docks' marker and their count come before the area of the first dock.
    constexpr int first_area = 13;
    ASSERT_EQ(static_cast<quint8>(stored.at(8)), 0xfd);
    const struct {
        const char* what;
        QByteArray state;
        Qt::DockWidgetArea kept;
    } cases[] = {
        {"as stored", stored, Qt::RightDockWidgetArea},
        {"an area past the last", with_word(stored, first_area, 4), Qt::LeftDockWidgetArea},
        {"a negative area", with_word(stored, first_area, -1), Qt::LeftDockWidgetArea},
        {"the largest area", with_word(stored, first_area, 0x7fffffff), Qt::LeftDockWidgetArea},
        {"cut within the dock's name", stored.left(first_area + 30), Qt::LeftDockWidgetArea},
        {"docks nested ten deep", nested_docks(10), Qt::LeftDockWidgetArea},
        {"docks nested past the stack", nested_docks(100000), Qt::LeftDockWidgetArea},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        settings.setValue("Geometry/Toolbars", each.state);
        DockedWindow window;
        window.show();
        ASSERT_TRUE(qvx::testing::exposed(&window));
        EXPECT_TRUE(window.restoreGeometry());
        EXPECT_EQ(window.dockWidgetArea(window.dock), each.kept);
        EXPECT_FALSE(window.dock->isFloating());
    }
    settings.remove("Geometry/Toolbars");
}

TEST(MainWindow, ScalesItsIconsWithTheDisplayOnce) {
    TestMainWindow window;
    QSignalSpy changed(&window, &QVX_QT_MainWindow::dpiChanged);
    window.show();
    ASSERT_TRUE(qvx::testing::exposed(&window));
    const int expected = static_cast<int>(QVX_QT_MainWindow::displayScale(&window) * 16);
    for (int paint = 0; paint < 3; ++paint) {
        window.repaint();
    }
    EXPECT_EQ(window.iconSize(), QSize(expected, expected));
    EXPECT_EQ(window.getTaskBar()->iconSize(), QSize(expected, expected));
    EXPECT_LE(changed.count(), 1);
}

TEST(RecentFileMenu, ShowsFilesBesideTheDocumentByNameAndOpensThem) {
    QTemporaryDir folder;
    const QString beside = folder.path() + "/beam.dat";
    QFile(beside).open(QIODevice::WriteOnly);
    TestMainWindow window;
    window.setFileName(folder.path() + "/current.dat");
    QVX_QT_Menu menu(&window, "recent");
    EXPECT_TRUE(application().getRecentFileList().isEmpty());
    EXPECT_FALSE(application().addRecentFilesToMenu(&menu));
    application().addToRecentFileList(beside);
    application().addToRecentFileList("/elsewhere/gone.dat");
    for (int round = 0; round < 2; ++round) {
        menu.clear();
        EXPECT_TRUE(application().addRecentFilesToMenu(&menu));
    }
    ASSERT_EQ(menu.actions().size(), 2);
    EXPECT_EQ(menu.actions()[0]->text(), "&1 /elsewhere/gone.dat");
    EXPECT_EQ(menu.actions()[1]->text(), "&2 beam.dat");
    menu.actions()[1]->trigger();
    EXPECT_EQ(window.opened, QStringList({beside})) << "opened once";

    QSignalSpy changed(&application(), &QVX_QT_Application::signalRecentFileListChanged);
    const auto answer = qvx::testing::ModalAnswer::each([](QWidget* box) {
        EXPECT_TRUE(static_cast<QMessageBox*>(box)->text().startsWith("/elsewhere/gone.dat does not exist."));
        static_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
    });
    menu.actions()[0]->trigger();
    EXPECT_EQ(answer.answered(), 1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(application().getRecentFileList(), QStringList({beside}));
    application().removeFromRecentFileList(beside);
}

namespace {

/// Empties the recent-file list, in the settings and in the program.
QVX_QT_Settings& without_recent_files() {
    QVX_QT_Settings& settings = *application().getAppSettings();
    settings.setRecentFileList({});
    for (QStringList files = application().getRecentFileList(); !files.isEmpty(); files.removeFirst()) {
        application().removeFromRecentFileList(files.front());
    }
    return settings;
}

}  // namespace

// The last entry of the list names a file that is gone, and the user has it removed: it stays removed, from the
// menu and, once the list is saved, from the settings.
TEST(RecentFileMenu, ALastEntryRemovedAsGoneStaysRemoved) {
    QVX_QT_Settings& settings = without_recent_files();
    application().addToRecentFileList("/elsewhere/gone.dat");
    application().saveRecentFileList();
    TestMainWindow window;
    QVX_QT_Menu menu(&window, "recent");
    ASSERT_TRUE(application().addRecentFilesToMenu(&menu));
    const auto answer = qvx::testing::ModalAnswer::each(
        [](QWidget* box) { static_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click(); });
    menu.actions()[0]->trigger();
    EXPECT_EQ(answer.answered(), 1);
    EXPECT_EQ(application().getRecentFileList(), QStringList());
    menu.clear();
    EXPECT_FALSE(application().addRecentFilesToMenu(&menu));
    application().saveRecentFileList();
    EXPECT_EQ(settings.getRecentFileList(), QStringList());
}

// An entry that names a gone file is removed as written: the entry of an existing file whose name differs from it
// only by a "\" for a "/" or by letter case stays.
TEST(RecentFileMenu, RemovesTheGoneEntryAndNotTheFileWithAnAlikeName) {
    struct Row {
        const char* kept;
        const char* gone;
    };
    for (const Row& row : {Row{"x\\Beam.dat", "x/Beam.dat"}, Row{"Beam.dat", "beam.dat"}}) {
        SCOPED_TRACE(row.gone);
        without_recent_files();
        QTemporaryDir folder;
        ASSERT_TRUE(QDir(folder.path()).mkdir("x"));
        const QString kept = folder.filePath(row.kept);
        const QString gone = folder.filePath(row.gone);
        QFile(kept).open(QIODevice::WriteOnly);
        QFile(gone).open(QIODevice::WriteOnly);
        application().addToRecentFileList(gone);
        application().addToRecentFileList(kept);
        ASSERT_TRUE(QFile::remove(gone));
        ASSERT_EQ(application().getRecentFileList(), QStringList({kept, gone}));
        TestMainWindow window;
        QVX_QT_Menu menu(&window, "recent");
        ASSERT_TRUE(application().addRecentFilesToMenu(&menu));
        const auto answer = qvx::testing::ModalAnswer::each(
            [](QWidget* box) { static_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click(); });
        menu.actions()[1]->trigger();
        EXPECT_EQ(answer.answered(), 1);
        EXPECT_EQ(application().getRecentFileList(), QStringList({kept}));
        application().removeFromRecentFileList(kept);
    }
}

// Only a file beside the document is shown by its name alone: "x\Beam.dat" lies in the folder above "x", so beside a
// document in "x" it keeps its path and is not shown as that folder's own "Beam.dat", also once it is gone, when
// choosing it asks to remove it rather than opening that folder's file.
TEST(RecentFileMenu, ShowsAFileNamedWithABackslashByItsPath) {
    without_recent_files();
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir("x"));
    const QString backslash = folder.filePath("x\\Beam.dat");
    const QString inside = folder.filePath("x/Beam.dat");
    for (const QString& path : {backslash, inside}) {
        QFile(path).open(QIODevice::WriteOnly);
        application().addToRecentFileList(path);
    }
    TestMainWindow window;
    window.setFileName(folder.filePath("x/current.dat"));
    for (const bool gone : {false, true}) {
        SCOPED_TRACE(gone ? "gone" : "there");
        if (gone) {
            ASSERT_TRUE(QFile::remove(backslash));
        }
        QVX_QT_Menu menu(&window, "recent");
        ASSERT_TRUE(application().addRecentFilesToMenu(&menu));
        ASSERT_EQ(menu.actions().size(), 2);
        EXPECT_EQ(menu.actions()[0]->text(), "&1 Beam.dat");
        EXPECT_EQ(menu.actions()[1]->text(), "&2 " + backslash);
        if (gone) {
            QString asked;
            const auto answer = qvx::testing::ModalAnswer::each([&asked](QWidget* box) {
                auto* question = static_cast<QMessageBox*>(box);
                asked = question->text();
                question->button(QMessageBox::No)->click();
            });
            menu.actions()[1]->trigger();
            EXPECT_TRUE(asked.startsWith(backslash + " does not exist.")) << asked.toStdString();
        }
    }
    for (const QString& path : {backslash, inside}) {
        application().removeFromRecentFileList(path);
    }
}

// A file's path is shown as it is: a "&" is not taken for the mark of the entry's key, whose key stays its number,
// and a tab, which would start the column of the entry's shortcut, shows as a blank.
TEST(RecentFileMenu, ShowsAPathAsItIs) {
    without_recent_files();
    const QString paths[] = {"/m/R&D/a&&b.dat", "/m/a\tb&.dat"};
    for (const QString& path : paths) {
        application().addToRecentFileList(path);
    }
    TestMainWindow window;
    QVX_QT_Menu menu(&window, "recent");
    ASSERT_TRUE(application().addRecentFilesToMenu(&menu));
    struct Row {
        int entry;
        const char* shown;
    };
    for (const Row& row : {Row{0, "1 /m/a b&.dat"}, Row{1, "2 /m/R&D/a&&b.dat"}}) {  // newest first
        SCOPED_TRACE(row.shown);
        const QString text = menu.actions()[row.entry]->text();
        EXPECT_EQ(QKeySequence::mnemonic(text), QKeySequence(QStringLiteral("Alt+%1").arg(row.entry + 1)));
        QString shown = text;
        shown.replace("&&", QChar(0x1)).remove('&').replace(QChar(0x1), '&');
        EXPECT_EQ(shown, QString::fromUtf8(row.shown));
    }
    for (const QString& path : paths) {
        application().removeFromRecentFileList(path);
    }
}

// A path wider than the screen, where Qt would cut the menu at its edge and with it the file's own name, is shown
// with its middle left out: two such paths that differ at their ends stay apart, each shown whole characters.
TEST(RecentFileMenu, ShowsTheEndOfAPathWiderThanTheScreen) {
    without_recent_files();
    const QString folder = "/m/" + QString(300, 'F') + "/";
    const QString paths[] = {folder + QString(300, 'L') + "&\U0001F600 1.dat",
                             folder + QString(300, 'L') + "&\U0001F600 2.dat"};
    for (const QString& path : paths) {
        application().addToRecentFileList(path);
    }
    TestMainWindow window;
    QVX_QT_Menu menu(&window, "recent");
    ASSERT_TRUE(application().addRecentFilesToMenu(&menu));
    const int screen = QGuiApplication::primaryScreen()->availableGeometry().width();
    for (int entry = 0; entry < 2; ++entry) {
        const QString text = menu.actions()[entry]->text();
        SCOPED_TRACE(text.toStdString());
        QString shown = text;
        shown.replace("&&", QChar(0x1)).remove('&').replace(QChar(0x1), '&');
        EXPECT_TRUE(shown.startsWith(QString("%1 /m/F").arg(entry + 1)));
        EXPECT_TRUE(shown.endsWith(QString::fromUtf8("&\U0001F600 %1.dat").arg(2 - entry)));
        EXPECT_LT(menu.fontMetrics().horizontalAdvance(shown), screen);
        EXPECT_FALSE(shown.toUcs4().contains(QChar::ReplacementCharacter)) << "no character is cut";
    }
    for (const QString& path : paths) {
        application().removeFromRecentFileList(path);
    }
}
