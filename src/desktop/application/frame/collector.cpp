#include <qvx/qt/action.h>
#include <qvx/qt/collector.h>
#include <qvx/qt/dock_widget.h>
#include <qvx/qt/main_window.h>
#include <qvx/qt/menu.h>
#include <qvx/qt/status_bar.h>
#include <qvx/qt/tool_bar.h>

#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <algorithm>
#include <vector>

namespace {

// The places of the menu bar, by menu id.
constexpr int menu_bar_order[] = {1, 2, 3, 4, 9, 10, 11, 12, 13, 14, 15, 16, 5, 6, 7, 8};

// The main window's about-to-show slot of each menu id from 1 to 16.
const char* const about_to_show_slots[] = {
    SLOT(fileMenuAboutToShow()),      SLOT(editMenuAboutToShow()),      SLOT(viewMenuAboutToShow()),
    SLOT(specialMenuAboutToShow()),   SLOT(extrasMenuAboutToShow()),    SLOT(quorvexMenuAboutToShow()),
    SLOT(windowsMenuAboutToShow()),   SLOT(helpMenuAboutToShow()),      SLOT(extended1MenuAboutToShow()),
    SLOT(extended2MenuAboutToShow()), SLOT(extended3MenuAboutToShow()), SLOT(extended4MenuAboutToShow()),
    SLOT(extended5MenuAboutToShow()), SLOT(extended6MenuAboutToShow()), SLOT(extended7MenuAboutToShow()),
    SLOT(extended8MenuAboutToShow()),
};

constexpr int not_managed = QVX_QT_Collector::notManaged | QVX_QT_Collector::notManagedEither;

// Whether the element shows, or will show with its window: a window not shown yet has hidden children
// that are not hidden for good.
bool showing(const QWidget* element) {
    return !element->isHidden() ||
           (!element->testAttribute(Qt::WA_WState_ExplicitShowHide) && !element->window()->isVisible());
}

template <typename Element>
struct Shown {
    QPointer<Element> element;
    int child_id = 0;
    int flags = 0;
    QString saved_title;
    bool name_shown = false;  // the object name stands in place of saved_title
};

struct MenuEntry {
    QPointer<QVX_QT_Menu> menu;
    QString title;
    int child_id = 0;
    int menu_id = 0;  // negative while the menu is kept off the menu bar
};

struct ActionEntry {
    QPointer<QAction> action;
    int child_id = 0;
    bool enabled = true;  // what the program had given it when the collector disabled it
    bool held = false;    // disabled by the collector, for a kind that is not active
};

struct LabelEntry {
    QPointer<QWidget> label;
    int child_id = 0;
};

struct SavedState {
    QPointer<QWidget> widget;
    bool enabled = true;           // the widget's own state, whatever its bar's
    QPointer<QAction> stands_for;  // the action the bar shows the widget for
    bool action_enabled = true;    // that action's state then
};

// The state that `saved` gets back: the one its action was given meanwhile, else the one it had. A program may
// disable a widget it put into a bar without its action, so the action answers only where it changed.
bool state_to_restore(const SavedState& saved) {
    if (saved.stands_for != nullptr && saved.stands_for->isEnabled() != saved.action_enabled) {
        return saved.stands_for->isEnabled();
    }
    return saved.enabled;
}

// The action of the tool bar that `widget` is shown for, as a command's button or a widget put into the bar;
// null for any other widget.
QAction* command_of(const QToolBar& bar, const QWidget* widget) {
    for (QAction* action : bar.actions()) {
        if (bar.widgetForAction(action) == widget) {
            return action;
        }
    }
    return nullptr;
}

// Shows the elements of `next` that were showing when their kind was left, and hides the others,
// remembering which of them were showing. The new ones show first: a row of tool bars that keeps its height
// leaves the document area its size, so its sub-windows need not be laid out again.
template <typename Element>
void switch_elements(std::vector<Shown<Element>>& entries, int& active, int next) {
    if (next == active) {
        return;
    }
    const auto managed = [](const Shown<Element>& entry) {
        return entry.element != nullptr && (entry.flags & not_managed) == 0;
    };
    for (Shown<Element>& entry : entries) {
        if (managed(entry) && entry.child_id == next && (entry.flags & QVX_QT_Collector::showWithKind) != 0) {
            entry.element->show();
        }
    }
    for (Shown<Element>& entry : entries) {
        if (!managed(entry) || entry.child_id == next) {
            continue;
        }
        if (showing(entry.element)) {
            entry.flags |= QVX_QT_Collector::showWithKind;
            entry.element->hide();
        } else if (entry.child_id == active) {
            entry.flags &= ~QVX_QT_Collector::showWithKind;
        }
    }
    active = next;
}

}  // namespace

struct QVX_QT_Collector::Impl {
    int active_tool_bars = -1;
    int active_menu_bar = -1;
    int active_actions = -1;
    int active_status_bar = -1;
    int active_dock_widgets = -1;
    std::vector<int> menu_bar_contents;
    std::vector<Shown<QVX_QT_ToolBar>> tool_bars;
    std::vector<MenuEntry> menus;
    std::vector<SavedState> saved_states;
    std::vector<ActionEntry> actions;
    std::vector<LabelEntry> labels;
    std::vector<Shown<QVX_QT_DockWidget>> dock_widgets;
    QPointer<QVX_QT_MainWindow> main_window;

    const MenuEntry* find_menu(int child_id, int menu_id) const {
        for (const MenuEntry& entry : menus) {
            if (entry.child_id == child_id && entry.menu_id == menu_id) {
                return &entry;
            }
        }
        if (child_id != 0) {
            return find_menu(0, menu_id);
        }
        return nullptr;
    }

    // The tool bars and then the dock widgets of the active kinds, as the tool-bar menu numbers them.
    std::vector<QWidget*> listed_elements() const {
        std::vector<QWidget*> listed;
        for (const auto& entry : tool_bars) {
            if (entry.child_id == active_tool_bars && entry.element != nullptr) {
                listed.push_back(entry.element);
            }
        }
        for (const auto& entry : dock_widgets) {
            if (entry.child_id == active_dock_widgets && entry.element != nullptr) {
                listed.push_back(entry.element);
            }
        }
        return listed;
    }
};

QVX_QT_Collector::QVX_QT_Collector(QObject* parent, const char* name)
    : QObject(parent), impl_(std::make_unique<Impl>()) {
    setObjectName(QString::fromUtf8(name));
    impl_->main_window = qobject_cast<QVX_QT_MainWindow*>(parent);
}

QVX_QT_Collector::~QVX_QT_Collector() = default;

QVX_QT_Menu* QVX_QT_Collector::createMenu(const QString& title, QVX_QT_MainWindow* mainWindow, int childId, int menuId,
                                          const char* slot) {
    auto* menu = new QVX_QT_Menu(mainWindow, nullptr);
    addMenu(title, menu, childId, menuId);
    if (slot == nullptr && menuId >= 1 && menuId <= 16) {
        slot = about_to_show_slots[menuId - 1];
    }
    if (slot != nullptr && mainWindow != nullptr) {
        connect(menu, SIGNAL(aboutToShow()), mainWindow, slot);
    }
    return menu;
}

QVX_QT_Menu* QVX_QT_Collector::createMenu(QVX_QT_MainWindow* mainWindow, int childId, int menuId, const char* slot) {
    return createMenu(QString(), mainWindow, childId, menuId, slot);
}

void QVX_QT_Collector::addMenu(const QString& title, QVX_QT_Menu* menu, int childId, int menuId) {
    static const char* const default_titles[] = {
        QT_TR_NOOP("&File"),   QT_TR_NOOP("&Edit"),     QT_TR_NOOP("&View"),    QT_TR_NOOP("Unknown"),
        QT_TR_NOOP("E&xtras"), QT_TR_NOOP("&Quorvex"),  QT_TR_NOOP("&Windows"), QT_TR_NOOP("&Help"),
    };
    QString shown = title;
    if (shown.isEmpty()) {
        shown = tr(menuId >= 1 && menuId <= 8 ? default_titles[menuId - 1] : "Unknown");
    }
    impl_->menus.push_back({menu, shown, childId, menuId});
}

void QVX_QT_Collector::addMenu(QVX_QT_Menu* menu, int childId, int menuId) {
    addMenu(QString(), menu, childId, menuId);
}

void QVX_QT_Collector::addAsShortMenu(int childId, int menuId) {
    addMenu(getMenu(childId, menuId), 0, menuId);
}

QVX_QT_Menu* QVX_QT_Collector::getMenu(int childId, int menuId) {
    const MenuEntry* entry = impl_->find_menu(childId, menuId);
    return entry != nullptr ? entry->menu.data() : nullptr;
}

int QVX_QT_Collector::menuBarCount(int childId) const {
    return static_cast<int>(std::count_if(impl_->menus.begin(), impl_->menus.end(),
                                          [childId](const MenuEntry& entry) { return entry.child_id == childId; }));
}

int QVX_QT_Collector::toolBarCount(int childId) const {
    return static_cast<int>(std::count_if(impl_->tool_bars.begin(), impl_->tool_bars.end(),
                                          [childId](const auto& entry) { return entry.child_id == childId; }));
}

void QVX_QT_Collector::addToolBar(QVX_QT_ToolBar* toolBar, int childId, int flags) {
    impl_->tool_bars.push_back({toolBar, childId, flags, QString()});
}

void QVX_QT_Collector::addDockWidget(QVX_QT_DockWidget* dockWidget, int childId) {
    const int flags = dockWidget != nullptr && showing(dockWidget) ? showWithKind : 0;
    impl_->dock_widgets.push_back({dockWidget, childId, flags, QString()});
}

void QVX_QT_Collector::addStatusLabel(QWidget* label, int childId) {
    if (impl_->main_window == nullptr || label == nullptr) {
        return;
    }
    impl_->main_window->statusBar()->addPermanentWidget(label, 0);
    impl_->labels.push_back({label, childId});
    label->hide();
}

void QVX_QT_Collector::addAction(QVX_QT_Action* action, int childId) {
    if (action == nullptr || action->shortcut().isEmpty()) {
        return;
    }
    impl_->actions.push_back({action, childId});
}

void QVX_QT_Collector::showMenuBar(QVX_QT_MainWindow* mainWindow, int childId) {
    if (childId == impl_->active_menu_bar || mainWindow == nullptr) {
        return;
    }
    impl_->menu_bar_contents.clear();
    QMenuBar* bar = mainWindow->menuBar();
    bar->clear();
    for (const int menu_id : menu_bar_order) {
        const MenuEntry* entry = impl_->find_menu(childId, menu_id);
        if (entry == nullptr || entry->menu == nullptr) {
            continue;
        }
        entry->menu->setTitle(entry->title);
        bar->addMenu(entry->menu);
        impl_->menu_bar_contents.push_back(menu_id);
    }
    impl_->active_menu_bar = childId;
}

void QVX_QT_Collector::showMenuBarItem(QVX_QT_MainWindow* mainWindow, int childId, int menuId, bool show) {
    for (MenuEntry& entry : impl_->menus) {
        if (entry.child_id != childId || std::abs(entry.menu_id) != std::abs(menuId)) {
            continue;
        }
        if ((entry.menu_id > 0) == show) {
            return;
        }
        entry.menu_id = show ? std::abs(menuId) : -std::abs(menuId);
        // The menu bar stays the active kind's: a menu of no kind stands on every kind's, and one of a kind not
        // active waits for that kind.
        const int shown_kind = impl_->active_menu_bar >= 0 ? impl_->active_menu_bar : entry.child_id;
        impl_->active_menu_bar = -1;
        showMenuBar(mainWindow, shown_kind);
        return;
    }
}

void QVX_QT_Collector::showToolBars(int childId) {
    switch_elements(impl_->tool_bars, impl_->active_tool_bars, childId);
}

void QVX_QT_Collector::showDockWidgets(int childId) {
    switch_elements(impl_->dock_widgets, impl_->active_dock_widgets, childId);
}

void QVX_QT_Collector::activateActions(int childId) {
    if (childId == impl_->active_actions) {
        return;
    }
    for (ActionEntry& entry : impl_->actions) {
        if (entry.action == nullptr) {
            continue;
        }
        // Only what the collector disabled is given back: an action it leaves active keeps the state the program
        // gives it, also one of every kind and one of a kind left for no sub-window at all.
        const int own = entry.child_id;
        if (own != 0 && childId != 0 && own != childId) {
            if (!entry.held) {
                entry.enabled = entry.action->isEnabled();
                entry.held = true;
            }
            entry.action->setEnabled(false);
        } else if (entry.held) {
            entry.action->setEnabled(entry.enabled);
            entry.held = false;
        }
    }
    impl_->active_actions = childId;
}

void QVX_QT_Collector::activateStatusBar(int childId) {
    if (childId == impl_->active_status_bar || impl_->main_window == nullptr ||
        qobject_cast<QVX_QT_StatusBar*>(impl_->main_window->statusBar()) == nullptr) {
        return;
    }
    for (const LabelEntry& entry : impl_->labels) {
        if (entry.label != nullptr) {
            entry.label->setVisible(entry.child_id == childId);
        }
    }
    impl_->active_status_bar = childId;
}

int QVX_QT_Collector::getActiveToolBarId() const {
    return impl_->active_tool_bars;
}

int QVX_QT_Collector::getActiveMenuBarId() const {
    return impl_->active_menu_bar;
}

int QVX_QT_Collector::getActiveStatusBarId() const {
    return impl_->active_status_bar;
}

int QVX_QT_Collector::getActiveDockWidgetId() const {
    return impl_->active_dock_widgets;
}

int QVX_QT_Collector::insertToolBars(QVX_QT_Menu* menu) {
    if (menu == nullptr) {
        return 0;
    }
    int number = 0;
    const auto add_entry = [&](QWidget* element) {
        QVX_QT_Action* action = menu->addActionId(element->windowTitle(), ++number);
        action->setCheckable(true);
        action->setChecked(showing(element));
    };
    for (const auto& entry : impl_->tool_bars) {
        if (entry.child_id == impl_->active_tool_bars && entry.element != nullptr) {
            add_entry(entry.element);
        }
    }
    menu->addSeparator();
    for (const auto& entry : impl_->dock_widgets) {
        if (entry.child_id == impl_->active_dock_widgets && entry.element != nullptr) {
            add_entry(entry.element);
        }
    }
    if (number > 0) {
        // Each menu is connected once, however often it is refilled.
        connect(menu, SIGNAL(signalTriggeredId(int)), this, SLOT(slotViewToolBars(int)), Qt::UniqueConnection);
    }
    return number;
}

void QVX_QT_Collector::slotViewToolBars(int number) {
    const std::vector<QWidget*> listed = impl_->listed_elements();
    if (number < 1 || number > static_cast<int>(listed.size())) {
        return;
    }
    QWidget* element = listed[static_cast<std::size_t>(number - 1)];
    element->setVisible(!showing(element));
    if (auto* tool_bar = qobject_cast<QVX_QT_ToolBar*>(element)) {
        emit signalVisibilityToggled(tool_bar);
    } else if (auto* dock = qobject_cast<QVX_QT_DockWidget*>(element)) {
        emit signalVisibilityToggled(dock);
    }
}

void QVX_QT_Collector::changeToolBarLabels(bool on) {
    for (auto& entry : impl_->tool_bars) {
        // Switching on twice keeps the title; switching off leaves a title alone that was never replaced.
        if (entry.element == nullptr || entry.name_shown == on) {
            continue;
        }
        if (on) {
            entry.saved_title = entry.element->windowTitle();
            entry.element->setWindowTitle(entry.element->objectName());
        } else {
            entry.element->setWindowTitle(entry.saved_title);
        }
        entry.name_shown = on;
    }
}

void QVX_QT_Collector::disableGUI() {
    // Disabled again before enableGUI, a widget keeps the state it had before the first time: saved anew it would
    // stay disabled for good.
    const auto saved = [this](const QWidget* widget) {
        return std::any_of(impl_->saved_states.begin(), impl_->saved_states.end(),
                           [widget](const SavedState& state) { return state.widget == widget; });
    };
    for (const auto& entry : impl_->tool_bars) {
        if (entry.element == nullptr) {
            continue;
        }
        for (QObject* child : entry.element->children()) {
            if (child->isWidgetType()) {
                auto* widget = static_cast<QWidget*>(child);
                if (!saved(widget)) {
                    QAction* action = command_of(*entry.element, widget);
                    impl_->saved_states.push_back({widget, !widget->testAttribute(Qt::WA_ForceDisabled), action,
                                                   action == nullptr || action->isEnabled()});
                }
                widget->setEnabled(false);
            }
        }
    }
}

void QVX_QT_Collector::enableGUI() {
    for (const SavedState& saved : impl_->saved_states) {
        if (saved.widget != nullptr) {
            saved.widget->setEnabled(state_to_restore(saved));
        }
    }
    impl_->saved_states.clear();
}

bool QVX_QT_Collector::isEmpty() const {
    return impl_->tool_bars.empty() && impl_->menus.empty() && impl_->labels.empty() && impl_->dock_widgets.empty() &&
           impl_->actions.empty();
}
