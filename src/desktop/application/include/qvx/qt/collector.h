#pragma once
// The menus, tool bars, dock widgets, status labels and shortcut actions of a main window, each kept under
// the child id (the kind of sub-window) it belongs to, and switched over when another kind becomes active.
// Child id 0 stands for "no sub-window"; its menus also serve the kinds that have none of their own.

#include <QObject>
#include <memory>

class QMainWindow;
class QVX_QT_Action;
class QVX_QT_DockWidget;
class QVX_QT_MainWindow;
class QVX_QT_Menu;
class QVX_QT_ToolBar;

/// Menu ids: 1 File, 2 Edit, 3 View, 4 Special, 5 Extras, 6 the maker's menu, 7 Windows, 8 Help, 9 to 16
/// the extended menus. The menu bar shows them in the order File, Edit, View, Special, the extended ones,
/// Extras, the maker's, Windows, Help.
class QVX_QT_Collector : public QObject {
    Q_OBJECT

  public:
    /// Flags of tool bars and dock widgets: shown when their kind becomes active (kept by the collector),
    /// and two that leave the element alone.
    enum Flags { showWithKind = 1, notManaged = 2, notManagedEither = 4 };

    explicit QVX_QT_Collector(QObject* parent = nullptr, const char* name = nullptr);
    ~QVX_QT_Collector() override;

    /// A menu of the main window, registered under the ids, whose aboutToShow calls `slot` of the main
    /// window, or the main window's about-to-show slot of `menuId` when `slot` is null.
    QVX_QT_Menu* createMenu(const QString& title, QVX_QT_MainWindow* mainWindow, int childId, int menuId,
                            const char* slot = nullptr);
    QVX_QT_Menu* createMenu(QVX_QT_MainWindow* mainWindow, int childId, int menuId, const char* slot = nullptr);
    /// Registers `menu`; an empty title stands for the default title of the menu id ("&File", ...).
    void addMenu(const QString& title, QVX_QT_Menu* menu, int childId, int menuId);
    void addMenu(QVX_QT_Menu* menu, int childId, int menuId);
    /// Registers the menu of (childId, menuId) once more under child id 0.
    void addAsShortMenu(int childId, int menuId);
    /// The menu of exactly these ids, else that of child id 0; null when neither is registered or shown.
    QVX_QT_Menu* getMenu(int childId, int menuId);
    int menuBarCount(int childId) const;
    int toolBarCount(int childId) const;

    void addToolBar(QVX_QT_ToolBar* toolBar, int childId, int flags);
    /// Shown with its kind when it is visible now.
    void addDockWidget(QVX_QT_DockWidget* dockWidget, int childId);
    /// Puts the label into the main window's status bar, hidden until its kind is active.
    void addStatusLabel(QWidget* label, int childId);
    /// Only actions with a shortcut are kept: those of inactive kinds are disabled so they cannot fire.
    void addAction(QVX_QT_Action* action, int childId);

    /// Each of these switches to `childId` unless it is active already.
    void showMenuBar(QVX_QT_MainWindow* mainWindow, int childId);
    /// Takes the menu of the ids off the menu bar or puts it back in its place; the menu bar stays that of the
    /// active kind.
    void showMenuBarItem(QVX_QT_MainWindow* mainWindow, int childId, int menuId, bool show);
    /// Hides the elements of other kinds and shows those of `childId` that were showing when it was left;
    /// one that the user closed stays closed.
    void showToolBars(int childId);
    void showDockWidgets(int childId);
    void activateActions(int childId);
    /// Only with the library's status bar installed.
    void activateStatusBar(int childId);

    int getActiveToolBarId() const;
    int getActiveMenuBarId() const;
    int getActiveStatusBarId() const;
    int getActiveDockWidgetId() const;

    /// Adds a checked entry for each tool bar and then, behind a separator, each dock widget of the active
    /// kind, numbered from 1; choosing one shows or hides it. Answers the number of entries added.
    int insertToolBars(QVX_QT_Menu* menu);

    /// Shows each tool bar's object name as its title (true), or its own title again (false).
    void changeToolBarLabels(bool on);
    /// Disables every widget on the tool bars, remembering its state; enableGUI puts the states back, those from
    /// before the first disableGUI where it was called more than once.
    void disableGUI();
    void enableGUI();
    bool isEmpty() const;

  signals:
    void signalVisibilityToggled(QVX_QT_ToolBar* tooBar);
    void signalVisibilityToggled(QVX_QT_DockWidget* dockWidget);

  protected slots:
    void slotViewToolBars(int number);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
