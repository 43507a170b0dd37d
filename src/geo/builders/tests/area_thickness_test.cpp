#include "qvx/geo/builders/area_thickness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "qvx/geo/builders/area_builder.h"
#include "qvx/geo/builders/axis_builders.h"
#include "qvx/geo/builders/axis_points.h"
#include "qvx/geo/evaluation/module_state.h"
#include "qvx/geo/storage/area_record.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/geo/storage/record_layouts.h"
#include "qvx/geo/storage/release.h"
#include "qvx/q/databases.h"
#include "qvx/q/testkit/faults.h"
#include "qvx/q/testkit/fresh_process.h"
#include "qvx/q/text.h"
#include "test_files.h"

namespace qvx::geo {
namespace {

constexpr int area = 5;
constexpr q::Key area_key{32, area};

q::Word bits(float value) {
    q::Word word;
    std::memcpy(&word, &value, sizeof word);
    return word;
}

/// The geometry record of a plane area through `origin`, e1 = (e1x, 0, 0), e2 = (0, 1, 0).
q::Record plane_record(float e1x, Vec3f origin = {}) {
    records::AreaMainRecord main{};
    for (int k = 0; k < 3; ++k) {
        main.origin[k] = origin[k];
    }
    main.identifier = 10;
    main.axes[0] = e1x;
    main.axes[4] = 1;
    main.axes[8] = e1x < 0 ? -1.0F : 1.0F;
    main.parameters[2] = 100;
    main.parameters[4] = 100;
    return records::record_of(main);
}

/// The area record of the given kind, standing first, with the uniform thickness in word 6.
q::Record area_record(float thickness, q::Word kind = 200) {
    q::Record record(48, 0);
    record[0] = kind;
    record[6] = bits(thickness);
    return record;
}

q::Record thickness_point(Vec3f at, float thickness, q::Word use = -1) {
    q::Record record(10, 0);
    record[0] = 11;
    record[1] = use;
    for (int k = 0; k < 3; ++k) {
        record[6 + k] = bits(at[k]);
    }
    record[9] = bits(thickness);
    return record;
}

/// A boundary line record of `kind` between points `start` and `end`, of the thickness given.
q::Record boundary(int kind, int start, int end, float thickness) {
    q::Record record(7, 0);
    record[0] = kind;
    record[2] = start;
    record[3] = end;
    record[6] = bits(thickness);
    return record;
}

class AreaThickness : public ::testing::Test {
  protected:
    void SetUp() override { QDB_GEO_DATA_INIT(0); }
    static void put(std::vector<q::Record> records) { q::databases().work().replace(area_key, records); }
    static void put_point(int number, Vec3f at, float thickness) {
        q::Record record(36, 0);
        for (int k = 0; k < 3; ++k) {
            record[2 + k] = bits(at[k]);
        }
        record[16] = bits(thickness);
        q::databases().work().replace({30, number}, std::vector<q::Record>{record});
    }
    static float at(float x, float y) { return QVX_FLIB_GARTHICK(area, {x, y, 0}); }
    /// Once `rewrite` has changed what the fit reads, the thickness at (3, 1) is that of a fit made anew, which
    /// differs from the one before.
    static void expect_fitted_anew(const std::function<void()>& rewrite) {
        const float before = at(3, 1);
        rewrite();
        const float kept = at(3, 1);
        QDB_GEO_DATA_INIT(0);
        const float fresh = at(3, 1);
        EXPECT_GT(std::abs(fresh - before), 1e-3F);
        EXPECT_FLOAT_EQ(kept, fresh);
    }

  private:
    q::testkit::FreshProcess process_;
};

TEST_F(AreaThickness, GivesAUniformThicknessEverywhere) {
    put({area_record(0.3F), plane_record(1), boundary(4, 0, 0, 0.7F)});
    EXPECT_FLOAT_EQ(at(0, 0), 0.3F);
    EXPECT_FLOAT_EQ(at(50, -20), 0.3F);
}

TEST_F(AreaThickness, TakesTheUniformThicknessFromTheAreaRecordOnly) {
    // A plane's geometry record standing first holds its first axis where the area record holds the thickness:
    // a plane along +x was answered 1 thick everywhere, whatever its samples.
    const auto linear = [](float x, float y) { return 0.4F + 0.02F * x + 0.01F * y; };
    std::vector<q::Record> records{plane_record(1)};
    for (const auto& [x, y] : {std::pair{0.0F, 0.0F}, {6.0F, 0.0F}, {0.0F, 5.0F}, {6.0F, 5.0F}}) {
        records.push_back(thickness_point({x, y, 0}, linear(x, y)));
    }
    put(records);
    EXPECT_NEAR(at(2, 3), linear(2, 3), 1e-5);
    EXPECT_NEAR(at(5, 1), linear(5, 1), 1e-5);

    for (const q::Word kind : {200, 0}) {
        SCOPED_TRACE(kind);
        QDB_GEO_DATA_INIT(0);
        records.insert(records.begin(), area_record(0.35F, kind));
        put(records);
        EXPECT_FLOAT_EQ(at(2, 3), 0.35F);
        records.erase(records.begin());
    }
}

TEST_F(AreaThickness, TakesNoUniformThicknessFromTheDefinitionRecordOfAPlane) {
    // A plane that the area builders stored as its definition record holds its degree words where the area
    // record holds the thickness: blank degree words gave 1.4e-19 everywhere, and degree 3 gave 4.2e-45.
    const auto linear = [](float x, float y) { return 0.4F + 0.02F * x + 0.01F * y; };
    for (const q::Word degree : {0x20202020, 3}) {
        SCOPED_TRACE(degree);
        QDB_GEO_DATA_INIT(0);
        tagQDB_AREA definition;
        definition.degree_u = degree;
        definition.degree_v = degree;
        definition.vector_1[0] = 1;
        definition.vector_2[1] = 1;
        definition.vector_3[2] = 1;
        definition.parameter_area = 400;
        definition.u_start = definition.v_start = -10;
        definition.u_end = definition.v_end = 10;
        definition.x_min = definition.y_min = -10;
        definition.x_max = definition.y_max = 10;
        definition.z_min = -1;
        definition.z_max = 1;
        std::vector<q::Record> records{records::record_of(definition)};
        for (const auto& [x, y] : {std::pair{0.0F, 0.0F}, {6.0F, 0.0F}, {0.0F, 5.0F}, {6.0F, 5.0F}}) {
            records.push_back(thickness_point({x, y, 0}, linear(x, y)));
        }
        put(records);
        EXPECT_NEAR(at(2, 3), linear(2, 3), 1e-5);
    }
}

TEST_F(AreaThickness, ReproducesThicknessSamplesOnAPlane) {
    // Each distribution is a polynomial of the terms its fit reaches; the samples lie on a 4 x 4 grid.
    const struct {
        const char* name;
        std::function<float(float, float)> t;
    } cases[] = {
        {"linear", [](float x, float y) { return 0.4F + 0.01F * x - 0.02F * y; }},
        {"bilinear", [](float x, float y) { return 0.4F + 0.001F * x * y; }},
        {"quadratic", [](float x, float y) { return 0.3F + 0.001F * x * x + 0.002F * y * y; }},
        {"cubic", [](float x, float y) { return 0.3F + 1e-4F * x * x * x + 2e-4F * x * y * y; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDB_GEO_DATA_INIT(0);
        std::vector<q::Record> records{plane_record(-1)};
        for (float x : {0.0F, 3.0F, 7.0F, 10.0F}) {
            for (float y : {0.0F, 4.0F, 6.0F, 10.0F}) {
                records.push_back(thickness_point({x, y, 0}, c.t(x, y)));
            }
        }
        put(records);
        for (const auto& [x, y] : {std::pair{1.0F, 2.0F}, {5.0F, 5.0F}, {9.0F, 1.5F}}) {
            EXPECT_NEAR(at(x, y), c.t(x, y), 2e-5);
        }
    }
}

TEST_F(AreaThickness, FitsTheEndsAndMiddleOfBoundaryLinesWithAThickness) {
    put_point(1, {0, 0, 0}, 0.9F);
    put_point(2, {10, 0, 0}, 0.9F);
    // The boundary's thickness replaces the points' and the uniform thickness.
    put({area_record(0.3F), plane_record(1), boundary(2, 1, 2, 0.25F)});
    EXPECT_FLOAT_EQ(at(4, 3), 0.25F);
}

TEST_F(AreaThickness, SwitchesBoundarySamplesOffBelowMinusOne) {
    put_point(1, {0, 0, 0}, 0.9F);
    put_point(2, {10, 0, 0}, 0.9F);
    put({plane_record(-1), boundary(4, 1, 2, 0), thickness_point({3, 3, 0}, 0.5F, -2)});
    EXPECT_FLOAT_EQ(at(4, 3), 0);
}

TEST_F(AreaThickness, TakesNoSampleWithANumberThatIsNotFinite) {
    // Four samples of t = 0.4 + 0.02 x + 0.01 y and one more with a number that is not finite. An infinite
    // thickness made the fit fail and gave the uniform thickness (none here) everywhere; a position that is
    // not finite gave the fit a row of no parameters and moved it by up to 0.05.
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    const auto linear = [](float x, float y) { return 0.4F + 0.02F * x + 0.01F * y; };
    const struct {
        Vec3f at;
        float thickness;
    } bad_samples[] = {{{5, 0, 0}, inf}, {{nan, 0, 0}, 0.3F}, {{0, inf, 0}, 0.3F}, {{0, 0, -inf}, 0.3F}};
    for (const auto& bad : bad_samples) {
        SCOPED_TRACE(::testing::Message()
                     << bad.at[0] << " " << bad.at[1] << " " << bad.at[2] << ": " << bad.thickness);
        QDB_GEO_DATA_INIT(0);
        std::vector<q::Record> records{plane_record(-1), thickness_point(bad.at, bad.thickness)};
        for (const auto& [x, y] : {std::pair{0.0F, 0.0F}, {6.0F, 0.0F}, {0.0F, 5.0F}, {6.0F, 5.0F}}) {
            records.push_back(thickness_point({x, y, 0}, linear(x, y)));
        }
        put(records);
        for (const auto& [x, y] : {std::pair{1.0F, 2.0F}, {5.0F, 4.0F}}) {
            EXPECT_NEAR(at(x, y), linear(x, y), 1e-5);
        }
    }
}

TEST_F(AreaThickness, KeepsTheFitBeforeOneWithMoreTermsThanTheSamplesDetermine) {
    // Nine samples on a 3 x 3 grid, 0.3 but for 0.6 at (10, 5) and 0.5 at (5, 0): no fit of six terms comes
    // within 5 %, and ten terms are more than three abscissae determine. The fit of six terms stands, here
    // worked by NumPy's least squares; the fit with two columns solved as near 0 was answered instead, up to
    // 0.07 away from it.
    std::vector<q::Record> records{plane_record(-1)};
    for (float x : {0.0F, 5.0F, 10.0F}) {
        for (float y : {0.0F, 5.0F, 10.0F}) {
            const float t = x == 10 && y == 5 ? 0.6F : (x == 5 && y == 0 ? 0.5F : 0.3F);
            records.push_back(thickness_point({x, y, 0}, t));
        }
    }
    put(records);
    const struct {
        float x, y, t;
    } expected[] = {{2, 3, 0.377778F}, {7.5F, 7.5F, 0.398611F}, {10, 0, 0.411111F}, {8, 2, 0.431111F}, {0, 10, 0.3F}};
    for (const auto& e : expected) {
        SCOPED_TRACE(::testing::Message() << e.x << ", " << e.y);
        EXPECT_NEAR(at(e.x, e.y), e.t, 1e-5);
    }
}

TEST_F(AreaThickness, FollowsSamplesThatTheFirstFitDeterminesAlongOneLineOnly) {
    // Samples on one line fix the fit of 1, u, v along it only; the least-squares fit of least norm (NumPy's,
    // of the terms scaled to unit length) is taken. Two samples apart in v only gave their mean everywhere,
    // the v column never reached; along a diagonal the fit depended on the order of the columns.
    const struct {
        const char* name;
        std::vector<std::array<float, 3>> samples;
        std::array<float, 4> expected;  // at (3, 5), (7, 2.5), (0, 10), (10, 0)
    } cases[] = {
        {"apart in v", {{0, 0, 0.5F}, {0, 10, 0.9F}}, {0.7F, 0.6F, 0.9F, 0.5F}},
        {"apart in u", {{0, 0, 0.5F}, {10, 0, 0.9F}}, {0.62F, 0.78F, 0.5F, 0.9F}},
        {"on a diagonal", {{0, 0, 0.5F}, {5, 5, 0.7F}, {10, 10, 0.9F}}, {0.66F, 0.69F, 0.7F, 0.7F}},
        {"four in u, not linear",
         {{0, 0, 0.5F}, {3, 0, 0.8F}, {6, 0, 0.6F}, {10, 0, 0.9F}},
         {0.645662F, 0.769863F, 0.552511F, 0.863014F}},
        // A line that misses the parameters' origin: the fit tilted across it, 0.875 at v = 10 for 0.625 on it.
        {"along v = 5", {{0, 5, 0.5F}, {4, 5, 0.6F}, {10, 5, 0.75F}}, {0.575F, 0.675F, 0.5F, 0.75F}},
        {"along u = 2", {{2, 0, 0.4F}, {2, 10, 0.6F}}, {0.5F, 0.45F, 0.6F, 0.4F}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDB_GEO_DATA_INIT(0);
        std::vector<q::Record> records{plane_record(-1)};
        for (const auto& [x, y, t] : c.samples) {
            records.push_back(thickness_point({x, y, 0}, t));
        }
        put(records);
        const std::array<std::pair<float, float>, 4> points{{{3, 5}, {7, 2.5F}, {0, 10}, {10, 0}}};
        for (std::size_t k = 0; k < points.size(); ++k) {
            EXPECT_NEAR(at(points[k].first, points[k].second), c.expected[k], 1e-5) << k;
        }
    }
}

TEST_F(AreaThickness, TakesSamplesOffALineByRoundingAsOnIt) {
    // Samples 1e-8 to either side of a line across an area of 10, or off a line only by the rounding of their
    // coordinates near 1e6, say nothing about the thickness across it: the fit must be the one of the samples on
    // the line (NumPy's least squares of 1 and the station along it; along the diagonal 0.4 + 0.02 k at
    // (1e6 + 2.1 k, 1e6 + 1.3 k), also 5 to either side). Each term scaled to unit length on its own made the
    // offsets a whole direction: 5 away from the line the thickness came out in the millions, and 0.41 or 0.45
    // beside the diagonal.
    const float diagonal_x = 1e6F + 2.1F * 1.5F;
    const float diagonal_y = 1e6F + 1.3F * 1.5F;
    const float across_x = -1.3F / 2.4698178F * 5;
    const float across_y = 2.1F / 2.4698178F * 5;
    const struct {
        const char* name;
        std::vector<std::array<float, 3>> samples;
        std::vector<std::array<float, 3>> expected;  // x, y, thickness
        double tolerance;
    } cases[] = {
        {"along u",
         {{0, 1e-8F, 0.5F}, {3, -1e-8F, 0.52F}, {6, 1e-8F, 0.49F}, {10, -1e-8F, 0.51F}},
         {{5, 5, 0.5050228F}, {5, -5, 0.5050228F}, {2, 10, 0.5047489F}, {8, 0, 0.5052968F}},
         1e-6},
        {"along v",
         {{1e-8F, 0, 0.4F}, {-1e-8F, 4, 0.6F}, {1e-8F, 10, 0.5F}},
         {{5, 5, 0.5026316F}, {-5, 5, 0.5026316F}, {10, 2, 0.47894737F}, {3, 8, 0.5263158F}},
         1e-6},
        {"a diagonal far out",
         {{1e6F, 1e6F, 0.4F},
          {1e6F + 2.1F, 1e6F + 1.3F, 0.42F},
          {1e6F + 4.2F, 1e6F + 2.6F, 0.44F},
          {1e6F + 6.3F, 1e6F + 3.9F, 0.46F}},
         {{diagonal_x, diagonal_y, 0.43F},
          {diagonal_x + across_x, diagonal_y + across_y, 0.43F},
          {diagonal_x - across_x, diagonal_y - across_y, 0.43F}},
         1e-3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDB_GEO_DATA_INIT(0);
        std::vector<q::Record> records{plane_record(-1)};
        for (const auto& [x, y, t] : c.samples) {
            records.push_back(thickness_point({x, y, 0}, t));
        }
        put(records);
        for (const auto& [x, y, t] : c.expected) {
            EXPECT_NEAR(at(x, y), t, c.tolerance) << x << ", " << y;
        }
    }
}

TEST_F(AreaThickness, FitsAnAreaAtAnyScaleAsItsUnscaledCopy) {
    // The same samples and points scaled from 1e-6 to 1e6: the fit of the terms the samples determine is
    // the same, and so is every thickness.
    const std::vector<std::array<float, 3>> samples{{0, 0, 0.3F},  {10, 0, 0.5F}, {0, 10, 0.35F}, {10, 10, 0.6F},
                                                    {5, 5, 0.44F}, {2, 7, 0.38F}, {8, 3, 0.5F},   {3, 2, 0.36F},
                                                    {7, 8, 0.52F}, {4, 9, 0.4F},  {9, 6, 0.55F},  {1, 4, 0.33F}};
    const std::vector<std::pair<float, float>> points{{1, 2}, {5, 5}, {9, 1.5F}, {0, 10}, {3, 7}};
    std::vector<float> unscaled;
    for (const float scale : {1.0F, 1e-6F, 1e-3F, 1e3F, 1e6F}) {
        SCOPED_TRACE(scale);
        QDB_GEO_DATA_INIT(0);
        std::vector<q::Record> records{plane_record(-1)};
        for (const auto& [x, y, t] : samples) {
            records.push_back(thickness_point({x * scale, y * scale, 0}, t));
        }
        put(records);
        for (std::size_t k = 0; k < points.size(); ++k) {
            const float t = at(points[k].first * scale, points[k].second * scale);
            if (scale == 1.0F) {
                unscaled.push_back(t);
            } else {
                EXPECT_NEAR(t, unscaled[k], 1e-5) << k;
            }
        }
    }
}

TEST_F(AreaThickness, FitsAnAreaFarFromTheOriginAsItsCopyAtTheOrigin) {
    // Samples of a quadratic (reaching 6 terms) and of a bilinear (4 terms) moved far from the parameters'
    // origin: the thickness at each point is that of the copy at the origin. The terms about the origin were
    // large there and cancelled in single precision: 23 where the samples lie between 0.3 and 0.6.
    const struct {
        const char* name;
        std::function<float(float, float)> t;
    } cases[] = {
        {"bilinear", [](float x, float y) { return 0.4F + 0.002F * x * y; }},
        {"quadratic", [](float x, float y) { return 0.3F + 0.002F * x * x + 0.001F * y * y - 0.01F * x; }},
    };
    const std::pair<float, float> offsets[] = {{0, 0}, {-3e5F, 2e5F}, {4e4F, 4e4F}, {0, -1e5F}};
    const std::vector<std::pair<float, float>> points{{1, 2}, {5, 5}, {9, 1.5F}, {3, 7}};
    for (const auto& c : cases) {
        std::vector<float> near_origin;
        for (const auto& [x0, y0] : offsets) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(x0) + ", " + std::to_string(y0));
            QDB_GEO_DATA_INIT(0);
            std::vector<q::Record> records{plane_record(-1)};
            for (float x : {0.0F, 3.0F, 7.0F, 10.0F}) {
                for (float y : {0.0F, 4.0F, 6.0F, 10.0F}) {
                    records.push_back(thickness_point({x0 + x, y0 + y, 0}, c.t(x, y)));
                }
            }
            put(records);
            for (std::size_t k = 0; k < points.size(); ++k) {
                const float t = at(x0 + points[k].first, y0 + points[k].second);
                if (near_origin.size() < points.size()) {
                    near_origin.push_back(t);
                    EXPECT_NEAR(t, c.t(points[k].first, points[k].second), 2e-5) << k;
                } else {
                    EXPECT_NEAR(t, near_origin[k], 1e-4) << k;
                }
            }
        }
    }
}

TEST_F(AreaThickness, FitsACubicFarFromTheOriginAsItsCopyAtTheOrigin) {
    // A cubic sampled on a 5 x 5 grid is fitted exactly by 10 terms. Moved 1e5, 1e6 and 1e7 away, with a spread
    // whose grid the single-precision coordinates hold exactly, the samples determine every term as well as at
    // the origin (NumPy: the smallest singular value of the centred, scaled terms is 0.125 of the largest, their
    // rounding 0.019 of the spread at most), so the thickness is the cubic's everywhere. A rank tolerance that
    // grew with the number of samples dropped terms there and kept the fit of 4 terms, up to 0.5 off.
    const auto cubic = [](double x, double y) {
        return 0.2 + 1.6 * x * x * x - 2.4 * x * y * y + 0.8 * y * y * y + 0.4 * y;
    };
    const struct {
        float offset;
        float spread;
    } cases[] = {{0, 1}, {0, 128}, {1e5F, 2}, {1e6F, 16}, {1e7F, 128}};
    for (const auto& [offset, spread] : cases) {
        SCOPED_TRACE(std::to_string(offset) + " spread " + std::to_string(spread));
        QDB_GEO_DATA_INIT(0);
        std::vector<q::Record> records{plane_record(-1)};
        for (int i = 0; i <= 4; ++i) {
            for (int j = 0; j <= 4; ++j) {
                records.push_back(thickness_point(
                    {offset + spread * static_cast<float>(i) / 4, offset + spread * static_cast<float>(j) / 4, 0},
                    static_cast<float>(cubic(i / 4.0, j / 4.0))));
            }
        }
        put(records);
        for (const auto& [i, j] : {std::pair{1, 3}, {3, 5}, {7, 2}, {5, 5}, {6, 1}}) {
            const float x = offset + spread * static_cast<float>(i) / 8;
            const float y = offset + spread * static_cast<float>(j) / 8;
            EXPECT_NEAR(at(x, y), cubic(i / 8.0, j / 8.0), 1e-4) << i << ", " << j;
        }
    }
}

TEST_F(AreaThickness, TakesRoundingOfPositionsFarFromTheOriginAsNoDirection) {
    // The diagonal of the rounding case above on a plane whose own origin lies beside it: the parameters are
    // small, but the positions were rounded 1e6 from the origin, off the diagonal by up to 0.03. The fit must be
    // the samples' along the diagonal (NumPy's least squares of 1 and the station: 0.45 at the middle), the same
    // 5 to either side. Judged by the parameters alone, the offsets were a direction that took up the samples'
    // scatter: the thickness beside the diagonal came out some units off.
    const Vec3f origin{1e6F, 1e6F, 0};
    const float middle_x = 1e6F + 2.1F * 1.5F;
    const float middle_y = 1e6F + 1.3F * 1.5F;
    const float across_x = -1.3F / 2.4698178F * 5;
    const float across_y = 2.1F / 2.4698178F * 5;
    std::vector<q::Record> records{plane_record(-1, origin)};
    for (int k = 0; k < 4; ++k) {
        const float step = static_cast<float>(k);
        records.push_back(thickness_point({1e6F + 2.1F * step, 1e6F + 1.3F * step, 0}, k % 2 == 0 ? 0.4F : 0.5F));
    }
    put(records);
    for (const float side : {0.0F, 1.0F, -1.0F}) {
        EXPECT_NEAR(at(middle_x + side * across_x, middle_y + side * across_y), 0.45F, 1e-3) << side;
    }
}

TEST_F(AreaThickness, GivesNoThicknessThatIsNotFiniteOrBelowEverySample) {
    // Samples so thick that the fit's sums overflow have no fit: the uniform thickness (none) was answered as the
    // thickness, below every sample; the fallback now has the bound of a fit, 1.1 where every sample is
    // thicker. An infinite uniform thickness was answered as it stands.
    std::vector<q::Record> records{plane_record(-1)};
    for (float x : {0.0F, 3.0F, 7.0F, 10.0F}) {
        for (float y : {0.0F, 4.0F, 6.0F, 10.0F}) {
            records.push_back(thickness_point({x, y, 0}, 3e38F * (0.5F + x / 40 + y / 80)));
        }
    }
    put(records);
    EXPECT_FLOAT_EQ(at(5, 5), 1.1F);

    QDB_GEO_DATA_INIT(0);
    put({area_record(std::numeric_limits<float>::infinity()), plane_record(1)});
    EXPECT_EQ(at(4, 3), 0);
}

TEST_F(AreaThickness, PassesOverARecordOfTheMostNegativeKind) {
    // Its kind, |word 0|, overflowed (the sanitizers end the program there).
    const auto linear = [](float x, float y) { return 0.4F + 0.02F * x + 0.01F * y; };
    q::Record damaged = thickness_point({3, 3, 0}, 0.9F);
    damaged[0] = std::numeric_limits<q::Word>::min();
    std::vector<q::Record> records{plane_record(-1), damaged};
    for (const auto& [x, y] : {std::pair{0.0F, 0.0F}, {6.0F, 0.0F}, {0.0F, 5.0F}}) {
        records.push_back(thickness_point({x, y, 0}, linear(x, y)));
    }
    put(records);
    EXPECT_NEAR(at(3, 3), linear(3, 3), 1e-5);
}

TEST_F(AreaThickness, GivesZeroAtAPointThatIsNotFiniteWhereTheThicknessVaries) {
    // Such a point has no parameters on the area, and the thickness at the parameters' origin (0.4 here) was
    // answered for it. A uniform thickness holds everywhere and is answered as it is.
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    const auto linear = [](float x, float y) { return 0.4F + 0.02F * x + 0.01F * y; };
    std::vector<q::Record> records{plane_record(-1)};
    for (const auto& [x, y] : {std::pair{0.0F, 0.0F}, {6.0F, 0.0F}, {0.0F, 5.0F}, {6.0F, 5.0F}}) {
        records.push_back(thickness_point({x, y, 0}, linear(x, y)));
    }
    put(records);
    for (const Vec3f& point : {Vec3f{nan, 0, 0}, Vec3f{0, inf, 0}, Vec3f{1, 2, -inf}}) {
        SCOPED_TRACE(::testing::Message() << point[0] << " " << point[1] << " " << point[2]);
        EXPECT_EQ(QVX_FLIB_GARTHICK(area, point), 0);
    }
    EXPECT_NEAR(at(2, 3), linear(2, 3), 1e-5);

    QDB_GEO_DATA_INIT(0);
    put({area_record(0.3F), plane_record(1)});
    EXPECT_FLOAT_EQ(QVX_FLIB_GARTHICK(area, {nan, 0, 0}), 0.3F);
}

TEST_F(AreaThickness, CountsNearbySamplesOnceAndTakesASingleOneAsConstant) {
    put({plane_record(-1), thickness_point({1, 1, 0}, 0.6F), thickness_point({1, 1, 5e-7F}, 0.8F)});
    EXPECT_FLOAT_EQ(at(30, 30), 0.6F);
}

TEST_F(AreaThickness, CountsSamplesStraddlingAGridLineOnce) {
    // Pairs within 1e-6 of each other on either side of multiples of 2e-6, and one pair just too far apart.
    // t = 0.4 + 0.02 x + 0.01 y is reproduced only where the second of each close pair is passed over.
    const auto linear = [](float x, float y) { return 0.4F + 0.02F * x + 0.01F * y; };
    std::vector<q::Record> records{plane_record(-1)};
    for (const auto& [x, y] : {std::pair{0.0F, 0.0F}, {6.0F, 0.0F}, {0.0F, 5.0F}, {6.0F, 5.0F}}) {
        records.push_back(thickness_point({x, y, 0}, linear(x, y)));
        records.push_back(thickness_point({x + 9e-7F, y, 0}, linear(x, y) + 0.3F));
        records.push_back(thickness_point({x, y - 6e-7F, 4e-7F}, linear(x, y) + 0.3F));
    }
    records.push_back(thickness_point({3, 2, 0}, linear(3, 2)));
    records.push_back(thickness_point({3, 2 + 4e-6F, 0}, linear(3, 2 + 4e-6F)));
    put(records);
    for (const auto& [x, y] : {std::pair{1.0F, 2.0F}, {5.0F, 4.0F}, {3.0F, 2.0F}}) {
        EXPECT_NEAR(at(x, y), linear(x, y), 1e-5);
    }
}

TEST_F(AreaThickness, FitsInTimeLinearInTheSamples) {
    // Each sample was compared with every row taken before it: 40,000 thickness points took 1.5 s where
    // 4,000 took 0.015 s.
    const auto seconds_for = [&](int count) {
        QDB_GEO_DATA_INIT(0);
        std::vector<q::Record> records{plane_record(-1)};
        for (int k = 0; k < count; ++k) {
            const float x = static_cast<float>(k % 200) / 2;
            const float y = static_cast<float>(k / 200) / 2;
            records.push_back(thickness_point({x, y, 0}, 0.3F + 0.001F * x + 0.002F * y));
        }
        put(records);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_NEAR(at(50, 50), 0.45F, 1e-5);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    // The least of three runs each, so that a pause of the machine does not count.
    const auto least_seconds_for = [&](int count) {
        return std::min({seconds_for(count), seconds_for(count), seconds_for(count)});
    };
    const double few = least_seconds_for(4000);
    const double many = least_seconds_for(40000);
    // Ten times the samples: ten times the time, where it was a hundred.
    EXPECT_LT(many, 35 * few);
}

TEST_F(AreaThickness, NeverFallsBelowTheThinnestSampleOrBelowTheBound) {
    const struct {
        float base;
        float bound;
    } cases[] = {{2, 1.1F}, {0.5F, 0.5F}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        QDB_GEO_DATA_INIT(0);
        put({plane_record(-1), thickness_point({0, 0, 0}, c.base), thickness_point({1, 0, 0}, c.base + 1),
             thickness_point({0, 1, 0}, c.base), thickness_point({2, 1, 0}, c.base + 2)});
        EXPECT_NEAR(at(1, 5), c.base + 1, 1e-5);
        EXPECT_FLOAT_EQ(at(-20, 0), c.bound);
    }
}

TEST_F(AreaThickness, KeepsTheFitUntilTheSlotIsInitialisedOrReleased) {
    put({area_record(0.3F), plane_record(1)});
    EXPECT_FLOAT_EQ(at(0, 0), 0.3F);
    put({area_record(0.4F), plane_record(1)});
    EXPECT_FLOAT_EQ(at(0, 0), 0.3F);
    QDB_GEO_DATA_INIT(0);
    EXPECT_FLOAT_EQ(at(0, 0), 0.4F);
    put({area_record(0.5F), plane_record(1)});
    QDB_GEO_FINALIZE(0);
    EXPECT_FLOAT_EQ(at(0, 0), 0.5F);
    // Another area is fitted anew, and the first again after it.
    q::databases().work().replace({32, area + 1}, std::vector<q::Record>{area_record(0.7F), plane_record(1)});
    EXPECT_FLOAT_EQ(QVX_FLIB_GARTHICK(area + 1, {}), 0.7F);
    put({area_record(0.6F), plane_record(1)});
    EXPECT_FLOAT_EQ(at(0, 0), 0.6F);
}

TEST_F(AreaThickness, FitsAnAreaAnewOnceTheLibraryRewritesIt) {
    // The uniform 0.3 is taken from the area record, which is then stored without it: once the area builder
    // has put a plane's definition under the area, the fit kept before went on answering 0.3 instead of the
    // samples' thickness, in the work database's slot and in that of another database current. A write past
    // the library, or to another area or database, keeps the fit.
    const auto linear = [](float x, float y) { return 0.4F + 0.02F * x + 0.01F * y; };
    std::vector<q::Record> records{area_record(0.3F)};
    for (const auto& [x, y] : {std::pair{0.0F, 0.0F}, {6.0F, 0.0F}, {0.0F, 5.0F}, {6.0F, 5.0F}}) {
        records.push_back(thickness_point({x, y, 0}, linear(x, y)));
    }
    std::vector<q::Record> without_uniform = records;
    without_uniform.front() = area_record(0);
    tagQDB_AREA plane;
    plane.vector_1[0] = 1;
    plane.vector_3[2] = 1;
    plane.u_start = plane.v_start = -10;
    plane.u_end = plane.v_end = 10;
    const auto opened =
        q::databases().open(qvx::testing::fresh_folder("area_thickness_rewrite") / "other.qdb", q::Access::read_write);
    ASSERT_TRUE(std::holds_alternative<int>(opened));
    const int other_slot = std::get<int>(opened);
    for (const int current : {q::Databases::work_index, other_slot}) {
        SCOPED_TRACE(current);
        ASSERT_TRUE(q::databases().use(current));
        put(records);
        EXPECT_FLOAT_EQ(at(2, 3), 0.3F);
        put(without_uniform);
        for (const auto& [slot, number] : {std::pair{q::Databases::work_index, area + 1}, {other_slot, area}}) {
            if (slot != current) {
                tagQDB_AREA unrelated = plane;
                ASSERT_EQ(QDB_GEO_GARA(slot, 32, number, unrelated, 3), area_build::done);
            }
        }
        EXPECT_FLOAT_EQ(at(2, 3), 0.3F);
        tagQDB_AREA definition = plane;
        ASSERT_EQ(QDB_GEO_GARA(q::Databases::work_index, area_key.high, area_key.low, definition, 3), area_build::done);
        EXPECT_NEAR(at(2, 3), linear(2, 3), 1e-5);
    }
}

TEST_F(AreaThickness, FitsAnAreaAnewOnceTheLibraryMovesABoundaryPointOfIt) {
    // The axis points 3100, 3200 and 3300 end the boundary lines; built again on a longer axis, they move along
    // x, and the fit made on their old places was kept.
    const auto build_axis_points = [](float length) {
        const q::Word key = q::packed_text("AX  ", 4).front();
        q::databases().work().erase({3, key});
        std::array<float, axis_input::reals> input{};
        input[axis_input::end] = length;
        input[axis_input::normal + 2] = 1;
        ASSERT_EQ(QDB_GEO_GAXB(0, 3, key, axis_build::straight, input, 3), 0);
        for (const float station : {0.0F, length / 2, length}) {
            q::Record placement(47, 0);
            placement[0] = 107;
            placement[16] = bits(station);
            q::databases().work().append({3, key}, placement);
        }
        ASSERT_EQ(QDB_GEO_GAXP(0, 3, 0, 1, 2500), 0);
    };
    put_point(1, {0, 6, 0}, 0);
    put({plane_record(1), boundary(4, 3100, 3200, 0.2F), boundary(4, 3200, 3300, 0.4F), boundary(4, 3300, 1, 0.7F)});
    build_axis_points(4);
    expect_fitted_anew([&] { build_axis_points(12); });
}

TEST_F(AreaThickness, FitsAnAreaAnewOnceTheLibraryRewritesABoundaryLineOfIt) {
    // The middle sample of the first edge lies on its line 5, the axis 1000005; built again towards (4, 4, 0),
    // the line takes that sample from (2, 0, 0) to (1, 1, 0), and the fit made on the old line was kept. The
    // axis's records are taken away first, so that the builder stores it anew.
    const auto build_line = [](double to_x, double to_y) {
        q::databases().work().erase({3, 1000005});
        std::array<double, axis_input::reals> input{0, 0, 0, 0, 0, 0, to_x, to_y, 0, 0, 0, 0, 0, 0, 1, 0, 0};
        ASSERT_EQ(QDB_GEO_GAXB8(0, 3, 1000005, 0, input, 3), 0);
    };
    put_point(1, {0, 0, 0}, 0);
    put_point(2, {4, 0, 0}, 0);
    put_point(3, {0, 6, 0}, 0);
    q::Record on_line = boundary(1, 1, 2, 0.2F);
    on_line[1] = 5;
    put({plane_record(1), on_line, boundary(4, 2, 3, 0.4F), boundary(4, 3, 1, 0.7F)});
    build_line(4, 0);
    expect_fitted_anew([&] { build_line(4, 4); });
}

TEST_F(AreaThickness, FitsAnAreaAnewOnceTheLibraryRewritesTheBaseItLiesOn) {
    // The area lies on its base area; the fit's terms are in the base's parameters. Built again along other
    // directions, the base gives the samples other parameters: the fit made on the old ones was kept.
    const auto linear = [](float x, float y) { return 0.4F + 0.02F * x + 0.01F * y; };
    constexpr int base = area + 3;
    std::vector<q::Record> records{q::Record{-base}};
    for (const auto& [x, y] : {std::pair{0.0F, 0.0F}, {6.0F, 0.0F}, {0.0F, 5.0F}, {6.0F, 5.0F}}) {
        records.push_back(thickness_point({x, y, 0}, linear(x, y)));
    }
    put(records);
    for (const float e1y : {0.0F, 1.0F}) {
        SCOPED_TRACE(e1y);
        tagQDB_AREA plane;
        plane.vector_1[0] = 1;
        plane.vector_1[1] = e1y;
        plane.vector_3[2] = 1;
        plane.u_start = plane.v_start = -10;
        plane.u_end = plane.v_end = 10;
        ASSERT_EQ(QDB_GEO_GARA(q::Databases::work_index, area_key.high, base, plane, 3), area_build::done);
        EXPECT_NEAR(at(2, 3), linear(2, 3), 1e-5);
        EXPECT_NEAR(at(5, 1), linear(5, 1), 1e-5);
    }
}

TEST_F(AreaThickness, FitsTheSameAreaOfAnotherDatabaseAnew) {
    const std::filesystem::path folder = qvx::testing::fresh_folder("area_thickness");
    std::vector<int> slots;
    for (const float thickness : {0.8F, 0.9F}) {
        const auto opened = q::databases().open(folder / (std::to_string(thickness) + ".qdb"), q::Access::read_write);
        ASSERT_TRUE(std::holds_alternative<int>(opened));
        slots.push_back(std::get<int>(opened));
        q::databases().find(slots.back())->replace(area_key, std::vector<q::Record>{area_record(thickness), plane_record(1)});
    }
    for (const auto& [slot, thickness] : {std::pair{slots[0], 0.8F}, {slots[1], 0.9F}, {slots[0], 0.8F}}) {
        ASSERT_TRUE(q::databases().use(slot));
        EXPECT_FLOAT_EQ(at(0, 0), thickness);
    }
}

TEST_F(AreaThickness, GivesZeroForAnAreaThatCannotBeReadAndReadsItAgainLater) {
    // A read that failed part way through the area's records ended them: the fit of the samples read so far
    // was answered, and kept for later calls, as the area's.
    std::vector<q::Record> records{plane_record(-1)};
    for (const auto& [x, y, t] : {std::tuple{0.0F, 0.0F, 0.4F},
                                  {6.0F, 0.0F, 0.5F},
                                  {0.0F, 5.0F, 0.45F},
                                  {6.0F, 5.0F, 0.6F},
                                  {3.0F, 9.0F, 1.1F}}) {
        records.push_back(thickness_point({x, y, 0}, t));
    }
    put(records);
    const float whole = at(1, 2);
    for (const int reads_before_failure : {0, 2, 3, 5}) {
        SCOPED_TRACE(reads_before_failure);
        QDB_GEO_DATA_INIT(0);
        {
            const q::testkit::InjectedFaults faults(q::databases().work(), {reads_before_failure, -1, 2, -1});
            EXPECT_EQ(at(1, 2), 0);
            ASSERT_GT(faults.failures(), 0);
        }
        EXPECT_FLOAT_EQ(at(1, 2), whole);
    }
}

TEST_F(AreaThickness, GivesZeroWhereABoundaryPointCannotBeReadAndReadsItAgainLater) {
    // Reads failing from one access on: the area's records read whole, a boundary point's read failed and
    // the point was passed over as if missing, and the fit of the other samples was answered and kept.
    put_point(1, {0, 0, 0}, 0.2F);
    put_point(2, {10, 0, 0}, 0.4F);
    put_point(3, {0, 10, 0}, 0.6F);
    put({plane_record(-1), boundary(1, 1, 2, 0), boundary(2, 2, 3, 0)});
    const float whole = at(10, 10);
    ASSERT_NEAR(whole, 0.8F, 1e-5);
    for (int reads_before_failure = 0; reads_before_failure < 12; ++reads_before_failure) {
        SCOPED_TRACE(reads_before_failure);
        QDB_GEO_DATA_INIT(0);
        float answer = 0;
        {
            const q::testkit::InjectedFaults faults(q::databases().work(), {reads_before_failure, -1, -1, -1});
            answer = at(10, 10);
            if (faults.failures() > 0) {
                EXPECT_EQ(answer, 0);
            }
        }
        EXPECT_FLOAT_EQ(at(10, 10), whole);
    }
}

TEST_F(AreaThickness, GivesZeroWhereTheWorkDatabaseFailsRatherThanAnotherDatabasesThickness) {
    // The area and its points lie in the work database, and another database with other points of the same
    // numbers is current. A failed read of the work database went on to the current one: its points were
    // fitted as the area's, 0.3 to 1.27 answered for 0.8 and kept.
    const auto opened =
        q::databases().open(qvx::testing::fresh_folder("area_thickness_failure") / "other.qdb", q::Access::read_write);
    ASSERT_TRUE(std::holds_alternative<int>(opened));
    const int other_slot = std::get<int>(opened);
    q::Database& other = *q::databases().find(other_slot);
    const std::vector<q::Record> area_records{plane_record(-1), boundary(1, 1, 2, 0), boundary(2, 2, 3, 0)};
    for (const auto& [number, work_thickness, other_thickness] :
         {std::tuple{1, 0.2F, 0.9F}, {2, 0.4F, 0.7F}, {3, 0.6F, 0.3F}}) {
        put_point(number, {number == 2 ? 10.0F : 0.0F, number == 3 ? 10.0F : 0.0F, 0}, work_thickness);
        q::Record record = q::databases().work().records({30, number}).front();
        record[16] = bits(other_thickness);
        other.replace({30, number}, std::vector<q::Record>{record});
    }
    put(area_records);
    other.replace(area_key, area_records);
    ASSERT_TRUE(q::databases().use(other_slot));
    const float whole = at(10, 10);
    ASSERT_NEAR(whole, 0.8F, 1e-5);  // 0.2 + 0.02 x + 0.04 y of the work database's points
    for (int reads_before_failure = 0;; ++reads_before_failure) {
        SCOPED_TRACE(reads_before_failure);
        QDB_GEO_DATA_INIT(other_slot);
        float answer = 0;
        {
            const q::testkit::InjectedFaults faults(q::databases().work(), {reads_before_failure, -1, 1, -1});
            answer = at(10, 10);
            if (faults.failures() == 0) {
                break;
            }
        }
        if (answer != 0) {
            EXPECT_FLOAT_EQ(answer, whole);
        }
        EXPECT_FLOAT_EQ(at(10, 10), whole);
    }
}

TEST_F(AreaThickness, GivesZeroWithoutRecords) {
    EXPECT_EQ(at(1, 1), 0);
}

}  // namespace
}  // namespace qvx::geo
