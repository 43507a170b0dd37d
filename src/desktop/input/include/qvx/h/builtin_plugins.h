#pragma once
// The task plug-ins that this library serves itself, through its own factory: the interactive graphic, the help
// line, the variables editor, the table self test, the quality-assurance buttons and withdrawn tasks.

#include <qvx/qt/taken_lock.h>

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>
#include <string>

#include "qvx/h/plugin.h"

/// The interactive graphic: hands the task's input to the graphics program (code 2) and takes the user's
/// changes back once it has ended (code 8). The host sends code 8 to the object that handled code 2.
class VelmoraPlugin : public QVX_H_Plugin {
  public:
    VelmoraPlugin();
    ~VelmoraPlugin() override;
    int function(SupportedFunctions code, QVX_H_PluginParameter* parameter) override;

  private:
    int execute(QVX_H_PluginParameter* parameter);
    int takeOverChanges(QVX_H_PluginParameter* parameter);
    bool programHasEnded();
    /// Notes the time and the contents of the file handed over, as `changedSinceSeen` compares them.
    void seeFile();
    /// Whether the file handed over was written since it was last seen: its time or what it holds differs.
    bool changedSinceSeen() const;

    qint64 processId_ = 0;                  ///< the running graphics program, 0 for none
    QDateTime fileTime_;                    ///< when the file handed over was written, as last seen
    std::optional<std::string> fileBytes_;  ///< what it held then, empty where it could not be read
    QString fileName_;                      ///< the file handed over
    /// Held from the hand-over until its changes are taken over, so that no other host hands the file over again.
    std::unique_ptr<QVX_QT_TakenLock> handOverLock_;
};

/// The help-line dialog on the project's input file.
class HelplinePlugin : public QVX_H_Plugin {
  public:
    HelplinePlugin();
    int function(SupportedFunctions code, QVX_H_PluginParameter* parameter) override;
};

/// The variables editor on the variables database of the parameter block.
class VariablesPlugin : public QVX_H_Plugin {
  public:
    VariablesPlugin();
    int function(SupportedFunctions code, QVX_H_PluginParameter* parameter) override;
};

/// Runs the table widget self test into "QvxHlibUnitTest.log" in the temporary folder (TEMP when it is set). Where
/// another user has a file or link under that name in a folder others may write to, it stays untouched and the log
/// goes to a new owner-only file beside it ("QvxHlibUnitTest-1a2B3c.log"), which a warning names.
class HlibUnitTestPlugin : public QVX_H_Plugin {
  public:
    HlibUnitTestPlugin();
    int function(SupportedFunctions code, QVX_H_PluginParameter* parameter) override;
};

/// Stands in for tasks whose plug-in was withdrawn; it answers the defaults.
class ObsoletePlugin : public QVX_H_Plugin {
  public:
    ObsoletePlugin();
};

/// The quality-assurance task: a dialog of buttons, each running a test plug-in.
class QaPlugin : public QVX_H_Plugin {
  public:
    QaPlugin();
    int function(SupportedFunctions code, QVX_H_PluginParameter* parameter) override;
};
