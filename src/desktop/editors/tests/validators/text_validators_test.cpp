// Free text with a length, upper case and a pattern, and choices from named lists.

#include <gtest/gtest.h>
#include <qvx/editors/text_validators.h>

#include "support/assertion_recorder.h"

namespace qvx::qt {
namespace {

using testing::AssertionRecorder;

// Checks both directions of two text validators: validate turns typed text into a boost::any and
// says whether it was accepted, and reformat turns a stored value back into text. Most tests run a
// table of rows through one validator, giving each row a new value so that no result leaks into
// the next. What a refused text leaves behind is checked as closely as the answer itself.
// int_equal is the comparison handed to the named list; its pointer casts give null for an empty
// or differently typed value, so it answers false instead of throwing.
bool int_equal(const boost::any& a, const boost::any& b) {
    const auto* left = boost::any_cast<int>(&a);
    const auto* right = boost::any_cast<int>(&b);
    return left && right && *left == *right;
}

TEST(StringEditValidator, StoresTheTextCutToItsLengthAndRejectsWhatIsTooLong) {
    StringEditValidator validator(3);
    validator.setUpperCase(true);
    struct Row {
        const char* text;
        bool ok;
        const wchar_t* stored;
    };
    // Letters beyond ASCII are upper case too, one for one, so that "ß" stays one character.
    const Row rows[] = {{"abcd", false, L"ABC"}, {"ab", true, L"AB"}, {"", true, L""}, {"äb", true, L"ÄB"},
                        {"ßé", true, L"ßÉ"}, {"ǆx", true, L"ǄX"},
                        // characters beyond the 16-bit range count once each
                        {"\U0001D465\U0001D466\U0001D467", true, L"\U0001D465\U0001D466\U0001D467"},
                        {"\U0001D465\U0001D466\U0001D467\U0001D468", false, L"\U0001D465\U0001D466\U0001D467"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // Starts empty, so the cast below would throw if validate stored nothing. That holds for
        // refused rows too: "abcd" is refused, yet its first three letters are stored as "ABC".
        boost::any value;
        EXPECT_EQ(validator.validate(QString::fromUtf8(row.text), value, {}), row.ok);
        EXPECT_EQ(boost::any_cast<std::wstring>(value), row.stored);
    }
    // reformat takes wide and narrow strings alike, whichever type the validator stores, and
    // applies the upper case to both.
    EXPECT_EQ(validator.reformat(std::wstring(L"xy"), {}), QStringLiteral("XY"));
    EXPECT_EQ(validator.reformat(std::string("xy"), {}), QStringLiteral("XY"));
    EXPECT_EQ(validator.reformat(std::string("öß"), {}), QStringLiteral("Öß"));
    EXPECT_EQ(validator.reformat(std::wstring(L"ü\U0001D465"), {}), QStringLiteral("Ü\U0001D465"));
    StringEditValidator narrow(3);
    narrow.setUpperCase(true);
    narrow.setStorageType(StringEditValidator::Utf8String);
    boost::any value;
    // The limit counts characters, not bytes: "MÜL" fits a length of 3 although it takes four
    // bytes in UTF-8.
    EXPECT_TRUE(narrow.validate(QStringLiteral("mül"), value, {}));
    EXPECT_EQ(boost::any_cast<std::string>(value), "MÜL");
}

TEST(StringEditValidator, ComparesLengthsBeyondThirtyTwoBits) {
    // The low 32 bits of the first two lengths are all zero, so a length narrowed to 32 bits would
    // become 0 and refuse "abc".
    for (const std::uint64_t length : {std::uint64_t{1} << 32, std::uint64_t{1} << 40, ~std::uint64_t{0}}) {
        StringEditValidator validator(length);
        boost::any value;
        EXPECT_TRUE(validator.validate(QStringLiteral("abc"), value, {})) << length;
    }
}

TEST(StringEditValidator, TextsMustMatchTheWholePattern) {
    StringEditValidator validator(7);
    validator.setAllowedRegex(L"#\\d\\d\\d\\d\\d\\d");
    validator.setStorageType(StringEditValidator::Utf8String);
    struct Row {
        const char* text;
        bool ok;
        const char* stored;  // null: the value is left as it was
    };
    const Row rows[] = {
        {"#102030", true, "#102030"}, {"#10203", false, nullptr},  {"#10203a", false, nullptr},
        {"x#102030", false, nullptr}, {"#1020304", false, "#102030"},  // cut to seven characters, then rejected
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // The number 5 marks an untouched value: a refused text that does not match must leave it,
        // while a stored text replaces it with a string.
        boost::any value = 5;
        EXPECT_EQ(validator.validate(QString::fromUtf8(row.text), value, {}), row.ok);
        if (row.stored) {
            EXPECT_EQ(boost::any_cast<std::string>(value), row.stored);
        } else {
            EXPECT_EQ(boost::any_cast<int>(value), 5);
        }
    }
}

TEST(StringEditValidator, AnInvalidPatternRejectsEveryTextWithoutThrowing) {
    StringEditValidator validator(10);
    EXPECT_NO_THROW(validator.setAllowedRegex(L"("));
    // The text "(" is among them to show that a broken pattern is not compared literally instead.
    for (const char* text : {"", "(", "abc"}) {
        boost::any value = 5;
        EXPECT_FALSE(validator.validate(QString::fromUtf8(text), value, {})) << text;
        EXPECT_EQ(boost::any_cast<int>(value), 5);
    }
    // Setting another pattern replaces the broken one, so the same validator now accepts a text it
    // has just refused.
    validator.setAllowedRegex(L"");
    boost::any value;
    EXPECT_TRUE(validator.validate(QStringLiteral("("), value, {}));
}

TEST(StringEditValidator, ReportsAValueThatIsNoString) {
    AssertionRecorder recorder;
    EXPECT_EQ(StringEditValidator(4).reformat(3, {}), QString());
    EXPECT_EQ(recorder.take(), std::vector<std::string>{
                                   "value.type() == typeid(std::wstring) || value.type() == typeid(std::string)"});
    // The constructor itself reports a length of zero. The list below holds this one expression
    // only, so the earlier take must also have emptied the recorder.
    StringEditValidator empty(0);
    EXPECT_EQ(recorder.take(), std::vector<std::string>{"m_maxLen > 0"});
}

TEST(NamedValueListValidator, MapsNamesAndValuesByTheFirstEntry) {
    // "Steel" is listed twice and the value 2 has two names, so the order of the entries decides:
    // "Steel" reads as 1, and 2 is shown as "Concrete".
    NamedValueListValidator validator(NamedValueList{
        {"Steel", 1}, {"Concrete", 2}, {"Steel", 3}, {"Timber", 2}, {"Nothing", boost::any()}});
    validator.set_equal_to(&int_equal);
    struct Row {
        const char* text;
        bool ok;
        int value;  // 0: no value; -1: left as it was
    };
    const Row rows[] = {{"Concrete", true, 2}, {"Steel", true, 1}, {"concrete", false, -1},
                        {"", false, -1},       {"-", false, -1},  {"Nothing", true, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // The start value equals the -1 of the refused rows, so one comparison covers both stored
        // and untouched values.
        boost::any value = -1;
        EXPECT_EQ(validator.validate(QString::fromUtf8(row.text), value, {}), row.ok);
        if (row.value == 0) {
            EXPECT_TRUE(value.empty());
        } else {
            EXPECT_EQ(boost::any_cast<int>(value), row.value);
        }
    }
    EXPECT_EQ(validator.reformat(2, {}), QStringLiteral("Concrete"));
    // The second "Steel" is still found by its value, though typing the name gives 1.
    EXPECT_EQ(validator.reformat(3, {}), QStringLiteral("Steel"));
    EXPECT_EQ(validator.reformat(4, {}), QString());
    // "Nothing" holds an empty value, but int_equal is false for two empty values, so no name is
    // found.
    EXPECT_EQ(validator.reformat(boost::any(), {}), QString());

    validator.enable_empty_value(QStringLiteral("-"));
    // The 7 must be cleared: "-", refused in the rows above, now stands for the empty value in
    // both directions.
    boost::any value = 7;
    EXPECT_TRUE(validator.validate(QStringLiteral("-"), value, {}));
    EXPECT_TRUE(value.empty());
    EXPECT_EQ(validator.reformat(boost::any(), {}), QStringLiteral("-"));
}

TEST(NamedValueListValidator, WithoutAComparisonNoValueHasAName) {
    NamedValueListValidator validator(NamedValueList{{"One", 1}});
    EXPECT_EQ(validator.reformat(1, {}), QString());
}

}  // namespace
}  // namespace qvx::qt
