// The exported routines of the area items. An area from a getter stays its slot's: the caller must not
// free it. An area made by the allocation belongs to the caller, who frees it with the deallocation.

#include <span>

#include "exports/forward.h"
#include "qvx/geo/storage/area_item.h"
#include "qvx/geo/storage/geometry_store.h"

using namespace qvx::geo;
using exports::optional_argument;

/// Makes an area of SLOT, KIND and NUMBER, in no table, and writes it to ITEM (null without memory, which is reported).
QVX_GEO_API Area* QDB_GEO_DATA_mp_QDB_GEO_GAR_ALLOCATE(Area** item, const int* slot, const int* kind,
                                                       const int* number) noexcept {
    *item = nullptr;
    exports::guarded([&] {
        *item = reporting_allocation_failure("QDB_GEO_QDB_GEO_GAR_ALLOCATE",
                                             [&] { return new Area(*slot, *kind, *number); });
        return 0;
    });
    return *item;
}

/// Frees an area made by the allocation and clears the reference; nothing for null.
QVX_GEO_API void QDB_GEO_DATA_mp_QDB_GEO_GAR_DEALLOCATE(Area** item) noexcept {
    delete *item;
    *item = nullptr;
}

/// Writes area NUMBER of KIND (32 or 5) of SLOT to ITEM, read on first request; with a null number reads
/// every area of the kind and writes the last. Null when there is none.
QVX_GEO_API void QDB_GEO_DATA_mp_QDB_GEO_GET_GAR(Area** item, const int* slot, const int* kind,
                                                 const int* number) noexcept {
    *item = nullptr;
    exports::guarded([&] {
        *item = QDB_GEO_GET_GAR(*slot, *kind, optional_argument(number)).get();
        return 0;
    });
}

/// The same by a key list of LENGTH values: (number), (kind, number) or (slot, kind, number).
QVX_GEO_API void QDB_GEO_DATA_mp_QDB_GEO_GET_GAR_ITEM(Area** item, const int* key, const int* length) noexcept {
    *item = nullptr;
    exports::guarded([&] {
        *item = QDB_GEO_GET_GAR_ITEM(std::span(key, static_cast<std::size_t>(std::max(*length, 0)))).get();
        return 0;
    });
}
