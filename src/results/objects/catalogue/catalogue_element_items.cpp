// The element items of the library's table, made on their record heads once the catalogue's heads exist.

#include <memory>

#include "qvx/dbo/catalogue.h"
#include "qvx/dbo/element_items.h"
#include "qvx/dbo/item_basic.h"
#include "qvx/dbo/item_elem.h"
#include "qvx/dbo/item_head.h"
#include "qvx/dbo/item_list.h"

namespace take = qvx::dbo::take;

namespace {

// Turns each row of the element item table into an item on an existing head. A row's values are
// first copied into an ElementItem, then adjusted from its reference column, its head's kind and,
// for status rows, a second head. The settled values finally choose and fill the item class. Heads
// and reference columns must already be in the list, because a row whose head or needed reference
// is not found is reported in diagnostics_ and skipped.
constexpr int catalogue_bit = 0x10000;
constexpr int element_item_bits = 0x30000;
constexpr int placeholder_bit = 0x40000;
constexpr int load_case_kind = -10000072;
constexpr int section_kind = -10000069;
constexpr int load_case_status = 1000;
constexpr int element_class = 10;
constexpr int internal_number_class = 11;
constexpr int text_dim = -22;

// Splits at the first dot only: "beam.nr" becomes record "beam" and item "nr", and a further dot
// would stay in the item key.
strcItemId idOf(const QString& text) {
    strcItemId id;
    // Gives the empty id that a cleared or absent reference is passed on as.
    if (text.isEmpty()) {
        return id;
    }
    // Without a dot this is -1, for which left() returns the whole text, so the text becomes the
    // record key and no item key is set.
    const qsizetype dot = text.indexOf('.');
    id.setRecordKey(text.left(dot));
    if (dot >= 0) {
        id.setItemKey(text.mid(dot + 1));
    }
    return id;
}

/// The element item's attributes as the row and its reference column give them.
struct ElementItem {
    QString refShortName, defaultShortName, refLongName, defaultLongName;
    // addElem fills this struct by position, and these are all ints, so changing their order would
    // mix up values without a compile error.
    int dim, rich, bitsDef, minChkLevel, lenVal, etypId, extra;
    QString reference;
};

// The constructor wants the element type before the length, the reverse of the struct's order.
template <class Item>
QVX_DBO_ItemElem* construct(const ElementItem& item, QVX_DBO_ItemHead* head, const strcItemId& id) {
    return new Item(id, item.refShortName, item.defaultShortName, item.refLongName, item.defaultLongName, item.dim,
                    item.rich, item.bitsDef, item.minChkLevel, item.etypId, item.lenVal, head, idOf(item.reference));
}

/// The element item of the row's class, or of its head's kind: load-case and section items drop the
/// reference that only names the key column when their extra value selects what they read.
QVX_DBO_ItemElem* makeElementItem(const QVX_DBO_ElementItemDef& row, ElementItem& item, QVX_DBO_ItemHead* head,
                                  int headKind, const strcItemId& id) {
    // The row's class is tested before the head's kind, so a row of this class gets the plain
    // element item even on a load-case or section head.
    if (row.classId == element_class) {
        return construct<QVX_DBO_ItemElem>(item, head, id);
    }
    if (row.classId == internal_number_class) {
        return construct<QVX_DBO_ItemElemInr>(item, head, id);
    }
    if (headKind == load_case_kind) {
        // Tests the extra value after addElem has rewritten it for status rows.
        if (item.extra > 0) {
            item.reference.clear();
        }
        return construct<QVX_DBO_ItemElemLc>(item, head, id);
    }
    if (headKind == section_kind) {
        // Other references are kept here, whatever the extra value is.
        if (item.extra >= 1 && item.reference.contains("sect.__kwl")) {
            item.reference.clear();
        }
        return construct<QVX_DBO_ItemElemCros>(item, head, id);
    }
    return construct<QVX_DBO_ItemElem>(item, head, id);
}

}  // namespace

void CatalogBuilder::addElem() {
    addElem(qvx_dbo_elementItemTable());
}

void CatalogBuilder::addElem(std::span<const QVX_DBO_ElementItemDef> definitions) {
    for (const QVX_DBO_ElementItemDef& row : definitions) {
        const QString name = row.name;
        const QString record = name.section('.', 0, 0);
        QVX_DBO_Item* found = list_->getItem(record);
        // A negative class id marks a head in the list; columns have ids from 1 up, as the
        // reference test below expects.
        QVX_DBO_ItemHead* head = found && found->getClassId() < 0 ? found->getHead() : nullptr;
        if (!head) {
            diagnostics_.push_back(
                QString("addElem: ElemItem \"%1\": Header \"%2\" not found, ElemItem will ignored").arg(name, record));
            continue;
        }
        // The element type starts as 0 and is settled once the head's kind is read.
        ElementItem item{row.refShortName, row.defaultShortName, row.refLongName, row.defaultLongName,
                         row.dim,          row.rich,             row.bitsDef,     row.minChkLevel,
                         row.lenVal,       0,                    row.extra,       row.reference};
        const QVX_DBO_ItemBasic* reference = nullptr;
        // A reference to "__kwl" is not looked up: its text stays for the constructor, but the
        // pointer remains null and nothing is taken over from it.
        if (!item.reference.isEmpty() && item.reference.section('.', 1).toLower() != "__kwl") {
            QVX_DBO_Item* referenced = list_->getItem(item.reference);
            reference = referenced && referenced->getClassId() >= 1 ? referenced->getClass_ItemBasic() : nullptr;
            if (!reference) {
                diagnostics_.push_back(
                    QString("addElem: ElemItem \"%1\": Reference item \"%2\" not defined, ElemItem will ignored")
                        .arg(name, item.reference));
                continue;
            }
            if (reference->getHeadDef() != head) {
                diagnostics_.push_back(QString("addElem: ElemItem \"%1\": Header \"%2\" and reference header \"%3\" "
                                               "unequal, reference will ignored")
                                           .arg(name, record, item.reference));
                item.reference.clear();
            }
        }
        const int headKind = head->getEtypId();
        // Zero in the row means the head's kind.
        item.etypId = row.etypId != 0 ? row.etypId : headKind;
        if (headKind == load_case_kind && item.extra == load_case_status) {
            // The text behind "._e" names another record: a name ending in "._egrp" asks for the
            // head "grp".
            const QString status = name.section("._e", 1);
            QVX_DBO_Item* statusItem = list_->getItem(status);
            QVX_DBO_ItemHead* statusHead = statusItem && statusItem->getClassId() < 0 ? statusItem->getHead() : nullptr;
            if (!statusHead) {
                diagnostics_.push_back(
                    QString("addElem: LoadCaseItem \"%1\": Header \"%2\" not found, ElemItem will ignored")
                        .arg(name, status));
                continue;
            }
            // Adds the status head's key high to the marker: 100 would give 1100.
            item.extra = statusHead->getKwh() + load_case_status;
            // Set before the take-over steps, so a row that takes its short or long names from the
            // reference overrides these.
            item.defaultShortName = status;
            item.defaultLongName = statusHead->getDefaultLongName(false);
        }
        // Tests the pointer first, so the steps below may use reference without a check of their
        // own.
        const auto takes = [&](int bit) { return reference && (row.takeOver & bit); };
        if (takes(take::bits)) {
            item.bitsDef = reference->getBitsDef();
        }
        // Must follow the take-over, which replaces the bits as a whole.
        item.bitsDef |= element_item_bits;
        if (takes(take::short_names)) {
            item.refShortName = reference->getRefShortName();
            item.defaultShortName = reference->getDefaultShortName(false);
        }
        if (takes(take::long_names)) {
            item.refLongName = reference->getRefLongName();
            item.defaultLongName = reference->getDefaultLongName(false);
        }
        // Looks at the final default names, hence after both name steps.
        if (QVX_DBO_Item::checkSpecialString(item.defaultShortName, 0) > 0 ||
            QVX_DBO_Item::checkSpecialString(item.defaultLongName, 0) > 0) {
            item.bitsDef |= placeholder_bit;
        }
        if (takes(take::dim)) {
            item.dim = reference->getDim();
        }
        if (takes(take::rich)) {
            item.rich = reference->getRich();
        }
        if (takes(take::level)) {
            item.minChkLevel = reference->getMinChkLevel();
        }
        if (takes(take::length)) {
            // A length taken over is used as it is, without the halving below.
            item.lenVal = reference->getLenVal();
        } else if (row.dim == text_dim) {
            // Integer division: 16 gives 9, 17 also gives 9, and 0 gives 1. The test uses the
            // row's own dim, not one taken over from the reference.
            item.lenVal = item.lenVal / 2 + 1;
        }
        // Can differ only if the row names a type itself; the item is still made, with that type.
        if (item.etypId != headKind) {
            diagnostics_.push_back(QString("addElem: ElemItem \"%1\": Base element type \"%2\" and header element "
                                           "type \"%3\" unequal, Base element type is used")
                                       .arg(name)
                                       .arg(row.etypId)
                                       .arg(headKind));
        }
        // Exchanges only the reference text. The attributes were already taken from the original
        // column, and without a "beam.nr" column the original text stays.
        if (reference && name.contains("beam._edl", Qt::CaseInsensitive)) {
            if (QVX_DBO_Item* number = list_->getItem("beam.nr"); number && number->getClassId() >= 1) {
                item.reference = number->getName();
            }
        }
        const strcItemId id = idOf(name);
        QVX_DBO_ItemElem* made = makeElementItem(row, item, head, headKind, id);
        // Passes the extra value as rewritten above, not the row's.
        made->setMode(row.mode, row.position, item.extra, 0);
        made->setBits(catalogue_bit);
        list_->addItem(made);
    }
}
