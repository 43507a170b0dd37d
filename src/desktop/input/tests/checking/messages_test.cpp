/*
 * Checks the sentences that lineErrorMessage and lineMinMaxVal build from an error code, a kind of
 * input, a pair of limits and the details of the refused value. Two helpers fill in what a case
 * leaves out, so a table row can be short. Sentences are compared whole, down to the blank before
 * a full stop, so a change of wording has to be made here as well. The last test installs a
 * translator for the whole application and takes it off again, because the other tests expect
 * English.
 */
#include "qvx/h/messages.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>
#include <optional>

using namespace qvx::h;

namespace {

// The defaults describe an error without details. Index 0 names no position, while 2 gives "the
// 2nd value". A count of -1 leaves the numbers out, while 2 of 4 expected gives "(2) , 2 value(s)
// missing".
StructLineEditErrorValues details(int index = 0, bool hasValue = false, double value = 0, int count = -1,
                                  int expected = -1) {
    StructLineEditErrorValues err;
    err.valueIndex = index;
    err.hasValue = hasValue;
    err.value = value;
    err.count = count;
    err.expectedCount = expected;
    return err;
}

// The default limits are the wrong way round, low above high. That does no harm for code 18, whose
// sentence states the exponent range -31 to 31 whatever limits are passed.
QString message(int code, const StructLineEditErrorValues& err, const QString& input, int kind = -3,
                double low = 99999, double high = -99999) {
    return lineErrorMessage(code, err, input, kind, low, high, StructLineEditMultiInput());
}

}  // namespace

TEST(Messages, WordsEachCodeLetterForLetter) {
    // Each row holds code, details, input, kind, low, high and the expected text. An empty input
    // drops the head that quotes it. With an input, the positive codes here begin "Invalid input"
    // and -11 begins "Input", since that value was adapted and not refused. Kind -3 asks for a
    // number, 0 for an integer and -15 for a text length.
    const std::tuple<int, StructLineEditErrorValues, const char*, int, double, double, const char*> cases[] = {
        {18, details(), "1e-40", -3, 0, 0,
         "Invalid input '1e-40' :\nexponent is to small!\nPlease input an exponent from -31 to 31 ."},
        {4, details(2, true, 3), "1,3", -3, 5, 10,
         "Invalid input '1,3' :\nthe 2nd value (3) is too small!\nPlease input a number from 5 to 10 ."},
        {5, details(), "", 0, -3, 5, "value is too big!\nPlease input an integer from -3 to 5"},
        {22, details(0, false, 0, 2, 4), "", -3, 0, 0, "too few values (2) , 2 value(s) missing"},
        {22, details(), "", -3, 0, 0, "too few values , values missing"},
        {-13, details(0, false, 0, 1000, 999), "", -3, 0, 0, "too many values (1000) , only the first 999 ones will used"},
        {-13, details(0, false, 0, -1, 1), "", -3, 0, 0, "too many values , only the first one will used"},
        {-11, details(1, true, 25), "25", -3, 10, 20,
         "Input '25' :\nthe 1st value (25) is too big!\nand was adapted to the limits\nPlease input a number from 10 to 20"},
        {3, details(4, false), "", -3, 0, 0, "the 4th value is not a number!\nPlease input a number."},
        {-6, details(), "", -3, 0, 0, "the space between multiplier '*' and left brace '(' should be empty"},
        {13, details(), "3*", -3, 0, 0, "Invalid input '3*' :\nthe space after multiplier '*' is empty"},
        {6, details(), "a", -15, 2, 4, "Invalid input 'a' :\ntext is to short!\nPlease input a text with a length from 2 to 4 ."},
        {26, details(), "", -3, 0, 0,
         "input text is to long!\nPlease input a variable to a maximum of 16 characters (without \"=\") ."},
        {0, details(), "", -3, 0, 0, "is ok"},
    };
    for (const auto& [code, err, input, kind, low, high, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(message(code, err, input, kind, low, high), text);
    }
}

TEST(Messages, UnlistedCodesHaveNone) {
    // An unlisted code gives an empty text even with an input to quote, so the head never appears
    // without a reason behind it.
    for (const int code : {25, -9, 1000}) EXPECT_TRUE(message(code, details(), "x").isEmpty());
}

TEST(Messages, StatesOneSidedAndHugeRanges) {
    // A lower limit of -1e37 counts as open and is not stated; 1e37 does the same for the upper
    // one in the next check.
    EXPECT_EQ(lineMinMaxVal(-3, -1e37, 100), "Please input a number less than 100");
    EXPECT_EQ(lineMinMaxVal(0, 0, 1e37), "Please input an integer greater than 0");
    EXPECT_EQ(lineMinMaxVal(0, -3, 5), "Please input an integer from -3 to 5");
    // The lower limit of -1e40 is open as well, but the upper one of 1e40 is stated, in exponent
    // form.
    EXPECT_EQ(lineMinMaxVal(-3, -1e37 * 1000, 1e37 * 1000), "Please input a number less than 1e+40");
    // A range that holds no whole number names its limits, not a range the wrong way round.
    EXPECT_EQ(lineMinMaxVal(0, 3.2, 3.7), "Please input an integer from 3.2 to 3.7");
    // So does one whose whole numbers no integer holds, or that lie only within the rounding of a tiny limit.
    EXPECT_EQ(lineMinMaxVal(0, 1e36, 1e36),
              "Please input an integer from 1000000000000000000000000000000000000 to 1000000000000000000000000000000000000");
    // The double nearest to 5e-324 is 4.94065645841247e-324, and 1e-323 is stored as twice that.
    // Written without an exponent, both have 323 zeros between the point and the first digit.
    const QString subnormal = "0." + QString(323, '0');
    EXPECT_EQ(lineMinMaxVal(0, 5e-324, 1e-323), "Please input an integer from " + subnormal + "494065645841247 to " +
                                                    subnormal + "988131291682493");
    EXPECT_EQ(lineMinMaxVal(-3, 1e-35, 1e37), "Please input a number greater than 0.00000000000000000000000000000000001");
    // Limits beyond the range of int stop at its ends instead of overflowing. The lowest int is
    // written as a difference because 2147483648 itself does not fit an int.
    EXPECT_EQ(integerLimit(1e37), 2147483647);
    EXPECT_EQ(integerLimit(-1e37), -2147483647 - 1);
    EXPECT_EQ(integerLimit(2.5), 3);
}

TEST(Messages, AppendsTheEvaluatorsExplanation) {
    FormulaServices formulas;
    // The explanation ends at its first empty line, so "never" must not show up in the message.
    // Each line that is taken is followed by a line break.
    formulas.explain = [](int) { return QStringList{"line one", "line two", "", "never"}; };
    StructLineEditErrorValues err = details();
    err.errorNumber = 9998;
    EXPECT_EQ(lineErrorMessage(27, err, "", -3, 0, 0, StructLineEditMultiInput(), &formulas),
              "Variable is not defined\nline one\nline two\n");
}

// With the library's German catalogue every range sentence is German, the exponent's and the text length's too,
// which stayed English.
TEST(Messages, StatesEveryRangeInGerman) {
    // QCoreApplication keeps references to argc and argv, so both are declared before the
    // application and outlive it.
    int argc = 1;
    char name[] = "messages";
    char* argv[] = {name, nullptr};
    // Only one application object may exist in a process, so one is made here only when no other
    // is running.
    std::optional<QCoreApplication> application;
    if (!QCoreApplication::instance())
        application.emplace(argc, argv);
    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral(QVX_RUN_DIR "/languages/de/qvx_h_dll.qm")));
    QCoreApplication::installTranslator(&german);
    const std::tuple<int, double, double, const char*> cases[] = {
        {99999, -31, 31, "Bitte eingeben: einen Exponenten von -31 bis 31"},
        {99999, -1e37, 31, "Bitte eingeben: einen Exponenten kleiner als 31"},
        {0, -3, 5, "Bitte eingeben: eine ganze Zahl von -3 bis 5"},
        {0, 0, 1e37, "Bitte eingeben: eine ganze Zahl größer als 0"},
        {-15, 2, 16, "Bitte eingeben: einen Text mit einer Länge von 2 bis 16"},
        {-15, 2, 1e37, "Bitte eingeben: einen Text mit einer Länge größer als 2"},
        {-3, 5, 10, "Bitte eingeben: eine Zahl von 5 bis 10"},
        {-3, -1e37, 100, "Bitte eingeben: eine Zahl kleiner als 100"},
    };
    for (const auto& [kind, low, high, expected] : cases) {
        SCOPED_TRACE(kind);
        // As std::string both sides are UTF-8 bytes, and a failure prints the umlauts in readable
        // form.
        EXPECT_EQ(lineMinMaxVal(kind, low, high).toStdString(), expected);
    }
    EXPECT_EQ(message(18, details(), "1e-40").toStdString(),
              "Ung\u00fcltige Eingabe '1e-40' :\nExponent ist zu klein!\nBitte eingeben: einen Exponenten von -31 bis 31 .");
    // Without this, tests that run later in the same process would get German sentences.
    QCoreApplication::removeTranslator(&german);
}
