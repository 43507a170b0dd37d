// The force-based quad stress items: their shared thickness, load-case test and general scan, and the
// normal-stress and principal-stress items.

#include <qvx/dbo/elem_quad.h>
#include <qvx/dbo/item_head.h>
#include <qvx/dbo/item_keys.h>
#include <qvx/dbo/item_list.h>
#include <qvx/dbo/item_quad_stress.h>
#include <qvx/dbo/qdb.h>
#include <qvx/dbo/quad_stress_formulas.h>
#include <qvx/dbo/result_values.h>

#include <algorithm>
#include <bit>

#include "database/qdb_calls.h"
#include "items/quad_stress_kinds.h"

namespace {

// Added to the caller's bitsDef in make_definition, so every definition built there carries it.
constexpr int computed_item_bit = 0x10000;
// Reported by generalScan when no thickness could be set up or no database is bound;
// getErrorMessage has its text.
constexpr int code_not_found = 1201;
// Reported by generalScan when thickness and database are there but the check for linear quad
// results finds none.
constexpr int code_no_linear_results = 1151;
/// Load cases with records under this key high were not analysed linearly.
constexpr int nonlinear_key_high = 215;

// Builds a complete definition before the base constructor runs, because that constructor already
// asks for the head in order to register the item. The Definition constructor takes dim last,
// unlike this function, and the four fields it does not take are filled in afterwards.
template <class Definition>
std::shared_ptr<Definition> make_definition(const strcItemId& id, const QString& refShortName,
                                            const QString& defaultShortName, const QString& refLongName,
                                            const QString& defaultLongName, int dim, int rich, int bitsDef,
                                            int minChkLevel, int etypId, int lenVal, QVX_DBO_ItemHead* head,
                                            const strcItemId& referenceId) {
    auto definition = std::make_shared<Definition>(id, refShortName, defaultShortName, refLongName, defaultLongName,
                                                   bitsDef | computed_item_bit, minChkLevel, etypId, dim);
    definition->head = head;
    definition->rich = rich;
    definition->lenVal = lenVal;
    definition->referenceId = referenceId;
    return definition;
}

}  // namespace

// Copies the concrete type, so a copy requested through the base class keeps the word positions
// and the fibre as well.
std::shared_ptr<QVX_DBO_ItemDataDef> QVX_DBO_ItemQuadStress2DDataDef::clone() const {
    return std::shared_ptr<QVX_DBO_ItemDataDef>(new QVX_DBO_ItemQuadStress2DDataDef(*this));
}
std::shared_ptr<QVX_DBO_ItemDataDef> QVX_DBO_ItemQuadStressMore2DDataDef::clone() const {
    return std::shared_ptr<QVX_DBO_ItemDataDef>(new QVX_DBO_ItemQuadStressMore2DDataDef(*this));
}
std::shared_ptr<QVX_DBO_ItemDataDef> QVX_DBO_ItemQuadStressVMises2DDataDef::clone() const {
    return std::shared_ptr<QVX_DBO_ItemDataDef>(new QVX_DBO_ItemQuadStressVMises2DDataDef(*this));
}
std::shared_ptr<QVX_DBO_ItemDataDef> QVX_DBO_ItemQuadStressXiDataDef::clone() const {
    return std::shared_ptr<QVX_DBO_ItemDataDef>(new QVX_DBO_ItemQuadStressXiDataDef(*this));
}
// Copies the whole evaluation state too, including the last load case and the row position of the
// node records.
std::unique_ptr<QVX_DBO_ItemData> QVX_DBO_ItemQuadStressData::clone() const {
    return std::unique_ptr<QVX_DBO_ItemData>(new QVX_DBO_ItemQuadStressData(*this));
}
std::unique_ptr<QVX_DBO_ItemData> QVX_DBO_ItemQuadStressXiData::clone() const {
    return std::unique_ptr<QVX_DBO_ItemData>(new QVX_DBO_ItemQuadStressXiData(*this));
}

// The shared part.

QVX_DBO_ItemQuadStressBase::QVX_DBO_ItemQuadStressBase(std::shared_ptr<QVX_DBO_ItemDataDef> definition,
                                                       std::unique_ptr<QVX_DBO_ItemData> data, int classId)
    : QVX_DBO_ItemBasic(std::move(definition), std::move(data), classId) {
    // Registers with the head only if the item owns its definition. The items made by newRef pass
    // a null definition and are meant to share that of their origin, so they should not show up in
    // the head a second time.
    if (QVX_DBO_ItemHead* head = getHeadDef(); head && getPtDataDef() && ownsDefinition()) {
        head->addItem(this);
    }
}

// Binds the item to the database of the list and drops the remembered load case. The database is
// cleared first, so after a null list the item is unbound and testLoadCase answers false instead
// of using an old pointer.
bool QVX_DBO_ItemQuadStressBase::define(QVX_DBO_ItemList* list) {
    QVX_DBO_ItemQuadStressData& data = stressData();
    data.database = nullptr;
    // Marks that no load case has been tested yet; testLoadCase uses the same number after a
    // failed query.
    data.lastLoadCase = -99999;
    data.loadCaseEvaluated = false;
    if (!list) {
        return false;
    }
    data.database = list->getDatabase();
    return data.database != nullptr;
}

// Prepares the item for reading: the base scan, then the thickness source that fits the head, then
// the database, then the check for linear results. Each step runs only if the one before
// succeeded. A failing base scan returns at once, while the later failures are recorded as an
// error status at the end.
bool QVX_DBO_ItemQuadStressBase::generalScan(int mode) {
    if (!QVX_DBO_ItemBasic::generalScan(mode)) {
        return false;
    }
    QVX_DBO_ItemQuadStressData& data = stressData();
    // Both sources are cleared first, so a repeated scan under another head does not keep the one
    // chosen earlier.
    data.quads = nullptr;
    data.quadNodes = nullptr;
    // No pair is remembered at the start, so nodeThicknessOf looks up the row for the first record
    // instead of stepping on from an old one.
    data.lastPair = {-1, -1};
    data.row = 0;
    QVX_DBO_Qdb* database = getPtList() ? getPtList()->getDatabase() : nullptr;
    QVX_DBO_ElemQuad* quads = database ? database->getElemQuad() : nullptr;
    // The item's current head takes precedence; the head of the definition is the fallback.
    const QVX_DBO_ItemHead* head = getHead() ? getHead() : getHeadDef();
    const strcItemId headId = head ? head->getItemId() : strcItemId{};
    bool found = false;
    if (quads) {
        // The bits come from the quad elements even when the thickness is taken from the nodes;
        // nodeThicknessOf later tests them for material types.
        data.commonBits = quads->getCommonBit();
        // The head decides where the thickness comes from: quad_for uses the elements, quad_nfo
        // the nodes. With other heads found stays false and the scan ends with code_not_found.
        if (headId == qvx::dbo::record_keys::quad_for) {
            data.quads = quads;
            found = quads->initThickness();
        } else if (headId == qvx::dbo::record_keys::quad_nfo) {
            data.quadNodes = database->getElemQnod();
            found = data.quadNodes && data.quadNodes->initThickness();
        }
    }
    int error = code_not_found;
    // define runs only once a thickness source is ready. The database pointer needs no test
    // inside, since found can be true only if the quads were obtained from it.
    if (found && define(getPtList())) {
        if (database->checkForLinearQUADResults() > 0) {
            // The integer division groups the values by tens: 30 to 39 give 3 and switch the
            // normal force off, while 29 gives 2 and keeps it.
            data.useNormalForce = database->getIprob() / 10 != 3;
            return true;
        }
        error = code_no_linear_results;
    }
    // The status carries the input level and the update number of this scan along with the error.
    strcErrUp status;
    status.error = error;
    status.chkLevel = getNewInputLevel();
    status.updateNo = getUpdateNoScan();
    setErrUpCur(status, true);
    return false;
}

// Forgets the pair and row between load cases. If the next case began with the pair the last one
// ended on, nodeThicknessOf would otherwise go on stepping from the old row.
void QVX_DBO_ItemQuadStressBase::reinitNextKwl() {
    stressData().lastPair = {-1, -1};
    stressData().row = 0;
}

// Asks whether the load case can be used as a linear one and keeps the answer together with its
// number. It needs the database from define; without one the answer is false.
bool QVX_DBO_ItemQuadStressBase::testLoadCase(int kwl) {
    QVX_DBO_ItemQuadStressData& data = stressData();
    data.lastLoadCase = kwl;
    // Reset before the first early return, so a failed test cannot leave the answer of the
    // previous load case behind.
    data.loadCaseEvaluated = false;
    if (!data.database) {
        return false;
    }
    const int answer = qvx::dbo::qdb::exists(data.database->getIndex(), {nonlinear_key_high, kwl});
    if (answer == -1) {
        // A case that cannot be asked is no linear case, and the next read asks again.
        data.database->cdgetlock(nonlinear_key_high, kwl, 4);
        // Replaces the number stored above, so this load case does not count as already tested.
        data.lastLoadCase = -99999;
        return false;
    }
    // The -1 has been dealt with above; of the remaining answers 0 and 1 count as linear, 2 and
    // more do not.
    data.loadCaseEvaluated = answer <= 1;
    return data.loadCaseEvaluated;
}

// Finds thickness and material type for a node record by the pair in its first two words. It
// relies on records arriving in sequence, because the row is carried from call to call in the
// item's data. Without node data, for a record shorter than two words or for an unknown pair it
// returns a default Thickness.
QVX_DBO_ItemQuadStressBase::Thickness QVX_DBO_ItemQuadStressBase::nodeThicknessOf(
    std::span<const std::int32_t> record) {
    QVX_DBO_ItemQuadStressData& data = stressData();
    Thickness thickness;
    if (!data.quadNodes || record.size() <= 1) {
        return thickness;
    }
    const std::array<int, 2> pair{record[0], record[1]};
    // With first row 10 and three rows, a new pair starts at 10 + 3 - 1 = 12; its next records use
    // 11 and 10, and further ones stay at 10.
    if (pair == data.lastPair) {
        // The records of one pair follow its rows from the last; more records than rows stay on the first.
        data.row = std::max(data.row - 1, data.pairFirstRow);
    } else {
        data.lastPair = pair;
        int rows = 0;
        // The lookup takes the two words in reverse order, while lastPair keeps them in record
        // order for the comparison.
        data.pairFirstRow = data.quadNodes->pairRow(record[1], record[0], &rows);
        data.row = data.pairFirstRow + rows - 1;
    }
    // A negative first row means the pair has no rows, so neither the material type nor the
    // thickness is asked for.
    if (data.pairFirstRow >= 0) {
        const bool withTypes = (data.commonBits & material_type_bit) != 0;
        thickness.materialType = withTypes ? data.quadNodes->getMaterialType(-data.row, 0, 0) : 0;
        thickness.t = data.quadNodes->getThickness(-data.row, 0, 0);
    }
    return thickness;
}

// The normal stress at a fibre.

QVX_DBO_ItemQuadStress2D::QVX_DBO_ItemQuadStress2D(const strcItemId& id, const QString& refShortName,
                                                   const QString& defaultShortName, const QString& refLongName,
                                                   const QString& defaultLongName, int dim, int rich, int bitsDef,
                                                   int minChkLevel, int etypId, int lenVal, QVX_DBO_ItemHead* head,
                                                   const strcItemId& referenceId)
    : QVX_DBO_ItemQuadStressBase(make_definition<QVX_DBO_ItemQuadStress2DDataDef>(
                                     id, refShortName, defaultShortName, refLongName, defaultLongName, dim, rich,
                                     bitsDef, minChkLevel, etypId, lenVal, head, referenceId),
                                 std::make_unique<QVX_DBO_ItemQuadStressData>(0, nullptr), quad_stress_2d_class) {}

// A reference brings no definition of its own; its data hold the origin instead.
QVX_DBO_ItemQuadStress2D::QVX_DBO_ItemQuadStress2D(QVX_DBO_ItemQuadStress2D* origin)
    : QVX_DBO_ItemQuadStressBase(nullptr, std::make_unique<QVX_DBO_ItemQuadStressData>(0, origin),
                                 quad_stress_2d_class) {}

QVX_DBO_Item* QVX_DBO_ItemQuadStress2D::newRef() {
    return new QVX_DBO_ItemQuadStress2D(this);
}

// Stores which record words hold the normal force and the moment, and the fibre z. If z equals
// qvx_dbo_xi_of_item, the fibre is not fixed here but follows the xi set on the item.
void QVX_DBO_ItemQuadStress2D::setPosVals(int normalForceWord, int momentWord, float z) {
    auto& definition = editDefinition<QVX_DBO_ItemQuadStress2DDataDef>();
    definition.normalForceWord = normalForceWord;
    definition.momentWord = momentWord;
    definition.z = z;
}

// Each output is optional; a null pointer skips it.
void QVX_DBO_ItemQuadStress2D::getPosVals(int* normalForceWord, int* momentWord, float* z) const {
    if (normalForceWord)
        *normalForceWord = def().normalForceWord;
    if (momentWord)
        *momentWord = def().momentWord;
    if (z)
        *z = def().z;
}

// Has an effect only if the definition leaves the fibre to the item; with a fixed z the call is
// ignored, and getXi goes on returning that z.
void QVX_DBO_ItemQuadStress2D::setXi(float xi) {
    if (def().z == qvx_dbo_xi_of_item) {
        QVX_DBO_ItemQuadStressBase::setXi(xi);
    }
}

float QVX_DBO_ItemQuadStress2D::getXi() const {
    return def().z == qvx_dbo_xi_of_item ? stressData().xi : def().z;
}

// The common path of read and scan: begin fills the reading, fibre settles z, the stress is
// calculated, and judge and finish decide the answer. Any of the first steps may end the call with
// its own answer. A scan takes the same path but writes no cell.
int QVX_DBO_ItemQuadStress2D::evaluate(strcDBO_Qdb_Get& request, bool forScan) {
    Reading reading;
    if (const Outcome outcome = begin(request, forScan, reading); outcome.done) {
        return outcome.answer;
    }
    const QVX_DBO_ItemQuadStress2DDataDef& definition = def();
    float z = 0.0f;
    if (const Outcome outcome = fibre(definition.z, reading.t, forScan, z); outcome.done) {
        return outcome.answer;
    }
    float stress = 0.0f;
    const int code = calculateQuadFibreStress(reading.record, stressData().useNormalForce, reading.t,
                                              definition.normalForceWord, definition.momentWord, z, stress);
    // Written before judge sees the code, so a read that judge ends has already stored its stress.
    if (dboReadVal* cell = forScan ? nullptr : resultCell(request)) {
        *cell = dboReadVal::of_real(stress);
    }
    if (const Outcome outcome = judge(code, forScan); outcome.done) {
        return outcome.answer;
    }
    return finish(request, forScan);
}

int QVX_DBO_ItemQuadStress2D::read(strcDBO_Qdb_Get& request) {
    return evaluate(request, false);
}

int QVX_DBO_ItemQuadStress2D::scan(strcDBO_Qdb_Get& request) {
    return evaluate(request, true);
}

// Principal stresses and invariants at a fibre.

QVX_DBO_ItemQuadStressMore2D::QVX_DBO_ItemQuadStressMore2D(const strcItemId& id, const QString& refShortName,
                                                           const QString& defaultShortName, const QString& refLongName,
                                                           const QString& defaultLongName, int dim, int rich,
                                                           int bitsDef, int minChkLevel, int etypId, int lenVal,
                                                           QVX_DBO_ItemHead* head, const strcItemId& referenceId)
    : QVX_DBO_ItemQuadStressBase(make_definition<QVX_DBO_ItemQuadStressMore2DDataDef>(
                                     id, refShortName, defaultShortName, refLongName, defaultLongName, dim, rich,
                                     bitsDef, minChkLevel, etypId, lenVal, head, referenceId),
                                 std::make_unique<QVX_DBO_ItemQuadStressData>(0, nullptr), quad_stress_more_2d_class) {}

QVX_DBO_ItemQuadStressMore2D::QVX_DBO_ItemQuadStressMore2D(QVX_DBO_ItemQuadStressMore2D* origin)
    : QVX_DBO_ItemQuadStressBase(nullptr, std::make_unique<QVX_DBO_ItemQuadStressData>(0, origin),
                                 quad_stress_more_2d_class) {}

QVX_DBO_Item* QVX_DBO_ItemQuadStressMore2D::newRef() {
    return new QVX_DBO_ItemQuadStressMore2D(this);
}

// Both arrays must hold three word positions, as three are copied without a test. The type selects
// what derived_quad_stress makes of the three stresses; z works as in the normal-stress item.
void QVX_DBO_ItemQuadStressMore2D::setPosVals(const int* normalForceWords, const int* momentWords, float z, int type) {
    auto& definition = editDefinition<QVX_DBO_ItemQuadStressMore2DDataDef>();
    std::copy_n(normalForceWords, 3, definition.normalForceWords.begin());
    std::copy_n(momentWords, 3, definition.momentWords.begin());
    definition.z = z;
    definition.type = type;
}

// Null pointers are skipped; an array that is passed needs room for the whole stored array.
void QVX_DBO_ItemQuadStressMore2D::getPosVals(int* normalForceWords, int* momentWords, float* z, int* type) const {
    if (normalForceWords)
        std::copy(def().normalForceWords.begin(), def().normalForceWords.end(), normalForceWords);
    if (momentWords)
        std::copy(def().momentWords.begin(), def().momentWords.end(), momentWords);
    if (z)
        *z = def().z;
    if (type)
        *type = def().type;
}

void QVX_DBO_ItemQuadStressMore2D::setXi(float xi) {
    if (def().z == qvx_dbo_xi_of_item) {
        QVX_DBO_ItemQuadStressBase::setXi(xi);
    }
}

float QVX_DBO_ItemQuadStressMore2D::getXi() const {
    return def().z == qvx_dbo_xi_of_item ? stressData().xi : def().z;
}

// Works like the normal-stress item, but first calculates three stresses at the fibre and then
// derives one value from them by type. A read may fill a second cell with the direction.
int QVX_DBO_ItemQuadStressMore2D::evaluate(strcDBO_Qdb_Get& request, bool forScan) {
    Reading reading;
    if (const Outcome outcome = begin(request, forScan, reading); outcome.done) {
        return outcome.answer;
    }
    const QVX_DBO_ItemQuadStressMore2DDataDef& definition = def();
    float z = 0.0f;
    if (const Outcome outcome = fibre(definition.z, reading.t, forScan, z); outcome.done) {
        return outcome.answer;
    }
    dboReadVal* cell = forScan ? nullptr : resultCell(request);
    const int directionPos = getCurDirectionPos();
    // A negative position means that the row has no direction column. In a scan the cell is null,
    // so the direction is null too.
    dboReadVal* direction = cell && directionPos >= 0 ? static_cast<dboReadVal*>(request.row) + directionPos : nullptr;
    float stresses[3];
    // If the stresses cannot be calculated, both cells are set to zero so the row does not keep
    // what it held before, and the call ends without judge or finish.
    if (!qvx::dbo::fibre_stresses(reading.record, stressData().useNormalForce, reading.t, definition.normalForceWords,
                                  definition.momentWords, z, stresses)) {
        if (cell) {
            *cell = dboReadVal::of_real(0.0f);
        }
        if (direction) {
            *direction = dboReadVal::of_real(0.0f);
        }
        return -2;
    }
    float value = 0.0f;
    // The direction is handed in as a pointer next to the value and is null when nobody wants it.
    const int code = qvx::dbo::derived_quad_stress(definition.type, stresses, value, direction);
    if (cell) {
        *cell = dboReadVal::of_real(value);
    }
    if (const Outcome outcome = judge(code, forScan); outcome.done) {
        return outcome.answer;
    }
    return finish(request, forScan);
}

int QVX_DBO_ItemQuadStressMore2D::read(strcDBO_Qdb_Get& request) {
    return evaluate(request, false);
}

int QVX_DBO_ItemQuadStressMore2D::scan(strcDBO_Qdb_Get& request) {
    return evaluate(request, true);
}
