// Areas as drawable geometry: boundary polygons from the area's records, and shells over its parameters.

#include "qvx/geo/evaluation/area_boundaries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

#include "flat_nurbs.h"
#include "query_fixture.h"
#include "qvx/geo/evaluation/area_evaluation.h"
#include "qvx/geo/storage/area_item.h"
#include "qvx/geo/storage/record_layouts.h"
#include "qvx/q/testkit/faults.h"

namespace qvx::geo {
namespace {

using q::Record;
using q::testkit::RecordBuilder;

class AreaDrawing : public QueryTest {
  protected:
    static Slot& slot() { return *geometry_store().slot(0); }

    static std::shared_ptr<Area> add_area(int kind, int number, AreaType type, std::array<double, 4> domain) {
        auto area = std::make_shared<Area>(0, kind, number);
        area->type = type;
        area->parameters.assign(16, 0.0);
        std::copy(domain.begin(), domain.end(), area->parameters.begin() + 1);
        area->axes = {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}};
        EXPECT_TRUE(slot().enter(kind == record_kind::large_area ? slot().large_areas : slot().areas, area, kind,
                                 number, octree_cube(*area)))
            << "area " << number << " is taken";
        return area;
    }

    /// Structural line `number` on the axis `number` + 1,000,000, which the caller made. Its first record
    /// begins with 0, as the polygon of a structural line needs.
    static void structural_line(int number) {
        put(line_kind::structural, number,
            {RecordBuilder(39).integer(0, 0).record(),
             records::record_of(records::LineReference{-(number + axis_number_base), 0, 0, 0})});
    }

    static void point(int number, Vec3f at) {
        put(30, number, {RecordBuilder(36).integer(0, 0).real(2, at.x).real(3, at.y).real(4, at.z).record()});
    }

    /// The records of structural area 1: a main record (word 1 = 0), then (kind, line, point) for each
    /// boundary.
    static void boundaries(const std::vector<std::array<int, 3>>& rows) {
        std::vector<Record> records{RecordBuilder(48).integer(0, 0).record()};
        for (const auto& [kind, line, reference] : rows) {
            records.push_back(RecordBuilder(11).integer(0, kind).integer(1, line).integer(2, reference).record());
        }
        put(record_kind::structural_area, 1, records);
    }

    struct Drawn {
        int code = 0;
        int boundaries = -1;
        int points = -1;
        std::vector<AreaBoundary> rows;
        std::vector<Vec3f> coordinates;
    };

    static Drawn drawn(float tolerance, std::size_t rows = 10, std::size_t points = 100) {
        Drawn result;
        result.rows.resize(rows);
        result.coordinates.resize(points);
        result.code = QDB_GEO_GARBOUND1(std::array{1}, tolerance, result.rows, result.coordinates, result.boundaries,
                                        result.points);
        return result;
    }

    /// Draws the boundaries once whole, then again with each of the first 40 reads failing once after
    /// `prepare`: each answer must be a failure or all of it. Answers how many were refused.
    static int refused_single_failures(const std::function<void()>& prepare) {
        const Drawn whole = drawn(0.5f);
        EXPECT_EQ(whole.boundaries, 3);
        int refused = 0;
        for (int reads_before_failure = 0; reads_before_failure < 40; ++reads_before_failure) {
            SCOPED_TRACE(reads_before_failure);
            prepare();
            const q::testkit::InjectedFaults faults(work(),
                                                    {.reads_before_failure = reads_before_failure, .read_failures = 1});
            const Drawn result = drawn(0.5f);
            if (result.code == eval_code::failed) {
                EXPECT_GT(faults.failures(), 0);
                EXPECT_EQ(result.boundaries, -1);
                ++refused;
            } else {
                EXPECT_EQ(result.code, 0);
                EXPECT_EQ(result.boundaries, whole.boundaries);
                EXPECT_EQ(result.points, whole.points);
            }
        }
        return refused;
    }

    /// Three straight boundaries of a rectangle 10 x 5, their reference points at the start of the first,
    /// the end of the second and halfway between the ends of the third.
    static void rectangle() {
        add_area(record_kind::structural_area, 1, AreaType::plane, {0, 10, 0, 5});
        straight_axis(1000001, {0, 0, 0}, {10, 0, 0});
        straight_axis(1000002, {10, 0, 0}, {10, 5, 0});
        straight_axis(1000003, {10, 5, 0}, {0, 5, 0});
        for (int line = 1; line <= 3; ++line) {
            structural_line(line);
        }
        point(1, {0, 0, 1});
        point(2, {10, 5, 0});
        point(3, {5, 8, 0});
        boundaries({{1, 1, 1}, {7, 1, 1}, {2, 2, 2}, {3, 99, 1}, {4, 3, 99}, {3, 3, 3}});
    }
};

TEST_F(AreaDrawing, ListBoundaryPolygonsFromTheEndNearerToTheirReferencePoint) {
    rectangle();
    const Drawn result = drawn(0.5f);
    ASSERT_EQ(result.code, 0);
    // Records of kind 7, of a missing line and of a missing reference point are skipped.
    ASSERT_EQ(result.boundaries, 3);
    ASSERT_EQ(result.points, 6);
    EXPECT_EQ(result.rows[0].line, 1);
    EXPECT_EQ(result.rows[1].kind, 2);
    EXPECT_EQ(result.rows[2].first_point, 5);
    EXPECT_EQ(result.rows[2].point_count, 2);
    const std::vector<Vec3f> expected{{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}};
    EXPECT_EQ(std::vector<Vec3f>(result.coordinates.begin(), result.coordinates.begin() + 6), expected);
}

TEST_F(AreaDrawing, FailWhereABoundaryLineRunsBeyondTheLargestFloat) {
    // The boundary's polygon could not be had in single precision: its end came back as (0, 0, 0) with
    // answer 0, and then the boundary was passed over as one that gives no polygon.
    add_area(record_kind::structural_area, 1, AreaType::plane, {0, 10, 0, 5});
    straight_axis(1000001, {0, 0, 0}, {10, 0, 0});
    straight_axis(1000002, {3e38, 0, 0}, {3.5e38, 1e38, 0});
    for (int line = 1; line <= 2; ++line) {
        structural_line(line);
    }
    point(1, {0, 0, 0});
    boundaries({{1, 1, 1}, {2, 2, 1}});
    for (const float tolerance : {0.5f, 1e37f}) {
        SCOPED_TRACE(tolerance);
        const Drawn result = drawn(tolerance);
        EXPECT_EQ(result.code, eval_code::failed);
        EXPECT_EQ(result.boundaries, -1);
        EXPECT_EQ(result.points, -1);
    }
}

TEST_F(AreaDrawing, FailWhereARecordOfTheAreaCannotBeRead) {
    // A storage failure ended the walk over the area's records as the last record does: the boundaries
    // before it, or none, came back as all of them with answer 0.
    rectangle();
    ASSERT_EQ(drawn(0.5f).boundaries, 3);  // the lines, points and area are held from here on
    for (const int reads_before_failure : {0, 1}) {
        SCOPED_TRACE(reads_before_failure);
        const q::testkit::InjectedFaults faults(work(), {.reads_before_failure = reads_before_failure});
        const Drawn result = drawn(0.5f);
        EXPECT_EQ(result.code, eval_code::failed);
        EXPECT_EQ(result.boundaries, -1);  // not written
        EXPECT_EQ(result.points, -1);
    }
}

TEST_F(AreaDrawing, FailWhereARecordOfABoundaryLineCannotBeRead) {
    // A storage failure in the records of a boundary line, or of its section, skipped the boundary as one
    // whose line has no polygon: two boundaries of three came back with answer 0.
    rectangle();
    EXPECT_GT(refused_single_failures([] {}), 3);  // the area's own reads and those of each line drawn
}

TEST_F(AreaDrawing, FailWhereABoundaryLineOrReferencePointCannotBeReadWhenFetched) {
    // A storage failure while a boundary line or reference point not yet held was read left it as missing,
    // and the boundary was skipped: two boundaries of three came back with answer 0.
    rectangle();
    EXPECT_GT(refused_single_failures([] {
                  geometry_store().reset();  // nothing held: every line and point is read again
                  add_area(record_kind::structural_area, 1, AreaType::plane, {0, 10, 0, 5});
              }),
              10);
}

TEST_F(AreaDrawing, CountOneAboveTheTableThatOverflowed) {
    rectangle();
    const Drawn rows_full = drawn(0.5f, 2);
    EXPECT_EQ(rows_full.boundaries, 3);
    EXPECT_EQ(rows_full.points, 4);
    const Drawn points_full = drawn(0.5f, 10, 3);
    EXPECT_EQ(points_full.boundaries, 2);
    EXPECT_EQ(points_full.points, 4);
    EXPECT_EQ(points_full.coordinates[2], (Vec3f{10, 5, 0}));
}

TEST_F(AreaDrawing, GiveEachBoundaryRoomForPointsByItsLengthInSinglePrecision) {
    // A half circle of length 10 asks for 52 points by its sag. 10 x 1.2 / 0.5 is 24 in single precision
    // (25 in double); a length of 0.1 gets the least room, 2 points.
    add_area(record_kind::structural_area, 1, AreaType::plane, {0, 10, 0, 5});
    const double radius = 10 / std::numbers::pi;
    axis_from_points(1000001, 1, {radius, 0, 0}, {-radius, 0, 0});
    structural_line(1);
    const double small = 0.1 / std::numbers::pi;
    axis_from_points(1000002, 1, {small, 0, 0}, {-small, 0, 0});
    structural_line(2);
    point(1, {0, 0, 0});
    boundaries({{1, 1, 1}, {1, 2, 1}});
    const Drawn coarse = drawn(0.5f);
    EXPECT_EQ(coarse.rows[0].point_count, 24);
    EXPECT_EQ(coarse.rows[1].point_count, 2);
    // A tolerance so fine that its count would overflow an integer leaves the sag to decide.
    EXPECT_EQ(drawn(1e-30f).rows[0].point_count, 52);
}

TEST_F(AreaDrawing, GiveLongBoundariesAllTheirPoints) {
    // 1,500 straight segments give 1,501 polygon points.
    add_area(record_kind::structural_area, 1, AreaType::plane, {0, 10, 0, 5});
    const LineHandle unit = straight_axis(1000002, {0, 0, 0}, {1, 0, 0});
    LineHandle item = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, 1000001);
    QDB_GEO_GLN_COPY(*unit, *item);
    item->geo.clear();
    for (int k = 0; k < 1500; ++k) {
        LineSegment segment = unit->geo.front();
        segment.s0 += k;
        segment.s1 += k;
        segment.p0.x += k;
        segment.p1.x += k;
        item->geo.push_back(segment);
    }
    item->smax = 1500;
    written_and_read(*item);
    structural_line(1);
    point(1, {0, 0, 0});
    boundaries({{1, 1, 1}});
    const Drawn result = drawn(0.1f, 1, 4000);
    EXPECT_EQ(result.points, 1501);
    EXPECT_EQ(result.coordinates[1500], (Vec3f{1500, 0, 0}));
}

TEST_F(AreaDrawing, RefuseAToleranceThatIsNotAboveZeroAndSkipOtherLists) {
    rectangle();
    for (const float tolerance : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        const Drawn result = drawn(tolerance);
        EXPECT_EQ(result.code, no_chord_tolerance);
        EXPECT_EQ(result.boundaries, -1);
    }
    add_area(record_kind::large_area, 1000005, AreaType::plane, {0, 1, 0, 1});
    std::vector<AreaBoundary> rows(4);
    std::vector<Vec3f> points(8);
    int boundary_count = -1;
    int point_count = -1;
    EXPECT_EQ(QDB_GEO_GARBOUND1(std::array{5, 1000005}, 0.5f, rows, points, boundary_count, point_count), 0);
    EXPECT_EQ(boundary_count, -1);
    EXPECT_EQ(QDB_GEO_GARBOUND1(std::array{9}, 0.5f, rows, points, boundary_count, point_count), eval_code::failed);
}

class AreaShells : public AreaDrawing {
  protected:
    struct Shell {
        int code = 0;
        int entries = -1;
        int points = -1;
        std::vector<std::int32_t> cells;
        std::vector<Vec3f> coordinates;
    };

    static Shell shell(int number, float tolerance, std::size_t cells = 1000, std::size_t points = 1000, int option = 0) {
        Shell result;
        result.cells.resize(cells);
        result.coordinates.resize(points);
        result.code = QDB_GEO_GARSHELL1(std::array{number}, option, tolerance, result.cells, result.coordinates,
                                        result.entries, result.points);
        return result;
    }

    /// The flat NURBS (u, v, 0) over [0, 10] x [0, 5].
    static void flat_nurbs(int number) {
        make_flat_nurbs(*add_area(record_kind::structural_area, number, AreaType::nurbs_7, {0, 10, 0, 5}));
    }
};

TEST_F(AreaShells, SampleAreasByTheToleranceAndPlanesOnAThreeByThreeGrid) {
    add_area(record_kind::structural_area, 1, AreaType::plane, {0, 1, 0, 1});
    flat_nurbs(2);
    struct Case {
        int area;
        float tolerance;
        std::size_t cells;
        int points;
        int entries;
    };
    const Case cases[] = {
        {1, 0.0f, 1000, 9, 20},        // a plane needs no tolerance
        {2, 1.2f, 1000, 66, 250},      // 10 x 5 intervals
        {2, 1.2f, 100, 28, 90},        // scaled by the root of 100 / 250 to 6 x 3
        {2, 1e-30f, 1000, 231, 1000},  // counts capped in their shape, then scaled to 20 x 10
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.points);
        const Shell result = shell(test.area, test.tolerance, test.cells);
        EXPECT_EQ(result.code, 0);
        EXPECT_EQ(result.points, test.points);
        EXPECT_EQ(result.entries, test.entries);
    }
    // Points run u outer, v inner, and lie on the area.
    const Shell fine = shell(2, 1.2f);
    EXPECT_EQ(fine.coordinates[6 * 3 + 4], (Vec3f{3, 4, 0}));
    EXPECT_EQ(std::vector<std::int32_t>(fine.cells.begin(), fine.cells.begin() + 5), (std::vector<std::int32_t>{4, 0, 6, 7, 1}));
    const Shell from_one = shell(2, 1.2f, 1000, 1000, shell_option::numbers_from_one);
    EXPECT_EQ(std::vector<std::int32_t>(from_one.cells.begin(), from_one.cells.begin() + 5),
              (std::vector<std::int32_t>{4, 1, 7, 8, 2}));
    EXPECT_EQ(from_one.cells[249], 1 + 9 * 6 + 5);  // (9, 5), the last cell's fourth corner
}

TEST_F(AreaShells, GetFinerAsTheToleranceFallsAndFillTheirLists) {
    // Both counts were scaled by the share of the room itself, so a grid of 100 times the room shrank to a
    // hundredth in each direction: a tolerance of 0.0012 gave one point and no cell where 1.2 gave 50 cells.
    // Scaled by one factor, the largest with which it fits, the grid keeps its shape and fills the list.
    flat_nurbs(2);
    int cells_before = 0;
    for (const float tolerance : {1.2f, 0.12f, 0.012f, 0.0012f, 1e-30f}) {
        SCOPED_TRACE(tolerance);
        const Shell result = shell(2, tolerance);
        ASSERT_EQ(result.code, 0);
        const int cells = result.entries / 5;
        EXPECT_GE(cells, cells_before);
        EXPECT_LE(result.entries, 1000);
        EXPECT_LE(result.points, 1000);
        cells_before = cells;
    }
    // 10 x 5 intervals per 0.0012 would be 10,000 x 5,000: 20 x 10 fit the 200 cells exactly.
    const Shell fine = shell(2, 0.0012f);
    EXPECT_EQ(fine.entries, 1000);
    EXPECT_EQ(fine.points, 21 * 11);
    EXPECT_EQ(fine.coordinates[21 * 11 - 1], (Vec3f{10, 5, 0}));
}

TEST_F(AreaShells, StayInTheirListsWhenTheScaleRoundsUp) {
    // 502,017,144 x 1 intervals scaled in single precision to the 11,995 points would give one point more:
    // 5,996 x 1 intervals fill 11,994 of them.
    add_area(record_kind::structural_area, 3, static_cast<AreaType>(9), {0, 502017144, 0, 0.5});
    const Shell strip = shell(3, 1.2f, 174712, 11995);
    EXPECT_EQ(strip.code, 0);
    EXPECT_EQ(strip.points, 11994);
    EXPECT_EQ(strip.entries, 5 * 5996);
}

TEST_F(AreaShells, GiveAThinAreaOneRowOfCellsAcrossItsThinSide) {
    // A side shorter than 1/1.2 of the tolerance had no interval, so the area came back as a line of points
    // with no cell and answer 0, and vanished from a display. Each side now keeps at least one interval, also
    // where the lists make a long grid smaller; an area whose domain has no extent at all is refused.
    struct Case {
        std::array<double, 4> domain;
        std::size_t cells;
        std::size_t points;
        int nu;
        int nv;
    };
    const Case cases[] = {
        {{0, 10, 2, 2.5}, 1000, 1000, 10, 1},      // thin in v
        {{3, 3.1, 0, 5}, 1000, 1000, 1, 5},        // thin in u
        {{1, 1.001, 4, 4.001}, 1000, 1000, 1, 1},  // thin in both
        {{0, 10, 0, 5}, 1000, 1000, 10, 5},        // not thin: as before
        {{0, 10, 0, 0.9}, 15, 1000, 3, 1},         // 10 x 0 in room for three cells
        {{0, 10, 0, 1}, 15, 1000, 3, 1},           // 10 x 1 scaled to fit three cells: 3 x 1, not 10 x 0
        {{0, 10, 0, 0.5}, 1000, 7, 2, 1},          // room for seven points: a row of two cells
        {{0, 10, 0, 0.5}, 4, 1000, 0, 1},          // no room for one cell: none, as before
    };
    int number = 10;
    for (const Case& test : cases) {
        SCOPED_TRACE(::testing::Message() << test.domain[0] << " " << test.domain[1] << " " << test.domain[2] << " "
                                          << test.domain[3] << " " << test.cells << " " << test.points);
        make_flat_nurbs(*add_area(record_kind::structural_area, ++number, AreaType::nurbs_7, test.domain));
        const Shell result = shell(number, 1.2f, test.cells, test.points);
        ASSERT_EQ(result.code, 0);
        EXPECT_EQ(result.entries, 5 * test.nu * test.nv);
        ASSERT_EQ(result.points, (test.nu + 1) * (test.nv + 1));
        if (test.nu == 0) {
            continue;
        }
        // The grid runs corner to corner of the domain on the plane (u, v, 0).
        EXPECT_EQ(result.coordinates.front(),
                  (Vec3f{static_cast<float>(test.domain[0]), static_cast<float>(test.domain[2]), 0}));
        EXPECT_EQ(result.coordinates[static_cast<std::size_t>(result.points - 1)],
                  (Vec3f{static_cast<float>(test.domain[1]), static_cast<float>(test.domain[3]), 0}));
    }
    for (const std::array<double, 4> none : {std::array<double, 4>{2, 2, 0, 5}, {0, 10, 1, 1}, {0, 10, 3, 2}}) {
        make_flat_nurbs(*add_area(record_kind::structural_area, ++number, AreaType::nurbs_7, none));
        const Shell result = shell(number, 1.2f);
        EXPECT_EQ(result.code, eval_code::failed) << none[0] << " " << none[1] << " " << none[2] << " " << none[3];
        EXPECT_EQ(result.points, -1);
    }
}

TEST_F(AreaShells, WriteNothingWithoutRoomAndRefuseAToleranceThatIsNotAboveZero) {
    flat_nurbs(2);
    const Shell no_room = shell(2, 1.2f, 0);
    EXPECT_EQ(no_room.code, 0);
    EXPECT_EQ(no_room.points, -1);
    EXPECT_EQ(shell(2, 0.0f).code, no_chord_tolerance);
    EXPECT_EQ(shell(2, -0.5f).points, -1);
    EXPECT_EQ(shell(9, 1.2f).code, eval_code::failed);
}

}  // namespace
}  // namespace qvx::geo
