// The flat entry point of the crossing of two lines near a point.

#include <array>
#include <cmath>

#include "qvx/geo/evaluation/flat_entry_points.h"
#include "qvx/geo/evaluation/line_intersection.h"
#include "qvx/geo/evaluation/perpendicular_foot.h"
#include "qvx/geo/storage/line_reading.h"

namespace qvx::geo {

namespace {

/// The share of the shorter domain that a meeting may miss by.
constexpr float meeting_share = 0.01f;
/// The share of that tolerance above which a meeting is only near.
constexpr float near_share = 0.01f;
/// Intersection codes from here on report an approximate meeting.
constexpr int approximate_codes = 64;

LineHandle line_numbered(int number) {
    const int descriptor[] = {number};
    return QDB_GEO_GET_GLN_ITEM(descriptor);
}

/// The option word of the intersection: the first control word without bits 64 and 128, with the
/// start-value mode, and without the station handling when the control word asks for clamping.
Options crossing_options(int control) {
    int word = (control & ~(64 | 128)) | Options::start_value_mode;
    if ((control & Options::unclamped) != 0) {
        word &= ~3;
    }
    return Options(word);
}

float domain_span(const Line& line) {
    return static_cast<float>(std::abs(line.smax - line.smin));
}

}  // namespace

int QVX_FLIB_GAXSCT(int number1, int control1, int number2, int control2, const Vec3f& point, float& station1,
                    float& station2) {
    if (number1 < 0 || number2 < 0 || control1 > 255 || control2 >= 256) {
        return flat_status::invalid;
    }
    const LineHandle line1 = line_numbered(number1);
    const LineHandle line2 = line_numbered(number2);
    if (!line1 || !line2) {
        return flat_status::failed;
    }
    float s1 = 0;
    float s2 = 0;
    if (QDB_GEO_GAXLOT2(line1.get(), Options(control1), point, s1) > 127 ||
        QDB_GEO_GAXLOT2(line2.get(), Options(control2), point, s2) > 127) {
        return flat_status::failed;
    }
    const float tolerance = meeting_share * std::min(domain_span(*line1), domain_span(*line2));
    std::array<IntersectionRowf, 1> rows{};
    rows[0].s1 = s1;
    rows[0].s2 = s2;
    int count = 0;
    const int code = QDB_GEO_GAXSCT2(line1.get(), line2.get(), crossing_options(control1), rows, count, tolerance);
    if (count < 1 || !(rows[0].distance < tolerance)) {
        return flat_status::failed;
    }
    station1 = rows[0].s1;
    station2 = rows[0].s2;
    if (rows[0].distance > near_share * tolerance) {
        return flat_status::remark;
    }
    if (code < approximate_codes) {
        return flat_status::done;
    }
    return code < eval_code::failed ? flat_status::remark : flat_status::failed;
}

}  // namespace qvx::geo
