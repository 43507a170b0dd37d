/*
 * The tests pin down a text format of named parts, such as " a(1) b(2)", by running its writers,
 * readers, bracket matcher, list functions and value encoding on literal texts. What the writers
 * make is expected to be what the readers take back, so several tests feed the output of one into
 * the other. The readers also get damaged input, such as missing brackets or unreadable numbers,
 * and the expected results fix what a caller then receives. The tests share no state, so their
 * order does not matter.
 */
#include <gtest/gtest.h>
#include <qvx/qt/xml_string.h>

#include <QElapsedTimer>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

TEST(XmlString, WritesPartsAndNumbersInTheCLocale) {
    EXPECT_EQ(qvx::xml::writePart(5, "n"), " n(5)");
    EXPECT_EQ(qvx::xml::writePart(true, "b"), " b(1)");
    EXPECT_EQ(qvx::xml::writePart("text", "t"), " t(text)");
    EXPECT_EQ(qvx::xml::writePart(0.1, "d"), " d(0.1)");
    // Without a name the value is dropped whole: no blank and no brackets remain.
    EXPECT_EQ(qvx::xml::writePart(5, ""), "");
    EXPECT_EQ(qvx::xml::write(1.0f / 3.0f), "0.3333333");
    EXPECT_EQ(qvx::xml::write(1.0 / 3.0), "0.333333333333333");
    EXPECT_EQ(qvx::xml::write(1.5e20), "1.5e+20");
    // At 15 digits this would be -1.79769313486232e+308, which lies beyond the largest double and
    // could not be read back as a finite number, so all 17 digits are kept.
    EXPECT_EQ(qvx::xml::write(-1.7976931348623157e308), "-1.7976931348623157e+308") << "15 digits round beyond it";
    EXPECT_EQ(qvx_qt_writeXMLpart("1", "a") + qvx_qt_writeXMLpart("xyz", "b"), " a(1) b(xyz)");
    // The separator comes before each number, the first included.
    EXPECT_EQ(qvx_qt_writeXMLilist({1, 2, 3}, " "), " 1 2 3");
    EXPECT_EQ(qvx_qt_writeXMLilist({}, " "), "");
}

TEST(XmlString, FindsPartsThatStandAlone) {
    struct Case {
        QString text;
        QString part;
        QString value;
    };
    // In " xa(1) a(2)" the "a" that ends "xa" is no name of its own, so the answer is 2. A part
    // nested in another one does count if it comes first: " o( a(1)) a(2)" gives 1. An unclosed
    // part gives the rest of the text, and names are case-sensitive.
    const Case cases[] = {
        {" xa(1) a(2)", "a", "2"},     {"a(1) b(2)", "a", "1"},    {" o( a(1)) a(2)", "a", "1"},
        {" xb( b(1)) b(2)", "b", "2"}, {" a(x)y) b(2)", "a", "x"}, {" a(1", "a", "1"},
        {" a() b(2)", "a", ""},        {" A(1)", "a", QString()},  {"", "a", QString()},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.text.toStdString());
        const QString value = qvx_qt_readXMLpart(each.text, 0, each.part);
        EXPECT_EQ(value, each.value);
        // QString compares null and empty as equal, so only this check tells a missing part (null)
        // from one with an empty value, as in " a() b(2)".
        EXPECT_EQ(value.isNull(), each.value.isNull());
    }
    int end = -1;
    EXPECT_EQ(qvx_qt_readXMLpart(" a(1) b(2)", 3, "b", &end), "2");
    // The reported end is the index of the part's closing bracket, counted from the start of the
    // text and not from the search position 3.
    EXPECT_EQ(end, 9);
    // Every position lies after one before the text: the whole text is searched, as from its start.
    for (const int before : {-1, -3, -9, -100}) {
        SCOPED_TRACE(before);
        EXPECT_EQ(qvx_qt_readXMLpart(" a(1) b(2)", before, "a", &end), "1");
        EXPECT_EQ(end, 4);
        EXPECT_EQ(qvx_qt_readXMLpart("a(1) b(2)", before, "a"), "1");
    }
}

TEST(XmlString, MatchesBracketsAndReportsWhatIsMissing) {
    struct Case {
        QString text;
        int start;
        QString result;
        int end;
        bool found;
        int status;
    };
    // The end is the index of the closing bracket, or one past the text's length when none is
    // found: "x(a(b" has 5 characters and gives 6. Its status is 1 although two brackets are open,
    // so it is no count. Starting at 1 in "(a)(b)", the closing bracket at 2 is passed over
    // because a pair follows, while in "ab)c" the lone one ends the result with status 2.
    const Case cases[] = {
        {"x(a(b)c)d", 0, "a(b)c", 7, true, 0}, {"x(a(b", 0, "a(b", 6, true, 1}, {"plain", 0, "plain", 6, false, -1},
        {"ab)c", 0, "ab", 2, false, 2},        {"(a)(b)", 1, "b", 5, true, 0},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.text.toStdString());
        int end = 0;
        bool found = false;
        // No case expects 9, so a call that leaves the status unset fails.
        int status = 9;
        EXPECT_EQ(qvx_qt_readXMLbraces(each.text, each.start, &end, &found, &status), each.result);
        EXPECT_EQ(end, each.end);
        EXPECT_EQ(found, each.found);
        EXPECT_EQ(status, each.status);
    }
    EXPECT_EQ(qvx_qt_readXMLbraces("<a<b>>", 0, "<", ">", nullptr, nullptr, nullptr), "a<b>");
    // Brackets of several characters are left out whole.
    int end = 0;
    EXPECT_EQ(qvx_qt_readXMLbraces("x<<a<<b>>c>>d", 0, "<<", ">>", &end, nullptr, nullptr), "a<<b>>c");
    // For a long bracket the end is the index of its first character: the outer ">>" occupies 10
    // and 11.
    EXPECT_EQ(end, 10);
    EXPECT_EQ(qvx_qt_readXMLbraces("[[a", 0, "[[", "]]", &end, nullptr, nullptr), "a");
    // No bracket of several characters is counted within another one: "[[[a]]" opens once, "]]]]" closes twice.
    const Case long_brackets[] = {
        {"[[x[[y]]]]", 0, "x[[y]]", 8, true, 0},
        {"[[[a]]", 0, "[a", 4, true, 0},
        {"[[a]]]]", 0, "a", 3, true, 0},
        {"[[]]", 0, "", 2, true, 0},
        {"[[[[a]]", 0, "[[a]]", 7 + 1, true, 1},
    };
    for (const Case& each : long_brackets) {
        SCOPED_TRACE(each.text.toStdString());
        bool found = false;
        int status = 9;
        EXPECT_EQ(qvx_qt_readXMLbraces(each.text, each.start, "[[", "]]", &end, &found, &status), each.result);
        // "[[[[a]]" has 7 characters and lacks one closing bracket, hence 7 + 1.
        EXPECT_EQ(end, each.end);
        EXPECT_EQ(found, each.found);
        EXPECT_EQ(status, each.status);
    }
    // With equal opening and closing brackets the second one closes rather than nests, so the
    // content is empty and the end is 2.
    EXPECT_EQ(qvx_qt_readXMLbraces("||||", 0, "||", "||", &end, nullptr, nullptr), QString());
    EXPECT_EQ(end, 2);
}

// The brackets of a part nested deep, as a damaged or hostile state text may hold, are matched in time in
// proportion to the text: four times the depth took sixteen times as long, 200,000 brackets about a second.
TEST(XmlString, MatchesBracketsNestedDeepAtOnce) {
    const auto milliseconds_for = [](int depth) {
        const QString text = " a(" + QString(depth, '(') + "x" + QString(depth, ')') + ")";
        QElapsedTimer clock;
        clock.start();
        int end = 0;
        const QString value = qvx_qt_readXMLpart(text, 0, "a", &end);
        const qint64 taken = clock.elapsed();
        // The value is the x with its inner brackets, 2 * depth + 1 characters; the outer pair
        // belongs to the part.
        EXPECT_EQ(value.size(), 2 * depth + 1);
        EXPECT_EQ(end, text.size() - 1);
        return taken;
    };
    const qint64 shallow = milliseconds_for(50'000);
    const qint64 deep = milliseconds_for(200'000);
    // Four times the depth should take about four times as long, and quadratic matching sixteen
    // times; the factor 8 lies between. The 100 ms keep the limit usable when the shallow run
    // measures 0 ms.
    EXPECT_LT(deep, 8 * shallow + 100) << "milliseconds for 200,000 brackets against 50,000";
}

TEST(XmlString, ReadsValuesIntoTheirTypes) {
    int number = 42;
    // A part that is present but unreadable sets the number to 0, whereas a missing part leaves
    // the caller's 42 in place.
    EXPECT_FALSE(qvx::xml::readPart(" n(abc)", "n", number));
    EXPECT_EQ(number, 0);
    number = 42;
    EXPECT_FALSE(qvx::xml::readPart(" m(1)", "n", number));
    EXPECT_EQ(number, 42);
    EXPECT_TRUE(qvx::xml::readPart(" n(-7)", "n", number));
    EXPECT_EQ(number, -7);
    double real = 0;
    EXPECT_TRUE(qvx::xml::readPart(" d(2.5e-3)", "d", real));
    EXPECT_EQ(real, 2.5e-3);
    // A stored value beyond the doubles, or none at all, is no number.
    for (const char* stored : {" d(nan)", " d(inf)", " d(-inf)", " d(1e999)", " d(-1e999)"}) {
        SCOPED_TRACE(stored);
        real = 42;
        EXPECT_FALSE(qvx::xml::readPart(stored, "d", real));
        EXPECT_EQ(real, 0);
    }
    QString text = "old";
    // Strings differ from numbers: a missing part still succeeds and clears the old text, and only
    // an empty source fails.
    EXPECT_TRUE(qvx::xml::readPart(" m(1)", "t", text));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_FALSE(qvx::xml::readPart("", "t", text));
    bool flag = false;
    EXPECT_TRUE(qvx::xml::readPart(" b(1)", "b", flag));
    EXPECT_TRUE(flag);
    // An unreadable flag stays true, where a number would become 0.
    EXPECT_FALSE(qvx::xml::readPart(" b(yes)", "b", flag));
    EXPECT_TRUE(flag);
}

TEST(XmlString, ReadsLists) {
    // The integer list drops the unreadable entry, so later values move up; the double lists below
    // keep its position with -99999.
    EXPECT_EQ(qvx_qt_readXMLilist(" 1 2 x 3", " "), (QList<int>{1, 2, 3}));
    EXPECT_EQ(qvx_qt_readXMLilist("   ", " "), QList<int>{});
    EXPECT_EQ(qvx_qt_readXMLilist(qvx_qt_writeXMLilist({}, " "), " "), QList<int>{});
    EXPECT_EQ(qvx_qt_readXMLdlist(" 1.5 _ x", " "), (QList<double>{1.5, 1.2345e-23, -99999.0}));
    EXPECT_EQ(qvx_qt_readXMLdlist(" nan inf -inf 1e999 2", " "),
              (QList<double>{-99999.0, -99999.0, -99999.0, -99999.0, 2.0}));
    // The arguments after the text are the mark of an absent value, the number that stands for it,
    // and the separator.
    EXPECT_EQ(qvx_qt_readXMLdlist("1;*;2", "*", 7.0, ";"), (QList<double>{1.0, 7.0, 2.0}));
    // Text between bracketed entries is skipped, and an unclosed last entry runs to the end.
    EXPECT_EQ(qvx_qt_readXMLslist("(a)(b(c))junk(d", " "), (QStringList{"a", "b(c)", "d"}));
    EXPECT_EQ(qvx_qt_readXMLslist("  ", " "), QStringList{});
}

}  // namespace

TEST(XmlString, EncodesValuesWhoseBracketsDoNotBalance) {
    struct Case {
        QString value;
        QString stored;
    };
    // Encoded values begin with "%%", after which "%", "(" and ")" become %25, %28 and %29.
    // Balanced brackets are encoded too when a name stands right before one, since "x b_edit(1)"
    // would otherwise be found as a part b_edit. A value that itself begins with "%%" is encoded
    // so that decoding cannot mistake it for a stored form.
    const Case cases[] = {
        {"plain", "plain"},
        {"(north) (a)", "(north) (a)"},
        {"f(x) = (a)", "%%f%28x%29 = %28a%29"},
        {"x b_edit(1)", "%%x b_edit%281%29"},
        {"50%", "50%"},
        {"", ""},
        {"a)b", "%%a%29b"},
        {"(a", "%%%28a"},
        {")(", "%%%29%28"},
        {"5% (of x", "%%5%25 %28of x"},
        {"%%a%29b", "%%%25%25a%2529b"},
        {"%%", "%%%25%25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        const QString stored = qvx_qt_encodeXMLvalue(c.value);
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(qvx_qt_decodeXMLvalue(stored), c.value);
        // The second part shows that a value's stray bracket neither cuts its own part short nor
        // swallows the one after it.
        const QString text = qvx_qt_writeXMLpart(stored, "e") + qvx_qt_writeXMLpart("2", "n");
        EXPECT_EQ(qvx_qt_decodeXMLvalue(qvx_qt_readXMLpart(text, 0, "e")), c.value);
        EXPECT_EQ(qvx_qt_readXMLpart(text, 0, "n"), "2");
    }
    EXPECT_TRUE(qvx_qt_decodeXMLvalue(QString()).isNull());
}

// Every finite double comes back from its exact text bit for bit, negative zero with its sign; a value that 15 digits
// hold keeps the shorter text.
TEST(XmlString, WritesAnExactNumberThatReadsBackBitForBit) {
    // The largest double counts as short because `write` already gives it 17 digits. For 0.1 +
    // 0.2, 15 digits would give 0.3, a different double.
    const struct {
        double value;
        bool shortText;  // as `write` gives it
    } cases[] = {{0.1, true},
                 {1e308, true},
                 {-0.0, false},
                 {0.1 + 0.2, false},
                 {1.0 / 3, false},
                 {std::nextafter(1e308, 0.0), false},
                 {-2.2250738585072014e-308, false},
                 {std::numeric_limits<double>::max(), true}};
    for (const auto& c : cases) {
        const QString text = qvx::xml::writeExact(c.value);
        SCOPED_TRACE(text.toStdString());
        bool isNumber = false;
        const double back = text.toDouble(&isNumber);
        EXPECT_TRUE(isNumber);
        // The bits are compared because -0.0 == 0.0 holds and would hide a lost sign.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(c.value));
        EXPECT_EQ(text == qvx::xml::write(c.value), c.shortText);
    }
}
