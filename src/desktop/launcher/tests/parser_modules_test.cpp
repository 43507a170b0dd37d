/*
 * Runs the parser on small input files in a temporary folder and compares what it writes with the
 * expected lines. An input is read into a list, the parser is initialised with that list and
 * parses it, and the active blocks then go to numbered module files or into one collected list.
 * Other tests merge included files into the input's list, or change a line and write its file
 * back. The environment variable PSJOBINFO selects the header lines of the module files, so tests
 * that compare those files set it before they parse.
 */
#include <gtest/gtest.h>
#include <qvx/t/input_lines.h>
#include <qvx/t/parameter_view.h>
#include <qvx/t/parser.h>
#include <qvx/t/string.h>
#include <qvx/t/text_list.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Opening with WriteOnly truncates, so a second call for the same name replaces the content. The
// bytes are flushed when the QFile goes out of scope, before the caller reads the file. A failed
// assertion leaves this helper but does not stop the test that called it.
void write_file(const QString& name, const QByteArray& bytes) {
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened gives the one line "<missing>", so that a comparison fails with a
// readable text. The empty piece behind the last line break is dropped and a trailing carriage
// return is cut: "A\r\nB\r\n" gives "A" and "B", as "A\nB\n" does.
QStringList lines_of(const QString& name) {
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<missing>")};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return lines;
}

// Members are destroyed in reverse order: the parser goes before the list it was initialised with,
// and the folder with the files goes last. Keep that order when adding a member.
class Modules : public ::testing::Test {
  protected:
    void SetUp() override {
        write_file(path("part.inc"), "P1\nP2\n");
        // L is 5, so the condition 5 > 3 holds and the "X" branch is taken. Block A starts with
        // "+" and is active; block B starts with "-" and is not.
        write_file(path("input.dat"),
                   "#DEFINE L=5\n+PROG A pgr:1\n#IF $(L) > 3\nX $(L)\n#ELSE\nY\n#ENDIF\n"
                   "#INCLUDE part.inc\nEND\n-PROG B\nZ\nEND\n");
    }
    // The variable belongs to the process, so without this the mode of one test would carry over
    // to the next.
    void TearDown() override { qunsetenv("PSJOBINFO"); }

    QString path(const char* name) const { return folder_.filePath(QString::fromLatin1(name)); }

    // May be called again after the input file was rewritten: the assignment deletes the previous
    // list, so the parser must be initialised with the new one before it is used. As in
    // write_file, a failed assertion ends just this method.
    void parseInput() {
        list_ = std::make_unique<QVX_T_Liste>(path("input.dat"));
        ASSERT_EQ(list_->ReadTxtFile(nullptr, 8), QVX_T_ReadDone);
        parser_.init(list_.get());
        ASSERT_EQ(parser_.parse(), 0);
    }

    QTemporaryDir folder_;
    std::unique_ptr<QVX_T_Liste> list_;
    QVX_T_Parser parser_;
};

TEST_F(Modules, WriteOneFilePerActiveBlockWithParametersSubstituted) {
    qputenv("PSJOBINFO", "0");
    parseInput();
    EXPECT_EQ(parser_.parseAllModuls(nullptr), 1);
    EXPECT_EQ(parser_.getErrorCode(), 0);
    // The block's first line is written without its "pgr:1", "$(L)" becomes 5, and the inclusion
    // is replaced by the two lines of part.inc. The lines of the #IF construct itself are not
    // written.
    EXPECT_EQ(lines_of(path("input.#001")), (QStringList{"+PROG A", "X 5", "P1", "P2", "END"}));
    EXPECT_FALSE(QFile::exists(path("input.#002")));
}

TEST_F(Modules, HeaderLinesFollowTheJobInformationMode) {
    // Mode 1 adds the "$ Dat" line alone, modes 2 and 3 add "$ Job" below it, and mode 3 writes
    // both with an equals sign.
    const struct {
        const char* mode;
        int headers;
    } cases[] = {{"3", 2}, {"1", 1}, {"2", 2}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.mode);
        qputenv("PSJOBINFO", each.mode);
        parseInput();
        ASSERT_EQ(parser_.parseAllModuls(nullptr), 1);
        const QStringList lines = lines_of(path("input.#001"));
        // The block has 5 lines without headers, and the headers go in behind its "+PROG" line:
        // mode 2 gives 5 + 2 = 7 lines.
        ASSERT_EQ(lines.size(), 5 + each.headers);
        EXPECT_EQ(lines[0], QStringLiteral("+PROG A"));
        EXPECT_TRUE(lines[1].startsWith(QStringLiteral("$ Dat")));
        EXPECT_TRUE(lines[1].contains(QStringLiteral("(#001)"))) << lines[1].toStdString();
        const bool equals = qstrcmp(each.mode, "3") == 0;
        EXPECT_EQ(lines[1].startsWith(QStringLiteral("$ Dat =")), equals);
        if (each.headers == 2) {
            EXPECT_TRUE(lines[2].startsWith(QStringLiteral("$ Job")));
            EXPECT_EQ(lines[2].startsWith(QStringLiteral("$ Job =")), equals);
        }
    }
}

// The input's name is given as it is written: the "\\" of "x\\in.dat" is a character of it, not the separator of a
// folder "x" beside it.
TEST_F(Modules, NameTheirInputAsItIsWritten) {
    qputenv("PSJOBINFO", "1");
    // The folder must exist for the test to tell the two readings apart: with it, a name split at
    // the backslash would lead to a real place.
    ASSERT_TRUE(QDir(folder_.path()).mkdir("x"));
    const QString input = path("x\\in.dat");
    write_file(input, "+PROG A\nX\nEND\n");
    list_ = std::make_unique<QVX_T_Liste>(input);
    ASSERT_EQ(list_->ReadTxtFile(nullptr, 8), QVX_T_ReadDone);
    parser_.init(list_.get());
    ASSERT_EQ(parser_.parse(), 0);
    ASSERT_EQ(parser_.parseAllModuls(nullptr), 1);
    const QStringList lines = lines_of(path("x\\in.#001"));
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[1].contains("/x\\in.dat  (#001)")) << lines[1].toStdString();
}

TEST_F(Modules, ReportBlocksWithoutActiveProgramOrEnd) {
    qputenv("PSJOBINFO", "0");
    // With no active block nothing is written, and the error points at the first line of the
    // inactive one.
    write_file(path("input.dat"), "-PROG A\nX\nEND\n");
    parseInput();
    EXPECT_EQ(parser_.parseAllModuls(nullptr), 0);
    EXPECT_EQ(parser_.getErrorCode(), 1);
    EXPECT_EQ(parser_.getErrorLine()->text(), QStringLiteral("-PROG A"));

    // The block without END stops where the next "+PROG" starts. It is still written and counted,
    // so the result is 2 with a warning, and its file simply has no END line.
    write_file(path("input.dat"), "+PROG ONE\nX\n+PROG TWO\nY\nEND\n");
    parseInput();
    EXPECT_EQ(parser_.parseAllModuls(nullptr), 2);
    EXPECT_TRUE(parser_.isWarning());
    EXPECT_EQ(parser_.getErrorMessage(), QStringLiteral("Missing or invalid END statement in PROG ONE"));
    EXPECT_EQ(lines_of(path("input.#001")), (QStringList{"+PROG ONE", "X"}));
    EXPECT_EQ(lines_of(path("input.#002")), (QStringList{"+PROG TWO", "Y", "END"}));
}

// The run stops at a module file that cannot be written, with an error that names it; the modules written before
// stay. The second block has no END, whose warning gives way to the error.
TEST_F(Modules, AModuleThatCannotBeWrittenStopsTheRunUncountedWithItsError) {
    qputenv("PSJOBINFO", "0");
    write_file(path("input.dat"), "+PROG A\nX\nEND\n+PROG B\nY\n+PROG C\nZ\nEND\n");
    const struct {
        // A folder is created under this name, so that the module file of the same name cannot be
        // opened for writing. With "input.#002" taken, block A is written first and the count is
        // 1.
        const char* taken;
        int written;
        const char* program;
    } cases[] = {{"input.#001", 0, "+PROG A"}, {"input.#002", 1, "+PROG B"}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.taken);
        // Removes the folder left by the first case, which would otherwise stop the second case at
        // block A as well. In the first pass there is nothing to remove and the call just returns
        // false.
        QDir(folder_.path()).rmdir(QStringLiteral("input.#001"));
        parseInput();
        ASSERT_TRUE(QDir(folder_.path()).mkdir(QString::fromLatin1(each.taken)));
        EXPECT_EQ(parser_.parseAllModuls(nullptr), each.written);
        EXPECT_EQ(parser_.getErrorCode(), QVX_T_ModuleNotWritten);
        EXPECT_FALSE(parser_.isWarning());
        EXPECT_EQ(parser_.getErrorMessage(), "The module file cannot be written <" + path(each.taken) + ">");
        ASSERT_NE(parser_.getErrorLine(), nullptr);
        EXPECT_EQ(parser_.getErrorLine()->text(), QString::fromLatin1(each.program));
        // Block C comes after the failing block in both cases, so its file must not appear.
        EXPECT_FALSE(QFile::exists(path("input.#003")));
    }
    // Holds the state after the second case, in which block A could be written.
    EXPECT_EQ(lines_of(path("input.#001")), (QStringList{"+PROG A", "X", "END"}));
}

TEST_F(Modules, ReportAMissingIncludeInsideABlockWithItsName) {
    qputenv("PSJOBINFO", "0");
    // The three forms must end in the same file name in the message: the text behind "!" is not
    // part of it, and "$(GONE)" is replaced by "gone" before the file is looked up.
    for (const char* inclusion : {"#INCLUDE gone.inc", "$BLOCK SET gone.inc ! old part", "#INCLUDE $(GONE).inc"}) {
        SCOPED_TRACE(inclusion);
        write_file(path("input.dat"), QByteArray("#DEFINE GONE=gone\n+PROG A\n") + inclusion + "\nEND\n");
        parseInput();
        // The inclusion is the third line, behind "#DEFINE" and "+PROG A". It is already flagged
        // after parsing, before a module is written, and the block around it still counts as one
        // module.
        EXPECT_EQ(parser_.getFlag(list_->GetFirst()->GetNext()->GetNext()), 9);
        EXPECT_EQ(parser_.parseAllModuls(nullptr), 1);
        EXPECT_EQ(parser_.getErrorCode(), 4);
        EXPECT_TRUE(parser_.getErrorMessage().endsWith(QStringLiteral(" <gone.inc>")))
            << parser_.getErrorMessage().toStdString();
    }
}

TEST_F(Modules, APlusApplyLineEndsTheFilesButStartsAModuleWhenCollected) {
    qputenv("PSJOBINFO", "0");
    write_file(path("applied.dat"), "Q1\nQ2\n");
    write_file(path("input.dat"), "+PROG A\nX\nEND\n+APPLY applied.dat\n+PROG B\nY\nEND\n");
    list_ = std::make_unique<QVX_T_Liste>(path("input.dat"));
    ASSERT_EQ(list_->ReadTxtFile(nullptr, 8), QVX_T_ReadDone);
    parser_.init(list_.get());
    ASSERT_EQ(parser_.parse(nullptr, nullptr, false, true, nullptr, nullptr), 0);
    // Block B stands behind the "+APPLY" line and gets no file, so the count stays at 1.
    EXPECT_EQ(parser_.parseAllModuls(nullptr), 1);
    EXPECT_FALSE(QFile::exists(path("input.#002")));
    // The caller owns the collected list and must delete it, here through the unique_ptr.
    std::unique_ptr<QVX_T_Liste> collected(parser_.getParsedTL());
    QStringList texts;
    for (QVX_T_Zeile* line = collected->GetFirst(); line; line = line->GetNext())
        texts << line->text();
    // Unlike the files, the collected list goes on past "+APPLY": the line is kept, the lines of
    // applied.dat follow it, and an empty line separates it from the blocks on both sides.
    EXPECT_EQ(texts,
              (QStringList{"+PROG A", "X", "END", "", "+APPLY applied.dat", "Q1", "Q2", "", "+PROG B", "Y", "END"}));
    QVX_T_Zeile* apply = list_->GetFirst()->GetNext()->GetNext()->GetNext();
    parser_.setParsingEnabled(true);
    EXPECT_TRUE(parser_.isInsideApply(apply->GetNext(), apply));
    EXPECT_FALSE(parser_.isInsideApply(apply->GetNext()->GetNext(), apply));
    parser_.setParsingEnabled(false);
}

TEST_F(Modules, CollectAllModulesInOneList) {
    parseInput();
    std::unique_ptr<QVX_T_Liste> collected(parser_.getParsedTL());
    ASSERT_TRUE(collected);
    // The "#DEFINE" line in front of the block is not taken into the collected list.
    EXPECT_EQ(collected->GetFirst()->text(), QStringLiteral("+PROG A"));
    EXPECT_EQ(collected->GetLast()->text(), QStringLiteral("END"));
}

// The NAME and PROJECT parameters are the input's base name as its file is named: those of "x\Beam.dat" are "x\Beam",
// so a file named after them is that of this input, not that of the "Beam.dat" beside it. An input named by a name
// that names no file, as a Windows program stores it, is "Beam" in a folder "x", as an included file so named is
// that of the folder.
TEST_F(Modules, NameTheirParametersAfterTheInputAsItIsWritten) {
    qputenv("PSJOBINFO", "0");
    ASSERT_TRUE(QDir(folder_.path()).mkdir("x"));
    // The content of each file tells which one was included: "OF x\Beam.dat" in the module shows
    // that "$(NAME).inc" led to the file with the backslash in its name, not to Beam.inc beside
    // it.
    write_file(path("Beam.inc"), "OF Beam.dat\n");
    write_file(path("x\\Beam.inc"), "OF x\\Beam.dat\n");
    write_file(path("x/Other.inc"), "OF x/Other.dat\n");
    const QString input = path("x\\Beam.dat");
    write_file(input, "+PROG A\nN $(NAME) $(PROJECT)\n#INCLUDE $(NAME).inc\n#INCLUDE x\\Other.inc\nEND\n");
    list_ = std::make_unique<QVX_T_Liste>(input);
    ASSERT_EQ(list_->ReadTxtFile(nullptr, 8), QVX_T_ReadDone);
    parser_.init(list_.get());
    ASSERT_EQ(parser_.parse(), 0);
    ASSERT_EQ(parser_.parseAllModuls(nullptr), 1);
    EXPECT_EQ(parser_.getErrorCode(), 0) << parser_.getErrorMessage().toStdString();
    EXPECT_EQ(lines_of(path("x\\Beam.#001")), (QStringList{"+PROG A", "N x\\Beam x\\Beam", "OF x\\Beam.dat", "OF x/Other.dat", "END"}));

    // A second parser gets its two names directly: NAME comes from the first and PROJECT from the
    // second. "x\Beam.dat" exists, so the backslash stays in its base name; "x\Gone.dat" names no
    // file, so "x" is taken as a folder and "Gone" is left.
    QVX_T_Parser given;
    given.init(list_.get(), path("x\\Beam.dat"), path("x\\Gone.dat"));
    QVX_T_String name, project;
    EXPECT_EQ(given.getDralixParameter("NAME", name, nullptr), 2);
    EXPECT_EQ(given.getDralixParameter("PROJECT", project, nullptr), 2);
    EXPECT_EQ(name.GetQString(), "x\\Beam");
    EXPECT_EQ(project.GetQString(), "Gone");
}

TEST_F(Modules, MergeIncludedFilesBetweenMarkers) {
    parseInput();
    EXPECT_EQ(parser_.insertIncludedFiles(), 1);
    QStringList texts;
    for (QVX_T_Zeile* line = list_->GetFirst(); line; line = line->GetNext())
        texts << line->text();
    // Seven lines, from "#DEFINE" to "#ENDIF", stand before the inclusion, which puts its marker
    // at index 7. The branch that is not taken therefore keeps its lines: merging changes the
    // source and does not evaluate it.
    EXPECT_EQ(texts.mid(7, 4), (QStringList{"! #INCLUDE part.inc", "P1", "P2", "! #incend part.inc"}));
}

// A file whose last line includes another holds that file's lines too: its end marker follows them, so that the
// markers of the merged files nest as the files do.
TEST_F(Modules, MergeAFileEndingInAnInclusionWithNestedMarkers) {
    write_file(path("a.inc"), "A1\n#INCLUDE b.inc\n");
    write_file(path("b.inc"), "B1\n#INCLUDE c.inc\n");
    write_file(path("c.inc"), "C1\n");
    write_file(path("d.inc"), "D1\n#INCLUDE empty.inc\n");
    write_file(path("empty.inc"), "");
    write_file(path("input.dat"), "+PROG A\n#INCLUDE a.inc\nX\n#INCLUDE d.inc\nEND\n");
    parseInput();
    // Counts a, b, c, d and the empty file, which leaves its two markers with nothing between
    // them. The end markers of c, b and a come in that order, the innermost first.
    EXPECT_EQ(parser_.insertIncludedFiles(), 5);
    QStringList texts;
    for (QVX_T_Zeile* line = list_->GetFirst(); line; line = line->GetNext())
        texts << line->text();
    EXPECT_EQ(texts,
              (QStringList{"+PROG A", "! #INCLUDE a.inc", "A1", "! #INCLUDE b.inc", "B1", "! #INCLUDE c.inc", "C1",
                           "! #incend c.inc", "! #incend b.inc", "! #incend a.inc", "X", "! #INCLUDE d.inc", "D1",
                           "! #INCLUDE empty.inc", "! #incend empty.inc", "! #incend d.inc", "END"}));
}

// A block stays in the merged file as its definition and its inclusion, and a file it includes stays included
// through it: the merged file holds that file's lines once, as the program did before.
TEST_F(Modules, MergeNoFileThatABlockIncludes) {
    write_file(path("a.inc"), "A1\n#INCLUDE BL\n");
    write_file(path("b.inc"), "B1\n");
    const QByteArray block = "#DEFINE BL\nQ1\n#INCLUDE b.inc\n#ENDDEF\n";
    for (const char* program : {"+PROG A\n#INCLUDE BL\nEND\n", "+PROG A\n#INCLUDE a.inc\nEND\n"}) {
        SCOPED_TRACE(program);
        write_file(path("input.dat"), block + program);
        parseInput();
        // BL is defined in the input as a block, so "#INCLUDE BL" is not counted as a merged file.
        // In the first program nothing is merged and no file is written; in the second a.inc alone
        // is merged, and the block's inclusion inside it stays as it was.
        const bool through_a = QByteArray(program).contains("a.inc");
        EXPECT_EQ(parser_.insertIncludedFiles(), through_a ? 1 : 0);
        EXPECT_EQ(parser_.writeModifiedFiles(false), through_a ? 1 : 0);
        const QStringList written = lines_of(path("input.dat"));
        // The first four lines are the block's definition, checked separately below, so the
        // program starts at index 4.
        EXPECT_EQ(written.mid(4), through_a ? (QStringList{"+PROG A", "! #INCLUDE a.inc", "A1", "#INCLUDE BL",
                                                           "! #incend a.inc", "END"})
                                            : (QStringList{"+PROG A", "#INCLUDE BL", "END"}));
        EXPECT_EQ(written.mid(0, 4), (QStringList{"#DEFINE BL", "Q1", "#INCLUDE b.inc", "#ENDDEF"}));
    }
}

TEST_F(Modules, FindTheListThatHoldsALineAndWriteItBack) {
    parseInput();
    // While parsing is enabled, walking the list also passes through the lines of included files,
    // which is how the loop reaches "P1" of part.inc. It is switched off again before the line is
    // used.
    parser_.setParsingEnabled(true);
    QVX_T_Zeile* included = list_->GetFirst();
    while (included->text() != QLatin1String("P1"))
        included = included->GetNext();
    parser_.setParsingEnabled(false);
    QVX_T_Liste* holder = parser_.getTL(included);
    EXPECT_EQ(holder->getFileName(), path("part.inc"));
    // The text is changed in the line itself, so the pointer stays valid. Of the two files just
    // part.inc was changed, and one file is written.
    EXPECT_EQ(parser_.resetStr(included, QStringLiteral("Q1")), included);
    EXPECT_EQ(parser_.writeModifiedFiles(), 1);
    EXPECT_EQ(lines_of(path("part.inc")), (QStringList{"Q1", "P2"}));
}

// An included file of UTF-8 with a byte that is none keeps windows-1252 as its list does: a character that encoding
// cannot hold, typed into one of its lines, is refused at the write, where the include was written as UTF-8 and its
// other lines changed their bytes; one it holds is written with every other byte kept.
TEST_F(Modules, KeepTheBytesOfAnIncludedFileOfUtf8WithADamagedByte) {
    // The bytes C3 A4 are valid UTF-8, but a lone 81 is not, so the file as a whole cannot be
    // taken as UTF-8.
    const QByteArray damaged("Tr\xC3\xA4ger \x81\nP1\n");
    write_file(path("part.inc"), damaged);
    parseInput();
    parser_.setParsingEnabled(true);
    QVX_T_Zeile* included = list_->GetFirst();
    while (included->text() != QLatin1String("P1"))
        included = included->GetNext();
    parser_.setParsingEnabled(false);
    ASSERT_EQ(parser_.getTL(included)->getFileName(), path("part.inc"));
    const auto bytes_of_part = [this] {
        QFile file(path("part.inc"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    };

    // The Greek capital omega, U+03A9, has no place in windows-1252. The line is the second of
    // part.inc, and the message gives its number in that file, not in the input.
    parser_.resetStr(included, QString::fromUtf8("\xCE\xA9 = 5"));
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(parser_.writeModifiedFiles(), 0);
    // The refusal is reported on standard output, so the capture has to surround the write and
    // nothing else.
    const std::string message = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(message.find("(U+03A9) in line 2"), std::string::npos) << message;
    EXPECT_EQ(bytes_of_part(), damaged);

    // The refused text is still in the line and is replaced here. The euro sign is the single byte
    // 80 in windows-1252, which is what the file must then contain, with C3 A4 and 81 unchanged in
    // the line above.
    parser_.resetStr(included, QString::fromUtf8("\xE2\x82\xAC 5"));
    EXPECT_EQ(parser_.writeModifiedFiles(), 1);
    EXPECT_EQ(bytes_of_part(), QByteArray("Tr\xC3\xA4ger \x81\n\x80 5\n"));
}

TEST_F(Modules, RewriteAParameterKeepingItsComment) {
    write_file(path("input.dat"), "#DEFINE L=5      ! length\n#UNDEF M\nN = 2\n");
    QVX_T_Liste list(path("input.dat"));
    ASSERT_EQ(list.ReadTxtFile(nullptr, 8), QVX_T_ReadDone);
    QVX_T_Parameter parameters(&list);
    QVX_T_String name;
    QVX_T_String value;
    ASSERT_TRUE(parameters.GetFirst());
    EXPECT_EQ(parameters.GetParameter(name, value, parameters.GetFirst()), 1);
    EXPECT_EQ(name.GetQString(), QStringLiteral("L"));
    EXPECT_EQ(value.GetQString(), QStringLiteral("5"));
    // The name is found without regard to case: "l" changes L. The strings are temporaries that
    // live until the end of this statement, so their pointers may be used during the call and not
    // after it.
    QVX_T_Zeile* changed =
        parameters.ResetParameter(QStringLiteral("l").utf16(), QStringLiteral("12").utf16(), nullptr);
    ASSERT_TRUE(changed);
    // The new value is one character longer and takes one of the six blanks, so the comment stays
    // in its column.
    EXPECT_EQ(changed->text(), QStringLiteral("#DEFINE L=12     ! length"));
    EXPECT_EQ(parameters.GetParameter(name, value, changed), 1);
    EXPECT_EQ(value.GetQString(), QStringLiteral("12"));
    changed = parameters.ResetParameter(QStringLiteral("M").utf16(), QStringLiteral("3").utf16(), nullptr);
    ASSERT_TRUE(changed);
    // An "#UNDEF" line turns into a definition when its parameter gets a value, while the plain "N
    // = 2" below keeps its form without "#DEFINE".
    EXPECT_EQ(changed->text(), QStringLiteral("#DEFINE M = 3"));
    EXPECT_EQ(parameters.ResetParameter(QStringLiteral("N").utf16(), QStringLiteral("4").utf16(), nullptr)->text(),
              QStringLiteral("N = 4"));
    // An unknown name gives null and adds no line, as the written file shows.
    EXPECT_FALSE(parameters.ResetParameter(QStringLiteral("Q").utf16(), QStringLiteral("4").utf16(), nullptr));
    EXPECT_EQ(parameters.WriteFile(), 1);
    EXPECT_EQ(lines_of(path("input.dat")), (QStringList{"#DEFINE L=12     ! length", "#DEFINE M = 3", "N = 4"}));
}

}  // namespace
