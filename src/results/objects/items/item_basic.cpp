// Basic items: one column of a result record.

#include "qvx/dbo/item_basic.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "items/word_column.h"
#include "qvx/dbo/elem.h"
#include "qvx/dbo/filter.h"
#include "qvx/dbo/item_head.h"
#include "qvx/dbo/item_list.h"
#include "qvx/dbo/qdb.h"
#include "qvx/dbo/result_read.h"

namespace {

using namespace qvx::dbo;

constexpr int code_wrong_system = 1211;
constexpr int filter_rejected = 3;
// The answer of getEtypIdHead when neither the private data nor the definition names a head.
constexpr int no_kind = -10000000;
// The answer of getKwh and getKwlId when the definition names no head.
constexpr int no_key = -99999;

bool is_text_dimension(int dim) {
    // Both ends count: -20 and -23 are texts, -19 and -24 are not.
    return dim >= -23 && dim <= -20;
}

/// Whether definition bits 0 to 1 exclude a model of kind of system `kind`.
bool excludes_system(int restriction, int kind) {
    // A negative kind stands for an unknown system; generalScan passes -1 when there is no list or
    // no database.
    if (kind < 0) {
        return true;
    }
    // Restriction 1 excludes kind 12 but not kind 30, restriction 2 does the reverse, and
    // restriction 3 excludes both and leaves only kind 0.
    switch (restriction) {
        case 1:
            return kind >= 10 && kind <= 19;
        case 2:
            return kind >= 30 && kind <= 39;
        case 3:
            return kind != 0;
        default:
            return false;
    }
}

/// The code of items of more than one word, or of words before the record.
int classify_words(const std::int32_t* record, int words, int pos, int lenVal, int dim) {
    const bool integer = is_integer_dimension(dim);
    ItemValueCounts counts;
    // Only words inside the record are counted. With 10 words, pos 8 and lenVal 4, words 8 and 9
    // are judged, and the shortfall of two shows later as total being less than lenVal.
    for (int at = std::max(pos, 0); at < pos + lenVal && at < words; ++at) {
        const std::int32_t word = record[at];
        ++(is_zero_word(word, integer)        ? counts.zero
           : is_undefined_word(word, integer) ? counts.undefined
                                              : counts.present);
    }
    // Setting one count to the full length also makes total equal lenVal, so a text that lies
    // partly outside the record does not get the missing bit.
    if (integer && lenVal > 1 && is_text_dimension(dim)) {
        // A text counts as a whole: present when any of its words is, else zero when any word is.
        if (counts.present > 0) {
            counts = {0, 0, lenVal};
        } else if (counts.zero > 0) {
            counts = {lenVal, 0, 0};
        }
    }
    const int total = counts.zero + counts.undefined + counts.present;
    if (total == 0) {
        return code_none_found;
    }
    // Compared with lenVal and not with total: two undefined words of an item of three, the third
    // outside the record, go on to the combined code below.
    if (counts.undefined == lenVal) {
        return code_all_undefined;
    }
    if (counts.zero == lenVal) {
        return code_all_zero;
    }
    // Mixed items end here even when no word is present: one zero and one undefined word of two
    // give code_present with both of those bits added.
    return code_present + (counts.undefined > 0 ? bit_some_undefined : 0) + (counts.zero > 0 ? bit_some_zero : 0) +
           (total < lenVal ? bit_some_missing : 0);
}

// Most items are one word inside the record: their code is one of three and their value that word. Reading takes
// such words as word columns (word_column.h); the helpers below judge them so for every record scanned, and for
// the items read that have filters, so those paths stay short and inline too.

/// The code of words `pos` to `pos + lenVal - 1` of a record of `words` words (see classifyItemValues).
inline int classify_values(const std::int32_t* record, int words, int pos, int lenVal, int dim) {
    // Also settles an absent record, which classify_request passes with 0 words, before record is
    // indexed.
    if (pos >= words) {
        return code_none_found;
    }
    // A negative pos must not take this shortcut, as it would read in front of the record;
    // classify_words skips such words instead.
    if (lenVal == 1 && pos >= 0) {
        return word_code(record[pos], is_integer_dimension(dim));
    }
    return classify_words(record, words, pos, lenVal, dim);
}

/// The value code of words `pos` to `pos + lenVal - 1` of the request's record.
inline int classify_request(const strcDBO_Qdb_Get& request, int pos, int lenVal, int dim) {
    const auto* record = static_cast<const std::int32_t*>(request.buffer);
    // A null buffer counts as a record of no words whatever recordWords says, so it is not
    // dereferenced.
    return classify_values(record, record ? request.recordWords : 0, pos, lenVal, dim);
}

/// Writes the `lenVal` values of an item at word `pos` of the record into `values`, and its direction words,
/// if it has any, into `directions`: zeros where the code says values are missing.
void write_cells(const strcDBO_Qdb_Get& request, int code, const QVX_DBO_ItemBasicData& data, int pos, int lenVal,
                 std::int32_t* values, std::int32_t* directions) {
    // One missing word blanks the whole item, including those of its words that the record does
    // hold, and its directions with it.
    if (code >= bit_some_missing) {
        std::fill(values, values + lenVal, 0);
        if (directions) {
            std::fill(directions, directions + data.directionCount, 0);
        }
        return;
    }
    const auto* record = static_cast<const std::int32_t*>(request.buffer);
    // A text counts as present with part of its words outside the record; those words are 0.
    const int before = std::clamp(-pos, 0, lenVal);
    std::fill_n(values, before, 0);
    const int first = std::max(pos, 0);
    // With pos -1 and lenVal 4, one zero is already written, and three words follow from the start
    // of the record; whatever the record cannot supply is padded with zeros.
    copyWordsPadded(record + first, std::max(0, request.recordWords - first), values + before, lenVal - before);
    if (directions) {
        // Direction words beyond the record's end are 0.
        const int delivered = std::max(0, request.recordWords - data.directionWordPos);
        // The minimum keeps the source pointer no further than the record's end. With direction
        // word 12 and a record of 10 words, delivered is 0 and just zeros are written.
        copyWordsPadded(record + std::min(data.directionWordPos, request.recordWords), delivered, directions,
                        data.directionCount);
    }
}

/// Copies the value and direction words of the request's record into the row, or zeroes them for a code of 256
/// and more.
inline void write_values(const strcDBO_Qdb_Get& request, int code, const QVX_DBO_ItemBasicData& data, int pos,
                         int lenVal) {
    auto* row = static_cast<dboReadVal*>(request.row);
    // A request without a row wants only the verdict on the code, so there is nothing to fill.
    if (!row) {
        return;
    }
    auto* values = reinterpret_cast<std::int32_t*>(row + data.resultPos);
    // The short way for a single word without directions that lies inside the record. If one of
    // these conditions fails, write_cells does the padding and the directions.
    if (code < bit_some_missing && lenVal == 1 && data.directionPos < 0 && pos >= 0 && pos < request.recordWords) {
        values[0] = static_cast<const std::int32_t*>(request.buffer)[pos];
        return;
    }
    auto* directions = data.directionPos >= 0 ? reinterpret_cast<std::int32_t*>(row + data.directionPos) : nullptr;
    write_cells(request, code, data, pos, lenVal, values, directions);
}

}  // namespace

int classifyItemValues(const std::int32_t* record, int words, int pos, int lenVal, int dim) {
    return classify_values(record, words, pos, lenVal, dim);
}

QVX_DBO_ItemBasic::QVX_DBO_ItemBasic(const strcItemId& id, const QString& refShortName, const QString& defaultShortName,
                                     const QString& refLongName, const QString& defaultLongName, int dim, int rich,
                                     int bitsDef, int minChkLevel, int etypId, int lenVal, QVX_DBO_ItemHead* head,
                                     const strcItemId& referenceId, int pos)
    : QVX_DBO_Item(
          [&] {
              auto definition = std::make_shared<QVX_DBO_ItemBasicDataDef>(
                  id, refShortName, defaultShortName, refLongName, defaultLongName, bitsDef, minChkLevel, etypId, dim);
              definition->head = head;
              definition->pos = pos;
              definition->rich = rich;
              definition->lenVal = lenVal;
              definition->referenceId = referenceId;
              return definition;
          }(),
          std::make_unique<QVX_DBO_ItemBasicData>(0, nullptr), basic_class) {
    // Done in the body, after the base has taken the definition, because addItem receives this
    // item and may use it. Without a head the item is simply not entered anywhere.
    if (head) {
        head->addItem(this);
    }
}

QVX_DBO_ItemBasic::QVX_DBO_ItemBasic(std::shared_ptr<QVX_DBO_ItemDataDef> definition,
                                     std::unique_ptr<QVX_DBO_ItemData> data, int classId)
    : QVX_DBO_Item(std::move(definition), std::move(data), classId) {}

// Only the base part is copied. enteredHeads_ starts empty, so destroying the copy does not take
// the original out of its heads.
QVX_DBO_ItemBasic::QVX_DBO_ItemBasic(const QVX_DBO_ItemBasic& other) : QVX_DBO_Item(other) {}

// The null definition makes the base take over the one of origin, so both share it until one gets
// its own.
QVX_DBO_ItemBasic::QVX_DBO_ItemBasic(QVX_DBO_ItemBasic* origin)
    : QVX_DBO_Item(nullptr, std::make_unique<QVX_DBO_ItemBasicData>(0, origin), basic_class) {}

// Heads whose definition still lives drop their pointer to this item, which would otherwise
// dangle; the weak pointers let definitions that are already gone be skipped.
QVX_DBO_ItemBasic::~QVX_DBO_ItemBasic() {
    for (const auto& entered : enteredHeads_) {
        if (const auto definition = entered.lock()) {
            definition->removeItem(this);
        }
    }
}

void QVX_DBO_ItemBasic::enteredHead(const std::shared_ptr<QVX_DBO_ItemHeadDataDef>& definition) {
    // Dropping expired entries on each call keeps the list from growing when an item outlives many
    // heads.
    std::erase_if(enteredHeads_, [](const auto& entered) { return entered.expired(); });
    enteredHeads_.push_back(definition);
}

QVX_DBO_Item* QVX_DBO_ItemBasic::newRef() {
    return new QVX_DBO_ItemBasic(this);
}

bool QVX_DBO_ItemBasic::generalScan(int /*mode*/) {
    const int restriction = getBitsDef() & 3;
    // Must come before excludes_system, which turns down a negative kind whatever the restriction.
    // Items without a restriction thus pass even with no list or database.
    if (restriction == 0) {
        return true;
    }
    QVX_DBO_Qdb* database = getPtList() ? getPtList()->getDatabase() : nullptr;
    if (!excludes_system(restriction, database ? database->getIprob() : -1)) {
        return true;
    }
    strcErrUp status;
    status.error = code_wrong_system;
    status.chkLevel = getNewInputLevel();
    status.updateNo = getUpdateNoScan();
    // The refusal is recorded with the current level and update number, so the status tells why
    // the item was left out.
    setErrUpCur(status, true);
    return false;
}

int QVX_DBO_ItemBasic::classify(const strcDBO_Qdb_Get& request) const {
    return classify_request(request, getPos(), getLenVal(), getDim());
}

int QVX_DBO_ItemBasic::scan(strcDBO_Qdb_Get& request) {
    // -2 means the scan is to go on for this item, and 0 that this record has settled it.
    return checkIsToScan(classify(request)) ? -2 : 0;
}

int QVX_DBO_ItemBasic::read(strcDBO_Qdb_Get& request) {
    // Plain one-word items go the short way; the rest of the method handles longer items,
    // directions and words outside the record.
    if (const auto column = word_shape(*this)) {
        return read_word(*column, request);
    }
    const int pos = getPos();
    const int lenVal = getLenVal();
    const int code = classify_request(request, pos, lenVal, getDim());
    // Judged before anything is written, so a rejected item leaves its part of the row untouched.
    if (!checkIsToRead(code)) {
        return rejectionOf(code);
    }
    // A negative length is raised to 0, because the clamp and the fills in write_cells need a
    // length that is not below zero.
    write_values(request, code, basicData(), pos, std::max(lenVal, 0));
    // The filters judge the values in the row, so they can run only after the write.
    return checkOwnFilters(request);
}

int QVX_DBO_ItemBasic::rejectionOf(int code) {
    return rejection_of(code);
}

int QVX_DBO_ItemBasic::filteredOut(const strcDBO_Qdb_Get& request) const {
    const QVX_DBO_FilterSet* filter = getFilter();
    if (!filter || !request.row) {
        return 0;
    }
    // The end of this item's values in the row: result position 5 with 3 values gives 8. Direction
    // words are not counted.
    const int written = getCurResultPos() + getLenVal();
    return filter->checkSingleItemFilters(request.row, written) > 0 ? filter_rejected : 0;
}

void QVX_DBO_ItemBasic::setHeadDef(QVX_DBO_ItemHead* head) {
    // Changes the head in the definition only; the head in the private data, which newResult and
    // getPtResults use, is separate.
    editDefinition<QVX_DBO_ItemBasicDataDef>().head = head;
}

void QVX_DBO_ItemBasic::setPos(int pos) {
    editDefinition<QVX_DBO_ItemBasicDataDef>().pos = pos;
}

void QVX_DBO_ItemBasic::setRich(int rich) {
    editDefinition<QVX_DBO_ItemBasicDataDef>().rich = rich;
}

void QVX_DBO_ItemBasic::setLenVal(int lenVal) {
    editDefinition<QVX_DBO_ItemBasicDataDef>().lenVal = lenVal;
}

void QVX_DBO_ItemBasic::setReference(const strcItemId& id) {
    editDefinition<QVX_DBO_ItemBasicDataDef>().referenceId = id;
}

bool QVX_DBO_ItemBasic::hasReference() const {
    const strcItemId& id = getReferenceItemId();
    // Either part being nonzero is enough for the id to count as a reference.
    return id.recordWord != 0 || id.itemHigh != 0;
}

bool QVX_DBO_ItemBasic::useReference() const {
    const int level = getNewInputLevel();
    // Adding 1 before testing bit 16 selects levels 15 to 30, then 47 to 62, and so on below 1024.
    // Level 15 gives 16 and passes, level 31 gives 32 and does not.
    return hasReference() && level < 1024 && ((level + 1) & 16) != 0;
}

void QVX_DBO_ItemBasic::delHead(QVX_DBO_ItemHead* head) {
    // The private data and the definition may name different heads, so each is tested by itself
    // and cleared only where it names this one.
    if (basicData().head == head) {
        basicData().head = nullptr;
    }
    if (getHeadDef() == head) {
        setHeadDef(nullptr);
    }
}

int QVX_DBO_ItemBasic::getEtypIdHead() const {
    // The head in the private data takes precedence; the one in the definition is the fallback.
    if (const QVX_DBO_ItemHead* head = basicData().head) {
        return head->getEtypId();
    }
    return getHeadDef() ? getHeadDef()->getEtypId() : no_kind;
}

int QVX_DBO_ItemBasic::getKwh() const {
    return getHeadDef() ? getHeadDef()->getKwh() : no_key;
}

int QVX_DBO_ItemBasic::getKwlId() const {
    return getHeadDef() ? getHeadDef()->getKwlId() : no_key;
}

QVX_DBO_Result* QVX_DBO_ItemBasic::getPtResults() const {
    return basicData().head ? basicData().head->getPtResults() : nullptr;
}

QVX_DBO_ResultRead* QVX_DBO_ItemBasic::newResult(QVX_DBO_ItemList* list) {
    QVX_DBO_ItemHead* head = basicData().head;
    if (!head) {
        return nullptr;
    }
    QVX_DBO_ResultRead* view = head->newResult(list);
    // The view is filled at once with the head's own key and list id, so the caller receives
    // results already read.
    view->readResults(0, head->getKwh(), head->getKwlId(), nullptr, nullptr, nullptr, nullptr);
    return view;
}

int QVX_DBO_ItemBasic::directionCount(int rich) {
    // The sign and the hundreds do not matter here: -1207 and 7 are both kind 7 and have one
    // direction word, while 1614 is kind 14 and has two.
    const int kind = std::abs(rich) % 100;
    if ((kind >= 7 && kind <= 12) || (kind >= 17 && kind <= 22)) {
        return 1;
    }
    if ((kind >= 13 && kind <= 15) || (kind >= 23 && kind <= 25)) {
        return 2;
    }
    return kind == 16 || kind == 26 ? 3 : 0;
}

int QVX_DBO_ItemBasic::directionWordPos(int rich) {
    // The hundreds of rich hold the word position: 1207 gives word 12, the last two digits being
    // the kind.
    return std::abs(rich) / 100;
}

bool QVX_DBO_ItemBasic::setWithDirection(bool on) {
    const int kind = std::abs(getRich()) % 100;
    // Kinds 7 to 26 are exactly those for which directionCount is not 0. The stored result is
    // returned, so asking for directions on another kind yields false.
    basicData().withDirection = on && kind >= 7 && kind <= 26;
    return basicData().withDirection;
}

void QVX_DBO_ItemBasic::setCurDirectionPos(int pos) {
    QVX_DBO_ItemBasicData& data = basicData();
    data.directionPos = pos;
    // A negative position switches directions off for write_values; the word position and count
    // then keep their earlier values.
    if (pos >= 0) {
        data.directionWordPos = directionWordPos(getRich());
        data.directionCount = directionCount(getRich());
    }
}

int QVX_DBO_ItemBasic::getCurDirectionPos(int* count) const {
    // The count is handed out even when the position is negative, so callers must look at the
    // position first.
    if (count) {
        *count = basicData().directionCount;
    }
    return basicData().directionPos;
}

void QVX_DBO_ItemBasic::setPosLenForCheck() {
    QVX_DBO_FilterSet* filter = getPtData()->filter.get();
    if (!filter) {
        return;
    }
    int position = 0;
    // A null pattern makes the search take members whatever they name, and stepping position moves
    // it on to the next one.
    while (QVX_DBO_Filter* member = filter->find(&position, nullptr)) {
        // The numbers are passed on as they are now, so this has to run again after the result
        // position or the length changes.
        member->setPosLen(getCurResultPos(), getLenVal());
        member->setPosLen(getPtList());
        ++position;
    }
}
