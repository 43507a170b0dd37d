// The exported routines of structural lines and areas: their origins, matching and the subdivision of
// structural lines. Each module routine takes an array with its extent; its flat twin (QDB_GEOG_) takes
// the capacity in the count, which it overwrites with the number written.

#include <algorithm>
#include <span>
#include <vector>

#include "exports/forward.h"
#include "qvx/geo/storage/line_subdivision.h"
#include "qvx/geo/storage/structural_origins.h"

using namespace qvx::geo;
using exports::optional_argument;

namespace {

/// A piece of a chain as the exported chain order takes it.
struct ExportedPiece {
    int sense;
    int pt[2];
    float sta[2];
    Line* line;
};

std::span<std::int32_t> array_of(int* values, int extent) {
    return values ? std::span(values, static_cast<std::size_t>(std::max(extent, 0))) : std::span<std::int32_t>();
}

std::optional<std::span<int>> optional_array(int* values, const int* extent, int more = 0) {
    if (!values || !extent) {
        return std::nullopt;
    }
    return std::span(values, static_cast<std::size_t>(std::max(*extent + more, 0)));
}

}  // namespace

/// Copies the origins of structural line NUMBER of SLOT (null: the current database's; a null number
/// fetches every line and takes the last) into ORIGINS of EXTENT values and writes their number to COUNT.
QVX_GEO_API void QDB_GEO_DATA_mp_QDB_GEO_SLN_ORIGINS(const int* slot, const int* number, int* origins,
                                                     const int* extent, int* count) noexcept {
    *count = 0;
    exports::guarded([&] {
        *count = QDB_GEO_SLN_ORIGINS(optional_argument(slot), optional_argument(number), array_of(origins, *extent));
        return 0;
    });
}

/// The same with the capacity of ORIGINS in COUNT (negative: 0).
QVX_GEO_API void QDB_GEOG_SLN_ORIGINS(const int* slot, const int* number, int* origins, int* count) noexcept {
    const int capacity = *count;
    QDB_GEO_DATA_mp_QDB_GEO_SLN_ORIGINS(slot, number, origins, &capacity, count);
}

/// Copies the origins of structural area NUMBER of SLOT into ORIGINS of EXTENT values; COUNT as above.
QVX_GEO_API void QDB_GEO_DATA_mp_QDB_GEO_SAR_ORIGINS(const int* slot, const int* number, int* origins,
                                                     const int* extent, int* count) noexcept {
    *count = 0;
    exports::guarded([&] {
        *count = QDB_GEO_SAR_ORIGINS(*slot, *number, array_of(origins, *extent));
        return 0;
    });
}

/// The same with the capacity of ORIGINS in COUNT (negative: 0).
QVX_GEO_API void QDB_GEOG_SAR_ORIGINS(const int* slot, const int* number, int* origins, int* count) noexcept {
    const int capacity = *count;
    QDB_GEO_DATA_mp_QDB_GEO_SAR_ORIGINS(slot, number, origins, &capacity, count);
}

/// -1 when CANDIDATE is structural line NUMBER of SLOT (null: the current database's), one of its origins
/// or an item on its reference chain; else 0.
QVX_GEO_API int QDB_GEO_DATA_mp_QDB_GEO_SLN_MATCH(const int* slot, const int* number, const int* candidate) noexcept {
    bool matches = *number == *candidate;
    exports::guarded([&] {
        matches = QDB_GEO_SLN_MATCH(optional_argument(slot), *number, *candidate);
        return 0;
    });
    return exports::logical(matches);
}

/// The same for structural area NUMBER.
QVX_GEO_API int QDB_GEO_DATA_mp_QDB_GEO_SAR_MATCH(const int* slot, const int* number, const int* candidate) noexcept {
    bool matches = *number == *candidate;
    exports::guarded([&] {
        matches = QDB_GEO_SAR_MATCH(*slot, *number, *candidate);
        return 0;
    });
    return exports::logical(matches);
}

/// Writes six words of section NUMBER of database INDEX to RESULT; zeros also where they cannot be read,
/// which the state word of slot INDEX then holds (4).
QVX_GEO_API void QDB_GEO_DATA_mp_QDB_GEO_GET_SECT(const int* index, const int* number, int* result) noexcept {
    std::fill_n(result, 6, 0);
    exports::guarded([&] {
        const auto words = QDB_GEO_GET_SECT(*index, *number);
        std::copy(words.begin(), words.end(), result);
        return 0;
    });
}

/// Builds the subdivision map of SLOT anew.
QVX_GEO_API void QDB_GEO_DATA_mp_QDB_GEO_SLN_SUBDIV_INIT(const int* slot) noexcept {
    exports::guarded([&] {
        QDB_GEO_SLN_SUBDIV_INIT(*slot);
        return 0;
    });
}

/// The chain of ORIGIN in SLOT into LINES, POINTS (one more than the pieces) and SENSES, of the extents
/// given, each null when not wanted; writes the count to COUNT.
QVX_GEO_API void QDB_GEO_DATA_mp_QDB_GEO_SLN_SUBDIV(const int* slot, const int* origin, int* count, int* lines,
                                                    const int* lines_extent, int* points, const int* points_extent,
                                                    int* senses, const int* senses_extent) noexcept {
    *count = 0;
    exports::guarded([&] {
        const ChainLists lists{optional_array(lines, lines_extent), optional_array(points, points_extent),
                               optional_array(senses, senses_extent)};
        *count = QDB_GEO_SLN_SUBDIV(*slot, *origin, lists);
        return 0;
    });
}

/// The same with room for COUNT pieces (negative: 0) in LINES and SENSES, and COUNT + 1 points.
QVX_GEO_API void QDB_GEOG_SLN_SUBDIV(const int* slot, const int* origin, int* count, int* lines, int* points,
                                     int* senses) noexcept {
    const int capacity = std::max(*count, 0);
    const int point_capacity = capacity + 1;
    QDB_GEO_DATA_mp_QDB_GEO_SLN_SUBDIV(slot, origin, count, lines, &capacity, points, &point_capacity, senses,
                                       &capacity);
}

/// Piece INDEX (from 1) of the chain of ORIGIN: its line, two points and, when SENSE is not null, its sense.
QVX_GEO_API void QDB_GEO_DATA_mp_QDB_GEO_SLN_SUBDIV_ITEM(const int* slot, const int* origin, const int* index,
                                                         int* line, int* points, int* sense) noexcept {
    SubdivisionItem item;
    exports::guarded([&] {
        item = QDB_GEO_SLN_SUBDIV_ITEM(*slot, *origin, *index);
        return 0;
    });
    *line = item.line;
    points[0] = item.points[0];
    points[1] = item.points[1];
    exports::store_optional(sense, item.sense);
}

/// Puts pieces FIRST to LAST (from 1) of LIST into chain order; nothing when LAST is below FIRST.
QVX_GEO_API void QDB_GEO_DATA_mp_SORT_ADJ(ExportedPiece* list, const int* first, const int* last) noexcept {
    if (*last < *first || *first < 1) {
        return;
    }
    const std::span exported(list + (*first - 1), static_cast<std::size_t>(*last - *first + 1));
    exports::guarded([&] {
        std::vector<SubdivisionEntry> pieces;
        for (const ExportedPiece& piece : exported) {
            SubdivisionEntry entry;
            entry.sense = piece.sense;
            entry.pt = {piece.pt[0], piece.pt[1]};
            entry.sta = {piece.sta[0], piece.sta[1]};
            if (piece.line) {
                entry.nr = piece.line->nr;
                entry.line = piece.line->shared_from_this();
            }
            pieces.push_back(std::move(entry));
        }
        SORT_ADJ(pieces);
        for (std::size_t index = 0; index < pieces.size(); ++index) {
            const SubdivisionEntry& piece = pieces[index];
            exported[index] = {piece.sense, {piece.pt[0], piece.pt[1]}, {piece.sta[0], piece.sta[1]}, piece.line.get()};
        }
        return 0;
    });
}

/// The smallest origin above ORIGIN with pieces in SLOT's map; 0 when there is none.
QVX_GEO_API int QDB_GEO_DATA_mp_QDB_GEO_SLN_OMAP_NEXT(const int* slot, const int* origin) noexcept {
    int next = 0;
    exports::guarded([&] {
        next = QDB_GEO_SLN_OMAP_NEXT(*slot, *origin);
        return 0;
    });
    return next;
}
