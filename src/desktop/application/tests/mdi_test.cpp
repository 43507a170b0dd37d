#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <moved_links.h>
#include <qvx/qt/mdi_area.h>
#include <qvx/qt/mdi_sub_window.h>
#include <qvx/qt/save_file.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <optional>
#include <vector>

#include "frame_fixture.h"

using qvx::testing::TestMainWindow;

namespace {

struct ShowStatus {
    explicit ShowStatus(int status) { QVX_QT_MdiSubWindow::setShowStatus(status); }
    ~ShowStatus() { QVX_QT_MdiSubWindow::setShowStatus(1); }
};

struct AreaFixture : ::testing::Test {
    QMainWindow window;
    QVX_QT_MdiArea* area = new QVX_QT_MdiArea(&window, "mdiArea");

    void SetUp() override {
        window.setCentralWidget(area);
        window.show();
        ASSERT_TRUE(qvx::testing::exposed(&window));
        area->setFixedSize(800, 600);
    }
    QMdiSubWindow* add() {
        auto* sub = new QVX_QT_MdiSubWindow(nullptr, "sub");
        sub->setWidget(new QLabel("document"));
        return area->addSubWindow(sub);
    }
};

}  // namespace

TEST_F(AreaFixture, PlacesEachNewSubWindowBelowAndRightOfTheOneBefore) {
    const ShowStatus normal(0);
    QMdiSubWindow* first = add();
    EXPECT_EQ(first->geometry(), QRect(0, 0, 640, 480));
    EXPECT_TRUE(first->isHidden()) << "shown on the next turn of the event loop";
    QMdiSubWindow* second = add();
    EXPECT_EQ(second->pos(), QPoint(20, 22));
    for (int index = 2; index < 6; ++index) {
        add();
    }
    QMdiSubWindow* seventh = add();  // 22 * 6 + 480 passes 600
    EXPECT_EQ(seventh->pos(), QPoint(120, 0));
    QCoreApplication::processEvents();
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->isMaximized());
}

TEST_F(AreaFixture, OpensSubWindowsMaximisedWhenTheLastWasAndKeepsTheStatusInRange) {
    const ShowStatus maximised(1);
    QMdiSubWindow* sub = add();
    QCoreApplication::processEvents();
    EXPECT_TRUE(sub->isMaximized());
    QVX_QT_MdiSubWindow::setShowStatus(5);
    EXPECT_EQ(QVX_QT_MdiSubWindow::getShowStatus(), 0);
    sub->showNormal();
    EXPECT_EQ(QVX_QT_MdiSubWindow::getShowStatus(), 0);
    sub->showMaximized();
    EXPECT_EQ(QVX_QT_MdiSubWindow::getShowStatus(), 1) << "a sub-window's state becomes the status";
}

TEST_F(AreaFixture, SwitchesSubWindowsWithControlTab) {
    const ShowStatus normal(0);
    QMdiSubWindow* first = add();
    QMdiSubWindow* second = add();
    QCoreApplication::processEvents();
    area->setActiveSubWindow(first);
    area->setActiveSubWindow(second);
    QTest::keyClick(second, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(area->activeSubWindow(), first);
    QTest::keyClick(first, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(area->activeSubWindow(), second);
    QTest::keyClick(second, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(area->activeSubWindow(), second);
}

TEST_F(AreaFixture, TilesSubWindowsTopToBottom) {
    const ShowStatus normal(0);
    QMdiSubWindow* first = add();
    QMdiSubWindow* second = add();
    QCoreApplication::processEvents();
    area->tileHorizontal();
    EXPECT_EQ(first->geometry(), QRect(0, 0, 800, 300));
    EXPECT_EQ(second->geometry(), QRect(0, 300, 800, 300));
}

TEST(SubWindow, TakesItsFileNameFromTheTitleWithoutADocument) {
    QVX_QT_MdiSubWindow sub(nullptr, "sub");
    const struct {
        QString title;
        QString name;
    } cases[] = {{"beam.dat *", "beam.dat"}, {"*", "*"}, {"beam.dat", "beam.dat"}};
    for (const auto& one : cases) {
        sub.setWindowTitle(one.title);
        EXPECT_EQ(sub.getFileName(), one.name) << one.title.toStdString();
    }
}

// A title takes "[*]" for the place of its modified mark and drops it; a file name holding it shows whole on the
// sub-window's tab and in the main window's title, and is read back whole off either.
TEST(SubWindow, ShowsAFileNameHoldingTheModifiedMarksPlaceAsItIs) {
    const ShowStatus normal(0);
    TestMainWindow window;
    window.setWindowTitle("Beam Tool");
    window.area->setViewMode(QMdiArea::TabbedView);
    window.show();
    ASSERT_TRUE(qvx::testing::exposed(&window));
    const QString name = "/data/R[*]D [*][*].beam";
    const qvx::testing::Opened opened = qvx::testing::open_document(window, 1, name);
    opened.document->setModified(true);
    QCoreApplication::processEvents();
    const auto* tabs = window.area->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 1);
    EXPECT_EQ(tabs->tabText(0), name + " *");

    // Without a document, the sub-window and a main window without an active one read the name off their titles.
    QVX_QT_MdiSubWindow bare(nullptr, "bare");
    bare.setWindowTitle(name, true);
    EXPECT_EQ(bare.getFileName(), name);
    TestMainWindow other;
    other.setWindowTitle("Beam Tool");
    other.addSubWindowTitle(&bare);
    other.show();
    ASSERT_TRUE(qvx::testing::exposed(&other));
    EXPECT_EQ(other.windowHandle()->title(), "Beam Tool - " + name + " *");
    EXPECT_EQ(other.getFileName(), name);
}

// A sub-window without a document is titled by its file name alone, and the main window titles it again, by
// the name read back, whenever it becomes active: a "[*]" in the name shows on its tab all the same.
TEST(SubWindow, ShowsAFileNameHoldingTheModifiedMarksPlaceWithoutADocument) {
    TestMainWindow window;
    window.area->setViewMode(QMdiArea::TabbedView);
    window.show();
    ASSERT_TRUE(qvx::testing::exposed(&window));
    auto* sub = new QVX_QT_MdiSubWindow(nullptr, "bare");
    sub->setWidget(new QLabel("document"));
    window.area->addSubWindow(sub);
    sub->show();
    const auto* tabs = window.area->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    for (const QString name : {"/data/R[*]D.beam", "/data/[*][*].beam", "[*]"}) {
        SCOPED_TRACE(name.toStdString());
        sub->setWindowTitle(name);
        window.area->setActiveSubWindow(nullptr);
        window.area->setActiveSubWindow(sub);
        QCoreApplication::processEvents();
        ASSERT_EQ(tabs->count(), 1);
        EXPECT_EQ(tabs->tabText(0), name);
        EXPECT_EQ(sub->getFileName(), name);
    }
}

TEST(SubWindow, MarksAModifiedDocumentInItsTitleUnlessTold) {
    TestMainWindow window;
    const qvx::testing::Opened opened = qvx::testing::open_document(window, 1, "<new beam>");
    opened.document->setModified(true);
    EXPECT_EQ(opened.sub->windowTitle(), "<new beam> *");
    opened.sub->setAddToTitel(false);
    opened.document->setModified(false);
    EXPECT_EQ(opened.sub->windowTitle(), "<new beam> *");
}

// A document that has no view yet, such as one being read, marks no other document's window: its name would stand
// in that window's title.
TEST(Document, WithoutAViewMarksNoOtherDocumentsWindow) {
    TestMainWindow window;
    window.show();
    const qvx::testing::Opened shown = qvx::testing::open_document(window, 1, "<first beam>");
    ASSERT_EQ(window.getActiveSubWindow(), shown.sub);
    qvx::testing::TestDocument reading;
    reading.setFileName("<second beam>");
    reading.setModified(true);
    EXPECT_EQ(shown.sub->windowTitle(), "<first beam>");
}

TEST(Document, MakesItsFolderCurrentUnlessItsNameIsNoFile) {
    QTemporaryDir folder;
    const QString before = QDir::currentPath();
    qvx::testing::TestDocument document;
    document.setFileName("<" + folder.path() + "/new>");
    EXPECT_EQ(QDir::currentPath(), before);
    document.setFileName(folder.path() + "/a.beam");
    EXPECT_EQ(QDir::currentPath(), QDir(folder.path()).canonicalPath());
    QDir::setCurrent(before);
}

// A "\" of a name given on this system is a character of it: the folder of "x\Beam.dat" is the one it lies in, not
// a folder "x" beside it, which may hold a "Beam.dat" of its own.
TEST(Document, MakesTheFolderOfANameWithABackslashCurrent) {
    const QString before = QDir::currentPath();
    for (const bool beside : {false, true}) {
        SCOPED_TRACE(beside ? "with x/Beam.dat beside it" : "with a folder x beside it");
        QTemporaryDir folder;
        QFile(folder.filePath("x\\Beam.dat")).open(QIODevice::WriteOnly);
        ASSERT_TRUE(QDir(folder.path()).mkdir("x"));
        if (beside) {
            QFile(folder.filePath("x/Beam.dat")).open(QIODevice::WriteOnly);
        }
        qvx::testing::TestDocument document;
        document.setFileName(folder.filePath("x\\Beam.dat"));
        EXPECT_EQ(QDir::currentPath(), QDir(folder.path()).canonicalPath());
        QDir::setCurrent(before);
    }
}

namespace {

// Writes `text` into the file the document gives for saving, as a program saves it.
std::optional<QString> saved_as_a_program_saves(QVX_QT_Document& document, const QByteArray& text) {
    const QString file = document.getSaveFileName();
    return file.isEmpty() ? std::optional<QString>("no file to save") : qvx_qt_saveWhole(file, text);
}

QByteArray text_of(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

bool write(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

}  // namespace

// A document opened through a link, or from a folder reached through one, is saved into the file it was opened from,
// also after the link was put elsewhere or removed; the file the link leads to now stays as it was.
TEST(Document, SavesIntoTheFileItWasOpenedFromOnceItsLinkLeadsElsewhere) {
    const QString before = QDir::currentPath();
    QTemporaryDir folder;
    const std::filesystem::path root = folder.path().toStdString();
    ASSERT_TRUE(qvx::testing::make_linked_folders(root));
    std::vector<qvx::testing::MovedLink> cases = qvx::testing::moved_links();
    cases.push_back({"removed.dat", "removed.dat", "a.dat", nullptr, "a.dat", "b.dat"});
    cases.push_back({"new.dat", "new.dat", "first/new.dat", "b.dat", "first/new.dat", "b.dat"});
    const auto named = [&folder](const char* name) { return folder.filePath(name); };
    for (const char* name : {"a.dat", "b.dat", "first/c.dat", "second/c.dat"})
        ASSERT_TRUE(write(named(name), QByteArray("old ") + name));
    for (const auto& each : cases) {
        SCOPED_TRACE(each.read);
        ASSERT_TRUE(qvx::testing::point_link(root, each.link, each.first_target));
        qvx::testing::TestDocument document;
        document.setFileName(named(each.read));
        ASSERT_TRUE(QFile::remove(named(each.link)));
        if (each.later_target != nullptr) {
            ASSERT_TRUE(qvx::testing::point_link(root, each.link, each.later_target));
        }
        const QByteArray other_before = text_of(named(each.other));
        EXPECT_EQ(saved_as_a_program_saves(document, QByteArray("saved ") + each.read), std::nullopt);
        EXPECT_EQ(text_of(named(each.file)), QByteArray("saved ") + each.read);
        EXPECT_EQ(text_of(named(each.other)), other_before);
        EXPECT_EQ(document.getFileName(), named(each.read)) << "the name shown stays";
        QFile::remove(named(each.link));
    }
    QDir::setCurrent(before);
}

// Where the name reached no file as it was set, or names none, the document gives no file to save into.
TEST(Document, GivesNoFileToSaveIntoForANameThatReachesNone) {
    const QString before = QDir::currentPath();
    QTemporaryDir folder;
    const QDir root(folder.path());
    ASSERT_TRUE(QFile::link(root.filePath("loop.beam"), root.filePath("loop.beam")));
    ASSERT_TRUE(QFile::link(root.filePath("missing/"), root.filePath("folder name.beam")));
    for (const QString& name : {root.filePath("loop.beam"), root.filePath("folder name.beam"),
                                root.filePath("missing/x.beam"), QString("<new beam>"), QString()}) {
        SCOPED_TRACE(name.toStdString());
        qvx::testing::TestDocument document;
        document.setFileName(name);
        EXPECT_EQ(document.getSaveFileName().toStdString(), "");
    }
    QDir::setCurrent(before);
}

TEST(Document, TellsOfAnActivationOnce) {
    TestMainWindow window;
    window.show();
    window.activateWindow();
    ASSERT_TRUE(qvx::testing::active(&window));
    const qvx::testing::Opened first = qvx::testing::open_document(window, 1, "<a>");
    qvx::testing::open_document(window, 1, "<b>");
    QSignalSpy refreshed(first.document, &QVX_QT_Document::signalTestRefresh);
    first.document->testRefresh();
    window.area->setActiveSubWindow(first.sub);
    EXPECT_TRUE(qvx::testing::wait_for("one refresh", [&] { return refreshed.count() == 1; }));
    EXPECT_TRUE(first.document->testRefresh());
    EXPECT_FALSE(first.document->testRefresh());

    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(qvx::testing::active(&other));
    window.activateWindow();
    ASSERT_TRUE(qvx::testing::active(&window));
    EXPECT_TRUE(qvx::testing::wait_for("the window's activation to refresh", [&] { return refreshed.count() >= 2; }));
    EXPECT_EQ(refreshed.count(), 2) << "the window's activation, once";
}
