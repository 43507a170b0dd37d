/*
 * Tests the helpers that interpret single INI entries: enumeration lists, value lists, rules with
 * formulas, boxed values and numbers in text. The fixture writes one small en.ini that most
 * lookups use; some tests replace it. Negative results tell why a lookup failed, and a result
 * parameter must stay unchanged on failure. A boxed value overrides the INI's, but the return code
 * still reports what the INI held.
 */
#include "qvx/d/ini_rules.h"

#include <gtest/gtest.h>

#include <limits>

#include "design_fixture.h"
#include "qvx/q/boxes.h"
#include "qvx/q/formula.h"
#include "qvx/q/variables.h"

namespace qvx::d {
namespace {

class IniRules : public test::DesignTest {
  protected:
    // "Type" has a label, a leading 0 and an entry with a comment in brackets, "Plain" has none of
    // these, and "Absent" holds a number that counts as no value.
    IniRules() {
        write_code_file("en.ini",
                        "[DESIGN]\nType=Type:0,A,B(xx),C\nPlain=A,B,C\nValues=10,20,30\nAlpha=0.85\nAbsent=-999\n"
                        "[LOADING]\nPsi=0.6\n");
    }
};

TEST_F(IniRules, NumberTheCodesOfAnEnumerationList) {
    struct Case {
        const char* key;
        const char* code;
        int number;
    };
    // The search ignores case and the text in brackets, so "b" finds "B(xx)". A missing 0 gives
    // -1, another missing code -2 and a missing key -3.
    const Case cases[] = {{"Type", "b", 2}, {"Type", "0", 0},  {"Type", "A", 1},   {"Type", "Z", -2},
                          {"Type", "C", 3}, {"Plain", "A", 1}, {"Plain", "0", -1}, {"None", "A", -3}};
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.key) + " " + row.code);
        EXPECT_EQ(QVX_INP_INI_ENUM("DESIGN", row.key, row.code), row.number);
    }
}

TEST_F(IniRules, GiveTheEntryOfANumber) {
    struct Case {
        const char* key;
        int number;
        const char* label;
        const char* code;
    };
    // Label and code are padded to the 8 characters asked for, and the code keeps its brackets.
    // Without a list, 3 becomes the digit "3" and -2 the second letter, B, while 12 gives blanks.
    const Case cases[] = {{"Type", 2, "Type:   ", "B(xx)   "},  {"Type", 0, "Type:   ", "0       "},
                          {"Type", 3, "Type:   ", "C       "},  {"Type", -1, "Type:   ", "        "},
                          {"Plain", 1, "        ", "A       "}, {"None", 3, "        ", "3       "},
                          {"None", -2, "        ", "B       "}, {"None", 12, "        ", "        "}};
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.key) + " " + std::to_string(row.number));
        const auto entry = QVX_GET_INI_ENUM("DESIGN", row.key, row.number, 8, 8);
        EXPECT_EQ(entry.label, row.label);
        EXPECT_EQ(entry.code, row.code);
    }
}

TEST_F(IniRules, FindAValueInAValueList) {
    // The comparison has a tolerance, so 20.0001 still finds the second entry.
    EXPECT_EQ(QVX_INP_INI_CHKV("DESIGN", "Values", 20.0001f), 2);
    EXPECT_EQ(QVX_INP_INI_CHKV("DESIGN", "Values", 10.0f), 1);
    EXPECT_EQ(QVX_INP_INI_CHKV("DESIGN", "Values", 25.0f), -2);
    EXPECT_EQ(QVX_INP_INI_CHKV("DESIGN", "None", 25.0f), -3);
}

TEST_F(IniRules, EvaluateRulesAndReduceTheirValuesByTheFlags) {
    struct Case {
        const char* rule;
        std::optional<float> D;
        int flags;
        float result;
    };
    // Flag 2 takes the largest value of a rule, flag 4 the smallest, and neither the first. Flag 8
    // turns large numbers from millimetres into metres: 300 becomes 0.3, but 0.3 stays. A negative
    // number is a multiple of the diameter, so "20,-1.0" with 0.016 gives 0.020 and 0.016; flags
    // 10 pick 0.020 and flags 12 pick 0.016.
    const Case cases[] = {
        {"20,-1.0", 0.016f, 10, 0.020f},
        {"20,-1.0", 0.025f, 10, 0.025f},
        {"20,-1.0", 0.016f, 12, 0.016f},
        {"20,-1.0", 0.016f, 8, 0.020f},
        {"300", 0.016f, 8, 0.3f},
        {"0.3", 0.016f, 8, 0.3f},
        {"300", std::nullopt, 8, 0.3f},
        {"-2", std::nullopt, 8, 0.0f},
        {"5,7,3", std::nullopt, 2, 7.0f},
        {"5,7,3", std::nullopt, 4, 3.0f},
        {"5,7,3", std::nullopt, 0, 5.0f},
        {"max(0.020+#D,2*#D)", 0.016f, 10, 0.036f},
        {"MIN(#H/2, 0.4)", 0.016f, 0, 0.125f},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.rule);
        if (!row.D) {
            // A diameter from an earlier row could still be in the box. "-2" expects 0, which
            // holds only if no diameter is found there.
            qvx::q::variables().erase(rule_box, 0);
        }
        float result = -1.0f;
        EXPECT_EQ(EVAL_INI_RULE(result, row.rule, row.D, 0.25f, row.flags), 0);
        EXPECT_NEAR(result, row.result, 1e-6f);
    }
    float kept = -1.0f;
    EXPECT_NE(EVAL_INI_RULE(kept, "2*(", 0.016f, {}, 10), 0);
    EXPECT_EQ(kept, -1.0f) << "a failed rule leaves the result";
    // These numbers fit a double but not a float, whose limit is about 3.4e38. The second rule has
    // its excess in a later list entry, the third below zero.
    for (const char* beyond_a_float : {"1e39*1e39", "1, 1e300", "-1e39"}) {
        SCOPED_TRACE(beyond_a_float);
        EXPECT_EQ(EVAL_INI_RULE(kept, beyond_a_float, 0.016f, {}, 2), qvx::q::formula_status::not_finite);
        EXPECT_EQ(kept, -1.0f);
    }
}

TEST_F(IniRules, NormaliseBoxNamesAndLetABoxedValueOverrideTheIni) {
    // The prefix EN1992-1-1_ is shortened to EC2_, but EN1992 alone stays. Other hyphens become
    // underscores, and the name is cut or padded to 16 characters.
    EXPECT_EQ(boxed_value_name("EN1992-1-1_ALPHA"), "EC2_ALPHA       ");
    EXPECT_EQ(boxed_value_name("EN1992"), "EN1992          ");
    EXPECT_EQ(boxed_value_name("DIN-PSI_0"), "DIN_PSI_0       ");
    EXPECT_EQ(boxed_value_name("A_VERY_LONG_NAME_CUT"), "A_VERY_LONG_NAME");

    float value = 0.0f;
    // 1 reports a value from the INI, 0 an entry that counts as none and -1 a missing entry; in
    // the last two cases `value` is not touched.
    EXPECT_EQ(BOXED_VALUE("DESIGN", "Alpha", value), 1);
    EXPECT_EQ(value, 0.85f);
    value = 0.0f;
    EXPECT_EQ(BOXED_VALUE("DESIGN", "Absent", value), 0) << "a value below -998 counts as none";
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(BOXED_VALUE("DESIGN", "Missing", value), -1);

    write_code_file("en.ini", "[DESIGN]\nEN1992-1-1_ALPHA=0.85\n");
    SET_BOXED_VALUE("DESI", "EN1992-1-1_ALPHA", 1.0f);
    // The box adds 1000 to the INI's code. Both spellings find the boxed value because names are
    // normalised, but the INI lookup uses the name as given, so EC2_ALPHA is missing there and
    // yields 999.
    EXPECT_EQ(BOXED_VALUE("DESIGN", "EC2_ALPHA", value), -1 + 1000);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(BOXED_VALUE("DESIGN", "EN1992-1-1_ALPHA", value), 1 + 1000);
    EXPECT_EQ(value, 1.0f);
    SET_BOXED_VALUE("DESI", "PSI", 0.7f);
    EXPECT_EQ(BOXED_VALUE("LOADING", "PSI", value), -1 + 1000) << "the loading values are kept in DESI";
    EXPECT_EQ(value, 0.7f);
    SET_BOXED_VALUE("LOAD", "PSI", 0.8f);
    EXPECT_EQ(BOXED_VALUE("LOADING", "PSI", value), -1 + 1000);
    EXPECT_EQ(value, 0.8f) << "a value in the LOAD box comes first";
}

// Such a value is also none to the boxed-values list, which shows the INI's value for it.
TEST_F(IniRules, TakeNoBoxedValueThatIsNoFiniteFloatOrUndefined) {
    write_code_file("en.ini", "[DESIGN]\nGamma=1.35\n");
    const double beyond[] = {1e300, -1e39, std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(), qvx::q::undefined_value};
    for (const double boxed : beyond) {
        SCOPED_TRACE(boxed);
        const double stored[] = {boxed};
        // Written directly as a double, because SET_BOXED_VALUE is given floats and 1e300 does not
        // fit one.
        qvx::q::box_set_value(chars_word("DESI"), boxed_value_name("Gamma"), stored);
        float value = 0.0f;
        EXPECT_EQ(BOXED_VALUE("DESIGN", "Gamma", value), 1) << "the INI's value stands";
        EXPECT_EQ(value, 1.35f);
    }
    SET_BOXED_VALUE("DESI", "Gamma", std::numeric_limits<float>::quiet_NaN());
    float value = 0.0f;
    EXPECT_EQ(BOXED_VALUE("DESIGN", "Gamma", value), 1);
    EXPECT_EQ(value, 1.35f);
}

TEST(IvTxt, ReadsBlanksAsZeroAndLettersAsDigitsAboveNine) {
    // A blank counts as the digit 0, so "12 " is 120. A letter counts by its distance from the
    // character '0': A is 65 - 48 = 17.
    EXPECT_EQ(IV_TXT("12 "), 120);
    EXPECT_EQ(IV_TXT("049"), 49);
    EXPECT_EQ(IV_TXT("A"), 17);
    EXPECT_EQ(IV_TXT(""), 0);
    // The remainder is 99999999999 - 23 x 4294967296 = 1215752191, which still fits a positive
    // int.
    EXPECT_EQ(IV_TXT("99999999999"), static_cast<int>(99999999999 % 4294967296)) << "wraps as 32 bits";
}

}  // namespace
}  // namespace qvx::d
