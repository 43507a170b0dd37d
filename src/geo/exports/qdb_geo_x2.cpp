// The exported routines of the kernel module QDB_GEO_X2: 4 x 4 transformation matrices. A matrix is sixteen
// reals row by row, multiplying the column (x, y, z, 1).

#include <algorithm>

#include "exports/forward.h"
#include "qvx/geo/numeric/transforms.h"

using namespace qvx::geo;
using namespace qvx::geo::exports;

namespace {

Transform load_transform(const double* values) {
    Transform matrix;
    std::copy(values, values + matrix.size(), matrix.begin());
    return matrix;
}

void store_transform(const Transform& matrix, double* values) {
    std::copy(matrix.begin(), matrix.end(), values);
}

}  // namespace

QVX_GEO_API void QDB_GEO_X2_mp_QDB_GEO_CREATE_TRANSLATION(double* matrix, const double* offset) noexcept {
    store_transform(QDB_GEO_CREATE_TRANSLATION(load3(offset)), matrix);
}

/// The centre may be null.
QVX_GEO_API void QDB_GEO_X2_mp_QDB_GEO_CREATE_SCALING(double* matrix, const double* factors,
                                                      const double* centre) noexcept {
    store_transform(QDB_GEO_CREATE_SCALING(load3(factors), optional_vector(centre)), matrix);
}

/// Transforms the point in place and answers the weight it was divided by.
QVX_GEO_API double QDB_GEO_X2_mp_QDB_GEO_TRANS_3DPOINT(const double* matrix, double* point) noexcept {
    const TransformedPoint mapped = QDB_GEO_TRANS_3DPOINT(load_transform(matrix), load3(point));
    store3(mapped.point, point);
    return mapped.weight;
}

QVX_GEO_API void QDB_GEO_X2_mp_QDB_GEO_TRANS_3DVECTOR(const double* matrix, double* vector) noexcept {
    store3(QDB_GEO_TRANS_3DVECTOR(load_transform(matrix), load3(vector)), vector);
}

/// Six reals: a point, then a vector.
QVX_GEO_API void QDB_GEO_X2_mp_QDB_GEO_TRANS_3DBBOX(const double* matrix, double* record) noexcept {
    const PointWithVector mapped = QDB_GEO_TRANS_3DBBOX(load_transform(matrix), {load3(record), load3(record + 3)});
    store3(mapped.point, record);
    store3(mapped.vector, record + 3);
}
