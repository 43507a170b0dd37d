// What the catalogue's builders share, the fix-ups of number items and selections, and the system items that
// every head gets.

#include <algorithm>
#include <vector>

#include "qvx/dbo/catalogue.h"
#include "qvx/dbo/item_basic.h"
#include "qvx/dbo/item_head.h"
#include "qvx/dbo/item_keys.h"
#include "qvx/dbo/item_list.h"
#include "qvx/dbo/item_record.h"

namespace keys = qvx::dbo::record_keys;

namespace {

// Adjusts columns and selections of the current head and gives every head its system items. The
// number fix-ups refresh items_ and change the element type of the matching columns in place; the
// selection fix-up rewrites the head's own list. The last method walks all heads and makes each
// one current in turn, so the builder is left on the last head visited.
constexpr int beam_kind = -10000015;
constexpr int group_kind = -10000071;
constexpr int node_kind = -10000013;
constexpr int values_below_one = -99999904;
constexpr int system_bits = 0x10000;
constexpr int system_bits_not_completed = 0x30000;

// The record part is empty, so the key matches the column of any record once itemKeyOnly has
// dropped that part.
constexpr strcItemId nr_key = strcItemId::of({}, "nr");
constexpr strcItemId ng_key = strcItemId::of({}, "ng");

// Returns the first match in list order, or null if no item has the key.
QVX_DBO_ItemBasic* firstWithKey(const std::vector<QVX_DBO_ItemBasic*>& items, const strcItemId& key) {
    const auto found = std::find_if(items.begin(), items.end(), [&key](const QVX_DBO_ItemBasic* item) {
        return item->getItemId().itemKeyOnly() == key;
    });
    return found == items.end() ? nullptr : *found;
}

}  // namespace

void CatalogBuilder::markBeamNumberItem() {
    collectHeadItems();
    if (QVX_DBO_ItemBasic* number = firstWithKey(items_, nr_key)) {
        number->setEtypId(beam_kind);
    }
}

// The group column decides: without "ng" nothing changes, even if the record has an "nr".
void CatalogBuilder::markElementNumberItems() {
    collectHeadItems();
    QVX_DBO_ItemBasic* group = firstWithKey(items_, ng_key);
    if (!group) {
        return;
    }
    group->setEtypId(group_kind);
    // In these two records only the group column is marked and "nr" keeps its type.
    if (headId_ == keys::node_kih || headId_ == keys::gpt_spr) {
        return;
    }
    if (QVX_DBO_ItemBasic* number = firstWithKey(items_, nr_key)) {
        number->setEtypId(node_kind);
    }
}

// Replaces a leading code of 0 and leaves the rest: {0, 5} becomes {-99999904, 5}.
void CatalogBuilder::fixSectSelection() {
    int count = 0;
    const int* codes = head_->getSelList(&count, nullptr);
    // The count and pointer are tested first, so codes[0] is read only from a filled list.
    if (count <= 0 || !codes || codes[0] != 0) {
        return;
    }
    // Works on a copy, so setSel is not handed the head's own array.
    std::vector<int> fixed(codes, codes + count);
    fixed.front() = values_below_one;
    head_->setSel(count, nullptr, fixed.data(), nullptr);
}

void CatalogBuilder::addRecordSystemItems() {
    QVX_DBO_ItemList::HeadMap::iterator position;
    QVX_DBO_ItemList::HeadMap::iterator end;
    if (!list_->getMapHeadIterators(&position, &end)) {
        return;
    }
    // The heads are gathered before any item is added, so the map iterators are not in use while
    // the list changes.
    std::vector<QVX_DBO_ItemHead*> heads;
    for (; position != end; ++position) {
        heads.push_back(position->second);
    }
    for (QVX_DBO_ItemHead* head : heads) {
        // Sets headId_, which the bits and all three item keys below depend on.
        setCurrentHead(head);
        const int k = head->getKwlId();
        const int bits =
            headId_ == keys::quad_la || headId_ == keys::grp_lc_0 ? system_bits_not_completed : system_bits;
        // Here the key-word-list id also serves as element type and yields names and dim; the
        // other two items take the head's element type.
        list_->addItem(new QVX_DBO_ItemKwl(headId_.withItemKey("__kwl"), QString(),
                                           QVX_DBO_ItemHead::shortNameOfKwlId(k), QString(),
                                           QVX_DBO_ItemHead::longNameOfKwlId(k), QVX_DBO_ItemHead::dimOfKwlId(k), 0,
                                           bits, 143, k, 1, head, strcItemId{}));
        list_->addItem(new QVX_DBO_ItemInr(headId_.withItemKey("___inr"), QString(), "INR", "@3D30", "Internal number",
                                           0, 0, bits, 143, head->getEtypId(), 1, head, strcItemId{}));
        list_->addItem(new QVX_DBO_ItemBasic(headId_.withItemKey("__extr"), QString(), "Extr", "@3D31",
                                             "Designation of extrema", -22, 0, bits, 511, head->getEtypId(), 64, head,
                                             strcItemId{}, 0));
    }
}
