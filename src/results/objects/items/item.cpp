// The item base: definition sharing, the definition setters and the filter of an item.

#include "qvx/dbo/item.h"

#include "qvx/dbo/filter.h"
#include "qvx/dbo/item_basic.h"
#include "qvx/dbo/item_elem.h"
#include "qvx/dbo/item_head.h"
#include "qvx/dbo/item_head_kinds.h"

namespace {

/// The members of `set` that name the item `id`, or none.
std::unique_ptr<QVX_DBO_FilterSet> filtersOfItem(const QVX_DBO_FilterSet& set, const strcItemId& id) {
    // Stays null when nothing matches, so setFilter then stores no filter at all rather than an
    // empty set.
    std::unique_ptr<QVX_DBO_FilterSet> own;
    const QVX_DBO_Filter pattern(id, QVX_DBO_Filter::pattern_class);
    int position = 0;
    while (const QVX_DBO_Filter* member = set.find(&position, &pattern)) {
        if (!own) {
            own = std::make_unique<QVX_DBO_FilterSet>();
        }
        own->add(member);
        // The search resumes at position, so stepping past the member just found keeps the loop
        // from meeting it again without end.
        ++position;
    }
    return own;
}

}  // namespace

QVX_DBO_Item::QVX_DBO_Item(std::shared_ptr<QVX_DBO_ItemDataDef> definition, std::unique_ptr<QVX_DBO_ItemData> data,
                           int classId)
    : classId_(classId), data_(std::move(data)) {
    // data_ must already be set here, because a null definition is looked up through
    // data_->madeFrom.
    setPtDataDef(std::move(definition));
    // Runs after the definition is settled, so a reference starts with the check level of the item
    // it was made from.
    data_->inputLevel = def_ ? def_->minChkLevel : 0;
}

// The copy shares the definition without owning it, while the private data, filter included, is
// cloned and can change on its own.
QVX_DBO_Item::QVX_DBO_Item(const QVX_DBO_Item& other)
    : classId_(other.classId_), def_(other.def_), own_(false), data_(other.data_->clone()) {}

QVX_DBO_Item::~QVX_DBO_Item() = default;

void QVX_DBO_Item::assignFrom(const QVX_DBO_Item& other) {
    // Without this test an item assigned to itself would lose its own_ mark although its
    // definition had not changed.
    if (this == &other) {
        return;
    }
    classId_ = other.classId_;
    def_ = other.def_;
    own_ = false;
    data_ = other.data_->clone();
}

// A given definition becomes the item's own. A null one makes the item borrow from the item it was
// made from, and with no such item def_ stays as it was.
void QVX_DBO_Item::setPtDataDef(std::shared_ptr<QVX_DBO_ItemDataDef> definition) {
    own_ = definition != nullptr;
    if (definition) {
        def_ = std::move(definition);
    } else if (data_->madeFrom) {
        def_ = data_->madeFrom->def_;
    }
}

void QVX_DBO_Item::setRefDef(QVX_DBO_Item* item) {
    data_->madeFrom = item;
    // An item with a definition of its own keeps it and only notes the new origin; a null item
    // clears the origin but leaves the borrowed definition in use.
    if (!own_ && item) {
        def_ = item->def_;
    }
}

void QVX_DBO_Item::newPtDataDef() {
    if (ownsDefinition()) {
        return;
    }
    // clone is virtual, so the copy keeps the derived definition type and its extra fields. The
    // item must hold a definition at this point, since def_ is dereferenced.
    def_ = def_->clone();
    own_ = true;
}

QVX_DBO_ItemHead* QVX_DBO_Item::getHead() {
    return nullptr;
}

bool QVX_DBO_Item::generalScan(int /*mode*/) {
    return true;
}

void QVX_DBO_Item::reinitNextKwl() {}

int QVX_DBO_Item::scan(strcDBO_Qdb_Get& /*request*/) {
    return -2;
}

int QVX_DBO_Item::read(strcDBO_Qdb_Get& /*request*/) {
    return -2;
}

int QVX_DBO_Item::funct(void* /*data*/) {
    return 0;
}

// A null or empty set clears the filter. Mode 0 or below keeps a copy of the whole set, while a
// positive mode keeps just the members that name this item, which may leave none.
void QVX_DBO_Item::setFilter(const QVX_DBO_FilterSet* set, int mode) {
    // Built before the stored set goes: `set` may be that set, handed back from `getFilter`.
    std::unique_ptr<QVX_DBO_FilterSet> kept;
    if (set && !set->empty()) {
        kept = mode <= 0 ? std::make_unique<QVX_DBO_FilterSet>(*set) : filtersOfItem(*set, def_->itemId);
    }
    data_->filter = std::move(kept);
}

QVX_DBO_ItemHead* QVX_DBO_Item::getClass_ItemHead() {
    // The cast rests on the class number alone, so the number handed to the constructor must agree
    // with the real type of the object.
    return classId_ <= head_class ? static_cast<QVX_DBO_ItemHead*>(this) : nullptr;
}

QVX_DBO_ItemHeadQUAD__LA* QVX_DBO_Item::getClass_ItemHeadQUAD__LA() {
    return classId_ == head_quad_la_class ? static_cast<QVX_DBO_ItemHeadQUAD__LA*>(this) : nullptr;
}

QVX_DBO_ItemBasic* QVX_DBO_Item::getClass_ItemBasic() {
    return classId_ >= basic_class ? static_cast<QVX_DBO_ItemBasic*>(this) : nullptr;
}

QVX_DBO_ItemElem* QVX_DBO_Item::getClass_ItemElem() {
    constexpr int last_elem_class = 109;
    return classId_ >= elem_class && classId_ <= last_elem_class ? static_cast<QVX_DBO_ItemElem*>(this) : nullptr;
}

QVX_DBO_ItemElemLc* QVX_DBO_Item::getClass_ItemElemLc() {
    return classId_ == elem_lc_class ? static_cast<QVX_DBO_ItemElemLc*>(this) : nullptr;
}

QVX_DBO_ItemElemCros* QVX_DBO_Item::getClass_ItemElemCros() {
    constexpr int last_cros_class = 69;
    // Both ends belong to the range: 50 and 69 are cast, 49 and 70 give null.
    return classId_ >= 50 && classId_ <= last_cros_class ? static_cast<QVX_DBO_ItemElemCros*>(this) : nullptr;
}

void QVX_DBO_Item::setName(const strcItemId& id) {
    editDefinition().itemId = id;
}

void QVX_DBO_Item::setRefShortName(const QString& text) {
    editDefinition().refShortName = text.isNull() ? QString("") : text;
}

void QVX_DBO_Item::setRefLongName(const QString& text) {
    editDefinition().refLongName = text.isNull() ? QString("") : text;
}

void QVX_DBO_Item::setDefaultShortName(const QString& text) {
    // Default names lose their surrounding white space here, as in the definition's constructor;
    // reference names are kept as given.
    editDefinition().defaultShortName = text.trimmed();
}

void QVX_DBO_Item::setDefaultLongName(const QString& text) {
    editDefinition().defaultLongName = text.trimmed();
}

void QVX_DBO_Item::setBitsDef(int bits) {
    editDefinition().bitsDef = bits;
}

void QVX_DBO_Item::setMinChkLevel(int level) {
    editDefinition().minChkLevel = level;
}

void QVX_DBO_Item::setEtypId(int id) {
    editDefinition().etypId = id;
}

void QVX_DBO_Item::setDim(int dim) {
    editDefinition().dim = dim;
}
