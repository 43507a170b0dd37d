// The load-type table through its three routines.

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "action_fixture.h"
#include "qvx/d/load_types.h"
#include "qvx/d/loadcase_exports.h"

namespace qvx::d {
namespace {

// Each row calls KW_LOAD_INFO with a main key and a code and compares the plain integer answer.
// The answer depends on both inputs: code 14 gives 7 under main key 202 but 0 under 23, so a row
// cannot be carried over to another key.
TEST(LoadTypes, AnswerMainKeysUnitsAndNumbers) {
    struct Case {
        int main_key, code, answer;
    };
    const Case cases[] = {{0, 3, 151},   {0, 7, -1},       {101, 0, 2},     {302, -1, 5},   {201, 10, -1},
                          {183, 0, -1},  {12, 1010, 1191}, {101, 1014, 1014}, {23, 17, -2}, {23, 5000, -4},
                          {202, 14, 7},  {302, 2014, 1},   {23, 14, 0},     {12, 0, 0},     {12, 3017, 1193}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.main_key << ", " << c.code);
        EXPECT_EQ(KW_LOAD_INFO(c.main_key, c.code), c.answer);
    }
}

TEST(LoadTypes, FindRowsByTheNumbersOfEachMainKey) {
    // A row of 0 means that nothing was found. One row can be reached through several columns: 61
    // in column 2 and 20 in column 4 both give row 61, while 17 in column 4 gives 0.
    struct Case {
        int number;
        std::optional<int> column;
        int row;
    };
    const Case cases[] = {{61, 2, 61}, {0, {}, 1},    {-10, 0, 11}, {239, {}, 180}, {5, 7, 25},
                          {20, 4, 61}, {17, 4, 0}, {13, 4, 17},  {14, 1, 14},  {201, 5, 142}, {0, 9, 0},
                          {13, 7, 0},  {-179, {}, 0}, {217, {}, 158}, {1, 8, 10}};
    for (const Case& c : cases) {
        // The -1 stands for an absent column in the failure message only; the call below gets the
        // optional itself, so absent and column 0 stay different inputs.
        SCOPED_TRACE(testing::Message() << c.number << ", " << c.column.value_or(-1));
        EXPECT_EQ(LT_DEF_INDEX(c.number, c.column), c.row);
    }
}

TEST(LoadTypes, FindNoRowFromAStartBeyondTheTableDownToTheLowestInteger) {
    // The lowest integer has no positive counterpart in int, so negating it would overflow. The
    // value one above it is the last that can be negated, which is why both are tried.
    constexpr int lowest = std::numeric_limits<int>::min();
    for (const std::optional<int> column : {std::optional<int>{}, std::optional<int>{0}, std::optional<int>{2},
                                            std::optional<int>{7}}) {
        for (const int number : {-180, lowest + 1, lowest}) {
            SCOPED_TRACE(testing::Message() << number << ", " << column.value_or(-1));
            EXPECT_EQ(LT_DEF_INDEX(number, column), 0);
        }
    }
    EXPECT_EQ(LT_DEF_INDEX(std::numeric_limits<int>::max(), 7), 0);
}

class LoadTypeList : public test::ActionTest {};

TEST_F(LoadTypeList, IteratesTheLoadTypesOfAMainKeyInRowOrder) {
    write_catalogue("1610 = Eigengewicht\n");
    // The control argument is the same in each call of the loop, so the place reached travels in
    // result. Declaring or clearing it inside the loop would restart the list.
    std::array<std::int32_t, 8> result{};
    std::array<std::int32_t, 16> texts{};
    std::vector<int> types;
    // The bound stops a list that never ends. The expected list has 33 types, so the 34th call
    // should bring the -1.
    for (int call = 0; call < 200; ++call) {
        QVX_LTYPE_INFO(23, {0, 0, 0}, result, texts);
        if (result[2] == -1) {
            break;
        }
        types.push_back(result[2]);
        if (result[2] == 10) {
            // Texts are packed four characters to a word: 2 words hold the 8 characters of the
            // name, and the next 14 words hold the 56 of the description.
            EXPECT_EQ(q::trim_blanks(q::unpack_text(std::span<const std::int32_t>(texts.data(), 2), 8)), "PG");
            EXPECT_EQ(q::trim_blanks(q::unpack_text(std::span<const std::int32_t>(texts.data() + 2, 14), 56)),
                      "Eigengewicht");
            EXPECT_EQ(result[1], 1190);
            EXPECT_EQ(result[3], 1);
        }
    }
    // Every row with a key-23 number, a unit for element kind 0 and a filter word for it, in row order.
    const std::vector<int> expected{10, 11, 12, 13, 14, 15, 16, 20, 21, 22, 23, 24, 25, 26, 30, 31, 32, 33,
                                    34, 35, 36, 41, 42, 43, 44, 45, 46, 51, 52, 53, 54, 55, 56};
    EXPECT_EQ(types, expected);
}

TEST_F(LoadTypeList, LeavesOutExcludedFiltersAndStopsAtAStartPassedOver) {
    std::array<std::int32_t, 8> result{};
    std::array<std::int32_t, 16> texts{};
    // Main key 23 with the filter bit 2 excluded: dead weight (filter 0), acceleration (4), the moments (1).
    std::vector<int> types;
    for (int call = 0; call < 4; ++call) {
        QVX_LTYPE_INFO(23, {0, 0, 2}, result, texts);
        types.push_back(result[2]);
    }
    // Types 11 to 16, present in the unfiltered list above, drop out between 10 and 20.
    EXPECT_EQ(types, (std::vector<int>{10, 20, 21, 22}));
    // A given start whose row is not offered: the empty answer.
    QVX_LTYPE_INFO(23, {17, 0, 0}, result, texts);
    // The list for main key 23 goes from 16 to 20, so start 17 has no entry; the answer is -1 and
    // not the next type, 20.
    EXPECT_EQ(result[0], -1);
    EXPECT_EQ(result[2], -1);
    // Main key 101 reads the thousands digit of the start for lines.
    QVX_LTYPE_INFO(101, {1014, 0, 0}, result, texts);
    EXPECT_EQ(result[0], 2014);
    EXPECT_EQ(result[1], 1191);
    // Main key 302, element kind 3, takes the kind-2 filter with bits 3.
    QVX_LTYPE_INFO(302, {10, 0, 0}, result, texts);
    EXPECT_EQ(result[2], 61);
    EXPECT_EQ(result[4], 1 | 7);
    // Main key 176 counts the positions of its fixed list.
    result.fill(0);
    QVX_LTYPE_INFO(176, {0, 0, 0}, result, texts);
    EXPECT_EQ(result[2], 10);
    EXPECT_EQ(result[0], 0);
}

TEST_F(LoadTypeList, EndsAtAPositionBeyondTheTableUpToTheLargestInteger) {
    for (const int main_key : {12, 23, 176, 202}) {
        // The last row found above is 180, so 181 is the first position past it. The lowest
        // integer is written as a subtraction because 2147483648 does not fit in int and would
        // give the list mixed types.
        for (const int position : {181, 2147483647, -2147483647, -2147483647 - 1}) {
            SCOPED_TRACE(testing::Message() << main_key << ", " << position);
            int control[3] = {0, 1, 0};
            // The last word of result carries the position from which the next call goes on.
            int result[8] = {0, 0, 0, 0, 0, 0, 0, position};
            qvx_dlib_ltype_info(main_key, control, result, nullptr, nullptr);
            EXPECT_EQ(result[2], -1);
        }
    }
}

TEST_F(LoadTypeList, GivesNameAndDescriptionAsCTexts) {
    // Type 101 has its description under 16A1, while type 10 above used 1610: the leading 10 of
    // 101 is written as A.
    write_catalogue("16A1 = Anfangsmoment\n");
    int control[3] = {101, 0, 0};
    int result[8] = {};
    // Both buffers have one character more than the 8 and 56 of the packed texts, for the
    // terminating zero.
    char name[9];
    char description[57];
    qvx_dlib_ltype_info(202, control, result, name, description);
    EXPECT_STREQ(name, "I-mxx");
    EXPECT_STREQ(description, "Anfangsmoment");
    EXPECT_EQ(result[2], 101);
}

}  // namespace
}  // namespace qvx::d
