// Action identifiers to table and base indices, with the old names of design codes before 2000.

#include <gtest/gtest.h>

#include "../../tests/design_fixture.h"
#include "qvx/d/action_ids.h"
#include "qvx/d/code_words.h"
#include "qvx/d/design_code.h"

namespace qvx::d {
namespace {

// Checks how action codes and numbers resolve to a table index and to the index of their base
// action. Each test first stores a design record through use_code, because family and year decide
// whether the old names apply. The lookups then read that record.
class ActionIds : public test::DesignTest {
  protected:
    void use_code(int enumeration, int year) {
        auto record = test::design_record(enumeration, 49);
        record.year = year;
        store_design_record(record);
    }
};

TEST_F(ActionIds, ResolveTableIndicesCodesAndBases) {
    use_code(0, 2010);
    struct Case {
        const char* code;
        int table_index;
        int base;
    };
    const Case cases[] = {{"Q_A ", 50, 7}, {"L_T ", 73, 8}, {"GA  ", 49, 49}, {"Q   ", 7, 7}, {"P   ", 5, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(LF_TYPE_ENUM(chars_word(c.code)), c.table_index);
        EXPECT_EQ(ACT_TYPE_ENUM(chars_word(c.code)), c.base);
    }
    // Positive numbers are taken as table indices: 7 stays 7, and entry 50 (Q_A) leads to its base
    // 7.
    EXPECT_EQ(LF_TYPE_ENUM(7), 7);
    EXPECT_EQ(ACT_TYPE_ENUM(50), 7);
    // Entry 3 (G_1) is reached only by the old name G1.
    EXPECT_EQ(LF_TYPE_ENUM(chars_word("G_1 ")), chars_word("G_1 "));
    for (const int passed : {0, -3}) {
        EXPECT_EQ(LF_TYPE_ENUM(passed), passed);
        EXPECT_EQ(ACT_TYPE_ENUM(passed), passed);
        // Starts at 1, a value neither case expects, so a call that leaves the result untouched
        // fails.
        int result = 1;
        QDB_LFTYPE_ENUM(passed, result);
        EXPECT_EQ(result, passed);
        QDB_ACT_ENUM(passed, result);
        EXPECT_EQ(result, passed);
    }
}

TEST_F(ActionIds, KnowTheOldNamesOnlyBefore2000) {
    use_code(1, 1995);
    EXPECT_EQ(LF_TYPE_ENUM(chars_word("P")), 8);
    EXPECT_EQ(LF_TYPE_ENUM(chars_word("V")), 71);
    EXPECT_EQ(ACT_TYPE_ENUM(chars_word("V")), 5);
    EXPECT_EQ(ACT_TYPE_ENUM(chars_word("K")), 6);
    std::string text = "G1  ";
    LF_TYPE_CONVERT(text);
    EXPECT_EQ(text, "G_1 ");
}

// Family 1 as in the test before, with only the year changed: P now gives entry 5 instead of 8,
// and G1 is not converted.
TEST_F(ActionIds, TakeTheTableForOldNamesFrom2000On) {
    use_code(1, 2005);
    EXPECT_EQ(LF_TYPE_ENUM(chars_word("P")), 5);
    std::string text = "G1  ";
    LF_TYPE_CONVERT(text);
    EXPECT_EQ(text, "G1  ");
}

}  // namespace
}  // namespace qvx::d
