// The factors of notional lanes by their order and the loaded length, and the track gauge of the design code's
// country.

#include <algorithm>
#include <array>
#include <cmath>

#include "qvx/d/design_code.h"
#include "qvx/d/train_catalogue.h"
#include "qvx/d/train_lanes.h"

namespace qvx::d {
namespace {

constexpr int hong_kong = 852;

/// BS 5400 HA loading: the factor of the first lane, which falls with the lane width on short spans.
float bs_beta(float L, float lane_width) {
    if (L < 20) {
        return std::min(1.0f, 0.274f * lane_width);
    }
    if (L < 40) {
        return 0.0137f * ((40 - L) * lane_width + 3.65f * (L - 20));
    }
    return 1.0f;
}

float bs_factor(int lane, int count, float L, float lane_width) {
    constexpr int many_lanes = 6;
    if (INQUIRE_QDB_DC_CNTRY() == hong_kong) {
        if (count < many_lanes) {
            return lane == 2 ? 0.6f : lane > 2 ? 0.4f : 1.0f;
        }
        return lane >= 3 ? 0.6f : 1.0f;
    }
    const float beta = bs_beta(L, lane_width);
    if (lane == 2 && count < many_lanes) {
        if (L > 112) {
            return 0.67f;
        }
        return L > 50 ? 7.1f / std::sqrt(L) : beta;
    }
    if (lane == 3) {
        return 0.6f;
    }
    return lane > 3 ? 0.6f * beta : beta;
}

float aashto_factor(int count) {
    if (count == 1) {
        return 1.2f;
    }
    if (count == 3) {
        return 0.85f;
    }
    return count > 3 ? 0.65f : 1.0f;
}

float canadian_factor(int lane) {
    constexpr std::array<float, 6> by_lane{1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.55f};
    return by_lane[static_cast<std::size_t>(std::clamp(lane, 1, 6) - 1)];
}

}  // namespace

float QDB_LFT_WIDTH_FACT(Word rule, int lane, int lane_count, float loaded_length, float lane_width) {
    const std::string code = word_chars(rule);
    if (code == "AASH") {
        return aashto_factor(lane_count);
    }
    if (code == "AS  ") {
        return lane > 2 ? 0.4f : lane > 1 ? 0.8f : 1.0f;
    }
    if (code == "BS  ") {
        return bs_factor(lane, lane_count, loaded_length, lane_width);
    }
    if (code == "CAN ") {
        return canadian_factor(lane);
    }
    return 1.0f;
}

float QDB_LFT_TRACK_WIDTH() {
    return track_gauge(INQUIRE_QDB_DC_CNTRY());
}

}  // namespace qvx::d
