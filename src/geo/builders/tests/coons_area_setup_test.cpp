#include "qvx/geo/builders/coons_area_setup.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "qvx/geo/builders/area_definition.h"
#include "qvx/geo/builders/axis_builders.h"
#include "qvx/geo/evaluation/area_evaluation.h"
#include "qvx/geo/storage/area_item.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/geo/storage/line_item.h"
#include "qvx/geo/storage/line_reading.h"
#include "qvx/geo/storage/record_layouts.h"
#include "qvx/q/databases.h"
#include "qvx/q/testkit/faults.h"
#include "qvx/q/testkit/fresh_process.h"

extern "C" {
void QDB_GEO_GARC(const int* slot, const int* kwh, const int* kwl, const int* axis_code, int* status);
}

namespace qvx::geo {
namespace {

constexpr q::Key long_key{5, 1000010};
constexpr q::Key short_key{32, 10};

float real_at(const q::Record& record, std::size_t word) {
    float value;
    std::memcpy(&value, &record.at(word), sizeof value);
    return value;
}

Vec3f real3_at(const q::Record& record, std::size_t word) {
    return {real_at(record, word), real_at(record, word + 1), real_at(record, word + 2)};
}

void expect_near(const Vec3f& actual, const Vec3f& expected, float tolerance = 1e-5F) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CoonsSetup : public testing::Test {
  protected:
    void SetUp() override { QDB_GEO_DATA_INIT(0); }
    static q::Database& work() { return q::databases().work(); }

    /// A straight line from `start` to `end` under key (`kind`, `number`), stations from 0.
    static void put_straight(int kind, int number, Vec3 start, Vec3 end) {
        work().erase({kind, number});
        std::array<double, axis_input::reals> input{};
        store3(start, input.data() + axis_input::start);
        store3(end, input.data() + axis_input::end);
        ASSERT_EQ(QDB_GEO_GAXB8(0, kind, number, axis_build::straight, input, 3), axis_build::done);
    }
    /// The sides C1 C2 (L2), C2 C3 (L3), C3 C4 (L4) and C4 C1 (L1) as axes 1000002, 1000003, 1000004, 1000001.
    static void put_quadrilateral(const std::array<Vec3, 4>& corners) {
        put_straight(3, 1000002, corners[0], corners[1]);
        put_straight(3, 1000003, corners[1], corners[2]);
        put_straight(3, 1000004, corners[2], corners[3]);
        put_straight(3, 1000001, corners[3], corners[0]);
    }
    /// The four sides of a rectangle a x b in z = 0, L2 along x.
    static void put_rectangle(double a, double b) { put_quadrilateral({{{0, 0, 0}, {a, 0, 0}, {a, b, 0}, {0, b, 0}}}); }
    /// The Coons record of the loop: words 2 to 5 hold L1, L3, L2, L4.
    static q::Record coons_record(int kind, std::array<int, 4> loop) {
        q::Record record(70, 0x20202020);
        record[0] = 12;
        record[1] = kind;
        record[2] = loop[0];
        record[3] = loop[2];
        record[4] = loop[1];
        record[5] = loop[3];
        return record;
    }
    static q::Record long_definition(int area_type, Vec3f normal) {
        tagQDB_AREA area;
        area.area_type = area_type;
        store3(normal, area.vector_3);
        area.tail_words[3] = 77;
        return records::record_of(area);
    }
    static int set_up(q::Key key, int axis_code = 0) {
        const int slot = 0;
        int status = -1;
        ::QDB_GEO_GARC(&slot, &key.high, &key.low, &axis_code, &status);
        return status;
    }

  private:
    q::testkit::FreshProcess process_;
};

constexpr std::array<int, 4> rectangle_loop{1000001, 1000002, 1000003, 1000004};

TEST_F(CoonsSetup, SetsUpARectangle) {
    put_rectangle(4, 2);
    const q::Record foreign{99, 1, 2, 3};
    work().replace(long_key,
                   std::vector<q::Record>{long_definition(5, {0, 0, 1}), foreign, coons_record(7, rectangle_loop)});
    ASSERT_EQ(set_up(long_key), coons_setup::done);
    const std::vector<q::Record> records = work().records(long_key);
    ASSERT_EQ(records.size(), 3U);
    EXPECT_EQ(records[1], foreign);
    const tagQDB_AREA area = records::layout_of<tagQDB_AREA>(records[0]);
    EXPECT_EQ(area.flags, 0);
    EXPECT_EQ(area.area_type, 5);
    EXPECT_EQ(area.tail_words[3], 77);
    expect_near(load3(area.origin), {2, 1, 0});
    EXPECT_NEAR(area.parameter_area, 8, 1e-5);
    EXPECT_NEAR(area.u_start, -2, 1e-5);
    EXPECT_NEAR(area.u_end, 2, 1e-5);
    EXPECT_NEAR(area.v_start, -1, 1e-5);
    EXPECT_NEAR(area.v_end, 1, 1e-5);
    EXPECT_NEAR(area.w_end, 0, 1e-6);
    expect_near(load3(area.vector_1), {1, 0, 0});
    expect_near(load3(area.vector_3), {0, 0, 1});
    EXPECT_NEAR(area.x_max, 4, 1e-5);
    EXPECT_NEAR(area.y_max, 2, 1e-5);

    const q::Record& coons = records[2];
    EXPECT_EQ(coons[1], 2);  // the cubic area type makes kind 7 the bicubic patch
    EXPECT_EQ(coons[69], 0x20202020);
    expect_near(real3_at(coons, 22), {0, 0, 0});
    expect_near(real3_at(coons, 28), {4, 2, 0});
    // Each derivative is the unit vector along its side, towards the growing patch coordinate.
    const struct {
        std::size_t word;
        Vec3f derivative;
    } derivatives[] = {{34, {0, 1, 0}}, {37, {0, 1, 0}}, {40, {0, 1, 0}}, {43, {0, 1, 0}},
                       {46, {1, 0, 0}}, {49, {1, 0, 0}}, {52, {1, 0, 0}}, {55, {1, 0, 0}}};
    for (const auto& d : derivatives) {
        SCOPED_TRACE(d.word);
        expect_near(real3_at(coons, d.word), d.derivative);
    }
    // The stations of L2 at C1 and C2, and of L1 at C4 and C1.
    EXPECT_NEAR(real_at(coons, 13), 0, 1e-5);
    EXPECT_NEAR(real_at(coons, 14), 4, 1e-5);
    EXPECT_NEAR(real_at(coons, 7), 0, 1e-5);
    EXPECT_NEAR(real_at(coons, 8), 2, 1e-5);

    // The store reads the patch back, and it spans the rectangle.
    const std::array<int, 3> key{0, long_key.high, long_key.low};
    const std::shared_ptr<Area> item = QDB_GEO_GET_GAR_ITEM(key);
    ASSERT_TRUE(item);
    for (const auto& [u, v, x, y] : {std::array{0.0, 0.0, 2.0, 1.0}, {2, 1, 4, 2}, {-1, 0.5, 1, 1.5}}) {
        AreaPoint point;
        ASSERT_EQ(QDB_GEO_GAREA8(item.get(), Options(0), u, v, AreaRequest{}, point), 0);
        expect_near(convert<float>(point.point), {static_cast<float>(x), static_cast<float>(y), 0});
    }
}

TEST_F(CoonsSetup, TurnsThePatchOverForAnOppositeNormal) {
    put_rectangle(4, 2);
    work().replace(long_key, std::vector<q::Record>{long_definition(4, {0, 0, -1}), coons_record(7, rectangle_loop)});
    ASSERT_EQ(set_up(long_key), coons_setup::done);
    const std::vector<q::Record> records = work().records(long_key);
    const q::Record& coons = records[1];
    EXPECT_EQ(coons[1], 1);
    EXPECT_EQ(coons[4], 1000004);  // L2 and L4 changed places
    EXPECT_EQ(coons[5], 1000002);
    expect_near(real3_at(coons, 22), {0, 2, 0});  // C1 is the old C4
    expect_near(real3_at(coons, 25), {4, 2, 0});
    expect_near(load3(records::layout_of<tagQDB_AREA>(records[0]).vector_3), {0, 0, -1});
    // L2 (the old L4) now runs from C1 to C2: the stations reversed.
    EXPECT_NEAR(real_at(coons, 13), 4, 1e-5);
    EXPECT_NEAR(real_at(coons, 14), 0, 1e-5);
}

TEST_F(CoonsSetup, ChoosesTheKindByTheAreaTypeForAnyKindOutsideTheTwo) {
    // A kind of 0 or below was kept and the set-up answered success, though no evaluation takes such a patch.
    put_rectangle(4, 2);
    for (const int kind : {0, -1, -5, 3, 7}) {
        for (const int area_type : {4, 5}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << ", area type " << area_type);
            work().replace(long_key, std::vector<q::Record>{long_definition(area_type, {0, 0, 1}),
                                                            coons_record(kind, rectangle_loop)});
            ASSERT_EQ(set_up(long_key), coons_setup::done);
            EXPECT_EQ(work().records(long_key)[1][1], area_type == 5 ? 2 : 1);
            const std::array<int, 3> key{0, long_key.high, long_key.low};
            AreaPoint point;
            ASSERT_EQ(QDB_GEO_GAREA8(QDB_GEO_GET_GAR_ITEM(key).get(), Options(0), 2, 1, AreaRequest{}, point), 0);
            expect_near(convert<float>(point.point), {4, 2, 0});
        }
    }
}

TEST_F(CoonsSetup, ExchangesTwoLinesOnceToCloseTheLoop) {
    put_rectangle(4, 2);
    work().replace(long_key, std::vector<q::Record>{long_definition(4, {0, 0, 1}),
                                                    coons_record(1, {1000001, 1000003, 1000002, 1000004})});
    ASSERT_EQ(set_up(long_key), coons_setup::done);
    const q::Record coons = work().records(long_key)[1];
    EXPECT_EQ(coons[4], 1000002);
    EXPECT_EQ(coons[3], 1000003);
}

TEST_F(CoonsSetup, ReportsAnOpenLoopAndAMissingCoonsRecordAndRewritesNothing) {
    put_rectangle(4, 2);
    put_straight(3, 1000005, {10, 10, 0}, {12, 10, 0});
    const std::vector<q::Record> open{long_definition(4, {0, 0, 1}),
                                      coons_record(1, {1000001, 1000002, 1000005, 1000004})};
    work().replace(long_key, open);
    EXPECT_EQ(set_up(long_key), coons_setup::open_loop);
    EXPECT_EQ(work().records(long_key), open);
    const std::vector<q::Record> without{long_definition(4, {0, 0, 1})};
    work().replace(long_key, without);
    EXPECT_EQ(set_up(long_key), coons_setup::failed);
    EXPECT_EQ(work().records(long_key), without);
}

TEST_F(CoonsSetup, AddsTheDefinitionToAKeyThatHoldsNoneAndKeepsAnAreaRecordStandingFirst) {
    // Without a definition record the set-up answered success and kept its frame, extents and box nowhere;
    // in the long form the boundary builder's older area record, of type 0 too, was taken for the definition
    // and written over. What is added equals what a definition of the working area type would have become.
    put_rectangle(4, 2);
    const int axis_code = 2;
    const Vec3f normal = area_axis_direction(axis_code);
    tagQDB_AREA working;
    working.area_type = 4;
    store3(normal, working.vector_3);
    q::Record short_working(41, 0);
    short_working[0] = 10;
    short_working[1] = -4;
    for (std::size_t k = 0; k < 3; ++k) {
        short_working[12 + k] = std::bit_cast<q::Word>(normal[static_cast<int>(k)]);
    }
    q::Record older_area(48, 0);
    older_area[1] = 3;
    older_area[6] = std::bit_cast<q::Word>(0.25F);
    q::Record area(48, 0);
    area[0] = 200;
    area[6] = std::bit_cast<q::Word>(0.5F);
    const q::Record coons = coons_record(1, rectangle_loop);
    const struct {
        const char* name;
        q::Key key;
        std::vector<q::Record> before;
        q::Record definition;  // the one given to the run that shows what is to be added
    } cases[] = {
        {"long form", long_key, {coons}, records::record_of(working)},
        {"short form", short_key, {coons}, short_working},
        {"long form behind the older area record", {32, 1000020}, {older_area, coons}, records::record_of(working)},
        {"long form behind the area record", {32, 1000030}, {area, coons}, records::record_of(working)},
        {"short form behind the area record", {32, 30}, {area, coons}, short_working},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<q::Record> given = c.before;
        given.insert(given.begin() + (c.before.size() - 1), c.definition);
        work().replace(c.key, given);
        ASSERT_EQ(set_up(c.key, axis_code), coons_setup::done);
        const std::vector<q::Record> expected = work().records(c.key);

        work().replace(c.key, c.before);
        ASSERT_EQ(set_up(c.key, axis_code), coons_setup::done);
        EXPECT_EQ(work().records(c.key), expected);
        EXPECT_EQ(work().records(c.key).front(), c.before.size() > 1 ? c.before.front() : expected.front());
    }
    // The added long definition stands first, where the reader of such an area takes it.
    const std::array<int, 3> long_item{0, long_key.high, long_key.low};
    const std::shared_ptr<Area> item = QDB_GEO_GET_GAR_ITEM(long_item);
    ASSERT_TRUE(item);
    AreaPoint centre;
    ASSERT_EQ(QDB_GEO_GAREA8(item.get(), Options(0), 0, 0, AreaRequest{}, centre), 0);
    expect_near(convert<float>(centre.point), {2, 1, 0});
}

TEST_F(CoonsSetup, KeepsTheAreaBuildersLongDefinitionAloneUnderAShortKey) {
    // The area builder writes its long definition under a short key too. The set-up added a short definition
    // in front of it, and the area's reader then took that one in place of the builder's.
    put_rectangle(4, 2);
    const q::Record builders = long_definition(4, {0, 0, 1});
    const q::Record area_record = [] {
        q::Record record(48, 0);
        record[0] = 200;
        return record;
    }();
    const struct {
        const char* name;
        std::vector<q::Record> before;
    } cases[] = {
        {"definition first", {builders, coons_record(1, rectangle_loop)}},
        {"behind the area record", {area_record, builders, coons_record(1, rectangle_loop)}},
        {"behind the Coons record", {coons_record(1, rectangle_loop), builders}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        work().replace(short_key, c.before);
        ASSERT_EQ(set_up(short_key), coons_setup::done);
        const std::vector<q::Record> after = work().records(short_key);
        ASSERT_EQ(after.size(), c.before.size());
        for (std::size_t k = 0; k < after.size(); ++k) {
            EXPECT_NE(after[k][0], 10) << k;
            if (c.before[k][0] != 12) {
                EXPECT_EQ(after[k], c.before[k]) << k;
            }
        }
    }
}

TEST_F(CoonsSetup, RefusesAPatchWithoutExtentAndRewritesNothing) {
    // Corners on one straight, and a loop of one line four times: the patch spans nothing across, so its
    // derivatives along the sides would divide by a zero extent. A square of 1e20 has an area of no real.
    const struct {
        const char* name;
        std::array<Vec3, 4> corners;
        std::array<int, 4> loop;
    } cases[] = {
        {"corners on a straight", {{{0, 0, 0}, {4, 0, 0}, {2, 0, 0}, {1, 0, 0}}}, rectangle_loop},
        {"one line four times", {{{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}}}, {1000002, 1000002, 1000002, 1000002}},
        {"an area beyond the largest real", {{{0, 0, 0}, {1e20, 0, 0}, {1e20, 1e20, 0}, {0, 1e20, 0}}}, rectangle_loop},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDB_GEO_DATA_INIT(0);
        put_quadrilateral(c.corners);
        const std::vector<q::Record> given{long_definition(4, {0, 0, 1}), coons_record(1, c.loop)};
        work().replace(long_key, given);
        EXPECT_EQ(set_up(long_key), coons_setup::failed);
        EXPECT_EQ(work().records(long_key), given);
    }
}

TEST_F(CoonsSetup, ReportsAFailedRewriteAndKeepsTheRecords) {
    put_rectangle(4, 2);
    const std::vector<q::Record> given{long_definition(4, {0, 0, 1}), coons_record(1, rectangle_loop)};
    work().replace(long_key, given);
    {
        q::testkit::InjectedFaults faults(work(), {.writes_before_failure = 0});
        EXPECT_EQ(set_up(long_key), coons_setup::failed);
    }
    EXPECT_EQ(work().records(long_key), given);
}

TEST_F(CoonsSetup, GivesTheDerivativesAlongUInTheCornerOrderOfTheEvaluation) {
    // A trapezoid with L2 of length 4 from C1 = (0, 0) to C2 = (4, 0) and L4 of length 2 from C3 = (3, 2) to
    // C4 = (1, 2); u spans 4, so the derivatives along u are 1 on L2 and 0.5 on L4. They stand at C1, C2,
    // C4, C3, the order of the derivatives along v and the one in which the patch evaluation reads both.
    put_quadrilateral({{{0, 0, 0}, {4, 0, 0}, {3, 2, 0}, {1, 2, 0}}});
    work().replace(long_key, std::vector<q::Record>{long_definition(4, {0, 0, 1}), coons_record(2, rectangle_loop)});
    ASSERT_EQ(set_up(long_key), coons_setup::done);
    const q::Record coons = work().records(long_key)[1];
    expect_near(real3_at(coons, 46), {1, 0, 0});
    expect_near(real3_at(coons, 49), {1, 0, 0});
    expect_near(real3_at(coons, 52), {0.5, 0, 0});
    expect_near(real3_at(coons, 55), {0.5, 0, 0});
}

TEST_F(CoonsSetup, WarnsOfUnequalSidesAndSkewedCorners) {
    // A right trapezoid of height 6 with parallel sides 1 and 5 (F = 0.667), and a 20 degree rhombus.
    const struct {
        const char* name;
        std::array<Vec3, 4> corners;
        int status;
    } cases[] = {
        {"trapezoid 1 and 4", {{{0, 0, 0}, {1, 0, 0}, {4, 6, 0}, {0, 6, 0}}}, 0},
        {"trapezoid 1 and 5", {{{0, 0, 0}, {1, 0, 0}, {5, 6, 0}, {0, 6, 0}}}, coons_setup::unequal_sides},
        {"rhombus",
         {{{0, 0, 0}, {1, 0, 0}, {1 + std::cos(0.349), std::sin(0.349), 0}, {std::cos(0.349), std::sin(0.349), 0}}},
         coons_setup::skewed_corner},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDB_GEO_DATA_INIT(0);
        put_quadrilateral(c.corners);
        work().replace(long_key,
                       std::vector<q::Record>{long_definition(4, {0, 0, 1}), coons_record(1, rectangle_loop)});
        EXPECT_EQ(set_up(long_key), c.status);
        EXPECT_EQ(records::layout_of<tagQDB_AREA>(work().records(long_key)[0]).flags & coons_setup::distorted,
                  coons_setup::distorted);
    }
}

TEST_F(CoonsSetup, FreezesStructuralLinesAsAxesWithTheirDoubleSegments) {
    put_rectangle(4, 2);
    // L2 as structural line 2 in double precision: the axes 1000002 to 1000004 are taken, so its copy
    // goes to 1000005.
    put_straight(31, 2, {0, 0, 0}, {4, 0, 0});
    q::Record extra(5, 0);
    extra[0] = 50;
    std::vector<q::Record> structural = work().records({31, 2});
    structural.push_back(extra);
    work().replace({31, 2}, structural);
    work().replace(short_key, std::vector<q::Record>{coons_record(1, {1000001, 2, 1000003, 1000004})});
    q::Record definition(41, 0);
    definition[0] = 10;
    definition[1] = -4;
    definition[40] = 123;
    std::vector<q::Record> stored = work().records(short_key);
    stored.insert(stored.begin(), definition);
    work().replace(short_key, stored);

    ASSERT_EQ(set_up(short_key), coons_setup::done);
    const std::vector<q::Record> copy = work().records({3, 1000005});
    ASSERT_EQ(copy.size(), structural.size() - 1);  // all but the record of type 50
    EXPECT_EQ(copy.back()[0], 181);
    const std::vector<q::Record> records = work().records(short_key);
    EXPECT_EQ(records[1][4], 1000005);
    const q::Record& short_definition = records[0];
    EXPECT_EQ(short_definition[40], 123);
    expect_near(real3_at(short_definition, 15), {2, 1, 0});
    EXPECT_NEAR(real_at(short_definition, 18), 8, 1e-5);
}

TEST_F(CoonsSetup, FreezesEveryDoublePrecisionSegmentKindOfAStructuralLine) {
    // The copy left out the segments of kind 184, which the line readers take: L2 of a straight and such a
    // segment was frozen as its straight alone, and the closed loop was answered as open.
    put_rectangle(4, 2);
    const auto segment = [](q::Word kind, double x0, double x1) {
        q::Record record(records::double_segment_words, 0);
        record[0] = kind;
        const double values[22] = {0, 0, x1 - x0, x0, x0, 0, 0, 1, 0, 0, 0, 0, x1, x1, 0, 0, 1, 0, 0, 0, 0, 0};
        std::memcpy(&record[2], values, sizeof values);
        return record;
    };
    const std::vector<q::Record> structural{segment(181, 0, 2), segment(184, 2, 4)};
    work().replace({31, 2}, structural);
    work().replace(long_key,
                   std::vector<q::Record>{long_definition(4, {0, 0, 1}), coons_record(1, {1000001, 2, 1000003, 1000004})});
    ASSERT_EQ(set_up(long_key), coons_setup::done);
    EXPECT_EQ(work().records({3, 1000005}), structural);
    EXPECT_EQ(work().records(long_key)[1][4], 1000005);
}

TEST_F(CoonsSetup, KeepsABoundaryLineThatFollowsASecondaryAxis) {
    // L2 is line 7, drawn along secondary axis 2 (y - 1) of axis 1000007 on y = 1: the set-up put the axis in
    // its place, so the patch's side v = 0 ran along y = 1 and its corners C1 and C2 lay there.
    put_rectangle(4, 2);
    put_straight(3, 1000007, {0, 1, 0}, {4, 1, 0});
    records::SecondaryAxisRecord secondary{};
    secondary.kind = records::line_record::secondary_axis;
    secondary.letter = 2;
    secondary.dy = -1;
    std::vector<q::Record> axis = work().records({3, 1000007});
    axis.push_back(records::record_of(secondary));
    work().replace({3, 1000007}, axis);
    work().replace({31, 7}, std::vector<q::Record>{records::record_of(records::LineReference{-1000007, 2, 0, 0})});
    QDB_GEO_DATA_INIT(0);
    work().replace(long_key,
                   std::vector<q::Record>{long_definition(4, {0, 0, 1}), coons_record(1, {1000001, 7, 1000003, 1000004})});
    ASSERT_EQ(set_up(long_key), coons_setup::done);
    const q::Record coons = work().records(long_key)[1];
    EXPECT_EQ(coons[4], 7);
    expect_near(real3_at(coons, 22), {0, 0, 0});
    expect_near(real3_at(coons, 25), {4, 0, 0});
    const std::array<int, 3> key{0, long_key.high, long_key.low};
    const std::shared_ptr<Area> item = QDB_GEO_GET_GAR_ITEM(key);
    ASSERT_TRUE(item);
    AreaPoint point;
    ASSERT_EQ(QDB_GEO_GAREA8(item.get(), Options(0), 0, item->parameters[3], AreaRequest{}, point), 0);
    expect_near(convert<float>(point.point), {2, 0, 0});
}

TEST_F(CoonsSetup, FreezesAStructuralLineWithoutTheSegmentsItsReadingPassesOver) {
    // A segment cut short of its values, which the line's reading passes over, was copied too, and the copy,
    // read as an axis, took its missing words as zeros: a line that reads was answered as no patch (128).
    put_rectangle(4, 2);
    q::Record straight(records::double_segment_words, 0);
    straight[0] = 181;
    const double values[22] = {0, 0, 4, 0, 0, 0, 0, 1, 0, 0, 0, 0, 4, 4, 0, 0, 1, 0, 0, 0, 0, 0};
    std::memcpy(&straight[2], values, sizeof values);
    for (const std::size_t words : {std::size_t{10}, std::size_t{21}}) {
        SCOPED_TRACE(words);
        q::Record cut_single(words, 0);
        cut_single[0] = 1;
        q::Record cut_double = straight;
        cut_double.resize(words);
        work().replace({31, 2}, std::vector<q::Record>{straight, cut_single, cut_double});
        work().erase({3, 1000005});
        work().replace(long_key, std::vector<q::Record>{long_definition(4, {0, 0, 1}),
                                                        coons_record(1, {1000001, 2, 1000003, 1000004})});
        ASSERT_EQ(set_up(long_key), coons_setup::done);
        EXPECT_EQ(work().records({3, 1000005}), std::vector<q::Record>{straight});
    }
}

TEST_F(CoonsSetup, FreezesNoLineUnderANumberBeyondTheLargest) {
    // A line's copy is numbered from the number of the structural line its reference chain ends in, plus
    // 1000000, which ran over for a line near the largest number: the copy went under a negative axis number.
    constexpr int high_line = std::numeric_limits<int>::max() - 10;
    put_rectangle(4, 2);
    put_straight(31, 2, {0, 0, 0}, {4, 0, 0});
    put_straight(31, high_line, {0, 0, 0}, {4, 0, 0});
    const LineHandle referring = QDB_GEO_GET_GLN(0, 31, 2);
    ASSERT_TRUE(referring);
    ASSERT_TRUE(QDB_GEO_GLN_CONNECT_REF(*referring, QDB_GEO_GET_GLN(0, 31, high_line)));
    const std::vector<q::Record> given{long_definition(4, {0, 0, 1}), coons_record(1, {1000001, 2, 1000003, 1000004})};
    work().replace(long_key, given);
    EXPECT_EQ(set_up(long_key), coons_setup::failed);
    EXPECT_EQ(work().records(long_key), given);
    const std::optional<q::Key> first_axis = work().next_key({3, std::numeric_limits<int>::min()});
    ASSERT_TRUE(first_axis.has_value());
    EXPECT_EQ(first_axis->low, 1000001) << "an axis was written under " << first_axis->low;
}

}  // namespace
}  // namespace qvx::geo
