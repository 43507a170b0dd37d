#include "qvx/geo/builders/area_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <variant>
#include <vector>

#include "qvx/geo/builders/axis_builders.h"
#include "qvx/geo/curves/line_interpolation.h"
#include "qvx/geo/evaluation/area_evaluation.h"
#include "qvx/geo/storage/area_item.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/geo/storage/line_item.h"
#include "qvx/geo/storage/line_writing.h"
#include "qvx/geo/storage/record_layouts.h"
#include "qvx/geo/storage/release.h"
#include "qvx/q/databases.h"
#include "qvx/q/testkit/faults.h"
#include "qvx/q/testkit/fresh_process.h"
#include "test_files.h"

extern "C" {
void QDB_GEO_GARA(const int* slot, const int* kwh, const int* kwl, qvx::geo::tagQDB_AREA* area, const int* axis_code,
                  int* status);
}

namespace qvx::geo {
namespace {

using std::numbers::pi;

// An internal area, kept under the key of the raw surface data, which the store reads back.
constexpr q::Key area_key{area_key::surface_data, 1000007};
constexpr int line_number = 1000001;

class AreaBuilder : public ::testing::Test {
  protected:
    // The store keeps what earlier tests read from slot 0.
    void SetUp() override {
        QDB_GEO_FREE_GLN(0);
        QDB_GEO_FREE_GAR(0);
    }
    static q::Database& work() { return q::databases().work(); }

    /// A straight axis from `start` to `end` as line `line_number`.
    static void put_straight(Vec3 start, Vec3 end, int number = line_number) {
        QDB_GEO_FREE_GLN(0);
        work().erase({3, number});
        std::array<double, axis_input::reals> input{};
        store3(start, input.data() + axis_input::start);
        store3(end, input.data() + axis_input::end);
        ASSERT_EQ(QDB_GEO_GAXB8(0, 3, number, axis_build::straight, input, 3), axis_build::done);
    }

    /// Builds through the C export, as other programs call it.
    static int build(tagQDB_AREA& area, int axis_code = 0) {
        const int slot = 0;
        int status = -1;
        ::QDB_GEO_GARA(&slot, &area_key.high, &area_key.low, &area, &axis_code, &status);
        return status;
    }
    static tagQDB_AREA stored() { return records::layout_of<tagQDB_AREA>(work().records(area_key).at(0)); }

  private:
    q::testkit::FreshProcess process_;
};

void expect_near(const float* actual, Vec3 expected, double tolerance = 1e-6) {
    EXPECT_NEAR(actual[0], expected.x, tolerance);
    EXPECT_NEAR(actual[1], expected.y, tolerance);
    EXPECT_NEAR(actual[2], expected.z, tolerance);
}

tagQDB_AREA plane(Vec3f e1, Vec3f e2, Vec3f e3) {
    tagQDB_AREA area;
    area.area_type = area_kind::plane;
    store3(e1, area.vector_1);
    store3(e2, area.vector_2);
    store3(e3, area.vector_3);
    return area;
}

TEST(AreaAxisCode, PositiveCodesPointBackAndOthersAlongZ) {
    const struct {
        int code;
        Vec3f direction;
    } cases[] = {{0, {0, 0, 1}},  {7, {0, 0, 1}},  {-7, {0, 0, 1}}, {1, {-1, 0, 0}},
                 {-1, {1, 0, 0}}, {2, {0, -1, 0}}, {-3, {0, 0, 1}}, {3, {0, 0, -1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(area_axis_direction(c.code), c.direction);
    }
}

TEST_F(AreaBuilder, CompletesPlanesFromWhatIsGiven) {
    const struct {
        const char* name;
        tagQDB_AREA area;
        Vec3 e1, e2, e3;
        double u_end, v_end;
    } cases[] = {
        {"two directions", plane({2, 0, 0}, {0, 3, 0}, {}), {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 2, 3},
        {"only the normal", plane({}, {}, {0, 0, 5}), {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 1, 1},
        {"normal along x", plane({}, {}, {-2, 0, 0}), {0, 1, 0}, {0, 0, -1}, {-1, 0, 0}, 1, 1},
        {"second direction and normal", plane({}, {0, 4, 0}, {0, 0, 1}), {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 4, 4},
        // A first direction oblique to the normal is laid into the plane; its given length stays the extent.
        {"oblique first direction", plane({3, 0, 4}, {}, {0, 0, 1}), {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 5, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tagQDB_AREA area = c.area;
        ASSERT_EQ(build(area), area_build::done);
        const tagQDB_AREA back = stored();
        expect_near(back.vector_1, c.e1);
        expect_near(back.vector_2, c.e2);
        expect_near(back.vector_3, c.e3);
        EXPECT_FLOAT_EQ(back.u_end, c.u_end);
        EXPECT_FLOAT_EQ(back.v_end, c.v_end);
        EXPECT_FLOAT_EQ(back.x_max - back.x_min, std::fabs(c.e1.x * c.u_end + c.e2.x * c.v_end));
        EXPECT_EQ(back.flags, 0);
    }
}

TEST_F(AreaBuilder, GivesAnOrthonormalFrameForAnyObliqueDirection) {
    tagQDB_AREA area = plane({1, 2, 3}, {}, {0.3F, -0.2F, 1});
    ASSERT_EQ(build(area), area_build::done);
    const Vec3f e1 = load3(area.vector_1), e2 = load3(area.vector_2), e3 = load3(area.vector_3);
    for (const float product : {dot(e1, e2), dot(e2, e3), dot(e3, e1)}) {
        EXPECT_NEAR(product, 0, 1e-6);
    }
    for (const float size : {length(e1), length(e2), length(e3)}) {
        EXPECT_NEAR(size, 1, 1e-6);
    }
    EXPECT_NEAR(dot(cross(e1, e2), e3), 1, 1e-6);
}

TEST_F(AreaBuilder, RefusesPlanesWithoutTwoDirectionsAndWritesNothing) {
    for (tagQDB_AREA area :
         {plane({1, 0, 0}, {2, 0, 0}, {}), plane({1, 0, 0}, {}, {}), plane({1, 0, 0}, {}, {3, 0, 0})}) {
        EXPECT_EQ(build(area), area_build::failed);
        EXPECT_TRUE(work().records(area_key).empty());
    }
}

TEST_F(AreaBuilder, ReportsAFailedStoreAndKeepsTheRecords) {
    const std::vector<q::Record> given{q::Record(60, 0x20202020)};
    work().replace(area_key, given);
    tagQDB_AREA area = plane({2, 0, 0}, {0, 3, 0}, {});
    {
        q::testkit::InjectedFaults faults(work(), {.writes_before_failure = 0});
        EXPECT_EQ(build(area), area_build::failed);
    }
    EXPECT_EQ(work().records(area_key), given);
    // Records that cannot be read are not taken for none: the key's other records stay.
    const std::vector<q::Record> several{q::Record(60, 0x20202020), q::Record(12, 0x20202020)};
    work().replace(area_key, several);
    {
        q::testkit::InjectedFaults faults(work(), {.reads_before_failure = 0});
        EXPECT_EQ(build(area), area_build::failed);
    }
    EXPECT_EQ(work().records(area_key), several);
}

TEST_F(AreaBuilder, ReplacesOnlyTheFirstRecordAndKeepsOtherKinds) {
    const q::Record other(12, 0x20202020);
    work().replace(area_key, std::vector<q::Record>{q::Record(60, 0), other});
    tagQDB_AREA area;
    area.area_type = area_kind::nurbs;
    area.flags = 3;
    area.x_min = 5;
    area.tail_words[4] = 0x20202020;
    ASSERT_EQ(build(area), area_build::done);
    const std::vector<q::Record> records = work().records(area_key);
    ASSERT_EQ(records.size(), 2U);
    EXPECT_EQ(records[1], other);
    const tagQDB_AREA back = stored();
    EXPECT_EQ(back.area_type, area_kind::nurbs);
    EXPECT_EQ(back.flags, 0);
    EXPECT_EQ(back.x_min, 1e30F);
    EXPECT_EQ(back.z_max, -1e30F);
    EXPECT_EQ(back.tail_words[4], 0x20202020);
}

tagQDB_AREA rotation(Vec3f axis, float v_start, float v_end) {
    tagQDB_AREA area;
    area.area_type = area_kind::rotation;
    area.line = line_number;
    store3(axis, area.vector_1);
    area.v_start = v_start;
    area.v_end = v_end;
    return area;
}

TEST_F(AreaBuilder, TurnsALineParallelToTheAxisIntoACylinder) {
    put_straight({2, 0, 0}, {2, 0, 5});
    tagQDB_AREA area = rotation({0, 0, 1}, 0, 360);
    ASSERT_EQ(build(area), area_build::done);
    const tagQDB_AREA back = stored();
    EXPECT_FLOAT_EQ(back.reference_radius, 2);
    EXPECT_NEAR(back.parameter_area, 5 * 2 * pi * 2, 1e-3);  // 62.832
    EXPECT_EQ(back.cone_angle, 0);
    EXPECT_EQ(back.station_factor, 1);
    EXPECT_NEAR(back.v_end, 4 * pi, 1e-5);
    EXPECT_EQ(back.flags, 0);
    expect_near(back.vector_2, {1, 0, 0});
    expect_near(back.vector_3, {0, 1, 0});
    // The box of the circle of radius 2, the maxima (2, 2, 5) widened by 1 %, the minima as they are.
    EXPECT_NEAR(back.x_min, -2, 1e-5);
    EXPECT_NEAR(back.x_max, 2.02, 1e-5);
    EXPECT_NEAR(back.z_min, 0, 1e-6);
    EXPECT_NEAR(back.z_max, 5.05, 1e-5);

    // Read back through the store, the area is the cylinder.
    const std::array<int, 3> key{0, area_key.high, area_key.low};
    const std::shared_ptr<Area> item = QDB_GEO_GET_GAR_ITEM(key);
    ASSERT_TRUE(item);
    AreaPoint point;
    ASSERT_EQ(QDB_GEO_GAREA8(item.get(), Options(0), 3.0, pi, AreaRequest{}, point), 0);
    EXPECT_NEAR(point.point.x, 2 * std::cos(pi / 2), 1e-5);
    EXPECT_NEAR(point.point.y, 2 * std::sin(pi / 2), 1e-5);
    EXPECT_NEAR(point.point.z, 3, 1e-5);
}

TEST_F(AreaBuilder, AreasStoredUnderTheStructuralKindReadBack) {
    // The store reads the builders' head record under kind 32 as it does under kind 5.
    put_straight({2, 0, 0}, {2, 0, 5});
    const int number = 7;
    work().erase({area_key::geometric, number});
    tagQDB_AREA cylinder = rotation({0, 0, 1}, 0, 360);
    ASSERT_EQ(QDB_GEO_GARA(0, area_key::geometric, number, cylinder, 0), area_build::done);
    const std::shared_ptr<Area> item = QDB_GEO_GET_GAR_ITEM(std::array<int, 3>{0, area_key::geometric, number});
    ASSERT_TRUE(item);
    EXPECT_EQ(item->type, AreaType::rotation);
    AreaPoint point;
    ASSERT_EQ(QDB_GEO_GAREA8(item.get(), Options(0), 3.0, pi, AreaRequest{}, point), 0);
    EXPECT_NEAR(point.point.x, 0, 1e-5);
    EXPECT_NEAR(point.point.y, 2, 1e-5);
    EXPECT_NEAR(point.point.z, 3, 1e-5);

    tagQDB_AREA flat = plane({2, 0, 0}, {0, 3, 0}, {});
    ASSERT_EQ(QDB_GEO_GARA(0, area_key::geometric, number + 1, flat, 0), area_build::done);
    const std::shared_ptr<Area> square = QDB_GEO_GET_GAR_ITEM(std::array<int, 3>{0, area_key::geometric, number + 1});
    ASSERT_TRUE(square);
    EXPECT_EQ(square->type, AreaType::plane);
    ASSERT_EQ(QDB_GEO_GAREA8(square.get(), Options(0), 1.0, 2.0, AreaRequest{}, point), 0);
    EXPECT_NEAR(point.point.x, 1, 1e-6);
    EXPECT_NEAR(point.point.y, 2, 1e-6);
    work().erase({area_key::geometric, number});
    work().erase({area_key::geometric, number + 1});
}

TEST_F(AreaBuilder, WidensNegativeBoxMaximaOutwards) {
    // Below the xy plane, turned a quarter about z: every maximum of z is negative.
    put_straight({2, 0, -5}, {2, 0, -1});
    tagQDB_AREA area = rotation({0, 0, 1}, 0, pi / 2);
    ASSERT_EQ(build(area), area_build::done);
    EXPECT_NEAR(area.z_max, -1 + 0.01, 1e-5);
    EXPECT_NEAR(area.z_min, -5, 1e-5);
}

TEST_F(AreaBuilder, ReadsAnglesAsDegreesOnlyBeyondTwoAndAFifthTurns) {
    put_straight({2, 0, 0}, {2, 0, 5});
    const struct {
        float v_start, v_end;
        double radians;
        int flags;
    } cases[] = {{0, 360, 2 * pi, 0}, {0, 6.3F, 6.3, 2}, {1, 1, pi, 0}, {90, 0, pi / 2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v_end);
        tagQDB_AREA area = rotation({0, 0, 1}, c.v_start, c.v_end);
        ASSERT_EQ(build(area), area_build::done);
        EXPECT_NEAR((area.v_end - area.v_start) / area.reference_radius, c.radians, 1e-5);
        EXPECT_EQ(area.flags, c.flags);
    }
}

TEST_F(AreaBuilder, MakesADiscOfALineFromTheAxisOutwards) {
    put_straight({0, 0, 1}, {3, 0, 1});
    tagQDB_AREA area = rotation({0, 0, 1}, 0, 2 * pi);
    ASSERT_EQ(build(area), area_build::done);
    EXPECT_FLOAT_EQ(area.u_start, -3);
    EXPECT_FLOAT_EQ(area.v_end, 3);
    EXPECT_FLOAT_EQ(area.station_factor, 1);
    EXPECT_FLOAT_EQ(area.reference_radius, 0);
    EXPECT_NEAR(area.cone_angle, pi / 2, 1e-6);
    EXPECT_NEAR(area.parameter_area, 36, 1e-5);
    EXPECT_NEAR(area.z_min, 1, 1e-6);
    EXPECT_NEAR(area.x_min, -3, 1e-5);
}

TEST_F(AreaBuilder, MakesADiscAboutAnObliqueAxis) {
    // A line from the axis outwards at right angles to it, 1.8696 long: in single precision the sine between the
    // two came out a unit of the last place above 1, the cone's cosine was no number and the disc was refused
    // (128). Every point lies in the plane through the start normal to the axis, as far from the start as the
    // polar coordinates say.
    const Vec3 start{-2.4088523298145526, -1.925686264552986, 1.1478403869514036};
    const Vec3 end{-0.590754510212548, -2.0723966515481007, 1.5580583536739687};
    const Vec3f axis{-0.2125147f, -0.5507294f, 0.7449084f};
    put_straight(start, end);
    tagQDB_AREA area = rotation(axis, 0, 2 * pi);
    store3(Vec3f{-2.3418966f, -1.7521712f, 0.9131465f}, area.origin);
    ASSERT_EQ(build(area), area_build::done);
    EXPECT_NEAR(area.cone_angle, pi / 2, 1e-3);
    EXPECT_NEAR(area.u_end, length(end - start), 1e-5);

    const std::shared_ptr<Area> item = QDB_GEO_GET_GAR_ITEM(std::array<int, 3>{0, area_key.high, area_key.low});
    ASSERT_TRUE(item);
    const Vec3 unit_axis = convert<double>(axis) / length(convert<double>(axis));
    for (const auto& [u, v] : {std::pair{1.0, 0.0}, std::pair{-0.5, 1.2}, std::pair{0.3, -1.5}}) {
        SCOPED_TRACE(::testing::Message() << u << " " << v);
        AreaPoint point;
        ASSERT_EQ(QDB_GEO_GAREA8(item.get(), Options(0), u, v, AreaRequest{}, point), 0);
        EXPECT_NEAR(dot(point.point - start, unit_axis), 0, 1e-5);
        EXPECT_NEAR(length(point.point - start), std::hypot(u, v), 1e-5);
    }
}

TEST_F(AreaBuilder, TakesTheChordOrTheAxisCodeForAMissingAxis) {
    // A line on the z axis' parallel: the chord is the axis, and the origin's foot makes radius 2.
    put_straight({2, 0, 0}, {2, 0, 5});
    tagQDB_AREA area = rotation({}, 0, pi);
    ASSERT_EQ(build(area), area_build::done);
    expect_near(area.vector_1, {0, 0, 1});
    EXPECT_FLOAT_EQ(area.reference_radius, 2);
}

TEST_F(AreaBuilder, ReportsAMissingLineAndALineOnTheAxis) {
    tagQDB_AREA missing = rotation({0, 0, 1}, 0, pi);
    EXPECT_EQ(build(missing), area_build::missing_line);
    put_straight({0, 0, 0}, {0, 0, 5});
    tagQDB_AREA on_axis = rotation({0, 0, 1}, 0, pi);
    EXPECT_EQ(build(on_axis), area_build::failed);
    EXPECT_TRUE(work().records(area_key).empty());
}

TEST_F(AreaBuilder, TurnsTheWholeLineForStationsBeyondIt) {
    // Stations 7 to 9 on a line of stations 0 to 5 became a range from 7 back to 5, turning the line's
    // extension beyond its end.
    put_straight({2, 0, 0}, {2, 0, 5});
    struct Case {
        float start;
        float end;
        float stored_start;
        float stored_end;
    };
    for (const Case& row : {Case{7, 9, 0, 5}, Case{9, 7, 0, 5}, Case{-4, -1, 0, 5}, Case{5, 6, 0, 5}, Case{3, 9, 3, 5},
                            Case{-2, 1, 0, 1}}) {
        SCOPED_TRACE(::testing::Message() << row.start << " to " << row.end);
        tagQDB_AREA area = rotation({0, 0, 1}, 0, pi);
        area.u_start = row.start;
        area.u_end = row.end;
        ASSERT_EQ(build(area), area_build::done);
        EXPECT_EQ(stored().u_start, row.stored_start);
        EXPECT_EQ(stored().u_end, row.stored_end);
        EXPECT_FLOAT_EQ(stored().z_min, row.stored_start);
        EXPECT_FLOAT_EQ(stored().z_max, row.stored_end * 1.01F);
    }
}

tagQDB_AREA sweep(int path, Vec3f direction) {
    tagQDB_AREA area;
    area.area_type = area_kind::sweep;
    area.line = line_number;
    area.path_line = path;
    store3(direction, area.vector_1);
    store3(Vec3f{0, 0, 1}, area.vector_3);
    return area;
}

/// The stored area's points at the corners of its domain and at its middle.
std::vector<Vec3> corners_and_middle(int slot = 0) {
    const std::array<int, 3> key{slot, area_key.high, area_key.low};
    const std::shared_ptr<Area> item = QDB_GEO_GET_GAR_ITEM(key);
    EXPECT_TRUE(item);
    std::vector<Vec3> points;
    if (!item) {
        return points;
    }
    const auto& p = item->parameters;
    for (const auto& [u, v] :
         {std::pair{p[1], p[3]}, {p[2], p[3]}, {p[1], p[4]}, {p[2], p[4]}, {(p[1] + p[2]) / 2, (p[3] + p[4]) / 2}}) {
        AreaPoint point;
        EXPECT_LT(QDB_GEO_GAREA8(item.get(), Options(0), u, v, AreaRequest{}, point), 128);
        points.push_back(point.point);
    }
    return points;
}

bool has_point(const std::vector<Vec3>& points, const Vec3& wanted) {
    return std::any_of(points.begin(), points.end(), [&](const Vec3& p) { return length(p - wanted) < 1e-5; });
}

TEST_F(AreaBuilder, ExtrudesAProfileByTheLengthOfItsDirection) {
    put_straight({0, 0, 0}, {0, 2, 0});
    tagQDB_AREA area = sweep(0, {0, 0, 3});
    ASSERT_EQ(build(area), area_build::done);
    const std::vector<Vec3> points = corners_and_middle();
    for (const Vec3& corner : {Vec3{0, 0, 0}, {0, 2, 0}, {0, 0, 3}, {0, 2, 3}, {0, 1, 1.5}}) {
        EXPECT_TRUE(has_point(points, corner)) << corner.x << " " << corner.y << " " << corner.z;
    }
}

TEST_F(AreaBuilder, CarriesAProfileAlongAPath) {
    // The profile across the path's start, which runs along z: the surface is the profile moved along it.
    put_straight({0, -1, 0}, {0, 1, 0});
    put_straight({0, 0, 0}, {0, 0, 10}, line_number + 1);
    tagQDB_AREA area = sweep(line_number + 1, {});
    ASSERT_EQ(build(area), area_build::done);
    const std::vector<Vec3> points = corners_and_middle();
    for (const Vec3& corner : {Vec3{0, -1, 0}, {0, 1, 0}, {0, -1, 10}, {0, 1, 10}, {0, 0, 5}}) {
        EXPECT_TRUE(has_point(points, corner)) << corner.x << " " << corner.y << " " << corner.z;
    }
}

TEST_F(AreaBuilder, CarriesAProfileAlongAPathOfAnyNumberOfPoints) {
    // A path along z from 0 to 69 made of 69 cubic pieces, each divided into at least eight chords: more than
    // 512 points, and the surface runs to its end.
    put_straight({0, -1, 0}, {0, 1, 0});
    constexpr int pieces = 69;
    std::vector<double> through;
    for (int z = 0; z <= pieces; ++z) {
        through.insert(through.end(), {0, 0, static_cast<double>(z)});
    }
    const std::vector<double> no_tangents(through.size(), 0.0);
    const LineHandle path = QDB_GEO_GLN_ALLOCATE(0, 3, line_number + 1);
    ASSERT_EQ(QDB_GEO_GLN_LOCALINTER2(*path, 0, PointList{through, 3}, PointList{no_tangents, 3}), GeoStatus::ok);
    ASSERT_EQ(path->geo.size(), static_cast<std::size_t>(pieces));
    ASSERT_EQ(QDB_GEO_WRITE_GLN(*path), GeoStatus::ok);
    tagQDB_AREA area = sweep(line_number + 1, {});
    ASSERT_EQ(build(area), area_build::done);
    const std::vector<Vec3> points = corners_and_middle();
    for (const Vec3& corner : {Vec3{0, -1, 0}, {0, 1, 0}, {0, -1, pieces}, {0, 1, pieces}, {0, 0, pieces / 2.0}}) {
        EXPECT_TRUE(has_point(points, corner)) << corner.x << " " << corner.y << " " << corner.z;
    }
}

TEST_F(AreaBuilder, CarriesAProfileAroundACurvedPath) {
    // A segment across the start of a quarter circle of radius 10 sweeps a band of the cylinder r = 10; the
    // rows are interpolated between path points within 1 % of its length.
    put_straight({10, 0, -1}, {10, 0, 1});
    std::array<double, axis_input::reals> input{};
    input[axis_input::start] = 10;
    input[axis_input::end + 1] = 10;
    input[axis_input::normal + 2] = 1;
    work().erase({3, line_number + 1});
    ASSERT_EQ(QDB_GEO_GAXB8(0, 3, line_number + 1, axis_build::arc_about_centre, input, 3), axis_build::done);
    tagQDB_AREA area = sweep(line_number + 1, {});
    ASSERT_EQ(build(area), area_build::done);
    const std::array<int, 3> key{0, area_key.high, area_key.low};
    const std::shared_ptr<Area> item = QDB_GEO_GET_GAR_ITEM(key);
    ASSERT_TRUE(item);
    const auto& p = item->parameters;
    for (int i = 0; i <= 8; ++i) {
        for (int j = 0; j <= 2; ++j) {
            AreaPoint point;
            ASSERT_LT(QDB_GEO_GAREA8(item.get(), Options(0), p[1] + i * (p[2] - p[1]) / 8, p[3] + j * (p[4] - p[3]) / 2,
                                     AreaRequest{}, point),
                      128);
            EXPECT_NEAR(std::hypot(point.point.x, point.point.y), 10, 0.02);
            EXPECT_NEAR(std::fabs(point.point.z), j == 1 ? 0 : 1, 1e-4);
        }
    }
}

TEST_F(AreaBuilder, ExtrudesARationalProfileOnItsCircle) {
    // A quarter circle of radius 2 about the origin in the xy plane: its weights must divide the points.
    std::array<double, axis_input::reals> input{};
    input[axis_input::start] = 2;
    input[axis_input::end + 1] = 2;
    input[axis_input::normal + 2] = 1;
    ASSERT_EQ(QDB_GEO_GAXB8(0, 3, line_number, axis_build::arc_about_centre, input, 3), axis_build::done);
    tagQDB_AREA area = sweep(0, {0, 0, 1});
    ASSERT_EQ(build(area), area_build::done);
    const std::array<int, 3> key{0, area_key.high, area_key.low};
    const std::shared_ptr<Area> item = QDB_GEO_GET_GAR_ITEM(key);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->type, AreaType::rational_nurbs);
    const auto& p = item->parameters;
    for (int i = 0; i <= 4; ++i) {
        for (int j = 0; j <= 4; ++j) {
            AreaPoint point;
            ASSERT_LT(QDB_GEO_GAREA8(item.get(), Options(0), p[1] + i * (p[2] - p[1]) / 4, p[3] + j * (p[4] - p[3]) / 4,
                                     AreaRequest{}, point),
                      128);
            EXPECT_NEAR(std::hypot(point.point.x, point.point.y), 2, 1e-5);
        }
    }
}

TEST_F(AreaBuilder, TakesTheWeightsOfASevenRowProfileFromTheLastRow) {
    // A rational quadratic quarter circle of radius 2, homogeneous, with values in the rows between the
    // coordinates and the weight that are no weights.
    const LineHandle profile = QDB_GEO_GLN_ALLOCATE(0, 3, line_number);
    profile->type = line_type::rational_nurbs_7;
    profile->degree = 2;
    profile->nseg = 3;
    profile->cpt_rows = 7;
    profile->smin = 0;
    profile->smax = 1;
    profile->knot = {0, 0, 1, 1};
    const double w = std::sqrt(0.5);
    for (const auto& [x, y, weight] : {std::array{2.0, 0.0, 1.0}, {2, 2, w}, {0, 2, 1}}) {
        profile->cpt.insert(profile->cpt.end(), {x * weight, y * weight, 0, 5, 5, 5, weight});
    }
    Slot* slot = QDB_GEO_DATA_GET_QDB(0);
    ASSERT_TRUE(slot->enter(slot->axes, profile, 3, line_number, octree_cube(*profile)));
    tagQDB_AREA area = sweep(0, {0, 0, 1});
    ASSERT_EQ(build(area), area_build::done);
    const std::array<int, 3> key{0, area_key.high, area_key.low};
    const std::shared_ptr<Area> item = QDB_GEO_GET_GAR_ITEM(key);
    ASSERT_TRUE(item);
    const auto& p = item->parameters;
    for (int i = 0; i <= 2; ++i) {
        for (int j = 0; j <= 4; ++j) {
            AreaPoint point;
            ASSERT_LT(QDB_GEO_GAREA8(item.get(), Options(0), p[1] + i * (p[2] - p[1]) / 2, p[3] + j * (p[4] - p[3]) / 4,
                                     AreaRequest{}, point),
                      128);
            EXPECT_NEAR(std::hypot(point.point.x, point.point.y), 2, 1e-5);
        }
    }
}

TEST_F(AreaBuilder, SweepsAControlPointOfWeightZeroAsADirection) {
    // The middle control point (1, 1, 0) of weight 0 is a direction: extruded, it is not moved, and nothing
    // is divided by its weight.
    const LineHandle profile = QDB_GEO_GLN_ALLOCATE(0, 3, line_number);
    profile->type = line_type::rational_nurbs;
    profile->degree = 2;
    profile->nseg = 3;
    profile->cpt_rows = 4;
    profile->smin = 0;
    profile->smax = 1;
    profile->knot = {0, 0, 1, 1};
    // A last weight other than 1 keeps the surface rational, so that the zero weight reaches it.
    profile->cpt = {1, 0, 0, 1, 1, 1, 0, 0, 0, 0.5, 0, 0.5};
    Slot* slot = QDB_GEO_DATA_GET_QDB(0);
    ASSERT_TRUE(slot->enter(slot->axes, profile, 3, line_number, octree_cube(*profile)));
    tagQDB_AREA area = sweep(0, {0, 0, 4});
    ASSERT_EQ(build(area), area_build::done);
    const std::array<int, 3> key{0, area_key.high, area_key.low};
    const std::shared_ptr<Area> item = QDB_GEO_GET_GAR_ITEM(key);
    ASSERT_TRUE(item);
    const ControlNet& net = item->control_points;
    ASSERT_FALSE(net.empty());
    for (const double value : net.values) {
        EXPECT_TRUE(std::isfinite(value));
    }
    // The surface set-up reads a weight of 0 as 1; the direction's rows stay where the profile has them.
    int directions = 0;
    for (int i = 0; i < net.nu; ++i) {
        for (int j = 0; j < net.nv; ++j) {
            if (net.at(0, i, j) == 1 && net.at(1, i, j) == 1) {
                ++directions;
                EXPECT_EQ(net.at(2, i, j), 0) << "a direction moved along the extrusion";
            }
        }
    }
    EXPECT_EQ(directions, 2);
}

TEST_F(AreaBuilder, FailsSweepsWithoutTheirLinesOrOutsideTheSurfaceKeys) {
    tagQDB_AREA missing = sweep(0, {0, 0, 1});
    EXPECT_EQ(build(missing), area_build::failed);
    put_straight({0, 0, 0}, {0, 2, 0});
    tagQDB_AREA no_direction = sweep(0, {});
    store3(Vec3f{}, no_direction.vector_3);
    EXPECT_EQ(build(no_direction), area_build::failed);
    tagQDB_AREA no_path = sweep(line_number + 5, {});
    EXPECT_EQ(build(no_path), area_build::failed);
    // The surface set-up takes the surface keys only.
    tagQDB_AREA geometric = sweep(0, {0, 0, 1});
    const int slot = 0;
    const q::Key key{area_key::geometric, 7};
    const int axis_code = 0;
    int status = -1;
    ::QDB_GEO_GARA(&slot, &key.high, &key.low, &geometric, &axis_code, &status);
    EXPECT_EQ(status, area_build::failed);
}

TEST_F(AreaBuilder, ASweptAreaLeavesWhatTheWorkDatabaseHoldsUnderItsKey) {
    // The raw surface of a sweep goes to the work database under the area's own key: the area there was
    // left as raw records where its set-up failed, emptied when the sweep was built in another database,
    // and a geometric area under a key the surface set-up refuses was overwritten with the raw surface.
    put_straight({0, 0, 0}, {0, 2, 0});
    tagQDB_AREA first = sweep(0, {0, 0, 3});
    ASSERT_EQ(build(first), area_build::done);
    const std::vector<q::Record> swept = work().records(area_key);
    {
        // The raw surface is written, the surface set up from it is not.
        const q::testkit::InjectedFaults faults(work(), {-1, 1, -1, 1});
        tagQDB_AREA unstored = sweep(0, {0, 0, 5});
        EXPECT_EQ(build(unstored), area_build::failed);
        EXPECT_EQ(faults.failures(), 1);
    }
    EXPECT_EQ(work().records(area_key), swept);
    const std::vector<q::Record> geometric{q::Record{0, 4, 0, 0}, q::Record{300, 1}};
    constexpr q::Key geometric_key{area_key::geometric, 7};
    work().replace(geometric_key, geometric);

    tagQDB_AREA refused = sweep(0, {0, 0, 1});
    const int work_slot = 0;
    const int axis_code = 0;
    int status = -1;
    ::QDB_GEO_GARA(&work_slot, &geometric_key.high, &geometric_key.low, &refused, &axis_code, &status);
    EXPECT_EQ(status, area_build::failed);
    EXPECT_EQ(work().records(geometric_key), geometric);

    const auto opened =
        q::databases().open(qvx::testing::fresh_folder("swept_slots") / "other.qdb", q::Access::read_write);
    ASSERT_TRUE(std::holds_alternative<int>(opened));
    const int other = std::get<int>(opened);
    std::array<double, axis_input::reals> input{};
    store3(Vec3{5, 0, 0}, input.data() + axis_input::start);
    store3(Vec3{5, 4, 0}, input.data() + axis_input::end);
    ASSERT_EQ(QDB_GEO_GAXB8(other, 3, line_number, axis_build::straight, input, 3), axis_build::done);
    tagQDB_AREA elsewhere = sweep(0, {0, 0, 1});
    ::QDB_GEO_GARA(&other, &area_key.high, &area_key.low, &elsewhere, &axis_code, &status);
    EXPECT_EQ(status, area_build::done);
    EXPECT_EQ(work().records(area_key), swept);
    const std::vector<Vec3> in_work = corners_and_middle();
    const std::vector<Vec3> in_other = corners_and_middle(other);
    for (const Vec3& corner : {Vec3{0, 0, 0}, {0, 2, 3}, {0, 1, 1.5}}) {
        EXPECT_TRUE(has_point(in_work, corner)) << corner.x << " " << corner.y << " " << corner.z;
    }
    for (const Vec3& corner : {Vec3{5, 0, 0}, {5, 4, 1}, {5, 2, 0.5}}) {
        EXPECT_TRUE(has_point(in_other, corner)) << corner.x << " " << corner.y << " " << corner.z;
    }
}

TEST_F(AreaBuilder, ASweptAreaLeavesTheWorkDatabaseAsItWasWhereItsWritesFailOnTheWay) {
    // The work database's area under the key was put back by one more write: where the database refused
    // that write too, the raw surface stayed in its place, or the area was lost to the set-up's emptying.
    const auto opened =
        q::databases().open(qvx::testing::fresh_folder("swept_failing") / "other.qdb", q::Access::read_write);
    ASSERT_TRUE(std::holds_alternative<int>(opened));
    const int other = std::get<int>(opened);
    put_straight({0, 0, 0}, {0, 2, 0});
    std::array<double, axis_input::reals> input{};
    store3(Vec3{5, 0, 0}, input.data() + axis_input::start);
    store3(Vec3{5, 4, 0}, input.data() + axis_input::end);
    ASSERT_EQ(QDB_GEO_GAXB8(other, 3, line_number, axis_build::straight, input, 3), axis_build::done);
    const int axis_code = 0;
    const auto sweep_into = [&](int slot, float height) {
        tagQDB_AREA area = sweep(0, {0, 0, height});
        int status = -1;
        ::QDB_GEO_GARA(&slot, &area_key.high, &area_key.low, &area, &axis_code, &status);
        return status;
    };
    ASSERT_EQ(sweep_into(0, 3), area_build::done);
    const std::vector<q::Record> swept = work().records(area_key);
    const struct {
        const char* name;
        int slot;
        q::testkit::FaultPlan plan;
        int status;
        Vec3 top;  // the far corner of the other database's area, where it is built
    } cases[] = {
        {"the set-up's write and all after it", 0, {-1, 1, -1, -1}, area_build::failed, {}},
        {"another slot, the emptying and all after it", other, {-1, 1, -1, -1}, area_build::done, {5, 4, 6}},
        {"another slot, all after the emptying", other, {-1, 2, -1, -1}, area_build::done, {5, 4, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int status = -1;
        {
            const q::testkit::InjectedFaults faults(work(), c.plan);
            status = sweep_into(c.slot, static_cast<float>(c.top.z));
        }
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(work().records(area_key), swept);
        EXPECT_TRUE(has_point(corners_and_middle(), {0, 2, 3}));
        if (c.slot == other) {
            EXPECT_TRUE(has_point(corners_and_middle(other), c.top));
        }
    }
}

}  // namespace
}  // namespace qvx::geo
