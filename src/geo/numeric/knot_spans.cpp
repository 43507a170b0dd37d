#include "qvx/geo/numeric/knot_spans.h"

#include <algorithm>
#include <cstddef>

#include "qvx/geo/numeric/vector.h"

namespace qvx::geo {

int QDB_GEO_IS_IN_SPAN(double u, std::span<const double> knots, int last, int first) {
    const int count = static_cast<int>(knots.size());
    // Indices outside the knots given would read the caller's memory before or after them.
    if (first < 1 || last > count || count == 0) {
        return 1;
    }
    auto knot = [&](int index) { return knots[static_cast<std::size_t>(index - 1)]; };
    // The first index of the closing run of equal knots, and the opening run's last index.
    int closing = last;
    while (closing > 1 && knot(closing - 1) == knot(closing)) {
        --closing;
    }
    const double last_interior = knot(closing > 1 ? closing - 1 : 1);
    int low = first;
    while (low + 1 <= count && knot(low) == knot(low + 1)) {
        ++low;
    }
    const double first_interior = knot(low < count ? low + 1 : count);
    // Knots repeating the domain's start bound spans of no length: u before the next knot lies in the span
    // after them.
    if (u < first_interior) {
        return low - first + 1;
    }
    if (u > last_interior) {
        return closing - first;
    }
    int high = closing;
    int bound = closing - 1;
    while (low < bound) {
        int middle = (low + high) / 2;
        if (u < knot(middle)) {
            while (middle > 1 && knot(middle - 1) == knot(middle)) {
                --middle;
            }
            bound = middle - 1;
            high = middle;
        } else {
            while (middle + 1 <= count && knot(middle + 1) == knot(middle)) {
                ++middle;
            }
            low = middle;
        }
    }
    return low - first + 1;
}

bool knots_in_order(std::span<const double> knots) {
    return all_finite(knots) && std::ranges::is_sorted(knots);
}

}  // namespace qvx::geo
