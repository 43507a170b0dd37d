// The exported routines of the point items. A point from a getter stays its slot's: the caller must not
// free it. A point made by the allocation belongs to the caller, who frees it with the deallocation.

#include <span>

#include "exports/forward.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/geo/storage/point_item.h"

using namespace qvx::geo;
using exports::optional_argument;

/// Makes a point of SLOT, KIND and NUMBER, in no table, and writes it to RESULT (null without memory, which is
/// reported).
QVX_GEO_API Point* QDB_GEO_DATA_mp_QDB_GEO_GPT_ALLOCATE(Point** result, const int* slot, const int* kind,
                                                        const int* number) noexcept {
    *result = nullptr;
    exports::guarded([&] {
        *result = reporting_allocation_failure("QDB_GEO_QDB_GEO_GPT_ALLOCATE",
                                               [&] { return new Point(*slot, *kind, *number); });
        return 0;
    });
    return *result;
}

/// Frees a point made by the allocation and clears the reference; nothing for null.
QVX_GEO_API void QDB_GEO_DATA_mp_QDB_GEO_GPT_DEALLOCATE(Point** item) noexcept {
    delete *item;
    *item = nullptr;
}

/// Writes point NUMBER of SLOT to RESULT, read on first request; with a null number reads every point of
/// KIND and writes the last. Null when there is none.
QVX_GEO_API void QDB_GEO_DATA_mp_QDB_GEO_GET_GPT(Point** result, const int* slot, const int* kind,
                                                 const int* number) noexcept {
    *result = nullptr;
    exports::guarded([&] {
        *result = QDB_GEO_GET_GPT(*slot, *kind, optional_argument(number)).get();
        return 0;
    });
}

/// The same by a key of LENGTH (1 to 3) values.
QVX_GEO_API void QDB_GEO_DATA_mp_QDB_GEO_GET_GPT_ITEM(Point** result, const int* key, const int* length) noexcept {
    *result = nullptr;
    exports::guarded([&] {
        *result = QDB_GEO_GET_GPT_ITEM(std::span(key, static_cast<std::size_t>(std::max(*length, 0)))).get();
        return 0;
    });
}

/// Fills ITEM from its records: 0, or 128 when it has no main record or the read failed.
QVX_GEO_API int QDB_GEO_DATA_mp_READ_GPT(Point* item) noexcept {
    return exports::guarded([&] { return to_int(READ_GPT(*item)); });
}
