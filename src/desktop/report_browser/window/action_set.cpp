// Making the shared command set: the status widgets, the program environment's action object, the actions of
// the table with their routes, the action groups and the small menus the window's menus reuse.

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QStatusBar>
#include <cmath>

#include "action_table.h"
#include "command_set.h"
#include "menu_items.h"
#include "pgrview/pgr_doc.h"
#include "pgrview/pgr_view.h"
#include "qvx/qt/action.h"
#include "qvx/qt/collector.h"
#include "qvx/qt/main_window.h"
#include "qvx/qt/menu.h"
#include "qvx/qt/multiplexer.h"
#include "qvx/qt/pictures.h"
#include "qvx/qt/signal_mapper.h"
#include "qvx/qt/slider.h"
#include "qvx/qt/status_label.h"
#include "qvx/qt/tool_button.h"
#include "qvx/t/actions.h"

namespace {

using action_table::Route;
using action_table::Row;

constexpr int iconSize = 16;
// The slider clamps to these limits, so a zoom beyond them has to be set by other means.
constexpr int zoomSliderMinimum = 50;
constexpr int zoomSliderMaximum = 200;
constexpr int zoomMinusIcon = 2036;
constexpr int zoomPlusIcon = 2035;

// String-based connections expect the code that Qt's SLOT() macro puts before a signature, "1" for
// slots. signalText() adds the "2" of SIGNAL() in the same way. The table holds plain signatures,
// so both must be applied before connecting.
QByteArray slotText(const char* slot) {
    return QByteArray("1") + slot;
}
QByteArray signalText(const char* signal) {
    return QByteArray("2") + signal;
}

int textWidth(const QWidget& widget, const char* sample) {
    return widget.fontMetrics().horizontalAdvance(sample);
}

// The width is fixed from a sample as wide as the longest text expected, measured in the label's
// own font. The label therefore keeps its size while its text changes and its neighbours in the
// status bar do not move.
QVX_QT_StatusLabel* makeStatusLabel(QWidget* parent, const char* name, const char* sample, bool contextMenu) {
    auto* label = new QVX_QT_StatusLabel(parent, name);
    label->setFixedWidth(textWidth(*label, sample));
    if (contextMenu)
        label->setContextMenuPolicy(Qt::CustomContextMenu);
    return label;
}

QVX_QT_ToolButton* makeZoomButton(QWidget* parent, const char* name) {
    auto* button = new QVX_QT_ToolButton(parent, name);
    button->setAutoRaise(true);
    button->setContextMenuPolicy(Qt::CustomContextMenu);
    return button;
}

/// The zoom buttons and slider, in a box as wide as two zoom labels.
QWidget* makeZoomBox(QWidget* parent, int zoomWidth) {
    auto* box = new QWidget(parent);
    box->setFixedWidth(2 * zoomWidth);
    // Takes the height from the page label, so makeStatusWidgets() must have made that label
    // before the box.
    box->setFixedHeight(PgrView::pageStatus->sizeHint().height());
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    PgrView::zoomMinus = makeZoomButton(box, "zoom_minus");
    PgrView::zoomSlider = new QVX_QT_Slider(Qt::Horizontal, box, "pgr_slider");
    PgrView::zoomSlider->setContextMenuPolicy(Qt::CustomContextMenu);
    PgrView::zoomSlider->setRange(zoomSliderMinimum, zoomSliderMaximum);
    // Set before routeStatusWidgets() connects the slider, so this starting value does not reach a
    // view as a zoom command.
    PgrView::zoomSlider->setValue(100);
    PgrView::zoomPlus = makeZoomButton(box, "zoom_plus");
    layout->addWidget(PgrView::zoomMinus);
    layout->addWidget(PgrView::zoomSlider);
    layout->addWidget(PgrView::zoomPlus);
    return box;
}

// Scales the 16-pixel picture to the wanted side, since the zoom buttons need sizes that follow
// the screen's scale.
QIcon scaledIcon(int number, int side) {
    const QPixmap pixmap(qvx_qt_xpmptr(number, iconSize));
    return QIcon(pixmap.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// Connects when the parent is a main window of the toolkit's own class, because that class sends
// the signal. With another parent the function does nothing.
void followDpi(QWidget* parent) {
    auto* mainWindow = qobject_cast<QVX_QT_MainWindow*>(parent);
    if (!mainWindow)
        return;
    // The plus button is the context object, so the connection ends with it. The handler also
    // touches the minus button, which lives in the same box.
    QObject::connect(mainWindow, &QVX_QT_MainWindow::dpiChanged, PgrView::zoomPlus,
                     [](QVX_QT_MainWindow::DpiEventInfo info) {
                         // A scale of 1 gives icons of 10 pixels, and 1.5 gives 15.
                         const int side = static_cast<int>(std::lround(info.scale * 10));
                         PgrView::zoomMinus->setIcon(scaledIcon(zoomMinusIcon, side));
                         PgrView::zoomPlus->setIcon(scaledIcon(zoomPlusIcon, side));
                     });
}

// Makes the status widgets in an order that matters: the zoom box is measured from the page and
// zoom labels, so it comes last. Collector and status bar are both optional, and a widget without
// them simply stays a child of the parent.
void makeStatusWidgets(QWidget* parent, QVX_QT_Collector* collector, QStatusBar* statusBar) {
    PgrView::formatStatus = makeStatusLabel(parent, "pgr_format", "_A4 - Landscape_", false);
    PgrView::pictStatus = makeStatusLabel(parent, "pgr_pict", "_88.8 x 88.8 cm_", false);
    PgrView::pageStatus = makeStatusLabel(parent, "pgr_page", "_Seite 88888 / 88888_", true);
    PgrView::zoomStatus = makeStatusLabel(parent, "pgr_zoom", "_8888 %_", true);
    QWidget* zoomBox = makeZoomBox(parent, PgrView::zoomStatus->width());
    // The order of this list is the order of the widgets in the status bar.
    for (QWidget* widget :
         {static_cast<QWidget*>(PgrView::formatStatus), static_cast<QWidget*>(PgrView::pictStatus),
          static_cast<QWidget*>(PgrView::pageStatus), static_cast<QWidget*>(PgrView::zoomStatus), zoomBox}) {
        if (collector)
            collector->addStatusLabel(widget, reportChildId);
        if (statusBar)
            statusBar->addWidget(widget, 0);
    }
}

// Ties the shared status widgets to slots of the view class through the multiplexer, since one set
// of widgets serves more than one view. It needs the widgets from makeStatusWidgets(), and without
// a multiplexer each routeCommand() call does nothing.
void routeStatusWidgets(QVX_QT_Multiplexer* multiplexer) {
    const QMetaObject& view = PgrView::staticMetaObject;
    routeCommand(multiplexer, PgrView::pageStatus, "clicked()", "slotGotoPage()", view);
    // A right click on the page label opens the same command as a left click.
    routeCommand(multiplexer, PgrView::pageStatus, "customContextMenuRequested(QPoint)", "slotGotoPage()", view);
    routeCommand(multiplexer, PgrView::zoomStatus, "clicked()", "slotZoomStatus()", view);
    for (QObject* widget : {static_cast<QObject*>(PgrView::zoomStatus), static_cast<QObject*>(PgrView::zoomSlider),
                            static_cast<QObject*>(PgrView::zoomPlus), static_cast<QObject*>(PgrView::zoomMinus)})
        routeCommand(multiplexer, widget, "customContextMenuRequested(QPoint)", "slotZoomStatus()", view);
    routeCommand(multiplexer, PgrView::zoomSlider, "valueChanged(int)", "slotViewZoom(int)", view);
    routeCommand(multiplexer, PgrView::zoomPlus, "clicked()", "slotViewZoomPlus()", view);
    routeCommand(multiplexer, PgrView::zoomMinus, "clicked()", "slotViewZoomMinus()", view);
}

void makeEnvironmentActions(QWidget* parent, QVX_QT_Multiplexer* multiplexer) {
    // This object must exist before makeTableActions(), which asks it for actions, and before
    // releaseWithSet(), which ties the parentless ones to its end.
    PgrView::actions = new QVX_T_QuorvexActions(reportChildId, parent, "pgr_actions");
    PgrView::actions->setAppName("Report Browser");
    routeCommand(multiplexer, PgrView::actions, "signalOptionsChanged()", "slotOptionsChanged()",
                 PgrView::staticMetaObject);
    // Goes to the document class, unlike the options signal above, which goes to the view.
    routeCommand(multiplexer, PgrView::actions, "signalSetQdbName()", "slotSetQdbName()", PgrDoc::staticMetaObject);
}

/// An action without a parent still belongs to the set: it goes when the set's token does.
void releaseWithSet(QVX_QT_Action* action) {
    // The action is also the context object of the connection. If it is deleted earlier by other
    // hands, the connection goes with it and it is not deleted twice.
    QObject::connect(PgrView::actions, &QObject::destroyed, action, [action] { delete action; });
}

// Builds an action from its table row: text, icon, shortcuts and starting state. The caller stores
// the pointer. The parent owns the action unless the row is marked parentless, in which case
// releaseWithSet() takes care of its end.
QVX_QT_Action* makeOwnAction(const Row& row, QWidget* parent) {
    const bool parentless = row.state & action_table::parentless;
    QObject* owner = parentless ? nullptr : parent;
    // A row without text gives an empty string, an untranslated one is taken literally, and all
    // others are looked up in the catalogue under the context PgrView.
    const QString text = !row.text                                  ? QString()
                         : (row.state & action_table::untranslated) ? QString::fromLatin1(row.text)
                                                                    : QCoreApplication::translate("PgrView", row.text);
    auto* action = row.icon ? new QVX_QT_Action(qvx_qt_icon(row.icon, iconSize), text, owner, row.objectName)
                            : new QVX_QT_Action(text, owner, row.objectName);
    // One row may hold several shortcuts; the string is split into a list of key sequences.
    if (row.shortcuts)
        action->setShortcuts(QKeySequence::listFromString(QString::fromLatin1(row.shortcuts)));
    // A row marked checked is made checkable as well, so the table need not set both bits.
    // Checkable comes first because a checked state has no effect on an action that is not
    // checkable.
    action->setCheckable(row.state & (action_table::checkable | action_table::checked));
    action->setChecked(row.state & action_table::checked);
    action->setEnabled(!(row.state & action_table::disabled));
    if (parentless)
        releaseWithSet(action);
    return action;
}

// Connects an action to the receiver its row names. View and document slots go through the
// multiplexer, parent slots are connected directly, and fixed zoom steps go to the mapper. Rows
// without a route are left for other code to connect.
void routeAction(const Row& row, QVX_QT_Action* action, QWidget* parent, QVX_QT_Multiplexer* multiplexer,
                 QVX_QT_SignalMapper* zoomMapper) {
    switch (row.route) {
        case Route::view:
            routeCommand(multiplexer, action, "triggered()", row.slot, PgrView::staticMetaObject);
            break;
        case Route::document:
            routeCommand(multiplexer, action, "triggered()", row.slot, PgrDoc::staticMetaObject);
            break;
        case Route::parent:
            // Not every parent has the slot, so it is looked up first; a missing one leaves the
            // action unconnected without a warning from Qt. The signature is searched as written,
            // unlike in routeCommand(), so the table must give it in normalized form.
            if (parent->metaObject()->indexOfSlot(row.slot) >= 0)
                QObject::connect(action, signalText("triggered()"), parent, slotText(row.slot));
            break;
        case Route::zoomMapper:
            // The mapper sends the row's zoom value on as an integer, so one slot serves all fixed
            // zoom actions.
            zoomMapper->addAction(action, row.zoom);
            break;
        case Route::none:
            break;
    }
}

// Walks the table once, fills the static pointer named by each row and routes the action. Groups
// and menus are built from these pointers, so they have to come afterwards.
void makeTableActions(QWidget* parent, QVX_QT_Multiplexer* multiplexer, QVX_QT_Collector* collector, int flags) {
    auto* zoomMapper = new QVX_QT_SignalMapper(parent, "zoom_mapper");
    routeCommand(multiplexer, zoomMapper, "mappedInt(int)", "slotViewZoom(int)", PgrView::staticMetaObject);
    for (const Row& row : action_table::rows()) {
        // These rows need a host that can open files. Without the start flag the pointer is set to
        // null, so nothing refers to an action of an earlier set.
        if ((row.state & action_table::hostFiles) && !(flags & StartFlag::hostOpensFiles)) {
            *row.member = nullptr;
            continue;
        }
        // A row that names an environment action takes it from the shared actions object; the rest
        // are built from the row itself.
        QVX_QT_Action* action = row.environmentAction
                                    ? PgrView::actions->newAction(row.environmentAction, row.environmentFlags)
                                    : makeOwnAction(row, parent);
        *row.member = action;
        // The pointer is already stored, as null, so later code can test it. Routing, collecting
        // and adding would all need a real action.
        if (!action)
            continue;
        routeAction(row, action, parent, multiplexer, zoomMapper);
        if (collector && !(row.state & action_table::uncollected))
            collector->addAction(action, reportChildId);
        // Adding the action to the parent keeps its shortcut working even while it is in no
        // visible menu.
        if (row.state & action_table::onParent)
            parent->addAction(action);
    }
}

// In an exclusive group, checking one action unchecks the others; in a non-exclusive one each
// keeps its own state, and the group serves to address its members together.
QVX_QT_ActionGroup* makeGroup(QWidget* parent, const char* name, bool exclusive,
                              std::initializer_list<QAction*> members) {
    auto* group = new QVX_QT_ActionGroup(parent, name);
    group->setExclusive(exclusive);
    for (QAction* action : members)
        group->addAction(action);
    return group;
}

/// A menu of the actions; null entries are separators.
QVX_QT_Menu* makeMenu(const QString& title, QWidget* parent, const char* name, std::initializer_list<QAction*> items) {
    auto* menu = new QVX_QT_Menu(title, parent, name);
    addMenuItems(*menu, items);
    return menu;
}

// Collects the table's actions into groups. Zoom and page frame are exclusive, as one of their
// choices holds at a time; the others are not.
void makeGroups(QWidget* parent) {
    using V = PgrView;
    V::actionGroupZoom = makeGroup(parent, "group_zoom", true,
                                   {V::actionZoomPageWidth, V::actionZoomPageHeight, V::actionZoom200, V::actionZoom150,
                                    V::actionZoom100, V::actionZoom75, V::actionZoom50});
    V::actionGroupPage =
        makeGroup(parent, "group_page", true, {V::actionNativePage, V::actionFramePage, V::actionZtvkPage});
    V::actionGroupRpq = makeGroup(parent, "group_rpq", false,
                                  {V::actionSelectModul,
                                   V::actionSelectCaption,
                                   V::actionSelectPage,
                                   V::actionSelectAll,
                                   V::actionSelectColumn,
                                   V::actionInsertContents,
                                   V::actionRemoveContents,
                                   V::actionEditCaption,
                                   V::actionInsertText,
                                   V::actionEditText,
                                   V::actionRemoveText,
                                   V::actionInsertGraphic,
                                   V::actionSaveGraphic,
                                   V::actionInsertLine,
                                   V::actionDeleteLine,
                                   V::actionDeletePageBreaks,
                                   V::actionActivatePageBreaks,
                                   V::actionDeleteAllPageBreaks,
                                   V::actionActivateAllPageBreaks,
                                   V::actionUndoAllModifications,
                                   V::actionRemoveAllMarks});
    // The search and toggle actions for errors, warnings, echo, statistics and legend join this
    // group below only when koltPlugin is off.
    V::actionGroupSearch =
        makeGroup(parent, "group_search", false, {V::actionSearch, V::actionSearchDirection, V::actionSearchText});
    if (!V::koltPlugin)
        for (QAction* action :
             {V::actionSearchErrors, V::actionSearchWarnings, V::actionToggleEcho, V::actionToggleErrors,
              V::actionToggleWarnings, V::actionToggleStatistics, V::actionToggleLegend})
            V::actionGroupSearch->addAction(action);
    V::actionGroupBrowse = makeGroup(parent, "group_browse", false,
                                     {V::actionFirstPicture, V::actionPrevPicture, V::actionNextPicture,
                                      V::actionLastPicture, V::actionAnimationStart, V::actionAnimationStop});
}

// The texts of this file, translated under the context the catalogue's tools read from here.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(PgrView)
};

// The menus hold the same action objects as the groups, so a check mark or a disabled state set on
// an action shows in each menu that contains it.
void makeMenus(QWidget* parent) {
    using V = PgrView;
    V::menuZoom = makeMenu(Texts::tr("Zoom"), parent, "menu_zoom",
                           {V::actionZoomPageWidth, V::actionZoomPageHeight, nullptr, V::actionZoom200,
                            V::actionZoom150, V::actionZoom100, V::actionZoom75, V::actionZoom50});
    V::menuPage = makeMenu(Texts::tr("Page Frame"), parent, "menu_page",
                           {V::actionNativePage, V::actionFramePage, V::actionZtvkPage});
    V::menuSelect = makeMenu(Texts::tr("Select"), parent, nullptr,
                             {V::actionSelectModul, V::actionSelectCaption, nullptr, V::actionSelectPage,
                              V::actionSelectColumn, V::actionSelectAll});
    V::menuTreeActivate =
        makeMenu(Texts::tr("Activate"), parent, nullptr,
                 {V::actionTreeActivateSelection, nullptr, V::actionTreeActivateChapters, V::actionTreeActivateModule,
                  nullptr, V::actionTreeActivateEcho, V::actionTreeActivateCaptions, V::actionTreeActivatePictures,
                  V::actionTreeActivateTexte, nullptr, V::actionTreeActivateAll});
    V::menuTreeActivate->setIcon(qvx_qt_icon(2703, iconSize));
    V::menuTreeDeactivate =
        makeMenu(Texts::tr("Deactivate"), parent, nullptr,
                 {V::actionTreeDeactivateSelection, nullptr, V::actionTreeDeactivateChapters,
                  V::actionTreeDeactivateModule, nullptr, V::actionTreeDeactivateEcho, V::actionTreeDeactivateCaptions,
                  V::actionTreeDeactivatePictures, V::actionTreeDeactivateTexte, nullptr, V::actionTreeDeactivateAll});
    V::menuTreeDeactivate->setIcon(qvx_qt_icon(2704, iconSize));
}

// The set's multiplexer lives in one place for this whole file. QPointer turns null when the
// multiplexer is destroyed, so commandMultiplexer() returns null then and not a stale pointer.
QPointer<QVX_QT_Multiplexer>& multiplexerOfSet() {
    static QPointer<QVX_QT_Multiplexer> multiplexer;
    return multiplexer;
}

}  // namespace

QVX_QT_Multiplexer* commandMultiplexer() {
    return multiplexerOfSet();
}

// Sends a signal to a slot of the target class by way of the multiplexer, which is given the class
// by name rather than an object. The signatures come without Qt's prefixes, which are added here.
void routeCommand(QVX_QT_Multiplexer* multiplexer, QObject* sender, const char* signal, const char* slot,
                  const QMetaObject& target) {
    // The slot is normalized before the search, so "slotViewZoom( int )" finds
    // "slotViewZoom(int)". Without a multiplexer, or with a slot the class does not have, the call
    // returns and the sender stays unrouted.
    if (!multiplexer || target.indexOfSlot(QMetaObject::normalizedSignature(slot)) < 0)
        return;
    multiplexer->connect(sender, signalText(signal), slotText(slot), target.className());
}
void setCommandMultiplexer(QVX_QT_Multiplexer* multiplexer) {
    multiplexerOfSet() = multiplexer;
}

// Creates the command set once. While a set exists, a further call returns at once and its parent,
// collector, status bar and flags go unused, so later windows share the first set.
void PgrView::createActionsStatic(QWidget* parent, QVX_QT_Multiplexer* multiplexer, QVX_QT_Collector* collector,
                                  QStatusBar* statusBar, int flags) {
    if (actionsAvailable())
        return;
    // Stored before anything is routed, so commandMultiplexer() already answers for the new set
    // while it is being built.
    setCommandMultiplexer(multiplexer);
    // The main-window menus of an earlier set died with its owner; a tool-bar creation makes them again.
    menuSpezial = nullptr;
    // The order of these steps is fixed by what each one reads. followDpi() and the routing need
    // the status widgets, the table needs the environment's action object, and groups and menus
    // need the pointers filled from the table.
    makeStatusWidgets(parent, collector, statusBar);
    followDpi(parent);
    routeStatusWidgets(multiplexer);
    makeEnvironmentActions(parent, multiplexer);
    makeTableActions(parent, multiplexer, collector, flags);
    makeGroups(parent);
    makeMenus(parent);
}
