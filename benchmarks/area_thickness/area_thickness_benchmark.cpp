// The thickness fit of a plane area with 64 thickness points of a cubic distribution, which the fit reaches
// only with all ten terms, against the same fit that reads the area's records and finds the samples'
// parameters again for each number of terms. Both start with an empty slot, so both read the area anew.

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "qvx/bench/side_by_side.h"
#include "qvx/geo/builders/area_thickness.h"
#include "qvx/geo/builders/record_entries.h"
#include "qvx/geo/evaluation/flat_entry_points.h"
#include "qvx/geo/numeric/linear_systems.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/geo/storage/record_layouts.h"
#include "qvx/q/databases.h"

namespace {

using namespace qvx::geo;
using qvx::q::Record;
using qvx::q::Word;

// Both fits must name the area that put_area stores, so this number is the second half of its
// database key as well as the argument of the fit and foot calls.
constexpr int area = 5;
// Points in each direction: 8 x 8 gives the 64 samples, well above the ten unknowns of the largest
// fit.
constexpr int grid = 8;

// The x³ and xy² terms are of third degree, so three, four or six terms can't reproduce it. At (3,
// 4) it gives 0.3 + 0.0027 + 0.0096 = 0.3123, at the far corner (10, 10) the largest sample, 0.6.
float thickness_at(float x, float y) {
    return 0.3F + 1e-4F * x * x * x + 2e-4F * x * y * y;
}

// Copies the bit pattern instead of converting the value: 1.0F becomes 1065353216, not 1. Word
// must be as wide as a float, here and in real, which undoes it.
Word bits(float value) {
    Word word;
    std::memcpy(&word, &value, sizeof word);
    return word;
}

float real(const Record& record, std::size_t word) {
    float value;
    std::memcpy(&value, &record[word], sizeof value);
    return value;
}

// Stores one main record followed by the samples, 10/7 apart from 0 to 10 in x and y. Word 0 holds
// 11, by which refit_per_degree picks them out; words 6 to 8 are the position, with z left at 0,
// and word 9 the thickness.
void put_area() {
    records::AreaMainRecord main{};
    main.identifier = 10;
    main.axes[0] = -1;
    main.axes[4] = 1;
    main.axes[8] = -1;
    std::vector<Record> records{records::record_of(main)};
    for (int i = 0; i < grid; ++i) {
        for (int j = 0; j < grid; ++j) {
            const float x = 10.0F * i / (grid - 1);
            const float y = 10.0F * j / (grid - 1);
            Record point(10, 0);
            point[0] = 11;
            point[1] = -1;
            point[6] = bits(x);
            point[7] = bits(y);
            point[9] = bits(thickness_at(x, y));
            records.push_back(point);
        }
    }
    qvx::q::databases().work().replace({32, area}, records);
}

/// The fit as it would run re-reading the records and the parameters for every number of terms.
float refit_per_degree(const Vec3f& at) {
    std::array<double, 10> c{};
    int terms = 1;
    for (const int n : {3, 4, 6, 10}) {
        std::vector<std::array<double, 11>> rows;
        double thickest = 0;
        // Position 0 is passed for the first read and 1 for all later ones; a return of 2 or more
        // ends the loop.
        for (int position = 0;; position = 1) {
            Record buffer(262, 0);
            int length = 262;
            if (QVX_FLIB_GCDGET(0, 32, area, buffer, length, position) >= 2) {
                break;
            }
            if (buffer[0] != 11) {
                continue;
            }
            float u = 0, v = 0, distance = 0;
            QVX_FLIB_GARLOT(area, {real(buffer, 6), real(buffer, 7), real(buffer, 8)}, u, v, distance);
            const double t = real(buffer, 9);
            // The ten terms stand in rising degree, so the first 3, 4, 6 or 10 columns form a
            // polynomial by themselves. The evaluation at the end must list them in the same
            // order. Column 10 is the thickness to be met.
            rows.push_back({1, u, v, u * v, u * u, v * v, u * u * u, u * u * v, u * v * v, v * v * v, t});
            thickest = std::max(thickest, t);
        }
        const std::size_t m = rows.size();
        // Stored column by column, with the thicknesses as the last column: for 64 samples and n =
        // 3 they start at index 192 of 256.
        std::vector<double> matrix(m * static_cast<std::size_t>(n + 1));
        for (std::size_t i = 0; i < m; ++i) {
            for (int j = 0; j < n; ++j) {
                matrix[i + m * static_cast<std::size_t>(j)] = rows[i][static_cast<std::size_t>(j)];
            }
            matrix[i + m * static_cast<std::size_t>(n)] = rows[i][10];
        }
        const LeastSquaresFit fit = DLFIT(matrix, n, static_cast<int>(m), static_cast<int>(m));
        std::copy(fit.solution.begin(), fit.solution.end(), c.begin());
        terms = n;
        // The root of the summed squares, not of their mean, is held against 5 % of the thickest
        // sample: 0.03 for a thickest of 0.6. If no count meets it, the ten-term fit stands.
        if (std::sqrt(fit.residual_sum_of_squares) <= 0.05 * thickest) {
            break;
        }
    }
    float u = 0, v = 0, distance = 0;
    QVX_FLIB_GARLOT(area, at, u, v, distance);
    const std::array<double, 10> t{1, u, v, u * v, u * u, v * v, u * u * u, u * u * v, u * v * v, v * v * v};
    double sum = 0;
    for (int k = 0; k < terms; ++k) {
        sum += c[static_cast<std::size_t>(k)] * t[static_cast<std::size_t>(k)];
    }
    return static_cast<float>(sum);
}

}  // namespace

int main() {
    put_area();
    const Vec3f at{3, 4, 0};
    QDB_GEO_DATA_INIT(0);
    const float fitted = QVX_FLIB_GARTHICK(area, at);
    QDB_GEO_DATA_INIT(0);
    const float refitted = refit_per_degree(at);
    // Checked before timing, so that a fast but wrong fit can't pass.
    if (std::fabs(fitted - thickness_at(3, 4)) > 1e-4F || std::fabs(refitted - fitted) > 1e-4F) {
        qvx::bench::fail("area thickness: at (3, 4) the fit gives " + qvx::bench::precise(fitted) +
                         " and the fit per degree " + qvx::bench::precise(refitted) + ", where the samples give " +
                         qvx::bench::precise(thickness_at(3, 4)));
    }
    volatile float sink = 0;
    const auto once = [&] {
        // Emptied within the timed work on both sides; otherwise later runs could find the area
        // already read.
        QDB_GEO_DATA_INIT(0);
        sink = sink + QVX_FLIB_GARTHICK(area, at);
    };
    const auto per_degree = [&] {
        QDB_GEO_DATA_INIT(0);
        sink = sink + refit_per_degree(at);
    };
    const auto ratio = qvx::bench::compare(
        "a ten-term thickness fit of 64 samples read once against re-reading them for each number of terms", once,
        per_degree);
    return qvx::bench::report(ratio, {.at_most = 1}) ? 0 : 1;
}
