/*
 * Checks both directions of the run string: splitting it into file names and switches, and
 * composing it from separate arguments. The program's entry point fixes a process command line and
 * creates the application object before the tests run, and the first test reads those arguments
 * through the parse call without a string. The other tests pass explicit strings or add arguments
 * one by one, then query the resulting object. The recent-file list belongs to the shared
 * application object, so names that one test adds stay there for those that run after it.
 */
#include <gtest/gtest.h>
#include <qvx/qt/application.h>
#include <qvx/qt/command_line.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "qt_tests.h"

namespace {

// The cast is unchecked. It holds because main creates a QVX_QT_Application before it starts the
// tests.
QVX_QT_Application& application() {
    return *static_cast<QVX_QT_Application*>(QCoreApplication::instance());
}

TEST(CommandLine, ReadsTheProcessArguments) {
    QVX_QT_CommandLine line;
    ASSERT_TRUE(line.parse());
    EXPECT_EQ(line.getFileNameCount(), 1);
    EXPECT_EQ(line.getFileName(), "a.dat");
    EXPECT_EQ(line.getInstance(), 2);
    EXPECT_EQ(line.getCurrentDir(), "/My Dir");
    EXPECT_EQ(line.getTestState(), 1);
    // The executable is not counted: the four are a.dat, -2, -cwd:"/My Dir" and /TEST.
    EXPECT_EQ(line.getArgCount(), 4);
    EXPECT_TRUE(line.getExeName().endsWith("qvx_qt_command_line_test"));

    // Parsing the run string again must give the same results. The space in "/My Dir" makes this
    // depend on the quotes being kept in the run string.
    QVX_QT_CommandLine again;
    again.parse(line.getRunstring());
    EXPECT_EQ(again.getRunstring(), line.getRunstring());
    EXPECT_EQ(again.getFileName(), "a.dat");
    EXPECT_EQ(again.getCurrentDir(), "/My Dir");
    EXPECT_EQ(again.getInstance(), 2);
    EXPECT_EQ(again.getTestState(), 1);
}

TEST(CommandLine, SplitsRunStrings) {
    struct Case {
        QString run_string;
        QStringList files;
    };
    // A quote starts or ends an argument even inside a word: in -x:"a b"c the switch ends at the
    // second quote and c becomes a file, while ab before the quote in ab"cd is dropped. An
    // unclosed quote runs to the end of the string, and one with nothing after it adds no file.
    // The last case needs an empty recent-file list, so it has to run before the test that fills
    // the list.
    const Case cases[] = {
        {R"("/data/My Files/b.dat" -x)", {"/data/My Files/b.dat"}},
        {R"(-x:"a b"c)", {"c"}},
        {R"(one   two )", {"one", "two"}},
        {R"(a "b c)", {"a", "b c"}},
        {R"(x ab"cd)", {"x", "cd"}},
        {R"(last ")", {"last"}},
        {"/home/user/a.dat /2 /TEST /cwd:/home/x", {"/home/user/a.dat"}},
        {"+ ++", {}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.run_string.toStdString());
        QVX_QT_CommandLine line;
        line.parse(each.run_string);
        QStringList files;
        for (int index = 0; index < line.getFileNameCount(); ++index) {
            files << line.getFileName(index);
        }
        EXPECT_EQ(files, each.files);
    }
    // The run string keeps the quotes that the file name loses.
    QVX_QT_CommandLine quoted;
    quoted.parse(R"("/data/My Files/b.dat")");
    EXPECT_EQ(quoted.getRunstring(), R"("/data/My Files/b.dat")");
    // The switch is given as x and found as X, so the case of a name does not matter. Its value
    // comes without the quotes and without the c that follows them.
    QVX_QT_CommandLine joined;
    joined.parse(R"(-x:"a b"c)");
    QString value;
    EXPECT_TRUE(joined.hasArg("X", value));
    EXPECT_EQ(value, "a b");
    // A leading slash marks both a switch and an absolute path: /2, /TEST and /cwd: act as
    // switches here, while /home/user/a.dat was counted as a file above.
    QVX_QT_CommandLine slashes;
    slashes.parse("/home/user/a.dat /2 /TEST /cwd:/home/x");
    EXPECT_EQ(slashes.getInstance(), 2);
    EXPECT_EQ(slashes.getTestState(), 1);
    EXPECT_EQ(slashes.getCurrentDir(), "/home/x");
}

TEST(CommandLine, UnderstandsInstanceTestAndSuiteSwitches) {
    struct Case {
        QString run_string;
        int instance;
        int test;
        QString suite;
    };
    // The number 5 alone sets no instance, although -2 does in the process arguments. A test value
    // that is no number leaves the state at 0. The suite folder may follow the s directly or after
    // a colon, with or without quotes, but -stylesheet must not be read as -s with the folder
    // "tylesheet".
    const Case cases[] = {
        {"-instance:7", 7, 0, ""},
        {"-5", 0, 0, ""},
        {"-test:3", 0, 3, ""},
        {"-test:x", 0, 0, ""},
        {"-s", 0, 0, ""},
        {R"(-s:D:\Suite)", 0, 0, R"(D:\Suite)"},
        {R"(-sC:\Program)", 0, 0, R"(C:\Program)"},
        {"-s/opt/suite", 0, 0, "/opt/suite"},
        {R"(/s"D:\Suite")", 0, 0, R"(D:\Suite)"},
        {"-stylesheet a.qss", 0, 0, ""},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.run_string.toStdString());
        QVX_QT_CommandLine line;
        line.parse(each.run_string);
        EXPECT_EQ(line.getInstance(), each.instance);
        EXPECT_EQ(line.getTestState(), each.test);
        EXPECT_EQ(line.getQuorvex(), each.suite);
        // For the last case this means that a.qss went to -stylesheet as its value, without a list
        // of registered switches being passed.
        EXPECT_EQ(line.getFileNameCount(), 0);
    }
}

TEST(CommandLine, GivesValueSwitchesTheNextArgument) {
    // A switch named in this list takes the following argument as its value, so x.dat is no longer
    // counted as a file. "Input" matches -input in spite of the capital.
    const QStringList registered{"Input"};
    QVX_QT_CommandLine line;
    line.parse("-input x.dat y.dat", &registered);
    EXPECT_EQ(line.getFileName(), "y.dat");
    EXPECT_EQ(line.getFileNameCount(), 1);
    QString value;
    EXPECT_TRUE(line.hasArg("input", value));
    EXPECT_EQ(value, "x.dat");
    EXPECT_FALSE(line.hasArg("output", value));
    EXPECT_EQ(value, "x.dat") << "untouched";

    // At the end of the string the switch has no argument to take, and the file before it is
    // unaffected.
    QVX_QT_CommandLine last;
    last.parse("a.dat -input", &registered);
    EXPECT_EQ(last.getFileNameCount(), 1);
    // The next argument is a switch, so it is not taken as the value. The value still holds
    // "x.dat" from above, so the empty result shows that a switch found without a value overwrites
    // it.
    QVX_QT_CommandLine before_switch;
    before_switch.parse("-input -x b.dat", &registered);
    EXPECT_EQ(before_switch.getFileName(), "b.dat");
    EXPECT_TRUE(before_switch.hasArg("input", value));
    EXPECT_EQ(value, "");
}

TEST(CommandLine, OpensTheRecentFilesForPlusSigns) {
    QVX_QT_CommandLine line;
    // Without a recent file the plus sign gives no name, which again needs the list to be empty at
    // this point.
    line.parse("+");
    EXPECT_EQ(line.getFileNameCount(), 0);
    application().addToRecentFileList("/m/older.dat");
    application().addToRecentFileList("/m/newest.dat");
    // The number of plus signs counts back from the newest entry: + is the file added last and ++
    // the one before it.
    line.parse("++ +");
    EXPECT_EQ(line.getFileName(0), "/m/older.dat");
    EXPECT_EQ(line.getFileName(1), "/m/newest.dat");
}

TEST(CommandLine, ComposesARunString) {
    QVX_QT_CommandLine line;
    // An empty name is refused. A bare name gets a "-" in front, /y keeps its own slash, a value
    // with a space is quoted, and an empty value leaves out the colon, as in -z.
    EXPECT_FALSE(line.addArgument(""));
    EXPECT_TRUE(line.addArgument("x"));
    EXPECT_TRUE(line.addArgument("/y", "a b"));
    EXPECT_TRUE(line.addArgument("z", ""));
    EXPECT_TRUE(line.addFilename("/d/model.dat"));
    EXPECT_TRUE(line.addFilename("/d/res.qdb2"));
    line.addCurrentDir("");
    // The two file names are kept apart from the run string. The empty folder stands for the
    // current one, which appears here unquoted and so must have no space in its path.
    EXPECT_EQ(line.getRunstring(), R"(-x /y:"a b" -z -cwd:)" + QDir::currentPath());
    EXPECT_EQ(line.getCurrentDir(), QDir::currentPath());
    // The list, hash and protocol files take their base from model.dat, while the database name
    // comes from res.qdb2, with its ending changed to .qdb.
    EXPECT_EQ(line.getHashFile(), "/d/model.###");
    EXPECT_EQ(line.getListFile(), "/d/model.lst");
    EXPECT_EQ(line.getProtocolFile(), "/d/model.prt");
    EXPECT_EQ(line.getQdbaseFile(), "/d/res.qdb");
    QString name;
    // Indices start at 0, so with two names added index 2 is refused and 1 gives the second.
    EXPECT_FALSE(line.getFileName(name, 2));
    EXPECT_TRUE(line.getFileName(name, 1));
    EXPECT_EQ(name, "/d/res.qdb2");
}

// The files named after the input are beside it as the system names it: a "\" is a character of an existing
// "x\Beam.dat", whose list goes to "x\Beam.lst", not into a folder "x" beside it whose own "Beam.dat" has its list
// there. A name that names no file is read as a Windows program stores it.
TEST(CommandLine, NamesTheFilesOfAnInputAsItsNameIsWritten) {
    const QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir("x"));
    for (const char* existing : {"x\\Beam.dat", "x/Beam.dat"}) {
        // The temporary QFile closes at the end of the statement and leaves an empty file, which
        // is enough for a test of existence.
        QFile(folder.filePath(existing)).open(QIODevice::WriteOnly);
    }
    struct Case {
        const char* input;
        const char* list;
        const char* database;
    };
    for (const Case& c : {Case{"x\\Beam.dat", "x\\Beam.lst", "x\\Beam.qdb"},
                          Case{"x\\Gone.dat", "x/Gone.lst", "x/Gone.qdb"}}) {
        SCOPED_TRACE(c.input);
        QVX_QT_CommandLine line;
        ASSERT_TRUE(line.addFilename(folder.filePath(c.input)));
        // Removing the four characters of ".lst" leaves the base that the other endings share, for
        // example x\Beam.
        const QString base = QString(c.list).chopped(4);
        EXPECT_EQ(line.getListFile().toStdString(), folder.filePath(c.list).toStdString());
        EXPECT_EQ(line.getHashFile().toStdString(), folder.filePath(base + ".###").toStdString());
        EXPECT_EQ(line.getProtocolFile().toStdString(), folder.filePath(base + ".prt").toStdString());
        EXPECT_EQ(line.getQdbaseFile().toStdString(), folder.filePath(c.database).toStdString());
    }
}

// The run string has no escape: an argument it would not carry whole is refused, and nothing is added.
TEST(CommandLine, AddsOnlyArgumentsThatTheRunStringCarriesWhole) {
    struct Case {
        QString name;
        QString value;
        bool added;
    };
    // A space in a value is acceptable because the value can be quoted. A quote inside a value or
    // a name, or a space in a name, would split the argument differently when read back.
    const Case cases[] = {
        {"cwd", "/tmp/a b", true},
        {"cwd", "/tmp/plain", true},
        {"cwd", R"(/tmp/a"b)", false},
        {"cwd", R"(/tmp/a "b c)", false},
        {"cwd", R"("/tmp/quoted")", false},
        {"cwd", R"(/tmp/ends with")", false},
        {R"(a"b)", "", false},
        {"two words", "a b", false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE((each.name + " " + each.value).toStdString());
        QVX_QT_CommandLine line;
        // One argument is present beforehand, so a refusal must leave the count at 1 and an
        // accepted argument raises it to 2.
        ASSERT_TRUE(line.addArgument("first"));
        EXPECT_EQ(line.addArgument(each.name, each.value), each.added);
        EXPECT_EQ(line.getArgCount(), each.added ? 2 : 1);
        // The receiving side must see the same number of arguments and no stray file name, which
        // is what a badly quoted value would turn into.
        QVX_QT_CommandLine received;
        received.parse(line.getRunstring());
        EXPECT_EQ(received.getFileNameCount(), 0);
        EXPECT_EQ(received.getArgCount(), line.getArgCount());
        QString value;
        EXPECT_EQ(received.hasArg(each.name, value), each.added);
        EXPECT_EQ(value, each.added ? each.value : QString());
    }
    // Adding a folder follows the same rule: after the refusal the run string is still empty, and
    // the next call works normally.
    QVX_QT_CommandLine folder;
    EXPECT_FALSE(folder.addCurrentDir(R"(/tmp/a"b)"));
    EXPECT_EQ(folder.getRunstring(), "");
    EXPECT_TRUE(folder.addCurrentDir("/tmp/a b"));
    EXPECT_EQ(folder.getRunstring(), R"(-cwd:"/tmp/a b")");
}

}  // namespace

int main(int argc, char** argv) {
    // The process command line that the tests read: a file, an instance, a folder and the test switch.
    std::vector<char*> arguments = {argv[0], const_cast<char*>("a.dat"), const_cast<char*>("-2"),
                                    const_cast<char*>("-cwd:\"/My Dir\""), const_cast<char*>("/TEST")};
    // The count and the argument vector are declared before the application and so outlive it,
    // which Qt requires of the argc and argv it is given. The real argc and argv go to the test
    // runner instead.
    int count = static_cast<int>(arguments.size());
    QVX_QT_Application application("Command Test", count, arguments.data(), 0);
    return qvx::testing::run_qt_tests(argc, argv);
}
