// Record heads: keying, record selection and the columns of one record kind.

#include "qvx/dbo/item_head.h"

#include <algorithm>
#include <cstring>

#include "qvx/dbo/int_conditions.h"
#include "qvx/dbo/item_basic.h"
#include "qvx/dbo/item_list.h"
#include "qvx/dbo/qdb.h"
#include "qvx/dbo/result.h"
#include "qvx/dbo/result_read.h"

namespace {

constexpr int head_min_chk_level = 511;
constexpr int key_string_length = 4;
constexpr int selector_name_length = 8;
// These three answers come from testRecord, and read and scan hand them on to their caller: go on
// with this record, pass over it, or stop reading the key.
constexpr int record_taken = 0;
constexpr int record_skipped = -2;
constexpr int key_ended = 4;
constexpr int level_not_scanned = 1300;
constexpr int error_no_list = 1227;
constexpr int error_no_database = 1225;
constexpr int error_no_kwl_kind = 1224;
constexpr int error_no_element_kind = 1223;

// Stops at the terminator or at the length limit, whichever comes first, so the text needs no
// terminator within that length. With length 4, "ABCDEF" becomes "ABCD". The pointer must not be
// null.
std::string cut(const char* text, std::size_t length) {
    return std::string(text, strnlen(text, length));
}

/// Sets `n` selectors of `definition` as `QVX_DBO_ItemHead::setSel` describes.
void assign_selectors(QVX_DBO_ItemHeadDataDef& definition, int n, const std::string* names, const int* codes,
                      const int* extras) {
    const auto count = static_cast<std::size_t>(std::max(n, 0));
    // A new count resets all three arrays, while an equal count keeps whatever is not passed. With
    // two selectors, passing two codes alone leaves names and extras as they were; passing three
    // codes resets names and extras to their defaults.
    if (count != definition.selCodes.size()) {
        definition.selCodes.assign(count, qvx_dbo_no_selector);
        definition.selExtras.assign(count, 0);
        definition.selNames.assign(count, std::string());
    }
    for (std::size_t at = 0; at < count; ++at) {
        if (names) {
            definition.selNames[at] = cut(names[at].c_str(), selector_name_length);
            // A name is parsed into code and extra word unless the caller supplies both.
            if (!codes || !extras) {
                definition.selCodes[at] = QVX_DBO_ItemHead::getIdOfSelStr(
                    QString::fromLatin1(definition.selNames[at].c_str()), &definition.selExtras[at]);
            }
        }
        // Explicit codes and extras are written after the parsed ones, so they win where both
        // exist.
        if (codes) {
            definition.selCodes[at] = codes[at];
        }
        if (extras) {
            definition.selExtras[at] = extras[at];
        }
    }
}

}  // namespace

QVX_DBO_ItemHeadDataDef::QVX_DBO_ItemHeadDataDef(const strcItemId& id, const QString& refShortName,
                                                 const QString& defaultShortName, const QString& refLongName,
                                                 const QString& defaultLongName, int bitsDef, int minChkLevel,
                                                 int etypId)
    : QVX_DBO_ItemDataDef(id, refShortName, defaultShortName, refLongName, defaultLongName, bitsDef, minChkLevel,
                          etypId, -99999) {}

std::shared_ptr<QVX_DBO_ItemDataDef> QVX_DBO_ItemHeadDataDef::clone() const {
    return std::shared_ptr<QVX_DBO_ItemDataDef>(new QVX_DBO_ItemHeadDataDef(*this));
}

bool QVX_DBO_ItemHeadDataDef::contains(const QVX_DBO_ItemBasic* item) const {
    return std::any_of(items.begin(), items.end(), [&](const auto& entry) { return entry.first == item; });
}

// Matches by address and drops every entry for the item. The remaining entries keep the numbers
// they had.
bool QVX_DBO_ItemHeadDataDef::removeItem(const QVX_DBO_ItemBasic* item) {
    return std::erase_if(items, [&](const auto& entry) { return entry.first == item; }) > 0;
}

QVX_DBO_ItemHeadData::QVX_DBO_ItemHeadData(QVX_DBO_Item* madeFrom) : QVX_DBO_ItemData(0, madeFrom) {}

QVX_DBO_ItemHeadData::QVX_DBO_ItemHeadData(const QVX_DBO_ItemHeadData& other)
    : QVX_DBO_ItemData(other), ownedKwls(other.ownedKwls), ownsKwls(other.ownsKwls) {
    // An owned list must be pointed to in this copy, or the pointer would still lead into the
    // other object's vector and dangle once that is gone. A borrowed list stays borrowed from the
    // same place.
    selectedKwls = ownsKwls ? &ownedKwls : other.selectedKwls;
}

QVX_DBO_ItemHeadData::~QVX_DBO_ItemHeadData() = default;

std::unique_ptr<QVX_DBO_ItemData> QVX_DBO_ItemHeadData::clone() const {
    return std::unique_ptr<QVX_DBO_ItemData>(new QVX_DBO_ItemHeadData(*this));
}

std::shared_ptr<QVX_DBO_ItemHeadDataDef> QVX_DBO_ItemHead::makeDefinition(
    const strcItemId& id, const QString& refShortName, const QString& defaultShortName, const QString& refLongName,
    const QString& defaultLongName, int bitsDef, int minChkLevel, int etypId, int kwLen, int kwh, int kwlId,
    const char* kwlStr, int maxRec, int nSel, const int* selCodes, const std::string* selNames, const int* selExtras,
    int version) {
    auto definition = std::make_shared<QVX_DBO_ItemHeadDataDef>(id, refShortName, defaultShortName, refLongName,
                                                                defaultLongName, bitsDef, minChkLevel, etypId);
    definition->kwLen = kwLen;
    definition->kwh = kwh;
    // The id counts only together with its text. Without the text both keep the defaults of the
    // definition.
    if (kwlStr) {
        definition->kwlId = kwlId;
        definition->kwlStr = cut(kwlStr, key_string_length);
    }
    definition->maxRec = maxRec;
    // A positive record limit also switches on the early end in scan; setMaxRecScan can change
    // that later.
    definition->maxRecScan = maxRec > 0;
    definition->version = version;
    // The selector count is ignored unless at least one of the three arrays is given.
    if (selNames || selCodes || selExtras) {
        assign_selectors(*definition, nSel, selNames, selCodes, selExtras);
    }
    return definition;
}

QVX_DBO_ItemHead::QVX_DBO_ItemHead(const strcItemId& id, const QString& refShortName, const QString& defaultShortName,
                                   const QString& refLongName, const QString& defaultLongName, int bitsDef,
                                   int minChkLevel, int etypId, int kwLen, int kwh, int kwlId, const char* kwlStr,
                                   int maxRec, int nSel, const int* selCodes, const std::string* selNames,
                                   const int* selExtras, int version)
    : QVX_DBO_ItemHead(
          makeDefinition(id, refShortName, defaultShortName, refLongName, defaultLongName, bitsDef, minChkLevel, etypId,
                         kwLen, kwh, kwlId, kwlStr, maxRec, nSel, selCodes, selNames, selExtras, version),
          std::make_unique<QVX_DBO_ItemHeadData>(), head_class) {}

QVX_DBO_ItemHead::QVX_DBO_ItemHead()
    : QVX_DBO_ItemHead(strcItemId{}, QString(), QString(), QString(), QString(), 0, head_min_chk_level, 0, 0, 0, 0,
                       nullptr, 0, 0, nullptr, nullptr, nullptr, 0) {}

QVX_DBO_ItemHead::QVX_DBO_ItemHead(std::shared_ptr<QVX_DBO_ItemHeadDataDef> definition,
                                   std::unique_ptr<QVX_DBO_ItemHeadData> data, int classId)
    : QVX_DBO_Item(std::move(definition), std::move(data), classId) {}

// A reference passes no definition of its own, only data that names the origin.
QVX_DBO_ItemHead::QVX_DBO_ItemHead(QVX_DBO_ItemHead* origin)
    : QVX_DBO_Item(nullptr, std::make_unique<QVX_DBO_ItemHeadData>(origin), head_class) {}

QVX_DBO_ItemHead::QVX_DBO_ItemHead(const QVX_DBO_ItemHead& other) : QVX_DBO_Item(other) {}

// The old columns must be released first, because the list that names them belongs to the
// definition being replaced. The self-check keeps a head assigned to itself from losing its
// columns.
QVX_DBO_ItemHead& QVX_DBO_ItemHead::operator=(const QVX_DBO_ItemHead& other) {
    if (this != &other) {
        releaseColumns();
        assignFrom(other);
    }
    return *this;
}

// Columns hold a link to their head, so they must be told before it goes.
QVX_DBO_ItemHead::~QVX_DBO_ItemHead() {
    releaseColumns();
}

void QVX_DBO_ItemHead::releaseColumns() {
    // Also when a copy still shares the definition: the columns name this head, not the copy.
    const auto columns = headDef().items;
    // The loop runs over a copy of the list, so a column may take itself off the head's own list
    // without upsetting the iteration.
    for (const auto& [item, number] : columns) {
        item->delHead(this);
    }
}

QVX_DBO_Item* QVX_DBO_ItemHead::newRef() {
    return new QVX_DBO_ItemHead(this);
}

// Once the head has a definition of its own, the columns must be told, or they would stay tied to
// the one it shared before. A head that already owns its definition has nothing to do.
void QVX_DBO_ItemHead::newPtDataDef() {
    if (ownsDefinition()) {
        return;
    }
    QVX_DBO_Item::newPtDataDef();
    registerItems();
}

void QVX_DBO_ItemHead::registerItems() {
    // The cast relies on each head being built with a head definition, which the constructors take
    // care of.
    const auto definition = std::static_pointer_cast<QVX_DBO_ItemHeadDataDef>(sharedDefinition());
    for (const auto& [item, number] : definition->items) {
        item->enteredHead(definition);
    }
}

bool QVX_DBO_ItemHead::generalScan(int /*mode*/) {
    // The first failing test gives the code, and the order matters: the database is reached
    // through the list, and the table of found kinds through the database. Level 1300 or above
    // ends the scan at once with code 1300.
    const auto error = [this]() -> int {
        if (getNewInputLevel() >= level_not_scanned) {
            return level_not_scanned;
        }
        if (!getPtList()) {
            return error_no_list;
        }
        QVX_DBO_Qdb* database = getPtList()->getDatabase();
        if (!database || database->getIndex() < 0) {
            return error_no_database;
        }
        const auto& found = database->getUpPt()->found;
        // A kind without a slot in the table cannot be looked up and so does not count as absent.
        const auto absent = [&](int kind) {
            const int slot = qvx_dbo_kwl_slot(kind);
            return slot >= 0 && !found[static_cast<std::size_t>(slot)];
        };
        if (absent(getKwlId())) {
            return error_no_kwl_kind;
        }
        return absent(getEtypId()) ? error_no_element_kind : 0;
    }();
    if (error == 0) {
        return true;
    }
    // Only a failure writes a status here; a successful check leaves the stored one alone.
    strcErrUp status;
    status.error = error;
    status.chkLevel = getNewInputLevel();
    status.updateNo = getUpdateNoScan();
    setErrUpCur(status, true);
    return false;
}

int QVX_DBO_ItemHead::testRecord(const strcDBO_Qdb_Get& request) const {
    const QVX_DBO_ItemHeadDataDef& definition = headDef();
    // With a limit of 2, the records counted 1 and 2 go on and 3 ends the key. A limit of 0 or
    // less means no limit.
    if (definition.maxRec > 0 && definition.maxRec < request.started) {
        return key_ended;
    }
    const int selectors = getAnzSel();
    // Without selectors any record within the limit is taken, even if there is no buffer.
    if (selectors == 0) {
        return record_taken;
    }
    // Each selector tests one word, so a record with fewer words than selectors is skipped before
    // the loop could read past its end.
    if (request.recordWords < selectors || !request.buffer) {
        return record_skipped;
    }
    const auto* record = static_cast<const std::int32_t*>(request.buffer);
    // The first word is tested against the first selector, the second against the second, and so
    // on. One failed condition skips the record.
    for (int at = 0; at < selectors; ++at) {
        const auto index = static_cast<std::size_t>(at);
        if (!checkIntCondition(record[at], definition.selCodes[index], definition.selExtras[index],
                               definition.selNames[index].c_str())) {
            return record_skipped;
        }
    }
    return record_taken;
}

int QVX_DBO_ItemHead::read(strcDBO_Qdb_Get& request) {
    return testRecord(request);
}

int QVX_DBO_ItemHead::scan(strcDBO_Qdb_Get& request) {
    // With the scan limit on, a first word other than zero ends the key before the record limit or
    // the selectors are looked at.
    if (getMaxRecScan() && request.recordWords > 0 && request.buffer &&
        static_cast<const std::int32_t*>(request.buffer)[0] != 0) {
        return key_ended;
    }
    // Only a record that passes the test reaches the scan check; a skipped one leaves the scan
    // state untouched.
    if (const int answer = testRecord(request); answer != record_taken) {
        return answer;
    }
    checkIsToScan(2);
    return record_taken;
}

void QVX_DBO_ItemHead::setKwLen(int kwLen) {
    editHeadDef().kwLen = kwLen;
}

void QVX_DBO_ItemHead::setKwh(int kwh) {
    editHeadDef().kwh = kwh;
}

void QVX_DBO_ItemHead::setKwlId(int kwlId, const char* kwlStr) {
    QVX_DBO_ItemHeadDataDef& definition = editHeadDef();
    // A null text leaves the head without a key id, but the stored text stays as it was.
    definition.kwlId = qvx_dbo_no_kwl_id;
    if (kwlStr) {
        definition.kwlStr = cut(kwlStr, key_string_length);
        definition.kwlId = kwlId;
    }
}

// Leaves the scan limit alone, although makeDefinition derives that flag from the same number.
void QVX_DBO_ItemHead::setMaxRec(int maxRec) {
    editHeadDef().maxRec = maxRec;
}

void QVX_DBO_ItemHead::setMaxRecScan(bool on) {
    editHeadDef().maxRecScan = on;
}

void QVX_DBO_ItemHead::setVersion(int version) {
    editHeadDef().version = version;
}

// Replaces only the parts of the key that this head already uses: length and version must be above
// zero to be changed, and the key pair must be set already or come with a text. Selectors are
// derived from the names, and null names leave them unchanged.
void QVX_DBO_ItemHead::setKwDef(int kwLen, int kwh, int kwlId, const char* kwlStr, int nSel,
                                const std::string* selNames, int version) {
    if (getKwLen() > 0) {
        setKwLen(kwLen);
    }
    if (getKwh() != qvx_dbo_no_kwl_id || getKwlId() != qvx_dbo_no_kwl_id || kwlStr) {
        setKwh(kwh);
        setKwlId(kwlId, kwlStr);
    }
    setSel(nSel, selNames, nullptr, nullptr);
    if (getVersion() > 0) {
        setVersion(version);
    }
}

const char* QVX_DBO_ItemHead::getKwDef(int* kwLen, int* kwh, int* kwlId, int* nSel, const int** selCodes,
                                       int* version) const {
    if (kwLen)
        *kwLen = getKwLen();
    if (kwh)
        *kwh = getKwh();
    if (kwlId)
        *kwlId = getKwlId();
    if (nSel)
        *nSel = getAnzSel();
    // Each output may be null if it is not wanted. The codes are not copied: the pointer leads
    // into the definition and must not be kept past a change of the selectors.
    if (selCodes)
        *selCodes = getAnzSel() > 0 ? headDef().selCodes.data() : nullptr;
    if (version)
        *version = getVersion();
    return getKwlStr();
}

// Counts from 1, and anything lower is read as 1. With three selectors, 0 and 1 both give the
// first, 3 the last and 4 the value for no selector.
int QVX_DBO_ItemHead::getSel(int i) const {
    const auto& codes = headDef().selCodes;
    if (codes.empty() || i > static_cast<int>(codes.size())) {
        return qvx_dbo_no_selector;
    }
    return codes[static_cast<std::size_t>(std::max(i, 1) - 1)];
}

// Indexes as getSel does, but answers 0 past the end.
int QVX_DBO_ItemHead::getSelZus(int i) const {
    const auto& extras = headDef().selExtras;
    if (extras.empty() || i > static_cast<int>(extras.size())) {
        return 0;
    }
    return extras[static_cast<std::size_t>(std::max(i, 1) - 1)];
}

QString QVX_DBO_ItemHead::getSelStr(int i) const {
    const auto& names = headDef().selNames;
    if (names.empty() || i > static_cast<int>(names.size())) {
        return QString("");
    }
    return QString::fromLatin1(names[static_cast<std::size_t>(std::max(i, 1) - 1)].c_str());
}

// Both arrays stay in the definition's hands and are null when there are no selectors, so the
// count should be looked at first.
const int* QVX_DBO_ItemHead::getSelList(int* count, const int** extras) const {
    const QVX_DBO_ItemHeadDataDef& definition = headDef();
    const bool any = !definition.selCodes.empty();
    if (count)
        *count = getAnzSel();
    if (extras)
        *extras = any ? definition.selExtras.data() : nullptr;
    return any ? definition.selCodes.data() : nullptr;
}

void QVX_DBO_ItemHead::setSel(int n, const std::string* names, const int* codes, const int* extras) {
    // Returns before the definition is opened for editing. To remove all selectors, pass a count
    // of 0 with at least one array that is not null.
    if (!names && !codes && !extras) {
        return;
    }
    assign_selectors(editHeadDef(), n, names, codes, extras);
}

// Borrows the caller's list, which must outlive its use here. It is taken only while the key id
// lies below the value for no key; otherwise the selection is cleared.
void QVX_DBO_ItemHead::setSelKwlList(const std::vector<int>* kwls) {
    QVX_DBO_ItemHeadData& data = headData();
    data.ownedKwls.clear();
    data.ownsKwls = false;
    data.selectedKwls = getKwlId() < qvx_dbo_no_kwl_id ? kwls : nullptr;
}

// Keeps its own copy, so the caller's list may go away afterwards. An empty list means no
// selection, not a selection that matches nothing.
void QVX_DBO_ItemHead::setSelKwlList(const std::vector<int>& kwls) {
    QVX_DBO_ItemHeadData& data = headData();
    if (kwls.empty()) {
        data.ownedKwls.clear();
        data.ownsKwls = false;
        data.selectedKwls = nullptr;
        return;
    }
    data.ownedKwls = kwls;
    data.ownsKwls = true;
    data.selectedKwls = &data.ownedKwls;
}

bool QVX_DBO_ItemHead::addItem(QVX_DBO_ItemBasic* item) {
    // An item can be linked only once; a null or repeated one changes nothing.
    if (!item || checkLink(item)) {
        return false;
    }
    QVX_DBO_ItemHeadDataDef& definition = editHeadDef();
    // The number is the size before the entry is added, so the first column gets 0.
    definition.items.emplace_back(item, static_cast<int>(definition.items.size()));
    definition.changed = true;
    // The definition is fetched after editing began, so the item is given the one that really
    // lists it.
    item->enteredHead(std::static_pointer_cast<QVX_DBO_ItemHeadDataDef>(sharedDefinition()));
    return true;
}

// Takes the item off this head's list only; the item itself is not told here.
bool QVX_DBO_ItemHead::delItem(QVX_DBO_ItemBasic* item) {
    if (!checkLink(item)) {
        return false;
    }
    QVX_DBO_ItemHeadDataDef& definition = editHeadDef();
    definition.removeItem(item);
    definition.changed = true;
    return true;
}

// The count is taken before clearing. An empty list is not opened for editing and keeps its
// changed mark as it is.
std::uint64_t QVX_DBO_ItemHead::delAllItems() {
    const std::uint64_t count = headDef().items.size();
    if (count > 0) {
        QVX_DBO_ItemHeadDataDef& definition = editHeadDef();
        definition.items.clear();
        definition.changed = true;
    }
    return count;
}

bool QVX_DBO_ItemHead::getMapBasicItemIterators(QVX_DBO_ItemHeadDataDef::ItemMap::const_iterator* begin,
                                                QVX_DBO_ItemHeadDataDef::ItemMap::const_iterator* end) {
    // Asking for the columns acknowledges the change. The list is fetched again afterwards, so
    // that the iterators belong to the definition in force after the edit. Adding or removing
    // columns may invalidate them.
    if (headDef().changed) {
        editHeadDef().changed = false;
    }
    const auto& items = headDef().items;
    if (begin)
        *begin = items.begin();
    if (end)
        *end = items.end();
    return !items.empty();
}

// The head keeps ownership of the view, so the returned pointer lasts only until the head drops or
// replaces it. A view of the same list is reused.
QVX_DBO_ResultRead* QVX_DBO_ItemHead::newResult(QVX_DBO_ItemList* list) {
    std::unique_ptr<QVX_DBO_Result>& result = headData().result;
    auto* view = dynamic_cast<QVX_DBO_ResultRead*>(result.get());
    // A view of another list would keep asking a list that may be gone.
    if (!view || view->getItemList() != list) {
        result = std::make_unique<QVX_DBO_ResultRead>(list);
        view = static_cast<QVX_DBO_ResultRead*>(result.get());
    }
    // Runs for a reused view as well as a new one, so both are handed out after the same call.
    view->readResults(0, 0, qvx_dbo_no_kwl_id, nullptr, nullptr, nullptr, nullptr);
    return view;
}
