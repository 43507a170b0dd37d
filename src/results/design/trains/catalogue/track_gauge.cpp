// The track gauges of the countries whose railways do not run on standard gauge.

#include <algorithm>
#include <array>
#include <initializer_list>

#include "qvx/d/train_catalogue.h"

namespace qvx::d {
namespace {

constexpr float standard_gauge = 1.435f;

struct Gauge {
    float gauge;
    std::initializer_list<int> countries;
};
// Russian, Iberian and Indian gauge, by dialling code.
const std::array<Gauge, 3> broad_gauges{{
    {1.52f, {7, 358, 380}},
    {1.668f, {34, 351}},
    {1.676f, {54, 56, 91, 92}},
}};

}  // namespace

float track_gauge(int country) {
    for (const Gauge& broad : broad_gauges) {
        if (std::ranges::find(broad.countries, country) != broad.countries.end()) {
            return broad.gauge;
        }
    }
    return standard_gauge;
}

}  // namespace qvx::d
