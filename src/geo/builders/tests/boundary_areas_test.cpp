#include "qvx/geo/builders/boundary_areas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <variant>
#include <vector>

#include "qvx/geo/builders/area_builder.h"
#include "qvx/geo/builders/axis_builders.h"
#include "qvx/geo/classes/flat_functions.h"
#include "qvx/geo/evaluation/area_evaluation.h"
#include "qvx/geo/numeric/tolerances.h"
#include "qvx/geo/storage/area_item.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/geo/storage/record_layouts.h"
#include "qvx/geo/storage/line_reading.h"
#include "qvx/q/databases.h"
#include "qvx/q/testkit/faults.h"
#include "qvx/q/testkit/fresh_process.h"
#include "qvx/q/testkit/record_builder.h"
#include "test_files.h"

namespace qvx::geo {
namespace {

constexpr int area_number = 7;
constexpr q::Key area_key{32, area_number};

using Corner = std::array<double, 3>;

/// Structural line `number` as the straight axis 1000000 + `number` from `from` to `to`, in slot `slot`.
void put_straight(int number, Corner from, Corner to, int slot = 0) {
    std::array<double, axis_input::reals> input{0, 0, 0, from[0], from[1], from[2], to[0], to[1], to[2],
                                                0, 0, 0, 0,       0,       1,       0,     0};
    ASSERT_EQ(QDB_GEO_GAXB8(slot, 3, 1000000 + number, 0, input, 3), 0);
}

q::Record edge(int type, int line) {
    return q::testkit::RecordBuilder(11).integer(0, type).integer(1, line).record();
}

q::Record area_record() {
    return q::testkit::RecordBuilder(48).integer(0, 200).record();
}

/// The closed polygon through `corners`, its edges lines `first` on in slot `slot`, with edge records of type 1.
std::vector<q::Record> boundary(const std::vector<Corner>& corners, int first = 1, int slot = 0) {
    std::vector<q::Record> edges;
    for (std::size_t k = 0; k < corners.size(); ++k) {
        put_straight(first + static_cast<int>(k), corners[k], corners[(k + 1) % corners.size()], slot);
        edges.push_back(edge(1, first + static_cast<int>(k)));
    }
    return edges;
}

const std::vector<Corner> rectangle{{-5, -2, 0}, {5, -2, 0}, {5, 2, 0}, {-5, 2, 0}};

float real_word(const q::Record& record, std::size_t at) {
    return std::bit_cast<float>(record[at]);
}

std::vector<float> words(const q::Record& record, std::size_t first, std::size_t count) {
    std::vector<float> out;
    for (std::size_t k = first; k < first + count; ++k) {
        out.push_back(real_word(record, k));
    }
    return out;
}

std::optional<q::Record> record_of_type(const std::vector<q::Record>& records, q::Word type) {
    const auto found = std::find_if(records.begin(), records.end(), [&](const q::Record& r) { return r[0] == type; });
    return found == records.end() ? std::nullopt : std::optional<q::Record>(*found);
}

void expect_words(const std::vector<float>& actual, const std::vector<float>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_NEAR(actual[k], expected[k], 1e-5) << k;
    }
}

class BoundaryAreas : public ::testing::Test {
  protected:
    BoundaryAreas() { geometry_store().reset(); }
    ~BoundaryAreas() override { geometry_store().reset(); }

    static q::Database& work() { return q::databases().work(); }
    static void put(const std::vector<q::Record>& records) { work().replace(area_key, records); }
    static std::vector<q::Record> stored() { return work().records(area_key); }

  private:
    q::testkit::FreshProcess process_;
};

TEST_F(BoundaryAreas, GivesAPlaneItsRangesAndKeepsEveryRecord) {
    std::vector<q::Record> records{area_record()};
    std::vector<q::Record> foreign;
    for (int k = 0; k < 12; ++k) {
        // Lengths up to 200 words, beyond the 128 the face once kept.
        q::testkit::RecordBuilder builder(static_cast<std::size_t>(3 + 17 * k));
        foreign.push_back(builder.integer(0, 300 + k).integer(2 + 17 * static_cast<std::size_t>(k), k).record());
    }
    records.insert(records.end(), foreign.begin(), foreign.end());
    const std::vector<q::Record> edges = boundary(rectangle);
    records.insert(records.end(), edges.begin(), edges.end());
    const q::Record missing_line = edge(1, 99);
    const q::Record old_coons = q::testkit::RecordBuilder(70).integer(0, 12).integer(2, 5).record();
    records.push_back(missing_line);
    records.push_back(old_coons);
    put(records);

    ASSERT_EQ(QDB_GEO_GARB(0, 32, area_number, 3), 0);
    const std::vector<q::Record> result = stored();
    for (const q::Record& record : foreign) {
        EXPECT_EQ(std::count(result.begin(), result.end(), record), 1);
    }
    for (const q::Record& record : edges) {
        EXPECT_EQ(std::count(result.begin(), result.end(), record), 1);
    }
    EXPECT_EQ(std::count(result.begin(), result.end(), missing_line), 1);
    EXPECT_FALSE(record_of_type(result, 12));  // a plane has no Coons record
    EXPECT_EQ(result.front(), area_record());
    const std::optional<q::Record> plane = record_of_type(result, 10);
    ASSERT_TRUE(plane);
    EXPECT_EQ(plane->size(), 41u);
    EXPECT_EQ((*plane)[1], 0);
    EXPECT_FLOAT_EQ(real_word(*plane, 18), 40);
    expect_words(words(*plane, 19, 4), {-5.5, 5.5, -2.2, 2.2});
    expect_words(words(*plane, 15, 3), {0, 0, 0});
    expect_words(words(*plane, 6, 3), {1, 0, 0});
    EXPECT_NEAR(std::abs(real_word(*plane, 14)), 1, 1e-6);
    expect_words(words(*plane, 34, 6), {-5, 5, -2, 2, 0, 0});
}

TEST_F(BoundaryAreas, KeepsThePlaneDefinitionStoredFirstAndTakesNoDirectionsFromIt) {
    // The definition the area builder stores first also begins with 0, the older area record's type: it was
    // cut to 48 words and its origin and ranges taken for the wanted normal and first axis, so that the plane
    // of this rectangle got the first axis (0, 1, 0) and its ranges across.
    tagQDB_AREA definition;
    definition.area_type = area_kind::plane;
    definition.vector_1[0] = 1;
    definition.vector_3[2] = 1;
    definition.origin[0] = 3;
    definition.u_start = 2;
    definition.u_end = 8;
    definition.v_end = 5;
    definition.tail_words[16] = 77;
    ASSERT_EQ(QDB_GEO_GARA(0, area_key.high, area_key.low, definition, 3), area_build::done);
    std::vector<q::Record> records = stored();
    ASSERT_EQ(records.size(), 1u);
    const q::Record stored_definition = records.front();
    const std::vector<q::Record> edges = boundary(rectangle);
    records.insert(records.end(), edges.begin(), edges.end());
    put(records);

    ASSERT_EQ(QDB_GEO_GARB(0, 32, area_number, 3), 0);
    const std::vector<q::Record> result = stored();
    EXPECT_EQ(std::count(result.begin(), result.end(), stored_definition), 1);
    const std::optional<q::Record> plane = record_of_type(result, 10);
    ASSERT_TRUE(plane);
    expect_words(words(*plane, 6, 3), {1, 0, 0});
    expect_words(words(*plane, 19, 4), {-5.5, 5.5, -2.2, 2.2});

    // Built again, the plane's definition takes the place of the one stored, not of the area record before it.
    for (const float origin : {5.0F, 6.0F}) {
        definition.origin[0] = origin;
        ASSERT_EQ(QDB_GEO_GARA(0, area_key.high, area_key.low, definition, 3), area_build::done);
        const std::vector<q::Record> again = stored();
        ASSERT_EQ(QDB_GEO_GARB(0, 32, area_number, 3), 0);
        EXPECT_EQ(stored().size(), result.size());
        EXPECT_EQ(std::count_if(again.begin(), again.end(), [](const q::Record& r) { return is_area_definition(r); }),
                  1);
        EXPECT_EQ(std::count(again.begin(), again.end(), records::record_of(definition)), 1);
    }
}

TEST_F(BoundaryAreas, AddTheDefinitionOfAKeyWithoutOneRatherThanWriteOverItsFirstRecord) {
    // Without a stored definition, the area builder wrote over the key's first record: a boundary edge, or the
    // area record with its thickness 0.8.
    const q::Record thick_area = q::testkit::RecordBuilder(48).integer(0, 200).real(6, 0.8F).integer(9, 1).record();
    const q::Record older_area = q::testkit::RecordBuilder(48).real(6, 0.5F).integer(47, 3).record();
    const q::Record short_older_area = q::testkit::RecordBuilder(34).integer(13, 9).record();
    const q::Record main_record = q::testkit::RecordBuilder(41).integer(0, 10).integer(40, 4).record();
    const std::vector<q::Record> edges{edge(1, 1), edge(2, 2)};
    struct Case {
        std::vector<q::Record> records;
        std::size_t definition_at;
    };
    const Case cases[] = {
        {edges, 0},
        {{thick_area, edges[0], edges[1]}, 1},
        {{older_area, edges[0]}, 1},
        {{short_older_area, edges[0]}, 1},
        {{main_record, edges[0]}, 0},
    };
    tagQDB_AREA definition;
    definition.area_type = area_kind::plane;
    definition.vector_1[0] = 1;
    definition.vector_3[2] = 1;
    definition.u_end = 2;
    definition.v_end = 3;
    for (const Case& c : cases) {
        put(c.records);
        ASSERT_EQ(QDB_GEO_GARA(0, area_key.high, area_key.low, definition, 3), area_build::done);
        std::vector<q::Record> result = stored();
        ASSERT_EQ(result.size(), c.records.size() + 1);
        EXPECT_EQ(result[c.definition_at], records::record_of(definition)) << c.records.front()[0];
        result.erase(result.begin() + static_cast<std::ptrdiff_t>(c.definition_at));
        EXPECT_EQ(result, c.records) << c.records.front()[0];
    }
}

TEST_F(BoundaryAreas, MergesAStoredBoxAndLevelsTheFirstAxisOfAWall) {
    // A wall 10 long and 4 high in the xz plane.
    std::vector<q::Record> records{area_record()};
    const std::vector<q::Record> edges = boundary({{-5, 0, -2}, {5, 0, -2}, {5, 0, 2}, {-5, 0, 2}});
    records.insert(records.end(), edges.begin(), edges.end());
    q::testkit::RecordBuilder plane(41);
    plane.integer(0, 10);
    const float stored_box[] = {-1, 8, -3, 3, 1, 1};
    for (std::size_t k = 0; k < 6; ++k) {
        plane.real(34 + k, stored_box[k]);
    }
    records.push_back(plane.record());
    put(records);
    ASSERT_EQ(QDB_GEO_GARB(0, 32, area_number, 3), 0);
    const q::Record written = *record_of_type(stored(), 10);
    expect_words(words(written, 34, 6), {-5, 8, -3, 3, -2, 2});
    EXPECT_EQ(real_word(written, 8), 0);  // the first axis is level
    EXPECT_NEAR(std::abs(real_word(written, 6)), 1, 1e-6);
    expect_words(words(written, 19, 4), {-5.5, 5.5, -2.2, 2.2});
}

TEST_F(BoundaryAreas, GivesALongNarrowStripItsPlane) {
    // A flat strip L long and 1 wide along (0.48, 0.6, 0.64), its width tilted about its length. From L = 1e4 on
    // its boundary points' axes across it were crossed, so that the strip seemed curved and got a patch, or a
    // plane tilted off its own. Corners in single precision tilt the plane by up to about 1e-7 of L.
    const Vec3 along = Vec3{0.48, 0.6, 0.64};
    const Vec3 level = cross(Vec3{0, 0, 1}, along) / geo::length(cross(Vec3{0, 0, 1}, along));
    for (const double strip_length : {1e4, 3e4}) {
        for (const double tilt : {0.3, 0.7}) {
            SCOPED_TRACE(::testing::Message() << strip_length << " tilted " << tilt);
            geometry_store().reset();
            const Vec3 across = level * std::cos(tilt) + cross(along, level) * std::sin(tilt);
            std::vector<Corner> corners;
            for (const auto& [u, v] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}}) {
                const Vec3 p = along * (u * strip_length) + across * v;
                corners.push_back({p.x, p.y, p.z});
            }
            std::vector<q::Record> records{area_record()};
            const std::vector<q::Record> edges = boundary(corners);
            records.insert(records.end(), edges.begin(), edges.end());
            put(records);
            ASSERT_EQ(QDB_GEO_GARB(0, 32, area_number, 3), 0);
            const std::vector<q::Record> result = stored();
            EXPECT_EQ(std::count(result.begin(), result.end(), q::Record{-(area_number + 1000000)}), 0);
            EXPECT_FALSE(record_of_type(result, 12));
            const std::optional<q::Record> plane = record_of_type(result, 10);
            ASSERT_TRUE(plane);
            const Vec3 normal{real_word(*plane, 12), real_word(*plane, 13), real_word(*plane, 14)};
            EXPECT_LT(geo::length(cross(normal, cross(along, across))), 2e-7 * strip_length);
        }
    }
}

TEST_F(BoundaryAreas, RefusesOtherKeysAndAreasWithoutEdges) {
    put({area_record()});
    EXPECT_EQ(QDB_GEO_GARB(0, 31, area_number, 3), boundary_area::failed);
    EXPECT_EQ(QDB_GEO_GARB(0, 32, area_number, 3), boundary_area::failed);
    EXPECT_EQ(qvx_geo_garb(0, 32, area_number, 3), boundary_area::failed);
    EXPECT_EQ(stored(), std::vector<q::Record>{area_record()});
}

TEST_F(BoundaryAreas, KeepsTheStoredRecordsWhenTheWriteFails) {
    std::vector<q::Record> records{area_record()};
    const std::vector<q::Record> edges = boundary(rectangle);
    records.insert(records.end(), edges.begin(), edges.end());
    put(records);
    {
        q::testkit::InjectedFaults faults(work(), {.reads_before_failure = -1, .writes_before_failure = 0});
        EXPECT_EQ(QDB_GEO_GARB(0, 32, area_number, 3), boundary_area::failed);
    }
    EXPECT_EQ(stored(), records);
}

TEST_F(BoundaryAreas, RefusesAPlaneWhoseRangesOrAreaNoFloatHolds) {
    const std::vector<std::vector<Corner>> planes{
        {{-1e20, -1e20, 0}, {1e20, -1e20, 0}, {1e20, 1e20, 0}, {-1e20, 1e20, 0}},
        {{-3e38, 0, 0}, {3e38, 0, 0}, {3e38, 1, 0}, {-3e38, 1, 0}},
    };
    for (const std::vector<Corner>& corners : planes) {
        SCOPED_TRACE(corners[1][0]);
        std::vector<q::Record> records{area_record()};
        const std::vector<q::Record> edges = boundary(corners);
        records.insert(records.end(), edges.begin(), edges.end());
        put(records);
        EXPECT_EQ(QDB_GEO_GARB(0, 32, area_number, 3), boundary_area::failed);
        EXPECT_EQ(stored(), records);
    }
}

q::Record shape_record(int shape) {
    return q::testkit::RecordBuilder(6).integer(0, 212).integer(1, shape).record();
}

TEST_F(BoundaryAreas, GivesACurvedTriangleASurfaceOfItsOwn) {
    std::vector<q::Record> records{area_record(), shape_record(1)};
    const std::vector<q::Record> edges = boundary({{0, 0, 0}, {4, 0, 0}, {0, 3, 0}});
    records.insert(records.end(), edges.begin(), edges.end());
    put(records);
    ASSERT_EQ(QDB_GEO_GARB(0, 32, area_number, 3), 0);
    const std::vector<q::Record> result = stored();
    const int surface = area_number + 1000000;
    EXPECT_EQ(std::count(result.begin(), result.end(), q::Record{-surface}), 1);
    EXPECT_EQ(std::count(result.begin(), result.end(), shape_record(1)), 1);
    EXPECT_FALSE(record_of_type(result, 10));
    const std::shared_ptr<Area> area = QDB_GEO_GET_GAR(0, 5, surface);
    ASSERT_TRUE(area);
    EXPECT_TRUE(work().records({5, surface}).size() > 1);

    // The area names its surface now: a second call leaves it alone.
    ASSERT_EQ(QDB_GEO_GARB(0, 32, area_number, 3), 0);
    EXPECT_EQ(stored(), result);
}

TEST_F(BoundaryAreas, KeepsARecordNamingTheMostNegativeSurfaceAsItStands) {
    // A surface is named by minus its number, which the most negative word does not have: a damaged record
    // holding it was negated past the integers. It names no surface, and is written back like any other.
    const q::Record damaged{std::numeric_limits<q::Word>::min()};
    std::vector<q::Record> records{area_record(), shape_record(1), damaged};
    const std::vector<q::Record> edges = boundary({{0, 0, 0}, {4, 0, 0}, {0, 3, 0}});
    records.insert(records.end(), edges.begin(), edges.end());
    put(records);
    ASSERT_EQ(QDB_GEO_GARB(0, 32, area_number, 3), 0);
    const std::vector<q::Record> result = stored();
    EXPECT_EQ(std::count(result.begin(), result.end(), damaged), 1);
    EXPECT_EQ(std::count(result.begin(), result.end(), q::Record{-(area_number + 1000000)}), 1);
}

TEST_F(BoundaryAreas, GivesNoSurfaceANumberBeyondTheLargest) {
    // The surface of a curved triangle is numbered from the area's number + 1000000, which ran over for an
    // area near the largest number: the surface went under a negative number, answered 0.
    constexpr int high_area = std::numeric_limits<int>::max() - 500;
    std::vector<q::Record> records{area_record(), shape_record(1)};
    const std::vector<q::Record> edges = boundary({{0, 0, 0}, {4, 0, 0}, {0, 3, 0}});
    records.insert(records.end(), edges.begin(), edges.end());
    work().replace({32, high_area}, records);
    EXPECT_EQ(QDB_GEO_GARB(0, 32, high_area, 3) & boundary_area::failed, boundary_area::failed);
    const std::optional<q::Key> surface = work().next_key({5, std::numeric_limits<int>::min()});
    EXPECT_TRUE(!surface || surface->high != 5) << "no surface is written";
    EXPECT_TRUE(work().records({5, std::numeric_limits<int>::min()}).empty());
}

TEST_F(BoundaryAreas, TakesNoKeyThatCouldNotBeReadAsFree) {
    // The first key the surface may take holds another surface. Each read fails once in turn; where the read
    // of that key failed, it was taken as free and the other surface written over.
    std::vector<q::Record> records{area_record(), shape_record(1)};
    const std::vector<q::Record> edges = boundary({{0, 0, 0}, {4, 0, 0}, {0, 3, 0}});
    records.insert(records.end(), edges.begin(), edges.end());
    const q::Key taken{5, area_number + 1000000};
    const std::vector<q::Record> other{q::Record{0, 99}};
    for (int failing_read = 0; failing_read < 60; ++failing_read) {
        SCOPED_TRACE(failing_read);
        QDB_GEO_DATA_INIT(0);
        work().replace(taken, other);
        put(records);
        {
            const q::testkit::InjectedFaults faults(work(), {failing_read, -1, 1, -1});
            QDB_GEO_GARB(0, 32, area_number, 3);
        }
        EXPECT_EQ(work().records(taken), other);
    }
}

TEST_F(BoundaryAreas, FailsWhereTheLineOfAnEdgeCannotBeRead) {
    // Each read fails once in turn, nothing held before. An edge whose line could not be read was taken as
    // one whose line is missing: it went among the unusable records and the plane was described from the
    // other edges, answered 0.
    std::vector<q::Record> records{area_record()};
    const std::vector<q::Record> edges = boundary(rectangle);
    records.insert(records.end(), edges.begin(), edges.end());
    put(records);
    ASSERT_EQ(QDB_GEO_GARB(0, 32, area_number, 3), 0);
    const std::vector<q::Record> whole = stored();
    int refused = 0;
    for (int failing_read = 0; failing_read < 40; ++failing_read) {
        SCOPED_TRACE(failing_read);
        QDB_GEO_DATA_INIT(0);
        put(records);
        int answer = 0;
        {
            const q::testkit::InjectedFaults faults(work(), {failing_read, -1, 1, -1});
            answer = QDB_GEO_GARB(0, 32, area_number, 3);
        }
        if ((answer & boundary_area::failed) != 0) {
            EXPECT_EQ(stored(), records);
            ++refused;
        } else {
            EXPECT_EQ(answer, 0);
            EXPECT_EQ(stored(), whole);
        }
    }
    EXPECT_GT(refused, 4);  // the area's own read and each edge's line
}

TEST_F(BoundaryAreas, BuildsNoSecondSurfaceWhereTheNamedOneCannotBeRead) {
    // Each read fails once in turn, nothing held before. Where the surface the area names could not be read,
    // it was taken as missing: a second surface was built and named beside it, answered 0.
    std::vector<q::Record> records{area_record(), shape_record(1)};
    const std::vector<q::Record> edges = boundary({{0, 0, 0}, {4, 0, 0}, {0, 3, 0}});
    records.insert(records.end(), edges.begin(), edges.end());
    put(records);
    ASSERT_EQ(QDB_GEO_GARB(0, 32, area_number, 3), 0);
    const std::vector<q::Record> named = stored();
    const q::Key second_surface{5, area_number + 1000001};
    for (int failing_read = 0; failing_read < 30; ++failing_read) {
        SCOPED_TRACE(failing_read);
        QDB_GEO_DATA_INIT(0);
        put(named);
        {
            const q::testkit::InjectedFaults faults(work(), {failing_read, -1, 1, -1});
            QDB_GEO_GARB(0, 32, area_number, 3);
        }
        EXPECT_EQ(stored(), named);
        EXPECT_TRUE(work().records(second_surface).empty());
    }
}

TEST_F(BoundaryAreas, GivesACurvedRectangleAFourSidedPatch) {
    std::vector<q::Record> records{area_record(), shape_record(2)};
    const std::vector<q::Record> edges = boundary(rectangle);
    records.insert(records.end(), edges.begin(), edges.end());
    records.push_back(q::testkit::RecordBuilder(70).integer(0, 12).integer(1, 2).record());  // bicubic
    put(records);
    ASSERT_EQ(QDB_GEO_GARB(0, 32, area_number, 3), 0);
    const std::vector<q::Record> result = stored();
    EXPECT_EQ(std::count_if(result.begin(), result.end(), [](const q::Record& r) { return r[0] == 12; }), 1);
    const q::Record plane = *record_of_type(result, 10);
    EXPECT_EQ(plane[1], -5);
    EXPECT_FLOAT_EQ(real_word(plane, 18), 40);
    expect_words(words(plane, 19, 4), {-5, 5, -2, 2});
    expect_words(words(plane, 15, 3), {0, 0, 0});
    const q::Record coons = *record_of_type(result, 12);
    EXPECT_EQ(coons[1], 2);
    // Sides 4, 2, 1 and 3 are the single edges' own lines.
    EXPECT_EQ((std::vector<q::Word>(coons.begin() + 2, coons.begin() + 6)),
              (std::vector<q::Word>{1000004, 1000002, 1000001, 1000003}));
    expect_words(words(coons, 22, 12), {-5, -2, 0, 5, -2, 0, 5, 2, 0, -5, 2, 0});

    // The patch evaluates to the rectangle itself: its corner derivatives run along the sides.
    geometry_store().reset();
    const std::shared_ptr<Area> area = QDB_GEO_GET_GAR(0, 32, area_number);
    ASSERT_TRUE(area);
    for (const auto& [u, v] : {std::pair{0.0, 0.0}, std::pair{5.0, 2.0}, std::pair{2.5, -1.0}, std::pair{-4.0, 1.5}}) {
        AreaPoint at;
        ASSERT_LT(QDB_GEO_GAREA8(area.get(), Options{}, u, v, {}, at), 128);
        EXPECT_NEAR(at.point.x, u, 1e-5);
        EXPECT_NEAR(at.point.y, v, 1e-5);
        EXPECT_NEAR(at.point.z, 0, 1e-5);
    }
}

TEST_F(BoundaryAreas, MirrorsAPatchWhoseNormalPointsAgainstTheWantedOne) {
    std::vector<q::Record> records{q::testkit::RecordBuilder(48).integer(0, 200).real(19, -1).record(),
                                   shape_record(1)};
    const std::vector<q::Record> edges = boundary(rectangle);
    records.insert(records.end(), edges.begin(), edges.end());
    put(records);
    ASSERT_EQ(QDB_GEO_GARB(0, 32, area_number, 3), 0);
    const std::vector<q::Record> result = stored();
    const q::Record coons = *record_of_type(result, 12);
    expect_words(words(coons, 22, 12), {-5, 2, 0, 5, 2, 0, 5, -2, 0, -5, -2, 0});
    expect_words(words(*record_of_type(result, 10), 12, 3), {0, 0, -1});
    geometry_store().reset();
    AreaPoint at;
    ASSERT_LT(QDB_GEO_GAREA8(QDB_GEO_GET_GAR(0, 32, area_number).get(), Options{}, 2.5, -1, {}, at), 128);
    EXPECT_NEAR(at.point.x, 2.5, 1e-5);
    EXPECT_NEAR(at.point.y, 1, 1e-5);
}

TEST_F(BoundaryAreas, MirrorsASmallPatchAsALargeOne) {
    // The rectangle scaled by `scale`, with a length tolerance well below its sides. The normal of the corners'
    // midlines was left unit-less below an absolute 1e-8, so that a patch of sides near 1e-4 was never found to
    // point against the wanted normal and was stored the other way round with answer 0.
    const double tolerance = QDB_GEOX_GET_DLTOL();
    QDB_GEOX_SET_DTOL(std::nullopt, 1e-9, std::nullopt);
    for (const double scale : {1.0, 1e-5, 1e-6}) {
        SCOPED_TRACE(scale);
        geometry_store().reset();
        std::vector<Corner> corners;
        for (const Corner& corner : rectangle) {
            corners.push_back({corner[0] * scale, corner[1] * scale, corner[2] * scale});
        }
        std::vector<q::Record> records{q::testkit::RecordBuilder(48).integer(0, 200).real(19, -1).record(),
                                       shape_record(1)};
        const std::vector<q::Record> edges = boundary(corners);
        records.insert(records.end(), edges.begin(), edges.end());
        put(records);
        ASSERT_EQ(QDB_GEO_GARB(0, 32, area_number, 3), 0);
        const std::vector<q::Record> result = stored();
        std::vector<float> first_corner = words(*record_of_type(result, 12), 22, 3);
        for (float& word : first_corner) {
            word = static_cast<float>(word / scale);
        }
        expect_words(first_corner, {-5, 2, 0});
        expect_words(words(*record_of_type(result, 10), 12, 3), {0, 0, -1});
    }
    QDB_GEOX_SET_DTOL(std::nullopt, tolerance, std::nullopt);
}

TEST_F(BoundaryAreas, JoinsTheEdgesOfALongSideIntoANewLine) {
    // The lower side in two edges: the smooth joint at (1, -2) is no corner.
    std::vector<q::Record> records{area_record(), shape_record(1)};
    const std::vector<q::Record> edges = boundary({{-5, -2, 0}, {1, -2, 0}, {5, -2, 0}, {5, 2, 0}, {-5, 2, 0}});
    records.insert(records.end(), edges.begin(), edges.end());
    put(records);
    ASSERT_EQ(QDB_GEO_GARB(0, 32, area_number, 3), 0);
    const q::Record coons = *record_of_type(stored(), 12);
    EXPECT_EQ(coons[4], 2000001);         // side 1, numbered from its first edge
    EXPECT_EQ(real_word(coons, 12), 10);  // its station range
    geometry_store().reset();
    const std::shared_ptr<Area> area = QDB_GEO_GET_GAR(0, 32, area_number);
    ASSERT_TRUE(area);
    AreaPoint at;
    ASSERT_LT(QDB_GEO_GAREA8(area.get(), Options{}, 3, -1, {}, at), 128);
    EXPECT_NEAR(at.point.x, 3, 1e-5);
    EXPECT_NEAR(at.point.y, -1, 1e-5);
}

TEST_F(BoundaryAreas, LeavesNoUnbuiltSideLineWhereItsBuildFails) {
    // Each write fails once in turn. Where the line joining the edges of the lower side could not be built,
    // its raw points stayed under the side's key as an axis that cannot be read, and the set-up after it
    // took the next key.
    std::vector<q::Record> records{area_record(), shape_record(1)};
    const std::vector<q::Record> edges = boundary({{-5, -2, 0}, {1, -2, 0}, {5, -2, 0}, {5, 2, 0}, {-5, 2, 0}});
    records.insert(records.end(), edges.begin(), edges.end());
    constexpr q::Key side_key{3, 2000001};
    for (int failing_write = 0; failing_write < 4; ++failing_write) {
        SCOPED_TRACE(failing_write);
        QDB_GEO_DATA_INIT(0);
        work().erase(side_key);
        work().erase({3, side_key.low + 1});
        put(records);
        {
            const q::testkit::InjectedFaults faults(work(), {-1, failing_write, -1, 1});
            QDB_GEO_GARB(0, 32, area_number, 3);
        }
        const bool side_left = !work().records(side_key).empty();
        EXPECT_EQ(side_left, QDB_GEO_GET_GLN(0, 3, side_key.low) != nullptr);
        put(records);
        ASSERT_EQ(QDB_GEO_GARB(0, 32, area_number, 3), 0);
        EXPECT_EQ(record_of_type(stored(), 12)->at(4), side_key.low + (side_left ? 1 : 0));
    }
}

TEST_F(BoundaryAreas, LeavesNoSurfaceOrSideLineBehindWhereTheAreaIsNotBuilt) {
    // Each write fails once in turn, or with every write after it. Where the triangle's surface or the area's
    // own records could not be written, the raw grid or the surface built, or the side line built, stayed
    // behind under their keys, which no area named, and the set-up after it numbered its own past them; where
    // the writes that removed them failed as well, they stayed still.
    struct Case {
        std::vector<Corner> corners;
        q::Key built;
    };
    const Case cases[] = {{{{0, 0, 0}, {4, 0, 0}, {0, 3, 0}}, {5, area_number + 1000000}},
                          {{{-5, -2, 0}, {1, -2, 0}, {5, -2, 0}, {5, 2, 0}, {-5, 2, 0}}, {3, 2000001}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.built.high);
        std::vector<q::Record> records{area_record(), shape_record(1)};
        const std::vector<q::Record> edges = boundary(c.corners);
        records.insert(records.end(), edges.begin(), edges.end());
        for (int plan = 0; plan < 12; ++plan) {
            const int failing_write = plan / 2;
            const int failures = plan % 2 == 0 ? 1 : -1;
            SCOPED_TRACE(::testing::Message() << failing_write << " " << failures);
            QDB_GEO_DATA_INIT(0);
            work().erase(c.built);
            put(records);
            int answer = 0;
            {
                const q::testkit::InjectedFaults faults(work(), {-1, failing_write, -1, failures});
                answer = QDB_GEO_GARB(0, 32, area_number, 3);
            }
            if ((answer & boundary_area::failed) == 0) {
                continue;
            }
            EXPECT_TRUE(work().records(c.built).empty());
            put(records);
            ASSERT_EQ(QDB_GEO_GARB(0, 32, area_number, 3), 0);
            const std::vector<q::Record> result = stored();
            const bool named_first = c.built.high == 5
                                         ? std::count(result.begin(), result.end(), q::Record{-c.built.low}) == 1
                                         : record_of_type(result, 12)->at(4) == c.built.low;
            EXPECT_TRUE(named_first);
        }
    }
}

TEST_F(BoundaryAreas, RefusesACurvedAreaWhoseBoundarySpansNoArea) {
    // Boundaries along one straight: the triangle's surface and the four-sided patch were built with answer
    // 0, though every point of them lies on the straight and they have no normal.
    const std::vector<Corner> cases[] = {{{0, 0, 0}, {4, 0, 0}, {8, 0, 0}},
                                         {{0, 0, 0}, {4, 0, 0}, {8, 0, 0}, {2, 0, 0}}};
    for (const std::vector<Corner>& corners : cases) {
        SCOPED_TRACE(corners.size());
        QDB_GEO_DATA_INIT(0);
        std::vector<q::Record> records{area_record(), shape_record(1)};
        const std::vector<q::Record> edges = boundary(corners);
        records.insert(records.end(), edges.begin(), edges.end());
        put(records);
        EXPECT_EQ(QDB_GEO_GARB(0, 32, area_number, 3) & boundary_area::failed, boundary_area::failed);
        EXPECT_TRUE(work().records({5, area_number + 1000000}).empty());
        EXPECT_TRUE(work().records({3, 2000001}).empty());
        EXPECT_FALSE(record_of_type(stored(), 12));
    }
}

TEST_F(BoundaryAreas, BuiltInAnotherSlotLeaveTheSurfacesAndSideLinesOfTheWorkDatabaseAlone) {
    // The patch's raw records go to the work database under a number free in the area's own slot, so that
    // a curved area built in another slot overwrote, and then emptied, the surface or side line that an area
    // of the same number had in the work database.
    const auto opened =
        q::databases().open(qvx::testing::fresh_folder("boundary_slots") / "other.qdb", q::Access::read_write);
    ASSERT_TRUE(std::holds_alternative<int>(opened));
    const int other = std::get<int>(opened);
    const std::vector<Corner> shapes[] = {{{0, 0, 0}, {4, 0, 0}, {0, 3, 0}},
                                          {{-5, -2, 0}, {1, -2, 0}, {5, -2, 0}, {5, 2, 0}, {-5, 2, 0}}};
    const q::Key built[] = {{5, area_number + 1000000}, {3, 2000001}};
    for (std::size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        QDB_GEO_DATA_INIT(0);
        std::vector<q::Record> records{area_record(), shape_record(1)};
        const std::vector<q::Record> edges = boundary(shapes[k]);
        records.insert(records.end(), edges.begin(), edges.end());
        put(records);
        ASSERT_EQ(QDB_GEO_GARB(0, 32, area_number, 3), 0);
        const std::vector<q::Record> in_work = work().records(built[k]);
        ASSERT_FALSE(in_work.empty());

        // The same shape moved up by 10, as area 7 of the other slot.
        std::vector<Corner> moved = shapes[k];
        for (Corner& corner : moved) {
            corner[2] += 10;
        }
        q::Database& database = *q::databases().find(other);
        std::vector<q::Record> elsewhere{area_record(), shape_record(1)};
        const std::vector<q::Record> other_edges = boundary(moved, 1, other);
        elsewhere.insert(elsewhere.end(), other_edges.begin(), other_edges.end());
        database.replace(area_key, elsewhere);
        EXPECT_EQ(QDB_GEO_GARB(other, 32, area_number, 3), 0);
        EXPECT_FALSE(database.records(area_key).empty());
        EXPECT_EQ(work().records(built[k]), in_work);
        // The other area's took the next number, and its raw records there were consumed.
        EXPECT_FALSE(database.records({built[k].high, built[k].low + 1}).empty());
        EXPECT_TRUE(work().records({built[k].high, built[k].low + 1}).empty());
    }
}

TEST_F(BoundaryAreas, BuiltInAnotherSlotLeaveNothingInTheWorkDatabaseWhereItRefusesWritesOnTheWay) {
    // The patch's raw records went to the work database and were emptied from it by one more write: where
    // the work database refused that write, the raw grid or points stayed there, read as an area or a line
    // that nothing built.
    const auto opened =
        q::databases().open(qvx::testing::fresh_folder("boundary_refused") / "other.qdb", q::Access::read_write);
    ASSERT_TRUE(std::holds_alternative<int>(opened));
    const int other = std::get<int>(opened);
    q::Database& database = *q::databases().find(other);
    const std::vector<Corner> shapes[] = {{{0, 0, 0}, {4, 0, 0}, {0, 3, 0}},
                                          {{-5, -2, 0}, {1, -2, 0}, {5, -2, 0}, {5, 2, 0}, {-5, 2, 0}}};
    const q::Key built[] = {{5, area_number + 1000000}, {3, 2000001}};
    for (std::size_t k = 0; k < 2; ++k) {
        std::vector<q::Record> records{area_record(), shape_record(1)};
        const std::vector<q::Record> edges = boundary(shapes[k], 1, other);
        records.insert(records.end(), edges.begin(), edges.end());
        for (int failing_write = 0; failing_write < 4; ++failing_write) {
            SCOPED_TRACE(::testing::Message() << k << " " << failing_write);
            QDB_GEO_DATA_INIT(other);
            database.erase(built[k]);
            database.replace(area_key, records);
            int answer = -1;
            {
                const q::testkit::InjectedFaults faults(work(), {-1, failing_write, -1, -1});
                answer = QDB_GEO_GARB(other, 32, area_number, 3);
            }
            EXPECT_TRUE(work().records(built[k]).empty());
            if (answer == 0) {
                EXPECT_FALSE(database.records(built[k]).empty());
            }
        }
    }
}

TEST_F(BoundaryAreas, TakesASingleLoopOfTheSecondKindAsTheOuterBoundary) {
    std::vector<q::Record> records{area_record(), shape_record(1)};
    for (q::Record record : boundary(rectangle)) {
        record[0] = 2;
        records.push_back(record);
    }
    put(records);
    ASSERT_EQ(QDB_GEO_GARB(0, 32, area_number, 3), 0);
    const std::vector<q::Record> result = stored();
    EXPECT_EQ(result.front()[9], -1);
    EXPECT_TRUE(record_of_type(result, 12));
}

TEST_F(BoundaryAreas, ReportsACurvedAreaWhoseOuterLoopStaysOpen) {
    std::vector<q::Record> records{area_record(), shape_record(1)};
    put_straight(1, {0, 0, 0}, {4, 0, 0});
    put_straight(2, {4, 0, 0}, {4, 3, 0});
    put_straight(3, {4.5, 3, 0}, {0, 0, 0});
    for (int line = 1; line <= 3; ++line) {
        records.push_back(edge(1, line));
    }
    put(records);
    EXPECT_EQ(QDB_GEO_GARB(0, 32, area_number, 3), boundary_area::outer_loop_open);
    EXPECT_EQ(stored().size(), records.size());
}

}  // namespace
}  // namespace qvx::geo
