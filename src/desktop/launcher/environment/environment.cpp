/*
 * Finds the folders, files and programs of the installation and starts, watches and ends child
 * processes. File searches go through first_existing, which tries every name in one folder before
 * it turns to the next, so the order of searchFolders decides which copy wins. findProgram
 * resolves the program for both Execute, whose children are known by their id, and ExecuteProcess,
 * which hands out a process object. IsRunning and CloseProcess work on the one object GetQuorvex
 * returns, so they share its children.
 */
#include <qvx/t/environment.h>

#include <qvx/t/string.h>

#include "platform/child_processes.h"

#include <qvx/qt/application_interface.h>
#include <qvx/qt/process.h>
#include <qvx/qt/wide_string.h>

#include <qvx/os/paths.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <QStandardPaths>

namespace {

// How long ExecuteProcess waits for a program to start.
constexpr int process_start_timeout_ms = 30000;

const QString program_suffix = QStringLiteral("_" QVX_RELEASE_SERIES_TEXT "_x64");

// Qt knows the program's folder only once an application object exists; before that the operating
// system's path to the executable is used.
QString program_folder() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QString::fromStdString(qvx::os::executable_path().parent_path().string());
}

// Empty where no home folder is known: the search path then goes without it.
QString user_settings_folder() {
    try {
        return QString::fromStdString(qvx::os::settings_folder().string()) +
               QStringLiteral("/Quorvex/" QVX_RELEASE_YEAR_TEXT);
    } catch (const std::exception&) {
        return {};
    }
}

QString without_exe(const QString& program) {
    return program.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive) ? program.chopped(4) : program;
}

// The full name of the first of `names` that exists as a file in one of `folders`.
QString first_existing(const QStringList& folders, const QStringList& names) {
    for (const QString& folder : folders)
        for (const QString& name : names) {
            const QFileInfo candidate(QDir(folder), name);
            if (candidate.isFile()) return candidate.absoluteFilePath();
        }
    return QString();
}

// The names under which a file may stand in the program folder.
QStringList program_names(const QString& name) {
    // Both "viewer" and "viewer.exe" give "viewer" with program_suffix first and plain "viewer"
    // second, so the program of this release is preferred. A name with another suffix, such as
    // "list.txt", is tried only as it stands.
    const QString bare = without_exe(name);
    if (bare != name || QFileInfo(name).suffix().isEmpty()) return {bare + program_suffix, bare};
    return {name};
}

}  // namespace

// Complete only from here on, so the constructor and destructor, which create and delete it, must
// stay below.
struct QVX_T_Quorvex::Children {
    qvx::t::ChildProcesses processes;
};

QVX_T_Quorvex::QVX_T_Quorvex() : children_(new Children) {}

QVX_T_Quorvex::~QVX_T_Quorvex() {
    delete children_;
}

QStringList QVX_T_Quorvex::searchFolders() const {
    const QString programs = program_folder();
    QStringList folders{programs, programs + QStringLiteral("/data")};
    // The user's settings come first and so win over the installed files. An unknown folder is
    // left out, since QDir takes an empty path for the current folder.
    if (const QString settings = user_settings_folder(); !settings.isEmpty()) folders.prepend(settings);
    return folders;
}

QString QVX_T_Quorvex::userSettingsFolder() const {
    return user_settings_folder();
}

QString QVX_T_Quorvex::GetSearchPath() const {
    return searchFolders().join(QLatin1Char(';'));
}

QString QVX_T_Quorvex::GetProgramPath() const {
    return program_folder();
}

void QVX_T_Quorvex::setProjectFolder(const QString& folder) {
    project_folder_ = folder;
}

// On success `name` is replaced by the name found; on failure it stays as given. Backslashes count
// as slashes. An absolute name is only tested for existence and searched nowhere else.
bool QVX_T_Quorvex::SearchFile(QString& name, bool programPath, bool currentFirst) const {
    if (name.isEmpty()) return false;
    const QString plain = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QFileInfo(plain).isAbsolute()) {
        if (!QFileInfo::exists(plain)) return false;
        name = plain;
        return true;
    }
    QStringList folders;
    if (currentFirst) folders << QDir::currentPath();
    // programPath narrows the search to the program folder and also tries the release's names;
    // currentFirst puts the current folder ahead of either list.
    folders << (programPath ? QStringList{program_folder()} : searchFolders());
    const QString found = first_existing(folders, programPath ? program_names(plain) : QStringList{plain});
    if (found.isEmpty()) return false;
    name = found;
    return true;
}

// Tries the file of the language before the common one: "guide" in language 1 looks for
// "guide_1.pdf", then "guide.pdf", and "guide.txt" for "guide_1.txt", then "guide.txt". A negative
// language stands for the general one. `name` changes only when 1 is returned.
int QVX_T_Quorvex::SearchHlpFile(QString& name, int language) const {
    if (name.isEmpty()) return 0;
    const int used_language = language < 0 ? QVX_QT_ApplicationInterface::getGeneralLanguage() : language;
    const QFileInfo given(QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')));
    const QString extension = given.suffix().isEmpty() ? QStringLiteral("pdf") : given.suffix();
    const QString stem = given.suffix().isEmpty() ? given.filePath() : given.filePath().chopped(extension.size() + 1);
    const QStringList candidates{stem + QLatin1Char('_') + QString::number(used_language) + QLatin1Char('.') + extension,
                                 stem + QLatin1Char('.') + extension};
    for (QString candidate : candidates) {
        if (SearchFile(candidate, false, false)) {
            name = candidate;
            return 1;
        }
    }
    return 0;
}

QString QVX_T_Quorvex::findProgram(const QString& program) const {
    if (program.isEmpty()) return QString();
    const QString plain = without_exe(QString(program).replace(QLatin1Char('\\'), QLatin1Char('/')));
    // A name with a folder is looked up only there, relative to the current folder if it is not
    // absolute. A bare name goes on to the program folder and then to the system's search path.
    if (plain.contains(QLatin1Char('/'))) return QFileInfo(plain).isFile() ? QFileInfo(plain).absoluteFilePath() : QString();
    const QString in_program_folder = first_existing({program_folder()}, program_names(plain));
    if (!in_program_folder.isEmpty()) return in_program_folder;
    return QStandardPaths::findExecutable(plain);
}

// Returns 0 where the program is not found, which is why isRunning and closeProcess take 0 for no
// process.
qint64 QVX_T_Quorvex::Execute(const QString& program, const QStringList& arguments, const QString& workingFolder) {
    const QString found = findProgram(program);
    return found.isEmpty() ? 0 : children_->processes.start(found, arguments, workingFolder);
}

// Blocks until the program has started, for at most 30 seconds. The process has no parent and is
// not kept here, so the caller must delete it; null means not found or not started.
QVX_QT_Process* QVX_T_Quorvex::ExecuteProcess(const QString& program, const QStringList& arguments) const {
    const QString found = findProgram(program);
    if (found.isEmpty()) return nullptr;
    auto* process = new QVX_QT_Process;
    process->start(found, arguments, QIODevice::ReadWrite);
    if (!process->waitForStarted(process_start_timeout_ms)) {
        delete process;
        return nullptr;
    }
    return process;
}

bool QVX_T_Quorvex::isRunning(qint64 processId) {
    return processId != 0 && children_->processes.running(processId);
}

bool QVX_T_Quorvex::closeProcess(qint64 processId) {
    return processId != 0 && children_->processes.terminate(processId);
}

int QVX_T_Quorvex::GetAusgabeSprache() const {
    return QVX_QT_ApplicationInterface::getGeneralLanguage();
}

// Created at the first call and kept until the program ends; callers must not delete it.
QVX_T_Quorvex* GetQuorvex() {
    static QVX_T_Quorvex environment;
    return &environment;
}

// Returns 0 for an empty name or an unset variable, 6 for a value with a semicolon, such as
// "/a;/b", and 1 for any other. A variable that is set but empty gives 1.
int GetQuorvexEnv(const QString& name, QString& value) {
    const QByteArray key = name.toLocal8Bit();
    if (name.isEmpty() || !qEnvironmentVariableIsSet(key.constData())) {
        value.clear();
        return 0;
    }
    value = qEnvironmentVariable(key.constData());
    return value.contains(QLatin1Char(';')) ? 6 : 1;
}

// With a null buffer or no size the result is still returned, just without the text.
int GetQuorvexEnv(const QString& name, unsigned short* buffer, int size) {
    QString value;
    const int result = GetQuorvexEnv(name, value);
    if (buffer && size > 0) qvx_qt_strcpy(buffer, size, value);
    return result;
}

void getComputerName(QVX_T_String& name) {
    name = QSysInfo::machineHostName();
}

QString getExeCmd() {
    const QString shell = qEnvironmentVariable("SHELL");
    return shell.isEmpty() ? QStringLiteral("/bin/sh") : shell;
}

bool IsRunning(qint64 processId) {
    return GetQuorvex()->isRunning(processId);
}

bool CloseProcess(qint64 processId) {
    return GetQuorvex()->closeProcess(processId);
}
