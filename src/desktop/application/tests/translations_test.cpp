#include <gtest/gtest.h>
#include <qvx/os/paths.h>
#include <qvx/qt/application.h>
#include <qvx/qt/dimensions_dialog.h>
#include <qvx/qt/menu.h>
#include <qvx/qt/search_dialog.h>
#include <qvx/qt/table_widget.h>
#include <qvx/qt/translations.h>
#include <qvx/qt/tree_dialog.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <algorithm>
#include <utility>

#include "qt_tests.h"

namespace {

const QString run_folder = QVX_RUN_DIR;
const QString german_catalogue = run_folder + "/languages/de/qvx_qt_dll.qm";

QString temporary(const QString& name) {
    return QDir(QString::fromLocal8Bit(qgetenv("TEMP"))).filePath(name);
}

TEST(Translations, InstallsTheGermanCataloguesOfQtAndTheLibraries) {
    ASSERT_TRUE(QFile::exists(german_catalogue));
    QVX_QT_ApplicationInterface::setGeneralLanguage(0);
    QVX_QT_ApplicationInterface::installAllTranslators(nullptr, QVX_RUN_DIR);
    EXPECT_EQ(QCoreApplication::translate("QObject", "does not exist."), "existiert nicht.");
    EXPECT_EQ(QCoreApplication::translate("QVX_QT_Ok", "Retry"), "Wiederholen");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Abbrechen") << "Qt's own catalogue";
}

QStringList action_texts(const QWidget& widget) {
    QStringList texts;
    for (const QAction* action : widget.actions()) {
        if (!action->text().isEmpty())
            texts << action->text();
    }
    return texts;
}

TEST(Translations, ShowsTablesTheirSearchAndTreeDialogsInGerman) {
    QVX_QT_ApplicationInterface::setGeneralLanguage(0);
    QVX_QT_ApplicationInterface::installAllTranslators(nullptr, QVX_RUN_DIR);
    QVX_QT_TableWidget table(2, 2, nullptr, "loads");
    table.activateConfiguredCopyAction(true);
    table.activateConditionalFormattingEnabled(true);
    table.activateMenuColumnsVisibility(true);
    table.activateMenuColumnsRename(true);
    QVX_QT_Menu* menu = table.getContextMenu();
    EXPECT_EQ(action_texts(*menu),
              (QStringList{"In die Zwischenablage kopieren...", "Kopieren wie eingestellt", "Suchen",
                           "Bedingte Formatierung einschalten", "Spalten", "Umbenennen"}));
    const QList<QAction*> entries = menu->actions();
    const auto columns =
        std::find_if(entries.begin(), entries.end(), [](const QAction* action) { return action->menu() != nullptr; });
    ASSERT_NE(columns, entries.end());
    EXPECT_EQ(action_texts(*(*columns)->menu()), (QStringList{"Spalte 1", "Spalte 2"}));

    QVX_QT_SearchDialog search("", nullptr, "search");
    QStringList buttons;
    for (const QAbstractButton* button : search.findChildren<QAbstractButton*>())
        buttons << button->text();
    EXPECT_TRUE(buttons.contains("Nächstes") && buttons.contains("Vorheriges")) << buttons.join(", ").toStdString();

    QVX_QT_TreeDialog options;
    EXPECT_EQ(options.getCancelButton()->text(), "Abbrechen");
    EXPECT_EQ(options.getHelpButton()->text(), "Hilfe");
    EXPECT_EQ(QCoreApplication::translate("QVX_QT4_ComboBox", "*VARIES*"), "*VERSCHIEDEN*");

    QVX_QT_DimensionsDialog units;
    EXPECT_EQ(units.windowTitle(), "Quorvex: Einheiten");
    EXPECT_EQ(QCoreApplication::translate("QVX_QT_Collector", "&Windows"), "&Fenster");
    EXPECT_EQ(QCoreApplication::translate("QVX_QT_Application", "Recent File List"),
              "Liste der zuletzt geöffneten Dateien");
}

TEST(Translations, LooksInTheLanguageFoldersAndNeverInTheCurrentFolder) {
    EXPECT_TRUE(qvx_installTranslator(1, "EN", "nothing at all")) << "English needs no catalogue";

    const QString folder = temporary("catalogues");
    QDir().mkpath(folder + "/languages/de");
    QFile::copy(german_catalogue, folder + "/languages/de/found.qm");
    QFile::copy(german_catalogue, folder + "/languages/plain.qm");
    QFile::copy(german_catalogue, folder + "/decoy.qm");
    const QByteArray folders = folder.toUtf8();
    EXPECT_TRUE(qvx_installTranslator(0, "DE", "found", folders.constData()));
    EXPECT_TRUE(qvx_installTranslator(12, "", "plain", folders.constData())) << "no country: languages/ itself";
    EXPECT_FALSE(qvx_installTranslator(12, nullptr, "plain", folders.constData())) << "no code: the folder only";
    EXPECT_TRUE(qvx_installTranslator(0, "DE", "decoy", folders.constData()));

    // The current folder follows the open document: a catalogue there must not be taken.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder);
    EXPECT_FALSE(qvx_installTranslator(0, "DE", "decoy"));
    EXPECT_FALSE(qvx_installTranslator(0, "DE", "languages/de/found"));
    // Nor through a relative entry of the search path, which names a folder below the current one.
    const QByteArray path = qgetenv("PATH");
    for (const char* entry : {".", "languages/de"}) {
        SCOPED_TRACE(entry);
        qputenv("PATH", QByteArray(entry) + ":" + path);
        EXPECT_FALSE(qvx_installTranslator(0, "DE", "decoy"));
        EXPECT_FALSE(qvx_installTranslator(0, "DE", "found"));
    }
    qputenv("PATH", path);
    QDir::setCurrent(previous);
}

int installed_catalogues() {
    return QCoreApplication::instance()->findChildren<QTranslator*>(QString(), Qt::FindDirectChildrenOnly).size();
}

// A library loaded after the program installed its catalogues installs its own from the folders the program gave,
// as those registered before did.
TEST(Translations, InstallsTheCatalogueOfALaterLibraryFromTheFoldersGiven) {
    const QString folder = temporary("late");
    QDir().mkpath(folder + "/languages/de");
    QFile::copy(german_catalogue, folder + "/languages/de/late_library.qm");
    QVX_QT_ApplicationInterface::setGeneralLanguage(0);
    const QByteArray folders = run_folder.toUtf8() + ";" + folder.toUtf8();
    QVX_QT_ApplicationInterface::installAllTranslators(nullptr, folders.constData());
    const int before = installed_catalogues();
    const QVX_QT_InitTranslator late_library("late_library.so");
    EXPECT_EQ(installed_catalogues(), before + 1);
    const QVX_QT_InitTranslator missing_library("no_such_library.so");
    EXPECT_EQ(installed_catalogues(), before + 1);
}

const QString some_library = run_folder + "/libqvx_os_" QVX_RELEASE_SERIES_TEXT "_x64.so";

// A folder named as the catalogue or library is no such file: the search goes on to the file further down.
TEST(Translations, PassesOverFoldersNamedAsTheirFiles) {
    const QString folder = temporary("shadowed");
    QDir().mkpath(folder + "/shadow.qm");
    QDir().mkpath(folder + "/languages/de");
    QFile::copy(german_catalogue, folder + "/languages/de/shadow.qm");
    EXPECT_TRUE(qvx_installTranslator(0, "DE", "shadow", folder.toUtf8().constData()));

    const QString program_folder = QFileInfo(QString::fromStdString(qvx::os::executable_path().string())).path();
    QDir().mkpath(program_folder + "/shadow-lib.so");
    QDir().mkpath(program_folder + "/languages/de");
    QFile::copy(some_library, program_folder + "/languages/de/shadow-lib.so");
    EXPECT_NE(qvx_t_LoadResDll("shadow-lib.so", 0), nullptr);
    QFile::remove(program_folder + "/languages/de/shadow-lib.so");
    QDir().rmdir(program_folder + "/shadow-lib.so");
    QDir().rmpath(program_folder + "/languages/de");
}

void write_file(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

enum class Answer { refused, installed, no_other_user };

// The answer of qvx_installTranslator(German, `name`, `folder`) for a user who may not read every file: the
// superuser reads them all, so it asks as nobody.
Answer install_as_a_user(const QString& folder, const char* name) {
    const QByteArray folders = folder.toUtf8();
    if (geteuid() != 0) {
        return qvx_installTranslator(0, "DE", name, folders.constData()) ? Answer::installed : Answer::refused;
    }
    constexpr uid_t nobody = 65534;
    const pid_t child = fork();
    if (child == 0) {
        if (setgid(nobody) != 0 || setuid(nobody) != 0) {
            _exit(static_cast<int>(Answer::no_other_user));
        }
        _exit(static_cast<int>(qvx_installTranslator(0, "DE", name, folders.constData()) ? Answer::installed
                                                                                         : Answer::refused));
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return Answer::no_other_user;
    }
    return static_cast<Answer>(WEXITSTATUS(status));
}

// The catalogue found is the one loaded: never "<name>.qm.qm" beside it, nor a shorter name such as another
// library's "<name without _suffix>.qm" when the found one cannot be read.
TEST(Translations, LoadsExactlyTheCatalogueItFound) {
    const QString folder = temporary("exact");
    QDir().mkpath(folder);
    QFile::copy(german_catalogue, folder + "/exact.qm");
    write_file(folder + "/exact.qm.qm", "not a catalogue");
    EXPECT_TRUE(qvx_installTranslator(0, "DE", "exact", folder.toUtf8().constData()));

    QTemporaryDir shared(QStringLiteral("/tmp/qvx-unreadable-catalogue-XXXXXX"));
    QFile::setPermissions(shared.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                             QFileDevice::ReadOther | QFileDevice::ExeOther);
    const QString unreadable = shared.filePath("exact_lib.qm");
    QFile::copy(german_catalogue, unreadable);
    QFile::copy(german_catalogue, shared.filePath("exact.qm"));
    QFile::setPermissions(shared.filePath("exact.qm"), QFileDevice::ReadOwner | QFileDevice::ReadOther);
    QFile::setPermissions(unreadable, QFileDevice::WriteOwner);
    EXPECT_EQ(install_as_a_user(shared.path(), "exact_lib"), Answer::refused);
    EXPECT_EQ(install_as_a_user(shared.path(), "exact"), Answer::installed) << "the other is read";
}

// A name or folder that passes through a link and then "..": the file the file system finds there is the one
// loaded, never the one that cutting "<link>/.." away by its letters would name.
TEST(Translations, LoadsTheCatalogueTheFileSystemFindsThroughALink) {
    const QString root = temporary("through-link");
    QDir(root).removeRecursively();
    QDir().mkpath(root + "/deep/inner");
    QDir().mkpath(root + "/deep/c");
    QDir().mkpath(root + "/c");
    ASSERT_TRUE(QFile::link(root + "/deep/inner", root + "/link"));
    QFile::copy(german_catalogue, root + "/deep/c/found.qm");
    write_file(root + "/c/found.qm", "not a catalogue");
    const QByteArray through_link = (root + "/link/../c").toUtf8();
    EXPECT_TRUE(qvx_installTranslator(0, "DE", (through_link + "/found").constData())) << "a name";
    EXPECT_TRUE(qvx_installTranslator(0, "DE", "found", through_link.constData())) << "a folder";
    QDir(root).removeRecursively();
}

// Which of two resource libraries, one in the program's "languages/de" and one in the current folder's,
// qvx_t_LoadResDll loads by their bare names.
struct ResourceLibraries {
    bool from_program_folder = false;
    bool from_current_folder = false;
};

ResourceLibraries load_resource_libraries(const QString& tag) {
    const QString program_languages =
        QFileInfo(QString::fromStdString(qvx::os::executable_path().string())).path() + "/languages/de";
    const QString current = temporary("current-" + tag);
    QDir().mkpath(program_languages);
    QDir().mkpath(current + "/languages/de");
    QFile::copy(some_library, program_languages + "/good-" + tag + ".so");
    QFile::copy(some_library, current + "/languages/de/decoy-" + tag + ".so");
    const QString previous = QDir::currentPath();
    QDir::setCurrent(current);
    ResourceLibraries loaded;
    loaded.from_program_folder = qvx_t_LoadResDll("good-" + tag + ".so", 0) != nullptr;
    loaded.from_current_folder = qvx_t_LoadResDll("decoy-" + tag + ".so", 0) != nullptr;
    QDir::setCurrent(previous);
    QFile::remove(program_languages + "/good-" + tag + ".so");
    QDir().rmpath(program_languages);
    return loaded;
}

ResourceLibraries loaded_before_application;

TEST(Translations, LoadsResourceLibrariesFromTheProgramFolder) {
    EXPECT_NE(qvx_t_LoadResDll(some_library, 0), nullptr);
    EXPECT_EQ(qvx_t_LoadResDll("no_such_library.so", 0), nullptr);

    const QString folder = temporary("libraries");
    QDir().mkpath(folder);
    QFile::copy(some_library, folder + "/decoy.so");
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder);
    EXPECT_EQ(qvx_t_LoadResDll("./decoy.so", 0), nullptr) << "relative names count from the program's folder";
    QDir::setCurrent(previous);

    // The current folder follows the open document: its languages/ must not be taken, with or without an
    // application object.
    for (const auto& [when, loaded] : {std::pair("before the application", loaded_before_application),
                                       std::pair("with the application", load_resource_libraries("late"))}) {
        SCOPED_TRACE(when);
        EXPECT_TRUE(loaded.from_program_folder);
        EXPECT_FALSE(loaded.from_current_folder);
    }
}

// A damaged installation: the system loader would map a library cut short and end the program with SIGBUS on its
// first missing page, and wait on a pipe for a writer.
TEST(Translations, RefusesResourceLibrariesCutShortOrStandingAsPipes) {
    const QString languages =
        QFileInfo(QString::fromStdString(qvx::os::executable_path().string())).path() + "/languages/de";
    QDir().mkpath(languages);
    const QString tag = QString::number(QCoreApplication::applicationPid());
    QFile whole(some_library);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    QFile cut(languages + "/cut-" + tag + ".so");
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(whole.read(4096));  // the headers, and none of the code or data they map
    cut.close();
    const QString pipe = languages + "/pipe-" + tag + ".so";
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_EQ(qvx_t_LoadResDll("cut-" + tag + ".so", 0), nullptr) << "by its bare name";
    EXPECT_EQ(qvx_t_LoadResDll(cut.fileName(), 0), nullptr) << "by its path";
    EXPECT_EQ(qvx_t_LoadResDll("pipe-" + tag + ".so", 0), nullptr) << "by its bare name";
    EXPECT_EQ(qvx_t_LoadResDll(pipe, 0), nullptr) << "by its path";
    QFile::remove(cut.fileName());
    QFile::remove(pipe);
    EXPECT_NE(qvx_t_LoadResDll(some_library, 0), nullptr) << "a whole library still loads";
}

// A bare name that no folder of the program holds goes to the system's search, which looks in the folder of the
// library asking first: a copy cut short there would end the program as well.
TEST(Translations, RefusesAResourceLibraryCutShortThatTheSystemsSearchFindsByItsBareName) {
    const QString name = "libcut-" + QString::number(QCoreApplication::applicationPid()) + ".so";
    QFile whole(some_library);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    QFile cut(run_folder + "/" + name);  // the folder of the library that asks the loader
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(whole.read(4096));
    cut.close();
    EXPECT_EQ(qvx_t_LoadResDll(name, 0), nullptr);
    QFile::remove(cut.fileName());
    EXPECT_NE(qvx_t_LoadResDll("libz.so.1", 0), nullptr) << "a library of the system's own folders still loads";
}

}  // namespace

int main(int argc, char** argv) {
    loaded_before_application = load_resource_libraries("early");
    QVX_QT_Application application("Translation Test", argc, argv, 0);
    return qvx::testing::run_qt_tests(argc, argv);
}
