#include <bounded_wait.h>
#include <shown_text.h>
#include <test_files.h>
#include <gtest/gtest.h>
#include <modal_answer.h>
#include <qvx/qt/main_window.h>
#include <qvx/qt/mdi_area.h>
#include <qvx/qt/mdi_sub_window.h>
#include <qvx/qt/task_bar.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <QToolButton>

#include "frame_fixture.h"
#include "link_catcher.h"

using qvx::testing::open_document;
using qvx::testing::Opened;
using qvx::testing::TestMainWindow;

namespace {

QList<QToolButton*> task_buttons(QVX_QT_TaskBar& bar) {
    QList<QToolButton*> buttons;
    for (QObject* child : bar.children()) {
        auto* button = qobject_cast<QToolButton*>(child);
        if (button != nullptr && button->objectName().startsWith("taskbutton_")) {
            buttons << button;
        }
    }
    return buttons;
}

// What the button shows once painted: its text without the marks of its key, a "&&" shown as "&".
QString shown_text(QToolButton& button) {
    button.grab();
    QString shown = button.text();
    return shown.replace("&&", QChar(0x1)).remove('&').replace(QChar(0x1), '&');
}

struct TaskBarFixture : ::testing::Test {
    TestMainWindow window;

    void SetUp() override {
        window.resize(1000, 700);
        window.show();
        ASSERT_TRUE(qvx::testing::exposed(&window));
    }
    QVX_QT_TaskBar& bar() { return *window.getTaskBar(); }
    QList<Opened> open(int count) {
        QList<Opened> opened;
        for (int index = 0; index < count; ++index) {
            opened << open_document(window, 1, QString("/tmp/doc%1.beam").arg(index));
        }
        return opened;
    }
    // Opens the context menu of `button`, reads its entries and chooses `choice` (nothing for empty); returns
    // once the entry chosen, which acts from the event loop, has acted.
    QStringList context_menu(QToolButton& button, const QString& choice) {
        QStringList entries;
        bool acted = false;
        QObject after_the_entry;
        const auto menu_answer = qvx::testing::ModalAnswer::popup([&](QWidget* popup) {
            auto* menu = qobject_cast<QMenu*>(popup);
            ASSERT_NE(menu, nullptr);
            EXPECT_EQ(menu->objectName(), "menu_taskbutton");
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                if (!action->isSeparator()) {
                    entries << action->text();
                }
                if (action->text() == choice) {
                    chosen = action;
                }
            }
            if (chosen != nullptr) {
                // Queued behind the entry's own action, so this runs once that has.
                QObject::connect(
                    chosen, &QAction::triggered, &after_the_entry, [&acted] { acted = true; }, Qt::QueuedConnection);
                chosen->trigger();
            } else {
                acted = true;
            }
            menu->close();
        });
        emit button.customContextMenuRequested(QPoint(5, 5));
        EXPECT_TRUE(qvx::testing::wait_for("the entry \"" + choice.toStdString() + "\" to act", [&] { return acted; }));
        return entries;
    }
};

}  // namespace

TEST_F(TaskBarFixture, HasAPressedButtonForEachSubWindowThatActivatesIt) {
    const QList<Opened> docs = open(3);
    EXPECT_EQ(bar().objectName(), "taskbar");
    EXPECT_EQ(bar().windowTitle(), "Taskbar");
    EXPECT_EQ(window.toolBarArea(&bar()), Qt::BottomToolBarArea);
    EXPECT_FALSE(bar().isMovable());
    QList<QToolButton*> buttons = task_buttons(bar());
    ASSERT_EQ(buttons.size(), 3);
    EXPECT_TRUE(buttons[2]->isChecked());
    EXPECT_EQ(shown_text(*buttons[0]), "doc0.beam");

    QTest::mouseClick(buttons[0], Qt::LeftButton);
    EXPECT_EQ(window.area->activeSubWindow(), docs[0].sub);
    EXPECT_TRUE(buttons[0]->isChecked());
    EXPECT_FALSE(buttons[2]->isChecked());

    window.area->setActiveSubWindow(docs[1].sub);
    EXPECT_TRUE(buttons[1]->isChecked()) << "the area's activation presses the button";
    EXPECT_EQ(window.openFile("/tmp/doc2.beam", 0), docs[2].sub);
    EXPECT_EQ(window.area->activeSubWindow(), docs[2].sub);
    EXPECT_TRUE(buttons[2]->isChecked());

    const QString tip = buttons[1]->toolTip();
    docs[1].document->setFileName("/tmp/renamed.beam");
    EXPECT_EQ(shown_text(*buttons[1]), "renamed.beam");
    EXPECT_EQ(buttons[1]->toolTip(), tip) << "the tool tip stays";

    // The close may come from the button's own menu: it leaves the bar at once and is deleted later.
    const QPointer<QToolButton> closed = buttons[0];
    docs[0].sub->close();
    EXPECT_EQ(task_buttons(bar()), (QList<QToolButton*>{buttons[1], buttons[2]}));
    EXPECT_NE(closed, nullptr);
    EXPECT_TRUE(qvx::testing::wait_for("the closed button to be deleted", [&] { return closed == nullptr; }));
}

TEST_F(TaskBarFixture, ShowsTheFileNameShortenedToTheButton) {
    QWidget target;
    const struct {
        const char* full;
        const char* shown;
    } names[] = {
        {"C:\\Projekte\\Hallen\\dach.dat", "dach.dat"},
        {"C:dach.dat", "dach.dat"},
        {"/home/u/b/c.beam", "c.beam"},
        {"Plain title", "Plain title"},
        {"/home/u/R&D.beam", "R&D.beam"},
        {"/home/u/a\tb&.beam", "a b&.beam"},
    };
    for (const auto& name : names) {
        SCOPED_TRACE(name.full);
        bar().addTaskButton(&target, QString(name.full));
        QToolButton* button = task_buttons(bar()).last();
        EXPECT_EQ(shown_text(*button), name.shown);
        bar().removeTaskButton(&target);
    }
    bar().addTaskButton(&target, QString("/data/a very long file name indeed for one button.beam"));
    QToolButton* button = task_buttons(bar()).last();
    const QString shown = shown_text(*button);
    EXPECT_TRUE(shown.endsWith("...")) << shown.toStdString();
    EXPECT_LT(button->fontMetrics().horizontalAdvance(shown), button->width());
    // Narrower than "..." and the icon: the text stops at "...".
    button->setMinimumWidth(0);
    button->setFixedWidth(3);
    EXPECT_EQ(shown_text(*button), "...");
}

// A document named with a "\" on this system is shown by its name as written: "x\Beam.beam" showed as "Beam.beam",
// alike to the button of the "Beam.beam" in a folder "x" beside it. A name that names no file here is read as Windows
// writes it, as before.
TEST_F(TaskBarFixture, ShowsAFileNamedWithABackslashByItsNameAsWritten) {
    QTemporaryDir folder;
    const QDir files(folder.path());
    qvx::testing::make_backslash_twins(folder.path().toStdString(), "Beam.beam");
    QWidget target;
    const struct {
        QString full;
        QString shown;
    } names[] = {
        {files.filePath("x\\Beam.beam"), "x\\Beam.beam"},
        {files.filePath("x/Beam.beam"), "Beam.beam"},
        {files.filePath("y\\Gone.beam"), "Gone.beam"},
    };
    for (const auto& name : names) {
        SCOPED_TRACE(name.full.toStdString());
        bar().addTaskButton(&target, name.full);
        EXPECT_EQ(shown_text(*task_buttons(bar()).last()), name.shown);
        bar().removeTaskButton(&target);
    }
}

// A name shortened to its button keeps whole characters as a reader sees them: no letter parted from its
// accents, no emoji from its skin tone or the emoji joined to it, no flag halved, no UTF-16 half alone.
TEST_F(TaskBarFixture, ShortensTheFileNameBetweenWholeCharacters) {
    QWidget target;
    const QString names[] = {
        "/d/" +
            QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7").repeated(12) +
            ".beam",
        "/d/" + QString::fromUtf8("\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA").repeated(20) + ".beam",
        "/d/" +
            QString::fromUtf8("Bru\xCC\x88\xCC\x81"
                              "cke")
                .repeated(8) +
            ".beam",
        "/d/" + QString::fromUtf8("\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8").repeated(20) + ".beam",
    };
    for (const QString& name : names) {
        const QString file = name.mid(3);
        bar().addTaskButton(&target, name);
        QToolButton* button = task_buttons(bar()).last();
        button->setMinimumWidth(0);
        for (int width = 200; width >= 20; width -= 7) {
            button->setFixedWidth(width);
            QString shown = shown_text(*button);
            SCOPED_TRACE(shown.toStdString() + " at " + std::to_string(width));
            if (shown == file) {
                continue;
            }
            ASSERT_TRUE(shown.endsWith("..."));
            shown.chop(3);
            ASSERT_TRUE(file.startsWith(shown));
            QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, file);
            boundaries.setPosition(static_cast<int>(shown.size()));
            EXPECT_TRUE(boundaries.isAtBoundary());
        }
        bar().removeTaskButton(&target);
    }
}

TEST_F(TaskBarFixture, KeepsALongNameShortenedAsTheBarLaysItOut) {
    QWidget target;
    bar().addTaskButton(&target, QString("/data/c very long name of a beam document for the task bar.beam"));
    QToolButton* button = task_buttons(bar()).last();
    // It takes many rounds of layout and paint.
    EXPECT_TRUE(qvx::testing::wait_for("the button to be laid out at its least width with its name shortened", [&] {
        return button->width() == QVX_QT_TaskBar::minimumButtonWidth() && button->text().endsWith("...");
    }));
    EXPECT_TRUE(button->text().endsWith("...")) << button->text().toStdString();
}

// The name holds the title in Latin-1, one byte a character: a letter beyond it reads "?", and "ä" stays "ä",
// where it was read back as UTF-8 and became a replacement character.
TEST_F(TaskBarFixture, NamesButtonsByAtMost63CharactersOfTheTitleInLatin1) {
    const QString long_title(70, 'x');
    const std::pair<QString, QString> cases[] = {
        {long_title, long_title.left(52)},
        {QString::fromUtf8("Träger.dat"), QString::fromUtf8("Träger.dat")},
        {QString::fromUtf8("Träger €.dat"), QString::fromUtf8("Träger ?.dat")},
        {QString::fromUtf8("ß") + long_title, QString::fromUtf8("ß") + long_title.left(51)},
    };
    for (const auto& [title, name] : cases) {
        SCOPED_TRACE(title.toStdString());
        QWidget target;
        bar().addTaskButton(&target, title);
        EXPECT_EQ(task_buttons(bar()).last()->objectName(), "taskbutton_" + name);
        bar().removeTaskButton(&target);
    }
}

TEST_F(TaskBarFixture, OffersTheCloseEntriesThatTheButtonCountAllows) {
    const QStringList base{"Copy Path", "Explorer", "Activate"};
    open(1);
    EXPECT_EQ(context_menu(*task_buttons(bar())[0], ""), base + QStringList({"Close"}));
    open(1);
    EXPECT_EQ(context_menu(*task_buttons(bar())[0], ""),
              base + QStringList({"Close all", "Close all but this", "Close"}));
    open(1);
    EXPECT_EQ(context_menu(*task_buttons(bar())[0], ""),
              base + QStringList({"Close all", "Close all but this", "Close all left", "Close all right", "Close"}));
    context_menu(*task_buttons(bar())[0], "Copy Path");
    EXPECT_EQ(QApplication::clipboard()->text(), "/tmp/doc0.beam");
}

// A sub-window may be titled by its file before it is added, as the report browser's are: its button then holds
// the file's name, which "Copy Path" copies, and not the title's text, which writes a "[*]" in the name twice.
TEST_F(TaskBarFixture, HoldsTheFileNameOfASubWindowTitledBeforeItIsAdded) {
    for (const QString name : {"/data/R[*]D.pgr", "/data/[*][*].pgr", "/data/<b>R</b> &amp;  D.pgr"}) {
        SCOPED_TRACE(name.toStdString());
        auto* sub = new QVX_QT_MdiSubWindow(nullptr, "sub");
        auto* document = new qvx::testing::TestDocument(sub, "document");
        sub->setWidget(new QLabel("report"));
        sub->setDocument(document);
        sub->setWindowTitle(name, false);
        window.addSubWindow(sub);
        QCoreApplication::processEvents();
        QToolButton* button = task_buttons(bar()).last();
        EXPECT_EQ(qvx::testing::shown_in_tip(button->toolTip()), name);
        context_menu(*button, "Copy Path");
        EXPECT_EQ(QApplication::clipboard()->text(), name);
    }
}

TEST_F(TaskBarFixture, OpensTheFolderOfAnExistingFileOnTheDesktop) {
    QTemporaryDir folder;
    const QString path = folder.filePath("hall roof.beam");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QWidget present;
    QWidget missing;
    bar().addTaskButton(&present, path);
    bar().addTaskButton(&missing, folder.filePath("gone.beam"));
    qvx::testing::LinkCatcher catcher;
    const QList<QToolButton*> buttons = task_buttons(bar());
    context_menu(*buttons[0], "Explorer");
    context_menu(*buttons[1], "Explorer");
    ASSERT_EQ(catcher.opened.size(), 1) << "a missing file has no folder to show";
    EXPECT_TRUE(catcher.opened[0].isLocalFile());
    EXPECT_EQ(QDir::cleanPath(catcher.opened[0].toLocalFile()), QDir(folder.path()).canonicalPath());
}

// A "\" of a name given on this system is a character of it: "x\Beam.dat" lies in the folder itself, and the folder
// "x" beside it, which may hold a "Beam.dat" of its own, is another place.
TEST_F(TaskBarFixture, OpensTheFolderOfAFileNamedWithABackslash) {
    for (const bool beside : {false, true}) {
        SCOPED_TRACE(beside ? "with x/Beam.dat beside it" : "alone");
        QTemporaryDir folder;
        const QString path = folder.filePath("x\\Beam.dat");
        QFile(path).open(QIODevice::WriteOnly);
        if (beside) {
            ASSERT_TRUE(QDir(folder.path()).mkdir("x"));
            QFile(folder.filePath("x/Beam.dat")).open(QIODevice::WriteOnly);
        }
        QWidget document;
        bar().addTaskButton(&document, path);
        qvx::testing::LinkCatcher catcher;
        context_menu(*task_buttons(bar()).last(), "Explorer");
        bar().removeTaskButton(&document);
        ASSERT_EQ(catcher.opened.size(), 1);
        EXPECT_EQ(QDir::cleanPath(catcher.opened[0].toLocalFile()), QDir(folder.path()).canonicalPath());
    }
}

TEST_F(TaskBarFixture, ClosesSubWindowsFromTheContextMenu) {
    QList<Opened> docs = open(4);
    context_menu(*task_buttons(bar())[0], "Close all left");
    EXPECT_EQ(window.area->subWindowList().size(), 4) << "nothing lies left of the first";
    docs[2].document->may_close = false;
    context_menu(*task_buttons(bar())[1], "Close all right");
    EXPECT_EQ(window.area->subWindowList(), (QList<QMdiSubWindow*>{docs[0].sub, docs[1].sub, docs[2].sub}))
        << "the document that refuses stays";
    context_menu(*task_buttons(bar())[2], "Close");
    EXPECT_EQ(window.area->subWindowList().size(), 3);
    docs[2].document->may_close = true;
    // The button chosen closes its own sub-window and goes with it.
    context_menu(*task_buttons(bar())[1], "Close all but this");
    EXPECT_EQ(window.area->subWindowList(), QList<QMdiSubWindow*>{docs[1].sub});
    context_menu(*task_buttons(bar())[0], "Close");
    EXPECT_TRUE(window.area->subWindowList().isEmpty());
    EXPECT_TRUE(task_buttons(bar()).isEmpty());
    open(3);
    context_menu(*task_buttons(bar())[1], "Close all");
    EXPECT_TRUE(window.area->subWindowList().isEmpty());
    EXPECT_TRUE(task_buttons(bar()).isEmpty());
}

// Another handler may delete the window while a task button's menu shows, which takes the menu with it.
TEST(TaskBarMenu, GoesWithAWindowDeletedWhileItShows) {
    auto* window = new TestMainWindow;
    window->resize(600, 400);
    window->show();
    ASSERT_TRUE(qvx::testing::exposed(window));
    open_document(*window, 1, QStringLiteral("/tmp/doc.beam"));
    const QPointer<QWidget> left(window);
    {
        const auto deleting = qvx::testing::ModalAnswer::popup([window](QWidget*) { delete window; });
        emit task_buttons(*window->getTaskBar()).front()->customContextMenuRequested(QPoint(5, 5));
    }
    EXPECT_TRUE(left.isNull());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(TaskBarFixture, OnlyPressesTheButtonOfASubWindowWithTheKeyboardFocus) {
    const QList<Opened> docs = open(2);
    QSignalSpy asked(&bar(), &QVX_QT_TaskBar::signalSetActiveSubWindow);
    ASSERT_TRUE(qvx::testing::show_active(window));
    docs[0].sub->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(docs[0].sub->hasFocus());
    bar().activateTaskButton(docs[0].sub);
    EXPECT_EQ(asked.count(), 0) << "it is active already";
    EXPECT_TRUE(task_buttons(bar())[0]->isChecked()) << "its button is pressed all the same";
    bar().activateTaskButton(docs[1].sub);
    EXPECT_EQ(asked.count(), 1);
}

TEST_F(TaskBarFixture, DockButtonsShowAndHideTheirDock) {
    auto* dock = new QDockWidget("Loads", &window);
    window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    QApplication::processEvents();
    bar().addDockButton(dock, QIcon(), "dock_loads");
    auto* button = bar().findChild<QToolButton*>("dock_loads");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isChecked());
    EXPECT_EQ(button->toolTip(), "Loads");
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(dock->isVisible());
    EXPECT_FALSE(button->isChecked());
    dock->show();
    QApplication::processEvents();
    EXPECT_TRUE(button->isChecked());
}

TEST_F(TaskBarFixture, ItsToggleComesAfterASeparatorInTheWindowsMenu) {
    open(1);
    const std::unique_ptr<QMenu> menu(window.createPopupMenu());
    const QList<QAction*> actions = menu->actions();
    const int at = actions.indexOf(bar().toggleViewAction());
    ASSERT_GT(at, 0);
    EXPECT_TRUE(actions[at - 1]->isSeparator());
}
