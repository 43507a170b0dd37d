#pragma once
// Task plug-ins: the base that every task plug-in derives from, the block of values that travels with each call,
// and the loader that turns a plug-in identifier ("name::library") into a plug-in object
// (docs/project-file.md).

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "qvx/h/tasks.h"

class QMdiArea;
class QVX_T_Liste;
class QVX_H_QDBDoc;
class QVX_H_ProjectFile;
class QVX_H_ProjectTask;

/// What a host hands to a plug-in with every call. The host fills it and keeps it; a plug-in reads it and may
/// set the icon, the generated input and the window it opened.
class QVX_H_PluginParameter {
  public:
    QVX_H_PluginParameter() { init(); }

    QVX_H_QDBDoc* qdbDoc;            ///< the task's QDB
    QVX_H_ProjectTask* task;         ///< the task called for
    QVX_H_ProjectFile* projectFile;  ///< the project that holds the task
    QWidget* parent;                 ///< parent of every dialog and message box a plug-in opens
    QMdiArea* mdiArea;               ///< where a plug-in places a window it opens
    QVX_T_Liste* input;              ///< the task's generated input lines; may be null
    const QPixmap* icon;             ///< set by the icon calls to the plug-in's icon
    QVX_H_QDBDoc* variablesDoc;      ///< the database that the variables editor works on
    QPointer<QWidget> window;        ///< the window a plug-in opened, found again by a later call

  private:
    /// Empties every member.
    void init();
};

/// The base of every task plug-in. A host sends numbered calls to `function` and reads numbered answers.
class QVX_H_Plugin : public QObject {
    Q_OBJECT

  public:
    /// The call codes.
    enum SupportedFunctions {
        GetIcon = 1,           ///< leave the icon's address in the parameter block
        Execute = 2,           ///< carry out the task
        Query = 4,             ///< a host call without work of its own here
        Properties = 7,        ///< edit the task's properties
        AfterExecute = 8,      ///< take over what the task's execution changed
        Notify = 16,           ///< a host call without work of its own here
        GetTreeIcon = 19,      ///< as GetIcon
        PossibleActions = 101  ///< the mask of `PossibleAction` bits the task allows
    };

    /// Answers of calls and of the plug-in dialogs: the low byte is the answer proper, bits 8 to 15 are flags
    /// that `cleanedReturnVal` strips.
    enum ReturnVal {
        NothingDone = 0,
        Accepted = 1,
        Rejected = 2,
        AcceptedAndProcess = 8,  ///< accepted with "Process immediately"
        FlagBits = 0xFF00
    };

    /// The bits of the answer to `PossibleActions`.
    enum PossibleAction {
        Move = 0x1,
        Copy = 0x2,
        Delete = 0x4,
        NewSubitems = 0x8,
        FillDatfileMaybe = 0x20,
        FillDatfileImmediately = 0x40,
        UserDefinedDatfile = 0x80,
        GenerateNoDatfile = 0x100,
        UncriticalCalculation = 0x200,
        FillDatfileLater = 0x400,
        AlwaysGreen = 0x1000,
        NoStateInfo = 0x2000
    };

    /// What `emitSignal` emits.
    enum PluginSignal { ModifiedXml = 1, ModifiedQdb = 2, CheckShadow = 3, ExecuteTask = 4 };

    /// A plug-in with the icon of the task kind.
    explicit QVX_H_Plugin(QVX_H_Task kind);
    /// A plug-in without icon.
    QVX_H_Plugin();
    ~QVX_H_Plugin() override;

    /// One call of the host. The base answers: 1 for codes 1 and 19 (leaving the icon's address in
    /// `parameter`), 4, 8 and 16; 0 for 2; for 7 the task's properties dialog, which renames the task and
    /// answers 1 when accepted, else 2 (0 without a task); the mask Move | Copy | Delete for 101; 0 for any
    /// other code.
    virtual int function(SupportedFunctions code, QVX_H_PluginParameter* parameter);

    const QPixmap& icon() const;

    /// Emits the signal of `which`; nothing for any other value.
    void emitSignal(PluginSignal which);

    /// `answer` without the flags of bits 8 to 15.
    static int cleanedReturnVal(int answer);

  signals:
    void signalModifiedXml();
    void signalModifiedQdb();
    void signalCheckShadow();
    void signalExecute();

  private:
    QPixmap icon_;
};

/// The factory that every plug-in library exports under this name, with C linkage: a new plug-in for `name`, or
/// null for a name the library does not know. This library's own serves its built-in plug-ins.
extern "C" QVX_H_Plugin* QVX_H_PluginFactory(const QString& name);
using QVX_H_PluginFactoryFunction = decltype(&QVX_H_PluginFactory);

/// A new plug-in for the identifier "name::library" (or "library", for a plug-in of the library's own name),
/// which belongs to the caller; null when the library or the plug-in is missing, which is reported by a message.
/// A library is looked for once: as "lib", its base name, the release series and "_x64.so", in this library's
/// folder first, then in the loader's usual places. It stays loaded.
QVX_H_Plugin* LoadPlugin(const QString& identifier);
