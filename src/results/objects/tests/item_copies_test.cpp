// Copies and assignments of every item class: each keeps private data of its own and shares the definition
// until it changes it, whichever of the original and its copies is destroyed first.

#include <gmock/gmock.h>
#include <qvx/dbo/item_head.h>
#include <qvx/dbo/item_head_kinds.h>
#include <qvx/dbo/item_head_special.h>
#include <qvx/dbo/item_quad_stress.h>
#include <qvx/dbo/item_record.h>

#include <algorithm>
#include <array>
#include <memory>
#include <type_traits>

namespace qvx::dbo::test {
namespace {

constexpr int quad_kind = -10000023;

/// A head the items enter; it outlives them.
QVX_DBO_ItemHead& shared_head() {
    // A function-local static is built once, at the first call, and then shared by the items of
    // all the typed tests.
    static QVX_DBO_ItemHead head(strcItemId::of("tcopy"), QString(), "copies", QString(), "copies", 0, 511, quad_kind,
                                 12, 210, -10000072, "LC", 0, 0, nullptr, nullptr, nullptr, 1);
    return head;
}

template <class Item>
std::unique_ptr<Item> make(const char* key) {
    // The branches have to be if constexpr: the classes take different constructor arguments, so a
    // branch for another class would not compile for this Item.
    if constexpr (std::is_same_v<Item, QVX_DBO_ItemHead>) {
        return std::make_unique<Item>(strcItemId::of(key), QString(), key, QString(), key, 0, 511, quad_kind, 12, 210,
                                      -10000072, "LC", 0, 0, nullptr, nullptr, nullptr, 1);
    } else if constexpr (std::is_base_of_v<QVX_DBO_ItemHead, Item>) {
        // The derived heads take their arguments bundled. Record length, key high and loop are the
        // same as for the plain head above.
        QVX_DBO_HeadArgs args;
        args.id = strcItemId::of(key);
        args.defaultShortName = key;
        args.kwLen = 12;
        args.kwh = 210;
        args.kwlId = -10000072;
        args.kwlStr = "LC";
        return std::make_unique<Item>(args);
    } else {
        // Items that are no heads get a two-part id, with the key as item name, and enter the
        // shared head.
        return std::make_unique<Item>(strcItemId::of("tcopy", key), QString(), key, QString(), key, 1, 0, 0, 511,
                                      quad_kind, 1, &shared_head(), strcItemId{});
    }
}

template <class Item>
class ItemCopies : public ::testing::Test {};

using ItemClasses =
    ::testing::Types<QVX_DBO_ItemKwl, QVX_DBO_ItemInr, QVX_DBO_ItemIter, QVX_DBO_ItemQuadStress2D,
                     QVX_DBO_ItemQuadStressMore2D, QVX_DBO_ItemQuadStressVMises2D, QVX_DBO_ItemQuadStressXi,
                     QVX_DBO_ItemHead, QVX_DBO_ItemHeadQUAD_REI, QVX_DBO_ItemHeadQUAD_NRI, QVX_DBO_ItemHeadBEAM_DES,
                     QVX_DBO_ItemHeadBEAM_STR, QVX_DBO_ItemHeadBEAM__SM, QVX_DBO_ItemHeadBEAM__ST,
                     QVX_DBO_ItemHeadBEAM__SR, QVX_DBO_ItemHeadBEAM__SP, QVX_DBO_ItemHeadBEAM__SC,
                     QVX_DBO_ItemHeadBEAM_RFC, QVX_DBO_ItemHeadGRP_LC_0, QVX_DBO_ItemHeadNODE_L_V,
                     QVX_DBO_ItemHeadQUAD__LA, QVX_DBO_ItemHeadRSET, QVX_DBO_ItemHeadSECT__AK, QVX_DBO_ItemHeadSECT__PT,
                     QVX_DBO_ItemHeadSECT__SP, QVX_DBO_ItemHeadSLVL__RS, QVX_DBO_ItemHeadSPRI_RES>;
// The list of classes is passed by its alias, as the commas of a type list would be split into
// separate macro arguments.
TYPED_TEST_SUITE(ItemCopies, ItemClasses);

TYPED_TEST(ItemCopies, KeepTheirOwnDataAndOutliveEachOtherInAnyOrder) {
    using Item = TypeParam;
    // Copying is required of every class. Assignment is not, and is chosen per class further down.
    static_assert(std::is_copy_constructible_v<Item>);
    // 0 the original, 1 its copy, 2 an item assigned from it (the plate-stress items, which have no assignment,
    // a second copy) and renamed afterwards.
    const std::array<int, 3> bits{0x100, 0x200, 0x400};
    std::array<int, 3> order{0, 1, 2};
    // The order starts sorted, so next_permutation runs through all 3! = 6 orders of destruction
    // before it returns false. The items are built anew in each pass.
    do {
        SCOPED_TRACE(testing::Message() << "destroyed " << order[0] << ", " << order[1] << ", " << order[2]);
        std::array<std::unique_ptr<Item>, 3> items;
        items[0] = make<Item>("orig");
        const strcItemId id = items[0]->getItemId();
        items[1] = std::make_unique<Item>(*items[0]);
        if constexpr (std::is_copy_assignable_v<Item>) {
            // The target begins with another id and name, so the checks below also show that
            // assignment replaced them.
            items[2] = make<Item>("other");
            *items[2] = *items[0];
            // Assigns the item to itself through a reference. An assignment that released its own
            // data before copying would lose them here.
            const Item& itself = *items[2];
            *items[2] = itself;
        } else {
            items[2] = std::make_unique<Item>(*items[0]);
        }
        // Renaming after the copy forces item 2 to part from the shared definition; the other two
        // must still answer "orig".
        items[2]->setDefaultShortName("renamed");
        for (std::size_t at = 0; at < items.size(); ++at) {
            items[at]->setBits(bits[at]);
        }
        // After each destruction the survivors are checked in full, so data released too early by
        // one item show up in the others. After the third there is nothing left to check, only the
        // destruction itself.
        for (const int gone : order) {
            items[static_cast<std::size_t>(gone)].reset();
            for (std::size_t at = 0; at < items.size(); ++at) {
                if (!items[at]) {
                    continue;
                }
                EXPECT_EQ(items[at]->getBits(), bits[at]) << at;
                // The id stays that of the original for all three, as renaming changes the short
                // name only.
                EXPECT_EQ(items[at]->getItemId(), id) << at;
                EXPECT_EQ(items[at]->getDefaultShortName(false), at == 2 ? "renamed" : "orig") << at;
            }
        }
    } while (std::next_permutation(order.begin(), order.end()));
}

}  // namespace
}  // namespace qvx::dbo::test
