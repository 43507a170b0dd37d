#pragma once

#include <algorithm>
#include <functional>
#include <vector>

namespace qvx::h::testing {

// The ratio of the median time of `large` to that of `small`, run alternately for `rounds` rounds so that both
// see the same machine; each callable answers the seconds its own timed part took.
inline double medianTimeRatio(const std::function<double()>& large, const std::function<double()>& small,
                              int rounds = 7) {
    std::vector<double> largeTimes;
    std::vector<double> smallTimes;
    for (int round = 0; round < rounds; ++round) {
        largeTimes.push_back(large());
        smallTimes.push_back(small());
    }
    const auto median = [](std::vector<double>& times) {
        std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
        return times[times.size() / 2];
    };
    return median(largeTimes) / median(smallTimes);
}

}  // namespace qvx::h::testing
