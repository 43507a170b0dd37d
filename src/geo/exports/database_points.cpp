// The exported routines of the database points: placement, properties and text, the nearest point.

#include "qvx/geo/evaluation/database_points.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <span>

#include "exports/forward.h"

using namespace qvx::geo;
using exports::count_of;
using exports::descriptor_of;

/// The coordinates (and, unless AXES is null, the nine values of the local axes) of the point the
/// descriptor of LENGTH entries names: 0, or 128 with coordinates of -1e30 when it does not exist.
QVX_GEO_API int QDB_GEO_0_mp_QDB_GEO_GPT1(const int* descriptor, const int* length, float* coordinates,
                                          float* axes) noexcept {
    return exports::guarded([&] {
        PointPlacement placement;
        const int code = QDB_GEO_GPT1(descriptor_of(descriptor, length), placement);
        store3(placement.coordinates, coordinates);
        if (code == 0 && axes) {
            for (std::size_t axis = 0; axis < placement.axes.size(); ++axis) {
                store3(placement.axes[axis], axes + 3 * axis);
            }
        }
        return code;
    });
}

/// The property codes (4), property blocks (4 x 5: the attribute word, +x, +y, -x, -y), an integer always set to 0, the
/// text record's integer and its text (TEXT_LENGTH characters, blank-padded beyond the record's 68) of the
/// point; each output may be null. 0, or 128 when the point does not exist or its records cannot be read, with
/// nothing written. Without a text record the integer and the text stay as they were.
QVX_GEO_API int QDB_GEO_0_mp_QDB_GEO_GPT_PROPERTIES1(const int* descriptor, const int* length, int* codes,
                                                     float* blocks, int* zero, int* value, char* text,
                                                     int text_length) noexcept {
    return exports::guarded([&] {
        const bool wants_text = zero || value || text;
        PointProperties properties;
        const int code = QDB_GEO_GPT_PROPERTIES1(descriptor_of(descriptor, length), wants_text, properties);
        if (code != 0) {
            return code;
        }
        if (codes) {
            std::copy(properties.codes.begin(), properties.codes.end(), codes);
        }
        for (std::size_t block = 0; blocks && block < properties.blocks.size(); ++block) {
            const PointDimensions& found = properties.blocks[block];
            float* target = blocks + 5 * block;
            target[0] = std::bit_cast<float>(found.attribute);  // the attribute word as the item holds it
            target[1] = found.u_max;
            target[2] = found.v_max;
            target[3] = found.u_min;
            target[4] = found.v_min;
        }
        if (properties.text) {
            exports::store_optional(value, properties.text->value);
            if (text && text_length > 1) {
                copy_text(properties.text->text, text, count_of(text_length));
            }
        }
        exports::store_optional(zero, 0);
        return code;
    });
}

/// The number of the point of SLOT nearest to COORDINATES within TOLERANCE (0 for none) into NUMBER, and,
/// unless DISTANCE is null, its distance. Without a TOLERANCE only a point at COORDINATES is taken. Always 0.
QVX_GEO_API int QDB_GEO_0_mp_QDB_GEO_FIND_GPT1(const int* slot, const float* coordinates, const float* tolerance,
                                               int* number, float* distance) noexcept {
    *number = 0;
    exports::guarded([&] {
        const NearestPointNumber nearest =
            QDB_GEO_FIND_GPT1(*slot, load3(coordinates), exports::given_tolerance(tolerance));
        *number = nearest.number;
        exports::store_optional(distance, nearest.distance);
        return 0;
    });
    return 0;
}

/// The same with the point item itself (null for none) in place of its number. The item stays its slot's.
QVX_GEO_API int QDB_GEO_0_mp_QDB_GEO_FIND_GPT2(const int* slot, const float* coordinates, const float* tolerance,
                                               Point** point, float* distance) noexcept {
    *point = nullptr;
    exports::guarded([&] {
        const NearestPoint nearest = QDB_GEO_FIND_GPT2(*slot, load3(coordinates), exports::given_tolerance(tolerance));
        *point = nearest.point.get();
        exports::store_optional(distance, nearest.distance);
        return 0;
    });
    return 0;
}
