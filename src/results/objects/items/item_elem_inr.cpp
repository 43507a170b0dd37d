// Internal-number items: the reader row of a result record's object.

#include <cstdlib>

#include "qvx/dbo/elem.h"
#include "qvx/dbo/item_elem.h"
#include "qvx/dbo/qdb.h"

namespace {

constexpr int code_found = 2;
constexpr int code_not_found = 1201;
constexpr int number_bit = 0x1;

}  // namespace

QVX_DBO_ItemElemInr::QVX_DBO_ItemElemInr(const strcItemId& id, const QString& refShortName,
                                         const QString& defaultShortName, const QString& refLongName,
                                         const QString& defaultLongName, int dim, int rich, int bitsDef,
                                         int minChkLevel, int etypId, int lenVal, QVX_DBO_ItemHead* head,
                                         const strcItemId& referenceId)
    : QVX_DBO_ItemElem(makeDefinition(id, refShortName, defaultShortName, refLongName, defaultLongName, dim, rich,
                                      bitsDef, minChkLevel, etypId, lenVal, head, referenceId),
                       std::make_unique<QVX_DBO_ItemElemInrData>(0, nullptr), elem_inr_class) {
    enter(head);
}

QVX_DBO_ItemElemInr::QVX_DBO_ItemElemInr(QVX_DBO_ItemElemInr* origin) : QVX_DBO_ItemElem(origin, elem_inr_class) {}

QVX_DBO_Item* QVX_DBO_ItemElemInr::newRef() {
    return new QVX_DBO_ItemElemInr(this);
}

// The element is stored only once its information is initialised and it has at least one row, so a
// failed scan leaves a null element and position -1. When the basic scan fails, no code is
// recorded here.
bool QVX_DBO_ItemElemInr::generalScan(int mode) {
    QVX_DBO_ItemElemData& data = elemData();
    data.elem = nullptr;
    data.valuePos = -1;
    if (!QVX_DBO_ItemBasic::generalScan(mode)) {
        return false;
    }
    QVX_DBO_Qdb* db = database();
    QVX_DBO_Elem* elem = db ? db->getElem(getEtypIdHead()) : nullptr;
    if (!elem || !elem->initInformation(number_bit) || elem->getAnz() <= 0) {
        recordScan(code_not_found);
        return false;
    }
    data.elem = elem;
    data.valuePos = 0;
    recordScan(code_found);
    return true;
}

// Keeps 1, 2 and their negatives and turns every other code into 2. So -1 stays -1, while 0 and
// 1201 both become 2.
int QVX_DBO_ItemElemInr::settled(int error) {
    return std::abs(error) == 1 || std::abs(error) == 2 ? error : code_found;
}

// Needs nothing from the record. The settled status is stored before the scan check sees it, and
// the answer is 0 whatever that check says.
int QVX_DBO_ItemElemInr::scan(strcDBO_Qdb_Get& /*request*/) {
    strcErrUp status = getErrUpScan();
    status.error = settled(status.error);
    setErrUpScan(status);
    checkIsToScan(status.error);
    return 0;
}

// The status is settled even when there is no buffer or row to fill.
int QVX_DBO_ItemElemInr::read(strcDBO_Qdb_Get& request) {
    strcErrUp status = getErrUpRead();
    status.error = settled(status.error);
    setErrUpRead(status);
    auto* row = static_cast<dboReadVal*>(request.row);
    if (!request.buffer || !row) {
        return 0;
    }
    // Without an element the value is marked undefined, but it still passes through the filter.
    // The filter's end index is one past the single slot written.
    row[getCurResultPos()].words[0] = getElemPt() ? recordRow(request) : qvx_dbo_undefined;
    return filterRejects(row, getCurResultPos() + 1) ? -2 : 0;
}

// Takes the number straight from the caller, so neither a record nor an element is looked up and
// only a null row stops it.
int QVX_DBO_ItemElemInr::read(int object, dboReadVal* row, int /*language*/) {
    strcErrUp status = getErrUpRead();
    status.error = settled(status.error);
    setErrUpRead(status);
    if (!row) {
        return 0;
    }
    row[getCurResultPos()].words[0] = object;
    return filterRejects(row, getCurResultPos() + 1) ? -2 : 0;
}
