// The exported routines of the evaluation module QDB_GEO: setting up and freeing a data slot.

#include <array>

#include "exports/forward.h"
#include "qvx/geo/evaluation/module_state.h"

using namespace qvx::geo;
using exports::optional_argument;

/// Sets up slot SLOT. AXES (null: none) holds the axis convention code and the first, second and vertical
/// axis; SYSTEM and FLAGS (null: 0 and no flags) are the system kind and the frame flags.
QVX_GEO_API void QDB_GEO_mp_QDB_GEO_INITIALIZE(const int* slot, const int* axes, const int* system,
                                               const int* flags) noexcept {
    exports::guarded([&] {
        std::optional<AxisRecord> record;
        if (axes) {
            record = AxisRecord{axes[0], axes[1], axes[2], axes[3]};
        }
        QDB_GEO_INITIALIZE(*slot, record, optional_argument(system), optional_argument(flags));
        return 0;
    });
}
QVX_GEO_API void QDB_GEOG_INITIALIZE(const int* slot, const int* axes, const int* system, const int* flags) noexcept {
    QDB_GEO_mp_QDB_GEO_INITIALIZE(slot, axes, system, flags);
}

/// Frees slot SLOT, or every slot for a null or negative SLOT.
QVX_GEO_API void QDB_GEO_mp_QDB_GEO_FINALIZE(const int* slot) noexcept {
    exports::guarded([&] {
        QDB_GEO_FINALIZE(optional_argument(slot));
        return 0;
    });
}
