/*
 * Feeds texts and field records to testVal and compares the code, the value, the list and the
 * message flag of the result. The record holds limits, control bits and default, while the
 * FieldCheck beside it holds the resolved kind, the formula services and options of the single
 * call. The same text can therefore be accepted, clamped or refused depending on the bits alone.
 * The last test covers validatorState, which turns such a code, together with the control bits,
 * into the state a Qt validator reports.
 */
#include "qvx/h/checks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace qvx::h;
using testing::ElementsAre;

namespace {

// A low limit above the high one, as in field(-3, 1, 0, ...), means that no limits apply: the list
// 1,2,3 passes such a field unclamped.
StrLineEdit field(int kind, double low, double high, std::uint32_t bitctrl) {
    StrLineEdit rec;
    rec.kind = kind;
    rec.minVal = low;
    rec.maxVal = high;
    rec.bitctrl = bitctrl;
    return rec;
}

// Record and check get the same kind here. Tests that need them to differ, or that set formulas or
// a default text, build their own FieldCheck.
FieldResult check(const QString& text, const StrLineEdit& rec, bool* onScreen = nullptr) {
    FieldCheck c;
    c.kind = rec.kind;
    c.doErrorOnScreen = onScreen;
    return testVal(text, rec, c);
}

}  // namespace

TEST(FieldCheck, ChecksTextLengths) {
    // For kind -15 the limits count characters: one is below 2, five are above 4, three fit.
    const StrLineEdit rec = field(-15, 2, 4, 0);
    EXPECT_EQ(check("a", rec).code, 6);
    EXPECT_EQ(check("abcde", rec).code, 7);
    EXPECT_EQ(check("abc", rec).code, 0);
}

TEST(FieldCheck, AnswersEmptyInputByTheControlBits) {
    bool no = false;
    // With the same bit the code still depends on the kind, 2 for kind 0 and 3 for kind -3. A
    // pointer to false turns the refusal into -10, and no value is written.
    EXPECT_EQ(check("", field(0, 1, 0, bits::empty_refused)).code, 2);
    EXPECT_EQ(check("", field(-3, 1, 0, bits::empty_refused)).code, 3);
    EXPECT_EQ(check("", field(-15, 1, 0, bits::empty_error)).code, 8);
    EXPECT_EQ(check("", field(-3, 1, 0, bits::empty_refused), &no).code, -10);
    EXPECT_FALSE(check("", field(-3, 1, 0, bits::empty_refused), &no).valueSet);
    StrLineEdit optional = field(-3, 1, 0, 0);
    optional.defaultVal = 4;
    // A lone blank counts as empty. Without a refusing bit the default 4 is delivered as value and
    // as formatted text, although the code is -10 and not 0.
    const FieldResult empty = check(" ", optional);
    EXPECT_EQ(empty.code, -10);
    EXPECT_EQ(empty.value, 4);
    EXPECT_EQ(empty.text, "4.000");
}

TEST(FieldCheck, ReadsTheSpecialTextsInAnyNumberField) {
    const FieldResult result = check("*VARIES*", field(-3, 0, 10, 0));
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.value, varies);
    const FieldResult fallback = check("default", field(-3, 0, 10, 0));
    EXPECT_EQ(fallback.code, 0);
    EXPECT_EQ(fallback.value, no_value);
    // A default text of its own replaces the built-in word: \"auto\" now gives no_value, even
    // after a leading blank, and \"default\" is refused like other letters.
    FieldCheck named;
    named.kind = -3;
    named.defaultText = "auto";
    EXPECT_EQ(testVal(" auto", field(-3, 0, 10, 0), named).value, no_value);
    EXPECT_EQ(testVal("default", field(-3, 0, 10, 0), named).code, 3);
}

TEST(FieldCheck, ClampsListsAndRefusesSingleValues) {
    // The same 25 against 10 to 20 is pulled down to 20 in a list but refused with code 5 as a
    // single value.
    const FieldResult list = check("25", field(-3, 10, 20, bits::multiple_input));
    EXPECT_EQ(list.code, -11);
    EXPECT_THAT(list.list, ElementsAre(20));
    EXPECT_EQ(list.value, 20);
    const FieldResult single = check("25", field(-3, 10, 20, 0));
    EXPECT_EQ(single.code, 5);
    EXPECT_TRUE(single.showMessage);
    EXPECT_THAT(single.message.toStdString(), testing::HasSubstr("is too big!"));
    EXPECT_FALSE(check("25", field(-3, 10, 20, bits::quiet)).showMessage);
}

TEST(FieldCheck, WritesNoValueForAListWithoutValues) {
    for (const char* text : {",", "()"}) {
        SCOPED_TRACE(text);
        const FieldResult result = check(text, field(-3, 1, 0, bits::multiple_input));
        EXPECT_EQ(result.code, codes::empty_item);
        EXPECT_FALSE(result.valueSet);
    }
    // One real value is enough for the result to count as set, even with an empty group behind it.
    EXPECT_TRUE(check("1,()", field(-3, 1, 0, bits::multiple_input)).valueSet);
}

TEST(FieldCheck, RefusesAFormulaWhoseVariablesCarryAnotherUnit) {
    // A length field (unit kind 1001, shown with the resolved kind -3) whose formula reads a force.
    StrLineEdit rec = field(1001, 1, 0, bits::formula_input);
    FieldCheck c;
    c.kind = -3;
    int asked = 0;
    FormulaAnswer answer;
    answer.values = {2};
    answer.unit = 2001;
    // Both lambdas capture by reference, so changing answer.unit further down changes what the
    // next testVal call sees.
    c.formulas.evaluate = [&](const QString&, int, int) { return answer; };
    c.formulas.compatibleUnits = [&](int unit) {
        asked = unit;
        return std::vector<int>{13, 16};
    };
    EXPECT_EQ(testVal("#F", rec, c).code, codes::unit_not_allowed);
    // The question is put with the record's unit kind 1001, not with the resolved kind -3. Unit
    // 2001 is not among 13 and 16 and is refused; 16 is accepted.
    EXPECT_EQ(asked, 1001);
    answer.unit = 16;
    EXPECT_EQ(testVal("#F", rec, c).code, 0);
    answer.unit = 2001;
    EXPECT_EQ(testVal("2", rec, c).code, 0) << "a formula without variables is not asked about";
}

TEST(FieldCheck, DropsTheMarkOfAWrittenBackList) {
    const FieldResult result = check("=1,2,3", field(0, 1, 0, bits::multiple_input));
    EXPECT_EQ(result.code, 0);
    EXPECT_THAT(result.list, ElementsAre(1, 2, 3));
}

TEST(FieldCheck, RefusesWideCharactersWhereOnlyAsciiIsAllowed) {
    // The text is a digit followed by U+00E4, which lies above the ASCII range.
    EXPECT_EQ(check(QString::fromUtf8("1\u00e4"), field(-3, 1, 0, bits::ascii_only)).code, 21);
}

TEST(ValidatorState, FollowsTheCodeAndControlBits) {
    EXPECT_EQ(validatorState(0, 0), QValidator::Acceptable);
    EXPECT_EQ(validatorState(-10, 0), QValidator::Acceptable);
    // Code -10 for empty input has three outcomes: acceptable without bits, intermediate when
    // empty is refused, invalid when it is an error.
    EXPECT_EQ(validatorState(-10, bits::empty_refused), QValidator::Intermediate);
    EXPECT_EQ(validatorState(-10, bits::empty_error), QValidator::Invalid);
    EXPECT_EQ(validatorState(-11, 0), QValidator::Intermediate);
    EXPECT_EQ(validatorState(14, 0), QValidator::Intermediate);
    EXPECT_EQ(validatorState(5, 0), QValidator::Intermediate);
    EXPECT_EQ(validatorState(3, 0), QValidator::Invalid);
    EXPECT_EQ(validatorState(3, bits::no_decimal_comma), QValidator::Intermediate);
    // A code without a rule of its own does not block the field.
    EXPECT_EQ(validatorState(99, 0), QValidator::Acceptable);
}
