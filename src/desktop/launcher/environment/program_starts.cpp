#include <qvx/t/program_starts.h>

#include <qvx/t/environment.h>

#include <qvx/qt/error_messages.h>

#include <QDir>
#include <QFileInfo>

#include <map>

namespace {

// The program that each starter runs: a program of the desktop, found along PATH, or one of the suite's,
// which only the program folder holds.
struct SuiteProgram {
    const char* starter;
    const char* program;
    bool of_the_suite;
};

constexpr SuiteProgram suite_programs[] = {
    {"ExecuteExplorer", "xdg-open", false}, {"ExecuteCmdShell", "x-terminal-emulator", false},
    {"ExecuteNotaro", "notaro", true},      {"ExecuteHalvent", "hlv", true},
    {"ExecuteVistro", "vistro", true},      {"ExecuteVelMora", "velmora", true},
    {"ExecutePagora", "pagora", true},      {"ExecuteTallos", "tallos", true},
    {"ExecuteExportTool", "qdbexport", true},
};

const SuiteProgram* find_starter(const char* starter) {
    for (const SuiteProgram& each : suite_programs)
        if (qstrcmp(each.starter, starter) == 0) return &each;
    return nullptr;
}

// The program to start: a suite program by its full name in the program folder, else its bare name.
QString program_to_start(const SuiteProgram& program) {
    const QString name = QString::fromLatin1(program.program);
    if (!program.of_the_suite) return name;
    return QDir(GetQuorvex()->GetProgramPath()).filePath(name + QStringLiteral("_" QVX_RELEASE_SERIES_TEXT "_x64"));
}

// The documents are names given on this system: a "\" in them is a character of the name, not a separator.
QString absolute(const QString& file) {
    return file.isEmpty() ? QString() : QFileInfo(file).absoluteFilePath();
}

QString folder_of(const QString& document) {
    if (document.isEmpty()) return QDir::currentPath();
    const QFileInfo info(absolute(document));
    return info.isDir() ? info.absoluteFilePath() : info.absolutePath();
}

// Starts the starter's program with the arguments and the documents behind them; reports a failure.
qint64 start(const char* starter, QStringList arguments, const QStringList& documents,
             const QString& folder = QString()) {
    for (const QString& document : documents)
        if (!document.isEmpty()) arguments << absolute(document);
    const SuiteProgram& program = *find_starter(starter);
    const qint64 id = GetQuorvex()->Execute(program_to_start(program), arguments, folder);
    if (id == 0) qvx_qt_errorCanNotExecute(QString::fromLatin1(program.program));
    return id;
}

bool names_database(const QStringList& arguments) {
    return std::any_of(arguments.begin(), arguments.end(),
                       [](const QString& argument) { return argument.endsWith(QLatin1String(".qdb"), Qt::CaseInsensitive); });
}

}  // namespace

QString qvx_t_suiteProgramName(const char* starter) {
    const SuiteProgram* program = find_starter(starter);
    return program ? QString::fromLatin1(program->program) : QString();
}

qint64 ExecuteExplorer(const QString& document, const QStringList& arguments) {
    return start("ExecuteExplorer", arguments, {folder_of(document)});
}

qint64 ExecuteCmdShell(const QString& document, const QStringList& arguments) {
    return start("ExecuteCmdShell", arguments, {}, folder_of(document));
}

qint64 ExecuteNotaro(const QString& file, const QStringList& arguments, int) {
    return start("ExecuteNotaro", arguments, {file});
}

qint64 ExecuteHalvent(const QString& file, const QStringList& arguments) {
    return start("ExecuteHalvent", arguments, {file});
}

qint64 ExecuteVistro(const QString& database, const QStringList& arguments) {
    return start("ExecuteVistro", arguments, {database});
}

qint64 ExecuteVelMora(const QString& database, const QStringList& arguments, bool newInstance) {
    // The graphics programs started here, by the database they show.
    static std::map<QString, qint64> started_on;
    const QString shown = names_database(arguments) ? QString() : absolute(database);
    if (!newInstance) {
        const auto running = started_on.find(shown);
        if (running != started_on.end() && IsRunning(running->second)) return running->second;
    }
    const qint64 id = start("ExecuteVelMora", arguments, {shown});
    if (id != 0) started_on[shown] = id;
    return id;
}

qint64 ExecutePagora(const QString& file, const QStringList& arguments) {
    return start("ExecutePagora", arguments, {file});
}

qint64 ExecuteTallos(const QString& database, const QStringList& arguments) {
    return start("ExecuteTallos", arguments, {database});
}

qint64 ExecuteExportTool(const QString& source, const QString& target, const QStringList& arguments) {
    return start("ExecuteExportTool", arguments, {source, target});
}
