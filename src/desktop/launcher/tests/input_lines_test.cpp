/*
 * Pins down how single lines of input text are classified, split into words and copied, and how
 * module files are named. The table-driven tests run each case under SCOPED_TRACE, so a failure
 * shows which input it came from. Functions that take raw UTF-16 get their pointer from one
 * helper, which borrows from a string that must outlive the call.
 */
#include <qvx/t/constants.h>
#include <qvx/t/input_lines.h>

#include <qvx/qt/wide_string.h>

#include <gtest/gtest.h>

namespace {

const unsigned short* u(const QString& text) {
    return text.utf16();
}

struct LineCase {
    const char* text;
    int expected;
};

}  // namespace

TEST(InputLines, ClassifiesProgramLines) {
    // Leading blanks and tabs are skipped and a bare PROG counts as '+'. The keyword must be a
    // whole word, so PROGRAM gives 0.
    for (const LineCase& each : {LineCase{"+PROG A", '+'}, LineCase{" \t-prog B", '-'}, LineCase{"PROG", '+'},
                                 LineCase{"PROG\tx", '+'}, LineCase{"PROGRAM", 0}, LineCase{"*PROG", 0},
                                 LineCase{"x PROG", 0}}) {
        SCOPED_TRACE(each.text);
        EXPECT_EQ(qvx_t_isProgZeile(QString::fromLatin1(each.text)), each.expected);
    }
}

TEST(InputLines, ClassifiesEndLines) {
    // Only blanks or a comment may follow the keyword. Leading spaces are accepted, but a leading
    // tab is not, unlike for program lines.
    for (const LineCase& each : {LineCase{"END", 1}, LineCase{"  ende  ", 1}, LineCase{"END ; x", 1},
                                 LineCase{"END // done", 1}, LineCase{"END!", 1}, LineCase{"END\t! done", 1},
                                 LineCase{"ENDIF", 0}, LineCase{"END x", 0}, LineCase{"\tEND", 0}}) {
        SCOPED_TRACE(each.text);
        EXPECT_EQ(qvx_t_isEndeZeile(QString::fromLatin1(each.text)), each.expected);
    }
}

TEST(InputLines, ClassifiesChapterSystemAndApplyLines) {
    // "!*!" accepts any text after it, while "!+!" needs a chapter word. "!#!" is reported as '+'.
    for (const LineCase& each : {LineCase{"!*! anything", '*'}, LineCase{" !+!Chapter 1", '+'},
                                 LineCase{"!-!kapitel", '-'}, LineCase{"!#!chapter", '+'}, LineCase{"!+!other", 0},
                                 LineCase{"! text", 0}}) {
        SCOPED_TRACE(each.text);
        EXPECT_EQ(qvx_t_isChapterZeile(QString::fromLatin1(each.text)), each.expected);
    }
    // Unlike PROG, SYS without a sign in front is no match.
    for (const LineCase& each : {LineCase{"+SYS dir", '+'}, LineCase{" *dos\tx", '*'}, LineCase{"-SYSTEM", 0},
                                 LineCase{"SYS dir", 0}}) {
        SCOPED_TRACE(each.text);
        EXPECT_EQ(qvx_t_isSysZeile(QString::fromLatin1(each.text)), each.expected);
    }
    EXPECT_EQ(qvx_t_isApplyZeile(QStringLiteral("-apply file.dat")), '-');
    EXPECT_EQ(qvx_t_isApplyZeile(QStringLiteral("+APPLYX")), 0);
}

TEST(InputLines, FindsTheCommentOutsideQuotes) {
    struct Case {
        const char* text;
        int comment;
    };
    // Positions count from 0. The "$" of "$(L)" starts no comment, so the later one at 9 is found.
    // An unclosed quote hides everything up to the line's end.
    for (const Case& each : {Case{"A = 1 // one", 6}, Case{"A = 1 ! one", 6}, Case{"A = $(L) $ rest", 9},
                             Case{"$BLOCK x BEG", -1}, Case{"T = \"a!b\" ! c", 10}, Case{"T = 'a//b'", -1},
                             Case{"T = \"open ! c", -1}, Case{"+SYS cmd ! x", -1}, Case{"plain", -1}}) {
        SCOPED_TRACE(each.text);
        EXPECT_EQ(qvx_t_getDralixKommentar(QString::fromLatin1(each.text)), each.comment);
    }
}

TEST(InputLines, SplitsAndComparesWords) {
    const QString line = QStringLiteral("  #DEFINE\t L = 5 ");
    // The result runs from the word to the end of the line, trailing blank included.
    EXPECT_EQ(qvx_qt_qstring(qvx_t_word1str(u(line))), "#DEFINE\t L = 5 ");
    EXPECT_EQ(qvx_qt_qstring(qvx_t_wordstr(u(line), 2)), "L = 5 ");
    EXPECT_EQ(qvx_qt_qstring(qvx_t_wordstr(u(line), 9)), "");
    EXPECT_EQ(qvx_t_words(u(line)), 4);
    // Empty parts between separators are not counted, so only a and b remain.
    EXPECT_EQ(qvx_t_words(u(QStringLiteral("a;;b;")), ';'), 2);
    EXPECT_EQ(qvx_t_word1cmpi(c_szKwDefine, u(line)), 0);
    EXPECT_EQ(qvx_t_word1cmpi("#define", u(line)), 0);
    EXPECT_NE(qvx_t_word1cmpi("#DEF", u(line)), 0);
    EXPECT_NE(qvx_t_word1cmpi("#DEFINEX", u(line)), 0);
    EXPECT_EQ(qvx_t_wordcmpi("l", u(line), 2), 0);

    unsigned short buffer[4];
    // Four units hold three characters and the terminator, so "twelve" is cut to "twe".
    EXPECT_EQ(qvx_qt_qstring(qvx_t_getword(buffer, 4, u(QStringLiteral("one;twelve;x")), 2, ';')), "twe");
    EXPECT_EQ(qvx_qt_qstring(qvx_t_getword(buffer, 4, u(line), 4)), "5");
    EXPECT_EQ(qvx_qt_qstring(qvx_t_getword(buffer, 4, u(line), 5)), "");
}

TEST(InputLines, CopiesTextsIntoOwnedBuffers) {
    unsigned short* copy = qvx_t_strnew(u(QStringLiteral("first")), nullptr);
    // The earlier copy goes in as the second argument and the result replaces it, so only the last
    // pointer is deleted.
    copy = qvx_t_strnew(u(QStringLiteral("second")), copy);
    EXPECT_EQ(qvx_qt_qstring(copy), "second");
    qvx_t_strdelete(copy);
    EXPECT_EQ(qvx_t_strnew(nullptr, nullptr), nullptr);
}

TEST(InputLines, NamesModuleFilesInBase36ThenHexadecimal) {
    struct Case {
        int number;
        const char* name;
    };
    // Three base-36 digits end at 36^3 - 1 = 46655, "zzz"; 46656 continues as hexadecimal b640.
    for (const Case& each : {Case{1, "/p/input.#001"}, Case{37, "/p/input.#011"}, Case{46655, "/p/input.#zzz"},
                             Case{46656, "/p/input.#b640"}}) {
        SCOPED_TRACE(each.number);
        EXPECT_EQ(qvx_t_makeTempModulName(QStringLiteral("/p/input.dat"), each.number), QString::fromLatin1(each.name));
    }
    // The dot in the folder's name is not taken for an extension.
    EXPECT_EQ(qvx_t_makeTempModulName(QStringLiteral("/p.d/input"), 2), "/p.d/input.#002");
}
