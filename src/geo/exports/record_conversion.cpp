// The exported record conversion of the geometry storage.

#include "qvx/geo/storage/record_conversion.h"

#include <algorithm>
#include <cstddef>
#include <span>

#include "exports/forward.h"

/// RECORD holds CAPACITY words; LENGTH is the record's length in words, in and out.
QVX_GEO_API void QDB_GEO_DATA_CONVERT(const int* kind, int* record, const int* capacity, int* length) noexcept {
    const auto words = static_cast<std::size_t>(std::max(*capacity, 0));
    qvx::geo::QDB_GEO_DATA_CONVERT(*kind, std::span(record, words), *capacity, *length);
}
