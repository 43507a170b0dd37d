// The stored values of an area item in single precision.

#include "qvx/geo/evaluation/area_item_queries.h"

#include <algorithm>
#include <limits>

#include "qvx/geo/storage/area_item.h"

namespace qvx::geo {

namespace {

// Hands out an area's stored parameters, axes, origin and box as flat float arrays. The queries
// share no state, and box corners are formed in double before narrowing, so each is rounded to
// float once.
float narrow(double value) {
    return static_cast<float>(value);
}

}  // namespace

std::array<float, 4> GAR_BDPAR(const Area& area) {
    std::array<float, 4> domain{};
    // Parameter 0 is skipped and missing ones stay zero: three stored values fill only slots 0 and
    // 1.
    for (std::size_t index = 1; index <= domain.size() && index < area.parameters.size(); ++index) {
        domain[index - 1] = narrow(area.parameters[index]);
    }
    return domain;
}

std::array<float, 9> GAR_TA(const Area& area) {
    std::array<float, 9> axes{};
    for (std::size_t axis = 0; axis < 3; ++axis) {
        store3(convert<float>(area.axes[axis]), &axes[3 * axis]);
    }
    return axes;
}

std::array<float, 3> GAR_X0(const Area& area) {
    std::array<float, 3> origin{};
    store3(convert<float>(area.origin), origin.data());
    return origin;
}

std::array<float, 6> GAR_CBOX(const Area& area) {
    std::array<float, 6> box{};
    store3(convert<float>(area.box.centre), box.data());
    store3(convert<float>(area.box.half_extents), box.data() + 3);
    return box;
}

std::array<float, 6> GAR_EBOX(const Area& area) {
    std::array<float, 6> box{};
    // Lower corner first, then upper: centre 5 with half extent 2 gives 3 and 7.
    store3(convert<float>(area.box.centre - area.box.half_extents), box.data());
    store3(convert<float>(area.box.centre + area.box.half_extents), box.data() + 3);
    return box;
}

std::array<float, 4> GAR_SBOX(const Area& area) {
    const Vec3& half = area.box.half_extents;
    double largest = -std::numeric_limits<double>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        // The argument order matters for NaN: the comparison fails and `largest` is kept, so three
        // NaN extents leave minus infinity.
        largest = std::max(largest, half[axis]);
    }
    const Vec3f centre = convert<float>(area.box.centre);
    // Size precedes centre here: half extents 1, 2, 3 put 3 first.
    return {narrow(largest), centre.x, centre.y, centre.z};
}

}  // namespace qvx::geo
