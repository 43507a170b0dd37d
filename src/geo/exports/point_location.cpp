// The C face of point location in elements. Points and corners are (x, y, z) triples, corner after corner.

#include "qvx/geo/spatial/point_location.h"

#include <algorithm>
#include <array>
#include <span>

#include "exports/forward.h"

using namespace qvx::geo;

namespace {

template <class Real, std::size_t count>
std::array<Vector3<Real>, count> load_corners(const Real* corners) {
    std::array<Vector3<Real>, count> loaded;
    for (std::size_t k = 0; k < count; ++k) {
        loaded[k] = load3(corners + 3 * k);
    }
    return loaded;
}

}  // namespace

/// `npt[0]` 0 prepares the quadrilateral of the four columns (w, x, y, z) at `pts`; ±n maps n columns and
/// writes their flags to `npt[1..n]`.
QVX_GEO_API void CQHIDD(int* npt, float* pts) noexcept {
    const std::size_t points = npt[0] == 0 ? 4 : mapped_point_count(npt[0]);
    const std::size_t flags = npt[0] == 0 ? 1 : points + 1;
    static_assert(sizeof(PointColumn) == 4 * sizeof(float));
    CQHIDD(std::span(npt, flags), std::span(reinterpret_cast<PointColumn*>(pts), points));
}

// A missing tolerance counts as 0, which no iteration converges within.

/// Writes (xi, eta, distance) to `local` and N1..N4 to `weights`; answers the status bits.
QVX_GEO_API int DCQHIDD4(const double* point, const double* corners, const double* tolerance, double* local,
                         double* weights) noexcept {
    const QuadLocation location =
        DCQHIDD4(load3(point), load_corners<double, 4>(corners), exports::given_tolerance(tolerance));
    local[0] = location.xi;
    local[1] = location.eta;
    local[2] = location.distance;
    std::copy(location.weights.begin(), location.weights.end(), weights);
    return location.status;
}

/// Writes the four volume coordinates; answers 1 inside, 0 outside, -1 for a tetrahedron of no volume.
QVX_GEO_API int CBHIDD4(const float* point, const float* corners, const float* tolerance, float* coordinates) noexcept {
    const TetrahedronLocation location =
        CBHIDD4(load3(point), load_corners<float, 4>(corners), exports::given_tolerance(tolerance));
    std::copy(location.coordinates.begin(), location.coordinates.end(), coordinates);
    return location.result;
}

/// Writes (xi, eta, zeta) and N1..N8; answers 1 inside, 0 outside, -1 when not located.
QVX_GEO_API int CBHIDD8(const float* point, const float* corners, const float* tolerance, float* local,
                        float* weights) noexcept {
    const BrickLocation location =
        CBHIDD8(load3(point), load_corners<float, 8>(corners), exports::given_tolerance(tolerance));
    store3(location.local, local);
    std::copy(location.weights.begin(), location.weights.end(), weights);
    return location.result;
}
