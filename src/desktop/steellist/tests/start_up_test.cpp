// The module's start-up from the host's command line.

#include "plugin/start_up.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <clocale>

#include "plugin/kolt_globals.h"
#include "plugin/kolt_module_plugin.h"
#include "plugin_fixture.h"
#include "qvx/q/program.h"
#include "qvx/q/settings.h"
#include "recording_dialogs.h"

namespace {

// Follows start-up from cutting a command line into arguments, through the switches it leaves in
// the shared globals object and the folder chosen for the user's data, to a plugin's initialize
// and terminate. The fixture gives each of its tests a fresh temporary settings folder and a
// recorder whose messages pile up until they are compared. The globals object is a single instance
// that the fixture does not reset, so a test can meet values an earlier one left.
TEST(CommandLine, CutsArgumentsAtBlanksAndKeepsQuotedBlanks) {
    const struct {
        const char* line;
        std::vector<const char*> arguments;
    } cases[] = {
        {"  a  b ", {"a", "b"}},
        {"/ini=\"My Norm.INI\" x", {"/ini=My Norm.INI", "x"}},
        {"\"c:\\my lists\\a.klt  \"", {"c:\\my lists\\a.klt"}},
        {"a\"open quote", {"a", "open", "quote"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        QString rest = QString::fromUtf8(c.line);
        QString argument;
        std::vector<std::string> found;
        // nextArgument takes each argument off the front of `rest`, which is why the line is
        // copied first. A quote without a partner only parts arguments: `a"open quote` gives a,
        // open and quote.
        while (nextArgument(rest, argument))
            found.push_back(argument.toStdString());
        // Built as strings so that the texts are compared, not the pointers of the table.
        EXPECT_EQ(found, std::vector<std::string>(c.arguments.begin(), c.arguments.end()));
    }
}

class StartUp : public ::testing::Test {
  protected:
    void SetUp() override {
        qputenv("XDG_CONFIG_HOME", folder.filePath("config").toUtf8());
        // Only "config" is made here; the folder below it must stay absent, since one test puts a
        // file in its place.
        QDir().mkpath(folder.filePath("config"));
        globals = QVX_KoltGlobals::instance();
    }

    QTemporaryDir folder;
    RecordingDialogs dialogs;
    QVX_KoltGlobals* globals = nullptr;
};

TEST_F(StartUp, TakesTheSwitchesOfTheLine) {
    QString steelList;
    // The result is 1 although two names end in lower-case klt; a line without a list gives 0. The
    // empty entry in a;;b is dropped, and "proj" gains its ending.
    EXPECT_EQ(parseCommandLine("/N=C:\\Proj\\NAME.NAM /mdb=proj /sup=a;;b /ini=EC2_DE.INI -kolt:26 c:\\l\\a.KLT "
                               "c:\\l\\b.klt c:\\l\\c.klt",
                               steelList),
              1);
    EXPECT_EQ(globals->namePath, "C:\\Proj");
    EXPECT_EQ(globals->projectDatabase, "proj.mdb");
    EXPECT_EQ(globals->supportFolders, (QStringList{"a", "b"}));
    EXPECT_EQ(globals->normIniName, "EC2_DE.INI");
    EXPECT_EQ(globals->releaseText, "26");
    EXPECT_EQ(steelList, "c:\\l\\b.klt") << "the first name ending in klt, in lower case, is the list";

    steelList.clear();
    // The first line left 26 as the release, so 164 shows that a bare -KOLT sets the text anew. A
    // name already ending in .mdb, in either case, gets no second ending.
    EXPECT_EQ(parseCommandLine("/mdb=proj.mdb -KOLT", steelList), 0);
    EXPECT_EQ(globals->projectDatabase, "proj.mdb");
    EXPECT_EQ(globals->releaseText, "164");
    EXPECT_TRUE(steelList.isEmpty());
    parseCommandLine("/MDB=C:\\Site\\PROJ.MDB", steelList);
    EXPECT_EQ(globals->projectDatabase, "C:\\Site\\PROJ.MDB");
}

TEST_F(StartUp, NumbersTheVersionFromTheReleaseText) {
    // The third digit is the minor release: 16 * 10000 + 4 * 100 = 160400, while 26 has none and
    // gives 260000.
    EXPECT_EQ(koltVersion("164").number, 160400);
    EXPECT_EQ(koltVersion("164").text, "16.4-0");
    EXPECT_EQ(koltVersion("26").number, 260000);
    EXPECT_EQ(koltVersion("26").text, "26.0-0");
}

TEST_F(StartUp, KeepsTheUsersDataInTheReleaseFolder) {
    QDir().mkpath(folder.filePath("config/Quorvex/2026"));
    EXPECT_EQ(localDataFolder("26"), folder.filePath("config/Quorvex/2026/Brenvik_26_x64/"));
    EXPECT_TRUE(QFileInfo(folder.filePath("config/Quorvex/2026/Brenvik_26_x64")).isDir());
    EXPECT_TRUE(dialogs.messages.isEmpty());
    // Must follow the check for no messages, because this call adds one.
    EXPECT_EQ(localDataFolder("164"), folder.filePath("config/Quorvex/")) << "another release, no release folder";
    EXPECT_EQ(dialogs.messages, QStringList{"keine Versionsnummer"});
}

// A settings variable that is empty or names no folder from the root leaves the data in the user's home, never in
// whatever folder the host runs in.
TEST_F(StartUp, KeepsTheUsersDataInTheirHomeWhereTheSettingsVariableIsEmptyOrRelative) {
    // The environment belongs to the whole process, so HOME is kept here and put back at the end.
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", folder.filePath("home").toUtf8());
    for (const char* value : {"", "config", "./config"}) {
        SCOPED_TRACE(value);
        qputenv("XDG_CONFIG_HOME", value);
        EXPECT_EQ(localDataFolder("26"), folder.filePath("home/.config/Quorvex/2026/Brenvik_26_x64/"));
    }
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath("config/Quorvex")));
    qputenv("HOME", home);
}

TEST_F(StartUp, SaysOnceWhenTheProfileFolderCannotBeMade) {
    QFile blocking(folder.filePath("config/Quorvex"));
    ASSERT_TRUE(blocking.open(QIODevice::WriteOnly));  // a file where the folder should be
    blocking.close();
    const QString made = localDataFolder("26");
    EXPECT_FALSE(QFileInfo(made).isDir());
    ASSERT_EQ(dialogs.messages.size(), 1);
    // The returned path ends in a slash that the message leaves out.
    EXPECT_EQ(dialogs.messages.first(), "The folder of the settings cannot be made: " + made.chopped(1));
}

TEST_F(StartUp, SetsTheNumericLocaleForTheRunAndPutsItBack) {
    // Starts from a locale other than "C", as otherwise the last check could not tell a restored
    // locale from one left alone.
    std::setlocale(LC_NUMERIC, "C.UTF-8");
    KOLT_ModulePlugin* plugin = KOLT_ModulePlugin::create();
    EXPECT_TRUE(plugin->initialize("-kolt:26 /n=/Proj/Name.Nam"));
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    const QString searchPath = QString::fromStdString(qvx::q::program_text(9002));
    EXPECT_EQ(searchPath, "/Proj;" + globals->programFolder.chopped(1)) << "the name file's folder, then the program's";
    EXPECT_EQ(qvx::q::settings().value(999), 260000);
    EXPECT_EQ(qvx::q::settings().program_tag(), "BLOR");
    // Holds for either language, so the test does not depend on which one is set.
    EXPECT_EQ(globals->language, qvx::q::settings().value(1041) ? "english" : "deutsch");
    EXPECT_TRUE(plugin->terminate());
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C.UTF-8");
    std::setlocale(LC_NUMERIC, "C");
    delete plugin;
}

TEST_F(StartUp, EndsAfterTheWorkOfABatchOrOneFileLine) {
    // True lets the host go on, as for no list or a plain one; false, for a wildcard or a name led
    // by a plus, ends it.
    EXPECT_TRUE(processCommandLine(QString(), QString()));
    EXPECT_TRUE(processCommandLine("c:/l/a.klt", "c:/l/a.klt"));
    EXPECT_FALSE(processCommandLine("c:/l/*.klt", "c:/l/*.klt"));
    EXPECT_EQ(globals->batchFlag, 0) << "the batch gives the flag back when it ends";
    KOLT_ModulePlugin* plugin = KOLT_ModulePlugin::create();
    EXPECT_FALSE(processCommandLine("/nowhere/+a.klt", "/nowhere/+a.klt"));
    EXPECT_TRUE(plugin->currentFile().isEmpty()) << "the list is closed again";
    delete plugin;
}

using ProfileNeverMade = PluginTest;

// The profile folders of a user who never ran the module do not exist, not even the one of the program maker.
TEST_F(ProfileNeverMade, GetsTheModuleSettingsAndTheLanguageFiles) {
    // Set before initialize, which settles the profile folder; nothing below "home" is made by
    // this test.
    qputenv("XDG_CONFIG_HOME", folder.filePath("home/.config").toUtf8());
    ASSERT_TRUE(plugin->initialize("-kolt:26"));
    const QString profile = QVX_KoltGlobals::instance()->localDataFolder;
    EXPECT_TRUE(profile.startsWith(folder.filePath("home/.config/Quorvex/"))) << profile.toStdString();
    const QString steelList = list("a.klt", "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\nP 1 2 12 6.25\n");
    // The language files are looked for only after a list has been opened and closed, since that
    // is when the module writes them.
    ASSERT_TRUE(plugin->openFile(steelList)) << dialogs.messages.join('|').toStdString();
    ASSERT_TRUE(plugin->closeFile(steelList));
    EXPECT_TRUE(QFileInfo::exists(profile + "KOLT.INI")) << QVX_KoltGlobals::instance()->moduleIni.toStdString();
    EXPECT_FALSE(QDir(profile).entryList({"kolt.0*"}, QDir::Files).isEmpty())
        << QDir(profile).entryList().join(' ').toStdString();
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
}

}  // namespace
