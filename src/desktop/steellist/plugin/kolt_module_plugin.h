#pragma once
// The steel-list module's plug-in object, through which the report browser and its host program reach the
// module. Opening, closing and reloading steel lists, the module start-up and the commands come with the
// steel-list document; until then those operations answer false.

#include <QString>

#include "pgrview/kolt_plugin.h"

class KOLT_ModulePlugin : public KOLT_Plugin {
    Q_OBJECT

  public:
    /// A new plug-in, which becomes the module globals' plug-in.
    static KOLT_ModulePlugin* create();
    ~KOLT_ModulePlugin() override;

    bool initialize(const QString& commandLine) override;
    /// Puts back the numeric locale that the start-up replaced; true.
    bool terminate() override;
    bool openFile(const QString& file) override;
    bool closeFile(const QString& file) override;
    /// A file name that is not null becomes the current file; true.
    bool activateFile(const QString& file) override;
    /// Whether the file's extension is "klt", "mdb" or "sum", in any case.
    bool isOwnFile(const QString& file) override;
    QVX_QT_ToolBar* createToolBar(QWidget* mainWindow) override;
    bool addToMenu(QWidget* menu, int number, int flags) override;
    bool reloadFile(const QString& file) override;

    const QString& currentFile() const { return currentFile_; }

  private:
    KOLT_ModulePlugin() = default;

    QString currentFile_;
};
