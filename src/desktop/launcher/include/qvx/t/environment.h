#pragma once
// The program environment of the desktop programs: where the installation's files are, the project folder,
// the environment variables, and the start of programs from an argument list, never through a shell.
//
// The search path is the user's settings folder ($XDG_CONFIG_HOME/Quorvex/<year>), the program folder and its
// data/ folder, in this order. A program named with ".exe" is looked for without it, and a suite program in
// the program folder under its name and under "<name>_<series>_x64".

#include <QString>
#include <QStringList>
#include <QtGlobal>

class QVX_QT_Process;
class QVX_T_String;

class QVX_T_Quorvex {
  public:
    QVX_T_Quorvex();
    QVX_T_Quorvex(const QVX_T_Quorvex&) = delete;
    QVX_T_Quorvex& operator=(const QVX_T_Quorvex&) = delete;
    /// Leaves the programs started by Execute running.
    ~QVX_T_Quorvex();

    /// The search path, its folders joined with ";".
    QString GetSearchPath() const;
    QStringList searchFolders() const;
    /// The user's own settings folder, the first of the search path; empty when the system names none.
    QString userSettingsFolder() const;
    /// The folder of the running program.
    QString GetProgramPath() const;

    /// The project folder of the program; empty until the program sets one.
    const QString& getProjectFolder() const { return project_folder_; }
    void setProjectFolder(const QString& folder);

    /// Looks for the file (first in the current folder with `currentFirst`), in the program folder
    /// (`programPath`) or along the search path; when found, `name` becomes the full name and the answer true.
    /// An absolute name is found when it exists.
    bool SearchFile(QString& name, bool programPath, bool currentFirst) const;
    /// Looks for a help file along the search path: the name with "_<language>" in front of its extension
    /// (".pdf" when it has none), then without. A language below 0 is the general one. 1 when found, with
    /// `name` the full name; else 0.
    int SearchHlpFile(QString& name, int language) const;

    /// Starts the program with the arguments and leaves it running: found as above in the program folder,
    /// else (for a bare name) along PATH, in `workingFolder` (the current one when empty). The process id, or 0
    /// when it could not be started.
    qint64 Execute(const QString& program, const QStringList& arguments, const QString& workingFolder = QString());
    /// Starts the program, found as by Execute, and waits up to 30 s for the start. The process, which the
    /// caller owns, or null for an empty name, a program that is not found or a start that fails.
    QVX_QT_Process* ExecuteProcess(const QString& program, const QStringList& arguments) const;
    /// The full name of the program as Execute would start it; empty when there is none.
    QString findProgram(const QString& program) const;

    /// Whether a program started by Execute still runs; false for any other id.
    bool isRunning(qint64 processId);
    /// Asks a program started by Execute to end (SIGTERM); false for 0, another id or a program that ended.
    bool closeProcess(qint64 processId);

    /// The language of printed output: the general UI language (1 English, 0 German).
    int GetAusgabeSprache() const;

  private:
    struct Children;
    QString project_folder_;
    Children* children_;
};

/// The process's environment object, made on first use.
QVX_T_Quorvex* GetQuorvex();

/// The value of the environment variable into `buffer` of `size` units (at most size - 1 and the terminator):
/// 0 when it is not set, 6 when the value holds a ";" (a folder list), else 1.
int GetQuorvexEnv(const QString& name, unsigned short* buffer, int size);
int GetQuorvexEnv(const QString& name, QString& value);
/// The host name.
void getComputerName(QVX_T_String& name);
/// The command interpreter: $SHELL, else "/bin/sh".
QString getExeCmd();

/// Whether a program started through the environment still runs; false for 0 or an id it did not start.
bool IsRunning(qint64 processId);
/// Asks a program started through the environment to end; false for 0.
bool CloseProcess(qint64 processId);
