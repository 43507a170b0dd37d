// Structural lines as flagged polylines with section boxes.

#include "qvx/geo/evaluation/structural_line_polygons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "query_fixture.h"
#include "qvx/geo/builders/alignment_records.h"
#include "qvx/geo/curves/line_transforms.h"
#include "qvx/geo/evaluation/alignment_setup.h"
#include "qvx/geo/numeric/transition_curves.h"
#include "qvx/geo/storage/record_layouts.h"
#include "qvx/q/testkit/faults.h"

namespace qvx::geo {
namespace {

using q::Record;
using q::testkit::RecordBuilder;

/// The first record of a structural line (39 words, beginning with 0): its attributes, the sixth header
/// value and the text. The record writer keeps such a record but does not make one.
Record head(const char* text = "", int sixth = 0) {
    return RecordBuilder(39).integer(0, 0).integer(1, 11).integer(2, 12).integer(5, sixth).text(22, 68, text).record();
}

Record reference_to(int axis) {
    return records::record_of(records::LineReference{-axis, 0, 0, 0});
}

/// Record 100 with the fourth and fifth header values (the fifth is the section number).
Record attributes(int fourth, int section) {
    return RecordBuilder(42).integer(0, 100).integer(1, fourth).integer(2, section).record();
}

std::vector<int> flags_of(const StructuralPolygon& polygon) {
    std::vector<int> flags;
    for (const StructuralPoint& point : polygon.points) {
        flags.push_back(point.flag);
    }
    return flags;
}

class StructuralLinePolygons : public QueryTest {
  protected:
    /// An arc of radius 10 about (0, 10, 0) from the origin through `angle` radians, counter-clockwise.
    static LineHandle arc(int number, double angle) {
        return axis_from_points(number, 1, {0, 0, 0}, {10 * std::sin(angle), 10 - 10 * std::cos(angle), 0}, {0, 10, 0});
    }

    /// Joins the segments of `second` to the end of `first`, stations following on, as axis `number`.
    static LineHandle joined(int number, const Line& first, const Line& second) {
        LineHandle item = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, number);
        QDB_GEO_GLN_COPY(first, *item);
        for (LineSegment segment : second.geo) {
            segment.s0 += first.smax;
            segment.s1 += first.smax;
            item->geo.push_back(segment);
        }
        item->type = line_type::arcs;
        item->smax = first.smax + second.smax;
        return written_and_read(*item);
    }
};

TEST_F(StructuralLinePolygons, GiveTheEndsOfAStraightSegmentWithHeaderAndText) {
    straight_axis(1000001, {0, 0, 0}, {10, 0, 0});
    put(31, 1, {head("girder", 5), attributes(3, 0), reference_to(1000001)});
    StructuralPolygon polygon;
    ASSERT_EQ(QDB_GEO_GAX1(std::array{1}, 10, polygon), 0);
    EXPECT_EQ(polygon.header, (std::array<int, 6>{11, 12, 0, 3, 0, 5}));
    const int end = 3 * 128 + 1;
    EXPECT_EQ(flags_of(polygon), (std::vector<int>{end, end}));
    EXPECT_EQ(polygon.points[1].station, 10);
    EXPECT_EQ(polygon.points[1].point, (Vec3f{10, 0, 0}));
    EXPECT_EQ(polygon.points[0].section, tiny_section_box);
    EXPECT_EQ(q::trim_blanks(unpacked(polygon.text, 68)), "girder");
}

TEST_F(StructuralLinePolygons, GiveNoPointsBeyondTheLargestFloat) {
    // A line running beyond the largest float had its end at (0, 0, 0), with answer 0.
    straight_axis(1000001, {3e38, 0, 0}, {4e38, 0, 0});
    put(31, 1, {head("girder", 5), attributes(3, 0), reference_to(1000001)});
    StructuralPolygon polygon;
    EXPECT_EQ(QDB_GEO_GAX1(std::array{1}, 10, polygon), structural_code::unevaluated);
    EXPECT_TRUE(polygon.points.empty());

    // Up to the largest float the line is given whole.
    straight_axis(1000002, {0, 0, 0}, {3e38, 0, 0});
    put(31, 2, {head("girder", 5), attributes(3, 0), reference_to(1000002)});
    ASSERT_EQ(QDB_GEO_GAX1(std::array{2}, 10, polygon), 0);
    ASSERT_EQ(polygon.points.size(), 2u);
    EXPECT_EQ(polygon.points[1].point, (Vec3f{3e38f, 0, 0}));
}

TEST_F(StructuralLinePolygons, FailWhereARecordOfTheLineCannotBeRead) {
    // A storage failure after the first record ended the walk as the last record does: the polyline came
    // back with the header and section of the records read before it, answer 0.
    straight_axis(1000001, {0, 0, 0}, {10, 0, 0});
    put(31, 1, {head("girder", 5), attributes(3, 0), reference_to(1000001)});
    StructuralPolygon polygon;
    ASSERT_EQ(QDB_GEO_GAX1(std::array{1}, 10, polygon), 0);  // the line is held from here on
    for (const int reads_before_failure : {0, 1, 2}) {
        SCOPED_TRACE(reads_before_failure);
        const q::testkit::InjectedFaults faults(work(), {.reads_before_failure = reads_before_failure});
        EXPECT_EQ(QDB_GEO_GAX1(std::array{1}, 10, polygon), structural_code::no_head);
        EXPECT_TRUE(polygon.points.empty());
        EXPECT_GT(faults.failures(), 0);
    }
}

TEST_F(StructuralLinePolygons, PlaceInteriorPointsByTheSagOfTheChord) {
    // Sag over chord is tan(angle / 4) / 2: 0.05 for 4 atan(0.1), which asks for five interior points.
    arc(1000001, 4 * std::atan(0.1));
    put(31, 1, {head(), reference_to(1000001)});
    StructuralPolygon polygon;
    ASSERT_EQ(QDB_GEO_GAX1(std::array{1}, 100, polygon), 0);
    ASSERT_EQ(polygon.points.size(), 7u);
    EXPECT_EQ(flags_of(polygon), (std::vector<int>{1 + 2, 0, 0, 0, 0, 0, 1 + 2}));
    EXPECT_NEAR(length(polygon.points[0].centre), 10, 1e-4);
    EXPECT_NEAR(polygon.points[3].station, 2 * std::atan(0.1) * 10, 1e-5);

    // The capacity bounds the interior points and then the output.
    ASSERT_EQ(QDB_GEO_GAX1(std::array{1}, 5, polygon), 0);
    EXPECT_EQ(polygon.points.size(), 5u);  // three interior points leave room for the end
    EXPECT_EQ(polygon.points.back().flag, 3);
    ASSERT_EQ(QDB_GEO_GAX1(std::array{1}, 0, polygon), 0);
    EXPECT_TRUE(polygon.points.empty());
}

TEST_F(StructuralLinePolygons, ShareTheCapacityInSinglePrecision) {
    // Three arcs of 0.491 radians, radius 10, each asking for six interior points, with room for 15. A
    // segment's share of the room, 4.91 * 15 / 14.73, is 5 exactly but 4.9999995 in single precision
    // (Python's struct module rounding each step to float): four interior points each, until the room runs
    // short for the last arc.
    const LineHandle one = arc(1000001, 0.491);
    const LineHandle two = joined(1000002, *one, *one);
    joined(1000003, *two, *one);
    put(31, 3, {head(), reference_to(1000003)});
    StructuralPolygon polygon;
    ASSERT_EQ(QDB_GEO_GAX1(std::array{3}, 15, polygon), 0);
    EXPECT_EQ(flags_of(polygon), (std::vector<int>{3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 3, 0, 0, 3}));
}

TEST_F(StructuralLinePolygons, MarkWhereTheCurvatureChanges) {
    // An arc of curvature 0.1 through 0.5 radians, then its mirror image of curvature -0.1.
    const LineHandle left = arc(1000001, 0.5);
    const Vec3 joint = left->geo.back().p1;
    const Vec3 centre = joint * 2.0 - Vec3{0, 10, 0};
    LineHandle right = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, 1000002);
    ASSERT_EQ(QDB_GEO_GLN_SETUPARC(*right, 1 | 32, joint, centre + Vec3{0, 10, 0}, centre, Vec3{0, 0, 1}),
              GeoStatus::ok);
    joined(1000003, *left, *right);
    put(31, 3, {head(), reference_to(1000003)});
    StructuralPolygon polygon;
    ASSERT_EQ(QDB_GEO_GAX1(std::array{3}, 100, polygon), 0);
    // tan(0.5 / 4) / 2 = 0.0628: six interior points for each arc; the joint twice.
    const std::vector<int> flags{3, 0, 0, 0, 0, 0, 0, 3, 2, 0, 0, 0, 0, 0, 0, 3};
    ASSERT_EQ(flags_of(polygon), flags);
    const StructuralPoint& end_of_left = polygon.points[7];
    const StructuralPoint& start_of_right = polygon.points[8];
    EXPECT_EQ(end_of_left.point, start_of_right.point);
    EXPECT_NEAR(length(end_of_left.centre), 10, 1e-4);
    EXPECT_NEAR(length(end_of_left.centre + start_of_right.centre), 0, 1e-4);  // to either side
    // The centre vector points from the centre of curvature to the point, on a left and on a right turn.
    const auto from_centre = [](const StructuralPoint& at, const Vec3& of) {
        return length(convert<double>(at.point) - of - convert<double>(at.centre));
    };
    EXPECT_NEAR(from_centre(polygon.points.front(), Vec3{0, 10, 0}), 0, 1e-4);
    EXPECT_NEAR(from_centre(end_of_left, Vec3{0, 10, 0}), 0, 1e-4);
    EXPECT_NEAR(from_centre(start_of_right, centre), 0, 1e-4);
    EXPECT_NEAR(from_centre(polygon.points.back(), centre), 0, 1e-4);

    // Room for the first arc only (its half share of 4 points, two interior): its end keeps its own centre
    // vector, not the second arc's.
    StructuralPolygon first;
    ASSERT_EQ(QDB_GEO_GAX1(std::array{3}, 4, first), 0);
    ASSERT_EQ(flags_of(first), (std::vector<int>{3, 0, 0, 3}));
    EXPECT_EQ(first.points[3].station, end_of_left.station);
    EXPECT_NEAR(length(first.points[3].centre - end_of_left.centre), 0, 1e-6);

    // A straight, then the arc: the joint carries the arc's centre vector, and no point is added.
    const LineHandle straight = straight_axis(1000004, {-10, 0, 0}, {0, 0, 0});
    joined(1000005, *straight, *left);
    put(31, 5, {head(), reference_to(1000005)});
    ASSERT_EQ(QDB_GEO_GAX1(std::array{5}, 100, polygon), 0);
    EXPECT_EQ(flags_of(polygon), (std::vector<int>{1, 3, 0, 0, 0, 0, 0, 0, 3}));
    EXPECT_NEAR(length(polygon.points[1].centre), 10, 1e-4);
}

TEST_F(StructuralLinePolygons, GiveEachPieceOfATransitionTheCurvatureOfItsLawAtItsEnds) {
    // A straight of 100, then a transition of 80 to radius 300, an arc of 60 and a transition of 80 back, cut by
    // vertical points every 20 along each transition; also reversed. Where a piece ends inside a transition the
    // centre vector is as long as the radius of the law there; it was that of the transition's end, 300, and the
    // pieces of the transition towards the straight each began with the radius 300 again.
    const double pi = std::acos(-1.0);
    struct Case {
        int kind;
        double (*law)(double xi, double pi);  ///< the curvature at xi over the arc's
    };
    for (const Case& c :
         {Case{transition_kind::bloss, [](double xi, double) { return xi * xi * (3 - 2 * xi); }},
          Case{transition_kind::sine_wave, [](double xi, double pi) { return xi - std::sin(2 * pi * xi) / (2 * pi); }},
          Case{transition_kind::cosine, [](double xi, double pi) { return (1 - std::cos(pi * xi)) / 2; }}}) {
        for (const bool reversed : {false, true}) {
            SCOPED_TRACE(testing::Message() << "kind " << c.kind << (reversed ? ", reversed" : ""));
            std::vector<CGAXD_ATB> elements(4);
            elements[0].direction = {1, 0, 0};
            elements[1].options = alignment_given::length;
            elements[1].length = 100;
            elements[2].options = alignment_given::length | alignment_given::transition_lengths;
            elements[2].entry_transition_length = elements[2].exit_transition_length = 80;
            elements[2].length = 220;
            elements[2].arc_radius = 300;
            elements[2].transition_kind = c.kind;
            elements[3].options = alignment_given::length;
            elements[3].length = 50;
            std::vector<CGAXD_VTB> profile(1);
            for (const double station : {120.0, 140.0, 160.0, 260.0, 280.0, 300.0, 370.0}) {
                profile.push_back(CGAXD_VTB{.station = station});
            }
            LineHandle axis = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, 1000001);
            ASSERT_EQ(QDB_GEO_GLN_SETUPALIGNMENT(axis.get(), elements, profile, 3), 0);
            ASSERT_EQ(axis->geo.size(), 11u);
            if (reversed) {
                ASSERT_EQ(QDB_GEO_GLN_REVERTSENSE(*axis), GeoStatus::ok);
            }
            written_and_read(*axis);
            put(31, 1, {head(), reference_to(1000001)});
            StructuralPolygon polygon;
            ASSERT_EQ(QDB_GEO_GAX1(std::array{1}, 400, polygon), 0);
            int centres = 0;
            for (const StructuralPoint& point : polygon.points) {
                if ((point.flag & structural_flag::centre) == 0) {
                    continue;
                }
                SCOPED_TRACE(point.station);
                const double s = reversed ? 370 - point.station : point.station;
                const double share = s < 180 ? c.law((s - 100) / 80, pi) : s > 240 ? c.law((320 - s) / 80, pi) : 1;
                EXPECT_NEAR(length(point.centre), 300 / share, 1e-3 * 300 / share);
                ++centres;
            }
            EXPECT_EQ(centres, 8);  // the three joints inside each transition and both ends of the arc
        }
    }
}

TEST_F(StructuralLinePolygons, TakeTheSectionBoxFromTheSectionOrTheWidth) {
    constexpr float largest = std::numeric_limits<float>::max();
    constexpr float least = std::numeric_limits<float>::denorm_min();
    straight_axis(1000001, {0, 0, 0}, {10, 0, 0});
    const Record outline =
        RecordBuilder(8).integer(0, 4).real(4, -0.2f).real(5, 0.2f).real(6, -0.3f).real(7, 0.5f).record();
    put(9, 7, {RecordBuilder(3).integer(0, 1).record(), outline});
    put(9, 8, {RecordBuilder(3).integer(0, 1).record(), RecordBuilder(8).integer(0, 5).record()});
    struct Case {
        const char* name;
        std::vector<Record> records;
        SectionBox box;
    };
    const Case cases[] = {
        {"section outline", {head(), attributes(0, 7), reference_to(1000001)}, {-0.2f, 0.2f, -0.3f, 0.5f}},
        {"section without outline", {head(), attributes(0, 8), reference_to(1000001)}, tiny_section_box},
        {"missing section", {head(), attributes(0, 9), reference_to(1000001)}, tiny_section_box},
        {"width",
         {head(), RecordBuilder(26).integer(0, 102).real(7, 0.4f).record(), reference_to(1000001)},
         {-0.2f, 0.2f, -0.2f, 0.2f}},
        {"no width",
         {head(), RecordBuilder(26).integer(0, 102).real(7, 0).record(), reference_to(1000001)},
         tiny_section_box},
        {"negative width",
         {head(), RecordBuilder(26).integer(0, 102).real(7, -0.4f).record(), reference_to(1000001)},
         tiny_section_box},
        {"largest width",
         {head(), RecordBuilder(26).integer(0, 102).real(7, largest).record(), reference_to(1000001)},
         {-largest / 2, largest / 2, -largest / 2, largest / 2}},
        {"width below the normal floats",
         {head(), RecordBuilder(26).integer(0, 102).real(7, 2 * least).record(), reference_to(1000001)},
         {-least, least, -least, least}},
    };
    int number = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        put(31, ++number, test.records);
        StructuralPolygon polygon;
        ASSERT_EQ(QDB_GEO_GAX1(std::array{number}, 10, polygon), 0);
        ASSERT_EQ(polygon.points.size(), 2u);
        EXPECT_EQ(polygon.points[1].section, test.box);
    }
}

TEST_F(StructuralLinePolygons, TakeNoSectionBoxAtNoFinitePlace) {
    // An infinite width, or an outline with an infinite or NaN extent, gave the polyline that box, answer 0.
    straight_axis(1000001, {0, 0, 0}, {10, 0, 0});
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    const auto outline = [](float lower, float upper) {
        return RecordBuilder(8).integer(0, 4).real(4, lower).real(5, upper).real(6, -0.3f).real(7, 0.5f).record();
    };
    const auto width = [](float value) { return RecordBuilder(26).integer(0, 102).real(7, value).record(); };
    put(9, 7, {RecordBuilder(3).integer(0, 1).record(), outline(-inf, inf)});
    put(9, 8, {RecordBuilder(3).integer(0, 1).record(), outline(nan, 0.2f)});
    const std::vector<Record> cases[] = {
        {head(), width(inf), reference_to(1000001)},
        {head(), width(nan), reference_to(1000001)},
        {head(), attributes(0, 7), reference_to(1000001)},
        {head(), attributes(0, 8), reference_to(1000001)},
    };
    int number = 0;
    for (const std::vector<Record>& records : cases) {
        SCOPED_TRACE(number);
        put(31, ++number, records);
        StructuralPolygon polygon;
        ASSERT_EQ(QDB_GEO_GAX1(std::array{number}, 10, polygon), 0);
        ASSERT_EQ(polygon.points.size(), 2u);
        EXPECT_EQ(polygon.points[1].section, tiny_section_box);
    }
}

TEST_F(StructuralLinePolygons, FailWhereARecordOfTheSectionCannotBeRead) {
    // A storage failure in the section's records gave the polyline the box of a line without a section,
    // answer 0, as if the section had no outline.
    straight_axis(1000001, {0, 0, 0}, {10, 0, 0});
    const Record outline =
        RecordBuilder(8).integer(0, 4).real(4, -0.2f).real(5, 0.2f).real(6, -0.3f).real(7, 0.5f).record();
    put(9, 7, {RecordBuilder(3).integer(0, 1).record(), outline});
    put(31, 1, {head(), attributes(0, 7), reference_to(1000001)});
    StructuralPolygon polygon;
    ASSERT_EQ(QDB_GEO_GAX1(std::array{1}, 10, polygon), 0);  // the line is held from here on
    ASSERT_EQ(polygon.points[0].section, (SectionBox{-0.2f, 0.2f, -0.3f, 0.5f}));
    // The line's own four reads come first; the section's two follow.
    for (const int reads_before_failure : {4, 5}) {
        SCOPED_TRACE(reads_before_failure);
        const q::testkit::InjectedFaults faults(work(), {.reads_before_failure = reads_before_failure});
        EXPECT_EQ(QDB_GEO_GAX1(std::array{1}, 10, polygon), structural_code::no_head);
        EXPECT_TRUE(polygon.points.empty());
        EXPECT_GT(faults.failures(), 0);
    }
}

TEST_F(StructuralLinePolygons, FailWhereTheLineCannotBeReadWhenFetched) {
    // A storage failure while the line was fetched answered 2, as for a line that does not exist.
    straight_axis(1000001, {0, 0, 0}, {10, 0, 0});
    put(31, 1, {head(), reference_to(1000001)});
    for (const int reads_before_failure : {0, 1}) {  // the line's records, then its axis's
        SCOPED_TRACE(reads_before_failure);
        QDB_GEO_DATA_FREE(0);
        const q::testkit::InjectedFaults faults(work(), {.reads_before_failure = reads_before_failure});
        StructuralPolygon polygon;
        EXPECT_EQ(QDB_GEO_GAX1(std::array{1}, 10, polygon), structural_code::no_head);
        EXPECT_TRUE(polygon.unreadable);
        EXPECT_GT(faults.failures(), 0);
    }
    StructuralPolygon polygon;
    EXPECT_EQ(QDB_GEO_GAX1(std::array{2}, 10, polygon), structural_code::no_line);
    EXPECT_FALSE(polygon.unreadable);
    EXPECT_EQ(QDB_GEO_GAX1(std::array{1}, 10, polygon), structural_code::done);
}

TEST_F(StructuralLinePolygons, RefuseLinesWithoutAHeadOrThatDoNotExist) {
    straight_axis(1000001, {0, 0, 0}, {10, 0, 0});
    put(31, 1, {RecordBuilder(42).integer(0, 100).record(), reference_to(1000001)});
    put(31, 2, {reference_to(1000001)});
    StructuralPolygon polygon;
    EXPECT_EQ(QDB_GEO_GAX1(std::array{1}, 10, polygon), structural_code::no_head);
    EXPECT_EQ(QDB_GEO_GAX1(std::array{2}, 10, polygon), structural_code::no_head);
    EXPECT_EQ(QDB_GEO_GAX1(std::array{3}, 10, polygon), structural_code::no_line);
    EXPECT_TRUE(polygon.points.empty());
}

}  // namespace
}  // namespace qvx::geo
