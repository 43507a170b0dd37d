// The von Mises stress of quad forces: at a face, in the middle, at the item's fibre or the largest through
// the thickness.

#include <qvx/dbo/item_head.h>
#include <qvx/dbo/item_quad_stress.h>
#include <qvx/dbo/qdb.h>
#include <qvx/dbo/quad_stress_formulas.h>
#include <qvx/dbo/result_values.h>

#include <algorithm>
#include <array>
#include <bit>

#include "items/quad_stress_kinds.h"

namespace {

using qvx::dbo::code_stress_failed;

constexpr int computed_item_bit = 0x10000;
// These four types get special treatment in evaluate. A type outside them is calculated from both
// faces and the transverse shear.
constexpr int top_type = 4;
constexpr int bottom_type = 6;
constexpr int middle_type = 7;
constexpr int fibre_type = 8;

}  // namespace

// The definition is completed inside the initialiser, since the base constructor registers the
// item with the head it finds there.
QVX_DBO_ItemQuadStressVMises2D::QVX_DBO_ItemQuadStressVMises2D(const strcItemId& id, const QString& refShortName,
                                                               const QString& defaultShortName,
                                                               const QString& refLongName,
                                                               const QString& defaultLongName, int dim, int rich,
                                                               int bitsDef, int minChkLevel, int etypId, int lenVal,
                                                               QVX_DBO_ItemHead* head, const strcItemId& referenceId)
    : QVX_DBO_ItemQuadStressBase(
          [&] {
              auto definition = std::make_shared<QVX_DBO_ItemQuadStressVMises2DDataDef>(
                  id, refShortName, defaultShortName, refLongName, defaultLongName, bitsDef | computed_item_bit,
                  minChkLevel, etypId, dim);
              definition->head = head;
              definition->rich = rich;
              definition->lenVal = lenVal;
              definition->referenceId = referenceId;
              return definition;
          }(),
          std::make_unique<QVX_DBO_ItemQuadStressData>(0, nullptr), quad_stress_vmises_2d_class) {}

QVX_DBO_ItemQuadStressVMises2D::QVX_DBO_ItemQuadStressVMises2D(QVX_DBO_ItemQuadStressVMises2D* origin)
    : QVX_DBO_ItemQuadStressBase(nullptr, std::make_unique<QVX_DBO_ItemQuadStressData>(0, origin),
                                 quad_stress_vmises_2d_class) {}

QVX_DBO_Item* QVX_DBO_ItemQuadStressVMises2D::newRef() {
    return new QVX_DBO_ItemQuadStressVMises2D(this);
}

// Copies three normal force, three moment and two shear force positions without testing the
// pointers. There is no z, because the type decides where the stress is taken.
void QVX_DBO_ItemQuadStressVMises2D::setPosVals(const int* normalForceWords, const int* momentWords,
                                                const int* shearForceWords, int type) {
    auto& definition = editDefinition<QVX_DBO_ItemQuadStressVMises2DDataDef>();
    std::copy_n(normalForceWords, 3, definition.normalForceWords.begin());
    std::copy_n(momentWords, 3, definition.momentWords.begin());
    std::copy_n(shearForceWords, 2, definition.shearForceWords.begin());
    definition.type = type;
}

void QVX_DBO_ItemQuadStressVMises2D::getPosVals(int* normalForceWords, int* momentWords, int* shearForceWords,
                                                int* type) const {
    if (normalForceWords)
        std::copy(def().normalForceWords.begin(), def().normalForceWords.end(), normalForceWords);
    if (momentWords)
        std::copy(def().momentWords.begin(), def().momentWords.end(), momentWords);
    if (shearForceWords)
        std::copy(def().shearForceWords.begin(), def().shearForceWords.end(), shearForceWords);
    if (type)
        *type = def().type;
}

// Only the fibre type takes its place from the item; for the other types the call is ignored.
void QVX_DBO_ItemQuadStressVMises2D::setXi(float xi) {
    if (def().type == fibre_type) {
        QVX_DBO_ItemQuadStressBase::setXi(xi);
    }
}

float QVX_DBO_ItemQuadStressVMises2D::getXi() const {
    // The other types have no single fibre to report and return the marker value instead.
    return def().type == fibre_type ? stressData().xi : qvx_dbo_xi_of_item;
}

// Collects the input of the formula in one array, depending on the type, and lets
// calculateQuadVMisesStress choose from it. Slots a type does not need stay zero. Read and scan
// share the path; a scan has no cell.
int QVX_DBO_ItemQuadStressVMises2D::evaluate(strcDBO_Qdb_Get& request, bool forScan) {
    Reading reading;
    if (const Outcome outcome = begin(request, forScan, reading); outcome.done) {
        return outcome.answer;
    }
    dboReadVal* cell = forScan ? nullptr : resultCell(request);
    // Cleared before the stresses are calculated, so each of the -2 returns below leaves a zero in
    // the row.
    if (cell) {
        *cell = dboReadVal::of_real(0.0f);
    }
    const QVX_DBO_ItemQuadStressVMises2DDataDef& definition = def();
    const int type = definition.type;
    const float t = reading.t;
    // The normal force switch is a parameter because the middle does not use the setting from
    // generalScan.
    const auto stressesAt = [&](float z, bool useNormalForce, float* stresses) {
        return qvx::dbo::fibre_stresses(reading.record, useNormalForce, t, definition.normalForceWords,
                                        definition.momentWords, z, stresses);
    };
    // Top face, bottom face, the transverse shear stresses and the fibre.
    std::array<float, 9> s{};
    if (type == middle_type) {
        // Bending contributes nothing at z = 0, so the normal force is always included here;
        // without it the middle would have no in-plane stress at all.
        if (!stressesAt(0.0f, true, s.data())) {
            return -2;
        }
        // The middle has one set of stresses, which fills the slots of both faces.
        std::copy_n(s.begin(), 3, s.begin() + 3);
    } else {
        // The value 1 stays for every type but the fibre type, which replaces it with the item's
        // fibre.
        float z = 1.0f;
        if (type == fibre_type) {
            if (const Outcome outcome = fibre(qvx_dbo_xi_of_item, t, forScan, z); outcome.done) {
                return outcome.answer;
            }
        }
        s[8] = z;
        const bool useNormalForce = stressData().useNormalForce;
        // The top is at z = -1 and the bottom at z = 1. The face a type does not need is skipped,
        // so a failure there cannot end the call: type 4 calculates only slots 0 to 2, type 6 only
        // 3 to 5.
        if ((type != bottom_type && !stressesAt(-1.0f, useNormalForce, s.data())) ||
            (type != top_type && !stressesAt(1.0f, useNormalForce, s.data() + 3))) {
            return -2;
        }
    }
    // Transverse shear vanishes at the two faces, so slots 6 and 7 stay zero for them.
    if (type != top_type && type != bottom_type) {
        // Without a shear force word the item takes no transverse shear.
        for (std::size_t k = 0; k < 2; ++k) {
            const int word = definition.shearForceWords[k];
            // Codes below code_stress_failed let the calculation go on; from that code on the
            // value is given up.
            if (word >= 0 &&
                calculateQuadShearStress(t, realAt(reading.record, word), s[6 + k]) >= code_stress_failed) {
                return -2;
            }
        }
    }
    float value = 0.0f;
    const int code = calculateQuadVMisesStress(type, s.data(), value);
    // Replaces the zero from above before judge looks at the code, so a read ended by judge keeps
    // the calculated value.
    if (cell) {
        *cell = dboReadVal::of_real(value);
    }
    if (const Outcome outcome = judge(code, forScan); outcome.done) {
        return outcome.answer;
    }
    return finish(request, forScan);
}

int QVX_DBO_ItemQuadStressVMises2D::read(strcDBO_Qdb_Get& request) {
    return evaluate(request, false);
}

int QVX_DBO_ItemQuadStressVMises2D::scan(strcDBO_Qdb_Get& request) {
    return evaluate(request, true);
}
