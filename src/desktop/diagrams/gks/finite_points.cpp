/*
 * Tests points for NaN and infinite coordinates and splits a line into its finite stretches, so
 * that callers can leave out a shape or draw the stretches apart.
 */
#include "gks/finite_points.h"

#include <algorithm>
#include <cmath>

namespace qvx::g::gks {

bool is_finite(const tagKoord2D& point) {
    return std::isfinite(point.x) && std::isfinite(point.y);
}

bool all_finite(const tagKoord2D* points, int count) {
    // A null pointer passes, and a negative count is taken as zero, so the range cannot run
    // backwards.
    return !points || std::all_of(points, points + std::max(count, 0), [](const auto& p) { return is_finite(p); });
}

std::vector<std::vector<tagKoord2D>> finite_runs(const tagKoord2D* points, int count) {
    std::vector<std::vector<tagKoord2D>> runs;
    bool continues = false;
    for (int at = 0; points && at < count; ++at) {
        if (!is_finite(points[at])) {
            continues = false;
            continue;
        }
        if (!continues) {
            runs.emplace_back();
        }
        runs.back().push_back(points[at]);
        continues = true;
    }
    return runs;
}

}  // namespace qvx::g::gks
