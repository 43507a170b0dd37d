#include <gtest/gtest.h>
#include <pipe_swap.h>
#include <qvx/t/parser.h>
#include <qvx/t/string.h>
#include <qvx/t/text_list.h>
#include <sys/stat.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace {

void write_file(const QString& name, const QByteArray& bytes) {
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class ConditionParser : public QVX_T_Parser {
  public:
    bool holds(const char* line) { return testTrue(QString::fromLatin1(line).utf16(), nullptr); }
};

// An input file in a private folder, read and parsed.
class ParsedInput : public ::testing::Test {
  protected:
    QString path(const char* name) const { return folder_.filePath(QString::fromLatin1(name)); }

    int parseText(const QByteArray& text, const char* name = "input.dat") {
        write_file(path(name), text);
        list_ = std::make_unique<QVX_T_Liste>(path(name));
        EXPECT_EQ(list_->ReadTxtFile(nullptr, 8), QVX_T_ReadDone);
        parser_.init(list_.get());
        return parser_.parse();
    }

    QString errorLineText() const { return parser_.getErrorLine() ? parser_.getErrorLine()->text() : QString(); }

    QTemporaryDir folder_;
    std::unique_ptr<QVX_T_Liste> list_;
    QVX_T_Parser parser_;
};

TEST(ParserConditions, CompareTextsWithNumbersOrderedByLength) {
    const struct {
        const char* line;
        bool holds;
    } cases[] = {
        {"#IF A == A", true},   {"#IF AB == A", false}, {"#IF 2 > 10", false}, {"#IF 10 > 2", true},
        {"#IF 2.5 > 10", true}, {"#IF 5 > 3", true},    {"#IF 3 >= 3", true},  {"#IF 3 < 3", false},
        {"#IF A <> B", true},   {"#IF A <> A", false},  {"#IF 0", false},      {"#IF 1", true},
        {"#IF 2.5", true},      {"#IF 0.0", false},     {"#IF", false},        {"#IF NOT_DEFINED_HERE", false},
    };
    ConditionParser parser;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.line);
        EXPECT_EQ(parser.holds(each.line), each.holds);
    }
}

TEST_F(ParsedInput, LeavesTheListAsItWasRead) {
    write_file(path("part.inc"), "P1\r\nP2\r\n");
    const QByteArray input =
        "#DEFINE L=5\r\n+PROG A pgr:1\r\n#IF $(L) > 3\r\nX $(L)\r\n#ELSE\r\nY\r\n#ENDIF\r\n"
        "#INCLUDE part.inc\r\nEND\r\n-PROG B\r\nZ\r\nEND";
    ASSERT_EQ(parseText(input), 0);
    EXPECT_EQ(list_->GetCount(), 12);
    EXPECT_EQ(parser_.getLineCount(), 14);
    EXPECT_FALSE(list_->IsModified());
    EXPECT_EQ(parser_.getProgCount(3), 2);
    EXPECT_EQ(parser_.getParameterList(3), QStringList{QStringLiteral("L = 5")});
    ASSERT_EQ(list_->WriteTxtFile(nullptr, path("saved.dat")), 1);
    QFile saved(path("saved.dat"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), input);
}

TEST_F(ParsedInput, RecordsEachErrorWithItsLine) {
    const struct {
        const char* input;
        int code;
        const char* line;
    } cases[] = {
        {"+PROG A\nX $(NOT_DEFINED_HERE)\nEND", 2, "X $(NOT_DEFINED_HERE)"},
        {"#DEFINE A=1+2\n+PROG P\nX $(A)*2\nEND", 3, "X $(A)*2"},
        {"#INCLUDE missing.dat\n", 4, "#INCLUDE missing.dat"},
        {"$BLOCK BEGX\nA\n", 6, "$BLOCK BEGX"},
        {"$BLOCK SETX\n", 7, "$BLOCK SETX"},
        {"#IF 1\nA\n", 8, "#IF 1"},
        {"A\n#ELSE\n", 9, "#ELSE"},
        {"#EXIT 1\n", 10, "#EXIT 1"},
        {"#ENDIF\n", 11, "#ENDIF"},
        {"#INCLUDE\n", 14, "#INCLUDE"},
        {"#DEFINE\n", 15, "#DEFINE"},
        {"#DEFINE 1A = 5\nX\n", 16, "#DEFINE 1A = 5"},
        {"#ENDDEF\n", 17, "#ENDDEF"},
        {"#INCLUDE input.dat\n", 19, "#INCLUDE input.dat"},
        {"#IF 0\nA\n#ELSE\nB\n#ELSE\nC\n#ENDIF\n", 9, "#ELSE"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.input);
        EXPECT_EQ(parseText(each.input), each.code);
        EXPECT_EQ(errorLineText(), QString::fromLatin1(each.line));
        EXPECT_FALSE(parser_.getErrorMessage().isEmpty());
    }
}

// A partial parse visits its first line, the lines after it and the files they include again: an error
// there is found anew, or is gone once mended; an error on an earlier line stays.
TEST_F(ParsedInput, APartialParseFindsTheErrorsOfTheLinesItVisitsAnew) {
    const auto parseFrom = [&](QVX_T_Zeile* from) {
        return parser_.parse(from, nullptr, false, false, nullptr, nullptr);
    };
    write_file(path("part.inc"), "#ELSE\n");
    ASSERT_EQ(parseText("A\n#ELSE\nB\n#INCLUDE part.inc\nC\n"), 9);
    QVX_T_Zeile* const second = list_->GetFirst()->GetNext();
    QVX_T_Zeile* const inclusion = second->GetNext()->GetNext();
    QVX_T_Zeile* const last = list_->GetLast();
    EXPECT_EQ(parseFrom(inclusion), 9);
    EXPECT_EQ(parser_.getErrorLine(), second) << "an earlier line is not visited";

    list_->ResetStr(second, "Y");
    EXPECT_EQ(parseFrom(second), 9);
    EXPECT_NE(parser_.getErrorLine(), second);
    EXPECT_EQ(errorLineText(), "#ELSE") << "the error of the included file";
    EXPECT_EQ(parseFrom(last), 9) << "the file included before the line is not read again";
    EXPECT_EQ(errorLineText(), "#ELSE");

    write_file(path("part.inc"), "D\n");
    EXPECT_EQ(parseFrom(inclusion), 0);
    EXPECT_EQ(parser_.getErrorCode(), 0);
    EXPECT_EQ(parser_.getErrorLine(), nullptr);
    QStringList texts;
    for (QVX_T_Zeile* line = list_->GetFirst(); line; line = line->GetNext())
        texts << line->text();
    EXPECT_EQ(texts, (QStringList{"A", "Y", "B", "#INCLUDE part.inc", "C"})) << "the file read before is gone";
}

TEST_F(ParsedInput, SafeValuesAreInsertedIntoExpressions) {
    for (const char* value : {"(1+2)", "12.5", "ab"}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(parseText(QByteArray("#DEFINE A=") + value + "\n+PROG P\nX $(A)*2\nEND\n"), 0);
    }
}

TEST_F(ParsedInput, EndsCyclesOfInclusionsAndValues) {
    write_file(path("b.dat"), "#INCLUDE a.dat\n");
    write_file(path("c.inc"), "#INCLUDE d.inc\n");
    write_file(path("d.inc"), "#INCLUDE c.inc\n");
    qputenv("QVX_CYCLE_X", "$(QVX_CYCLE_Y)");
    qputenv("QVX_CYCLE_Y", "$(QVX_CYCLE_X)");
    const struct {
        const char* input;
        int code;
        const char* detail;
    } cases[] = {
        {"#INCLUDE b.dat\n", 19, "a.dat"},
        {"#INCLUDE c.inc\n", 19, "c.inc"},
        {"#DEFINE B\n#INCLUDE B\n#ENDDEF\n#INCLUDE B\n", 19, "B"},
        {"Q $(QVX_CYCLE_X)\n", 2, ""},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.input);
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(parseText(each.input, "a.dat"), each.code);
        EXPECT_LT(timer.elapsed(), 1000);
        if (each.code == 19) {
            EXPECT_EQ(parser_.getErrorDetail(), QString::fromLatin1(each.detail));
        }
    }
}

// Each value twice the one before: forty short lines would stand for a line of a million million characters.
TEST_F(ParsedInput, EndsValuesThatGrowBeyondAnyLine) {
    QByteArray input = "#DEFINE D0=ab\n";
    for (int level = 1; level < 40; ++level) {
        input += "#DEFINE D" + QByteArray::number(level) + "=$(D" + QByteArray::number(level - 1) + ")$(D" +
                 QByteArray::number(level - 1) + ")\n";
    }
    input += "+PROG P\nX $(D39)\nEND\n";
    EXPECT_EQ(parseText(input), 2);
    EXPECT_TRUE(errorLineText().startsWith(QLatin1String("#DEFINE D"))) << errorLineText().left(40).toStdString();
}

// Each block includes the one before twice: a few dozen lines would stand for more lines than memory holds.
TEST_F(ParsedInput, EndsInclusionsThatGrowBeyondAnyInput) {
    QByteArray input = "#DEFINE B0\nx\n#ENDDEF\n";
    for (int level = 1; level <= 20; ++level) {
        const QByteArray before = "#INCLUDE B" + QByteArray::number(level - 1) + "\n";
        input += "#DEFINE B" + QByteArray::number(level) + "\n" + before + before + "#ENDDEF\n";
    }
    input += "+PROG P\n#INCLUDE B20\nEND\n";
    EXPECT_EQ(parseText(input), QVX_T_InputTooLong);
    EXPECT_TRUE(errorLineText().startsWith(QLatin1String("#INCLUDE B"))) << errorLineText().toStdString();
    EXPECT_TRUE(parser_.getErrorMessage().contains(QLatin1String("too long")))
        << parser_.getErrorMessage().toStdString();
    EXPECT_LE(parser_.getLineCount(), 1'000'000 + 200);

    // Eighteen levels add 3 * 2^18 - 2 lines to the 86 of the input, within the bound, and are expanded whole.
    input.replace("#INCLUDE B20\n", "#INCLUDE B18\n");
    EXPECT_EQ(parseText(input), 0);
    EXPECT_EQ(parser_.getLineCount(), 786'430 + 86);
}

// Files that each include the one before twice are read once each: expanding them costs a few times what expanding
// blocks of the same form costs (each inclusion still looks the file up), where reading each inclusion afresh took
// thirty times as long.
TEST_F(ParsedInput, ReadsEachIncludedFileOncePerParse) {
    constexpr int levels = 13;
    write_file(path("f0.inc"), "x\n");
    QByteArray blocks = "#DEFINE B0\nx\n#ENDDEF\n";
    for (int level = 1; level <= levels; ++level) {
        const QByteArray before = QByteArray::number(level - 1);
        write_file(path(("f" + QByteArray::number(level) + ".inc").constData()),
                   "#INCLUDE f" + before + ".inc\n#INCLUDE f" + before + ".inc\n");
        blocks +=
            "#DEFINE B" + QByteArray::number(level) + "\n#INCLUDE B" + before + "\n#INCLUDE B" + before + "\n#ENDDEF\n";
    }
    const QByteArray top = QByteArray::number(levels);
    const auto parse_time = [this](const QByteArray& input, int lines) {
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(parseText(input), 0);
        const qint64 taken = clock.nsecsElapsed();
        EXPECT_EQ(parser_.getLineCount(), lines);
        return taken;
    };
    // Both add 3 * 2^13 - 2 lines.
    const qint64 by_blocks = parse_time(blocks + "+PROG P\n#INCLUDE B" + top + "\nEND\n", 24'574 + 4 * levels + 6);
    const qint64 by_files = parse_time("+PROG P\n#INCLUDE f" + top + ".inc\nEND\n", 24'574 + 3);
    EXPECT_LT(by_files, 10 * by_blocks) << by_files / 1e6 << " ms by files, " << by_blocks / 1e6 << " ms by blocks";
}

// A file that cannot be read is tried once a parse too: it is told of once, not at each of its inclusions, and each
// inclusion of it inside a program stays a missing one.
TEST_F(ParsedInput, TriesAnUnreadableIncludedFileOncePerParse) {
    write_file(path("unreadable.inc"), QByteArray("\xFF\xFE"
                                                  "a",
                                                  3));  // UTF-16 cut inside a unit
    write_file(path("twice.inc"), "#INCLUDE unreadable.inc\nx\n#INCLUDE unreadable.inc\n");
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(parseText("+PROG P\n#INCLUDE twice.inc\n#INCLUDE twice.inc\n#INCLUDE twice.inc\nEND\n"), 0);
    const QString told = QString::fromLocal8Bit(::testing::internal::GetCapturedStdout().c_str());
    EXPECT_EQ(told.count(path("unreadable.inc")), 1) << told.toStdString();
    EXPECT_EQ(parser_.getLineCount(), 5 + 3 * 3);
    EXPECT_EQ(parser_.parseAllModuls(nullptr), 1);
    EXPECT_EQ(parser_.getErrorCode(), QVX_T_IncludeMissing);
}

// An included name that exists but is no file to read is told as what it is, at the parse outside a program and at
// the generation inside one, a link that the system cannot follow to its end as unreadable; one that is not there
// stays a missing file.
TEST_F(ParsedInput, TellsWhatAnIncludedNameIsThatExistsButCannotBeRead) {
    ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("folder.inc")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.inc")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(path("loop.inc"), path("loop.inc")));
    const struct {
        const char* name;
        const char* told;
    } cases[] = {
        {"folder.inc", "The file to include is a folder <folder.inc>"},
        {"pipe.inc", "The file to include is no regular file <pipe.inc>"},
        {"loop.inc", "The file to include cannot be read <loop.inc>"},
        {"gone.inc", "The file to include does not exist <gone.inc>"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const QByteArray include = QByteArray("#INCLUDE ") + each.name + "\n";
        // The error is the one message: the list it would be read into tells nothing beside it.
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(parseText(include + "+PROG P\nEND\n"), QVX_T_IncludeMissing);
        EXPECT_EQ(parser_.getErrorMessage().toStdString(), each.told);
        EXPECT_EQ(parseText("+PROG P\n" + include + "END\n"), 0);
        EXPECT_EQ(parser_.parseAllModuls(nullptr), 1);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(parser_.getErrorCode(), QVX_T_IncludeMissing);
        EXPECT_EQ(parser_.getErrorMessage().toStdString(), each.told);
    }
}

// While another program puts a pipe and a file under an included name by turns, an inclusion that does not take the
// file is told as what its open met, a pipe; never as one that cannot be read, nor as one that does not exist.
TEST_F(ParsedInput, TellsWhatTheOpenOfAnIncludedNameMetWhileAPipeAndAFileTakeItByTurns) {
    write_file(path("input.dat"), "#INCLUDE part.inc\n+PROG P\nEND\n");
    list_ = std::make_unique<QVX_T_Liste>(path("input.dat"));
    ASSERT_EQ(list_->ReadTxtFile(nullptr, 8), QVX_T_ReadDone);
    parser_.init(list_.get());
    const std::string piped = "The file to include is no regular file <part.inc>";
    std::string other;
    int unread = 0;
    const auto met =
        qvx::testing::read_while_a_pipe_takes_the_name(QFile::encodeName(path("part.inc")).toStdString(), "P1\n", [&] {
            const int parsed = parser_.parse();
            const std::string told = parser_.getErrorMessage().toStdString();
            unread += parsed == QVX_T_IncludeMissing;
            if (parsed == QVX_T_IncludeMissing && told != piped)
                other = told;
            return parsed == 0 || (parsed == QVX_T_IncludeMissing && told == piped);
        });
    EXPECT_FALSE(met.waited) << "waited for a writer on the pipe";
    EXPECT_TRUE(met.all_answered) << other;
    EXPECT_GT(unread, 0) << "the pipe was never met";
}

// An input named from the working folder with a folder part makes that folder the working one as it is parsed; a
// parse again, also by another parser, still takes its included files from beside it, and its modules are written
// there.
TEST_F(ParsedInput, TakesAnInputNamedWithItsFolderFromThereAtEachParse) {
    ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("sub")));
    write_file(path("sub/part.inc"), "P1\n");
    write_file(path("sub/in.dat"), "+PROG P\n#INCLUDE part.inc\nEND\n");
    const QString working = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder_.path()));
    list_ = std::make_unique<QVX_T_Liste>(QStringLiteral("sub/in.dat"));
    ASSERT_EQ(list_->ReadTxtFile(nullptr, 8), QVX_T_ReadDone);
    parser_.init(list_.get());
    for (int parse = 0; parse < 2; ++parse) {
        SCOPED_TRACE(parse);
        EXPECT_EQ(parser_.parse(), 0);
        EXPECT_EQ(parser_.getLineCount(), 4);
    }
    EXPECT_EQ(parser_.parseAllModuls(nullptr), 1);
    EXPECT_EQ(parser_.getErrorCode(), 0) << parser_.getErrorMessage().toStdString();
    QFile module(path("sub/in.#001"));
    EXPECT_TRUE(module.open(QIODevice::ReadOnly));
    EXPECT_TRUE(module.readAll().contains("P1\n"));
    QVX_T_Parser another;
    another.init(list_.get());
    EXPECT_EQ(another.parse(), 0);
    EXPECT_EQ(another.getLineCount(), 4) << "another parser takes it from there too";
    another.deleteList();
    QDir::setCurrent(working);
}

TEST_F(ParsedInput, KeepsOnlyTheActiveBranch) {
    const struct {
        const char* input;
        const char* kept;
    } cases[] = {
        {"#IF 0\nA\n#ELSEIF 1\nB\n#ELSE\nC\n#ENDIF\nD\n", "BD"},
        {"#IF 1\nA\n#EXIT 1\nB\n#ENDIF\nD\n", "AD"},
        {"#IF 1\nA\n#EXIT\nB\n#ENDIF\nD\n", "ABD"},
        {"#IF 0\nA\n#ENDIF\nD\n", "D"},
        {"#IF 1\nA\n#ELSE\nB\n#ELSE\nC\n#ENDIF\nD\n", "AD"},
        {"#IF 0\n#IF 1\nA\n#ENDIF\n#ELSE\nB\n#ENDIF\n", "B"},
        {"#DEFINE TAKEN=1\n#IF 0\nA\n#ELSEIF TAKEN\nB\n#ENDIF\nD\n", "BD"},
        {"#DEFINE LEAVE=1\n#IF 1\nA\n#EXIT LEAVE\nB\n#ENDIF\nD\n", "AD"},
        // Names that a number reader would take for infinity or for no number are parameters here.
        {"#DEFINE INF=0\n#IF INF\nA\n#ENDIF\nD\n", "D"},
        {"#DEFINE NAN=0\n#IF NAN\nA\n#ELSEIF 1\nB\n#ENDIF\nD\n", "BD"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.input);
        ASSERT_EQ(parseText(each.input), 0);
        std::unique_ptr<QVX_T_Liste> collected(parser_.getParsedTL());
        (void)collected;
        QString kept;
        parser_.setParsingEnabled(true);
        for (QVX_T_Zeile* line = list_->GetFirst(); line; line = line->GetNext())
            if (parser_.getFlag(line) == 0 && !line->text().startsWith(QLatin1Char('#')))
                kept += line->text();
        parser_.setParsingEnabled(false);
        EXPECT_EQ(kept, QString::fromLatin1(each.kept));
    }
}

TEST_F(ParsedInput, ReadsTheInputLanguageAndTasksFromTheirLines) {
    ASSERT_EQ(parseText("+PROG A\nHEAD x\nKOPF y\nEND\n! Quorvex Zapodel, Task:+7 [t]\n+PROG B\nX $(UNSET_Q)\nEND\n"),
              2);
    EXPECT_EQ(parser_.getInputLanguage(), 1);
    EXPECT_TRUE(parser_.isTaskDat());
    EXPECT_EQ(parser_.getTaskId(), 7);
}

TEST_F(ParsedInput, DefinesParametersOutsideProgramBlocksOnly) {
    const struct {
        const char* input;
        const char* parameters;
    } cases[] = {
        {"#DEFINE A=5\n", "A = 5"},    {"#DEFINE A = 5   ! five\n", "A = 5"},     {"A = 5\n", "A = 5"},
        {"+PROG P\nA = 5\nEND\n", ""}, {"#DEFINE A=5\n#UNDEF A\n", "A = 5;A = "}, {"#DEFINE _B=1\n", "_B = 1"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.input);
        ASSERT_EQ(parseText(each.input), 0);
        EXPECT_EQ(parser_.getParameterList(3).join(';'), QString::fromLatin1(each.parameters));
    }
}

TEST_F(ParsedInput, AnEndFollowedByAnInclusionThatBringsALaterEndIsPlainText) {
    qputenv("PSJOBINFO", "0");
    write_file(path("tail.inc"), "Y\nEND\n");
    ASSERT_EQ(parseText("+PROG P\nX\nEND\n#INCLUDE tail.inc\n"), 0);
    QVX_T_Zeile* first_end = list_->GetFirst()->GetNext()->GetNext();
    EXPECT_EQ(parser_.getFlag(first_end), 0);
    std::unique_ptr<QVX_T_Liste> collected(parser_.getParsedTL());
    QStringList texts;
    for (QVX_T_Zeile* line = collected->GetFirst(); line; line = line->GetNext())
        texts << line->text();
    EXPECT_EQ(texts, (QStringList{"+PROG P", "X", "END", "Y", "END"}));
    EXPECT_EQ(parser_.getErrorCode(), 0);
    qunsetenv("PSJOBINFO");
}

TEST_F(ParsedInput, ClassifiesHeadNormAndChapterLinesByTheirFirstCharacters) {
    const struct {
        const char* input;
        int kind;  // of the second line
        int language;
    } cases[] = {
        {"+PROG A\nKOPF3 x\nEND\n", 4, 0},       {"+PROG A\nKOPF12\nEND\n", 4, 0},
        {"+PROG A\nKOPF7 x\nEND\n", 0, -1},      {"+PROG A\nHEAD\nEND\n", 4, 1},
        {"+PROG ONDRA\nNORM DIN\nEND\n", 5, -1}, {"+PROG ONDRA\n  NORM\nEND\n", 0, -1},
        {"+PROG OTHER\nNORM DIN\nEND\n", 0, -1}, {"X\n!+!chapter one\n", 6, -1},
        {"X\n !+!chapter one\n", 0, -1},         {"X\n!*!\n", 7, -1},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.input);
        parseText(each.input);
        EXPECT_EQ(parser_.getFlag(list_->GetFirst()->GetNext()), each.kind);
        EXPECT_EQ(parser_.getInputLanguage(), each.language);
        EXPECT_EQ(parser_.hasNormSatz(), each.kind == 5);
    }
}

}  // namespace
