// The exported record conversion of the geometry storage.

#include "qvx/geo/storage/record_conversion.h"

#include <span>

#include "exports/forward.h"

/// RECORD holds CAPACITY words; LENGTH is the record's length in words, in and out.
QVX_GEO_API void QDB_GEO_DATA_CONVERT(const int* kind, int* record, const int* capacity, int* length) noexcept {
    qvx::geo::QDB_GEO_DATA_CONVERT(*kind, std::span(record, qvx::geo::exports::count_of(*capacity)), *capacity,
                                   *length);
}
