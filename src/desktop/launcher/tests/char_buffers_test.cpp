/*
 * Checks the helpers that write C strings into a caller's buffer: number formatting, filling and
 * copying, deleting a word, and picking names out of a command line. The expected texts pin down
 * the edge cases, such as counts past the end and unclosed quotes. The number test switches the
 * process to a German locale first and puts the earlier one back at its end.
 */
#include <gtest/gtest.h>
#include <qvx/t/char_buffers.h>

#include <QProcess>
#include <QTemporaryDir>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Compiles the German locale into a folder of the test's own, so that no installed locale is needed.
bool use_german_numbers(const QTemporaryDir& folder) {
    const QString locale = folder.filePath(QStringLiteral("de_DE.UTF-8"));
    if (QProcess::execute(QStringLiteral("localedef"), {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                                                        QStringLiteral("UTF-8"), locale}) != 0)
        return false;
    // Has to be set before setlocale, which looks up the compiled locale in this folder.
    setenv("LOCPATH", folder.path().toLocal8Bit().constData(), 1);
    return std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
}

}  // namespace

TEST(CharBuffers, WritesNumbersInTheCLocaleWhateverLcNumericSays) {
    // Copied into a string, since a later setlocale call may overwrite the text returned here.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    QTemporaryDir locales;
    ASSERT_TRUE(use_german_numbers(locales));
    char german[16];
    std::snprintf(german, sizeof german, "%.1f", 1.5);
    // Proves that the decimal comma is in force; without it the cases below would pass under any
    // locale.
    ASSERT_STREQ(german, "1,5");
    struct Case {
        double value;
        const char* text;
    };
    // 99999999 stays plain, while 123456789 turns to exponent form with a blank in the sign's
    // place. -0.0000001 rounds to zero at six decimals but keeps its sign.
    for (const Case& each :
         {Case{1.5, "1.5"}, Case{2.0, "2"}, Case{0.000001, "0.000001"}, Case{-0.0000001, "-0"},
          Case{123456789, " 1.23457E+08"}, Case{-123456789, "-1.23457E+08"}, Case{99999999, "99999999"},
          Case{-12.25, "-12.25"}, Case{HUGE_VAL, " INF"}, Case{-HUGE_VAL, "-INF"}, Case{std::nan(""), "nan"}}) {
        SCOPED_TRACE(each.text);
        char buffer[64];
        EXPECT_STREQ(doublestr(buffer, each.value), each.text);
        EXPECT_STREQ(doublestr(buffer, &each.value), each.text);
    }
    char buffer[64];
    EXPECT_STREQ(floatstr(buffer, 0.5f), "0.5");
    std::setlocale(LC_NUMERIC, previous.c_str());
}

TEST(CharBuffers, FillsCopiesAndAppends) {
    char buffer[32];
    EXPECT_STREQ(charstr(buffer, '-', 3), "---");
    EXPECT_STREQ(charstr(buffer, '-', 0), "");
    EXPECT_STREQ(chrcat(charstr(buffer, 'a', 1), 'b'), "ab");
    EXPECT_STREQ(copy(buffer, "abcdef", 2, 3), "cde");
    // The offset counts from 0, and a count past the end stops there: from 4, only "ef" is left of
    // the ten asked for.
    EXPECT_STREQ(copy(buffer, "abcdef", 4, 10), "ef");
    EXPECT_STREQ(copy(buffer, "abcdef", 6, 1), "");
}

TEST(CharBuffers, DeletesWords) {
    struct Case {
        const char* text;
        int n;
        char separator;
        const char* result;
    };
    // A run of separators counts as one, so word 2 of "a,,b,c" is "b". The separator behind the
    // word goes with it, the ones before it stay.
    for (const Case& each : {Case{"one  two\tthree", 2, ' ', "one  three"}, Case{"one two", 2, ' ', "one "},
                             Case{"one two", 3, ' ', "one two"}, Case{"a,,b,c", 2, ',', "a,,c"},
                             Case{" lead", 1, ' ', " "}}) {
        SCOPED_TRACE(each.text);
        char buffer[32];
        std::string(each.text).copy(buffer, sizeof buffer);
        // std::string::copy writes no terminating null.
        buffer[std::string(each.text).size()] = 0;
        EXPECT_STREQ(each.separator == ' ' ? delword(buffer, each.n) : delword(buffer, each.n, each.separator),
                     each.result);
    }
}

TEST(CharBuffers, CountsAndCopiesCommandLineNames) {
    // Four names: a tab does not part them, and a quote inside a name opens nothing, so the third
    // is c, tab, "open.
    const char* line = "prog \"a b\" c\t\"open end";
    EXPECT_EQ(fnames(line), 4);
    EXPECT_EQ(fnames(""), 0);
    char buffer[32];
    EXPECT_STREQ(getfname(buffer, line, 2, false), "\"a b\"");
    EXPECT_STREQ(getfname(buffer, line, 2, true), "a b");
    EXPECT_STREQ(getfname(buffer, line, 3, true), "c\t\"open");
    EXPECT_STREQ(getfname(buffer, "x \"open", 2, false), "\"open");
    EXPECT_STREQ(getfname(buffer, "x \"open", 2, true), "open");
    EXPECT_STREQ(getfname(buffer, line, 4, true), "end");
    EXPECT_STREQ(getfname(buffer, line, 5, true), "");
    EXPECT_STREQ(getfname(buffer, "x \"a b", 2, true), "a b");
}
