// Key-low, internal-number and iteration items: what a record tells as a whole.

#include "qvx/dbo/item_record.h"

#include "qvx/dbo/elem.h"
#include "qvx/dbo/item_list.h"
#include "qvx/dbo/qdb.h"
#include "qvx/dbo/result_values.h"

namespace {

// Three items answer for a record as a whole. The key-low item classes the kwl of the request and
// writes it to its slot in the request's line. The internal-number and iteration items take their
// value from an element family, which generalScan looks up through findFamily and leaves in the
// item data; read then uses that pointer, so the general scan has to come first. The iteration
// item also accepts a family without elements, and its scan and read make no status checks and
// apply no filters.
constexpr int own_item_bit = 0x10000;
constexpr int code_present = 2;
constexpr int code_all_zero = 96;
constexpr int code_all_undefined = 160;
constexpr int code_no_element_field = 1201;
constexpr int number_information = 1;

std::shared_ptr<QVX_DBO_ItemBasicDataDef> makeRecordItemDefinition(
    const strcItemId& id, const QString& refShortName, const QString& defaultShortName, const QString& refLongName,
    const QString& defaultLongName, int dim, int rich, int bitsDef, int minChkLevel, int etypId, int lenVal,
    QVX_DBO_ItemHead* head, const strcItemId& referenceId) {
    auto definition =
        std::make_shared<QVX_DBO_ItemBasicDataDef>(id, refShortName, defaultShortName, refLongName, defaultLongName,
                                                   bitsDef | own_item_bit, minChkLevel, etypId, dim);
    definition->head = head;
    definition->rich = rich;
    definition->lenVal = lenVal;
    definition->referenceId = referenceId;
    definition->pos = 0;
    return definition;
}

/// The item's value slot in the request's line; null without a line.
std::int32_t* valueSlot(const strcDBO_Qdb_Get& request, int resultPos) {
    // The line is an array of dboReadVal indexed by result position, so resultPos must lie inside
    // it; the value takes the first word of its entry.
    auto* row = static_cast<dboReadVal*>(request.row);
    return row ? &row[resultPos].words[0] : nullptr;
}

}  // namespace

// Names the concrete type to copy, so a data class that adds fields has to override this or its
// copies are cut down to QVX_DBO_ItemInrData.
std::unique_ptr<QVX_DBO_ItemData> QVX_DBO_ItemInrData::clone() const {
    return std::unique_ptr<QVX_DBO_ItemData>(new QVX_DBO_ItemInrData(*this));
}

// The key-low item.

QVX_DBO_ItemKwl::QVX_DBO_ItemKwl(const strcItemId& id, const QString& refShortName, const QString& defaultShortName,
                                 const QString& refLongName, const QString& defaultLongName, int dim, int rich,
                                 int bitsDef, int minChkLevel, int etypId, int lenVal, QVX_DBO_ItemHead* head,
                                 const strcItemId& referenceId)
    : QVX_DBO_ItemBasic(makeRecordItemDefinition(id, refShortName, defaultShortName, refLongName, defaultLongName, dim,
                                                 rich, bitsDef, minChkLevel, etypId, lenVal, head, referenceId),
                        std::make_unique<QVX_DBO_ItemBasicData>(0, nullptr), kwl_class) {
    // Only this constructor registers the item with a head; references made by newRef take the
    // other one and are not added.
    if (head) {
        head->addItem(this);
    }
}

QVX_DBO_ItemKwl::QVX_DBO_ItemKwl(QVX_DBO_ItemKwl* origin)
    : QVX_DBO_ItemBasic(nullptr, std::make_unique<QVX_DBO_ItemBasicData>(0, origin), kwl_class) {}

QVX_DBO_ItemKwl& QVX_DBO_ItemKwl::operator=(const QVX_DBO_ItemKwl& other) {
    assignFrom(other);
    return *this;
}

QVX_DBO_Item* QVX_DBO_ItemKwl::newRef() {
    return new QVX_DBO_ItemKwl(this);
}

// Orders the classes so that a smaller code is the better find, which checkIsToScan relies on: 2
// beats 96 and 96 beats 160. The undefined mark is tested first so that it cannot pass for a
// present key.
int QVX_DBO_ItemKwl::classOfKwl(int kwl) {
    if (kwl == qvx_dbo_undefined) {
        return code_all_undefined;
    }
    return kwl == 0 ? code_all_zero : code_present;
}

// Answers -2 while the best class so far is still above the check level. With level 94 a first kwl
// of 0 gives 96 and so -2; a later kwl of 5 gives 2 and so 0, and further zeros keep 0.
int QVX_DBO_ItemKwl::scan(strcDBO_Qdb_Get& request) {
    return checkIsToScan(classOfKwl(request.kwl)) ? -2 : 0;
}

int QVX_DBO_ItemKwl::read(strcDBO_Qdb_Get& request) {
    const bool accepted = checkIsToRead(classOfKwl(request.kwl));
    // A key that is not accepted still overwrites the slot, with the undefined mark, so the line
    // cannot show a value left from an earlier record.
    if (std::int32_t* slot = valueSlot(request, getCurResultPos())) {
        *slot = accepted ? request.kwl : qvx_dbo_undefined;
    }
    return 0;
}

// The internal-number item.

QVX_DBO_ItemInr::QVX_DBO_ItemInr(const strcItemId& id, const QString& refShortName, const QString& defaultShortName,
                                 const QString& refLongName, const QString& defaultLongName, int dim, int rich,
                                 int bitsDef, int minChkLevel, int etypId, int lenVal, QVX_DBO_ItemHead* head,
                                 const strcItemId& referenceId)
    : QVX_DBO_ItemInr(makeRecordItemDefinition(id, refShortName, defaultShortName, refLongName, defaultLongName, dim,
                                               rich, bitsDef, minChkLevel, etypId, lenVal, head, referenceId),
                      std::make_unique<QVX_DBO_ItemInrData>(0, nullptr), inr_class) {
    if (head) {
        head->addItem(this);
    }
}

// Does not register with a head, because the public constructors of this class and of the
// iteration item each do so themselves; adding it here too would enter the item twice.
QVX_DBO_ItemInr::QVX_DBO_ItemInr(std::shared_ptr<QVX_DBO_ItemDataDef> definition,
                                 std::unique_ptr<QVX_DBO_ItemData> data, int classId)
    : QVX_DBO_ItemBasic(std::move(definition), std::move(data), classId) {}

QVX_DBO_ItemInr::QVX_DBO_ItemInr(QVX_DBO_ItemInr* origin, int classId)
    : QVX_DBO_ItemBasic(nullptr, std::make_unique<QVX_DBO_ItemInrData>(0, origin), classId) {}

QVX_DBO_ItemInr& QVX_DBO_ItemInr::operator=(const QVX_DBO_ItemInr& other) {
    assignFrom(other);
    return *this;
}

QVX_DBO_Item* QVX_DBO_ItemInr::newRef() {
    return new QVX_DBO_ItemInr(this, inr_class);
}

// Shared by both general scans. The outcome is stored as the scan status, 2 with a family and 1201
// without, unless the basic scan already refuses; then this method stores no status of its own.
bool QVX_DBO_ItemInr::findFamily(bool needsElements) {
    QVX_DBO_ItemInrData& data = inrData();
    // Cleared before the basic scan can return early, otherwise read would go on using the family
    // of the previous scan.
    data.elem = nullptr;
    if (!QVX_DBO_ItemBasic::generalScan(0)) {
        return false;
    }
    QVX_DBO_Qdb* database = getPtList() ? getPtList()->getDatabase() : nullptr;
    QVX_DBO_Elem* family = database ? database->getElem(getEtypIdHead()) : nullptr;
    // The element count is asked for only once initInformation has succeeded.
    if (family && family->initInformation(number_information) && (!needsElements || family->getAnz() > 0)) {
        data.elem = family;
    }
    strcErrUp status;
    status.error = data.elem ? code_present : code_no_element_field;
    status.updateNo = getUpdateNoScan();
    // Stores the code for the scan, together with the input level as its check level, and ends the
    // pending scan by clearing toScan.
    setErrUpCur(status, true);
    return data.elem != nullptr;
}

bool QVX_DBO_ItemInr::generalScan(int /*mode*/) {
    return findFamily(true);
}

int QVX_DBO_ItemInr::scan(strcDBO_Qdb_Get& /*request*/) {
    checkIsToScan(code_present);
    return 0;
}

// Writes the undefined mark when there is no family or no buffer, so getErgInr is called only with
// both present. Without a line nothing is written.
void QVX_DBO_ItemInr::storeInternalNumber(strcDBO_Qdb_Get& request) const {
    std::int32_t* slot = valueSlot(request, getCurResultPos());
    if (!slot) {
        return;
    }
    QVX_DBO_Elem* family = inrData().elem;
    // getErgInr needs these two arguments, but only its return value is used.
    int count = 0;
    float x = 0;
    *slot = family && request.buffer ? family->getErgInr(request, count, x) : qvx_dbo_undefined;
}

// The slot is filled before the item's own filters are asked, so it holds the number even when the
// answer is -2.
int QVX_DBO_ItemInr::read(strcDBO_Qdb_Get& request) {
    checkIsToRead(code_present);
    storeInternalNumber(request);
    return checkOwnFilters(request) > 0 ? -2 : 0;
}

// The iteration item.

QVX_DBO_ItemIter::QVX_DBO_ItemIter(const strcItemId& id, const QString& refShortName, const QString& defaultShortName,
                                   const QString& refLongName, const QString& defaultLongName, int dim, int rich,
                                   int bitsDef, int minChkLevel, int etypId, int lenVal, QVX_DBO_ItemHead* head,
                                   const strcItemId& referenceId)
    : QVX_DBO_ItemInr(makeRecordItemDefinition(id, refShortName, defaultShortName, refLongName, defaultLongName, dim,
                                               rich, bitsDef, minChkLevel, etypId, lenVal, head, referenceId),
                      std::make_unique<QVX_DBO_ItemIterData>(0, nullptr), iter_class) {
    if (head) {
        head->addItem(this);
    }
}

// Without a head the item is registered nowhere. Its minimum check level of 143 means that
// testChkLevel turns a level of 0 or 100 into 143 but leaves 50 and 150 as they are.
QVX_DBO_ItemIter::QVX_DBO_ItemIter() : QVX_DBO_ItemIter({}, {}, {}, {}, {}, -99999, 0, 0, 143, 0, 0, nullptr, {}) {}

QVX_DBO_ItemIter::QVX_DBO_ItemIter(QVX_DBO_ItemIter* origin) : QVX_DBO_ItemInr(origin, iter_class) {}

QVX_DBO_ItemIter& QVX_DBO_ItemIter::operator=(const QVX_DBO_ItemIter& other) {
    assignFrom(other);
    return *this;
}

QVX_DBO_Item* QVX_DBO_ItemIter::newRef() {
    return new QVX_DBO_ItemIter(this);
}

bool QVX_DBO_ItemIter::generalScan(int /*mode*/) {
    return findFamily(false);
}

// Leaves the scan status as findFamily stored it.
int QVX_DBO_ItemIter::scan(strcDBO_Qdb_Get& /*request*/) {
    return 0;
}

int QVX_DBO_ItemIter::read(strcDBO_Qdb_Get& request) {
    storeInternalNumber(request);
    return 0;
}
