/*
 * Checks the 16-bit string functions case by case: bounded copying and appending, comparing,
 * searching, reading numbers, trimming, picking words and environment variables. Texts that are
 * just read come from u16, which keeps them alive, while functions that write get a Buffer, whose
 * guard units betray a write past the stated size. Several tests put the same operation through
 * its QString, 16-bit and 8-bit forms, because the forms differ in places, for instance in what
 * appending does with a text that is too long.
 */
#include <gtest/gtest.h>
#include <qvx/qt/wide_string.h>

#include <climits>
#include <functional>
#include <vector>

namespace {

// Not zero, so that a terminator written one unit too far changes a guard just as a character
// would.
constexpr qvx_qt_wchar untouched = 0xAAAA;

// A buffer of `size` units holding `text`, followed by guard units that no call may touch.
struct Buffer {
    // Four units more than `size` are allocated, but the copy is told `size`, so units[size] to
    // units[size + 3] keep the pattern. A text that is too long is cut to leave room for its
    // terminator.
    explicit Buffer(const QString& text, int size = 32) : size(size), units(size + 4, untouched) {
        qvx_qt_strcpy(units.data(), size, text);
    }
    qvx_qt_wchar* data() { return units.data(); }
    // Reads up to the first zero, so it relies on the call under test having left a terminator in
    // the buffer.
    QString text() const { return QString::fromUtf16(units.data()); }
    bool guard_intact() const {
        for (int index = size; index < static_cast<int>(units.size()); ++index) {
            if (units[index] != untouched) {
                return false;
            }
        }
        return true;
    }

    int size;
    std::vector<qvx_qt_wchar> units;
};

// utf16() points into the string's own data, so a copy is kept until the program ends. The vector
// may move its QString objects as it grows, but their characters stay where they are and earlier
// pointers remain good.
const qvx_qt_wchar* u16(const QString& text) {
    static std::vector<QString> kept;
    kept.push_back(text);
    return kept.back().utf16();
}

TEST(WideString, CopiesStayWithinTheBufferAndAlwaysTerminate) {
    struct Case {
        const char* what;
        std::function<void(Buffer&)> copy;
        QString expected;
    };
    // The number passed is the whole buffer with its terminator, so 5 leaves room for four
    // characters. Appending to "xy" shows the forms differ: the QString "cde" would need six units
    // and is left out entirely, while the 16-bit and 8-bit "cdef" are cut to "cd". Inserting is
    // all or nothing in the forms tried here, and a position past the length changes nothing.
    const Case cases[] = {
        {"Qt text into 5", [](Buffer& b) { qvx_qt_strcpy(b.data(), 5, QString("0123456789")); }, "0123"},
        {"16-bit text into 5", [](Buffer& b) { qvx_qt_strcpy(b.data(), 5, u16("0123456789")); }, "0123"},
        {"8-bit text into 5", [](Buffer& b) { qvx_qt_strcpy(b.data(), 5, "0123456789"); }, "0123"},
        {"8-bit text is Latin-1", [](Buffer& b) { qvx_qt_strcpy(b.data(), 5, "\xE9t\xE9"); }, QString::fromUtf8("été")},
        {"into 1", [](Buffer& b) { qvx_qt_strcpy(b.data(), 1, u16("abc")); }, ""},
        {"count below size, 16-bit", [](Buffer& b) { qvx_qt_strncpy(b.data(), 5, u16("abcdef"), 2); }, "ab"},
        {"count below size, 8-bit", [](Buffer& b) { qvx_qt_strncpy(b.data(), 5, "abcdef", 3); }, "abc"},
        {"count above size, Qt", [](Buffer& b) { qvx_qt_strncpy(b.data(), 5, QString("abcdef"), 9); }, "abcd"},
        {"size before count, 16-bit", [](Buffer& b) { qvx_qt_strncpy(b.data(), 5, u16("abcdef"), 9); }, "abcd"},
        {"Qt text one too long to append", [](Buffer& b) { qvx_qt_strcat(b.data(), 5, QString("cde")); }, "xy"},
        {"Qt text that fits", [](Buffer& b) { qvx_qt_strcat(b.data(), 5, QString("cd")); }, "xycd"},
        {"16-bit text cut to the room", [](Buffer& b) { qvx_qt_strcat(b.data(), 5, u16("cdef")); }, "xycd"},
        {"8-bit text cut to the room", [](Buffer& b) { qvx_qt_strcat(b.data(), 5, "cdef"); }, "xycd"},
        {"character that fits", [](Buffer& b) { qvx_qt_chrcat(b.data(), 4, 'z'); }, "xyz"},
        {"character without room", [](Buffer& b) { qvx_qt_chrcat(b.data(), 3, 'z'); }, "xy"},
        {"insert at the length", [](Buffer& b) { qvx_qt_strins(b.data(), 5, u16("ab"), 2); }, "xyab"},
        {"insert past the length", [](Buffer& b) { qvx_qt_strins(b.data(), 9, QString("ab"), 3); }, "xy"},
        {"insert too long", [](Buffer& b) { qvx_qt_strins(b.data(), 5, "abc", 0); }, "xy"},
        {"insert a character", [](Buffer& b) { qvx_qt_chrins(b.data(), 4, '-', 1); }, "x-y"},
        {"character insert without room", [](Buffer& b) { qvx_qt_chrins(b.data(), 3, '-', 1); }, "xy"},
        {"delete past the end", [](Buffer& b) { qvx_qt_strdel(b.data(), 1, 40); }, "x"},
        {"delete at the end", [](Buffer& b) { qvx_qt_strdel(b.data(), 2, 1); }, "xy"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // A fresh "xy" for each case, so that no case depends on what an earlier one wrote.
        Buffer buffer("xy", 5);
        each.copy(buffer);
        EXPECT_EQ(buffer.text(), each.expected);
        EXPECT_TRUE(buffer.guard_intact());
    }
    char narrow[4] = "ab";
    EXPECT_STREQ(qvx_qt_chrcat(narrow, 4, 'c'), "abc");
    // A fourth character would need five units with the terminator, so the text stays as it was.
    EXPECT_STREQ(qvx_qt_chrcat(narrow, 4, 'd'), "abc");
}

TEST(WideString, ComparesByTheFirstDifferingCharacter) {
    const qvx_qt_wchar* abc = u16("abc");
    EXPECT_EQ(qvx_qt_strncmp(abc, u16("abd"), 2), 0);
    EXPECT_EQ(qvx_qt_strncmp(abc, QString("abd"), 2), 0);
    EXPECT_EQ(qvx_qt_strncmp(abc, "abd", 2), 0);
    // The shorter text ends first, and its terminator compares below 'c'.
    EXPECT_LT(qvx_qt_strncmp(u16("ab"), "abc", 3), 0);
    EXPECT_EQ(qvx_qt_strcmp(abc, "abd"), 'c' - 'd');
    EXPECT_EQ(qvx_qt_strcmp(abc, QString("abc")), 0);
    EXPECT_EQ(qvx_qt_stricmp(u16("ÄBC"), QString("äbc")), 0);
    // Without a count the 8-bit form answers the folded difference, -1, and not 'c' - 'D', which
    // is 31.
    EXPECT_EQ(qvx_qt_stricmp(abc, "ABD"), 'c' - 'd');
    // Where folded characters differ, only the QString form answers their folded difference.
    EXPECT_EQ(qvx_qt_strnicmp(u16("xa"), u16("XB"), 5), 'a' - 'B');
    EXPECT_EQ(qvx_qt_strnicmp(u16("xa"), "XB", 5), 'a' - 'B');
    // The choice of form can turn the sign: 'a' - 'B' is 31, but 'a' - 'b' is -1.
    EXPECT_EQ(qvx_qt_strnicmp(u16("xa"), QString("XB"), 5), 'a' - 'b');
    EXPECT_EQ(qvx_qt_strnicmp(u16("ab"), QString("AB"), 9), 0);
}

TEST(WideString, FindsCharactersAndParts) {
    const qvx_qt_wchar* text = u16("Alpha");
    EXPECT_EQ(qvx_qt_strposi(text, "PH"), 2);
    EXPECT_EQ(qvx_qt_strpos(text, "PH"), -1);
    EXPECT_EQ(qvx_qt_strpos(text, u16("ha")), 3);
    // An empty part is not found in an empty text in the 16-bit form, while the 8-bit form below
    // finds one at the start of "Alpha".
    EXPECT_EQ(qvx_qt_strpos(u16(""), u16("")), -1);
    EXPECT_EQ(qvx_qt_strpos(text, ""), 0);
    EXPECT_EQ(qvx_qt_strchr(text, 'l'), text + 1);
    const qvx_qt_wchar* dotted = u16("a.b.c");
    EXPECT_EQ(qvx_qt_strrchr(dotted, '.'), dotted + 3);
    EXPECT_EQ(qvx_qt_strchr(text, 'z'), nullptr);
    // Searching for zero finds the terminator, as the C library's strchr does.
    EXPECT_EQ(qvx_qt_strchr(text, 0), text + 5);
    EXPECT_EQ(qvx_qt_strrchr(text, 0), text + 5);
    EXPECT_EQ(qvx_qt_strlen(text), 5);
    EXPECT_EQ(qvx_qt_tolower('Q'), 'q');
    EXPECT_EQ(qvx_qt_toupper(0xE4), 0xC4);
    Buffer mixed("Straße Ü1");
    // Case changes in place, one unit for one unit, so "ß" stays instead of growing to "SS". The
    // next call works on this upper-case result.
    EXPECT_EQ(QString::fromUtf16(qvx_qt_strupr(mixed.data())), QString::fromUtf8("STRAßE Ü1"));
    EXPECT_EQ(QString::fromUtf16(qvx_qt_strlwr(mixed.data())), QString::fromUtf8("straße ü1"));
}

TEST(WideString, ReadsNumbersBehindBlanks) {
    const qvx_qt_wchar* text = u16("  1.5e3xyz");
    const qvx_qt_wchar* end = nullptr;
    EXPECT_EQ(qvx_qt_strtod(text, &end), 1500.0);
    // Two blanks and the five characters of "1.5e3" are read, and `end` is left on the 'x'.
    EXPECT_EQ(end, text + 7);
    const qvx_qt_wchar* blanks = u16(" \t ");
    EXPECT_EQ(qvx_qt_strtod(blanks, &end), 0.0);
    // With nothing but blanks `end` goes back to the start of the text, whereas before a word it
    // stands behind the blanks.
    EXPECT_EQ(end, blanks);
    const qvx_qt_wchar* word = u16("  x1");
    EXPECT_EQ(qvx_qt_strtol(word, &end), 0);
    EXPECT_EQ(end, word + 2);
    // No number either where the first character behind the blanks is none of the 8-bit ones read.
    const qvx_qt_wchar* umlaut = u16(" \u00e45");
    EXPECT_EQ(qvx_qt_strtod(umlaut, &end), 0.0);
    EXPECT_EQ(end, umlaut + 1);
    EXPECT_EQ(qvx_qt_strtol(umlaut, &end), 0);
    EXPECT_EQ(end, umlaut + 1);

    struct Case {
        const char* text;
        long as_signed;
        std::uint32_t as_unsigned;
    };
    // Values out of range stop at the limits of 32 signed bits. The unsigned result is that
    // limited value modulo 2^32: -5 gives 4294967296 - 5, and 3000000000 gives 2147483647.
    const Case cases[] = {
        {" 42 ", 42, 42u},
        {"-5", -5, 4294967291u},
        {"3000000000", INT32_MAX, 2147483647u},
        {"-3000000000", INT32_MIN, 2147483648u},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.text);
        EXPECT_EQ(qvx_qt_strtol(u16(each.text), nullptr), each.as_signed);
        EXPECT_EQ(qvx_qt_strtoul(u16(each.text), nullptr), each.as_unsigned);
    }
}

TEST(WideString, TrimsBlanksOrAGivenCharacter) {
    struct Case {
        QString text;
        qvx_qt_wchar* (*trim)(qvx_qt_wchar*);
        QString expected;
    };
    // Of a text of blanks trimtrail leaves one, while trimstr leaves nothing. A tab counts as a
    // blank.
    const Case cases[] = {
        {"   ", qvx_qt_trimtrail, " "},    {"   ", qvx_qt_trimstr, ""},      {"  ab", qvx_qt_trimlead, "ab"},
        {"\tab \t", qvx_qt_trimstr, "ab"}, {"ab  ", qvx_qt_trimtrail, "ab"}, {"", qvx_qt_trimstr, ""},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.text.toStdString());
        Buffer buffer(each.text);
        EXPECT_EQ(each.trim(buffer.data()), buffer.data());
        EXPECT_EQ(buffer.text(), each.expected);
    }
    Buffer stars("**a**");
    EXPECT_EQ(QString::fromUtf16(qvx_qt_trimstr(stars.data(), '*')), "a");
    Buffer only_stars("***");
    EXPECT_EQ(QString::fromUtf16(qvx_qt_trimtrail(only_stars.data(), '*')), "*");
    // Works on the single star that trimtrail left in the same buffer.
    EXPECT_EQ(QString::fromUtf16(qvx_qt_trimlead(only_stars.data(), '*')), "");
}

TEST(WideString, CountsAndPicksWords) {
    struct Case {
        QString text;
        QChar separator;
        int words;
        int number;
        bool trim;
        QString word;
    };
    // With a blank as separator, runs of blanks and tabs count as one and those at the ends count
    // for nothing. With a comma, "a,,b" has an empty second word, but the comma ending "a,b,"
    // opens no third. Words are numbered from 1, and a number outside the range gives an empty
    // word.
    const Case cases[] = {
        {"  a b  ", ' ', 2, 2, false, "b"},   {" a  b ", ' ', 2, 2, false, "b"}, {"a\t\tb", ' ', 2, 1, false, "a"},
        {"a,,b", ',', 3, 2, false, ""},       {"a,b,", ',', 2, 3, false, ""},    {",a", ',', 2, 1, false, ""},
        {"x, y ,z", ',', 3, 2, false, " y "}, {"x, y ,z", ',', 3, 2, true, "y"}, {"x,  ,z", ',', 3, 2, true, ""},
        {"a b", ' ', 2, 0, false, ""},        {"", ',', 0, 1, false, ""},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.text.toStdString());
        EXPECT_EQ(qvx_qt_words(each.text, each.separator), each.words);
        EXPECT_EQ(qvx_qt_getWord(each.text, each.number, each.separator, each.trim), each.word);
    }
}

TEST(WideString, ReadsAndSetsEnvironmentVariables) {
    EXPECT_EQ(qvx_qt_putenv(u16("QVX_STRINGS_TEST=Wert ä")), 0);
    EXPECT_EQ(QString::fromUtf16(qvx_qt_getenv(u16("QVX_STRINGS_TEST"))), QString::fromUtf8("Wert ä"));
    // An empty value removes the variable, so reading it gives null and not an empty text.
    EXPECT_EQ(qvx_qt_putenv(u16("QVX_STRINGS_TEST=")), 0);
    EXPECT_EQ(qvx_qt_getenv(u16("QVX_STRINGS_TEST")), nullptr);
    EXPECT_EQ(qvx_qt_putenv(u16("no assignment")), -1);
}

}  // namespace
