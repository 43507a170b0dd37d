// Cross-section items: values of the section a result record names, read through the section reader's value
// function, so that a code may also take a word of the record itself.

#include "qvx/dbo/elem_cros.h"
#include "qvx/dbo/item_elem.h"
#include "qvx/dbo/item_head.h"
#include "qvx/dbo/qdb.h"
#include "qvx/dbo/result_values.h"

namespace {

constexpr int code_found = 2;
constexpr int code_not_found = 1201;
constexpr int code_nothing_to_read = 288;
constexpr int section_kind = -10000069;
/// Value codes at or below this take words of the record, keyed by the head's selector.
constexpr int first_record_word_code = -6400;

/// The kind bit flag and extra word that a section head's bits select.
std::pair<int, int> head_selection(const QVX_DBO_ItemHead& head) {
    // Only 256 and 512 change the outcome. For the first class 256 gives {0, 0}, 512 gives {1,
    // 128} and other bits give {1, 0}. For the second the flag is 1 throughout and only the extra
    // word varies, 32 for 256 and 64 for 512.
    const int bits = head.getBits();
    switch (head.getClassId()) {
        case QVX_DBO_Item::head_sect_sp_class:
            return {bits != 256 ? 1 : 0, bits == 512 ? 128 : 0};
        case QVX_DBO_Item::head_sect_pt_class:
            return {1, bits == 256 ? 32 : bits == 512 ? 64 : 0};
        default:
            return {0, 0};
    }
}

}  // namespace

QVX_DBO_ItemElemCros::QVX_DBO_ItemElemCros(const strcItemId& id, const QString& refShortName,
                                           const QString& defaultShortName, const QString& refLongName,
                                           const QString& defaultLongName, int dim, int rich, int bitsDef,
                                           int minChkLevel, int etypId, int lenVal, QVX_DBO_ItemHead* head,
                                           const strcItemId& referenceId)
    : QVX_DBO_ItemElem(makeDefinition(id, refShortName, defaultShortName, refLongName, defaultLongName, dim, rich,
                                      bitsDef, minChkLevel, etypId, lenVal, head, referenceId),
                       std::make_unique<QVX_DBO_ItemElemCrosData>(0, nullptr), elem_cros_class) {
    // The item enters the head from the constructor body, when its definition and data already
    // exist.
    enter(head);
}

QVX_DBO_ItemElemCros::QVX_DBO_ItemElemCros(QVX_DBO_ItemElemCros* origin) : QVX_DBO_ItemElem(origin, elem_cros_class) {}

QVX_DBO_Item* QVX_DBO_ItemElemCros::newRef() {
    return new QVX_DBO_ItemElemCros(this);
}

// Clears the element and position first, so a scan that fails leaves nothing from an earlier one.
// For this item a position below zero means a usable value and 0 means none, the reverse of the
// other element items.
bool QVX_DBO_ItemElemCros::generalScan(int mode) {
    QVX_DBO_ItemElemData& data = elemData();
    data.elem = nullptr;
    data.valuePos = 0;
    if (!QVX_DBO_ItemBasic::generalScan(mode)) {
        return false;
    }
    QVX_DBO_Qdb* db = database();
    auto* sections = db ? dynamic_cast<QVX_DBO_ElemCros*>(db->getElem(section_kind)) : nullptr;
    data.elem = sections;
    const auto& [m0, m1, m2, m3] = this->mode();
    // The information must be initialised before the sections are counted. A mask below 1 sets no
    // condition; otherwise it must share a bit with the sum over the sections: mask 4 passes
    // against 6 but fails against 3.
    if (sections && sections->initInformation(m0) && sections->getAnz() > 0 &&
        (m2 < 1 || (m2 & sections->getSumMrf(nullptr)) != 0)) {
        data.valuePos = m1;
    }
    const bool found = data.elem && data.valuePos < 0;
    recordScan(found ? code_found : code_not_found);
    return found;
}

// Codes from -6400 downwards get the head's first selector; -6399 and above get 0, as does an item
// without a head.
int QVX_DBO_ItemElemCros::selector() const {
    const QVX_DBO_ItemHead* head = basicData().head;
    return head && getPos() < first_record_word_code + 1 ? head->getSel(1) : 0;
}

// Shared by read and scan, which differ only in where the value goes and how the code is judged.
int QVX_DBO_ItemElemCros::valueOf(strcDBO_Qdb_Get& request, dboReadVal* out, int index, int lenVal) {
    auto* sections = dynamic_cast<QVX_DBO_ElemCros*>(getElemPt());
    if (!sections || !out) {
        return code_nothing_to_read;
    }
    // The buffer length is in bytes and is rounded down to whole words, so 10 bytes give 2 words
    // where an int takes 4. A null buffer counts as no words.
    const int words = request.buffer ? request.length / static_cast<int>(sizeof(int)) : 0;
    return sections->readVal(nullptr, nullptr, recordRow(request), selector(), getPos(),
                             static_cast<const int*>(request.buffer), words, out, index, lenVal, request.language);
}

int QVX_DBO_ItemElemCros::read(strcDBO_Qdb_Get& request) {
    auto* row = static_cast<dboReadVal*>(request.row);
    const int code = valueOf(request, row, getCurResultPos(), getLenVal());
    return judged(code, row, getCurResultPos() + getLenVal());
}

// Without a record, codes below -1 answer 0 at once and the others go to the base scan. With one,
// a single value is read into a local slot, so the caller's row is not written.
int QVX_DBO_ItemElemCros::scan(strcDBO_Qdb_Get& request) {
    if (!request.buffer) {
        return getPos() < -1 ? 0 : QVX_DBO_ItemElem::scan(request);
    }
    dboReadVal slot[2]{};
    return checkIsToScan(valueOf(request, slot, 0, 1)) ? -2 : 0;
}

int QVX_DBO_ItemElemCros::validKwl(int kwl) {
    QVX_DBO_ItemHead* head = getHead();
    const int s = head ? head->getSel(1) : 0;
    if (s <= 0) {
        return 0;
    }
    auto* sections = dynamic_cast<QVX_DBO_ElemCros*>(getElemPt());
    int bits = mode()[2];
    // The item's own mask wins. Only when it is not positive is one derived from the section that
    // the first selector names.
    if (bits <= 0) {
        const auto [flag, extra] = head_selection(*head);
        bits = sections ? sections->id2matRefBit(s, flag, extra) : 0;
    }
    if (bits <= 0) {
        return 0;
    }
    // A positive mask without sections to check it against rejects the key.
    return sections && sections->validKwl(kwl, bits) ? 0 : -2;
}
