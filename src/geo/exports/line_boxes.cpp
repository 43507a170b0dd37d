// The exported routine of the box of a line.

#include "qvx/geo/evaluation/line_boxes.h"

#include <array>
#include <optional>

#include "exports/forward.h"

using namespace qvx::geo;

/// The box of ITEM (centre, then half extents) between the two stations of WINDOW (null: its domain). The
/// box is left alone for a line without segments or a window of NaN.
QVX_GEO_API void QDB_GEO_0_mp_QDB_GEO_BBOX(const Line* item, float* box, const float* window) noexcept {
    exports::guarded([&] {
        std::optional<std::array<float, 2>> stations;
        if (window) {
            stations = std::array<float, 2>{window[0], window[1]};
        }
        if (const std::optional<ItemBoxf> found = QDB_GEO_BBOX(view_line(item), stations)) {
            store3(found->centre, box);
            store3(found->half_extents, box + 3);
        }
        return 0;
    });
}
