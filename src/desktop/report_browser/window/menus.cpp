// The shared tool bar, the two combo boxes, the main window's menus and how a report window fills them, and
// the switch of the visible commands between text pages and graphic pages.

#include <QCoreApplication>
#include <QPointer>

#include "command_set.h"
#include "menu_items.h"
#include "pgrview/kolt_plugin.h"
#include "pgrview/pgr_doc.h"
#include "pgrview/pgr_init.h"
#include "pgrview/pgr_view.h"
#include "pgrview/splitter_view.h"
#include "qvx/qt/action.h"
#include "qvx/qt/collector.h"
#include "qvx/qt/combo_box.h"
#include "qvx/qt/main_window.h"
#include "qvx/qt/menu.h"
#include "qvx/qt/multiplexer.h"
#include "qvx/qt/stacked_widget.h"
#include "qvx/qt/status_label.h"
#include "qvx/qt/tool_bar.h"
#include "qvx/t/actions.h"

namespace {

using V = PgrView;

// Collector mode of the tool bars: shown with their kind.
constexpr int toolBarMode = 3;
// Bits the program environment reads when it fills the maker's and the Windows menu.
constexpr int makerMenuBits = 0x1C00000;
// The value is makerMenuBits without 0x400000: 0x1C00000 is 0x1000000 + 0x800000 + 0x400000, so
// with a koltPlugin one bit fewer reaches actions->addToMenu.
constexpr int makerMenuBitsWithSteelList = 0x1800000;
// The Windows menu is filled by two calls with one of these bits each, so that the split entries
// can stand between the two parts.
constexpr int windowsMenuFirstPart = 0x100000;
constexpr int windowsMenuSecondPart = 0x200000;

// createMainMenus hands these numbers to the collector, and addToMenuStatic and addToMenu switch
// on the same ones, so a changed value must fit both sides. The values do not give the order of
// the menu bar: scheduleMenu is 9 but is created between documentMenu and makerMenu.
enum Menu {
    fileMenu = 1,
    editMenu = 2,
    viewMenu = 3,
    documentMenu = 4,
    makerMenu = 6,
    windowsMenu = 7,
    helpMenu = 8,
    scheduleMenu = 9
};

// The texts of this file, translated under the context the catalogue's tools read from here.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(PgrView)
};

// A null action is skipped, so a result of newAction can be passed on untested. Signal and slot
// travel as text, so the compiler does not notice when the slot in PgrDoc is renamed.
void routeEnvironmentAction(QVX_QT_Multiplexer* multiplexer, QAction* action, const char* slot) {
    if (action)
        routeCommand(multiplexer, action, "triggered()", slot, PgrDoc::staticMetaObject);
}

// A separator that joins a group is hidden and shown with it by showRpqAndHideJvx. Left out of the
// group, it would stay in the bar after its neighbours have gone. With a null group it is an
// ordinary separator.
QAction* separatorOf(QVX_QT_ToolBar* bar, QActionGroup* group) {
    QAction* separator = bar->addSeparator();
    if (group)
        group->addAction(separator);
    return separator;
}

// Null entries are dropped here, while addButtons of the report dialog draws a separator for them.
// In this bar a separator therefore needs its own addSeparator or separatorOf call.
void addToolButtons(QVX_QT_ToolBar* bar, std::initializer_list<QAction*> actions) {
    for (QAction* action : actions)
        if (action)
            bar->addAction(action);
}

// The order of the calls is the order of the buttons. hostOpensFiles adds the file buttons at the
// front and the environment's actions at the end. A koltPlugin takes away the error and warning
// searches, the toggle buttons and the first block of environment actions.
void fillToolBar(QVX_QT_ToolBar* bar, QVX_QT_MainWindow* mainWindow, QVX_QT_Multiplexer* multiplexer, int flags) {
    const bool hostFiles = flags & StartFlag::hostOpensFiles;
    const bool steelList = V::koltPlugin != nullptr;
    if (hostFiles) {
        addToolButtons(bar, {V::actionFileOpen, V::actions->newAction(21, 0), V::actionFileSave});
        bar->addSeparator();
    }
    addToolButtons(bar, {V::actionFilePrint, V::actionPrintPdf, V::actionFilePreview});
    bar->addSeparator();
    addToolButtons(bar, {V::actionEditCopy, V::actionExcelCopy, V::actionEditPaste});
    bar->addSeparator();
    bar->addAction(V::actionViewContents);
    bar->addSeparator();
    bar->addAction(V::actionSearch);
    separatorOf(bar, V::actionGroupSearch);
    // The boxes have to exist before the next two lines put them into the bar. If a live set is
    // already there, the call changes nothing and the static pointers keep naming that set.
    V::createCombosStatic(mainWindow, multiplexer, flags);
    // addWidget returns the action that stands for the box in the bar. A widget in a tool bar is
    // hidden through this action, not through its own hide(), so it is the action that goes into
    // the group.
    V::actionGroupSearch->addAction(bar->addWidget(V::boxSuchen));
    V::actionGroupBrowse->addAction(bar->addWidget(V::boxPictures));
    bar->addSeparator();
    addToolButtons(bar, {V::actionSearchDirection, V::actionSearchText});
    if (!steelList)
        addToolButtons(bar, {V::actionSearchErrors, V::actionSearchWarnings});
    addToolButtons(bar, {V::actionFirstPicture, V::actionPrevPicture, V::actionNextPicture, V::actionLastPicture});
    separatorOf(bar, V::actionGroupSearch);
    if (!steelList)
        addToolButtons(bar, {V::actionToggleEcho, V::actionToggleErrors, V::actionToggleWarnings,
                             V::actionToggleStatistics, V::actionToggleLegend});
    separatorOf(bar, V::actionGroupSearch);
    addToolButtons(bar, {V::actionZoomPageWidth, V::actionZoomPageHeight});
    bar->addSeparator();
    addToolButtons(bar, {V::actionZoom, V::actionZoomBack, V::actionZoomPage});
    bar->addSeparator();
    addToolButtons(bar, {V::actionRotateLeft, V::actionRotateRight});
    separatorOf(bar, V::actionGroupBrowse);
    addToolButtons(bar, {V::actionAnimationStart, V::actionAnimationStop});
    if (!hostFiles)
        return;
    if (!steelList) {
        bar->addSeparator();
        QAction* calculate = V::actions->newAction(114, 1);
        QAction* editor = V::actions->newAction(103, 1);
        routeEnvironmentAction(multiplexer, calculate, "slotQuorvexHLV()");
        routeEnvironmentAction(multiplexer, editor, "slotQuorvexNotaro()");
        addToolButtons(bar, {calculate, editor, V::actions->newAction(105, 0), V::actions->newAction(112, 0),
                             V::actions->newAction(106, 0)});
    }
    bar->addSeparator();
    addToolButtons(bar, {V::actions->newAction(24, 0), V::actions->newAction(23, 0)});
}

// Leaves without a bar in two cases: there is no plugin, or the plugin returns null. The collector
// gets the bar with the same child id and mode as the main tool bar.
void addSteelListToolBar(QVX_QT_MainWindow* mainWindow, QVX_QT_Collector* collector) {
    if (!V::koltPlugin)
        return;
    QVX_QT_ToolBar* bar = V::koltPlugin->createToolBar(mainWindow);
    if (!bar)
        return;
    mainWindow->addToolBar(Qt::LeftToolBarArea, bar);
    bar->setMovable(true);
    if (collector)
        collector->addToolBar(bar, reportChildId, toolBarMode);
}

// Sets up titles and numbers; the entries come from addToMenuStatic and addToMenu. Without a
// collector no menu is made and menuSpezial is not set here.
void createMainMenus(QVX_QT_MainWindow* mainWindow, QVX_QT_Collector* collector) {
    if (!collector)
        return;
    collector->createMenu(Texts::tr("&File"), mainWindow, reportChildId, fileMenu);
    collector->createMenu(Texts::tr("&Edit"), mainWindow, reportChildId, editMenu);
    collector->createMenu(Texts::tr("&View"), mainWindow, reportChildId, viewMenu);
    // This menu is remembered because its title changes with the page: showRpqAndHideJvx turns it
    // into Animation for graphic pages.
    V::menuSpezial = collector->createMenu(Texts::tr("&Document"), mainWindow, reportChildId, documentMenu);
    if (V::koltPlugin)
        collector->createMenu(Texts::tr("S&chedule"), mainWindow, reportChildId, scheduleMenu);
    collector->createMenu(QStringLiteral("&Quorvex"), mainWindow, reportChildId, makerMenu);
    collector->createMenu(Texts::tr("&Windows"), mainWindow, reportChildId, windowsMenu);
    collector->createMenu(Texts::tr("&Help"), mainWindow, reportChildId, helpMenu);
}

// The width is counted in widths of the text XXX in the box's own font, so it follows the font
// size. With widthInXxx 10 and an XXX of 24 pixels the box is fixed at 240 pixels.
QVX_QT4_ComboBox* makeCombo(QWidget* parent, const char* name, int widthInXxx, bool editable, const char* tip) {
    auto* box = new QVX_QT4_ComboBox(parent, name);
    const int xxx = box->fontMetrics().horizontalAdvance(QStringLiteral("XXX"));
    box->setFixedWidth(widthInXxx * xxx);
    // This stops a text typed by the user from being entered twice; items added by code are not
    // checked by Qt.
    box->setDuplicatesEnabled(false);
    box->setEditable(editable);
    // The tip arrives in a variable, where the translation tools cannot find it. The callers
    // therefore mark the literal with QT_TRANSLATE_NOOP under PgrView, and tr() looks it up here.
    box->setToolTip(Texts::tr(tip));
    return box;
}

// The three actions are shared by all report windows, so what another window left behind is reset
// first and then fitted to this window's splitter. With the halves side by side, the vertical
// split is disabled while the horizontal split and closing stay enabled.
void fillSplitEntries(QVX_QT_Menu* menu, const PgrView& window) {
    for (QAction* action : {V::actionSplitHorizontal, V::actionSplitVertical, V::actionCloseSplitter})
        action->setEnabled(true);
    if (window.textSplitter()) {
        switch (splitState(*window.textSplitter())) {
            case SplitState::single:
                V::actionCloseSplitter->setEnabled(false);
                break;
            case SplitState::aboveEachOther:
                V::actionSplitHorizontal->setEnabled(false);
                break;
            case SplitState::sideBySide:
                V::actionSplitVertical->setEnabled(false);
                break;
        }
    }
    addMenuItems(*menu, {V::actionSplitHorizontal, V::actionSplitVertical, V::actionCloseSplitter});
}

}  // namespace

// The parent may be null, as the report dialog passes it. The boxes then have no parent widget,
// and by this the dialog recognises that it may take them over.
void PgrView::createCombosStatic(QVX_QT_MainWindow* parent, QVX_QT_Multiplexer* multiplexer, int) {
    // A second set of combo boxes would leave the first one's owner with pointers to boxes that die with the
    // second owner.
    static QPointer<QVX_QT4_ComboBox> liveBox;
    // The QPointer becomes null by itself when the search box is destroyed, so the next caller
    // builds a new set. The search box stands for both boxes in this test.
    if (liveBox)
        return;
    boxSuchen = makeCombo(parent, "box_suchen", 10, true, QT_TRANSLATE_NOOP("PgrView", "Search"));
    // The qualified call runs Qt's own addItem, whatever the derived box class declares under that
    // name.
    for (const QString& text : pgrInit.searchTexts())
        boxSuchen->QComboBox::addItem(text);
    routeCommand(multiplexer, boxSuchen, "activated(int)", "slotSearchText(int)", staticMetaObject);
    boxPictures = makeCombo(parent, "box_bilder", 15, false, QT_TRANSLATE_NOOP("PgrView", "List of Graphics"));
    // currentIndexChanged is also sent when code fills, clears or sets the box, whereas activated
    // above is sent for a choice by the user. Code that refills the picture list has to reckon
    // with slotSetPicture being called.
    routeCommand(multiplexer, boxPictures, "currentIndexChanged(int)", "slotSetPicture(int)", staticMetaObject);
    liveBox = boxSuchen;
}

void PgrView::createToolBarsStatic(QVX_QT_MainWindow* mainWindow, QVX_QT_Multiplexer* multiplexer,
                                   QVX_QT_Collector* collector, int flags) {
    // The actions must have been created before, because fillToolBar uses several of them without
    // a test. When tool bars already exist, menus and plugin bar are skipped as well.
    if (toolBarsAvailable() || !actionsAvailable())
        return;
    toolBar = new QVX_QT_ToolBar(tr("Toolbar"), mainWindow, "pgr_toolbar");
    mainWindow->addToolBar(Qt::TopToolBarArea, toolBar);
    toolBar->setMovable(true);
    if (collector)
        collector->addToolBar(toolBar, reportChildId, toolBarMode);
    fillToolBar(toolBar, mainWindow, multiplexer, flags);
    addSteelListToolBar(mainWindow, collector);
    createMainMenus(mainWindow, collector);
}

// Serves the three menus that need no report window; addToMenu forwards the same numbers here. The
// result says whether the number was dealt with, not whether entries were added: the help menu
// returns true with a plugin although it stays unchanged.
bool PgrView::addToMenuStatic(QVX_QT_Menu* menu, int number, int flags) {
    if (!actionsAvailable())
        return false;
    const bool steelList = koltPlugin != nullptr;
    switch (number) {
        case fileMenu:
            if (!(flags & StartFlag::hostOpensFiles))
                return false;
            menu->addAction(actionFileOpen);
            if (flags & StartFlag::openOnly)
                return true;
            addMenuItems(*menu, {nullptr, actionFileClose, nullptr, actionFileSave, actionFileSaveAs, nullptr,
                                 actionFileExport, actionPrintPdf, nullptr});
            if (!steelList)
                addMenuItems(*menu, {actionRunTemplate, actionSaveTemplate});
            return true;
        case makerMenu:
            // The bits are joined to the caller's flags: flags 0 become 0x1C00000, or 0x1800000
            // with a plugin.
            actions->addToMenu(menu, makerMenu, flags | (steelList ? makerMenuBitsWithSteelList : makerMenuBits));
            return true;
        case helpMenu:
            if (!steelList)
                addMenuItems(*menu, {actionChmHelp, nullptr});
            return true;
        default:
            return false;
    }
}

bool PgrView::addToMenu(QVX_QT_Menu* menu, int number, int flags) {
    if (!actionsAvailable())
        return false;
    const bool steelList = koltPlugin != nullptr;
    const bool textShown = shownPage() == textPage;
    switch (number) {
        case fileMenu:
        case makerMenu:
        case helpMenu:
            return addToMenuStatic(menu, number, flags);
        case editMenu:
            // Runs before the entries are added, as in the view and document menus. connectViews
            // ties the same slot to signalPrepareActions of the text views and the result tree.
            slotPrepareActions();
            addMenuItems(*menu, {actionEditCopy, actionExcelCopy, actionEditPaste, nullptr});
            menu->addMenu(menuSelect);
            addMenuItems(*menu, {nullptr, actionGoto, nullptr, actionSearch, actionSearchDirection, actionSearchText});
            if (!steelList)
                addMenuItems(*menu, {actionSearchErrors, actionSearchWarnings});
            return true;
        case viewMenu:
            slotPrepareActions();
            addMenuItems(*menu, {actionViewRegister, actionViewContents});
            if (textShown) {
                menu->addSeparator();
                menu->addMenu(menuTreeActivate);
                menu->addMenu(menuTreeDeactivate);
            }
            if (!steelList)
                addMenuItems(*menu, {nullptr, actionToggleEcho, actionToggleErrors, actionToggleWarnings,
                                     actionToggleStatistics, actionToggleLegend});
            menu->addSeparator();
            menu->addMenu(menuZoom);
            return true;
        case documentMenu:
            slotPrepareActions();
            // The same menu number serves both page kinds. On a graphic page its title is
            // Animation, so the entries chosen here must go with the title set in
            // showRpqAndHideJvx.
            if (!textShown) {
                addMenuItems(*menu, {actionAnimationStart, actionAnimationStop, nullptr, actionAnimationSelection,
                                     actionAnimationSettings});
                return true;
            }
            addMenuItems(*menu, {actionInsertContents, actionRemoveContents, nullptr, actionInsertText, actionEditText,
                                 actionRemoveText, nullptr, actionInsertGraphic, actionSaveGraphic, actionEditCaption,
                                 nullptr, actionActivateAllPageBreaks, actionDeleteAllPageBreaks, nullptr,
                                 actionUndoAllModifications, actionRemoveAllMarks});
            return true;
        case windowsMenu:
            menu->addAction(actionRefresh);
            // The same menu is filled twice by the environment: with flags 0 the first call passes
            // 0x100000 and the later one 0x200000. The split entries land between the two parts
            // purely through the order of the calls.
            actions->addToMenu(menu, windowsMenu, flags | windowsMenuFirstPart);
            if (textShown) {
                menu->addSeparator();
                fillSplitEntries(menu, *this);
            }
            actions->addToMenu(menu, windowsMenu, flags | windowsMenuSecondPart);
            return true;
        case scheduleMenu:
            // The test for the plugin comes first, so no call goes through a null koltPlugin. With
            // a plugin its own answer is the result.
            return steelList && koltPlugin->addToMenu(menu, number, flags);
        default:
            return false;
    }
}

void PgrView::showRpqAndHideJvx(bool text) {
    if (!actionsAvailable())
        return;
    // The groups also hold the combo box actions and separators that fillToolBar put into them, so
    // whole stretches of the tool bar change with these two calls.
    actionGroupBrowse->setVisible(!text);
    actionGroupSearch->setVisible(text);
    actionZoomPageWidth->setVisible(text);
    actionZoomPageHeight->setVisible(text);
    pictStatus->setVisible(!text);
    // menuSpezial is assigned in createMainMenus, which does nothing without a collector.
    if (menuSpezial)
        menuSpezial->setTitle(text ? tr("&Document") : tr("&Animation"));
}
