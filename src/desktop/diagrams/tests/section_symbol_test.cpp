/*
 * The tests write section records word by word into a database, have the section cache read them
 * or the draw call draw them into a recorder, and compare the loops, calls, boxes and point lists
 * that come back with values worked out by hand. Records put under one section number add up, so
 * the order of the puts decides which loops exist and where their points start. The fixture
 * remembers each number it writes and deletes it afterwards. Tests that open files of their own
 * point the fixture at them, and must clear that memory before they end.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <vector>

#include "qvx/g/symbols.h"
#include "qvx/g/testkit/recording_draw.h"
#include "qvx/q/c_api.h"
#include "qvx/q/databases.h"
#include "qvx/q/testkit/faults.h"
#include "qvx/q/testkit/record_builder.h"
#include "symbol_test_support.h"
#include "symbols/section_store.h"

using qvx::g::testkit::RecordingDraw;
using qvx::q::testkit::RecordBuilder;
using namespace qvx::g::symbols::test;

namespace {

constexpr int work_database = 0;
// First key of each record; the section number is the second. The cache file test at the end of
// the namespace writes the same 9 as a literal.
constexpr int section_group = 9;

// The helpers work on `database_`, not on the constant, so a test can set the member to a file it
// opened and go on using them.
class SectionTest : public ::testing::Test {
  protected:
    // Deletes from whichever database `database_` names at the end of the test. A number is held
    // once per put, so after `square(5)` section 5 is deleted five times.
    void TearDown() override {
        for (const int number : used_) {
            qvx_qdb_del(database_, section_group, number);
        }
    }

    // The number is noted before the write, so the section is deleted even if the write is
    // refused. A failing ASSERT here leaves only this helper, and the calling test runs on.
    void put(int number, const qvx::q::Record& record) {
        used_.push_back(number);
        // The length goes in as bytes, not words: a vertex of 6 words is passed as 24.
        ASSERT_EQ(qvx_qdb_put(database_, section_group, number, record.data(),
                              static_cast<int>(record.size() * sizeof(qvx::q::Word)), 1),
                  0);
    }
    // Word 2 packs two values: the group above the low byte, and in the low byte the flags and the
    // kind. Group 4 with 0x80 | 7 is stored as 4 * 256 + 135 = 1159. An `extra` above 255 would
    // run into the group.
    void vertex(int number, int group, float y, float z, int extra = 0) {
        put(number, RecordBuilder(6).integer(0, 101).integer(2, group * 256 + extra).real(4, y).real(5, z).record());
    }
    // The corner order matters to the tests, which take point 0 as (0, 0) and point 2 as (1, 1).
    // The fifth record closes the loop, so four points are stored, while the drawn line has five
    // because it returns to its start.
    void square(int number) {
        vertex(number, 1, 0, 0);
        vertex(number, 1, 1, 0);
        vertex(number, 1, 1, 1);
        vertex(number, 1, 0, 1);
        vertex(number, 1, 0, 0, 0x80);
    }
    // Writes no outline of its own. The reference point matters for drawing only when an option
    // asks for it or an offset is derived from it.
    void header(int number, float size, float refY = 0, float refZ = 0) {
        put(number, RecordBuilder(12).integer(0, 0).real(3, size).real(10, refY).real(11, refZ).record());
    }
    // The sign of the radius carries meaning: a negative one makes a hole, and the shape then
    // holds its absolute value.
    void circle(int number, float y, float z, float radius) {
        put(number, RecordBuilder(7).integer(0, 102).real(4, y).real(5, z).real(6, radius).record());
    }
    // The two points are the ends of the centre line, and half the thickness lies on either side
    // of it.
    void plate(int number, float y1, float z1, float y2, float z2, float thickness) {
        put(number, RecordBuilder(9)
                        .integer(0, 103)
                        .real(4, y1)
                        .real(5, z1)
                        .real(6, y2)
                        .real(7, z2)
                        .real(8, thickness)
                        .record());
    }
    // The reference points at the cache's own entry, so a value needed after a later write or copy
    // has to be taken out first.
    const qvx::g::symbols::SectionShape& shape(int number) {
        return qvx::g::symbols::cacheFor(database_).section(number);
    }
    // The database has to be set here because tests change `database_`; the free function `solid`
    // leaves that field at the record's default.
    tagSectionVisualize outline(int number) {
        tagSectionVisualize r;
        r.mode = 1;
        r.database = database_;
        r.sectionA = number;
        return r;
    }

    int database_ = work_database;
    std::vector<int> used_;
};

// Each of the six groups tries one rule, and only groups 1 and 4 pass: they have three points and
// a closing record. A change of group without a closing record drops the points gathered so far.
TEST_F(SectionTest, VertexRecordsMakeLoopsOnlyWhenClosedWithThreePointsOrMore) {
    for (float y : {0.f, 1.f, 2.f}) {
        vertex(1, 1, y, 0);
    }
    vertex(1, 1, 9, 9, 0x80);  // closes the loop, adds no point
    vertex(1, 2, 0, 0);
    vertex(1, 2, 1, 0);
    vertex(1, 2, 5, 5, 0x80);  // two points only
    vertex(1, 3, 0, 0);
    vertex(1, 3, 1, 0);
    vertex(1, 3, 1, 1);  // never closed, replaced by group 4
    vertex(1, 4, 0, 0, 7);
    vertex(1, 4, 1, 0, 7);
    vertex(1, 4, 1, 1, 7);
    vertex(1, 4, 0, 0, 0x80 | 7);
    vertex(1, 5, 3, 3, 0x20);  // skipped
    vertex(1, 6, 0, 0);        // open at the end
    const auto& s = shape(1);
    ASSERT_EQ(s.loops.size(), 2u);
    EXPECT_EQ(s.loops[0].y, (std::vector<float>{0, 1, 2}));
    // The kind comes from the low bits without the closing flag: the last record of group 4 holds
    // 0x80 | 7 = 135, and the loop still has kind 7.
    EXPECT_EQ(s.loops[1].kind, 7);
    EXPECT_FALSE(s.thinWalled);
    // No header was written for this section, so this is the size a shape has without one.
    EXPECT_FLOAT_EQ(s.headerSize, 0.1f);
}

TEST_F(SectionTest, CirclesHolesAndTheFallbackCircle) {
    circle(2, 1, 2, -0.2f);
    const auto& hole = shape(2).loops.at(0);
    EXPECT_EQ(hole.kind, 1);
    EXPECT_FLOAT_EQ(hole.radius, 0.2f);
    // 36 steps of 10 degrees and the first point once more, which is why points 0 and 36 are
    // compared below.
    ASSERT_EQ(hole.y.size(), 37u);
    // The hole starts one step away from angle zero and on the side of smaller z: y = 1 + 0.2 cos
    // 10° = 1.1970 and z = 2 - 0.2 sin 10° = 1.9653.
    EXPECT_NEAR(hole.y[0], 1 + 0.2 * std::cos(M_PI / 18), 1e-6);
    EXPECT_NEAR(hole.z[0], 2 - 0.2 * std::sin(M_PI / 18), 1e-6);
    for (std::size_t i = 0; i < 37; ++i) {
        EXPECT_NEAR(std::hypot(hole.y[i] - 1, hole.z[i] - 2), 0.2, 1e-6);
    }
    EXPECT_NEAR(hole.y[36], hole.y[0], 1e-6);

    // A header with no loop or plate beside it is what calls for the fallback circle. Its radius
    // comes from the header size: 0.04 gives 0.2 / 3.1416 = 0.0637.
    header(3, 0.04f);
    const auto& fallback = shape(3).loops.at(0);
    EXPECT_TRUE(fallback.isFallback);
    EXPECT_NEAR(fallback.radius, 0.2 / 3.1416, 1e-7);

    // Section 4 has not even a header, so unlike section 3 it gets no fallback circle either.
    EXPECT_TRUE(shape(4).loops.empty()) << "a section without records is never read";
}

TEST_F(SectionTest, TheCacheReadsAgainOnlyAfterAWrite) {
    square(5);
    const auto& first = shape(5);
    // Copied before the next write: if the entry is filled again in place, `first.stamp` would
    // show the new stamp and the comparison below would test nothing.
    const int stamp = first.stamp;
    EXPECT_EQ(&shape(5), &first);
    EXPECT_EQ(shape(5).stamp, stamp);
    circle(5, 0, 0, 1);
    EXPECT_GT(shape(5).stamp, stamp);
    // The circle was added to the records of the square, it did not replace them.
    EXPECT_EQ(shape(5).loops.size(), 2u);
}

// A read that fails part way is no shape of the section: the next request reads the records again, and the
// section is drawn whole once they read, though nothing was written in between.
TEST_F(SectionTest, AFailedReadIsReadAgainAtTheNextRequest) {
    // Fails once at the very first read and once after two reads have succeeded, when part of the
    // square is already gathered.
    for (const int reads_before_failure : {0, 2}) {
        SCOPED_TRACE(reads_before_failure);
        // Sections 6 and 8: each pass needs a section that the cache has not read yet.
        const int number = 6 + reads_before_failure;
        square(number);
        {
            // The faults last as long as this object, so the closing brace ends them before the
            // second request.
            const qvx::q::testkit::InjectedFaults faults(qvx::q::databases().work(), {reads_before_failure, -1, 1});
            shape(number);
            // Makes sure the fault struck during the read; otherwise the check below would pass
            // without a failed read before it.
            ASSERT_EQ(faults.failures(), 1);
        }
        const auto& read = shape(number);
        ASSERT_EQ(read.loops.size(), 1u);
        EXPECT_EQ(read.loops.front().y.size(), 4u) << "the square";
    }
}

// Nothing that is not finite reaches the drawer: a stored vertex, circle or plate of such values is passed over
// as a record the drawing does not use, and a placement or scale of such values draws nothing.
TEST_F(SectionTest, DrawsOnlyFiniteCoordinates) {
    const float nan = std::nanf("");
    circle(21, 0, 0, nan);
    circle(22, nan, 0, 1);
    square(23);
    // With the NaN vertex passed over, group 2 keeps two points, one too few for a loop, although
    // it is closed properly.
    vertex(23, 2, 0, 0);
    vertex(23, 2, nan, 0);
    vertex(23, 2, 1, 1);
    vertex(23, 2, 0, 0, 0x80);
    plate(24, 0, 0, 1, nan, 0.1f);
    plate(25, 0, 0, 1, 0, INFINITY);
    // This section has no outline, so the infinite size would reach the drawing through the radius
    // of the fallback circle.
    header(26, INFINITY);
    for (const int number : {21, 22, 23, 24, 25, 26}) {
        SCOPED_TRACE(number);
        RecordingDraw d;
        tagSectionVisualize r = outline(number);
        EXPECT_EQ(qvx_DrawSection(r, &d), 0);
        EXPECT_TRUE(all_finite(d.calls()));
    }
    EXPECT_EQ(shape(23).loops.size(), 1u) << "the square stays; the loop with a vertex of no number is left out";
    square(27);
    // Fields 0 to 3 are a scale, the position, the placement and the axis line width. The
    // conditional below yields the chosen member itself, so the assignment changes the record.
    for (int field = 0; field < 4; ++field) {
        for (const float bad : {nan, INFINITY}) {
            SCOPED_TRACE(std::to_string(field) + " " + std::to_string(bad));
            tagSectionVisualize r = outline(27);
            (field == 0 ? r.scaleY : field == 1 ? r.positionA.x : field == 2 ? r.placementA.r0.y : r.axisLineWidth) = bad;
            RecordingDraw d;
            EXPECT_EQ(qvx_DrawSection(r, &d), 0);
            EXPECT_TRUE(all_finite(d.calls()));
            // Measured into a point list, it answers no points and the box of its place where that is finite.
            std::vector<tagSectionPoint> list(4, tagSectionPoint{9, {}});
            r.points = list.data();
            r.pointCapacity = 4;
            // The count and the box start with values the call must replace, so a call that leaves
            // them alone does not pass by chance.
            r.pointCount = 3;
            r.options2 = 0x10000;
            r.positionA.y = 2;
            r.boxMin = r.boxMax = {-7, -7, -7};
            EXPECT_EQ(qvx_DrawSection(r, &d), 0);
            // Holds for all four fields: even a bad axis line width, which is no coordinate,
            // leaves the list without points.
            EXPECT_EQ(r.pointCount, 0);
            // With a position that is not finite there is no place to answer, so the box keeps the
            // caller's -7. In the other cases it shrinks to the position, here with y = 2.
            const QVX_Point3d expected = field == 1 ? QVX_Point3d{-7, -7, -7} : r.positionA;
            EXPECT_TRUE(points_near({r.boxMin, r.boxMax}, {expected, expected}));
        }
    }
}

TEST_F(SectionTest, AnyNumberNamesASection) {
    // A negative number and the largest int: neither may be taken as a mark for "no section", nor
    // overflow on the way to the records.
    for (const int number : {-1, INT_MAX}) {
        square(number);
        RecordingDraw d;
        tagSectionVisualize r = outline(number);
        EXPECT_EQ(qvx_DrawSection(r, &d), 0);
        EXPECT_EQ(d.calls("Polyline").size(), 1u) << number;
    }
}

TEST_F(SectionTest, OutlinesArePlacedInTheSectionPlane) {
    square(6);
    header(6, 1, 0.5f, 0.5f);
    RecordingDraw d;
    tagSectionVisualize r = outline(6);
    // The section lies across x, with its y and z as the drawing's y and z. The position therefore
    // shows up as x = 5 in each point, and without an option the reference point of the header has
    // no effect.
    r.positionA = {5, 0, 0};
    EXPECT_EQ(qvx_DrawSection(r, &d), 0);
    EXPECT_TRUE(points_near(d.calls("Polyline").at(0).points, {{5, 0, 0}, {5, 1, 0}, {5, 1, 1}, {5, 0, 1}, {5, 0, 0}}));
    EXPECT_EQ(d.calls("setLineColor").at(0).numbers[0], 2);

    RecordingDraw centred;
    // Option 0x1 takes the reference point to the origin, so the corner (0, 0) moves to (0 - 0.5,
    // 0 - 0.5).
    r.options = 0x1;
    qvx_DrawSection(r, &centred);
    EXPECT_TRUE(points_near({centred.calls("Polyline").at(0).points[0]}, {{5, -0.5f, -0.5f}}));
}

TEST_F(SectionTest, ThePlacementShiftsScalesAndComposes) {
    square(15);
    header(15, 1, 0.5f, 0.5f);
    // The offset record: word 1 the kind 2, words 3, 4, 9 and 10 the lengths it is worked out from.
    const auto offset = [](float w3, float w4, float w9, float w10) {
        return RecordBuilder(11)
            .integer(0, 10)
            .integer(1, 2)
            .real(3, w3)
            .real(4, w4)
            .real(9, w9)
            .real(10, w10)
            .record();
    };
    put(15, offset(0.2f, 1, 0.4f, 2));  // offsetZ = refZ - w9 / 2 = 0.3
    square(16);
    header(16, 1, 0.5f, 0.5f);
    // Only word 10 differs from section 15, 0.5 in place of 2, so it alone switches the rule: 0.5
    // - (0.4 + 0.2) / 2 = 0.2.
    put(16, offset(0.2f, 1, 0.4f, 0.5f));  // offsetZ = refZ - (w9 + w3) / 2 = 0.2
    // The rows are the images of the axes. The corner at (5, 1, 1) goes to 5 * (0, 1, 0) + 1 *
    // (-1, 0, 0) + (0, 0, 1) + (0, 0, 7) = (-1, 5, 8), so placement C acts after the position has
    // been added.
    QVX_Trans quarter_turn;
    quarter_turn.r0 = {0, 1, 0};
    quarter_turn.r1 = {-1, 0, 0};
    quarter_turn.t = {0, 0, 7};
    // In the first row the corner (1, 1) becomes y = 1 - 0.5 = 0.5 and z = 1 - 0.5 + 0.3 = 0.8.
    // Without 0x1, the third row keeps y = 1 and z = 1 + 0.3.
    struct Row {
        const char* name;
        int number;
        int options;
        int options2;
        float scaleY, scaleZ;
        QVX_Point3d corner;  // where the square's corner (1, 1) is drawn
    } rows[] = {
        {"reference point to the origin and the offset", 15, 0x1 | 0x2, 0, 1, 1, {5, 0.5f, 0.8f}},
        {"the other offset rule", 16, 0x1 | 0x2, 0, 1, 1, {5, 0.5f, 0.7f}},
        {"the offset alone", 15, 0x2, 0, 1, 1, {5, 1, 1.3f}},
        {"scaled", 15, 0, 0, 2, 3, {5, 2, 3}},
        {"placement C on top", 15, 0, 0x4, 1, 1, {-1, 5, 8}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        tagSectionVisualize r = outline(row.number);
        r.positionA = {5, 0, 0};
        r.options = row.options;
        r.options2 = row.options2;
        r.scaleY = row.scaleY;
        r.scaleZ = row.scaleZ;
        // Set for each row, but it acts only with 0x4 in `options2`; the first four rows also show
        // that it is ignored otherwise.
        r.placementC = quarter_turn;
        RecordingDraw d;
        EXPECT_EQ(qvx_DrawSection(r, &d), 0);
        EXPECT_TRUE(points_near({d.calls("Polyline").at(0).points.at(2)}, {row.corner}));
    }
}

TEST_F(SectionTest, CirclesDrawFromTheStoreOrTheFixedTable) {
    circle(7, 0, 0, 1);
    RecordingDraw stored;
    tagSectionVisualize r = outline(7);
    qvx_DrawSection(r, &stored);
    // The 37 stored points and one more that closes the line.
    EXPECT_EQ(stored.calls("Polyline").at(0).points.size(), 38u);
    RecordingDraw fixed;
    // In `options` this bit selects the fixed table of circle points. The same bit in `options2`
    // asks for measuring only, so the two fields must not be mixed up.
    r.options = 0x10000;
    qvx_DrawSection(r, &fixed);
    const auto points = fixed.calls("Polyline").at(0).points;
    ASSERT_EQ(points.size(), 37u);
    // The table starts at angle zero and turns from y towards z, so nine steps of 10 degrees reach
    // the top. Its last point repeats the first, and no closing point is added.
    EXPECT_TRUE(points_near({points[0], points[9], points[36]}, {{0, 1, 0}, {0, 0, 1}, {0, 1, 0}}));
}

TEST_F(SectionTest, PlatesDrawAsRectanglesAroundTheirCentreLines) {
    // Half of 0.2 lies on either side of the centre line. The corners run from the first end, +0.1
    // then -0.1, to the second end, -0.1 then +0.1, and back to the start.
    plate(8, 0, 0, 1, 0, 0.2f);
    RecordingDraw d;
    tagSectionVisualize r = outline(8);
    qvx_DrawSection(r, &d);
    EXPECT_TRUE(points_near(d.calls("Polyline").at(0).points,
                            {{0, 0, 0.1f}, {0, 0, -0.1f}, {0, 1, -0.1f}, {0, 1, 0.1f}, {0, 0, 0.1f}}));
}

TEST_F(SectionTest, TheCallersPointListIsFilledAsFarAsItHasRoom) {
    vertex(9, 1, 0, 0);
    vertex(9, 1, 1, 0);
    vertex(9, 1, 1, 1);
    vertex(9, 1, 0, 0, 0x80);
    // Filled with 9, a code not expected in any entry below, so each checked code must have been
    // written by the call.
    std::vector<tagSectionPoint> list(4, tagSectionPoint{9, {}});
    tagSectionVisualize r = outline(9);
    r.points = list.data();
    r.pointCapacity = 4;
    RecordingDraw d;
    qvx_DrawSection(r, &d);
    // The end mark is not counted: three points answer 3, and the entry after them holds the code
    // 0. The negative code marks the last point of a loop.
    EXPECT_EQ(r.pointCount, 3);
    EXPECT_EQ(list[0].code, 2);
    EXPECT_EQ(list[1].code, 2);
    EXPECT_EQ(list[2].code, -2);
    EXPECT_EQ(list[3].code, 0);

    circle(10, 0, 0, 1);
    std::vector<tagSectionPoint> small(2, tagSectionPoint{9, {}});
    tagSectionVisualize c = outline(10);
    c.points = small.data();
    c.pointCapacity = 2;
    qvx_DrawSection(c, &d);
    // A circle counts as two entries, not as its outline points, so this list has no room left for
    // an end mark. A reader has to stop at the count as well as at a mark.
    EXPECT_EQ(c.pointCount, 2);
    EXPECT_EQ(small[0].code, 9);
}

TEST_F(SectionTest, MeasuringDrawsNothingAndHoldsTheOutline) {
    square(11);
    circle(11, 3, 3, 1);
    plate(17, 0, 0, 2, 1, 0.3f);
    // Covers both sources of circle points, which give different outlines, and a plate, whose box
    // must include the thickness.
    const std::pair<int, int> rows[] = {{11, 0}, {11, 0x10000}, {17, 0}};  // section, options
    for (const auto& [number, options] : rows) {
        SCOPED_TRACE(::testing::Message() << number << " options " << options);
        tagSectionVisualize r = outline(number);
        r.positionA = {1, 2, 3};
        r.options = options;
        r.scaleY = 2;
        RecordingDraw drawing;
        qvx_DrawSection(r, &drawing);
        // An empty drawing would make the comparison of the boxes below meaningless.
        ASSERT_FALSE(drawing.calls("Polyline").empty());
        RecordingDraw measuring;
        r.options2 = 0x10000;
        EXPECT_EQ(qvx_DrawSection(r, &measuring), 0);
        EXPECT_TRUE(measuring.calls().empty());
        // The measured box must contain what was drawn but may be larger, so this does not ask for
        // equal boxes.
        EXPECT_TRUE((Box{r.boxMin, r.boxMax}.holds(drawn_box(drawing.calls()))));
    }

    RecordingDraw measuring;
    // Nothing was written for section 12. Its box is the single point of the position, not an
    // empty or untouched box.
    tagSectionVisualize none = outline(12);
    none.options2 = 0x10000;
    none.positionA = {4, 5, 6};
    qvx_DrawSection(none, &measuring);
    EXPECT_TRUE(points_near({none.boxMin, none.boxMax}, {{4, 5, 6}, {4, 5, 6}}));
}

TEST_F(SectionTest, OlderRecordsGetTheirBoxBackAndNoPointCountBeforeTheList) {
    square(13);
    std::vector<tagSectionPoint> list(8);
    for (int version = 1; version <= 5; ++version) {
        SCOPED_TRACE(version);
        tagSectionVisualize full = outline(13);
        full.version = version;
        full.options2 = 0x10000;
        full.points = list.data();
        full.pointCapacity = static_cast<int>(list.size());
        // A square never gives 99, so the 4 expected from version 2 on must come from the call.
        // For version 1 the count is not looked at.
        full.pointCount = 99;
        // Versions count from 1 and the table from 0. The block has the size of the old layout, so
        // the call has to go by the version and not by the size of today's record.
        const auto block = exact_block(full, tagSectionVisualize_version_sizes[static_cast<std::size_t>(version - 1)]);
        auto* old = reinterpret_cast<tagSectionVisualize*>(block.get());
        RecordingDraw d;
        EXPECT_EQ(qvx_DrawSection(*old, &d), 0);
        EXPECT_TRUE(d.calls().empty());
        EXPECT_TRUE(points_near({old->boxMin, old->boxMax}, {{0, 0, 0}, {0, 1, 1}}));
        if (version >= 2) {
            EXPECT_EQ(old->pointCount, 4);
        }
    }
}

// Also where the placement or a scale is not finite: the answer for an unknown mode does not depend on it.
TEST_F(SectionTest, AnUnknownModeIsRefused) {
    // The values next to the two known modes, 0 and 1, and one far away.
    for (const int mode : {2, -1, 1000}) {
        for (const float scale : {1.0f, std::nanf(""), -INFINITY}) {
            SCOPED_TRACE(std::to_string(mode) + " scaled by " + std::to_string(scale));
            // Section 14 has no records, which under a known mode draws nothing and answers 0. The
            // -1 therefore comes from the mode alone.
            tagSectionVisualize r = outline(14);
            r.mode = mode;
            r.scaleZ = scale;
            RecordingDraw d;
            EXPECT_EQ(qvx_DrawSection(r, &d), -1);
        }
    }
}

// The member runs from x = 0 to x = 10, the length that the boxes and axis lines of the solids are
// checked against.
tagSectionVisualize solid(int a, int b) {
    tagSectionVisualize r;
    r.mode = 0;
    r.sectionA = a;
    r.sectionB = b;
    r.positionB = {10, 0, 0};
    return r;
}

TEST_F(SectionTest, SolidsJoinMatchingLoops) {
    square(20);
    for (int i = 0; i < 6; ++i) {
        // Six points one radian apart on the unit circle. Joined with the square they still give 8
        // vertices and 4 faces, so the square's four points set the count.
        vertex(21, 1, std::cos(i * 1.0f), std::sin(i * 1.0f));
    }
    vertex(21, 1, 0, 0, 0x80);
    struct Row {
        int a, b;
        std::size_t vertices, faces;
    } rows[] = {{20, 20, 8, 4}, {20, 21, 8, 4}};
    for (const Row& row : rows) {
        RecordingDraw d;
        tagSectionVisualize r = solid(row.a, row.b);
        EXPECT_EQ(qvx_DrawSection(r, &d), 0);
        const auto shells = d.calls("Shell");
        ASSERT_EQ(shells.size(), 1u);
        EXPECT_EQ(shells[0].points.size(), row.vertices);
        // Each face takes five numbers, so four faces give 20.
        EXPECT_EQ(shells[0].numbers[1], 5.0 * static_cast<double>(row.faces));
    }
    RecordingDraw d;
    tagSectionVisualize r = solid(20, 20);
    qvx_DrawSection(r, &d);
    const Box box = box_of(d.calls("Shell")[0].points);
    EXPECT_TRUE(points_near({box.min, box.max}, {{0, 0, 0}, {10, 1, 1}}));
}

TEST_F(SectionTest, ThinWalledSolidsAreStripsOrSlabs) {
    plate(22, 0, 0, 1, 0, 0.2f);
    square(23);
    // Without 0x4 the plate is one face through its centre line, with two points at each end. With
    // it the four corners at each end give 8 points and four faces, and the ends stay open.
    for (const auto& [options, vertices, faces] : {std::tuple{0, 4u, 1.0}, std::tuple{0x4, 8u, 4.0}}) {
        RecordingDraw d;
        tagSectionVisualize r = solid(22, 22);
        r.options = options;
        EXPECT_EQ(qvx_DrawSection(r, &d), 0);
        const auto shells = d.calls("Shell");
        ASSERT_EQ(shells.size(), 1u);
        EXPECT_EQ(shells[0].points.size(), vertices);
        EXPECT_EQ(shells[0].numbers[1], 5 * faces);
    }
    RecordingDraw mixed;
    // Section 23 has a loop and section 22 a plate. They have no matching parts to join, so the
    // call answers -1 and leaves no half-drawn shell.
    tagSectionVisualize r = solid(23, 22);
    EXPECT_EQ(qvx_DrawSection(r, &mixed), -1);
    EXPECT_TRUE(mixed.calls("Shell").empty());
}

TEST_F(SectionTest, TheMemberAxisAndTheFillColours) {
    square(24);
    // The thin width 0.5 is drawn as 3, while 1.5 is used as given.
    for (const auto& [width, drawn] : {std::pair{0.5f, 3.0}, std::pair{1.5f, 1.5}}) {
        RecordingDraw d;
        tagSectionVisualize r = solid(24, 24);
        r.options = 0x8;
        r.axisLineWidth = width;
        qvx_DrawSection(r, &d);
        EXPECT_EQ(d.calls("setLineWidth").at(0).numbers[0], drawn);
        EXPECT_EQ(d.calls("setLineType").back().numbers[0], 2);
        EXPECT_TRUE(points_near(d.calls("Polyline").at(0).points, {{0, 0, 0}, {10, 0, 0}}));
    }
    RecordingDraw d;
    tagSectionVisualize r = solid(24, 24);
    // With these two options the colour is set once, from the record's fill values with 255 as the
    // fourth number, and no line type is touched.
    r.options = 0x20000 | 0x10;
    r.fillRed = 10;
    qvx_DrawSection(r, &d);
    const auto colours = d.calls("setFillareaColor");
    ASSERT_EQ(colours.size(), 1u);
    EXPECT_EQ(colours[0].numbers, (std::vector<double>{10, 0, 0, 255}));
    EXPECT_TRUE(d.calls("setLineType").empty());
}

TEST(SectionCacheFiles, AnotherFileUnderTheIndexEmptiesTheCache) {
    // The process number keeps test runs at the same time out of each other's files.
    const auto folder = std::filesystem::temp_directory_path() / ("qvx-sections-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto open = [&](const char* name) { return qvx_qdb_init((folder / name).string().c_str(), 99); };
    const auto put_vertex = [](int index, int group, float y, float z, int extra) {
        const auto record =
            RecordBuilder(6).integer(0, 101).integer(2, group * 256 + extra).real(4, y).real(5, z).record();
        // 24 bytes are the six words of the record; 9 and 1 are the section group and the section.
        qvx_qdb_put(index, 9, 1, record.data(), 24, 1);
    };
    const int first = open("first.qdb");
    ASSERT_GT(first, 0);
    for (float y : {0.f, 1.f, 2.f}) {
        put_vertex(first, 1, y, 0, 0);
    }
    put_vertex(first, 1, 0, 0, 0x80);
    EXPECT_EQ(qvx::g::symbols::cacheFor(first).section(1).loops.at(0).y.size(), 3u);
    qvx_qdb_close(first);
    const int second = open("second.qdb");
    // The test rests on this: under another index the second file would have a cache of its own,
    // and stale shapes could not show.
    ASSERT_EQ(second, first);
    // Four points instead of three, so a shape left from the first file is told apart by its size.
    for (float y : {0.f, 1.f, 2.f, 3.f}) {
        put_vertex(second, 1, y, 0, 0);
    }
    put_vertex(second, 1, 0, 0, 0x80);
    EXPECT_EQ(qvx::g::symbols::cacheFor(second).section(1).loops.at(0).y.size(), 4u);
    qvx_qdb_close(second);
    std::filesystem::remove_all(folder);
}

}  // namespace

// A section removed from the file is drawn as nothing, and a file written again under the same name (a new
// analysis run, whose stamps start afresh) is read again, though its stamps are lower than those read before.
TEST_F(SectionTest, FollowsSectionsRemovedAndFilesWrittenAgain) {
    const auto folder = std::filesystem::temp_directory_path() / "section_files";
    std::filesystem::create_directories(folder);
    const std::string drawn = (folder / "drawn.qdb").string(), rerun = (folder / "rerun.qdb").string();
    // The folder has a fixed name, so files left by an earlier run have to go first, or their
    // records would add to the new ones.
    std::filesystem::remove(drawn);
    std::filesystem::remove(rerun);
    // The later run is written first and closed. It holds a single record, which keeps its stamps
    // low.
    database_ = qvx_qdb_init(rerun.c_str(), 0);
    ASSERT_GT(database_, 0);
    circle(1, 0, 0, 5);
    ASSERT_EQ(qvx_qdb_close(database_), 0);

    database_ = qvx_qdb_init(drawn.c_str(), 0);
    ASSERT_GT(database_, 0);
    square(1);
    const auto outline_points = [&] {
        RecordingDraw d;
        tagSectionVisualize section = outline(1);
        EXPECT_EQ(qvx_DrawSection(section, &d), 0);
        std::size_t points = 0;
        for (const auto& call : d.calls("Polyline")) {
            points += call.points.size();
        }
        return points;
    };
    EXPECT_EQ(outline_points(), 5u) << "the square";
    qvx_qdb_del(database_, section_group, 1);
    EXPECT_EQ(outline_points(), 0u) << "removed";

    // Two more squares, ten writes, take the stamps past the single one of the other file. A check
    // that reads again only for a higher stamp would keep the two squares.
    square(1);
    square(1);
    EXPECT_EQ(shape(1).loops.size(), 2u);
    // Closed before the copy, so the file is opened afresh afterwards; the copy over an open file
    // has its own test below.
    ASSERT_EQ(qvx_qdb_close(database_), 0);
    std::filesystem::copy_file(rerun, drawn, std::filesystem::copy_options::overwrite_existing);
    database_ = qvx_qdb_init(drawn.c_str(), 0);
    ASSERT_GT(database_, 0);
    ASSERT_EQ(shape(1).loops.size(), 1u);
    EXPECT_TRUE(shape(1).loops.front().isCircle) << "the file as written again";
    // The database is closed next, and TearDown must not delete through its index.
    used_.clear();
    EXPECT_EQ(qvx_qdb_close(database_), 0);
}
// Finite records and scales whose products leave the floats: the loops, plates and solids that reach no finite
// place are left out, in the drawing and in the box it measures.
TEST_F(SectionTest, DrawsNothingThatGrowsBeyondTheFloats) {
    // Here y + radius = 6e38 lies beyond the largest float, about 3.4e38, even unscaled. Section
    // 32 fits at scale 1 and leaves the floats only at 1e10.
    circle(31, 3e38f, 0, 3e38f);
    circle(32, 0, 0, 3.3e38f);
    // Each corner is finite, but the first two are 6e38 apart, so differences between points
    // overflow where the points do not. The plate of section 34 does the same with its ends.
    vertex(33, 1, 3e38f, 0);
    vertex(33, 1, -3e38f, 0);
    vertex(33, 1, 0, 3e38f);
    vertex(33, 1, 0, 0, 0x80);
    plate(34, -3e38f, 0, 3e38f, 0, 3e38f);
    for (const int number : {31, 32, 33, 34}) {
        for (const float scale : {1.0f, 1e10f}) {
            for (const int mode : {1, 0}) {
                SCOPED_TRACE(testing::Message() << number << " scale " << scale << " mode " << mode);
                RecordingDraw d;
                tagSectionVisualize r = mode == 1 ? outline(number) : solid(number, number);
                r.options |= 0x8;  // with the member axis
                r.scaleY = scale;
                EXPECT_EQ(qvx_DrawSection(r, &d), 0);
                EXPECT_TRUE(all_finite(d.calls()));
                // A copy, so the box is measured with the same scale, mode and options as the
                // drawing before it.
                tagSectionVisualize measured = r;
                measured.options2 |= 0x10000;  // the box only
                EXPECT_EQ(qvx_DrawSection(measured, &d), 0);
                EXPECT_TRUE(std::isfinite(measured.boxMin.y) && std::isfinite(measured.boxMax.y) &&
                            std::isfinite(measured.boxMin.z) && std::isfinite(measured.boxMax.z));
            }
        }
    }
}

// The caller's point list holds the loops that are drawn: a loop whose placed points leave the floats is left
// out of it as out of the drawing, and the loops beside it keep their entries and count.
TEST_F(SectionTest, ThePointListHoldsOnlyLoopsWithAFinitePlace) {
    struct Row {
        const char* what;
        float scale;
        int count;
    };
    // Section 41: a unit square, a circle far out and a triangle with one corner far out.
    square(41);
    // At scale 10 its centre goes to 3e39 and the far corner of the triangle to 2e39, both beyond
    // the floats. That leaves the square's 4 of the 4 + 2 + 3 entries.
    circle(41, 3e38f, 0, 1);
    vertex(41, 2, 0, 0);
    vertex(41, 2, 2e38f, 0);
    vertex(41, 2, 0, 1);
    vertex(41, 2, 0, 0, 0x80);
    for (const Row& row : {Row{"every loop finite", 1, 4 + 2 + 3}, Row{"the far points beyond the floats", 10, 4}}) {
        SCOPED_TRACE(row.what);
        // Nine entries at most are used, so there is always room for the end mark checked last.
        std::vector<tagSectionPoint> list(20, tagSectionPoint{9, {}});
        tagSectionVisualize r = outline(41);
        r.scaleY = row.scale;
        r.points = list.data();
        r.pointCapacity = static_cast<int>(list.size());
        RecordingDraw d;
        ASSERT_EQ(qvx_DrawSection(r, &d), 0);
        EXPECT_EQ(r.pointCount, row.count);
        for (int i = 0; i < r.pointCount; ++i) {
            const tagSectionPoint& p = list[static_cast<std::size_t>(i)];
            EXPECT_TRUE(std::isfinite(p.point.x) && std::isfinite(p.point.y) && std::isfinite(p.point.z)) << i;
        }
        EXPECT_EQ(list[static_cast<std::size_t>(r.pointCount)].code, 0) << "the end mark after the last loop";
    }
}

// A file copied over the one drawn while it stays open, as a new analysis run writing its file again in place:
// the section holds other records under the stamp it had, and is drawn as the file now holds it.
TEST_F(SectionTest, FollowsAFileCopiedOverTheOpenOneUnderTheSameStamp) {
    const auto folder = std::filesystem::temp_directory_path() / "section_copies";
    std::filesystem::create_directories(folder);
    const std::string drawn = (folder / "drawn.qdb").string(), rerun = (folder / "rerun.qdb").string();
    // The same first write in both files gives section 1 the same stamp in both; the run writes on after it.
    for (const auto& [name, size] : {std::pair{drawn, 1.0f}, std::pair{rerun, 7.0f}}) {
        std::filesystem::remove(name);
        database_ = qvx_qdb_init(name.c_str(), 0);
        ASSERT_GT(database_, 0);
        circle(1, 0, 0, size);
        // Flushed at the same point in both files, before the second circle of the rerun, so that
        // later write does not share the first one's stamp.
        ASSERT_EQ(qvx_qdb_flush(database_), 0);
        if (name == rerun) {
            circle(2, 0, 0, size);
        }
        ASSERT_EQ(qvx_qdb_close(database_), 0);
    }
    database_ = qvx_qdb_init(drawn.c_str(), 95);
    ASSERT_GT(database_, 0);
    ASSERT_EQ(shape(1).loops.at(0).radius, 1.0f);
    // Taken before the copy, to show afterwards that the stamp of the section alone cannot reveal
    // the change.
    const int stamp = shape(1).stamp;
    std::filesystem::copy_file(rerun, drawn, std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(qvx_qdb_getupdate_ex(database_, section_group, 1), stamp) << "the same stamp";
    EXPECT_EQ(shape(1).loops.at(0).radius, 7.0f) << "the file as copied over";
    // As the file is closed here, TearDown must find no sections to delete.
    used_.clear();
    EXPECT_EQ(qvx_qdb_close(database_), 0);
    std::filesystem::remove_all(folder);
}

// Scales enlarge the section around its reference point: with the reference point taken to the origin it stays
// at the position, and the member axis of a solid runs from one position to the other.
TEST_F(SectionTest, ScaledSectionsKeepTheirReferencePointAtThePosition) {
    square(51);
    header(51, 1, 0.5f, 0.5f);
    put(51, RecordBuilder(11).integer(0, 10).integer(1, 2).real(3, 0.2f).real(4, 1).real(9, 0.4f).real(10, 2).record());
    // Shift first, then scale: the corner (0, 0) gives (0 - 0.5) * 2 = -1 and (0 - 0.5) * 3 =
    // -1.5. With the offset, z is (0 - 0.5 + 0.3) * 3 = -0.6. Scaling before the shift would move
    // the reference point off the position.
    struct Row {
        const char* what;
        int options;
        float scaleY, scaleZ;
        QVX_Point3d first, third;  // where the corners (0, 0) and (1, 1) are drawn
    } rows[] = {
        {"reference point", 0x1, 2, 3, {5, -1, -1.5f}, {5, 1, 1.5f}},
        // The offset 0.3 moves the square up by 0.3 before it is scaled.
        {"reference point and offset", 0x1 | 0x2, 2, 3, {5, -1, -0.6f}, {5, 1, 2.4f}},
        {"mirrored about the reference point", 0x1, -1, 1, {5, 0.5f, -0.5f}, {5, -0.5f, 0.5f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        tagSectionVisualize r = outline(51);
        r.positionA = {5, 0, 0};
        r.options = row.options;
        r.scaleY = row.scaleY;
        r.scaleZ = row.scaleZ;
        RecordingDraw d;
        ASSERT_EQ(qvx_DrawSection(r, &d), 0);
        const auto points = d.calls("Polyline").at(0).points;
        EXPECT_TRUE(points_near({points.at(0), points.at(2)}, {row.first, row.third}));
    }
    tagSectionVisualize r = solid(51, 51);
    // The axis is expected at y = z = 0 although the section is shifted and scaled, so neither may
    // be applied to the axis line.
    r.options = 0x1 | 0x8;
    r.scaleY = 2;
    r.scaleZ = 3;
    RecordingDraw d;
    ASSERT_EQ(qvx_DrawSection(r, &d), 0);
    EXPECT_TRUE(points_near(d.calls("Polyline").at(0).points, {{0, 0, 0}, {10, 0, 0}}));
}

// A plate is drawn as the rectangle around its centre line with each corner scaled as the section's points are:
// under unequal scales a flange keeps its thickness in z, a web in y, as the same shape drawn as a polygon.
// A plate whose squared length lies beyond the floats keeps its thickness: its length was taken as infinite and
// the plate drawn as its centre line. So does one whose ends lie further apart than a float holds, which was left
// out.
TEST_F(SectionTest, PlatesKeepTheirThicknessAtAnyLength) {
    // The offset is the unit normal (-dz, dy) times 0.1. For ends (0, 0) and (3e19, 4e19) the
    // direction is (0.6, 0.8), which gives (-0.08, 0.06).
    struct Row {
        QVX_Point3d first;  // x unused
        QVX_Point3d second;
        QVX_Point3d offset;  // of the first corner from the first end, half the thickness 0.2 across the plate
    };
    // Raised after each row, since a second plate put under the same number would be added to the
    // first.
    int number = 56;
    for (const Row row : {Row{{}, {0, 3e19f, 0}, {0, 0, 0.1f}}, Row{{}, {0, 0, -4e30f}, {0, 0.1f, 0}},
                          Row{{}, {0, 3e19f, 4e19f}, {0, -0.08f, 0.06f}},
                          Row{{}, {0, 2e38f, 2e38f}, {0, -0.0707107f, 0.0707107f}},
                          Row{{0, -3e38f, 0}, {0, 3e38f, 0}, {0, 0, 0.1f}},
                          Row{{0, 0, 3e38f}, {0, 0, -3e38f}, {0, 0.1f, 0}},
                          Row{{0, -3e38f, -3e38f}, {0, 3e38f, 3e38f}, {0, -0.0707107f, 0.0707107f}}}) {
        SCOPED_TRACE(row.second.y);
        plate(number, row.first.y, row.first.z, row.second.y, row.second.z, 0.2f);
        RecordingDraw d;
        tagSectionVisualize r = outline(number);
        ASSERT_EQ(qvx_DrawSection(r, &d), 0);
        // Floats near 3e19 are about 2e12 apart, so an offset of 0.08 vanishes there. The
        // thickness can be seen only in coordinates near zero, which is why most rows have an end
        // or a whole axis at zero.
        const auto shifted = [&row](const QVX_Point3d& end, float side) {
            return QVX_Point3d{0, end.y + side * row.offset.y, end.z + side * row.offset.z};
        };
        const auto polylines = d.calls("Polyline");
        ASSERT_FALSE(polylines.empty());
        EXPECT_TRUE(points_near(polylines.at(0).points, {shifted(row.first, 1), shifted(row.first, -1),
                                                         shifted(row.second, -1), shifted(row.second, 1),
                                                         shifted(row.first, 1)}));
        ++number;
    }
}

TEST_F(SectionTest, PlatesKeepTheirThicknessUnderUnequalScales) {
    // For the inclined plate half the thickness is 0.1 * √2 along (-1, 1) / √2, so the first
    // corner is (-0.1, 0.1) and scaled (-0.2, 0.3). Scaling the centre line first and then adding
    // the thickness would miss these corners.
    struct Row {
        const char* what;
        qvx::g::symbols::SectionPlate plate;
        std::vector<QVX_Point3d> corners;  // the rectangle around the centre line, scaled by (2, 3) by hand
    } rows[] = {
        {"flange", {0, 0, 1, 0, 0.2f}, {{0, 0, 0.3f}, {0, 0, -0.3f}, {0, 2, -0.3f}, {0, 2, 0.3f}, {0, 0, 0.3f}}},
        {"web", {0, 0, 0, 1, 0.2f}, {{0, -0.2f, 0}, {0, 0.2f, 0}, {0, 0.2f, 3}, {0, -0.2f, 3}, {0, -0.2f, 0}}},
        // Unscaled corners (-0.1, 0.1), (0.1, -0.1), (1.1, 0.9), (0.9, 1.1).
        {"inclined",
         {0, 0, 1, 1, 0.2f * std::sqrt(2.0f)},
         {{0, -0.2f, 0.3f}, {0, 0.2f, -0.3f}, {0, 2.2f, 2.7f}, {0, 1.8f, 3.3f}, {0, -0.2f, 0.3f}}},
    };
    int number = 52;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        plate(number, row.plate.y1, row.plate.z1, row.plate.y2, row.plate.z2, row.plate.thickness);
        tagSectionVisualize r = outline(number);
        r.scaleY = 2;
        r.scaleZ = 3;
        RecordingDraw d;
        ASSERT_EQ(qvx_DrawSection(r, &d), 0);
        EXPECT_TRUE(points_near(d.calls("Polyline").at(0).points, row.corners));

        // The slab from the section to itself has the same faces at both ends.
        tagSectionVisualize slab = solid(number, number);
        // Without 0x4 the solid would be a strip along the centre line, and its box would show no
        // thickness.
        slab.options = 0x4;
        slab.scaleY = 2;
        slab.scaleZ = 3;
        RecordingDraw s;
        ASSERT_EQ(qvx_DrawSection(slab, &s), 0);
        const Box drawn = box_of(s.calls("Shell").at(0).points);
        Box expected = box_of(row.corners);
        // The corners were worked out at x = 0, while the slab reaches to the second position at x
        // = 10.
        expected.max.x = 10;
        EXPECT_TRUE(points_near({drawn.min, drawn.max}, {expected.min, expected.max}));
        ++number;
    }
}
