/*
 * Columns are paired by qvx_dbo_compareColumn, first from lists of rules and later from two views,
 * and the tests fix what it returns: the number of pairs, or a negative code when one side has
 * nothing to compare. The converters that bring dimensions, element types, visibilities and names
 * to a common form are called directly. The last test builds a rule from an item and uses it in a
 * comparison like any other.
 */
#include <gmock/gmock.h>

#include <list>

#include "cell_table.h"
#include "qvx/dbo/column_compare.h"
#include "qvx/dbo/item_basic.h"
#include "qvx/dbo/item_head.h"

namespace {

using qvx::dbo::test::CellTable;
using qvx::dbo::test::column_id;

// The defaults let a test name just the property it is about.
QVX_DBO_ColumnCompare rule(const QString& name, int dim = -3, int etyp = -10000000, int visibility = 0) {
    return QVX_DBO_ColumnCompare(column_id(name), dim, etyp, 0, visibility);
}

// The optional output comes last here but third in the call below. Without it the pairs are merely
// counted.
int pairs_of(std::list<QVX_DBO_ColumnCompare> first, std::list<QVX_DBO_ColumnCompare> second,
             DBO_CompareColumn_CheckName_t names, bool etyp = false, bool dim = false,
             DBO_CompareColumn_CheckVisibility_t visibility = DBO_CompareColumn_AnyVisibility,
             DBO_ColumnPairs* pairs = nullptr) {
    return qvx_dbo_compareColumn(first, second, pairs, names, etyp, dim, visibility);
}

TEST(ColumnCompare, PairsNamesOfOneGroup) {
    EXPECT_EQ(pairs_of({rule("a._eSmax")}, {rule("b.s")}, DBO_CompareColumn_NameGroups), 1);
    EXPECT_EQ(pairs_of({rule("a._eSmax")}, {rule("b.s")}, DBO_CompareColumn_NameOwn), 0);
    EXPECT_EQ(pairs_of({rule("a.mnr")}, {rule("b._enq")}, DBO_CompareColumn_NameGroups), 1);
    // A name outside the groups is dropped before pairing. If that empties the second list the
    // answer is -4, if it empties the first it is -3; 0 means that both sides had rules but none
    // matched.
    EXPECT_EQ(pairs_of({rule("a.x")}, {rule("b.odd")}, DBO_CompareColumn_NameInGroup), -4);
    EXPECT_EQ(pairs_of({rule("a.odd")}, {rule("b.x")}, DBO_CompareColumn_NameInGroup), -3);

    DBO_ColumnPairs pairs;
    // Both rules of the first list fit "b._ex", yet it is paired once.
    EXPECT_EQ(pairs_of({rule("a.x"), rule("a._ex")}, {rule("b._ex")}, DBO_CompareColumn_NameGroups, false, false,
                       DBO_CompareColumn_AnyVisibility, &pairs),
              1);
    EXPECT_EQ(pairs.begin()->first.itemId.getFullName(), "a.x");  // the first of equal rules wins
}

TEST(ColumnCompare, ElementTypeDimensionAndVisibilityChecks) {
    EXPECT_EQ(pairs_of({rule("a.x", -3, 5)}, {rule("b.x", -3, 17)}, DBO_CompareColumn_NameOwn, true), 1);
    // With the element type check on, the default -10000000 does not match a given type such as 5,
    // whereas 5 and 17 above count as alike.
    EXPECT_EQ(pairs_of({rule("a.x", -3, -10000000)}, {rule("b.x", -3, 5)}, DBO_CompareColumn_NameOwn, true), 0);
    // Dimensions are compared by kind, not by number: -23 goes with -20 and -7 with -3, but 3 and
    // 4 stay apart.
    EXPECT_EQ(pairs_of({rule("a.x", -23)}, {rule("b.x", -20)}, DBO_CompareColumn_NameOwn, false, true), 1);
    EXPECT_EQ(pairs_of({rule("a.x", -7)}, {rule("b.x", -3)}, DBO_CompareColumn_NameOwn, false, true), 1);
    EXPECT_EQ(pairs_of({rule("a.x", 3)}, {rule("b.x", 4)}, DBO_CompareColumn_NameOwn, false, true), 0);
    EXPECT_EQ(pairs_of({rule("a.x", -3, -10000000, 0)}, {rule("b.x", -3, -10000000, -1)}, DBO_CompareColumn_NameOwn,
                       false, false, DBO_CompareColumn_SameVisibility),
              0);
    EXPECT_EQ(pairs_of({rule("a.x", -3, -10000000, 0)}, {rule("b.x", -3, -10000000, -1)}, DBO_CompareColumn_NameOwn), 1);
    // HiddenOnly drops the visible rule of the first list, which leaves that list empty, hence -3
    // and not 0.
    EXPECT_EQ(pairs_of({rule("a.x", -3, -10000000, 0)}, {rule("b.x")}, DBO_CompareColumn_NameOwn, false, false,
                       DBO_CompareColumn_HiddenOnly),
              -3);
}

TEST(ColumnCompare, Converters) {
    int out = 0;
    // A false answer still writes the output: the value comes through unchanged, as -99999 does
    // here over the initial 0.
    EXPECT_FALSE(QVX_DBO_ColumnCompare::convertDim(-99999, &out));
    EXPECT_EQ(out, -99999);
    EXPECT_TRUE(QVX_DBO_ColumnCompare::convertDim(-5, &out));
    EXPECT_EQ(out, -10);
    EXPECT_TRUE(QVX_DBO_ColumnCompare::convertDim(-24, &out));
    EXPECT_EQ(out, -20);
    EXPECT_FALSE(QVX_DBO_ColumnCompare::convertDim(13, &out));
    EXPECT_FALSE(QVX_DBO_ColumnCompare::convertEtypId(-10000001, &out));
    EXPECT_TRUE(QVX_DBO_ColumnCompare::convertEtypId(3, &out));
    EXPECT_EQ(out, -9999999);
    EXPECT_TRUE(QVX_DBO_ColumnCompare::convertVisibility(4, &out));
    EXPECT_EQ(out, 0);
    strcItemId converted;
    EXPECT_TRUE(QVX_DBO_ColumnCompare::convertItemId(column_id("r.odd").itemId, -10000005, &converted));
    EXPECT_EQ(converted.getFullName(), "r.nr");
    EXPECT_TRUE(QVX_DBO_ColumnCompare::convertItemId(column_id("r.nr").itemId, 0, &converted));
    // Without a fitting element type "r.odd" has no other name and is handed back as it came; with
    // -10000005 above it became "r.nr".
    EXPECT_FALSE(QVX_DBO_ColumnCompare::convertItemId(column_id("r.odd").itemId, 0, &converted));
    EXPECT_EQ(converted.getFullName(), "r.odd");
}

TEST(ColumnCompare, PairsTheColumnsOfTwoViews) {
    CellTable first;
    first.add_column("a.x", -3);
    first.add_column("a.nr", 0);
    CellTable second;
    second.add_column("b._ex", -3);
    CellTable empty;
    // The pair put in beforehand shows whether a failed call touches the list. Its columns have no
    // view, so the later check for `&second` can't be met by it.
    DBO_ColumnPairs pairs{{column_id("keep"), column_id("keep")}};
    EXPECT_EQ(qvx_dbo_compareColumn(empty, second, &pairs, DBO_CompareColumn_NameGroups, false, false,
                                    DBO_CompareColumn_AnyVisibility),
              -1);
    EXPECT_EQ(pairs.size(), 1u);  // left as it was
    EXPECT_EQ(qvx_dbo_compareColumn(first, empty, &pairs, DBO_CompareColumn_NameGroups, false, false,
                                    DBO_CompareColumn_AnyVisibility),
              -2);
    EXPECT_EQ(qvx_dbo_compareColumn(first, second, &pairs, DBO_CompareColumn_NameGroups, false, true,
                                    DBO_CompareColumn_AnyVisibility),
              1);
    EXPECT_EQ(pairs.begin()->second.result, &second);
}

TEST(ColumnCompare, RuleOfAnItemTakesOnlyBasicItems) {
    const strcItemId nodeId = column_id("node").itemId;
    QVX_DBO_ItemHead head(nodeId, QString(), "h", QString(), "h", 0, 511, -10000013, 10, 100, -10000013, "NODE", 0, 0,
                          nullptr, nullptr, nullptr, 1);
    const auto basic = [&](QVX_DBO_ItemHead* owner, int etyp) {
        return QVX_DBO_ItemBasic(column_id("node._ex").itemId, QString(), "x", QString(), "x", -5, 0, 0, 143, etyp, 1,
                                 owner, strcItemId{}, 0);
    };
    const QVX_DBO_ItemBasic inHead = basic(&head, 7);
    // This variable hides the helper function of the same name, which is why the comparison below
    // spells out the constructor.
    const QVX_DBO_ColumnCompare rule(&inHead);
    EXPECT_EQ(rule.getColumnId().itemId.getFullName(), "node._ex");
    EXPECT_EQ(rule.getColumnId().result, nullptr);
    // The start values differ from the expected ones, so an output that is not written fails the
    // test.
    int etyp = 0, etypHead = 0, dim = 0, visibility = 1;
    EXPECT_EQ(rule.getEtypId(&etyp, &etypHead), 7);
    EXPECT_EQ(etyp, 7);
    EXPECT_EQ(etypHead, -10000013);
    EXPECT_EQ(rule.getDim(&dim), -5);
    EXPECT_EQ(dim, -5);
    EXPECT_EQ(rule.getVisibility(&visibility), 0);
    EXPECT_EQ(visibility, 0);
    EXPECT_EQ(pairs_of({rule}, {QVX_DBO_ColumnCompare(column_id("b.x"), -5, 7, 0, 0)}, DBO_CompareColumn_NameGroups),
              1);

    QVX_DBO_Item* notBasic = &head;
    // An item that isn't basic and a null pointer both give an empty column id and no element
    // type, and getEtypId accepts null for both outputs.
    for (const QVX_DBO_Item* item : {notBasic, static_cast<QVX_DBO_Item*>(nullptr)}) {
        const QVX_DBO_ColumnCompare other(item);
        EXPECT_EQ(other.getColumnId().itemId.itemHigh, 0);
        EXPECT_EQ(other.getColumnId().itemId.itemLow, 0);
        EXPECT_EQ(other.getColumnId().itemId.recordWord, 0);
        EXPECT_EQ(other.getEtypId(nullptr, nullptr), QVX_DBO_ColumnCompare::no_element_type);
    }
}

}  // namespace
