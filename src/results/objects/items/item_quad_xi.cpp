// Layer stresses of quads interpolated to the fibre of their layer head, and what derives from them.

#include <qvx/dbo/item_head_kinds.h>
#include <qvx/dbo/item_list.h>
#include <qvx/dbo/item_quad_stress.h>
#include <qvx/dbo/qdb.h>
#include <qvx/dbo/quad_stress_formulas.h>
#include <qvx/dbo/result_values.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "items/quad_stress_kinds.h"

namespace {

constexpr int computed_item_bit = 0x10000;
constexpr int code_not_found = 1201;
// Returned by interpolated for a usable value other than zero. At 63 it lies below 64, so it
// carries none of the bits for zero, undefined or missing values.
constexpr int code_layer_value = 63;
// This code and the two after it are the "all" or "no values" codes of the status table, as each
// describes a single word.
constexpr int code_zero = 96;
constexpr int code_undefined = 160;
constexpr int code_nothing_to_read = 288;
// Lower end of the range of derived types; evaluate accepts the types from here up to
// determinant_kind.
constexpr int principal_second_type = 0;
/// The von Mises stress of the three interpolated stresses (sx, sy, tau).
constexpr int von_mises_type = 8;
// The top-face type reads the three stresses from the first slots, which is where evaluate puts
// them.
constexpr int top_face_vmises = 4;
constexpr std::int32_t undefined_word = -99999;

// Record words are raw 32-bit patterns, so a real is compared after reinterpreting its bits, an
// integer as it is.
bool is_undefined(std::int32_t word, bool integer) {
    return integer ? word == undefined_word : std::bit_cast<float>(word) == dboReadVal::undefined_value;
}

}  // namespace

QVX_DBO_ItemQuadStressXi::QVX_DBO_ItemQuadStressXi(const strcItemId& id, const QString& refShortName,
                                                   const QString& defaultShortName, const QString& refLongName,
                                                   const QString& defaultLongName, int dim, int rich, int bitsDef,
                                                   int minChkLevel, int etypId, int lenVal, QVX_DBO_ItemHead* head,
                                                   const strcItemId& referenceId)
    : QVX_DBO_ItemBasic(
          [&] {
              auto definition = std::make_shared<QVX_DBO_ItemQuadStressXiDataDef>(
                  id, refShortName, defaultShortName, refLongName, defaultLongName, bitsDef | computed_item_bit,
                  minChkLevel, etypId, dim);
              definition->head = head;
              definition->rich = rich;
              definition->lenVal = lenVal;
              definition->referenceId = referenceId;
              return definition;
          }(),
          std::make_unique<QVX_DBO_ItemQuadStressXiData>(0, nullptr), quad_stress_xi_class) {
    // This item does not derive from the shared quad stress base, so it registers with its head
    // itself; the reference constructor leaves that out.
    if (head) {
        head->addItem(this);
    }
}

QVX_DBO_ItemQuadStressXi::QVX_DBO_ItemQuadStressXi(QVX_DBO_ItemQuadStressXi* origin)
    : QVX_DBO_ItemBasic(nullptr, std::make_unique<QVX_DBO_ItemQuadStressXiData>(0, origin), quad_stress_xi_class) {}

QVX_DBO_Item* QVX_DBO_ItemQuadStressXi::newRef() {
    return new QVX_DBO_ItemQuadStressXi(this);
}

// Limits the count to the size of the stored array. A negative count is kept as it is but copies
// nothing: -1 is stored, and getPosVals then reports -1 with no words.
void QVX_DBO_ItemQuadStressXi::setPosVals(const int* words, int count, int type) {
    auto& definition = editDefinition<QVX_DBO_ItemQuadStressXiDataDef>();
    definition.count = std::min(count, QVX_DBO_ItemQuadStressXiDataDef::max_components);
    std::copy_n(words, std::max(definition.count, 0), definition.words.begin());
    definition.type = type;
}

void QVX_DBO_ItemQuadStressXi::getPosVals(int* words, int* count, int* type) const {
    if (words)
        std::copy_n(def().words.begin(), std::max(def().count, 0), words);
    if (count)
        *count = def().count;
    if (type)
        *type = def().type;
}

// The item's current head is asked first, then that of the definition. The result is null if there
// is no head or it is not a layer head.
QVX_DBO_ItemHeadQUAD__LA* QVX_DBO_ItemQuadStressXi::layerHead() {
    QVX_DBO_ItemHead* head = getHead() ? getHead() : getHeadDef();
    return head ? head->getClass_ItemHeadQUAD__LA() : nullptr;
}

// The fibre is kept in the layer head, not in the item, so setting it here changes it for the
// other items under that head too.
void QVX_DBO_ItemQuadStressXi::setXi(float xi) {
    if (QVX_DBO_ItemHeadQUAD__LA* layers = layerHead()) {
        layers->setXi(xi);
    }
}

// Repeats the lookup of layerHead, which is not const; without a layer head it returns the marker
// value.
float QVX_DBO_ItemQuadStressXi::getXi() const {
    QVX_DBO_ItemHead* head = basicData().head ? basicData().head : getHeadDef();
    QVX_DBO_ItemHeadQUAD__LA* layers = head ? head->getClass_ItemHeadQUAD__LA() : nullptr;
    return layers ? layers->getXi() : qvx_dbo_xi_of_item;
}

bool QVX_DBO_ItemQuadStressXi::define(QVX_DBO_ItemList* list) {
    QVX_DBO_ItemQuadStressXiData& data = xiData();
    data.lastLoadCase = -99999;
    data.database = list ? list->getDatabase() : nullptr;
    return data.database != nullptr;
}

// Binds the database, finds the layer head and lets that head prepare itself. Without a layer head
// it returns false and records no status of its own; if a binding fails it records code_not_found.
bool QVX_DBO_ItemQuadStressXi::generalScan(int mode) {
    if (!QVX_DBO_ItemBasic::generalScan(mode)) {
        return false;
    }
    const bool bound = define(getPtList());
    QVX_DBO_ItemHeadQUAD__LA* layers = layerHead();
    // Kept for interpolated, which runs for each component and needs the head without looking it
    // up again.
    xiData().layers = layers;
    if (!layers) {
        return false;
    }
    if (bound && layers->define(getPtList())) {
        // Dimension 0 and those below -13 hold integers, so -14 is an integer and -13 a real.
        xiData().integerValues = getDim() == 0 || getDim() < -13;
        return true;
    }
    strcErrUp status;
    status.error = code_not_found;
    status.chkLevel = getNewInputLevel();
    status.updateNo = getUpdateNoScan();
    setErrUpCur(status, true);
    return false;
}

// The state that runs from record to record belongs to the layer head, so the restart is passed on
// to it.
void QVX_DBO_ItemQuadStressXi::reinitNextKwl() {
    if (QVX_DBO_ItemHeadQUAD__LA* layers = layerHead()) {
        layers->reinitNextKwl();
    }
}

// Interpolates one word between the record kept by the layer head and the current one. It returns
// a status code and leaves value untouched if there is nothing to read or a word is undefined.
int QVX_DBO_ItemQuadStressXi::interpolated(const strcDBO_Qdb_Get& request, int at, std::int32_t& value) {
    const QVX_DBO_ItemHeadQUAD__LA* layers = xiData().layers;
    // The same position is read from both records, so it must lie within the current record and
    // within the words the head keeps.
    if (!layers || !request.buffer || at < 0 || at >= request.recordWords ||
        at >= QVX_DBO_ItemHeadQUAD__LAData::kept_words) {
        return code_nothing_to_read;
    }
    const std::int32_t* kept = nullptr;
    const float factor = layers->getFak(&kept);
    const std::int32_t previous = kept[at];
    const std::int32_t current = static_cast<const std::int32_t*>(request.buffer)[at];
    const bool integer = xiData().integerValues;
    // Tested before calculating, since an undefined marker would otherwise be mixed into an
    // ordinary-looking number.
    if (is_undefined(previous, integer) || is_undefined(current, integer)) {
        return code_undefined;
    }
    // Integers cannot be blended in a meaningful way, so the word of the kept record is taken as
    // it is.
    if (integer) {
        value = previous;
        return value != 0 ? code_layer_value : code_zero;
    }
    // The factor weights the current record and the rest goes to the kept one: with 0.25, 10 kept
    // and 20 current the result is 0.75 * 10 + 0.25 * 20 = 12.5.
    const float weighted = factor * std::bit_cast<float>(current);
    const auto result = static_cast<float>((1.0 - factor) * std::bit_cast<float>(previous) + weighted);
    value = std::bit_cast<std::int32_t>(result);
    // An overflow or NaN counts as undefined, although value has already been set.
    if (!std::isfinite(result)) {
        return code_undefined;
    }
    return result != 0.0f ? code_layer_value : code_zero;
}

// Interpolates the components first, then returns either the first one directly or a value derived
// from three stresses. Read and scan differ in their tests and answers, and a scan writes nothing.
int QVX_DBO_ItemQuadStressXi::evaluate(strcDBO_Qdb_Get& request, bool forScan) {
    dboReadVal* cell = !forScan && request.row ? static_cast<dboReadVal*>(request.row) + getCurResultPos() : nullptr;
    const auto rejected = [&] {
        if (cell) {
            *cell = dboReadVal::of_real(0.0f);
        }
        return -3;
    };
    // Starts at zero, so components beyond the count enter the formulas as zero.
    std::array<std::int32_t, QVX_DBO_ItemQuadStressXiDataDef::max_components> components{};
    const int count = std::clamp(def().count, 0, QVX_DBO_ItemQuadStressXiDataDef::max_components);
    for (int k = 0; k < count; ++k) {
        const int code =
            interpolated(request, def().words[static_cast<std::size_t>(k)], components[static_cast<std::size_t>(k)]);
        // The two tests run in opposite directions: a scan ends with -2 as soon as checkIsToScan
        // is true, a read is rejected with -3 as soon as checkIsToRead is false. One such
        // component ends the whole call.
        if (forScan ? checkIsToScan(code) : !checkIsToRead(code)) {
            return forScan ? -2 : rejected();
        }
    }
    const int type = def().type;
    // The von Mises type also needs three components, because its formula takes sx, sy and tau.
    const bool derived =
        (type >= principal_second_type && type <= qvx::dbo::determinant_kind) || (type == von_mises_type && count >= 3);
    if (!derived) {
        if (forScan) {
            return getIsToScan() ? -2 : 0;
        }
        if (cell) {
            *cell = xiData().integerValues ? dboReadVal::of_integer(components[0])
                                           : dboReadVal::of_real(std::bit_cast<float>(components[0]));
        }
        return filtered(request, cell);
    }
    // Nine slots as for the face and shear stresses of the von Mises item; those after the third
    // stay zero, so no transverse shear enters.
    std::array<float, 9> stresses{};
    for (std::size_t k = 0; k < 3; ++k) {
        stresses[k] = std::bit_cast<float>(components[k]);
    }
    float value = 0.0f;
    const int directionPos = getCurDirectionPos();
    dboReadVal* direction = cell && directionPos >= 0 ? static_cast<dboReadVal*>(request.row) + directionPos : nullptr;
    const int code = type == von_mises_type ? calculateQuadVMisesStress(top_face_vmises, stresses.data(), value)
                                            : qvx::dbo::derived_quad_stress(type, stresses.data(), value, direction);
    if (forScan) {
        return checkIsToScan(code) || getIsToScan() ? -2 : 0;
    }
    // The value is stored only after its code has passed; a rejected one leaves zero in the cell.
    if (!checkIsToRead(code)) {
        return rejected();
    }
    if (cell) {
        *cell = dboReadVal::of_real(value);
    }
    return filtered(request, cell);
}

// Must run after the cell is filled, because a blocked value is overwritten with zero here. It
// answers 0 if the item's own filters let the record pass and 3 if not.
int QVX_DBO_ItemQuadStressXi::filtered(const strcDBO_Qdb_Get& request, dboReadVal* cell) const {
    if (checkOwnFilters(request) == 0) {
        return 0;
    }
    if (cell) {
        *cell = dboReadVal::of_real(0.0f);
    }
    return 3;
}

int QVX_DBO_ItemQuadStressXi::read(strcDBO_Qdb_Get& request) {
    return evaluate(request, false);
}

int QVX_DBO_ItemQuadStressXi::scan(strcDBO_Qdb_Get& request) {
    return evaluate(request, true);
}
