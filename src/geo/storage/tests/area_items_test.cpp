/*
 * Checks how areas of the structural and the large kind are built from database records, kept in
 * slot 0 and released again. A test composes records with the builders at the top, stores them
 * under a number, reads that number back through the fixture and compares the resulting area.
 * Areas that were read stay in the slot, so a test that wants a second read from the database
 * first frees them or uses a new number. The expected values follow from the fixed numbers the
 * builders put in, such as parameter k holding k + 0.5.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "qvx/geo/evaluation/area_evaluation.h"
#include "qvx/geo/storage/area_item.h"
#include "qvx/geo/storage/area_record.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/geo/storage/record_layouts.h"
#include "qvx/geo/storage/release.h"
#include "qvx/q/testkit/faults.h"
#include "qvx/q/testkit/record_builder.h"
#include "storage_fixture.h"

namespace qvx::geo {
namespace {

using q::Record;
using q::testkit::record_of;
using q::testkit::RecordBuilder;
using records::AreaMainRecord;
using records::AreaPointRecord;
using records::OlderLargeAreaPoint;

constexpr int structural = record_kind::structural_area;
constexpr int large = record_kind::large_area;

// Builds a main record whose parts can be told apart in the expectations: unit axes, an origin at
// z = 7 and parameters from 0.5 to 15.5. The counts go in unchanged, and for a NURBS surface the
// first two are the highest point indices, not the numbers of points.
AreaMainRecord area_main(q::Word code, std::array<q::Word, 4> counts = {}) {
    AreaMainRecord record{};
    record.identifier = 10;
    record.code = code;
    std::copy(counts.begin(), counts.end(), record.counts);
    record.axes[0] = record.axes[4] = record.axes[8] = 1;
    record.origin[2] = 7;
    for (int index = 0; index < 16; ++index) {
        record.parameters[index] = static_cast<float>(index) + 0.5f;
    }
    // The box is stored as a low and a high value for each axis: 0 to 2, -1 to 9 and 3 to 7. It
    // reads as centre (1, 4, 5) with half extents (1, 5, 2).
    const float box[6] = {0, 2, -1, 9, 3, 7};
    std::copy(box, box + 6, record.box);
    return record;
}

// For codes 7 and 8, `i` and `j` are point indices counted from 1. For code 9 the record carries a
// knot in `point.x`, at place `i` of the u list or place `j` of the v list, with the other index
// 0.
Record area_point(q::Word code, q::Word i, q::Word j, float weight, Vec3f point) {
    return record_of(AreaPointRecord{11, code, i, j, weight, point.x, point.y, point.z, {}});
}

// Builds a main record of the large kind, which starts with 0 where a structural one starts with
// 10. Here the first two counts are numbers of points, so {3, 2, 3, 2} means 3 by 2 points, where
// a structural record would have 4 by 3.
tagQDB_AREA large_main(q::Word type, std::array<q::Word, 4> counts = {}) {
    auto record = records::layout_of<tagQDB_AREA>({});
    record.area_type = type;
    record.line = 1'000'003;
    record.path_line = 7;
    record.count_u = counts[0];
    record.count_v = counts[1];
    record.degree_u = counts[2];
    record.degree_v = counts[3];
    record.flags = 44;
    // The 16 parameter words hold 0 to 15 as reals, the two words no area kind defines included.
    Record words = records::record_of(record);
    const std::size_t first = records::word_of(offsetof(tagQDB_AREA, parameter_area));
    // Starts at 1 because the first parameter word already holds 0. With word k holding k, u runs
    // from 1 to 2 and v from 3 to 4.
    for (std::size_t index = 1; index < 16; ++index) {
        words[first + index] = std::bit_cast<q::Word>(static_cast<float>(index));
    }
    return records::layout_of<tagQDB_AREA>(words);
}

/// An area record of 40 words: the main record without its last word.
Record shortened(Record record, std::size_t words) {
    // Despite the name this also lengthens a record, which is how a main record gets the room for
    // its inline NURBS data.
    record.resize(words);
    return record;
}

/// The words a main record needs to carry its own NURBS data of these counts: its points follow the knots.
std::size_t inline_words(std::array<q::Word, 4> counts) {
    // The counts are highest indices, hence the + 1: {3, 2, 3, 2} has 4 x 3 = 12 points of 4
    // values and needs 296 + 48 = 344 words.
    const auto points = static_cast<std::size_t>(counts[0] + 1) * static_cast<std::size_t>(counts[1] + 1);
    return records::area_nurbs_data::point_word + records::area_nurbs_data::values_per_point * points;
}

/// A main record carrying its own NURBS data of these counts, `missing` words short of holding all of it.
Record inline_main(std::array<q::Word, 4> counts, std::size_t missing = 0) {
    return shortened(record_of(area_main(-7, counts)), inline_words(counts) - missing);
}

// Reads through slot 0, the slot whose state and tables the tests inspect.
class AreaItemsTest : public StorageTest {
  protected:
    static std::shared_ptr<Area> area(int number, int kind = structural) { return QDB_GEO_GET_GAR(0, kind, number); }
};

TEST_F(AreaItemsTest, APlaneReadWithAFrameThatIsNotFiniteHasNoPoints) {
    // A damaged record is read as it stands; evaluating it answers the failure rather than a NaN point.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    int number = 0;
    // One round damages the origin and the other an axis. Each uses a new number, since an area
    // already read would be returned as it was.
    for (const bool in_origin : {true, false}) {
        AreaMainRecord plane = area_main(0, {5, 6, 0, 0});
        const float rectangle[5] = {16, 0, 4, 0, 4};  // the area value, then u and v from 0 to 4
        std::copy(rectangle, rectangle + 5, plane.parameters);
        (in_origin ? plane.origin[0] : plane.axes[1]) = nan;
        put(structural, ++number, {shortened(record_of(plane), 40)});
        const auto read = area(number);
        ASSERT_NE(read, nullptr);
        AreaPoint at;
        // The place (1, 1) lies inside the 0 to 4 rectangle, so a failure here comes from the
        // frame and not from the parameter range.
        EXPECT_EQ(QDB_GEO_GAREA8(read.get(), Options(), 1, 1, {}, at), eval_code::failed) << in_origin;
    }
}

TEST_F(AreaItemsTest, TakesPlanesAndRotationsFromTheMainRecord) {
    AreaMainRecord plane = area_main(0, {5, 6, 0, 0});
    // The first parameter is a stored area value; a 0 here shows that the reader works it out from
    // the ranges that follow, (2 - 0) x (3 - 0) = 6.
    plane.parameters[0] = 0;
    plane.parameters[1] = 0;
    plane.parameters[2] = 2;
    plane.parameters[3] = 0;
    plane.parameters[4] = 3;
    put(structural, 1, {shortened(record_of(plane), 40)});
    put(structural, 2, {record_of(area_main(17, {8, 9, 0, 0}))});

    const auto first = area(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->type, AreaType::plane);
    EXPECT_EQ(first->definition, (std::array<int, 5>{0, 0, 5, 6, 0}));
    ASSERT_EQ(first->parameters.size(), 16u);
    EXPECT_EQ(first->parameters[0], 6);  // the area value from the parameter ranges
    EXPECT_EQ(first->parameters[15], 15.5);
    EXPECT_EQ(first->box.centre, (Vec3{1, 4, 5}));
    EXPECT_EQ(first->box.half_extents, (Vec3{1, 5, 2}));
    EXPECT_EQ(first->origin, (Vec3{0, 0, 7}));
    EXPECT_EQ(first->axes[1], (Vec3{0, 1, 0}));
    // The cube takes the largest of the half extents 1, 5 and 2.
    EXPECT_EQ(octree_cube(*first).half, 5);

    const auto second = area(2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->type, AreaType::rotation);
    // The record's code comes first and its first two counts land in places 2 and 3.
    EXPECT_EQ(second->definition, (std::array<int, 5>{17, 0, 8, 9, 0}));
}

TEST_F(AreaItemsTest, FillsANurbsSurfaceFromPointRecordsWithUnweightedPointsOfWeightOne) {
    // The main record gives 4 by 3 points with degrees 4 and 3, so there are 3 + 4 = 7 u knots and
    // 2 + 3 = 5 v knots. Two points and one v knot have indices outside these limits, and the last
    // point is cut to 9 words; all four must be dropped without spoiling the rest.
    put(structural, 3,
        {record_of(area_main(-7, {3, 2, 4, 3})), area_point(7, 1, 1, 9, {1, 2, 3}),
         area_point(8, 4, 3, 0.5f, {4, 5, 6}), area_point(7, 5, 1, 1, {9, 9, 9}), area_point(7, 0, 1, 1, {9, 9, 9}),
         area_point(9, 7, 0, 0, {0.25f, 0, 0}), area_point(9, 0, 5, 0, {0.75f, 0, 0}),
         area_point(9, 0, 6, 0, {0.5f, 0, 0}), shortened(area_point(7, 2, 2, 1, {9, 9, 9}), 9)});
    const auto surface = area(3);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->type, AreaType::nurbs_7);
    EXPECT_EQ(surface->definition, (std::array<int, 5>{4, 3, 4, 3, 0}));
    EXPECT_EQ(surface->parameters.size(), 9u);
    // A knot without a record stays 0, so only the seventh u knot has a value.
    EXPECT_EQ(surface->u_knots, (std::vector<double>{0, 0, 0, 0, 0, 0, 0.25}));
    EXPECT_EQ(surface->v_knots, (std::vector<double>{0, 0, 0, 0, 0.75}));
    const ControlNet& net = surface->control_points;
    ASSERT_EQ(net.values.size(), 4u * 4 * 3);
    // The code 7 record carries a weight of 9, which is ignored in favour of 1. The accessor takes
    // the component first, then indices from 0, so the record's point (1, 1) is found at (0, 0).
    EXPECT_EQ((std::array{net.at(0, 0, 0), net.at(1, 0, 0), net.at(2, 0, 0), net.at(3, 0, 0)}),
              (std::array{1.0, 2.0, 3.0, 1.0}));
    EXPECT_EQ((std::array{net.at(0, 3, 2), net.at(3, 3, 2)}), (std::array{4.0, 0.5}));
    // Every value that must be dropped is a 9, in coordinates and weight alike, so a single count
    // catches them all.
    EXPECT_EQ(std::count(net.values.begin(), net.values.end(), 9.0), 0);
}

TEST_F(AreaItemsTest, RefusesANurbsSurfaceWhoseKnotsRunBackwardsOrAreNoNumbers) {
    // Such knots were read and the surface evaluated at points off it, where a line with them is refused. A knot
    // not stored reads as 0, so a u knot of 0.25 at place 2 of 7 runs back to the 0 after it.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        Record knot;
        bool read;
    };
    // The NaN sits at the last place, where no later knot could fall below it. Comparisons with
    // NaN are false, so an order check of the form `next < previous` alone would let it through.
    // The knot of 0.5 at the first of 5 v places runs back to the 0 after it.
    const Case cases[] = {
        {"u knots in order", area_point(9, 7, 0, 0, {0.25f, 0, 0}), true},
        {"u knots falling", area_point(9, 2, 0, 0, {0.25f, 0, 0}), false},
        {"v knots falling", area_point(9, 0, 1, 0, {0.5f, 0, 0}), false},
        {"a knot of NaN", area_point(9, 7, 0, 0, {nan, 0, 0}), false},
    };
    int number = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put(structural, ++number, {record_of(area_main(-7, {3, 2, 4, 3})), c.knot});
        EXPECT_EQ(area(number) != nullptr, c.read);
    }
    // The other kind's knot runs alike.
    const Record falling = RecordBuilder(5).integer(0, 91).real(2, 3).real(3, 2).real(4, 1).record();
    put(large, 1'000'400, {record_of(large_main(8, {3, 2, 3, 2})), falling});
    EXPECT_EQ(area(1'000'400, large), nullptr);
}

TEST_F(AreaItemsTest, ALongMainRecordCarriesItsOwnNurbsData) {
    // Four by three control points need 296 + 48 words.
    RecordBuilder builder(area_main(-3, {3, 2, 3, 2}));
    for (std::size_t knot = 0; knot < 6; ++knot) {
        builder.real(records::area_nurbs_data::u_knot_word + knot, static_cast<float>(knot));
    }
    builder.real(records::area_nurbs_data::v_knot_word + 3, 8);
    // Points follow each other with v fastest and four words each, so the word 4 further on is the
    // x of point (0, 1), not of (1, 0).
    builder.real(records::area_nurbs_data::point_word, 11).real(records::area_nurbs_data::point_word + 4, 12);
    // Word 299 is the weight of the first point, 296 + 3, and word 343 that of the twelfth, 296 +
    // 4 x 11 + 3.
    builder.real(299, 13).real(343, 14);
    Record record = builder.record();
    record.resize(inline_words({3, 2, 3, 2}));
    // The separate record for point (1, 1) must have no effect, because the main record is long
    // enough to supply the net itself.
    put(structural, 4, {record, area_point(7, 1, 1, 1, {5, 5, 5})});

    const auto surface = area(4);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->type, AreaType::nurbs_7);
    EXPECT_EQ(surface->u_knots, (std::vector<double>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(surface->v_knots, (std::vector<double>{0, 0, 0, 8}));
    const ControlNet& net = surface->control_points;
    EXPECT_EQ(net.at(0, 0, 0), 11);  // not the later point record
    EXPECT_EQ(net.at(3, 0, 0), 13);
    EXPECT_EQ(net.at(0, 0, 1), 12);
    EXPECT_EQ(net.at(3, 3, 2), 14);  // the record's last word
}

TEST_F(AreaItemsTest, ClearingAnAreaDropsItsListsAndKeepsItsDefinition) {
    put(structural, 3, {record_of(area_main(-8, {2, 1, 3, 2})), area_point(8, 1, 1, 2, {1, 2, 3}), Record{998, 4}});
    // Works on a copy, so the area kept in the slot is not cleared.
    Area surface = *area(3);
    // Filled by hand so that clearing has a grid to drop.
    surface.grid.u = {0, 1};
    QDB_GEO_GAR_CLEAR(surface);
    EXPECT_EQ(surface.type, AreaType::rational_nurbs);
    EXPECT_EQ(surface.definition, (std::array<int, 5>{3, 2, 3, 2, 0}));
    EXPECT_EQ(surface.box.half_extents, (Vec3{1, 5, 2}));
    EXPECT_TRUE(surface.parameters.empty() && surface.list.empty() && surface.u_knots.empty() &&
                surface.v_knots.empty() && surface.control_points.empty() && surface.grid.u.empty());
}

TEST_F(AreaItemsTest, AMainRecordLongerThanMostIsReadWhole) {
    // 20 by 20 control points: 296 + 1,600 words.
    constexpr int count = 20;
    RecordBuilder builder(area_main(-7, {count - 1, count - 1, 2, 2}));
    for (int point = 0; point < count * count; ++point) {
        const std::size_t word = records::area_nurbs_data::point_word + 4 * static_cast<std::size_t>(point);
        builder.real(word, static_cast<float>(point)).real(word + 3, 1);
    }
    put(structural, 4, {builder.record()});

    const auto surface = area(4);
    ASSERT_NE(surface, nullptr);
    const ControlNet& net = surface->control_points;
    ASSERT_EQ(net.values.size(), 4u * count * count);
    // Points come with the v index fastest.
    EXPECT_EQ(net.at(0, 0, 1), 1);
    // Point number 20 is the first with u index 1, since 1 x 20 + 0 = 20; the last is 19 x 20 + 19
    // = 399.
    EXPECT_EQ(net.at(0, 1, 0), count);
    EXPECT_EQ(net.at(0, count - 1, count - 1), count * count - 1);
    EXPECT_EQ(net.at(3, count - 1, count - 1), 1);  // the weight
}

// The four numbers and the 64 parameters from 100 to 163 differ from anything in the main record,
// so the expectations show which record a value came from.
Record coons_record(q::Word mode) {
    records::AreaCoonsRecord record{12, mode, {21, 22, 23, 24}, {}};
    for (int k = 0; k < 64; ++k) {
        record.parameters[k] = static_cast<float>(100 + k);
    }
    return record_of(record);
}

TEST_F(AreaItemsTest, TakesTheCoonsRecordOnlyAfterTheMainRecordOfACoonsPatch) {
    // The same record stands before and after the main one with different modes; a mode of 2 in
    // the definition proves that the later one was taken.
    put(structural, 5, {coons_record(1), record_of(area_main(-5)), coons_record(2)});
    // A plane followed by such a record must ignore it and keep a definition of zeros.
    put(structural, 6, {record_of(area_main(0)), coons_record(2)});
    const auto patch = area(5);
    ASSERT_NE(patch, nullptr);
    EXPECT_EQ(patch->type, AreaType::coons_5);
    EXPECT_EQ(patch->definition, (std::array<int, 5>{2, 21, 22, 23, 24}));
    // Nine parameters of the main record are followed by the 64 of the Coons record, which puts
    // 100 at index 9 and 163 at index 72.
    ASSERT_EQ(patch->parameters.size(), 73u);
    EXPECT_EQ(patch->parameters[8], 8.5);
    EXPECT_EQ(patch->parameters[9], 100);
    EXPECT_EQ(patch->parameters[72], 163);
    EXPECT_EQ(area(6)->definition, (std::array<int, 5>{}));
}

TEST_F(AreaItemsTest, AReferenceCopiesTheBaseAreaWithParameterRangesOfItsOwn) {
    put(structural, 12, {record_of(area_main(0, {3, 4, 0, 0}))});
    // A negative first word names the base area. The six-word reference brings ranges of its own,
    // 0 to 4 and 0 to 5. Of the two list records only the one after the reference counts.
    put(structural, 13,
        {Record{998, 1, 2, 3},
         RecordBuilder(6).integer(0, -12).integer(1, 0).integer(2, 4).integer(3, 0).integer(4, 5).record(),
         Record{998, 7, -8}});
    // With five words the reference is too short to bring ranges, so the 9 is not used and the
    // base's first nine parameters are kept.
    put(structural, 14, {RecordBuilder(5).integer(0, -12).integer(1, 9).record()});
    put(structural, 15, {Record{-15}, Record{998}});
    // A main record of a code without geometry leaves its area without parameters.
    put(structural, 16, {record_of(area_main(-2))});
    put(structural, 17, {Record{-16}, Record{998}});
    put(large, 1'000'001, {record_of(large_main(12))});
    put(structural, 18, {Record{-1'000'001}});

    const auto copy = area(13);
    ASSERT_NE(copy, nullptr);
    const auto base = area(12);
    // Compares pointers: the base read on behalf of area 13 and the one asked for directly are a
    // single shared object.
    EXPECT_EQ(copy->base, base);
    EXPECT_EQ(copy->type, AreaType::plane);
    EXPECT_EQ(copy->definition, base->definition);
    EXPECT_EQ(copy->box, base->box);
    // The first value is worked out anew as 4 x 5 = 20, the next four are the reference's ranges,
    // and the last four come from the base.
    EXPECT_EQ(copy->parameters, (std::vector<double>{20, 0, 4, 0, 5, 5.5, 6.5, 7.5, 8.5}));
    EXPECT_EQ(copy->list, (std::vector<int>{7, -8}));
    EXPECT_EQ(area(14)->parameters, (std::vector<double>{0.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5}));
    // A reference to itself is passed over, which leaves the area without geometry.
    EXPECT_EQ(area(15), nullptr);

    const auto bare = area(17);
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(bare->base->parameters.empty());
    // A base without parameters still yields nine values, all zero, so the copy has the usual
    // length.
    EXPECT_EQ(bare->parameters, std::vector<double>(9, 0.0));
    EXPECT_EQ(bare->box, bare->base->box);
    EXPECT_TRUE(bare->list.empty());

    // A base above 1,000,000 is an area of kind 5.
    const auto sweep = area(18);
    ASSERT_NE(sweep, nullptr);
    EXPECT_EQ(sweep->base->kind, large);
    EXPECT_EQ(sweep->type, AreaType::sweep);
    EXPECT_EQ(sweep->definition, (std::array<int, 5>{1'000'003, 7, 0, 0, 0}));
    EXPECT_EQ(sweep->extension, 44);
}

// Covers a ring of three and one of two, entered from different members. Bases are held by shared
// pointers, so a ring that was linked up would keep itself alive for good; the count of live areas
// would show it even if the table were empty.
TEST_F(AreaItemsTest, AReferenceCycleFailsToReadAndLeavesNothingBehind) {
    put(structural, 21, {Record{-22}});
    put(structural, 22, {Record{-23}});
    put(structural, 23, {Record{-21}});
    put(structural, 31, {Record{-32}});
    put(structural, 32, {Record{-31}});
    EXPECT_EQ(area(21), nullptr);
    EXPECT_EQ(area(22), nullptr);
    EXPECT_EQ(area(31), nullptr);
    EXPECT_EQ(area(32), nullptr);
    EXPECT_EQ(geometry_store().counts.areas, 0);
    EXPECT_EQ(QDB_GEO_DATA_GET_QDB(0)->areas.size(), 0);
}

TEST_F(AreaItemsTest, AReleasedBaseLivesUntilItsLastReferrerGoes) {
    put(structural, 12, {record_of(area_main(0))});
    put(structural, 13, {Record{-12}});
    QDB_GEO_DATA_INIT(0);
    // A weak pointer lets the test watch the base without being one of its owners.
    std::weak_ptr<const Area> base = area(12);
    ASSERT_NE(area(13), nullptr);
    QDB_GEO_FREE_GAR(0, structural, 12);
    // The table and the octree lose area 12 at once, while the count of live areas below stays at
    // 2 because area 13 still owns it.
    EXPECT_EQ(QDB_GEO_DATA_GET_QDB(0)->areas.size(), 1);
    EXPECT_EQ(octree_keys(0), (std::vector<std::array<int, 2>>{{32, 13}}));
    ASSERT_FALSE(base.expired());
    EXPECT_EQ(area(13)->base->origin.z, 7);
    EXPECT_EQ(geometry_store().counts.areas, 2);
    // Freeing without a kind and number lets go of the remaining areas, and with area 13 goes the
    // last owner of the base.
    QDB_GEO_FREE_GAR(0);
    EXPECT_TRUE(base.expired());
    EXPECT_EQ(geometry_store().counts.areas, 0);
}

TEST_F(AreaItemsTest, DamagedRecordsDoNotRead) {
    const Record short_main = shortened(record_of(area_main(0)), 39);
    struct Damage {
        const char* what;
        std::vector<Record> records;
    };
    // The limits are passed by the smallest step where that matters: 127 + 2 = 129 u knots against
    // 128, and 71 x 73 = 5,183 points against 5,110. Being 44 words short leaves 300 words, just
    // enough for the first point. Counts of 99,999 make 10,000,000,000 points, more than 32 bits
    // hold. The smallest identifier has no positive counterpart, so it cannot be negated into a
    // base number.
    const Damage damages[] = {
        {"no records", {}},
        {"a main record under 40 words", {short_main}},
        {"negative counts", {record_of(area_main(-8, {-3, 2, 2, 2}))}},
        {"a negative degree", {record_of(area_main(-8, {3, 2, -2, 2}))}},
        {"huge counts", {record_of(area_main(-8, {2'000'000'000, 2'000'000'000, 3, 3}))}},
        {"a product past the limit", {record_of(area_main(-8, {99'999, 99'999, 3, 3}))}},
        // A main record carrying its own NURBS data has room for 128 knots a parameter and 5,110 points.
        {"more knots than the main record holds", {inline_main({127, 2, 2, 2})}},
        {"more points than the main record holds", {inline_main({70, 72, 1, 1})}},
        // Counts within that room claiming more than the record's own words: the rest would be made up.
        {"a point past the record's end", {inline_main({3, 2, 3, 2}, 1)}},
        {"all but the first point past the record's end", {inline_main({3, 2, 3, 2}, 44)}},
        {"the v knots past the record's end", {shortened(record_of(area_main(-7, {1, 1, 1, 1})), 42)}},
        {"a large net missing its last point", {inline_main({69, 72, 1, 1}, 4)}},
        {"a reference to an area that does not read", {Record{-77}}},
        {"the smallest identifier", {Record{std::numeric_limits<q::Word>::min()}}},
    };
    int number = 40;
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        ++number;
        // The first case stores nothing, so it asks for a number the database does not have.
        if (!damage.records.empty()) {
            put(structural, number, damage.records);
        }
        EXPECT_EQ(area(number), nullptr);
    }
    // Areas given up part way must have been destroyed, not merely left out of the table.
    EXPECT_EQ(geometry_store().counts.areas, 0);
    // As many as the record holds still read.
    put(structural, 60, {inline_main({126, 2, 2, 2})});
    put(structural, 61, {inline_main({69, 72, 1, 1})});
    ASSERT_NE(area(60), nullptr);
    EXPECT_EQ(area(60)->u_knots.size(), 128u);
    ASSERT_NE(area(61), nullptr);
    EXPECT_EQ(area(61)->control_points.values.size(), 4u * 5'110);
}

TEST_F(AreaItemsTest, ADatabaseFailureIsKeptInTheStateWord) {
    put(structural, 7, {record_of(area_main(0)), Record{998, 1}});
    put(large, 1'000'007, {record_of(large_main(0)), coons_record(1)});
    struct Failure {
        int kind;
        int number;
        int reads_before_failure;
    };
    // With 0 the very first read fails; with 1 a read succeeds before the failure, so the area is
    // abandoned after some of its data has arrived.
    for (const Failure failure : {Failure{structural, 7, 0}, Failure{structural, 7, 1}, Failure{large, 1'000'007, 0},
                                  Failure{large, 1'000'007, 1}}) {
        SCOPED_TRACE(testing::Message() << failure.kind << " " << failure.reads_before_failure);
        {
            // The faults last as long as this object, so the block must close before the area is
            // read again.
            q::testkit::InjectedFaults faults(work(), {.reads_before_failure = failure.reads_before_failure});
            EXPECT_EQ(area(failure.number, failure.kind), nullptr);
        }
        EXPECT_GE(QDB_GEO_DATA_GET_QDB(0)->state, 4);
        // The failed read must not be remembered as a missing area, and a read that succeeds sets
        // the state back to 0.
        EXPECT_NE(area(failure.number, failure.kind), nullptr);
        EXPECT_EQ(QDB_GEO_DATA_GET_QDB(0)->state, 0);
        // Without this the next round would be given the kept area and never reach the injected
        // fault.
        QDB_GEO_FREE_GAR(0);
    }
}

TEST_F(AreaItemsTest, KeyListsChooseSlotKindAndNumber) {
    put(structural, 12, {record_of(area_main(0))});
    put(large, 1'000'001, {record_of(records::layout_of<tagQDB_AREA>({}))});
    const auto twelve = QDB_GEO_GET_GAR_ITEM(std::vector{12});
    ASSERT_NE(twelve, nullptr);
    // One number stands for slot 0 and a kind chosen by its size, two are slot and number, three
    // are slot, kind and number, and a further value is ignored. The pointers being equal shows
    // that each form reaches the same kept area.
    EXPECT_EQ(QDB_GEO_GET_GAR_ITEM(std::vector{0, 12}), twelve);
    EXPECT_EQ(QDB_GEO_GET_GAR_ITEM(std::vector{0, 32, 12, 99}), twelve);
    EXPECT_EQ(QDB_GEO_GET_GAR_ITEM(std::vector{1'000'001})->kind, large);
    // The last key lies on the border: 1,000,000 itself does not count as a large number, and no
    // structural area is stored under it.
    for (const std::vector<int>& key : {std::vector<int>{}, {0}, {-4}, {3, 31, 12}, {100, 32, 12}, {1'000'000}}) {
        EXPECT_EQ(QDB_GEO_GET_GAR_ITEM(key), nullptr);
    }
    // Two areas were read, yet this table holds one: the large area is not kept in it.
    EXPECT_EQ(QDB_GEO_DATA_GET_QDB(0)->areas.size(), 1);
}

TEST_F(AreaItemsTest, LoadingAKindStopsAtTheFirstAreaThatDoesNotRead) {
    for (const int number : {1, 2, 5}) {
        put(structural, number, {record_of(area_main(0))});
    }
    // Without a number the whole kind is loaded in rising order and the last area, 5, is returned.
    EXPECT_EQ(QDB_GEO_GET_GAR(0, structural, std::nullopt)->nr, 5);
    EXPECT_EQ(QDB_GEO_DATA_GET_QDB(0)->areas.size(), 3);

    QDB_GEO_FREE_GAR(0);
    // Area 2 now has a list record but no main record. Loading keeps area 1, stops at 2 and does
    // not reach 5, hence the single entry below.
    put(structural, 2, {Record{998}});
    EXPECT_EQ(QDB_GEO_GET_GAR(0, structural, std::nullopt), nullptr);
    EXPECT_EQ(QDB_GEO_DATA_GET_QDB(0)->areas.size(), 1);
    EXPECT_EQ(QDB_GEO_GET_GAR(0, 4, std::nullopt), nullptr);
}

TEST_F(AreaItemsTest, ReadsTheMainRecordsOfKindFive) {
    put(large, 1'000'100, {record_of(large_main(0))});
    // A sweep followed by a Coons record must ignore it; its definition below holds just the line
    // and path line of the main record.
    put(large, 1'000'101, {record_of(large_main(12)), coons_record(1)});
    put(large, 1'000'102, {record_of(large_main(5)), coons_record(1)});
    put(large, 1'000'103, {record_of(large_main(9))});
    put(large, 1'000'104, {record_of(area_main(0))});

    const auto plane = area(1'000'100, large);
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->type, AreaType::plane);
    EXPECT_EQ(plane->extension, 44);
    EXPECT_EQ(plane->definition, (std::array<int, 5>{}));
    EXPECT_EQ(plane->parameters[0], 1);  // (2 - 1) x (4 - 3)
    const auto sweep = area(1'000'101, large);
    EXPECT_EQ(sweep->type, AreaType::sweep);
    EXPECT_EQ(sweep->definition, (std::array<int, 5>{1'000'003, 7, 0, 0, 0}));
    // Type 5 does take the Coons record: its mode 1 and then its four numbers.
    EXPECT_EQ(area(1'000'102, large)->definition, (std::array<int, 5>{1, 21, 22, 23, 24}));
    EXPECT_EQ(area(1'000'103, large), nullptr);
    EXPECT_EQ(area(1'000'104, large), nullptr);  // starts with 10, not 0
}

TEST_F(AreaItemsTest, WeightsTheControlPointsOfKindFive) {
    tagQDB_AREA main = large_main(8, {3, 2, 3, 2});
    // A t range that is not empty makes the net carry a fifth component, which is weighted like
    // the coordinates.
    main.t_min = 0;
    main.t_max = 0.3f;
    // Code 91 marks a run of u knots and 92 one of v knots, with the values from word 2 on.
    const Record knots = RecordBuilder(5).integer(0, 91).real(2, 1).real(3, 2).real(4, 3).record();
    const Record more_knots = RecordBuilder(5).integer(0, 91).real(2, 4).real(3, 5).real(4, 6).record();
    put(large, 1'000'200,
        {record_of(main), record_of(OlderLargeAreaPoint{11, 8, 2, 1, 0.5f, 2, 4, 6, 8}),
         record_of(OlderLargeAreaPoint{11, 8, 3, 2, 0, 2, 4, 6, 8}),
         record_of(OlderLargeAreaPoint{11, 3, 1, 1, 5, 1, 1, 1, 1}), knots, more_knots,
         RecordBuilder(4).integer(0, 92).real(2, -2).real(3, -1).record()});
    const auto surface = area(1'000'200, large);
    ASSERT_NE(surface, nullptr);
    const ControlNet& net = surface->control_points;
    ASSERT_EQ(net.components, 5);
    const auto point = [&](int i, int j) {
        return std::array{net.at(0, i, j), net.at(1, i, j), net.at(2, i, j), net.at(3, i, j), net.at(4, i, j)};
    };
    // The coordinates 2, 4, 6 and 8 are multiplied by the weight 0.5, which itself is stored
    // fourth. A weight of 0 counts as 1, and code 3 ignores its weight of 5, as the next two
    // points show.
    EXPECT_EQ(point(1, 0), (std::array{1.0, 2.0, 3.0, 0.5, 4.0}));
    EXPECT_EQ(point(2, 1), (std::array{2.0, 4.0, 6.0, 1.0, 8.0}));
    EXPECT_EQ(point(0, 0), (std::array{1.0, 1.0, 1.0, 1.0, 1.0}));
    // Runs append; what passes the list's end is dropped.
    EXPECT_EQ(surface->u_knots, (std::vector<double>{1, 2, 3, 4, 5}));
    EXPECT_EQ(surface->v_knots, (std::vector<double>{-2, -1, 0}));
}

TEST_F(AreaItemsTest, KindFiveRecordsCutShortAreNotReadAsZeros) {
    put(large, 1'000'300, {shortened(record_of(large_main(0)), 30)});
    put(large, 1'000'301, {shortened(record_of(large_main(8, {2, 2, 2, 2})), 59)});
    EXPECT_EQ(area(1'000'300, large), nullptr);
    EXPECT_EQ(area(1'000'301, large), nullptr);

    // Four integer words are followed by five values of two words each, 14 in all. Cutting to 12
    // words loses the fifth component, 11 also splits z, and 8 still holds the value a knot needs.
    const auto point = [](q::Word code, q::Word i, q::Word j, std::size_t words) {
        return shortened(record_of(records::LargeAreaPointRecord{290, code, i, j, 2, 3, 4, 5, 6}), words);
    };
    tagQDB_AREA four = large_main(8, {2, 2, 2, 2});
    four.t_min = four.t_max = 0;
    tagQDB_AREA five = four;
    five.t_min = 0;
    five.t_max = 0.3f;
    const std::vector<Record> points = {point(8, 1, 1, 14), point(8, 2, 1, 12), point(7, 1, 2, 11), point(9, 3, 0, 8)};
    // The same points are read with an empty t range and with one of 0 to 0.3, since the number of
    // components decides whether the 12-word point is complete.
    for (const auto& [number, main] : {std::pair{1'000'302, four}, std::pair{1'000'303, five}}) {
        std::vector<Record> records = {record_of(main)};
        records.insert(records.end(), points.begin(), points.end());
        put(large, number, records);
    }
    const auto x = [](const Area& surface, int i, int j) { return surface.control_points.at(0, i, j); };
    const auto with_four = area(1'000'302, large);
    const auto with_five = area(1'000'303, large);
    ASSERT_NE(with_four, nullptr);
    ASSERT_NE(with_five, nullptr);
    // Whole points are taken, each weighted by 2; one that lacks a value it carries is passed over.
    EXPECT_EQ((std::array{x(*with_four, 0, 0), x(*with_four, 1, 0), x(*with_four, 0, 1)}), (std::array{6.0, 6.0, 0.0}));
    // Point (1, 0) is whole for four components, giving 3 x 2 = 6, but lacks the fifth here and
    // stays 0. Point (0, 1) is short of z and is dropped in both.
    EXPECT_EQ((std::array{x(*with_five, 0, 0), x(*with_five, 1, 0), x(*with_five, 0, 1)}), (std::array{6.0, 0.0, 0.0}));
    EXPECT_EQ(with_five->control_points.at(4, 0, 0), 12);
    EXPECT_EQ(with_four->u_knots, (std::vector<double>{0, 0, 3}));
}

TEST_F(AreaItemsTest, RecordsPackedInSingleAndDoublePrecisionGiveEqualAreas) {
    const std::vector<Record> single = packed_records("area_records.py", "single");
    const std::vector<Record> widened = packed_records("area_records.py", "double");
    ASSERT_EQ(single.size(), 10u);
    ASSERT_EQ(widened.size(), single.size());
    put(large, 1'000'001, single);
    put(large, 1'000'002, widened);
    const auto older = area(1'000'001, large);
    const auto newer = area(1'000'002, large);
    ASSERT_NE(older, nullptr);
    ASSERT_NE(newer, nullptr);
    EXPECT_EQ(older->u_knots, (std::vector<double>{0, 0.5, 1, 1.5, 2}));
    EXPECT_EQ(older->v_knots, (std::vector<double>{0, 4, 8}));
    // Compared with the older area rather than with literals, so a difference points at the
    // encoding.
    EXPECT_EQ(newer->u_knots, older->u_knots);
    EXPECT_EQ(newer->v_knots, older->v_knots);
    EXPECT_EQ(newer->control_points.values, older->control_points.values);
    EXPECT_EQ(newer->parameters, older->parameters);
    EXPECT_EQ(older->parameters[0], 16);

    const ControlNet& net = older->control_points;
    ASSERT_EQ(net.components, 5);
    const auto point = [&](int i, int j) {
        return std::array{net.at(0, i, j), net.at(1, i, j), net.at(2, i, j), net.at(3, i, j), net.at(4, i, j)};
    };
    EXPECT_EQ(point(0, 0), (std::array{0.5, 1.0, 1.5, 0.5, 0.125}));  // weight 0.5 applied
    EXPECT_EQ(point(1, 0), (std::array{4.0, 5.0, 6.0, 1.0, 0.5}));    // weight 0 read as 1
    EXPECT_EQ(point(2, 0), (std::array{7.0, 8.0, 9.0, 1.0, 0.75}));   // code 3: weight 1
    EXPECT_EQ(point(1, 1), (std::array{-9.0, -11.0, -13.0, 2.0, 2.5}));
}

}  // namespace
}  // namespace qvx::geo
