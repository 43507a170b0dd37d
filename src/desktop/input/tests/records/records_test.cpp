/*
 * Checks what the plain and the extended line edit records start with, what passes between them on
 * assignment and conversion, and how input_type ranks its bits. Version numbers stay with the
 * record's type or object, while a field such as kind is carried over.
 */
#include "qvx/h/line_edit_records.h"

#include <gtest/gtest.h>

TEST(LineEditRecords, DefaultsHaveNoLimitsAndShowABlank) {
    const StructLineEdit rec;
    EXPECT_FALSE(rec.hasLimits());
    EXPECT_EQ(rec.defaultVal, qvx::h::blank);
    EXPECT_EQ(rec.bitctrl, qvx::h::bits::empty_refused);
    EXPECT_EQ(rec.version, 2);
    EXPECT_EQ(StrLineEdit().version, 3);
}

TEST(LineEditRecords, VersionsAreNeverCopied) {
    StrLineEdit extended;
    extended.kind = 7;
    StructLineEdit plain;
    plain = extended;
    EXPECT_EQ(plain.version, 2);
    EXPECT_EQ(plain.kind, 7);
    EXPECT_EQ(StructLineEdit(extended).version, 2);
    EXPECT_EQ(StrLineEdit(plain).version, 3);
}

TEST(LineEditRecords, ExtendingAPlainRecordResetsTheExtensions) {
    StrLineEdit extended;
    extended.multiInput.maxCount = 5;
    extended.dralixInput.scope = 4;
    StructLineEdit plain;
    plain.kind = 0;
    extended = plain;
    EXPECT_EQ(extended.kind, 0);
    EXPECT_EQ(extended.multiInput.maxCount, 999);
    EXPECT_EQ(extended.dralixInput.scope, 0);
    EXPECT_EQ(extended.version, 3);
}

TEST(LineEditRecords, AnOldMultiInputRecordGivesDefaultCounts) {
    StructLineEditMultiInput old;
    // With a source of version 1 only the separator is taken over: its 3 and the target's 10 both
    // give way to the default 999.
    old.version = 1;
    old.separator = ";";
    old.maxCount = 3;
    StructLineEditMultiInput target;
    target.maxCount = 10;
    target = old;
    EXPECT_EQ(target.separator, ";");
    EXPECT_EQ(target.minCount, 0);
    EXPECT_EQ(target.maxCount, 999);
    StructLineEditMultiInput older;
    older.version = 1;
    older.maxCount = 10;
    older = StructLineEditMultiInput();
    // A target of version 1 keeps its own 10; the source's 999 does not reach it.
    EXPECT_EQ(older.maxCount, 10);
}

TEST(LineEditRecords, InputTypeFollowsTheStrongestBit) {
    using namespace qvx::h;
    EXPECT_EQ(input_type(0), 0);
    EXPECT_EQ(input_type(bits::multiple_input), 1);
    // Formula outranks multiple input, so both bits together give 2.
    EXPECT_EQ(input_type(bits::multiple_input | bits::formula_input), 2);
    EXPECT_EQ(input_type(bits::list_or_formula), 3);
}
