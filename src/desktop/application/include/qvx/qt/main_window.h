#pragma once
// The main window of the suite's document programs: the document area with its sub-windows, the
// multiplexer and the collector that switch connections, menus, tool bars and actions to the active kind of
// sub-window, the status bar with a progress bar, and an optional start page in place of the document area.
// It keeps its geometry and tool-bar layout in the program's settings, opens files dropped on it or named
// by a later start of the program, and lets the active view fill each menu as it opens.

#include <QMainWindow>
#include <memory>

class QMdiSubWindow;
class QVX_QT_Collector;
class QVX_QT_CommandLine;
class QVX_QT_MdiArea;
class QVX_QT_MdiSubWindow;
class QVX_QT_Multiplexer;
class QVX_QT_ProgressBar;
class QVX_QT_StartUp;
class QVX_QT_StatusBar;
class QVX_QT_TaskBar;

/// Programs derive their main window from it; the first one made is the application's main widget.
class QVX_QT_MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    /// What the window's display scale changed to.
    struct DpiEventInfo {
        double scale = 1.0;
        int icon_size = 16;
    };

    explicit QVX_QT_MainWindow(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    /// Stores the default geometry when none is stored yet.
    ~QVX_QT_MainWindow() override;

    /// The active sub-window, null when there is none or it is of another class.
    QVX_QT_MdiSubWindow* getActiveSubWindow() const;
    QVX_QT_Collector* getCollector();
    QVX_QT_Multiplexer* getMultiplexer();
    /// The bar of task buttons along the bottom ("taskbar"), made on first use.
    QVX_QT_TaskBar* getTaskBar();
    /// The process's command line, read on first use, or the one a later start handed over last.
    QVX_QT_CommandLine* getCommandLine();
    /// The area bound with setMdiArea, else the first child that is one.
    QVX_QT_MdiArea* getMdiArea();
    void setMdiArea(QVX_QT_MdiArea* area);
    /// The status bar, null when another kind was installed.
    QVX_QT_StatusBar* getStatusBar() const;
    /// Puts a hidden progress bar first into the status bar's permanent part, once.
    void addProgressBar(const char* name);
    QVX_QT_ProgressBar* getProgressBar();

    /// A start page is set before setCentralWidget, which then stacks the two (see slotActivateStartUp).
    void setStartUpWidget(QVX_QT_StartUp* startPage);
    QVX_QT_StartUp* getStartUp() const;
    void setCentralWidget(QWidget* widget);
    /// Takes precedence over the name derived from the title.
    void setFileName(const QString& fileName);
    /// Sets every window's icon of the application.
    void setWindowIcon(const QIcon& icon);
    /// Handed to each view: 2 in the program of application id 1, else 1.
    int getSupportFlag() const;
    void setSupportFlag(int flag);

    /// The stored geometry and tool bars; false when none was stored. Damaged tool bars and docks are left as they are.
    bool restoreGeometry();
    /// The same, or the given rectangle when nothing is stored; false when the rectangle lies on no screen.
    bool restoreGeometry(int x, int y, int w, int h);
    void saveGeometry();
    /// Stores the geometry and tool bars as defaults, unless defaults are stored already.
    void saveGeometryDefault();

    /// The sub-window of `fileName` (of kind `childId`, any kind for 0), activated; null when it is not open. A
    /// document counts whose name compares equal, or whose file is the same existing file reached through a link.
    /// Derived windows open the file when it is not shown yet.
    virtual QWidget* openFile(const QString& fileName, int childId);
    /// The name set, else the active sub-window's, else the one in the title.
    virtual QString getFileName();
    /// Keeps the title as "<base title> - <sub-window title>"; null takes the sub-window part off.
    virtual void addSubWindowTitle(QVX_QT_MdiSubWindow* sub);
    /// Places the sub-window in the area and lets its view register its menus and actions.
    virtual void addSubWindow(QVX_QT_MdiSubWindow* sub);

    /// Qt's menu of the tool bars and docks, with the status bar and "Restore default" (the default tool bars).
    QMenu* createPopupMenu() override;

    /// The display scale of the screen showing `widget` (the "scale" switch when it is a scale icons can follow:
    /// a positive number, not so large that icons outgrow any widget), 1.0 without one.
    static double displayScale(const QWidget* widget);

  signals:
    void dpiChanged(QVX_QT_MainWindow::DpiEventInfo info);

  public slots:
    /// Opens the first file of a command line that a later start of the program handed over.
    virtual void handleMessage(const QString& message);
    virtual void slotFileClose();
    virtual void slotFileCloseAll();
    virtual void slotFileSaveAll();
    /// Switches menus, tool bars, actions and status labels to the active kind of sub-window.
    virtual void updateGUI();
    /// Lets the active view refill the menu of `menuId` as it opens.
    virtual void menuAboutToShow(int menuId);
    virtual void fileMenuAboutToShow();
    virtual void editMenuAboutToShow();
    virtual void viewMenuAboutToShow();
    virtual void specialMenuAboutToShow();
    virtual void extrasMenuAboutToShow();
    virtual void quorvexMenuAboutToShow();
    virtual void windowsMenuAboutToShow();
    virtual void helpMenuAboutToShow();
    virtual void extended1MenuAboutToShow();
    virtual void extended2MenuAboutToShow();
    virtual void extended3MenuAboutToShow();
    virtual void extended4MenuAboutToShow();
    virtual void extended5MenuAboutToShow();
    virtual void extended6MenuAboutToShow();
    virtual void extended7MenuAboutToShow();
    virtual void extended8MenuAboutToShow();
    /// The default tool bars, and the status bar shown.
    void slotRestoreToolbars();
    void slotActivateStartUp();
    void slotActivateMdiArea();

  protected slots:
    void slotSubWindowActivated(QMdiSubWindow* w);
    /// Ctrl+Alt+Home: a centred window of the minimum size, the stored geometry forgotten.
    void slotCtrlAltHome();
    /// Ctrl+Alt+End: the default geometry and tool bars.
    void slotCtrlShiftHome();

  protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;

    bool isActiveMainWidget() const;
    void restoreShowStatus();
    void onDpiChanged(const DpiEventInfo& info);
    void checkDisplayScale();
};

Q_DECLARE_METATYPE(QVX_QT_MainWindow::DpiEventInfo)
