/*
 * Tests the steel list module at its outer edges: loading it as the browser does, the plugin's
 * commands, menus and tool bar, and the bracket that surrounds each call. Apart from the first,
 * the plugin tests create the plugin directly and delete it themselves. Much of what is tested is
 * process-wide, namely the globals' plugin pointer, the document registry, the report stations,
 * the settings and the current string table, so tests put back what would reach later ones. The
 * one test that needs an untouched process starts this program again as a child.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTranslator>
#include <functional>
#include <vector>

#include "document/kolt_doc.h"
#include "pgrview/kolt_plugin.h"
#include "pgrview/pgr_view.h"
#include "plugin/call_bracket.h"
#include "plugin/kolt_globals.h"
#include "plugin/kolt_module_plugin.h"
#include "print/core_settings.h"
#include "qvx/q/run_data.h"
#include "qvx/q/settings.h"
#include "qvx/qt/application_interface.h"
#include "qvx/qt/action.h"
#include "qvx/qt/tool_bar.h"
#include "qvx/report/workstations.h"
#include "recording_dialogs.h"
#include "settings/string_table.h"
#include "file_bytes.h"

namespace {

TEST(SteelListModule, IsTheFileTheBrowserLoadsAndGivesItsPlugin) {
    const QString path = QDir(QStringLiteral(QVX_RUN_DIR)).filePath(QString::fromLatin1(steelListModuleFile));
    KOLT_Plugin* plugin = getPgrKoltPlugin(path);
    ASSERT_NE(plugin, nullptr) << path.toStdString();
    // The class is compared by its meta-object name, so the check needs no cast to a type that
    // comes from the loaded library.
    EXPECT_STREQ(plugin->metaObject()->className(), "KOLT_ModulePlugin");
    EXPECT_TRUE(plugin->isOwnFile(QStringLiteral("/lists/a.KLT")));
    delete plugin;
    // Cleared by hand after the delete, so that no later test reaches the deleted plugin through
    // this static pointer.
    PgrView::koltPlugin = nullptr;
}

TEST(SteelListModule, TakesItsOwnFileKinds) {
    // Only the last suffix counts, in either case: "B.MDB" is taken, "e.klt.bak" is not, and "klt"
    // without a dot has no suffix at all. A report, "d.rpq", is not one of the module's own files.
    const struct {
        const char* name;
        bool own;
    } cases[] = {{"a.klt", true}, {"B.MDB", true},      {"c.Sum", true}, {"d.rpq", false},
                 {"klt", false},  {"e.klt.bak", false}, {"", false}};
    KOLT_ModulePlugin* plugin = KOLT_ModulePlugin::create();
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(plugin->isOwnFile(QString::fromLatin1(test.name)), test.own);
    }
    delete plugin;
}

TEST(SteelListModule, GlobalsFollowTheNewestPlugin) {
    KOLT_ModulePlugin* first = KOLT_ModulePlugin::create();
    KOLT_ModulePlugin* second = KOLT_ModulePlugin::create();
    EXPECT_EQ(QVX_KoltGlobals::instance()->plugin, second);
    delete second;
    // The pointer does not fall back to the first plugin, although that one is still alive; it
    // becomes null.
    EXPECT_EQ(QVX_KoltGlobals::instance()->plugin, nullptr);
    delete first;
}

TEST(SteelListModule, KeepsTheCurrentFileUnlessANullNameComes) {
    KOLT_ModulePlugin* plugin = KOLT_ModulePlugin::create();
    EXPECT_TRUE(plugin->activateFile(QStringLiteral("/lists/a.rpq")));
    // QString() is null, while QStringLiteral("") is empty but not null. Both calls succeed, yet
    // only the second replaces the name.
    EXPECT_TRUE(plugin->activateFile(QString()));
    EXPECT_EQ(plugin->currentFile(), "/lists/a.rpq");
    EXPECT_TRUE(plugin->activateFile(QStringLiteral("")));
    EXPECT_EQ(plugin->currentFile(), "");
    delete plugin;
}

TEST(SteelListModule, AddsItsFourCommandsToTheToolBarAndEveryMenuMadeOnce) {
    KOLT_ModulePlugin* plugin = KOLT_ModulePlugin::create();
    EXPECT_EQ(plugin->createToolBar(nullptr), nullptr);
    EXPECT_FALSE(plugin->addToMenu(nullptr, 9, 0));
    QMainWindow window;
    QMenu first, second;
    EXPECT_TRUE(plugin->addToMenu(&first, 9, 0));
    EXPECT_TRUE(plugin->addToMenu(&second, 9, 0));
    QToolBar* toolBar = plugin->createToolBar(&window);
    ASSERT_NE(toolBar, nullptr);
    EXPECT_EQ(toolBar->objectName(), "kolt_toolbar");
    EXPECT_EQ(toolBar->windowTitle(), "Kolt-Toolbar");
    // These lists hold pointers, so equality means that both menus and the tool bar show the very
    // same QAction objects, not equal copies.
    EXPECT_EQ(first.actions(), second.actions());
    EXPECT_EQ(toolBar->actions(), first.actions());
    QStringList names, texts;
    for (QAction* action : first.actions()) {
        names << action->objectName();
        texts << action->text();
        EXPECT_FALSE(action->icon().isNull());
        EXPECT_EQ(action->parent(), plugin);
    }
    EXPECT_EQ(names, (QStringList{"kolt_action_8", "kolt_action_9", "kolt_action_10", "kolt_action_11"}));
    EXPECT_EQ(texts, (QStringList{"Settings...", "Summary File...", "Difference File...", "Batch Processing..."}));
    // The reload action is a child of the plugin too, but stays out of the menus and the tool bar.
    EXPECT_NE(plugin->findChild<QAction*>("kolt_force_reload_action"), nullptr);
    // The actions go with their parent here, before the menus and the window leave scope. A
    // destroyed QAction takes itself off the widgets that show it, so none keeps a dangling entry.
    delete plugin;
}

TEST(SteelListModule, HasAGermanTextForEveryTextOfItsToolBar) {
    // The translator is loaded but not installed, so the tool bar keeps its source texts, which
    // then serve as lookup keys. A text without an entry translates to an empty string and breaks
    // the comparison.
    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral(QVX_RUN_DIR "/languages/de/KOLT.qm")));
    KOLT_ModulePlugin* plugin = KOLT_ModulePlugin::create();
    QMainWindow window;
    const QToolBar* toolBar = plugin->createToolBar(&window);
    QStringList texts{toolBar->windowTitle()};
    for (const QAction* action : toolBar->actions())
        texts << action->text();
    QStringList translated;
    for (const QString& text : texts)
        translated << german.translate("KOLT_ModulePlugin", text.toUtf8().constData());
    EXPECT_EQ(translated, (QStringList{"Kolt-Werkzeugleiste", "Einstellungen...", "Summendatei...", "Differenzdatei...",
                                       "Stapelverarbeitung..."}));
    delete plugin;
}

TEST(SteelListModule, CommandsNeedTheDocumentOfTheCurrentFile) {
    RecordingDialogs dialogs;
    dialogs.chosenFiles = QStringList{"/lists/old.klt"};
    KOLT_ModulePlugin* plugin = KOLT_ModulePlugin::create();
    QString file = QStringLiteral("/lists/none.klt");
    for (int code : {KOLT_ModulePlugin::settingsCommand, KOLT_ModulePlugin::differenceFileCommand})
        EXPECT_FALSE(plugin->runCommand(code, file)) << code;
    // The second argument asks for a document to be made when none is registered under the name;
    // from here on the command finds one.
    CKoltDoc* document = CKoltDoc::getDocument(file, true);
    EXPECT_TRUE(plugin->runCommand(KOLT_ModulePlugin::differenceFileCommand, file));
    EXPECT_EQ(document->m_DifferenceFile, "/lists/old.klt");
    EXPECT_TRUE(plugin->runCommand(20, file));
    // Detaching takes the document out of the registry and leaves its deletion to the caller.
    delete CKoltDoc::detachDocument(file);
    delete plugin;
}

// A call that fails amid a report ends the report unfinished: the report written before stays under its name.
TEST(SteelListModule, AnInvalidArgumentOrAnIndexOutsideATableEndsTheCallAndItsReport) {
    const QTemporaryDir folder;
    const QString path = folder.filePath("kolt_bracket_test.rpq");
    auto& stations = qvx::report::workstations();
    // One exception is thrown outright, the other, std::out_of_range, comes from reading index 5
    // of a vector of two. The bracket has to turn both into a result of false.
    const std::function<void()> failures[] = {
        [] { throw std::invalid_argument("no such column"); },
        [] { std::vector<int>(2).at(5); },
    };
    for (const auto& fail : failures) {
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("the report of the call before");
        earlier.close();
        EXPECT_FALSE(inKoltBracket([&] {
            stations.open(2, path.toStdString(), qvx::report::metafile_output);
            stations.activate(2);
            qvx::q::settings().set_value(kolt::reportUnitSetting, 2);
            fail();
            return true;
        }));
        EXPECT_EQ(stations.writer(2), nullptr);
        // The printer no longer sends lines to the closed unit, which the next report may open elsewhere.
        EXPECT_EQ(qvx::q::settings().value(kolt::reportUnitSetting), -2);
        ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
        EXPECT_EQ(earlier.readAll(), "the report of the call before");
        earlier.close();
        // Hidden and system entries are listed as well, so a working file left behind by the
        // broken-off report would show up, even under a dotted name.
        const auto entries = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
        EXPECT_EQ(QDir(folder.path()).entryList(entries), QStringList{"kolt_bracket_test.rpq"});
    }
}

// The table every call starts with is made once a process, so a program of its own makes it: with German as the
// general language and its library cut short, every message of the module past the cut came out blank.
TEST(SteelListModule, EveryCallStartsWithTheGeneralLanguageCompletedWhereItsLibraryIsCutShort) {
    constexpr const char* childFolder = "QVX_KOLT_CUT_LIBRARY_FOLDER";
    // The child process takes this branch, recognised by the variable its parent sets. Folder and
    // language must be set before moduleStringTable() is first called, because the table made then
    // stays for the whole process.
    if (qEnvironmentVariableIsSet(childFolder)) {
        qvx::q::set_run_data_folder(qEnvironmentVariable(childFolder).toStdString());
        QVX_QT_ApplicationInterface::setGeneralLanguage(0);
        const auto table = moduleStringTable();
        ASSERT_TRUE(table);
        EXPECT_EQ(table->string(132), "deutsch");
        EXPECT_EQ(table->string(114), "KOLT Stahlliste");
        // Text 259 lies past the cut and is filled in from the English library, while 132 and 114
        // still come from the German one.
        EXPECT_EQ(table->string(259), "The steel list cannot be processed");
        return;
    }
    QTemporaryDir folder;
    const QString catalogue = folder.filePath("data/core/catalogue/");
    ASSERT_TRUE(QDir().mkpath(catalogue));
    const QByteArray german = fileBytes(koltLibraryPath(0));
    // The search text is 15 bytes long with both its line breaks, so adding 15 to its position
    // keeps the line of text 132 whole and drops everything after it.
    writeFile(catalogue + QFileInfo(koltLibraryPath(0)).fileName(), german.left(german.indexOf("\n132 = deutsch\n") + 15));
    ASSERT_TRUE(QFile::copy(koltLibraryPath(1), catalogue + QFileInfo(koltLibraryPath(1)).fileName()));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(childFolder, folder.filePath("data"));
    // Both folders are moved into the temporary one, so the child neither reads nor changes the
    // settings of the user running the tests.
    environment.insert("XDG_CONFIG_HOME", folder.filePath("config"));
    environment.insert("HOME", folder.filePath("home"));
    child.setProcessEnvironment(environment);
    // An earlier test may have left this process in a folder that is gone, where the test program cannot start.
    child.setWorkingDirectory(folder.path());
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The filter has to follow any renaming of this test: when it matches nothing, gtest by
    // default runs no test and still exits with 0.
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=SteelListModule.EveryCallStartsWithTheGeneralLanguageCompletedWhereItsLibraryIsCutShort"});
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
}

TEST(SteelListModule, EveryCallTakesItsTextsFromTheModulesTableAndGivesTheTableBefore) {
    const auto german = KoltStringTable::load(koltLibraryPath(0));
    ASSERT_TRUE(german);
    ASSERT_EQ(german->string(132), "deutsch");
    ASSERT_EQ(moduleStringTable()->string(132), "english") << "the application's language here";
    // A German library read last, as by a language switch in an earlier call.
    setCurrentStringTable(german);
    QStringList languages;
    // The outer call starts in English despite the German table set before it. The inner call
    // starts in English again and gives back the German table set in between, and the end of the
    // outer one gives back the table from before it, also German.
    inKoltBracket([&] {
        languages << koltString(132);
        setCurrentStringTable(german);  // a library read during the call stays for the rest of it
        inKoltBracket([&] {
            languages << koltString(132);
            return true;
        });
        languages << koltString(132);
        return true;
    });
    languages << koltString(132);
    EXPECT_EQ(languages, (QStringList{"english", "english", "deutsch", "deutsch"}));
    // Leaves no German table current for the tests that follow.
    setCurrentStringTable(nullptr);
}

TEST(SteelListModule, UnderscoresStandForBlanks) {
    // Underscores are replaced one for one, with nothing trimmed or joined: the two at the end
    // become two blanks.
    EXPECT_EQ(underscoresToBlanks(QStringLiteral("_Pos_1__")), " Pos 1  ");
}

}  // namespace
