/*
 * Pins down the text and ordering helpers for reading and merging list data: cutting tokens,
 * parsing lengths, comparing versions and marks, sorting, and building merge keys. Several helpers
 * work on their argument in place, so the tests pass a named variable and then check both the
 * result and what is left in it. Most expectations sit in tables of input and result, where a new
 * edge case is one more row.
 */
#include "reader/tokens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "reader/merge_index.h"
#include "reader/shell_sort.h"

namespace kolt {
namespace {

TEST(GetNextToken, CutsBlankSeparatedAndQuotedTokens) {
    // Blanks after a plain token are consumed with it, but those after a closing quote stay in the
    // rest. A tab does not separate, and an unclosed quote gives an empty token while the text
    // behind it remains.
    const struct {
        const char* line;
        const char* token;
        const char* rest;
    } cases[] = {
        {"  P1  12", "P1", "12"},      {"'a b ' c", "a b", " c"},   {"'abc", "", "abc"},
        {"\" x y\"z", " x y", "z"},     {"P1", "P1", ""},            {"   ", "", ""},
        {"", "", ""},                   {"'' rest", "", " rest"},    {"a\tb c", "a\tb", "c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        QString line = QString::fromUtf8(c.line);
        EXPECT_EQ(getNextToken(line), QString::fromUtf8(c.token));
        EXPECT_EQ(line, QString::fromUtf8(c.rest));
    }
}

TEST(GetNextToken, CutsAtAZeroCharacterAndTakesLongTokensWhole) {
    // The zero is appended as a QChar because inside a literal it would end the string before "c
    // d".
    QString line = QString("ab") + QChar(0) + "c d";
    EXPECT_EQ(getNextToken(line), QString("ab"));
    QString longLine = QString(300, u'x') + " y";
    EXPECT_EQ(getNextToken(longLine).size(), 300);
}

TEST(ParseLengthOrMultiple, NegatesMultiplesMarkedWithD) {
    const struct {
        const char* text;
        float value;
    } cases[] = {{"d8", -8}, {"8.5", 8.5f}, {"12D", -12}, {"12", 12}, {"", 0}, {"x", 0}, {"D", -0.0f}};
    for (const auto& c : cases) {
        QString text = c.text;
        EXPECT_FLOAT_EQ(ParseLengthOrMultiple(text), c.value) << c.text;
        // The parse also upper-cases its argument, so "d8" leaves no lower-case letter behind.
        EXPECT_EQ(text, text.toUpper());
    }
}

TEST(DrawingCodes, BecomeDiameterSigns) {
    // Both cases of the letter c are replaced, while another code such as %%d must survive.
    QString text = "%%c12 / %%C16 %%d";
    replaceDiameterCode(text);
    EXPECT_EQ(text, QStringLiteral("Ø12 / Ø16 %%d"));
}

TEST(IsVersionAtLeast, ComparesTheDigitsAsWholeNumbers) {
    // The result speaks about b: true when b is equal to or newer than a. "18.10-1" ranks above
    // "18.2-1", which plain character order would reverse, and the 23-digit row exceeds 64 bits
    // yet must still count as larger.
    const struct {
        const char* a;
        const char* b;
        bool atLeast;
    } cases[] = {
        {"18.2-1", "18.10-1", true}, {"18.2-1", "18.2-1", true}, {"18.2-1", "9.0-1", false},
        {"33.1-2", "33.1-1", false}, {"33.1-1", "33.1-2", true},  {"x", "", true},
        {"1", "99999999999999999999999", true},
    };
    for (const auto& c : cases) EXPECT_EQ(IsVersionAtLeast(c.a, c.b), c.atLeast) << c.a << " " << c.b;
}

TEST(ComparePositionMarks, OrdersMarksAsTheMountPartListShowsThem) {
    // Equal marks give false, as a strict order needs. With prefix "P", P2 precedes P10 only when
    // numeric is set; with an empty prefix, A2 precedes A10 even without it. Digits go before
    // letters, and B03 before B3 settles equal numbers.
    const struct {
        const char* a;
        const char* b;
        const char* prefix;
        bool numeric;
        bool before;
    } cases[] = {
        {"P2", "P10", "P", true, true},   {"P2", "P10", "P", false, false}, {"P10", "P2", "P", true, false},
        {"A1", "7", "", false, false},    {"7", "A1", "", false, true},     {"B03", "B3", "", false, true},
        {"B3", "B03", "", false, false},  {"P1", "P1", "P", true, false},   {"x2", "X10", "", false, true},
        {"AB", "ABC", "", false, true},   {"A9b", "A9a", "", false, false}, {"A2", "A10", "", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.b);
        EXPECT_EQ(comparePositionMarks(c.a, c.b, c.prefix, "", c.numeric), c.before);
    }
    EXPECT_TRUE(comparePositionMarks("E-2/a", "E-10/a", "E-", "/a", true));
    EXPECT_FALSE(comparePositionMarks("E-2/a", "E-10/a", "E-", "/a", false));
}

TEST(ShellSort, SortsAsAStableSortDoesUpToTies) {
    std::mt19937 random(7);
    std::vector<int> values(1001);
    for (int& value : values) value = static_cast<int>(random() % 50);
    std::vector<int> expected = values;
    std::sort(expected.begin(), expected.end());
    // The predicate is true when a belongs after b, the reverse of what std::sort takes.
    shellSort(values, [](int a, int b) { return a > b; });
    EXPECT_EQ(values, expected);
    std::vector<int> none;
    shellSort(none, [](int a, int b) { return a > b; });
    EXPECT_TRUE(none.empty());
}

TEST(ShellSort, LeavesEqualItemsWhereItsExchangesPutThem) {
    // (diameter, order read): the 12 read first passes the other one in its exchange with 0.
    std::vector<std::pair<int, int>> types = {{1, 0}, {12, 1}, {12, 2}, {0, 3}};
    shellSort(types, [](const auto& a, const auto& b) { return a.first > b.first; });
    // At distance 2, (12, 1) swaps with (0, 3), giving 1, 0, 12, 12; at distance 1, the 1 and 0
    // swap. The twelves end up reversed, which a stable sort would not do.
    const std::vector<std::pair<int, int>> expected = {{0, 3}, {1, 0}, {12, 2}, {12, 1}};
    EXPECT_EQ(types, expected);
}

TEST(MergeKey, IsSharedByEqualFieldsOnly) {
    const auto key = [](const char* first, const char* second, float number, int whole) {
        return MergeKey().text(QString::fromUtf8(first)).text(QString::fromUtf8(second)).number(number).whole(whole).key();
    };
    EXPECT_EQ(key("P1", "B500B", 12, 1), key("P1", "B500B", 12, 1));
    // The two zeros differ in their bits but compare equal, so they must share a key.
    EXPECT_EQ(key("P1", "B500B", 0.0f, 1), key("P1", "B500B", -0.0f, 1));
    const std::optional<QString> base = key("P1", "B500B", 12, 1);
    // Where one field ends and the next begins belongs to the key, as do the small differences of the numbers.
    for (const auto& other : {key("P1B", "500B", 12, 1), key("", "P1B500B", 12, 1), key("P1", "B500B", 12.000001f, 1),
                              key("P1", "B500B", 12, 2), key("P1", "B500B", 12, 1 + 65536)}) {
        EXPECT_NE(other, base);
    }
    // NaN equals nothing, itself included, so it yields no key at all.
    EXPECT_FALSE(key("P1", "B500B", std::nanf(""), 1).has_value());
}

}  // namespace
}  // namespace kolt
