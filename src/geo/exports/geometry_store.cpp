// The exported routines of the geometry store's slots: set-up, release, the slot's address and axis
// convention, new numbers, the release of items and the octree dump. Each module routine has a flat twin
// (QDB_GEOG_) of the same arguments.

#include "qvx/geo/storage/geometry_store.h"

#include "exports/forward.h"
#include "qvx/geo/storage/octree_dump.h"
#include "qvx/geo/storage/release.h"

using namespace qvx::geo;
using exports::optional_argument;

namespace {

/// Runs a routine without result; an allocation failure inside it leaves what was done so far.
template <class Call>
void guarded_void(Call&& call) noexcept {
    exports::guarded([&] {
        call();
        return 0;
    });
}

using Release = void (*)(int, std::optional<int>, std::optional<int>);

void release(Release routine, const int* slot, const int* kind, const int* number) noexcept {
    guarded_void([&] { routine(*slot, optional_argument(kind), optional_argument(number)); });
}

}  // namespace

/// Empties slot INDEX, gives it an octree, and reads all its geometry when bit 0 of FLAG (null: 0) is set.
QVX_GEO_API void QDB_GEO_DATA_mp_QDB_GEO_DATA_INIT(const int* index, const int* flag) noexcept {
    guarded_void([&] { QDB_GEO_DATA_INIT(*index, optional_argument(flag).value_or(0)); });
}
QVX_GEO_API void QDB_GEOG_DATA_INIT(const int* index, const int* flag) noexcept {
    QDB_GEO_DATA_mp_QDB_GEO_DATA_INIT(index, flag);
}

/// Empties slot INDEX, or every slot for a null or negative index.
QVX_GEO_API void QDB_GEO_DATA_mp_QDB_GEO_DATA_FREE(const int* index) noexcept {
    guarded_void([&] { QDB_GEO_DATA_FREE(optional_argument(index)); });
}
QVX_GEO_API void QDB_GEOG_DATA_FREE(const int* index) noexcept {
    QDB_GEO_DATA_mp_QDB_GEO_DATA_FREE(index);
}

/// Writes the address of slot INDEX (null: the current database's) to RESULT; null outside 0..99. The slot
/// starts with its axis convention, three axis numbers, three system words and state word, 32 bits each.
QVX_GEO_API void QDB_GEO_DATA_mp_QDB_GEO_DATA_GET_QDB(Slot** result, const int* index) noexcept {
    *result = QDB_GEO_DATA_GET_QDB(optional_argument(index));
}

/// The axis convention of slot INDEX (null: the current database's); 3 outside 0..99.
QVX_GEO_API int QDB_GEO_DATA_mp_QDB_GEO_DATA_GET_IACHS(const int* index) noexcept {
    return QDB_GEO_DATA_GET_IACHS(optional_argument(index));
}

/// A free number for a new record of KIND in database INDEX.
QVX_GEO_API int QDB_GEO_DATA_mp_QDB_GEO_NEW_KWL(const int* index, const int* kind) noexcept {
    return QDB_GEO_NEW_KWL(*index, *kind);
}

/// Releases point NUMBER of slot SLOT, or all (null number); KIND is not used.
QVX_GEO_API void QDB_GEO_DATA_mp_QDB_GEO_FREE_GPT(const int* slot, const int* kind, const int* number) noexcept {
    release(QDB_GEO_FREE_GPT, slot, kind, number);
}
QVX_GEO_API void QDB_GEOG_FREE_GPT(const int* slot, const int* kind, const int* number) noexcept {
    release(QDB_GEO_FREE_GPT, slot, kind, number);
}

/// Releases line NUMBER (null: all) of KIND 31 or 3 (null: both).
QVX_GEO_API void QDB_GEO_DATA_mp_QDB_GEO_FREE_GLN(const int* slot, const int* kind, const int* number) noexcept {
    release(QDB_GEO_FREE_GLN, slot, kind, number);
}
QVX_GEO_API void QDB_GEOG_FREE_GLN(const int* slot, const int* kind, const int* number) noexcept {
    release(QDB_GEO_FREE_GLN, slot, kind, number);
}

/// Releases area NUMBER (null: all) of KIND 32 or 5 (null: both).
QVX_GEO_API void QDB_GEO_DATA_mp_QDB_GEO_FREE_GAR(const int* slot, const int* kind, const int* number) noexcept {
    release(QDB_GEO_FREE_GAR, slot, kind, number);
}
QVX_GEO_API void QDB_GEOG_FREE_GAR(const int* slot, const int* kind, const int* number) noexcept {
    release(QDB_GEO_FREE_GAR, slot, kind, number);
}

/// Releases the volumes of KIND and NUMBER (null: any).
QVX_GEO_API void QDB_GEO_DATA_mp_QDB_GEO_FREE_GVO(const int* slot, const int* kind, const int* number) noexcept {
    release(QDB_GEO_FREE_GVO, slot, kind, number);
}
QVX_GEO_API void QDB_GEOG_FREE_GVO(const int* slot, const int* kind, const int* number) noexcept {
    release(QDB_GEO_FREE_GVO, slot, kind, number);
}

/// Prints the octree of slot SLOT at LEVEL within SPHERE (radius, centre x, y, z).
QVX_GEO_API void QDB_GEO_OCT_DUMP(const int* slot, const int* level, const float* sphere) noexcept {
    guarded_void([&] { qvx::geo::QDB_GEO_OCT_DUMP(*slot, *level, {sphere[0], {sphere[1], sphere[2], sphere[3]}}); });
}
