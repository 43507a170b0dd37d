#pragma once
// The menu and tool-bar actions that all desktop programs of the suite share: file and print commands, the
// companion programs started on the current document, the database tools, the options, the help entries and
// the window commands. Actions are made by number on first request and reused; every one is routed to
// activate(number), which acts on the document of the main window.

#include <QObject>
#include <QString>
#include <memory>

class QVX_QT_Action;
class QVX_QT_ActionGroup;
class QVX_QT_Menu;
class QVX_QT_ToolBar;
class QWidget;

class QVX_T_QuorvexActions : public QObject {
    Q_OBJECT

  public:
    /// One row of the action table; a negative number puts the action into the window-action group too.
    struct ACTIONS {
        int number;
        int icon;  ///< -1 for none
        const char* text;
        const char* toolTip;
        const char* statusTip;
        int shortcut;  ///< a Qt key code, 0 for none
    };
    /// The table, ended by a row with number 0.
    static const ACTIONS actions[];

    /// Flags of newAction: 1 not connected, 2 no shortcut, 4 not registered with the main window's collector.
    enum ActionFlag { NotConnected = 1, NoShortcut = 2, NotCollected = 4 };

    /// The actions of a program whose main window (normally) is `parent`; `childId` goes with the shortcuts
    /// registered with its collector.
    explicit QVX_T_QuorvexActions(int childId = 0, QWidget* parent = nullptr, const char* name = nullptr);
    ~QVX_T_QuorvexActions() override;

    /// The action of the table number (made on the first request, the same one later); null for another.
    QVX_QT_Action* newAction(int number, int flags = 0);
    /// The action with a menu of the main system's and the sections' databases.
    QVX_QT_Action* flyoutAction(int number, int unused = 0);
    /// Fills a menu of kind 1 (file), 6 (programs and options), 7 (window) or 8 (help); false for other kinds
    /// and for a window menu without windows.
    bool addToMenu(QVX_QT_Menu* menu, int kind, int flags = 0);
    /// Adds the program actions that have been made, and follows the bar's orientation; true.
    bool addToQuorvexToolBar(QVX_QT_ToolBar* bar, int unused = 0);
    void addToExecutables(QVX_QT_Action* action);
    void addToMDIActions(QVX_QT_Action* action);
    QVX_QT_ActionGroup* getExecutables() const;
    QVX_QT_ActionGroup* getMDIActions() const;
    /// Whether the action of the table number has been made.
    bool isActionUsed(int number) const;

    /// Replaces "%1" in the texts; the program's file name in upper case when empty.
    void setAppName(const QString& name);
    /// The database of the commands; "." turns them off. Set at once by receivers of signalSetQdbName.
    void setQdbName(const QString& name);
    QString getQdbName() const;
    void setQdbIndex(int index);
    int getQdbIndex() const;
    void setChildId(int id);
    int getChildId() const;
    /// The steel-list mode leaves the documentation out of the help menu.
    void setKoltMode(bool on);

  signals:
    void signalOptionsChanged();
    void signalGlobalOptionsChanged();
    void signalProjectOptionsChanged();
    void signalUserOptionsChanged();
    /// Emitted before each database command; a receiver may call setQdbName.
    void signalSetQdbName();
    void signalSetQdbIndex();

  public slots:
    /// Carries out the action of the number for the current document; -n activates the n-th window, above
    /// 10000 the section (number - 10000) of the last section menu shown.
    void activate(int number);
    /// Enables the document and window actions when there is a document or a window.
    void updateGUI();
    void slotQuorvexToolBarOrientationChanged(Qt::Orientation orientation);
    void slotAboutToShowSectionQdb();

  private:
    struct Private;
    std::unique_ptr<Private> d;

    QVX_QT_Action* addActivatedAction(int number, QVX_QT_Menu* menu, QVX_QT_ToolBar* bar);
    bool checkQdbName(QString& name);
    void carryOut(int number, int section);
    void startOnDatabase(int number, int section);
    void windowCommand(int number);
    bool addFileMenu(QVX_QT_Menu* menu, int flags);
    bool addProgramMenu(QVX_QT_Menu* menu, int flags);
    bool addWindowMenu(QVX_QT_Menu* menu, int flags);
    bool addHelpMenu(QVX_QT_Menu* menu);
    QString document() const;
};

/// A tool bar "Help Toolbar" under the parent with the tutorials, portal, support and remote-support actions,
/// and the start page's action when the parent is a main window with one.
QVX_QT_ToolBar* qvx_t_getHelpToolbar(QWidget* parent, QVX_T_QuorvexActions* actions);
