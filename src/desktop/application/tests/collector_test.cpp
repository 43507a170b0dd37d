/*
 * Checks how a collector switches a main window's menus, tool bars, commands and status labels as
 * the active kind of document changes. The tests register elements under a kind number, where 0
 * stands for no particular kind, then activate a kind and read the result from the Qt widgets
 * themselves. Menu bar, tool bars, commands and status labels are activated by separate calls, so
 * a test switches just the part it looks at. The later tests cover the busy state: disableGUI
 * turns off what is on the registered tool bars, and enableGUI has to give the right states back.
 * Googletest builds the fixture anew for each test, so no kind or state carries over.
 */
#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <qvx/qt/action.h>
#include <qvx/qt/collector.h>
#include <qvx/qt/dock_widget.h>
#include <qvx/qt/menu.h>
#include <qvx/qt/tool_bar.h>

#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>

#include "frame_fixture.h"

using qvx::testing::TestMainWindow;

namespace {

// Reads the titles in bar order with their "&" marks. QWidget::actions() also lists invisible
// actions, so a title missing here means that the menu was taken out of the bar, not just hidden
// in it.
QStringList menu_bar_titles(QMainWindow& window) {
    QStringList titles;
    for (QAction* action : window.menuBar()->actions()) {
        titles << action->text();
    }
    return titles;
}

struct CollectorFixture : ::testing::Test {
    TestMainWindow window;
    // Initialised from window, so it has to stay declared after it.
    QVX_QT_Collector& collector = *window.getCollector();

    // A fatal failure here keeps googletest from running the test body, so no test works on a
    // window that never appeared.
    void SetUp() override {
        window.resize(800, 600);
        window.show();
        ASSERT_TRUE(qvx::testing::exposed(&window));
    }
};

}  // namespace

// The last two numbers given to createMenu are the kind and the place in the bar. Places decide
// the order, not creation: Help, made first at place 8, still ends up behind File at 1 and Beam at
// 2.
TEST_F(CollectorFixture, BuildsTheMenuBarInItsFixedOrderWithTheMenusOfNoKindAsFallback) {
    collector.createMenu(&window, 0, 8);  // Help first
    collector.createMenu(&window, 0, 1);
    collector.createMenu("&Beam", &window, 1, 2);
    collector.showMenuBar(&window, 1);
    EXPECT_EQ(menu_bar_titles(window), QStringList({"&File", "&Beam", "&Help"}));
    collector.showMenuBar(&window, 0);
    EXPECT_EQ(menu_bar_titles(window), QStringList({"&File", "&Help"}));

    // Kind 1 now has a menu of its own at place 1, which displaces the "&File" of kind 0 at that
    // place while kind 1 is active.
    QVX_QT_Menu* own_file = collector.createMenu("Beam &File", &window, 1, 1);
    collector.showMenuBar(&window, 1);
    EXPECT_EQ(menu_bar_titles(window), QStringList({"Beam &File", "&Beam", "&Help"}));
    collector.showMenuBarItem(&window, 1, 1, false);
    EXPECT_EQ(menu_bar_titles(window), QStringList({"&File", "&Beam", "&Help"})) << "the fallback takes its place";
    // The lookup follows the same fallback as the bar: while the kind's own menu is hidden,
    // getMenu does not return it.
    EXPECT_NE(collector.getMenu(1, 1), own_file);
    collector.showMenuBarItem(&window, 1, 1, true);
    EXPECT_EQ(collector.getMenu(1, 1), own_file);
    EXPECT_EQ(menu_bar_titles(window).first(), "Beam &File");
    // Counts the menus created for kind 1 itself, "Beam &File" and "&Beam"; the Help borrowed from
    // kind 0 is not among them.
    EXPECT_EQ(collector.menuBarCount(1), 2);
}

// Hiding or showing a menu of no kind, or of a kind not active, leaves the menu bar to the active kind.
TEST_F(CollectorFixture, HidingAMenuKeepsTheMenuBarOfTheActiveKind) {
    collector.createMenu(&window, 0, 1);
    collector.createMenu(&window, 0, 8);
    collector.createMenu("&Beam", &window, 1, 2);
    collector.createMenu("&Sketch", &window, 2, 2);
    collector.createMenu("S&pecial", &window, 2, 4);
    collector.showMenuBar(&window, 1);
    collector.showMenuBarItem(&window, 0, 8, false);
    EXPECT_EQ(menu_bar_titles(window), QStringList({"&File", "&Beam"}));
    // Kind 2 is not active, so nothing changes in the bar now, but the choice has to be
    // remembered: it shows once kind 2 is activated below.
    collector.showMenuBarItem(&window, 2, 4, false);
    EXPECT_EQ(menu_bar_titles(window), QStringList({"&File", "&Beam"}));
    collector.showMenuBarItem(&window, 0, 8, true);
    EXPECT_EQ(menu_bar_titles(window), QStringList({"&File", "&Beam", "&Help"}));
    EXPECT_EQ(collector.getActiveMenuBarId(), 1);
    collector.showMenuBar(&window, 2);
    EXPECT_EQ(menu_bar_titles(window), QStringList({"&File", "&Sketch", "&Help"})) << "Special kept hidden";
}

TEST_F(CollectorFixture, AMenuOpeningLetsTheActiveViewFillIt) {
    QVX_QT_Menu* edit = collector.createMenu(&window, 1, 2);
    const qvx::testing::Opened opened = qvx::testing::open_document(window, 1, "/tmp/a.beam");
    window.updateGUI();
    // Emitted by hand, so no popup has to open. The view is handed the menu's place, 2, and adds
    // its entry to the menu.
    emit edit->aboutToShow();
    EXPECT_EQ(opened.view->menus_filled, QList<int>({2}));
    ASSERT_EQ(edit->actions().size(), 1);
    EXPECT_EQ(edit->actions().first()->text(), "filled by the view");
}

TEST_F(CollectorFixture, BringsBackTheToolBarsThatWereShowingWhenTheirKindWasLeft) {
    auto* shown = new QVX_QT_ToolBar("Shown", &window, "shown");
    auto* closed = new QVX_QT_ToolBar("Closed", &window, "closed");
    auto* own = new QVX_QT_ToolBar("Own", &window, "own");
    for (QVX_QT_ToolBar* bar : {shown, closed, own}) {
        window.addToolBar(bar);
        bar->show();
    }
    collector.addToolBar(shown, 1, 0);
    collector.addToolBar(closed, 1, 0);
    // A bar registered as notManaged is left alone by the switches between kinds, yet it counts
    // towards the three bars of kind 1.
    collector.addToolBar(own, 1, QVX_QT_Collector::notManaged);
    collector.showToolBars(1);
    closed->hide();  // by the user
    // No bar is registered for kind 2, so this only leaves kind 1. Which of its bars were showing
    // has to be noted at this moment, or the return below would also open the bar the user closed.
    collector.showToolBars(2);
    EXPECT_TRUE(shown->isHidden());
    EXPECT_FALSE(own->isHidden()) << "not managed";
    collector.showToolBars(1);
    EXPECT_FALSE(shown->isHidden());
    EXPECT_TRUE(closed->isHidden());
    EXPECT_EQ(collector.getActiveToolBarId(), 1);
    EXPECT_EQ(collector.toolBarCount(1), 3);
}

TEST_F(CollectorFixture, DisablesTheShortcutsOfInactiveKinds) {
    // Both commands live on the stack although the window is their parent. They are destroyed
    // before the fixture's window and leave its list of children then, so they are not deleted
    // twice.
    QVX_QT_Action with_key("Save", QKeySequence("Ctrl+S"), &window, "save");
    QVX_QT_Action without_key("Other", &window, "other");
    collector.addAction(&with_key, 1);
    collector.addAction(&without_key, 1);
    collector.activateActions(1);
    collector.activateActions(2);
    EXPECT_FALSE(with_key.isEnabled());
    // A command without a key can't clash with one of another kind, so it stays enabled when its
    // kind is left.
    EXPECT_TRUE(without_key.isEnabled());
    collector.activateActions(1);
    EXPECT_TRUE(with_key.isEnabled());
}

// A command the program disabled, one of every kind or one of the active kind, stays disabled through any switch
// of kinds, also through no sub-window at all, and its key does nothing.
TEST_F(CollectorFixture, KeepsTheStatesTheProgramGaveTheCommandsItLeavesActive) {
    int saved = 0;
    int undone = 0;
    auto* save = new QVX_QT_Action("Save", QKeySequence("Ctrl+S"), &window, "save");
    auto* undo = new QVX_QT_Action("Undo", QKeySequence("Ctrl+Z"), &window, "undo");
    // A shortcut only works for an action added to a widget of the window. Without this the keys
    // would do nothing anyway, and the zero counts below would prove nothing.
    for (QVX_QT_Action* action : {save, undo}) {
        window.addAction(action);
    }
    QObject::connect(save, &QAction::triggered, [&saved] { ++saved; });
    QObject::connect(undo, &QAction::triggered, [&undone] { ++undone; });
    collector.addAction(save, 0);
    collector.addAction(undo, 1);
    window.activateWindow();
    ASSERT_TRUE(qvx::testing::active(&window));
    collector.activateActions(1);
    save->setEnabled(false);  // nothing to save
    undo->setEnabled(false);  // nothing to undo
    // The sequence leaves kind 1 for another kind and for none, and returns from both. Undo is
    // thus disabled by the program and at times by the switch too, and the second must not replace
    // the memory of the first.
    for (const int kind : {2, 1, 0, 1, 0, 2, 1}) {
        SCOPED_TRACE(kind);
        collector.activateActions(kind);
        EXPECT_FALSE(save->isEnabled());
        EXPECT_FALSE(undo->isEnabled());
        QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    }
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(undone, 0);

    // The program's new state is taken over in the same way: kind 2 turns undo off, kind 0 gives
    // it back enabled. The key press at the end, counted once, shows that the keys do reach the
    // window.
    undo->setEnabled(true);  // an edit made
    collector.activateActions(2);
    EXPECT_FALSE(undo->isEnabled());
    collector.activateActions(0);
    EXPECT_TRUE(undo->isEnabled());
    collector.activateActions(1);
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(undone, 1);
}

TEST_F(CollectorFixture, ShowsTheStatusLabelsOfTheActiveKind) {
    QLabel beam("beam");
    QLabel sketch("sketch");
    collector.addStatusLabel(&beam, 1);
    collector.addStatusLabel(&sketch, 2);
    collector.activateStatusBar(2);
    EXPECT_TRUE(beam.isHidden());
    EXPECT_FALSE(sketch.isHidden());

    // With a status bar of another type in the window, activation does nothing at all: the active
    // id stays 2 and the sketch label is not hidden.
    window.setStatusBar(new QStatusBar(&window));  // not the library's
    collector.activateStatusBar(1);
    EXPECT_EQ(collector.getActiveStatusBarId(), 2);
    EXPECT_FALSE(sketch.isHidden());
}

TEST_F(CollectorFixture, ListsToolBarsAndDocksInTheViewMenuAndTogglesTheOneChosen) {
    auto* first = new QVX_QT_ToolBar("First", &window, "first");
    auto* second = new QVX_QT_ToolBar("Second", &window, "second");
    window.addToolBar(first);
    window.addToolBar(second);
    auto* dock = new QVX_QT_DockWidget("Dock", &window, "dock");
    window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    for (QWidget* element : std::initializer_list<QWidget*>{first, second, dock}) {
        element->show();
    }
    // QSignalSpy can only record the pointer argument if its type is registered, so this comes
    // before the spy is made.
    qRegisterMetaType<QVX_QT_DockWidget*>();
    collector.addToolBar(first, 0, 0);
    collector.addToolBar(second, 0, 0);
    collector.addDockWidget(dock, 0);
    collector.showToolBars(0);
    collector.showDockWidgets(0);

    QSignalSpy toggled(&collector, qOverload<QVX_QT_DockWidget*>(&QVX_QT_Collector::signalVisibilityToggled));
    QVX_QT_Menu menu(&window, "view");
    // Were the menu connected anew at each filling, one click would toggle the dock twice and
    // leave it showing.
    for (int round = 0; round < 2; ++round) {  // refilled as it opens
        menu.clear();
        EXPECT_EQ(collector.insertToolBars(&menu), 3);
    }
    const QList<QAction*> entries = menu.actions();
    // Two tool bars, a separator and the dock make four actions, while insertToolBars returned 3,
    // without the separator.
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[0]->text(), "First");
    EXPECT_TRUE(entries[2]->isSeparator());
    EXPECT_TRUE(entries[3]->isChecked());
    entries[3]->trigger();
    EXPECT_TRUE(dock->isHidden()) << "toggled once, however often the menu was filled";
    EXPECT_EQ(toggled.count(), 1);

    QVX_QT_Menu other(&window, "otherView");  // every menu is connected, not only the first
    collector.insertToolBars(&other);
    other.actionId(1)->trigger();
    EXPECT_TRUE(first->isHidden());
}

TEST_F(CollectorFixture, DisablesTheToolBarsWidgetsAndRestoresTheirStates) {
    auto* bar = new QVX_QT_ToolBar("Bar", &window, "bar");
    auto* on = new QLabel("on", bar);
    auto* off = new QLabel("off", bar);
    off->setEnabled(false);
    collector.addToolBar(bar, 0, 0);
    EXPECT_FALSE(collector.isEmpty());
    collector.disableGUI();
    EXPECT_FALSE(on->isEnabled());
    collector.enableGUI();
    EXPECT_TRUE(on->isEnabled());
    EXPECT_FALSE(off->isEnabled());

    // A busy step within another disables the tool bars again: the states come back as they were before the first.
    collector.disableGUI();
    collector.disableGUI();
    // One enableGUI ends both calls, so they are not counted. Had the second disableGUI recorded
    // states afresh, "on" would have been noted as disabled and stayed so.
    collector.enableGUI();
    EXPECT_TRUE(on->isEnabled());
    EXPECT_FALSE(off->isEnabled());

    collector.changeToolBarLabels(false);
    EXPECT_EQ(bar->windowTitle(), "Bar") << "no names shown: nothing to put back";
    collector.changeToolBarLabels(true);
    // The second call finds the name "bar" already standing as the title and must not store it as
    // the title to put back.
    collector.changeToolBarLabels(true);
    EXPECT_EQ(bar->windowTitle(), "bar");
    collector.changeToolBarLabels(false);
    EXPECT_EQ(bar->windowTitle(), "Bar") << "the title, not the name shown in its place";
}

// enableGUI gives back each widget's own state, which a bar the program disabled does not change, and a command's
// button the state its command has then: a button enabled for a command disabled meanwhile ran it when clicked.
TEST_F(CollectorFixture, GivesTheToolBarsWidgetsTheStatesOfTheirBarsAndCommands) {
    auto* bar = new QVX_QT_ToolBar("Bar", &window, "bar");
    auto* label = new QLabel("label", bar);
    int undone = 0;
    auto* undo = new QVX_QT_Action("Undo", QKeySequence("Ctrl+Z"), &window, "undo");
    QObject::connect(undo, &QAction::triggered, [&undone] { ++undone; });
    bar->addAction(undo);
    window.addToolBar(bar);
    collector.addToolBar(bar, 0, 0);
    QWidget* button = bar->widgetForAction(undo);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(qvx::testing::exposed(button));

    // In a disabled bar the label's isEnabled() is false although nobody disabled the label
    // itself. Restoring that value would disable it for good, which shows once the bar is enabled
    // again.
    bar->setEnabled(false);
    collector.disableGUI();
    collector.enableGUI();
    bar->setEnabled(true);
    EXPECT_TRUE(label->isEnabled()) << "the bar enabled again";

    collector.disableGUI();
    undo->setEnabled(false);  // nothing left to undo when the work is done
    collector.enableGUI();
    EXPECT_FALSE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(undone, 0);

    // The opposite case: the button was disabled when the work began, and its command is enabled
    // before the work ends. The command's present state counts, not the one the button had at the
    // start.
    collector.disableGUI();
    undo->setEnabled(true);
    collector.enableGUI();
    EXPECT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(undone, 1);
}

// A widget the program put into a bar keeps the state the program gave it, or gives it meanwhile through its
// action: a choice disabled until a file is open was enabled by the end of a busy spell.
TEST_F(CollectorFixture, GivesAWidgetPutIntoABarItsOwnStateBack) {
    auto* bar = new QVX_QT_ToolBar("Bar", &window, "bar");
    auto* choice = new QComboBox;
    choice->addItems({"one", "two"});
    // The bar takes ownership of the widget and wraps it in an action, so the widget can be
    // disabled directly or through that action.
    bar->addWidget(choice);
    auto* spin = new QSpinBox;
    QAction* spin_action = bar->addWidget(spin);
    window.addToolBar(bar);
    collector.addToolBar(bar, 0, 0);
    ASSERT_TRUE(qvx::testing::exposed(choice));

    // Disabled on the widget itself, which leaves its action enabled, so the action alone does not
    // tell the state to restore.
    choice->setEnabled(false);
    collector.disableGUI();
    collector.enableGUI();
    EXPECT_FALSE(choice->isEnabled());
    choice->setFocus();
    // In an enabled box this key would move from "one" at index 0 to "two" at index 1.
    QTest::keyClick(choice, Qt::Key_Down);
    EXPECT_EQ(choice->currentIndex(), 0) << "a disabled choice takes no key";
    EXPECT_TRUE(spin->isEnabled());

    collector.disableGUI();
    spin_action->setEnabled(false);
    collector.enableGUI();
    EXPECT_FALSE(spin->isEnabled()) << "disabled through its action meanwhile";
    // This round starts with the spin box disabled through its action, so a state saved here and
    // put back blindly would undo the enabling that follows.
    collector.disableGUI();
    spin_action->setEnabled(true);
    collector.enableGUI();
    EXPECT_TRUE(spin->isEnabled()) << "enabled through its action meanwhile";
}
