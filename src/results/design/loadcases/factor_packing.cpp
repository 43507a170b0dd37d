// Packing two factors into one word and back, in single precision.

#include "qvx/d/factor_packing.h"

#include <cmath>

namespace qvx::d {

// Packs two factors into one float, the first rounded to thousandths and the second at a
// ten-thousandth of its size: 1.35 and 1.0 become 1.3501. The second must stay below 5 in size, or
// splitting rounds it into the first.
void INIT_QDB_LFPSI_COMB(float a, float b, float& v) {
    v = static_cast<float>(std::lround(1000.0f * a)) * 0.001f + 0.0001f * b;
}

void INIT_QDB_LFPSI_SPLIT(float& a, float& b, float v) {
    constexpr float smallest = 0.01f;
    float first = static_cast<float>(std::lround(1000.0f * v)) * 0.001f;
    // A remainder of 0.0001 becomes 500, then about 1.0.
    float second = static_cast<float>(std::lround(5000000.0f * (v - first))) * 0.002f;
    if (std::fabs(first) < smallest) {
        first = 0;
    }
    if (std::fabs(second) < smallest) {
        second = 0;
    }
    a = first;
    b = second;
}

// A negative word stands for two factors not given and is never split.
FactorPair unpack_factors(float v) {
    if (v < 0) {
        return {factor_not_given, factor_not_given};
    }
    FactorPair pair;
    INIT_QDB_LFPSI_SPLIT(pair.first, pair.second, v);
    return pair;
}

}  // namespace qvx::d
