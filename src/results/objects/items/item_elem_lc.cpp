// Load-case items: values of the load case of a result record, available when the database holds what the
// item's status key names.

#include "qvx/dbo/elem.h"
#include "qvx/dbo/elem_main.h"
#include "qvx/dbo/item_elem.h"
#include "qvx/dbo/qdb.h"

namespace {

constexpr int code_found = 2;
constexpr int code_not_found = 1201;
constexpr int status_undecided = 9999;
constexpr int load_case_kind = -10000072;
constexpr int key_status_above = 1000;
constexpr int smallest_key_low_mode = 2;

/// The design-code label that status key `key` (51 to 57) names; null text for another key.
QString design_code_label(QVX_DBO_ElemMain& main, int key) {
    // The null text for other keys counts as empty in statusOf, which then answers not found.
    switch (key) {
        case 51:
            return main.getStringGamu();
        case 52:
            return main.getStringGamf();
        case 53:
            return main.getStringPsi0();
        case 54:
            return main.getStringPsi1();
        case 55:
            return main.getStringPsi2();
        case 56:
            return main.getStringPsi1s();
        case 57:
            return main.getStringGama();
        default:
            return {};
    }
}

}  // namespace

QVX_DBO_ItemElemLc::QVX_DBO_ItemElemLc(const strcItemId& id, const QString& refShortName,
                                       const QString& defaultShortName, const QString& refLongName,
                                       const QString& defaultLongName, int dim, int rich, int bitsDef, int minChkLevel,
                                       int etypId, int lenVal, QVX_DBO_ItemHead* head, const strcItemId& referenceId)
    : QVX_DBO_ItemElem(makeDefinition(id, refShortName, defaultShortName, refLongName, defaultLongName, dim, rich,
                                      bitsDef, minChkLevel, etypId, lenVal, head, referenceId),
                       std::make_unique<QVX_DBO_ItemElemLcData>(0, nullptr), elem_lc_class) {
    enter(head);
}

QVX_DBO_ItemElemLc::QVX_DBO_ItemElemLc(QVX_DBO_ItemElemLc* origin) : QVX_DBO_ItemElem(origin, elem_lc_class) {}

QVX_DBO_Item* QVX_DBO_ItemElemLc::newRef() {
    return new QVX_DBO_ItemElemLc(this);
}

// Finds the position of the value first and then lets the status key withdraw it. The element
// stays set after a withdrawal, so the position decides whether the item was found.
bool QVX_DBO_ItemElemLc::generalScan(int mode) {
    QVX_DBO_ItemElemData& data = elemData();
    data.elem = nullptr;
    data.valuePos = -1;
    if (!QVX_DBO_ItemBasic::generalScan(mode)) {
        return false;
    }
    QVX_DBO_Qdb* db = database();
    data.elem = db ? db->getElem(load_case_kind) : nullptr;
    data.valuePos = valuePosition(data.elem);
    // The parameter hides the member function of the same name, hence the explicit this. A key of
    // 0 or less sets no further condition.
    const int key = this->mode()[2];
    if (data.valuePos >= 0 && key > 0) {
        int status = data.elem->getStatusScan(key);
        // The answer is kept in the element under its key, so statusOf runs only while the status
        // still reads 9999.
        if (status == status_undecided) {
            status = statusOf(*data.elem, key);
            data.elem->setStatusScan(key, status);
        }
        if (status != code_found) {
            data.valuePos = -1;
        }
    }
    const bool found = data.elem && data.valuePos >= 0;
    recordScan(found ? code_found : code_not_found);
    return found;
}

// Chooses the test by the range of the key: above 1000 a key in the database, 51 to 57 a
// design-code label, and otherwise a value in some load case.
int QVX_DBO_ItemElemLc::statusOf(QVX_DBO_Elem& cases, int key) const {
    QVX_DBO_Qdb* db = database();
    if (key > key_status_above) {
        // The remainder is the key to look for: 1012 asks for 12. A result above zero in kwl,
        // which starts at 0, means that the database holds it.
        int kwh = key % key_status_above;
        int kwl = 0;
        db->cdkenq(&kwh, &kwl, smallest_key_low_mode);
        return kwl > 0 ? code_found : code_not_found;
    }
    // If there is no main element, keys 51 to 57 fall through to the row search below.
    if (QVX_DBO_ElemMain* main = key >= 51 && key <= 57 ? db->getElemMain() : nullptr) {
        // The comparison ignores case, so "None" and "NONE" count as no label too.
        const QString label = design_code_label(*main, key);
        return label.isEmpty() || label.toLower() == QLatin1String("none") ? code_not_found : code_found;
    }
    // One row with a value is enough, and the search stops there. No rows means not found.
    for (int row = 0; row < cases.getAnz(); ++row) {
        if (cases.getVal(row, getPos(), key, nullptr, 1) == code_found) {
            return code_found;
        }
    }
    return code_not_found;
}
