#include "qvx/geo/builders/surface_areas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <variant>
#include <vector>

#include "qvx/geo/classes/flat_functions.h"
#include "qvx/geo/evaluation/area_evaluation.h"
#include "qvx/geo/storage/area_item.h"
#include "qvx/geo/storage/area_record.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/geo/storage/record_layouts.h"
#include "qvx/geo/storage/release.h"
#include "qvx/q/databases.h"
#include "qvx/q/testkit/faults.h"
#include "qvx/q/testkit/fresh_process.h"
#include "test_files.h"

namespace qvx::geo {
namespace {

constexpr int area_number = 1000007;
constexpr q::Key area_key{5, area_number};

q::Record point_record(int kind, int i, int j, double x, double y, double z, double weight = 1, double t = 0) {
    return records::record_of(records::LargeAreaPointRecord{290, kind, i, j, weight, x, y, z, t});
}

/// A knot given in a point record of kind 9: knot `index` along u (or v), with the degree.
q::Record knot_record(bool along_u, int index, double value, int degree) {
    return point_record(9, along_u ? index : 0, along_u ? 0 : index, value, degree, 0);
}

/// A knot record along u (291) of `degree` with the doubles `knots`.
q::Record u_knots_record(int degree, const std::vector<double>& knots) {
    q::Record record(2 + 2 * knots.size(), 0);
    record[0] = 291;
    record[1] = degree;
    std::memcpy(record.data() + 2, knots.data(), knots.size() * sizeof(double));
    return record;
}

/// A plane net of `n` x `m` points of the given spacings in the plane at height `z`, as records of `kind`.
std::vector<q::Record> plane_net(int kind, int n, int m, double dx = 1, double dy = 1, double z = 0) {
    std::vector<q::Record> out;
    for (int j = 1; j <= m; ++j) {
        for (int i = 1; i <= n; ++i) {
            out.push_back(point_record(kind, i, j, (i - 1) * dx, (j - 1) * dy, z));
        }
    }
    return out;
}

std::vector<double> knots_of(const std::vector<q::Record>& stored, q::Word type) {
    std::vector<double> knots;
    for (const q::Record& record : stored) {
        if (record[0] == type) {
            const std::size_t first = knots.size();
            knots.resize(first + (record.size() - 2) / 2);
            std::memcpy(knots.data() + first, record.data() + 2, (knots.size() - first) * sizeof(double));
        }
    }
    return knots;
}

tagQDB_AREA header_of(const std::vector<q::Record>& stored) {
    return records::layout_of<tagQDB_AREA>(stored.front());
}

std::vector<records::LargeAreaPointRecord> points_of(const std::vector<q::Record>& stored) {
    std::vector<records::LargeAreaPointRecord> points;
    for (const q::Record& record : stored) {
        if (record[0] == 290) {
            points.push_back(records::layout_of<records::LargeAreaPointRecord>(record));
        }
    }
    return points;
}

void expect_knots(const std::vector<double>& actual, const std::vector<double>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_NEAR(actual[k], expected[k], 1e-12) << k;
    }
}

class SurfaceAreas : public ::testing::Test {
  protected:
    SurfaceAreas() { geometry_store().reset(); }
    ~SurfaceAreas() override { geometry_store().reset(); }

    static q::Database& work() { return q::databases().work(); }
    static void put(const std::vector<q::Record>& records) { work().replace(area_key, records); }
    static std::vector<q::Record> stored() { return work().records(area_key); }

  private:
    q::testkit::FreshProcess process_;
};

TEST_F(SurfaceAreas, RefusesOtherKeyKindsAndTooFewPoints) {
    put(plane_net(7, 2, 2));
    EXPECT_EQ(QDB_GEO_GARS(0, 32, area_number), surface_area::failed);
    EXPECT_EQ(qvx_geo_gars(0, 32, area_number, 0), surface_area::failed);
    EXPECT_EQ(stored(), plane_net(7, 2, 2));
    EXPECT_EQ(qvx_geo_gars(0, 5, area_number, 0), 0);
    EXPECT_EQ(header_of(stored()).area_type, 7);

    put(plane_net(7, 3, 1));
    EXPECT_EQ(QDB_GEO_GARS(0, 5, area_number), surface_area::failed);
    EXPECT_EQ(stored(), plane_net(7, 3, 1));
}

TEST_F(SurfaceAreas, InterpolatesGridsWithTheDegreeTheirPointsAllow) {
    struct Case {
        int points;
        int degree;
        int control_points;
        std::vector<double> knots;  // for a spacing of 1: the mean control polygon length
    };
    for (const Case& row : {Case{2, 1, 2, {0, 1}}, Case{3, 2, 3, {0, 0, 2, 2}}, Case{4, 3, 6, {}}}) {
        SCOPED_TRACE(row.points);
        put(plane_net(3, row.points, row.points));
        ASSERT_EQ(QDB_GEO_GARS(0, 5, area_number), 0);
        const std::vector<q::Record> result = stored();
        const auto header = header_of(result);
        EXPECT_EQ(header.area_type, 7);
        EXPECT_EQ(header.count_u, row.control_points);
        EXPECT_EQ(header.degree_u, row.degree);
        EXPECT_EQ(header.degree_v, row.degree);
        const std::vector<double> u = knots_of(result, 291);
        EXPECT_EQ(static_cast<int>(u.size()), row.control_points + row.degree - 1);
        if (!row.knots.empty()) {
            expect_knots(u, row.knots);
        }
        EXPECT_EQ(points_of(result).size(), static_cast<std::size_t>(row.control_points * row.control_points));
        // The frame sits at the middle of the plane, normal along z.
        const double middle = (row.points - 1) / 2.0;
        EXPECT_NEAR(header.origin[0], middle, 1e-6);
        EXPECT_NEAR(header.origin[1], middle, 1e-6);
        EXPECT_NEAR(header.vector_3[2], 1, 1e-6);
        EXPECT_NEAR(header.vector_1[0], 1, 1e-6);
    }
}

TEST_F(SurfaceAreas, AnAreaKeptOnARebuiltSurfaceIsFetchedOnItsNewGeometry) {
    // Area 32/7 takes its geometry from the surface. Kept in the slot's table with the surface it was read
    // with, it stayed in the plane z = 0 after the surface was rebuilt at z = 5.
    constexpr q::Key referring{32, 7};
    work().replace(referring, std::vector<q::Record>{q::Record{-area_number}});
    put(plane_net(3, 3, 3));
    ASSERT_EQ(QDB_GEO_GARS(0, 5, area_number), 0);
    const std::shared_ptr<Area> kept = QDB_GEO_GET_GAR(0, referring.high, referring.low);
    ASSERT_TRUE(kept);
    AreaPoint at;
    ASSERT_LT(QDB_GEO_GAREA8(kept.get(), Options{}, 0, 0, {}, at), 128);
    EXPECT_NEAR(at.point.z, 0, 1e-12);

    put(plane_net(3, 3, 3, 1, 1, 5));
    ASSERT_EQ(QDB_GEO_GARS(0, 5, area_number), 0);
    const std::shared_ptr<Area> fetched = QDB_GEO_GET_GAR(0, referring.high, referring.low);
    ASSERT_TRUE(fetched);
    ASSERT_LT(QDB_GEO_GAREA8(fetched.get(), Options{}, 0, 0, {}, at), 128);
    EXPECT_NEAR(at.point.z, 5, 1e-9);
}

TEST_F(SurfaceAreas, AreasKeptOnASurfaceReleasedAloneAreFetchedOnTheSurfaceRebuilt) {
    // Area 32/7 takes its geometry from the surface and 32/8 from 32/7. Both kept the surface they were
    // read with after the surface alone left the table, and stayed at z = 0 after it was rebuilt at z = 5.
    work().replace({32, 7}, std::vector<q::Record>{q::Record{-area_number}});
    work().replace({32, 8}, std::vector<q::Record>{q::Record{-7}});
    const auto height = [](int number) {
        const std::shared_ptr<Area> area = QDB_GEO_GET_GAR(0, 32, number);
        AreaPoint at;
        EXPECT_TRUE(area && QDB_GEO_GAREA8(area.get(), Options{}, 0, 0, {}, at) < 128);
        return at.point.z;
    };
    put(plane_net(3, 3, 3));
    ASSERT_EQ(QDB_GEO_GARS(0, 5, area_number), 0);
    EXPECT_NEAR(height(8), 0, 1e-12);
    QDB_GEO_FREE_GAR(0, 5, area_number);

    put(plane_net(3, 3, 3, 1, 1, 5));
    ASSERT_EQ(QDB_GEO_GARS(0, 5, area_number), 0);
    for (const int number : {7, 8}) {
        SCOPED_TRACE(number);
        EXPECT_NEAR(height(number), 5, 1e-9);
    }
}

TEST_F(SurfaceAreas, ANetSetUpIntoAnotherSlotLeavesNoAreaKeptWhereItWasRead) {
    // The area set up in the work database is kept there. A net given under its key again and set up into
    // another slot is consumed, and the key left empty, yet the kept area went on being fetched.
    const auto opened =
        q::databases().open(qvx::testing::fresh_folder("surface_slots") / "other.qdb", q::Access::read_write);
    ASSERT_TRUE(std::holds_alternative<int>(opened));
    const int other = std::get<int>(opened);
    put(plane_net(3, 3, 3));
    ASSERT_EQ(QDB_GEO_GARS(0, 5, area_number), 0);
    ASSERT_TRUE(QDB_GEO_GET_GAR(0, 5, area_number));
    put(plane_net(3, 3, 3));
    ASSERT_EQ(QDB_GEO_GARS(other, 5, area_number), 0);
    EXPECT_TRUE(work().records(area_key).empty());
    EXPECT_FALSE(QDB_GEO_GET_GAR(0, 5, area_number));
    EXPECT_TRUE(QDB_GEO_GET_GAR(other, 5, area_number));
}

TEST_F(SurfaceAreas, GivesANetWithoutKnotsOneBezierPatchOverItsMeanLengths) {
    // Columns 3 apart along u, rows 2 apart along v: control polygons of length 9 and 6. The weighted point
    // (3, 3) lies on none of the rows and columns that are measured.
    std::vector<q::Record> records = plane_net(7, 4, 4, 3, 2);
    records.push_back(point_record(7, 3, 3, 6, 4, 0, 2, 0.5));
    put(records);
    ASSERT_EQ(QDB_GEO_GARS(0, 5, area_number), 0);
    const std::vector<q::Record> result = stored();
    const auto header = header_of(result);
    EXPECT_EQ(header.area_type, 8);
    EXPECT_EQ(header.degree_u, 3);
    EXPECT_EQ(header.degree_v, 3);
    expect_knots(knots_of(result, 291), {0, 0, 0, 9, 9, 9});
    expect_knots(knots_of(result, 292), {0, 0, 0, 6, 6, 6});
    EXPECT_FLOAT_EQ(header.parameter_area, 54);
    EXPECT_FLOAT_EQ(header.u_end, 9);
    EXPECT_FLOAT_EQ(header.v_end, 6);
    EXPECT_FLOAT_EQ(header.t_min, 0);  // t range
    EXPECT_FLOAT_EQ(header.t_max, 0.5);
    EXPECT_FLOAT_EQ(header.x_max, 9);  // box of the input points
    EXPECT_FLOAT_EQ(header.y_max, 6);
    const auto points = points_of(result);
    ASSERT_EQ(points.size(), 16u);
    for (const auto& point : points) {
        EXPECT_EQ(point.code, 8);
    }
    // i slowest: (3, 3) is the eleventh record, with its own weight and unweighted coordinates.
    EXPECT_EQ(points[10].i, 3);
    EXPECT_EQ(points[10].j, 3);
    EXPECT_EQ(points[10].weight, 2);
    EXPECT_EQ(points[10].x, 6);
    EXPECT_EQ(points[10].fifth, 0.5);
    EXPECT_EQ(points[9].weight, 1);
}

TEST_F(SurfaceAreas, RebuildsItsOwnOutputUnchanged) {
    std::vector<q::Record> records = plane_net(7, 5, 4, 1, 1);
    for (auto& record : records) {
        auto point = records::layout_of<records::LargeAreaPointRecord>(record);
        point.z = point.x * point.y / 4;
        record = records::record_of(point);
    }
    put(records);
    ASSERT_EQ(QDB_GEO_GARS(0, 5, area_number), 0);
    const std::vector<q::Record> first = stored();
    ASSERT_EQ(QDB_GEO_GARS(0, 5, area_number), 0);
    const std::vector<q::Record> second = stored();
    ASSERT_EQ(first.size(), second.size());
    expect_knots(knots_of(second, 291), knots_of(first, 291));
    expect_knots(knots_of(second, 292), knots_of(first, 292));
    const auto before = points_of(first);
    const auto after = points_of(second);
    for (std::size_t k = 0; k < before.size(); ++k) {
        EXPECT_EQ(after[k].x, before[k].x);
        EXPECT_EQ(after[k].z, before[k].z);
    }
}

TEST_F(SurfaceAreas, KeepsKnotsWhoseLeadingRunIsTheDegree) {
    // Five points along u at 0, 1, 2, 3, 4 (Lu = 4), the interior knot at a half; with a leading run of two
    // the interior knots become uniform between its end and the last knot read.
    struct Case {
        std::vector<double> given;
        std::vector<double> expected;
    };
    for (const Case& row :
         {Case{{0, 0, 0, 0.5, 1, 1, 1}, {0, 0, 0, 2, 4, 4, 4}}, Case{{0, 0, 0.2, 0.5, 1, 1, 1}, {0, 0, 0, 2, 4, 4, 4}},
          Case{{0, 0, 0.2, 0.3, 0.9, 1, 1}, {0, 0, 0, 2, 4, 4, 4}}}) {
        SCOPED_TRACE(row.given[2]);
        std::vector<q::Record> records = plane_net(7, 5, 2);
        records.push_back(u_knots_record(3, row.given));
        put(records);
        ASSERT_EQ(QDB_GEO_GARS(0, 5, area_number), 0);
        expect_knots(knots_of(stored(), 291), row.expected);
    }
}

TEST_F(SurfaceAreas, StoresTheLastKnotOfAPointRecordAndRefusesEqualEnds) {
    // Degree 1 with three points at x = 0, 1, 3: stored knots {0, 0.25, 1}, the last of index nk = 3.
    std::vector<q::Record> records{point_record(7, 1, 1, 0, 0, 0), point_record(7, 2, 1, 1, 0, 0),
                                   point_record(7, 3, 1, 3, 0, 0), point_record(7, 1, 2, 0, 1, 0),
                                   point_record(7, 2, 2, 1, 1, 0), point_record(7, 3, 2, 3, 1, 0)};
    records.push_back(knot_record(true, 1, 0, 1));
    records.push_back(knot_record(true, 2, 0.25, 1));
    records.push_back(knot_record(true, 3, 1, 1));
    put(records);
    ASSERT_EQ(QDB_GEO_GARS(0, 5, area_number), 0);
    expect_knots(knots_of(stored(), 291), {0, 0.75, 3});

    records.resize(6);
    for (int index = 1; index <= 3; ++index) {
        records.push_back(knot_record(true, index, 0.5, 1));
    }
    put(records);
    EXPECT_EQ(QDB_GEO_GARS(0, 5, area_number), surface_area::failed);
    EXPECT_EQ(stored(), records);
}

TEST_F(SurfaceAreas, RefusesKnotsGivenShortOrOutOfOrder) {
    // Five points along u, degree 3: seven stored knots. Four given with a leading run of three are kept as
    // read, so the rest stay 0 and the vector would fall back from 2 to 0; a given vector that falls back
    // in its middle stays as it is. Neither is a surface: 128, the raw records untouched.
    for (const std::vector<double>& given :
         {std::vector<double>{1, 1, 1, 2}, std::vector<double>{0, 0, 0, 0.8, 0.5, 1, 1}}) {
        SCOPED_TRACE(given.size());
        std::vector<q::Record> records = plane_net(7, 5, 2);
        records.push_back(u_knots_record(3, given));
        put(records);
        EXPECT_EQ(QDB_GEO_GARS(0, 5, area_number), surface_area::failed);
        EXPECT_EQ(stored(), records);
    }
}

TEST_F(SurfaceAreas, RefusesKnotsAndWeightsThatAreNoNumber) {
    // Twenty points along u, degree 3: 22 stored knots, 16 inside. A NaN away from the middle, which the frame
    // is evaluated at, compares as neither smaller nor larger than its neighbours, so it passed the order check
    // and was written with answer 0 into a surface that cannot be evaluated anywhere; a NaN weight was written
    // as 1.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const std::size_t at : {3u, 18u}) {
        SCOPED_TRACE(at);
        std::vector<q::Record> records = plane_net(7, 20, 2);
        std::vector<double> given{0, 0, 0};
        for (int inside = 1; inside <= 16; ++inside) {
            given.push_back(inside / 17.0);
        }
        given.insert(given.end(), {1, 1, 1});
        given[at] = nan;
        records.push_back(u_knots_record(3, given));
        put(records);
        EXPECT_EQ(QDB_GEO_GARS(0, 5, area_number), surface_area::failed);
        EXPECT_EQ(stored(), records);
    }
    std::vector<q::Record> records = plane_net(8, 3, 3);
    records[4] = point_record(8, 2, 2, 1, 1, 0, nan);
    records.push_back(point_record(8, 1, 1, 0, 0, 0, 2));
    put(records);
    EXPECT_EQ(QDB_GEO_GARS(0, 5, area_number), surface_area::failed);
    EXPECT_EQ(stored(), records);
}

TEST_F(SurfaceAreas, RefusesANetOfNoNumberOrOfNoExtentAndKeepsItsRecords) {
    // A corner that is NaN or infinite, or a net so large that its lengths overflow, was built into a header
    // and knots of NaN with answer 0, and a net of one point into knots that all lie at 0; each consumed the
    // raw records and left an area that cannot be evaluated.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        double x;
        double spacing;
    } cases[] = {{"NaN", nan, 1}, {"infinite", inf, 1}, {"1e300", 1e300, 1e300}, {"one point", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<q::Record> records = plane_net(7, 5, 5, c.spacing, c.spacing);
        records[0] = point_record(7, 1, 1, c.x, 0, 0);  // a corner, away from the middle of the net
        put(records);
        EXPECT_EQ(QDB_GEO_GARS(0, 5, area_number), surface_area::failed);
        EXPECT_EQ(stored(), records);
    }
}

TEST_F(SurfaceAreas, RefusesANetWhoseHeaderCannotHoldItInSinglePrecision) {
    // The header keeps the box, the value range, the origin and the parameter ranges as floats. A net of
    // finite points whose numbers lie beyond the largest float was built with infinite ones in the header and
    // answer 0; the largest float itself is still built.
    constexpr double largest = std::numeric_limits<float>::max();
    constexpr double halfway = 3.4028235677973366e38;  // halfway to the next power: rounds to infinity
    const struct {
        const char* name;
        double spacing;
        double z;
        double t;
        int status;
    } cases[] = {{"parameter area 1.6e41", 1e20, 0, 0, surface_area::failed},
                 {"heights halfway beyond", 1, halfway, 0, surface_area::failed},
                 {"heights of -1e39", 1, -1e39, 0, surface_area::failed},
                 {"a value of 1e39", 1, 0, 1e39, surface_area::failed},
                 {"heights at the largest float", 1, -largest, 0, 0},
                 {"a value at the largest float", 1, 0, largest, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<q::Record> records = plane_net(7, 4, 4, c.spacing, c.spacing, c.z);
        records.push_back(point_record(7, 2, 2, c.spacing, c.spacing, c.z, 1, c.t));
        put(records);
        EXPECT_EQ(QDB_GEO_GARS(0, 5, area_number), c.status);
        if (c.status != 0) {
            EXPECT_EQ(stored(), records);
            continue;
        }
        const auto header = header_of(stored());
        EXPECT_EQ(header.z_min, static_cast<float>(c.z));
        EXPECT_EQ(header.t_max, static_cast<float>(c.t));
        EXPECT_EQ(header.origin[2], static_cast<float>(c.z));
    }
}

TEST_F(SurfaceAreas, FramesANetWhateverItsSizeAndKnotSteps) {
    // A square tilted 45 degrees about x over knots 0 and `step`. Over knots a small step apart, or for a large
    // net, its derivatives, their cross product or its length lie beyond the largest float, and the frame was
    // written as NaN, or level, with answer 0; over knots far apart, or for a small net, the normal fell below
    // the fallback's threshold and the frame was written level, with answer 0. Its normal is (0, -1, 1)/√2 at
    // any step and size; derivatives beyond the doubles are refused and the raw records stay.
    const float half = static_cast<float>(std::sqrt(0.5));
    for (const double step : {1e-10, 1e-30, 1e-39, 1e-300, 1e6, 1e12, 1e30, 1e200}) {
        for (const double size : {1.0, 1e10, 1e-6, 1e-20}) {
            SCOPED_TRACE(::testing::Message() << step << " " << size);
            const std::vector<q::Record> records{
                point_record(7, 1, 1, 0, 0, 0),       point_record(7, 2, 1, size, 0, 0),
                point_record(7, 1, 2, 0, size, size), point_record(7, 2, 2, size, size, size),
                knot_record(true, 1, 0, 1),           knot_record(true, 2, step, 1),
                knot_record(false, 1, 0, 1),          knot_record(false, 2, step, 1)};
            put(records);
            const bool beyond_doubles = size / step > std::numeric_limits<double>::max();
            ASSERT_EQ(QDB_GEO_GARS(0, 5, area_number), beyond_doubles ? surface_area::failed : 0);
            if (beyond_doubles) {
                EXPECT_EQ(stored(), records);
                continue;
            }
            const auto header = header_of(stored());
            const float expected[3][3] = {{1, 0, 0}, {0, half, half}, {0, -half, half}};
            const float* axes[] = {header.vector_1, header.vector_2, header.vector_3};
            for (int axis = 0; axis < 3; ++axis) {
                for (int k = 0; k < 3; ++k) {
                    EXPECT_NEAR(axes[axis][k], expected[axis][k], 1e-6) << axis << " " << k;
                }
            }
        }
    }
}

TEST_F(SurfaceAreas, FramesANetWhoseDerivativesDifferGreatlyInSizeByItsOwnNormal) {
    // A plane net of 3 x 3 points, degree 2, tilted 0.6 radians about x: `width` along u over knots 0 and
    // `u_step`, `depth` along v over knots 0 and `v_step`. Where the knots of one direction lay far apart, or the
    // net was thin in one direction, the middle derivatives differed in size by ten digits or more, their normal
    // fell below the fallback's threshold at any common scale, and the frame was written level with answer 0.
    // The frame's z is the plane's normal (0, -sin, cos) and its x the u direction.
    struct Case {
        double width;
        double depth;
        double u_step;
        double v_step;
    };
    const double c = std::cos(0.6);
    const double s = std::sin(0.6);
    for (const Case& test : {Case{1, 1, 1, 1e12}, Case{1, 1, 1e12, 1}, Case{1e-6, 1e-6, 1, 1e11}, Case{1, 1e-12, 1, 1},
                             Case{1e-30, 1e-30, 1e-12, 1}, Case{1e6, 1e6, 1e12, 1e24}}) {
        SCOPED_TRACE(::testing::Message()
                     << test.width << " " << test.depth << " " << test.u_step << " " << test.v_step);
        std::vector<q::Record> records;
        for (int j = 1; j <= 3; ++j) {
            for (int i = 1; i <= 3; ++i) {
                const double y = (j - 1) * test.depth;
                records.push_back(point_record(7, i, j, (i - 1) * test.width, y * c, y * s));
            }
        }
        for (const bool along_u : {true, false}) {
            records.push_back(knot_record(along_u, 1, 0, 2));
            records.push_back(knot_record(along_u, 2, along_u ? test.u_step : test.v_step, 2));
        }
        put(records);
        ASSERT_EQ(QDB_GEO_GARS(0, 5, area_number), 0);
        const auto header = header_of(stored());
        const Vec3f x = load3(header.vector_1);
        const Vec3f z = load3(header.vector_3);
        EXPECT_NEAR(x.x, 1, 1e-6);
        EXPECT_NEAR(z.x, 0, 1e-6);
        EXPECT_NEAR(z.y, -s, 1e-6);
        EXPECT_NEAR(z.z, c, 1e-6);
    }
}

TEST_F(SurfaceAreas, FramesANetWithoutANormalAtItsMiddleLevelAtAnySize) {
    // A twisted net whose u derivative vanishes at the middle has no normal there, small or large: its frame
    // falls back to the level one, however the derivatives are scaled.
    for (const double size : {1.0, 1e-20, 1e15}) {
        SCOPED_TRACE(size);
        put({point_record(7, 1, 1, 0, 0, 0), point_record(7, 2, 1, size, 0, 0), point_record(7, 1, 2, size, size, size),
             point_record(7, 2, 2, 0, size, size)});
        ASSERT_EQ(QDB_GEO_GARS(0, 5, area_number), 0);
        const auto header = header_of(stored());
        EXPECT_EQ(load3(header.vector_3), (Vec3f{0, 0, 1}));
    }
}

TEST_F(SurfaceAreas, TakesAWeightOfZeroAsTheStoreReadsIt) {
    // A rectangle 4 x 2 whose far corners carry weight 0: the store reads such a point with weight 1, so the
    // surface written is the plain rectangle, its frame at (2, 1, 0) and its ranges 4 and 2.
    put({point_record(8, 1, 1, 0, 0, 0), point_record(8, 2, 1, 4, 0, 0, 0), point_record(8, 1, 2, 0, 2, 0),
         point_record(8, 2, 2, 4, 2, 0, 0)});
    ASSERT_EQ(QDB_GEO_GARS(0, 5, area_number), 0);
    const tagQDB_AREA header = header_of(stored());
    EXPECT_FLOAT_EQ(header.u_end, 4);
    EXPECT_FLOAT_EQ(header.v_end, 2);
    EXPECT_FLOAT_EQ(header.origin[0], 2);
    EXPECT_FLOAT_EQ(header.origin[1], 1);
    for (const records::LargeAreaPointRecord& point : points_of(stored())) {
        EXPECT_EQ(point.weight, 1);
    }
}

TEST_F(SurfaceAreas, ReversesVTowardsTheStoredNormal) {
    auto header = records::layout_of<tagQDB_AREA>({});
    header.vector_3[2] = -1;
    header.flags = surface_area::closed_u;  // bits already set stay
    std::vector<q::Record> records{records::record_of(header)};
    const std::vector<q::Record> net = plane_net(7, 3, 4, 1, 2);
    records.insert(records.end(), net.begin(), net.end());
    put(records);
    ASSERT_EQ(QDB_GEO_GARS(0, 5, area_number), 0);
    const std::vector<q::Record> result = stored();
    const auto written = header_of(result);
    EXPECT_FLOAT_EQ(written.vector_2[1], -1);  // e2 along -y
    EXPECT_FLOAT_EQ(written.vector_3[2], -1);  // e3 along -z
    EXPECT_EQ(written.flags, surface_area::closed_u);
    expect_knots(knots_of(result, 292), {0, 0, 0, 6, 6, 6});
    const auto points = points_of(result);
    EXPECT_EQ(points[0].y, 6);  // (1, 1) holds the former (1, 4)
    EXPECT_EQ(points[3].y, 0);
}

TEST_F(SurfaceAreas, MarksNetsClosedWhereTheirEndsMeet) {
    // A cylinder of three rows: u runs round a square, its first and last columns coincide.
    const double ring[5][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 0}};
    std::vector<q::Record> records;
    for (int j = 1; j <= 3; ++j) {
        for (int i = 1; i <= 5; ++i) {
            records.push_back(point_record(7, i, j, ring[i - 1][0], ring[i - 1][1], j));
        }
    }
    records.push_back(point_record(7, 1, 1, 1, 0, 1, 1, 5e-7));  // t below the cut is 0
    put(records);
    ASSERT_EQ(QDB_GEO_GARS(0, 5, area_number), 0);
    const auto header = header_of(stored());
    EXPECT_EQ(header.flags, surface_area::closed_u);
    EXPECT_EQ(header.t_max, 0);
}

TEST_F(SurfaceAreas, WritesLongKnotVectorsInRecordsOf256) {
    std::vector<q::Record> records = plane_net(7, 300, 2);
    records.push_back(q::Record{291, 1});  // degree 1, uniform knots
    put(records);
    ASSERT_EQ(QDB_GEO_GARS(0, 5, area_number), 0);
    std::vector<std::size_t> sizes;
    for (const q::Record& record : stored()) {
        if (record[0] == 291) {
            EXPECT_EQ(record[1], 1);
            sizes.push_back((record.size() - 2) / 2);
        }
    }
    EXPECT_EQ(sizes, (std::vector<std::size_t>{256, 44}));
}

TEST_F(SurfaceAreas, TakesEveryKnotOfALongKnotRecord) {
    // Records were cut to a read buffer of 640 words, so a knot record of more than 319 knots was refused as
    // short. 400 points along u at x = 0 to 399 with the knots k squared in one record: the knots keep their
    // proportions over the length along u.
    constexpr int points = 400;
    std::vector<q::Record> records = plane_net(7, points, 2);
    std::vector<double> given;
    for (int k = 0; k < points; ++k) {
        given.push_back(static_cast<double>(k) * k);
    }
    records.push_back(u_knots_record(1, given));
    put(records);
    ASSERT_EQ(QDB_GEO_GARS(0, 5, area_number), 0);
    std::vector<double> expected;
    for (const double knot : given) {
        expected.push_back(knot * (points - 1) / given.back());
    }
    expect_knots(knots_of(stored(), 291), expected);
}

TEST_F(SurfaceAreas, RefusesAKnotDegreeThatIsNoNumberOrBeyondTheIntegers) {
    // The degree of a knot given in a point record is a real. One that is no number or lies beyond the integers
    // was cast to an integer as it stood: undefined, and on this machine the lowest integer, so that the degree
    // was passed over and a surface of another degree was written with answer 0. Its whole part counts.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const double degree : {nan, std::numeric_limits<double>::infinity(), 1e300, -1e300, 3e9, -3e9, 2.5}) {
        SCOPED_TRACE(degree);
        std::vector<q::Record> records = plane_net(7, 5, 2);
        records.push_back(point_record(9, 1, 0, 0, degree, 0));
        put(records);
        if (degree == 2.5) {
            ASSERT_EQ(QDB_GEO_GARS(0, 5, area_number), 0);
            EXPECT_EQ(header_of(stored()).degree_u, 2);
            continue;
        }
        EXPECT_EQ(QDB_GEO_GARS(0, 5, area_number), surface_area::failed);
        EXPECT_EQ(stored(), records);
    }
}

TEST_F(SurfaceAreas, RefusesANetTooLargeBeforeMakingIt) {
    // The counts are the largest indices the point records name. A damaged index set the count of a direction,
    // and its knots were made for it before the net was found too large: the largest integer overflowed the knot
    // count and ended the call with an exception; an index a little lower asked for 16 GiB of knots.
    std::vector<q::Record> records = plane_net(7, 2, 2);
    records.push_back(point_record(7, std::numeric_limits<int>::max(), 1, 5, 0, 0));
    put(records);
    EXPECT_EQ(QDB_GEO_GARS(0, 5, area_number), surface_area::failed);
    EXPECT_EQ(stored(), records);
}

TEST_F(SurfaceAreas, KeepsTheRawRecordsWhenTheWriteFails) {
    put(plane_net(7, 3, 3));
    {
        q::testkit::InjectedFaults faults(work(), {.reads_before_failure = -1, .writes_before_failure = 0});
        EXPECT_EQ(QDB_GEO_GARS(0, 5, area_number), surface_area::failed);
    }
    EXPECT_EQ(stored(), plane_net(7, 3, 3));
}

}  // namespace
}  // namespace qvx::geo
