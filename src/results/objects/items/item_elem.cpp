// Element items: values of the object a result record is about, read through its element reader.

#include "qvx/dbo/item_elem.h"

#include <new>
#include <vector>

#include "qvx/dbo/elem.h"
#include "qvx/dbo/filter.h"
#include "qvx/dbo/item_head.h"
#include "qvx/dbo/item_list.h"
#include "qvx/dbo/qdb.h"

namespace {

constexpr int element_item_bit = 0x10000;
constexpr int code_found = 2;
constexpr int code_scan_direct = 255;
constexpr int code_nothing_to_read = 288;
constexpr int code_not_found = 1201;
constexpr int code_kind_absent = 1223;
constexpr int code_no_database = 1225;
constexpr int code_no_list = 1227;
constexpr int no_kind = -10000000;
constexpr int words_per_position_step = 1024;

/// The value slots that element scans of the process write into; they only grow.
std::vector<dboReadVal>& scan_scratch() {
    static std::vector<dboReadVal> scratch;
    return scratch;
}

/// The scratch grown to hold a value at `valuePos`; null when it cannot grow.
dboReadVal* scratch_for(int valuePos) {
    std::vector<dboReadVal>& scratch = scan_scratch();
    // One slot for each full step of 1024 and one more: position 2050 needs 3 slots, and a
    // negative position still gets 1.
    const std::size_t needed = static_cast<std::size_t>(std::max(valuePos, 0) / words_per_position_step + 1);
    if (scratch.size() < needed) {
        try {
            // Replaces the old contents instead of keeping them, which is fine because a scan uses
            // only the code and not the values it left here.
            scratch.assign(needed, dboReadVal{});
        } catch (const std::bad_alloc&) {
            scratch.clear();
            return nullptr;
        }
    }
    return scratch.data();
}

}  // namespace

std::shared_ptr<QVX_DBO_ItemDataDef> QVX_DBO_ItemElemDataDef::clone() const {
    // Carries the four mode values along when an item gets a definition of its own.
    return std::shared_ptr<QVX_DBO_ItemDataDef>(new QVX_DBO_ItemElemDataDef(*this));
}

std::unique_ptr<QVX_DBO_ItemData> QVX_DBO_ItemElemData::clone() const {
    return std::unique_ptr<QVX_DBO_ItemData>(new QVX_DBO_ItemElemData(*this));
}

QVX_DBO_ItemElem::QVX_DBO_ItemElem(const strcItemId& id, const QString& refShortName, const QString& defaultShortName,
                                   const QString& refLongName, const QString& defaultLongName, int dim, int rich,
                                   int bitsDef, int minChkLevel, int etypId, int lenVal, QVX_DBO_ItemHead* head,
                                   const strcItemId& referenceId)
    : QVX_DBO_ItemElem(makeDefinition(id, refShortName, defaultShortName, refLongName, defaultLongName, dim, rich,
                                      bitsDef, minChkLevel, etypId, lenVal, head, referenceId),
                       std::make_unique<QVX_DBO_ItemElemData>(0, nullptr), elem_class) {
    // The constructor delegated to does not enter the item in a head, so it is done here once,
    // when the element part of the object is complete.
    enter(head);
}

QVX_DBO_ItemElem::QVX_DBO_ItemElem(std::shared_ptr<QVX_DBO_ItemDataDef> definition,
                                   std::unique_ptr<QVX_DBO_ItemData> data, int classId)
    : QVX_DBO_ItemBasic(std::move(definition), std::move(data), classId) {}

// The origin supplies the definition, and classId is left open so that derived element classes can
// pass their own number.
QVX_DBO_ItemElem::QVX_DBO_ItemElem(QVX_DBO_ItemElem* origin, int classId)
    : QVX_DBO_ItemBasic(nullptr, std::make_unique<QVX_DBO_ItemElemData>(0, origin), classId) {}

std::shared_ptr<QVX_DBO_ItemElemDataDef> QVX_DBO_ItemElem::makeDefinition(
    const strcItemId& id, const QString& refShortName, const QString& defaultShortName, const QString& refLongName,
    const QString& defaultLongName, int dim, int rich, int bitsDef, int minChkLevel, int etypId, int lenVal,
    QVX_DBO_ItemHead* head, const strcItemId& referenceId) {
    auto definition = std::make_shared<QVX_DBO_ItemElemDataDef>(id, refShortName, defaultShortName, refLongName,
                                                                defaultLongName, bitsDef | element_item_bit,
                                                                minChkLevel, etypId, dim);
    definition->head = head;
    // Element items are given no word position in the record; generalScan asks the element reader
    // where the value lies.
    definition->pos = 0;
    definition->rich = rich;
    definition->lenVal = lenVal;
    definition->referenceId = referenceId;
    return definition;
}

void QVX_DBO_ItemElem::enter(QVX_DBO_ItemHead* head) {
    if (head) {
        head->addItem(this);
    }
}

QVX_DBO_Item* QVX_DBO_ItemElem::newRef() {
    return new QVX_DBO_ItemElem(this, elem_class);
}

int QVX_DBO_ItemElem::getMode(int* m1, int* m2, int* m3) const {
    const std::array<int, 4>& m = mode();
    if (m1) {
        *m1 = m[1];
    }
    if (m2) {
        *m2 = m[2];
    }
    if (m3) {
        *m3 = m[3];
    }
    return m[0];
}

void QVX_DBO_ItemElem::setMode(int m0, int m1, int m2, int m3) {
    // The first value selects the information, the first two together its position, and the third
    // goes to getVal with each value fetched.
    editDefinition<QVX_DBO_ItemElemDataDef>().mode = {m0, m1, m2, m3};
}

QVX_DBO_Qdb* QVX_DBO_ItemElem::database() const {
    return getPtList() ? getPtList()->getDatabase() : nullptr;
}

void QVX_DBO_ItemElem::recordScan(int code) {
    strcErrUp status;
    status.error = code;
    status.chkLevel = getNewInputLevel();
    status.updateNo = getUpdateNoScan();
    setErrUpCur(status, true);
}

int QVX_DBO_ItemElem::valuePosition(QVX_DBO_Elem* elem) const {
    // The order matters: the element must exist and have its information set up before its count
    // is asked for. An element without entries has no position either.
    if (!elem || !elem->initInformation(mode()[0]) || elem->getAnz() <= 0) {
        return -1;
    }
    const int position = elem->getPosition(mode()[0], mode()[1]);
    if (position >= 0 && getLenVal() > 1) {
        // Gives the position of the last value, each further value lying one step of 1024 on.
        // Position 5 with 3 values gives 2053, for which scratch_for provides 3 slots.
        return position + (getLenVal() - 1) * words_per_position_step;
    }
    return position;
}

bool QVX_DBO_ItemElem::generalScan(int mode) {
    QVX_DBO_ItemElemData& data = elemData();
    // Cleared before the first check, so a scan that fails leaves no element or position from an
    // earlier one behind.
    data.elem = nullptr;
    data.valuePos = -1;
    if (!QVX_DBO_ItemBasic::generalScan(mode)) {
        return false;
    }
    QVX_DBO_Qdb* db = database();
    // Head ids count downwards from no_kind: -10000003 gives kind 3, looked up in found[2]. A
    // missing head gives 0, which is outside the range and skips that lookup.
    const int kind = no_kind - getEtypIdHead();
    int code = code_not_found;
    if (!getPtList()) {
        code = code_no_list;
    } else if (!db) {
        code = code_no_database;
    } else if (kind >= 1 && kind <= qvx_dbo_kwl_count && db->getUpPt()->found[static_cast<std::size_t>(kind - 1)] == 0) {
        code = code_kind_absent;
    } else {
        // Reached only with a list, a database and a kind not known to be absent. code is still
        // code_not_found, which is what gets recorded if the element or its position is missing.
        data.elem = db->getElem(getEtypIdHead());
        data.valuePos = valuePosition(data.elem);
    }
    if (!data.elem || data.valuePos < 0) {
        recordScan(code);
        return false;
    }
    if (mode == 1) {
        // Mode 1 changes the scan status and starts from the existing one, so its other fields
        // survive; the other modes record the current status instead.
        strcErrUp status = getErrUpScan();
        status.error = code_scan_direct;
        status.chkLevel = getNewInputLevel();
        status.savedError = code_scan_direct;
        setErrUpScan(status);
    } else {
        recordScan(code_found);
    }
    return true;
}

int QVX_DBO_ItemElem::recordRow(strcDBO_Qdb_Get& request) const {
    QVX_DBO_Elem* elem = getElemPt();
    if (!elem) {
        return -1;
    }
    // getErgInr also fills a count and a number; they are not needed here and are dropped.
    int count = 0;
    float x = 0;
    return elem->getErgInr(request, count, x);
}

bool QVX_DBO_ItemElem::filterRejects(const void* row, int written) const {
    const QVX_DBO_FilterSet* filter = getFilter();
    // Without a filter or a row nothing is rejected.
    return filter && row && filter->checkSingleItemFilters(row, written) > 0;
}

int QVX_DBO_ItemElem::judged(int code, const void* row, int written) {
    // The code is judged first and the filters see only values whose code was accepted. A
    // rejection by filter is answered with -2, unlike the code filteredOut gives for basic items.
    if (!checkIsToRead(code)) {
        return rejectionOf(code);
    }
    return filterRejects(row, written) ? -2 : 0;
}

int QVX_DBO_ItemElem::read(strcDBO_Qdb_Get& request) {
    auto* row = static_cast<dboReadVal*>(request.row);
    QVX_DBO_Elem* elem = getElemPt();
    // getVal writes straight into the row before the code is judged, so a rejected item may have
    // changed its place there. A missing element or row is turned into a code and judged like
    // others.
    const int code = elem && row ? elem->getVal(recordRow(request), getPos(), mode()[2], row + getCurResultPos(),
                                                request.language)
                                 : code_nothing_to_read;
    return judged(code, row, getCurResultPos() + getLenVal());
}

// For callers that already know the object number, so no record is needed to find it; otherwise it
// judges the same way as the read for a request.
int QVX_DBO_ItemElem::read(int object, dboReadVal* row, int language) {
    QVX_DBO_Elem* elem = getElemPt();
    const int code = elem && row ? elem->getVal(object, getPos(), mode()[2], row + getCurResultPos(), language)
                                 : code_nothing_to_read;
    return judged(code, row, getCurResultPos() + getLenVal());
}

int QVX_DBO_ItemElem::scan(strcDBO_Qdb_Get& request) {
    QVX_DBO_Elem* elem = getElemPt();
    if (!elem) {
        return checkIsToScan(code_nothing_to_read) ? -2 : 0;
    }
    dboReadVal* scratch = scratch_for(getPos());
    // With no memory for the values the item is given up for this scan and not reported as still
    // open.
    if (!scratch) {
        return 0;
    }
    // A request with a record tests just the object that record is about.
    if (request.buffer) {
        const int code = elem->getVal(recordRow(request), getPos(), mode()[2], scratch, request.language);
        return checkIsToScan(code) ? -2 : 0;
    }
    // Without a record the objects of the element are tried in turn, and the first code that
    // settles the item ends the search.
    for (int row = 0; row < elem->getAnz(); ++row) {
        if (!checkIsToScan(elem->getVal(row, getPos(), mode()[2], scratch, request.language))) {
            return 0;
        }
    }
    // Also the answer when the element has no objects, since the loop then tests nothing.
    return -2;
}
