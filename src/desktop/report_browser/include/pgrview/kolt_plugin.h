#pragma once
// The plug-in base through which the report browser hosts the steel-list module, and the loading of that
// module. The module is a library in the program's folder that exports `kolt_get_plugin`, a function without
// arguments that returns its plug-in object; the browser keeps the object for the rest of the run.

#include <QObject>
#include <QString>

class QVX_QT_ToolBar;
class QWidget;

/// The steel-list module's file, looked for in the program's folder.
inline constexpr char steelListModuleFile[] = "libkolt" QVX_RELEASE_SERIES_TEXT "_x64.so";
/// The module's exported factory.
inline constexpr char steelListFactory[] = "kolt_get_plugin";

class KOLT_Plugin : public QObject {
  public:
    KOLT_Plugin();
    ~KOLT_Plugin() override;

    /// Starts the module from a command line; false when it cannot.
    virtual bool initialize(const QString& commandLine) = 0;
    /// Closes all its documents.
    virtual bool terminate() = 0;
    /// Opens a steel list and makes it current.
    virtual bool openFile(const QString& file) = 0;
    /// Closes the document of a file (a report's, when the browser closes one).
    virtual bool closeFile(const QString& file) = 0;
    /// Makes the document of a file current.
    virtual bool activateFile(const QString& file) = 0;
    /// Whether the file is of the module's kinds.
    virtual bool isOwnFile(const QString& file) = 0;
    virtual QVX_QT_ToolBar* createToolBar(QWidget* mainWindow) = 0;
    /// Adds the module's actions to main-window menu `number`; false when it added none.
    virtual bool addToMenu(QWidget* menu, int number, int flags) = 0;
    /// Closes and reopens the steel list that belongs to a report.
    virtual bool reloadFile(const QString& file) = 0;
};

using KoltPluginFactory = KOLT_Plugin* (*)();

/// Loads the module from `fileName` and keeps its plug-in as `PgrView::koltPlugin`; an empty name changes
/// nothing. A module that cannot be loaded is reported and gives null; one without the factory gives null.
KOLT_Plugin* getPgrKoltPlugin(const QString& fileName);
/// The module's path in the program's folder.
QString steelListModulePath();
/// Loads the module from there when the command line has the switch "kolt"; null otherwise.
KOLT_Plugin* getPgrKoltPlugin();
