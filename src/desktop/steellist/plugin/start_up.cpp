/*
 * Turns the host's command line into a ready module and does what the line asks for. runStartUp()
 * takes the steps in turn: parseCommandLine() cuts the line with nextArgument() and stores the
 * switches through takeArgument(), the folder, locale and version steps read what was stored, and
 * processCommandLine() runs last and chooses between a normal start, a one-file run and a batch
 * run. The steps share their results through the module globals and the core library's settings,
 * so their order matters. restoreSavedLocale() later undoes the change of the numeric locale.
 */
#include "plugin/start_up.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <clocale>

#include "document/kolt_doc.h"
#include "document/text_files.h"
#include "plugin/kolt_globals.h"
#include "plugin/kolt_module_plugin.h"
#include "print/core_settings.h"
#include "qvx/os/paths.h"
#include "qvx/os/registry.h"
#include "qvx/project/com_db.h"
#include "qvx/q/program.h"
#include "qvx/q/settings.h"
#include "qvx/report/line_printer.h"
#include "qvx/t/user_dialogs.h"
#include "reader/tokens.h"
#include "settings/batch_dialog.h"
#include "settings/module_settings.h"
#include "settings/string_table.h"

using kolt::englishSetting;
using kolt::versionSetting;
using kolt::programNameSetting;
using kolt::programTagText;
using kolt::registeringSetting;
using kolt::nameTextsSetting;
using kolt::searchPathText;
using kolt::projectSetting;

namespace {

const QString releaseSeries = QStringLiteral(QVX_RELEASE_SERIES_TEXT);
const QString releaseYear = QStringLiteral(QVX_RELEASE_YEAR_TEXT);
constexpr int settingsFolderText = 262;


// Precondition: the module globals exist. restoreSavedLocale() asks for the instance itself,
// because it also copes with none.
QVX_KoltGlobals& globals() {
    return *QVX_KoltGlobals::instance();
}

int setting(int number) {
    return qvx::q::settings().value(number);
}

void setSetting(int number, int value) {
    qvx::q::settings().set_value(number, value);
}

void trace(const QString& caption, const QString& value) {
    koltTrace(caption + value);
}

/// The option part of an argument (up to and with its first "=", else its first ":", else all of it) in
/// lower case, and the value behind it.
std::pair<QString, QString> optionOf(const QString& argument) {
    // An "=" wins over a ":" wherever it stands, so "/n=C:\proj" gives "/n=" and "C:\proj" despite
    // the drive letter. "/kolt:164" has no "=" and gives "/kolt:" and "164"; "-kolt" comes back
    // whole with a null value.
    int end = argument.indexOf(QLatin1Char('='));
    if (end < 0)
        end = argument.indexOf(QLatin1Char(':'));
    if (end < 0)
        return {argument.toLower(), QString()};
    return {argument.left(end + 1).toLower(), argument.mid(end + 1)};
}

/// The folder of the project's name file: the value of "/n=" without "name.nam" and the separator before it.
QString namePathOf(QString value) {
    // The search runs on a lower-case copy, the cut on the value itself, which keeps its case. In
    // "C:\Proj\NAME.NAM" the name starts at 8, and left(7) leaves "C:\Proj".
    const int at = value.toLower().indexOf(QLatin1String("name.nam"));
    if (at > 0)
        value = value.left(at - 1);
    return value;
}

// The first matching test takes the argument. ".exe" comes first, so the program's own path is
// only traced. The steel list comes last, when the switches have had their turn, and later
// candidates find `steelList` filled and are passed over.
void takeArgument(const QString& argument, const QString& rest, QString& steelList, int& nameGiven) {
    QVX_KoltGlobals& g = globals();
    const auto [option, value] = optionOf(argument);
    if (argument.toLower().contains(QLatin1String(".exe"))) {
        trace(QStringLiteral("Eingabe .KLT:  "), rest);
    } else if (option == QLatin1String("/n=")) {
        g.namePath = namePathOf(value);
        nameGiven = 1;
        trace(QStringLiteral("Name-Pfad: "), g.namePath);
    } else if (option == QLatin1String("/ini=")) {
        g.normIniName = value;
    } else if (option == QLatin1String("/sup=")) {
        g.supportFolders = kolt::SplitAtSemicolons(value);
    } else if (option == QLatin1String("/mdb=")) {
        // "PROJ.MDB" names a database too; only a name without the extension in any case gets it.
        const bool hasExtension = value.contains(QLatin1String(".mdb"), Qt::CaseInsensitive);
        g.projectDatabase = hasExtension ? value : value + QStringLiteral(".mdb");
    } else if (option == QLatin1String("/kolt:") || option == QLatin1String("-kolt:")) {
        g.releaseText = value;
        trace(QStringLiteral("Version: "), value);
    } else if (option == QLatin1String("-kolt")) {
        g.releaseText = QStringLiteral("164");
        trace(QStringLiteral("Version: "), g.releaseText);
    } else if (steelList.isEmpty() && argument.contains(QLatin1Char('.')) && argument.endsWith(QLatin1String("klt"))) {
        steelList = argument;
    }
}

// The whole path: a program in a deep folder finds the data files beside it.
QString programFile() {
    return QString::fromStdString(qvx::os::executable_path().string());
}

// Keeps the trailing "/", so that a file name can be appended directly; a path without any "/"
// gives an empty folder.
QString programFolder() {
    const QString file = programFile();
    return file.left(file.lastIndexOf(QLatin1Char('/')) + 1);
}

/// The search path of the project's name file, handed to the core library.
void setNameFileSearchPath(int nameGiven) {
    QString path = programFile();
    // The program file goes last because the cut below removes only what follows the last "/":
    // "C:\proj;D:/app/prog.exe" becomes "C:\proj;D:/app". The other way round the cut would damage
    // the name path.
    if (nameGiven)
        path = globals().namePath + QLatin1Char(';') + path;
    path = path.left(path.lastIndexOf(QLatin1Char('/')));
    setSetting(programNameSetting, 2);
    qvx::q::set_program_text(searchPathText, path.toUtf8().toStdString());
    trace(QStringLiteral("Pfade f\u00fcr NAME.NAM:  "), path);
    trace(QStringLiteral("Programmaufruf:  "), programFile());
}

void saveAndSetLocale() {
    // The query must come before the change, and its text is copied at once because the next
    // setlocale() may overwrite it. From then on the C library's number functions use "." as the
    // decimal point, whatever the user's locale.
    if (const char* current = std::setlocale(LC_NUMERIC, nullptr))
        globals().savedLocale = QString::fromLatin1(current);
    std::setlocale(LC_NUMERIC, "C");
}

/// Stamps the version into the core library and registers the program with it.
void setUpVersionAndPrinting() {
    const KoltVersion version = koltVersion(globals().releaseText);
    koltVersionText() = version.text;
    setSetting(versionSetting, version.number);
    // set_program_tag() is called while registeringSetting is 2, and the setting goes to 0
    // afterwards. The English branch likewise puts programNameSetting at 2 before its text and at
    // 1 behind it. A call moved out of its pair would run under another setting.
    setSetting(registeringSetting, 2);
    QString tag = QStringLiteral("BLOR");
    if (setting(englishSetting) == 1) {
        setSetting(programNameSetting, 2);
        qvx::q::set_program_text(programTagText, "XXXX");
        setSetting(programNameSetting, 1);
        tag = QStringLiteral("XXXX");
    }
    qvx::q::settings().set_program_tag(tag.toStdString());
    setSetting(registeringSetting, 0);
    qvx::report::line_printer().reset();
    setSetting(nameTextsSetting, 1);
    globals().currentProjectFile.clear();
    setSetting(projectSetting, 0);
    KoltModuleSettings& module = koltModuleSettings();
    module.g_TableLineWidth = 1;
    module.g_PictureLineWidth = 1;
    module.documentFont = KoltFont{};
    module.documentFont.fixedPitch = true;
    module.summaryFont = KoltFont{};
}

}  // namespace

// A call that returns true has removed at least one character from `rest`, so a loop over it ends.
// Blanks behind the argument go too, which leaves `rest` ready for the next call.
bool nextArgument(QString& rest, QString& argument) {
    while (rest.startsWith(QLatin1Char(' ')))
        rest.remove(0, 1);
    if (rest.isEmpty())
        return false;
    const int blank = rest.indexOf(QLatin1Char(' '));
    const int quote = rest.indexOf(QLatin1Char('"'));
    // A quote counts when it stands before the first blank, even in the middle of an argument:
    // /n="C:\My Jobs" a.klt gives /n=C:\My Jobs and leaves a.klt. Text right behind the closing
    // quote becomes an argument of its own.
    if (quote >= 0 && (blank < 0 || quote < blank)) {
        const int closing = rest.indexOf(QLatin1Char('"'), quote + 1);
        if (closing < 0) {
            // Without a closing quote the text before the quote is the argument, possibly an empty
            // one, and the next calls cut up the remainder as usual.
            argument = rest.left(quote);
            rest = rest.mid(quote + 1);
        } else {
            argument = rest.left(quote) + rest.mid(quote + 1, closing - quote - 1);
            rest = rest.mid(closing + 1);
        }
        while (argument.endsWith(QLatin1Char(' ')))
            argument.chop(1);
    } else {
        argument = blank < 0 ? rest : rest.left(blank);
        rest = blank < 0 ? QString() : rest.mid(blank);
    }
    while (rest.startsWith(QLatin1Char(' ')))
        rest.remove(0, 1);
    return true;
}

int parseCommandLine(const QString& commandLine, QString& steelList) {
    // Cleared so that an earlier line's values do not carry over. `steelList` is not cleared: the
    // caller hands in an empty string, since takeArgument() fills no other.
    globals().batchFlag = 0;
    globals().projectDatabase.clear();
    trace(QStringLiteral("CmdLine: "), commandLine);
    int nameGiven = 0;
    QString rest = commandLine;
    QString argument;
    while (nextArgument(rest, argument))
        takeArgument(argument, rest, steelList, nameGiven);
    return nameGiven;
}

bool processCommandLine(const QString& steelList, const QString& commandLine) {
    koltTrace(QStringLiteral("CmdLine verarbeiten"));
    if (commandLine.isEmpty())
        return true;
    if (commandLine.contains(QLatin1Char('*'))) {
        RunBatchPattern(steelList);
        return false;
    }
    QString file = steelList;
    // With one kind of separator a single search finds the file name. "C:\jobs\+a.klt" gives the
    // name "+a.klt" and, without its "+", the path "C:/jobs/a.klt". With no separator the whole
    // text is the name and the folder part is empty.
    file.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const int separator = file.lastIndexOf(QLatin1Char('/'));
    const QString name = file.mid(separator + 1);
    if (!name.startsWith(QLatin1Char('+')))
        return true;
    const QString path = file.left(separator + 1) + name.mid(1);
    if (KOLT_ModulePlugin* plugin = globals().plugin) {
        plugin->openFile(path);
        plugin->closeFile(path);
    }
    return false;
}

void askProjectDatabaseName(QString& path) {
    QVX_T_FileRequest request;
    request.kind = QVX_T_FileRequest::Open;
    request.defaultExtension = QStringLiteral("mdb");
    request.filter = QStringLiteral("Stahlliste (*.mdb)|*.mdb|Alle Dateien (*.*)|*.*||");
    request.title = QStringLiteral("Name der Projektdatenbank mdb");
    const QStringList chosen = qvx_t_userDialogs().chooseFiles(request);
    if (!chosen.isEmpty())
        path = chosen.first();
}

QString readRegistryString(const QString& key, const QString& valueName, const QString& defaultText) {
    try {
        const std::string value =
            qvx::os::registry::read(key.toUtf8().toStdString(), valueName.toUtf8().toStdString());
        return value.empty() ? defaultText : QString::fromStdString(value);
    } catch (const std::exception&) {
        return defaultText;
    }
}

namespace {

/// A folder of this run's own (mode 0700) in the temporary folder, removed when the program ends; empty where
/// none can be made.
QString runSettingsFolder() {
    // Static, because QTemporaryDir deletes its folder when it is destroyed: a plain local object
    // would take the folder away on return. Later calls get the same folder.
    static const QTemporaryDir folder(
        QDir(QString::fromStdString(qvx::os::temporary_folder().string())).filePath(QStringLiteral("quorvex-XXXXXX")));
    return folder.isValid() ? folder.path() : QString();
}

/// The user's settings folder. Where no home folder is known at all, the temporary folder, else a folder of the
/// run's own, and the user is told that the settings do not outlive the run.
QString settingsHome() {
    try {
        return QString::fromStdString(qvx::os::settings_folder().string());
    } catch (const std::exception& error) {
        qvx_t_userDialogs().message(koltString(settingsFolderText) + QStringLiteral(": ") +
                                        kolt::controlsAsBlanks(QString::fromLocal8Bit(error.what())),
                                    QVX_T_UserDialogs::Ok);
        const QString temporary = koltTempFolder();
        return temporary.isEmpty() ? runSettingsFolder() : temporary;
    }
}

}  // namespace

QString localDataFolder(const QString& releaseText) {
    static const QString shellFolders =
        QStringLiteral("Software/Microsoft/Windows/CurrentVersion/Explorer/Shell Folders");
    // Fetched first because both registry reads below use it as their default, so settingsHome()
    // may show its message even where the registry then supplies the folder.
    const QString configHome = settingsHome();
    QString folder;
    if (releaseText != releaseSeries) {
        qvx_t_userDialogs().message(QStringLiteral("keine Versionsnummer"), QVX_T_UserDialogs::Ok);
        // Without a value the user's own folder: an empty one would put every user's settings at the root.
        folder = readRegistryString(shellFolders, QString(), configHome);
    } else {
        folder = readRegistryString(shellFolders, QStringLiteral("AppData"), configHome);
    }
    folder += QStringLiteral("/Quorvex");
    // English is tested first and decides alone. Otherwise only the matching release text adds the
    // year and series folders; any other text stays at "/Quorvex".
    if (setting(englishSetting) == 1)
        folder += QStringLiteral("/Quorvex Dovrand ") + releaseYear;
    else if (releaseText == releaseSeries)
        folder += QLatin1Char('/') + releaseYear + QStringLiteral("/Brenvik_") + releaseSeries +
                  QStringLiteral("_x64");
    // The whole path, since on a fresh profile not even the folders above exist; without it no setting
    // would outlive the run.
    if (!QDir().mkpath(folder))
        qvx_t_userDialogs().message(
            koltString(settingsFolderText) + QStringLiteral(": ") + kolt::controlsAsBlanks(folder),
            QVX_T_UserDialogs::Ok);
    trace(QStringLiteral("Local AppData: "), folder);
    return folder + QLatin1Char('/');
}

KoltVersion koltVersion(const QString& releaseText) {
    // The build comes from the module's file version (the series and ",0,0,0"); major and minor from the
    // release text.
    const int build = (releaseSeries + QStringLiteral(",0,0,0")).split(QLatin1Char(',')).value(2).toInt();
    // "164" gives major 16 and minor 4, so the number is 160400 plus the build and the text is
    // "16.4-" with the build behind it. toInt() makes 0 of a part that is missing or no number.
    const int major = releaseText.left(2).toInt();
    const int minor = releaseText.mid(2, 1).toInt();
    return {major * 10000 + minor * 100 + build,
            QString::number(major) + QLatin1Char('.') + QString::number(minor) + QLatin1Char('-') +
                QString::number(build)};
}

// Parsing must precede the other steps: localDataFolder() and koltVersion() need the release text,
// setNameFileSearchPath() the name path. The locale is changed before processCommandLine(), which
// may open files at once.
bool runStartUp(const QString& commandLine) {
    qvx_linkProject();
    if (commandLine.contains(QLatin1String("Test=1")))
        setKoltTestMode(1);
    globals().batchSilence = 0;
    QString steelList;
    const int nameGiven = parseCommandLine(commandLine, steelList);
    globals().localDataFolder = localDataFolder(globals().releaseText);
    globals().programFolder = programFolder();
    trace(QStringLiteral("ExePath: "), globals().programFolder);
    saveAndSetLocale();
    globals().language = setting(englishSetting) != 0 ? QStringLiteral("english") : QStringLiteral("deutsch");
    trace(QStringLiteral("KoltSprache:  "), globals().language);
    setNameFileSearchPath(nameGiven);
    setUpVersionAndPrinting();
    return processCommandLine(steelList, commandLine);
}

// Leaves the locale alone where the globals are gone or none was saved; setlocale() would take an
// empty name as a request for the environment's locale.
void restoreSavedLocale() {
    QVX_KoltGlobals* g = QVX_KoltGlobals::instance();
    if (g && !g->savedLocale.isEmpty())
        std::setlocale(LC_NUMERIC, g->savedLocale.toLatin1().constData());
}
