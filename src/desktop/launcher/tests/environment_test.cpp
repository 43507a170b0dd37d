/*
 * Checks how the environment object builds its search path, finds files and help texts, reads
 * variables and starts processes. The tests share that one object, the settings folder below
 * XDG_CONFIG_HOME, the working folder and the process's variables. Those that change the working
 * folder, the settings variable or the project folder put them back at their end, since later
 * cases rely on them. main creates the application object before any test runs, as the program
 * folder is asked from it.
 */
#include <bounded_wait.h>
#include <case_watchdog.h>
#include <gtest/gtest.h>
#include <qvx/qt/process.h>
#include <qvx/t/environment.h>
#include <qvx/t/string.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <memory>

namespace {

// Makes an empty file together with its missing parent folders; a file that exists already is
// emptied.
void touch(const QString& name) {
    QDir().mkpath(QFileInfo(name).absolutePath());
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// Reads the variable on each call, so it follows a test that changes it.
QString settings_folder() {
    return qEnvironmentVariable("XDG_CONFIG_HOME") + "/Quorvex/" QVX_RELEASE_YEAR_TEXT;
}

}  // namespace

TEST(Environment, SearchesTheSettingsFolderThenTheProgramFolderAndItsData) {
    const QString programs = QCoreApplication::applicationDirPath();
    EXPECT_EQ(GetQuorvex()->GetProgramPath(), programs);
    // The order matters: a file in the settings folder hides one of the same name in the program
    // folder.
    EXPECT_EQ(GetQuorvex()->GetSearchPath(), settings_folder() + ";" + programs + ";" + programs + "/data");
    // Every caller must get the same object, or a project folder set through one call would be
    // unknown to the next.
    EXPECT_EQ(GetQuorvex(), GetQuorvex());
}

// A settings variable that is empty or relative would make the working folder part of the search path.
TEST(Environment, SearchesTheHomesSettingsFolderWhereTheSettingsVariableIsEmptyOrRelative) {
    const QByteArray settings = qgetenv("XDG_CONFIG_HOME");
    const QString programs = QCoreApplication::applicationDirPath();
    for (const char* value : {"", "config"}) {
        SCOPED_TRACE(value);
        qputenv("XDG_CONFIG_HOME", value);
        // Both values lead to .config in the home folder, and neither leaves an empty or relative
        // entry in the list.
        EXPECT_EQ(GetQuorvex()->searchFolders(),
                  (QStringList{QDir::homePath() + "/.config/Quorvex/" QVX_RELEASE_YEAR_TEXT, programs, programs + "/data"}));
    }
    qputenv("XDG_CONFIG_HOME", settings);
}

TEST(Environment, KeepsTheProjectFolderThatTheProgramSets) {
    EXPECT_TRUE(GetQuorvex()->getProjectFolder().isEmpty());
    GetQuorvex()->setProjectFolder(QStringLiteral("/projects/house"));
    EXPECT_EQ(GetQuorvex()->getProjectFolder(), "/projects/house");
    // Back to empty, which is the state that the first line of this test expects.
    GetQuorvex()->setProjectFolder(QString());
}

TEST(Environment, FindsFilesInTheCurrentFolderOnTheSearchPathAndProgramsInTheProgramFolder) {
    QTemporaryDir current;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(current.path());
    // The same name is put in two places, so the path that comes back tells which folder was
    // searched first.
    touch(current.filePath("both.txt"));
    touch(settings_folder() + "/both.txt");

    QString name = QStringLiteral("both.txt");
    // The last argument lets the working folder take part, and it comes before the search path. On
    // success the name is replaced by the full path, so it is set anew before each search.
    EXPECT_TRUE(GetQuorvex()->SearchFile(name, false, true));
    EXPECT_EQ(name, QDir(current.path()).absoluteFilePath("both.txt"));
    name = QStringLiteral("both.txt");
    EXPECT_TRUE(GetQuorvex()->SearchFile(name, false, false));
    EXPECT_EQ(name, settings_folder() + "/both.txt");
    name = QStringLiteral("both.txt");
    // As a program, the file is looked for in the program folder and not in the settings folder. A
    // failed search leaves the name as it was.
    EXPECT_FALSE(GetQuorvex()->SearchFile(name, true, false));
    EXPECT_EQ(name, "both.txt");

    name = QStringLiteral("notaro.exe");
    EXPECT_TRUE(GetQuorvex()->SearchFile(name, true, false));
    // The ".exe" is dropped and the release series and "_x64" are added, which gives the name of
    // the program file.
    EXPECT_EQ(name, QCoreApplication::applicationDirPath() + "/notaro_" QVX_RELEASE_SERIES_TEXT "_x64");
    name = QDir(current.path()).absoluteFilePath("both.txt");
    // A name with its full path is found as it is, even in a search for programs.
    EXPECT_TRUE(GetQuorvex()->SearchFile(name, true, false));
    // Must come before the temporary folder is deleted at the end of the test, or the process
    // would be left in a folder that is gone.
    QDir::setCurrent(previous);
}

TEST(Environment, FindsHelpFilesOfALanguageBeforeTheGeneralOne) {
    touch(settings_folder() + "/guide_1.pdf");
    touch(settings_folder() + "/guide.pdf");
    QString name = QStringLiteral("guide");
    // Both files exist, so with language 1 the one ending in "_1" has to win. The suffix ".pdf" is
    // added when the name lacks it.
    EXPECT_EQ(GetQuorvex()->SearchHlpFile(name, 1), 1);
    EXPECT_EQ(name, settings_folder() + "/guide_1.pdf");
    name = QStringLiteral("guide.pdf");
    // Language 0 asks for the general file, and a suffix that is already there is not added twice.
    EXPECT_EQ(GetQuorvex()->SearchHlpFile(name, 0), 1);
    EXPECT_EQ(name, settings_folder() + "/guide.pdf");
    name = QStringLiteral("missing");
    EXPECT_EQ(GetQuorvex()->SearchHlpFile(name, 1), 0);
    EXPECT_EQ(name, "missing");
}

TEST(Environment, ReadsVariablesAndTellsFolderLists) {
    qputenv("QVX_T_ONE", "value");
    qputenv("QVX_T_LIST", "/a;/b");
    qunsetenv("QVX_T_NONE");
    QString value;
    // The result tells the kinds of value apart: 1 for a single value, 6 for a list with
    // semicolons and 0 for a variable that is not set, which also empties the string.
    EXPECT_EQ(GetQuorvexEnv(QStringLiteral("QVX_T_ONE"), value), 1);
    EXPECT_EQ(value, "value");
    EXPECT_EQ(GetQuorvexEnv(QStringLiteral("QVX_T_LIST"), value), 6);
    EXPECT_EQ(GetQuorvexEnv(QStringLiteral("QVX_T_NONE"), value), 0);
    EXPECT_TRUE(value.isEmpty());
    unsigned short buffer[4];
    // Four units have room for three letters and the closing zero, so "value" is cut to "val" and
    // the result is still 1.
    EXPECT_EQ(GetQuorvexEnv(QStringLiteral("QVX_T_ONE"), buffer, 4), 1);
    EXPECT_EQ(QString::fromUtf16(buffer), "val");

    QVX_T_String host;
    getComputerName(host);
    EXPECT_EQ(host.GetQString(), QSysInfo::machineHostName());
}

TEST(Environment, StartsAProcessThatTheCallerOwns) {
    // The caller owns the process that is returned; the unique_ptr deletes it at the end of the
    // test.
    std::unique_ptr<QVX_QT_Process> process(GetQuorvex()->ExecuteProcess(QStringLiteral("sh"), {"-c", "echo started"}));
    ASSERT_TRUE(process);
    // The wait has a limit, and the output is read only after it, when all of it has arrived.
    ASSERT_TRUE(qvx::testing::finishes(*process, "sh echoing a word"));
    EXPECT_EQ(process->readAll().trimmed(), "started");
    // A program that is not found and an empty name both give null, so no process object is left
    // to the caller.
    EXPECT_EQ(GetQuorvex()->ExecuteProcess(QStringLiteral("no-such-program.exe"), {}), nullptr);
    EXPECT_EQ(GetQuorvex()->ExecuteProcess(QString(), {}), nullptr);
}

int main(int argc, char** argv) {
    // Has to exist before the tests run, because applicationDirPath depends on it.
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // Set up before RUN_ALL_TESTS so that the first case is watched as well.
    qvx::testing::watch_each_case();
    return RUN_ALL_TESTS();
}
