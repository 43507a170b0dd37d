/*
 * Checks how text such as "beam.nr" becomes an item id and back, and how ids compare. The text is
 * split into a record name and an item name, which are packed into one word and two words of eight
 * characters each. Equality and order therefore follow from the packed words, not from the
 * original spelling.
 */
#include "qvx/dbo/item_id.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <vector>

namespace {

strcItemId id(const QString& text) {
    strcItemId made;
    made.setFromString(text);
    return made;
}

TEST(ItemId, IgnoresCaseAndTrailingBlanks) {
    EXPECT_EQ(id("BEAM_rfc.SigC"), id("beam_rfc.sigc"));
    EXPECT_EQ(id("beam_rfc.sigc").getFullName(), "beam_rfc.sigc");
    EXPECT_EQ(id("node .nr"), id("node.nr"));
    EXPECT_EQ(id("node .nr").getFullName(), "node.nr");
    EXPECT_EQ(id("beam "), id("beam"));
}

// Later dots belong to the item name. With no record name, the full name is written without a
// leading dot.
TEST(ItemId, SplitsAtTheFirstDot) {
    const strcItemId nested = id("beam.nr.x");
    EXPECT_EQ(nested.getRecordName(), "beam");
    EXPECT_EQ(nested.getItemName(), "nr.x");
    EXPECT_EQ(id("beam."), id("beam"));
    EXPECT_EQ(id("beam").itemHigh, 0);
    EXPECT_EQ(id("beam").itemLow, 0);
    const strcItemId item_only = id(".nr");
    EXPECT_EQ(item_only.recordWord, 0);
    EXPECT_EQ(item_only.getFullName(), "nr");
    EXPECT_EQ(id(""), strcItemId{});
    EXPECT_EQ(strcItemId{}.getFullName(), "");
}

// The record name keeps 8 characters and the item name 16. Only trailing blanks are dropped; those
// inside a name stay.
TEST(ItemId, KeepsTheFirstCharactersOfLongKeys) {
    EXPECT_EQ(id("beam_rfcX").getRecordName(), "beam_rfc");
    const strcItemId long_item = id("r.abcdefghijklmnopqrst");
    EXPECT_EQ(long_item.getItemName(), "abcdefghijklmnop");
    strcItemId first_eight;
    first_eight.setItemKey("abcdefgh");
    EXPECT_EQ(long_item.itemHigh, first_eight.itemHigh);
    EXPECT_EQ(id("a b.c d").getFullName(), "a b.c d");
}

TEST(ItemId, OrdersAlphabetically) {
    const std::vector<QString> sorted{"beam",        "beam_rfc",        "bsct",           "bsct.asb", "bsct.asbend",
                                      "bsct.asbmax", "bsct.asbmax1234", "bsct.asbmax1235"};
    std::vector<strcItemId> ids;
    // The ids are entered in reverse, so the sort has real work to do. A record alone comes before
    // its items because its item words are 0.
    for (auto text = sorted.rbegin(); text != sorted.rend(); ++text) {
        ids.push_back(id(*text));
    }
    std::sort(ids.begin(), ids.end());
    std::vector<QString> names;
    for (const strcItemId& item : ids) {
        names.push_back(item.getFullName());
    }
    EXPECT_EQ(names, sorted);
    // Both high words hold "asbmax12"; the difference between 34 and 35 is in the low word.
    EXPECT_EQ(id("x.asbmax1234").itemHigh, id("x.asbmax1235").itemHigh);  // the low words decide
}

// The letter 0xE9 has its top bit set, which makes a word beginning with it negative in a signed
// comparison and so smaller than one beginning with "a".
TEST(ItemId, KeysBeginningWithLatin1LettersSortBeforeAscii) {
    const QString e_acute = QString(QChar(0xE9));
    EXPECT_LT(id(e_acute + "x"), id("a"));
    EXPECT_LT(id("x." + e_acute), id("x.a"));
    EXPECT_EQ(id(e_acute + "x." + e_acute).getFullName(), e_acute + "x." + e_acute);
    EXPECT_NE(id(QString(QChar(0xC9))), id(e_acute));  // only A to Z are lowered
}

TEST(ItemId, AnEmptyHighWordHasNoItemName) {
    strcItemId odd = id("beam");
    // 0x61 is the letter a in the last byte. With the high word 0, the low word is not looked at
    // for the name.
    odd.itemLow = 0x61;
    EXPECT_EQ(odd.getItemName(), "");
}

}  // namespace
