#pragma once
// The steel-list module's plug-in object, through which the report browser and its host program reach the
// module: start-up and end, opening, closing and reloading files, the tool bar and menu entries of the four
// commands.

#include <QString>
#include <array>

#include "pgrview/kolt_plugin.h"

class QMdiSubWindow;
class QVX_QT_Action;

class KOLT_ModulePlugin : public KOLT_Plugin {
    Q_OBJECT

  public:
    /// The command codes of the actions.
    enum Command { settingsCommand = 7, summaryFileCommand = 8, differenceFileCommand = 9, batchCommand = 11 };

    /// A new plug-in, which becomes the module globals' plug-in.
    static KOLT_ModulePlugin* create();
    ~KOLT_ModulePlugin() override;

    /// Starts the module from the host's command line; false when the line's work is done or the start failed.
    bool initialize(const QString& commandLine) override;
    /// Closes every open document and puts back the numeric locale that the start-up replaced; true.
    bool terminate() override;
    /// Opens the steel list, unless its document is open already; true when it is open.
    bool openFile(const QString& file) override;
    /// Closes the document of the file; false when there is none.
    bool closeFile(const QString& file) override;
    /// A file name that is not null becomes the current file; true.
    bool activateFile(const QString& file) override;
    /// Whether the file's extension is "klt", "mdb" or "sum", in any case.
    bool isOwnFile(const QString& file) override;
    QVX_QT_ToolBar* createToolBar(QWidget* mainWindow) override;
    bool addToMenu(QWidget* menu, int number, int flags) override;
    /// Closes the report's document and opens its steel list again under the report's name.
    bool reloadFile(const QString& file) override;

    /// Runs command `code` on the document of `file`; true when the browser should read the report again.
    bool runCommand(int code, QString& file);
    /// Has the browser read the current report again without asking.
    void forceReload();

    const QString& currentFile() const { return currentFile_; }

  public slots:
    void slot_Button8();
    void slot_Button9();
    void slot_Button10();
    void slot_Button11();
    void slot_windowChanged(QMdiSubWindow* window);

  private:
    KOLT_ModulePlugin() = default;
    void createCommandActions();
    void runButton(int code);
    bool openDocument(const QString& file);
    /// Asks for a new summary file, arranges it in the summary-file dialog and opens its project total;
    /// `file` becomes the chosen path. True when the total is open.
    bool runSummaryFileCommand(QString& file);

    QString currentFile_;
    QVX_QT_Action* reloadAction_ = nullptr;
    QVX_QT_Action* forceReloadAction_ = nullptr;
    std::array<QVX_QT_Action*, 4> commandActions_{};
};
