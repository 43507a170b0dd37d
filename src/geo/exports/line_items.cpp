// The exported routines of the line items: making, clearing, freeing and linking items, reading them
// from their database, printing and writing them back.
//
// A line from a getter that keeps items stays its slot's: the caller must not free it. A line made by the
// allocation, or read without keeping, belongs to the caller, who frees it with the deallocation.

#include <algorithm>
#include <span>

#include "exports/forward.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/geo/storage/line_item.h"
#include "qvx/geo/storage/line_reading.h"
#include "qvx/geo/storage/line_writing.h"

using namespace qvx::geo;
using exports::optional_argument;

namespace {

/// The item for a caller who owns it: it lives until the caller frees it.
Line* handed_over(const LineHandle& line) {
    if (line) {
        line->exported_hold = line;
    }
    return line.get();
}

}  // namespace

/// Makes an undefined line of SLOT, KIND and NUMBER, in no table, and writes it to ITEM (null without
/// memory); answers it.
QVX_GEO_API Line* QDB_GEO_DATA_mp_QDB_GEO_GLN_ALLOCATE(Line** item, const int* slot, const int* kind,
                                                       const int* number) noexcept {
    *item = nullptr;
    exports::guarded([&] {
        *item = handed_over(QDB_GEO_GLN_ALLOCATE(*slot, *kind, *number));
        return 0;
    });
    return *item;
}

/// Releases the lists of ITEM and makes it undefined; nothing for null.
QVX_GEO_API void QDB_GEO_DATA_mp_QDB_GEO_GLN_CLEAR(Line* item) noexcept {
    if (item) {
        QDB_GEO_GLN_CLEAR(*item);
    }
}

/// Gives up the caller's line and clears ITEM; the line goes when nothing refers to it. Nothing for null.
QVX_GEO_API void QDB_GEO_DATA_mp_QDB_GEO_GLN_DEALLOCATE(Line** item) noexcept {
    if (*item) {
        LineHandle released = std::move((*item)->exported_hold);
        *item = nullptr;
    }
}

/// Makes TARGET a deep copy of SOURCE's geometry, of the end of its reference chain when bit 0 of FOLLOW
/// (null: 0) is set. Nothing when either is null.
QVX_GEO_API void QDB_GEO_CGAXC_mp_QDB_GEO_GLN_COPY(const Line* source, Line* target, const int* follow) noexcept {
    if (source && target) {
        exports::guarded([&] {
            QDB_GEO_GLN_COPY(*source, *target, (optional_argument(follow).value_or(0) & 1) != 0);
            return 0;
        });
    }
}

/// Makes ITEM refer to REFERENCE; nothing when either is null or the reference would close a cycle.
QVX_GEO_API void QDB_GEO_DATA_mp_QDB_GEO_GLN_CONNECT_REF(Line* item, Line* reference) noexcept {
    if (item && reference) {
        QDB_GEO_GLN_CONNECT_REF(*item, reference->shared_from_this());
    }
}

/// Stores the secondary axis ENTRY in ITEM's sorted list; answers its position from 1, or -1.
QVX_GEO_API int QDB_GEO_DATA_mp_QDB_GEO_GLN_ADD_SECONDARY_AXIS(Line* item, const SecondaryAxis* entry) noexcept {
    int position = -1;
    exports::guarded([&] {
        position = QDB_GEO_GLN_ADD_SECONDARY_AXIS(*item, *entry);
        return 0;
    });
    return position;
}

/// With STATUS: records a failure (4 or more) in the state word of ITEM's slot and answers -1; else 0.
/// Without: -1 when the state word holds a failure.
QVX_GEO_API int QDB_GEO_DATA_mp_ASSERT_QDB_STATE(const Line* item, const int* status) noexcept {
    std::optional<qvx::q::Status> given;
    if (status) {
        given = static_cast<qvx::q::Status>(*status);
    }
    return exports::logical(ASSERT_QDB_STATE(item->slot, given));
}

/// Writes line NUMBER of KIND (31 or 3) of SLOT (null: the current database's) to RESULT; with a null
/// number reads every line of the kind and writes the last. OPTIONS (null: -1) without bit 0 read a line
/// of the caller's own. Null when there is none.
QVX_GEO_API void QDB_GEO_DATA_mp_QDB_GEO_GET_GLN(Line** result, const int* slot, const int* kind, const int* number,
                                                 const int* options) noexcept {
    *result = nullptr;
    exports::guarded([&] {
        const int read_options = optional_argument(options).value_or(line_option::defaults);
        const LineHandle line =
            QDB_GEO_GET_GLN(optional_argument(slot), *kind, optional_argument(number), read_options);
        *result = (read_options & line_option::keep) != 0 ? line.get() : handed_over(line);
        return 0;
    });
}

/// The line named by DESCRIPTOR of LENGTH values: (number), (kind, number) or (slot, kind, number).
QVX_GEO_API void QDB_GEO_DATA_mp_QDB_GEO_GET_GLN_ITEM(Line** result, const int* descriptor,
                                                      const int* length) noexcept {
    *result = nullptr;
    exports::guarded([&] {
        *result = QDB_GEO_GET_GLN_ITEM(std::span(descriptor, static_cast<std::size_t>(std::max(*length, 0)))).get();
        return 0;
    });
}

/// Fills a new structural line ITEM from its records: 0, or 128.
QVX_GEO_API int QDB_GEO_DATA_mp_READ_GLN_31(Line* item) noexcept {
    return exports::guarded([&] { return to_int(READ_GLN_31(*item)); });
}

/// Fills a new axis ITEM from its records: 0, or 128.
QVX_GEO_API int QDB_GEO_DATA_mp_READ_GLN_03(Line* item) noexcept {
    return exports::guarded([&] { return to_int(READ_GLN_03(*item)); });
}

/// Prints ITEM to the line output; nothing for null.
QVX_GEO_API void QDB_GEO_DATA_mp_QDB_GEO_DUMP_GLN(const Line* item) noexcept {
    exports::guarded([&] {
        QDB_GEO_DUMP_GLN(item);
        return 0;
    });
}

/// Stores ITEM in its database: 0, or 128 for a null item and when it cannot be written.
QVX_GEO_API int QDB_GEO_DATA_mp_QDB_GEO_WRITE_GLN(const Line* item) noexcept {
    return item ? exports::guarded([&] { return to_int(QDB_GEO_WRITE_GLN(*item)); }) : to_int(GeoStatus::failed);
}
