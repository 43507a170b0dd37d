#include <qvx/t/environment.h>
#include <qvx/t/program_starts.h>

#include <gmock/gmock.h>
#include <bounded_wait.h>
#include <callers_pipes.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "tests/stub_records.h"

using ::testing::ElementsAre;

namespace {

// Where the stand-ins record their folder and arguments.
class ProgramStarts : public ::testing::Test {
  protected:
    // The tests can share one process, so a sleep time set by an earlier test is cleared here.
    // Relative document names resolve against the temporary folder made current here.
    void SetUp() override {
        qputenv("QVX_STUB_RECORDS", records_.path().toLocal8Bit());
        qunsetenv("QVX_STUB_SLEEP");
        previous_folder_ = QDir::currentPath();
        QDir::setCurrent(documents_.path());
    }
    // Runs before the fixture's members are destroyed, so the process has left the documents
    // folder by the time that folder is removed.
    void TearDown() override { QDir::setCurrent(previous_folder_); }

    // The folder and the arguments that the program recorded: {folder, arguments...}.
    QStringList recorded(const QString& program) const { return stub_record(records_, program); }

    QString document(const char* name) const { return QDir(documents_.path()).absoluteFilePath(name); }

    QTemporaryDir records_;
    QTemporaryDir documents_;
    QString previous_folder_;
};

}  // namespace

TEST_F(ProgramStarts, PassesEachArgumentWholeAndDocumentsAsAbsoluteNames) {
    // The leading "-" would make the document look like an option; as an absolute name it begins
    // with "/". The shell characters must arrive unexpanded, each argument in one piece.
    ASSERT_NE(ExecuteNotaro(QStringLiteral("-x.dat"), {"a b;$(x).dat", "`echo no`"}), 0);
    EXPECT_THAT(recorded(suite_program("notaro")),
                ElementsAre(documents_.path(), "a b;$(x).dat", "`echo no`", document("-x.dat")));
}

TEST_F(ProgramStarts, StartsEachSuiteProgramOnItsDocument) {
    struct Case {
        const char* program;
        std::function<qint64()> start;
        QStringList arguments;
    };
    const std::vector<Case> cases = {
        {"hlv", [] { return ExecuteHalvent("house.dat"); }, {"house.dat"}},
        {"notaro", [] { return ExecuteNotaro("back\\slash.dat"); }, {"back\\slash.dat"}},
        {"vistro", [] { return ExecuteVistro("house.qdb", {"-s"}); }, {"-s", "house.qdb"}},
        {"pagora", [] { return ExecutePagora("house.rpq", {"-r"}); }, {"-r", "house.rpq"}},
        {"qdbexport", [] { return ExecuteExportTool("house.dat", "house_exp.dat"); }, {"house.dat", "house_exp.dat"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.program);
        ASSERT_NE(each.start(), 0);
        QStringList expected{documents_.path()};
        // Options stay as given and names become absolute: {"-s", "house.qdb"} is expected as the
        // folder, "-s", then the full name of house.qdb.
        for (const QString& argument : each.arguments) expected << (argument.startsWith('-') ? argument : document(argument.toLatin1()));
        EXPECT_EQ(recorded(suite_program(each.program)), expected);
    }
}

TEST_F(ProgramStarts, ReportsAProgramThatIsMissing) {
    // The failed start gives 0, the value the other tests assert against.
    EXPECT_EQ(ExecuteTallos(QStringLiteral("house.qdb"), {"-list"}), 0);
    EXPECT_EQ(qvx_t_suiteProgramName("ExecuteTallos"), "tallos");
}

TEST_F(ProgramStarts, AddsTheDatabaseToTheGraphicsProgramUnlessAnArgumentNamesOne) {
    // "other.qdb" already names a database, so house.qdb must not appear in the record, and the
    // given name stays relative.
    ASSERT_NE(ExecuteVelMora(QStringLiteral("house.qdb"), {"-g", "other.qdb"}, true), 0);
    EXPECT_THAT(recorded(suite_program("velmora")), ElementsAre(documents_.path(), "-g", "other.qdb"));
}

TEST_F(ProgramStarts, KeepsOneGraphicsProgramADatabaseUnlessANewOneIsAsked) {
    qputenv("QVX_STUB_SLEEP", "30");
    const qint64 first = ExecuteVelMora(QStringLiteral("shown.qdb"), {"-g"});
    ASSERT_NE(first, 0);
    EXPECT_TRUE(IsRunning(first));
    // The same database without the third argument gives back the id of the running program
    // instead of starting another.
    EXPECT_EQ(ExecuteVelMora(QStringLiteral("shown.qdb"), {"-g"}), first);
    const qint64 second = ExecuteVelMora(QStringLiteral("shown.qdb"), {"-g"}, true);
    EXPECT_NE(second, first);

    for (const qint64 id : {first, second}) {
        EXPECT_TRUE(CloseProcess(id));
        // The end is awaited because a closed program may take a moment to go; only then must a
        // second close report false.
        EXPECT_TRUE(qvx::testing::wait_for("the closed program to end", [id] { return !IsRunning(id); }));
        EXPECT_FALSE(CloseProcess(id));
    }
    EXPECT_FALSE(CloseProcess(0));
    EXPECT_FALSE(IsRunning(0));
    // Process 1 exists but was not started here, so its mere existence must not count as running,
    // nor may it be closed.
    EXPECT_FALSE(IsRunning(1));
    EXPECT_FALSE(CloseProcess(1));
}

// The programs run on after the environment: none holds a pipe of the caller's, as its standard output or beside it,
// so that a script reading the caller's output reaches its end with the caller.
TEST_F(ProgramStarts, StartsProgramsWithNoneOfTheCallersDescriptors) {
    qputenv("QVX_STUB_SLEEP", "30");
    qvx::testing::CallersPipes pipes;
    const qint64 id = ExecuteNotaro(QStringLiteral("house.dat"));
    // Put back before the first check, so that the message of a failing check reaches the real
    // output.
    pipes.restore_output();
    ASSERT_NE(id, 0);
    // A record proves that the program ran; without it, a count of 0 held pipes would mean
    // nothing.
    EXPECT_FALSE(recorded(suite_program("notaro")).isEmpty());
    EXPECT_EQ(pipes.held(), 0) << "the program holds the caller's pipes";
    EXPECT_TRUE(CloseProcess(id));
}

TEST_F(ProgramStarts, OpensTheFileManagerOnTheFolderAndTheTerminalInIt) {
    QTemporaryDir tools;
    for (const char* tool : {"xdg-open", "x-terminal-emulator"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(QVX_PROGRAM_STUB), tools.filePath(tool)));
    for (const char* tool : {"xdg-open", "x-terminal-emulator"})
        QFile::setPermissions(tools.filePath(tool), QFile::ReadOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", tools.path().toLocal8Bit() + ":" + path);
    // A "\" of a folder's name is a character of it, as everywhere on this system.
    for (const char* folder : {"sub", "back\\slash"}) {
        SCOPED_TRACE(folder);
        // Records of the previous round are removed, so that the second folder cannot pass or fail
        // on old ones.
        for (const char* tool : {"xdg-open", "x-terminal-emulator"}) QFile::remove(records_.filePath(tool));
        QDir(documents_.path()).mkdir(folder);
        const QString house = QDir(document(folder)).filePath("house.dat");
        ASSERT_NE(ExecuteExplorer(house), 0);
        // The file manager gets the folder as its argument and keeps the caller's working folder;
        // the terminal gets no argument and starts inside the folder.
        EXPECT_THAT(recorded("xdg-open"), ElementsAre(documents_.path(), document(folder)));
        ASSERT_NE(ExecuteCmdShell(house), 0);
        EXPECT_THAT(recorded("x-terminal-emulator"), ElementsAre(document(folder)));
    }
    qputenv("PATH", path);
}
