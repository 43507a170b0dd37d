#pragma once
// The application object of a desktop program, and of a console tool.

#include <qvx/qt/application_interface.h>
#include <qvx/qt/single_application.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QWidget>
#include <memory>

class QVX_QT_Action;
class QVX_QT_Printer;
class QVX_QT_MainWindow;
class QVX_QT_Menu;

/// Every desktop program builds one. It runs as one instance per program or per document when its flags
/// ask for it, keeps the program's settings, maps the keypad's decimal key to "." while
/// getMapKommaToPunkt() is on, and reports the chords Ctrl+Alt+Home and Ctrl+Alt+End. The numeric format of
/// the C library stays the "C" locale's, whatever the user's locale.
class QVX_QT_Application : public QtSingleApplication,
                           public QAbstractNativeEventFilter,
                           public QVX_QT_ApplicationInterface {
    Q_OBJECT

  public:
    QVX_QT_Application(const QString& programName, int& argc, char** argv, int flags);
    /// Never filters native events, so a derived application's nativeEventFilter is not called. Without
    /// `full` it also leaves the window icon, the keypad mapping, the experimental style and the test
    /// attribute alone.
    QVX_QT_Application(const QString& programName, int& argc, char** argv, bool full, int flags);
    ~QVX_QT_Application() override;

    /// Whether this process is to go on running. With one instance per program (flag 0x100) a later start
    /// hands its command line and folder to the running instance and is told to end; with one instance per
    /// document (0x200) a start whose file another instance of the program shows brings that one to the
    /// front and ends. The switch "-nosingle" always runs on its own.
    bool isFirstInstance(int timeout = 5000);
    /// The top-level window of another process of the program `programBaseName` that shows `filePath`: the file
    /// it recorded (see setShownFile) where it did and `filePath` leads to a file, else the path in its title; 0
    /// when there is none (always without a window manager).
    static WId findWindow(const QString& programBaseName, const QString& filePath);
    /// findWindow, and the window found brought to the front.
    static WId findAndactivateWindow(const QString& programBaseName, const QString& filePath);
    /// Records on the top-level window of `window` the file that `path` leads to now (its device, inode and birth
    /// time, and its path without links), to be called where the window reads its document. findWindow then judges
    /// that window by the file alone: a later start naming it under any name, or a file renamed into its place, is
    /// handed to it; one naming another file that the window's path has come to lead to since is not. Without a file at
    /// `path` the record is withdrawn and the title decides again.
    static void setShownFile(QWidget* window, const QString& path);

    bool notify(QObject* receiver, QEvent* event) override;
    /// A hook for derived applications; answers false.
    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;

    static QWidget* mainWidget();
    static void setMainWidget(QWidget* widget);
    /// The main widget when it is a main window, else null.
    static QVX_QT_MainWindow* mainWindow();

    static bool getMapKommaToPunkt();
    static void setMapKommaToPunkt(bool on);
    /// Stores the mapping for all programs ("Konfiguration/DezimalPoint" of General).
    static void saveMapKommaToPunkt();

    /// The interface's operations, announcing a change with signalRecentFileListChanged.
    bool addToRecentFileList(const QString& path);
    bool removeFromRecentFileList(const QString& path);
    /// Adds the first 8 recent files to `menu` as "&1 <path>", ... (only the file name for those in the
    /// folder of the main window's document); choosing one opens it. False, adding nothing, without a main
    /// window or recent files.
    bool addRecentFilesToMenu(QVX_QT_Menu* menu);

    /// The program's one printer, made and restored from the settings on the first request; it is saved
    /// when the application ends.
    QVX_QT_Printer* getPrinter();
    /// With a printer present, true. Otherwise makes the printer (high resolution, full page) and answers
    /// whether its settings could be restored.
    bool restorePrinter();
    /// False without a printer.
    bool savePrinter();
    /// Emits signalPrinterChanged when a printer exists.
    void emitPrinterChanged();
    /// The full print preview shown now, or null.
    QWidget* activePrintPreview() const;
    void setActivePrintPreview(QWidget* preview);
    /// New actions owned by `parent`: "&Print..." (Ctrl+P), "Print Pre&view" (Ctrl+Shift+P) and "Printer
    /// Set&up...". The owner connects them; the set-up action opens nothing by itself.
    static QVX_QT_Action* newPrintAction(QObject* parent, const char* name);
    static QVX_QT_Action* newPrintPreviewAction(QObject* parent, const char* name);
    static QVX_QT_Action* newPrinterSetupAction(QObject* parent, const char* name);

  public slots:
    /// Opens the recent file at `index` in the main window; one that no longer exists may be taken off the
    /// list.
    void slotOpenRecentFile(int index);

  signals:
    void signalCtrlAltHome();
    void signalCtrlAltEnd();
    void signalPrinterChanged();
    void signalRecentFileListChanged();

  private:
    void start(const QString& programName, bool full);

    struct Printing;
    struct PrintingDeleter {
        void operator()(Printing* printing) const;
    };
    std::unique_ptr<Printing, PrintingDeleter> printing_;
};

/// The application object of a console tool: no settings, no single instance.
class QVX_QT_CoreApplication : public QCoreApplication, public QVX_QT_ApplicationInterface {
    Q_OBJECT

  public:
    QVX_QT_CoreApplication(const QString& programName, int& argc, char** argv);
};

/// Registers the function that makes a parent widget when a dialog has none (see resolveParentWidget).
void qvx_qt_setFctMainWidget(QWidget* (*provider)(bool create));

/// The parent of a dialog: null when `create` is false; else `parent` when given; else the active window;
/// else the registered provider's widget, which the caller then owns (`owns_result` is set) and deletes
/// with deleteLater.
QWidget* resolveParentWidget(bool create, bool& owns_result, QWidget* parent);
