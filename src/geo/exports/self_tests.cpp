// The exported entry of the developer tests of the geometry routines.

#include "qvx/geo/builders/self_tests.h"

#include "exports/forward.h"

QVX_GEO_API void QDB_GEO_TEST() noexcept {
    qvx::geo::exports::guarded([] {
        qvx::geo::QDB_GEO_TEST();
        return 0;
    });
}
