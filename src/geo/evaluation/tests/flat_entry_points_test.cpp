// The flat entry points by number: lines found or defined on the spot, their statuses, areas and polylines.

#include "qvx/geo/evaluation/flat_entry_points.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <numbers>
#include <tuple>

#include "area_fixture.h"
#include "query_fixture.h"
#include "qvx/geo/storage/record_layouts.h"
#include "qvx/q/core_calls.h"

extern "C" {
// These global functions share their names with the C++ forms in qvx::geo. The tests reach them
// with a leading ::, since the plain name finds the C++ form inside the namespace.
void QVX_FLIB_GAXIS(const int* number, const int* records, float* station, float* length, float* point, float* x_axis,
                    float* side_axis, float* curvature, int* status);
void QVX_FLIB_GAXTAN(const int* number, const int* control, const void* unused, float* value, int* status);
void QVX_FLIB_GAX(const int* number, int* header3, int* header12, int* header4, int* flags, float* records, int* count,
                  const int* capacity, char* text, int text_length, int* code);
}

namespace qvx::geo {
namespace {

using q::testkit::RecordBuilder;

/// A definition record of a straight segment from `from` to `to`, its stations from `start` on.
DefinitionRecord straight_record(const Vec3f& from, const Vec3f& to, int control, int key = 0, float start = 0) {
    // The two points must differ, as the tangent is the chord divided by its length. To chain
    // segments, pass as `start` the end station of the one before: a first segment of length 4 is
    // followed by one starting at 4.
    const Vec3f chord = to - from;
    const float length = std::sqrt(squared_length(chord));
    const Vec3f tangent = chord / length;
    // Zeroed first, so that fields not set below go into the record as 0.
    records::SegmentRecord segment{};
    segment.kind = 1;
    segment.du = length;
    segment.s0 = start;
    segment.s1 = start + length;
    store3(from, segment.p0);
    store3(to, segment.p1);
    store3(tangent, segment.t0);
    store3(tangent, segment.t1);
    DefinitionRecord record;
    record.control = control;
    record.key = key;
    // Copies as many bytes as the record's geometry holds, so the segment layout must be at least
    // that large.
    std::memcpy(record.geometry.data(), &segment, sizeof record.geometry);
    return record;
}

// Only the status no_key counts as absent; any other outcome of the read answers true.
bool key_holds_records(int kind, int number) {
    std::array<q::Word, 4> buffer{};
    return q::CORE_QDB_READ<q::Word>(0, {kind, number}, buffer, 0).status != q::Status::no_key;
}

class FlatLines : public QueryTest {};

TEST_F(FlatLines, EvaluateALineByNumberWithItsStatus) {
    straight_axis(1000001, {0, 0, 0}, {10, 0, 0});
    FlatAxisPoint point;
    // A mark that shows whether the two refused calls, for number 0 and for a line that does not
    // exist, write to the output.
    point.length = -1;
    float station = 4;
    EXPECT_EQ(QVX_FLIB_GAXIS(0, 0, {}, station, point), flat_status::invalid);
    EXPECT_EQ(QVX_FLIB_GAXIS(2, 0, {}, station, point), flat_status::invalid);
    EXPECT_EQ(point.length, -1);  // nothing written

    // Line 1 is the axis 1000001; beyond the end the line evaluation clamps, the entry point says so only
    // when it clamps itself (control word 2).
    station = 15;
    EXPECT_EQ(QVX_FLIB_GAXIS(1, 0, {}, station, point), flat_status::done);
    EXPECT_EQ(station, 15);
    EXPECT_EQ(point.point, (Vec3f{10, 0, 0}));
    EXPECT_EQ(QVX_FLIB_GAXIS(1, 2, {}, station, point), flat_status::remark);
    EXPECT_EQ(station, 10);
    EXPECT_EQ(point.length, 10);
    EXPECT_EQ(point.x_axis, (Vec3f{1, 0, 0}));
    EXPECT_EQ(point.curvature, (Vec3f{}));
    station = 3;
    // Within the range of stations, control word 2 changes nothing and gives no remark.
    EXPECT_EQ(QVX_FLIB_GAXIS(1, 2, {}, station, point), flat_status::done);
    EXPECT_EQ(point.point, (Vec3f{3, 0, 0}));
}

TEST_F(FlatLines, TakeTheSideAxisTheAxisSelectorNames) {
    const LineHandle line = straight_axis(1000001, {0, 0, 0}, {10, 0, 0});
    FlatAxisPoint reference;
    float station = 5;
    // Control word 16 gives the line's y axis whatever the selector says, so it serves as the
    // reference from which z and the expected sides are formed.
    ASSERT_EQ(QVX_FLIB_GAXIS(1, 16, {}, station, reference), flat_status::done);
    const Vec3f y = reference.side_axis;
    const Vec3f z = cross(reference.x_axis, y);
    struct Case {
        int selector;
        int control;
        Vec3f side;
    };
    // Selector 2 takes z, 3 and 1 take y, and a negative sign reverses the axis. With control word
    // 16 the selector is passed over, so -2 and -3 both give plain y.
    for (const Case& c : {Case{-2, 0, -z}, Case{2, 0, z}, Case{-3, 0, -y}, Case{3, 0, y}, Case{1, 0, y},
                          Case{-2, 16, y}, Case{-3, 16, y}}) {
        // Only a label for failure messages, different for each case: selector -2 with control 16
        // reads -184.
        SCOPED_TRACE(c.selector * 100 + c.control);
        // The change is made on the line held in the store, and the next evaluation sees it
        // without a write to the database.
        line->plane = c.selector;
        FlatAxisPoint point;
        ASSERT_EQ(QVX_FLIB_GAXIS(1, c.control, {}, station, point), flat_status::done);
        EXPECT_EQ(point.side_axis, c.side);
    }
}

TEST_F(FlatLines, GiveTheCurvatureVectorTowardsTheCentre) {
    // Quarter circles about the origin; one of 100 km in millimetres, whose curvature 1e-8 a fixed bound on
    // |r' x r''| answered straight.
    for (const float radius : {10.0f, 1e8f}) {
        SCOPED_TRACE(radius);
        axis_from_points(1000001, 1, {radius, 0, 0}, {0, radius, 0});
        FlatAxisPoint point;
        // Halfway along the quarter arc, at 45 degrees. For radius 10 the station is about 7.854,
        // the point (7.071, 7.071, 0) and the curvature vector (-0.0707, -0.0707, 0).
        float station = radius / 4 * std::numbers::pi_v<float>;
        ASSERT_EQ(QVX_FLIB_GAXIS(1, 0, {}, station, point), flat_status::done);
        const float c = std::sqrt(0.5f);
        // Dividing the point by the radius and multiplying the curvature by it makes both free of
        // size, so one set of tolerances serves both circles.
        EXPECT_NEAR(point.point.x / radius, c, 1e-6);
        EXPECT_NEAR(point.curvature.x * radius, -c, 1e-5);
        EXPECT_NEAR(point.curvature.y * radius, -c, 1e-5);
        EXPECT_NEAR(point.curvature.z * radius, 0, 1e-6);
    }
}

TEST_F(FlatLines, EvaluateAnAlignmentLongerThanAHundredMillionUnits) {
    // A 200 km straight drawn in millimetres: its tangent has unit length, yet a share of its station range
    // took it for too short to turn, so every point was refused.
    straight_axis(1000001, {0, 0, 0}, {2e8, 0, 0});
    FlatAxisPoint point;
    // 5e7 and the end 2e8 are exact in single precision, so the point can be compared for
    // equality.
    float station = 5e7f;
    ASSERT_EQ(QVX_FLIB_GAXIS(1, 0, {}, station, point), flat_status::done);
    EXPECT_EQ(point.point, (Vec3f{5e7f, 0, 0}));
    EXPECT_EQ(point.curvature, (Vec3f{}));
}

TEST_F(FlatLines, EvaluateALineDefinedOnTheSpotAndRemoveItAgain) {
    // The number of records stands in the control word in multiples of 256, here two. The second
    // record starts at station 4, where the first ends, so station 5 lies one unit past the
    // corner, at (4, 1, 0).
    const DefinitionRecord records[] = {straight_record({0, 0, 0}, {4, 0, 0}, 2 * 256),
                                        straight_record({4, 0, 0}, {4, 3, 0}, 0, 1, 4)};
    FlatAxisPoint point;
    float station = 5;
    ASSERT_EQ(QVX_FLIB_GAXIS(7, 2 * 256, records, station, point), flat_status::done);
    EXPECT_EQ(point.point, (Vec3f{4, 1, 0}));
    EXPECT_EQ(point.x_axis, (Vec3f{0, 1, 0}));
    // Neither the database nor the store keeps the line once it has been evaluated.
    EXPECT_FALSE(key_holds_records(31, 7));
    EXPECT_EQ(geometry_store().slot(0)->lines.find(7), nullptr);

    // A negative record count names no line.
    EXPECT_EQ(QVX_FLIB_GAXIS(7, -256, records, station, point), flat_status::invalid);
}

TEST_F(FlatLines, NeverEvaluateAnOlderLineOfTheSameNumber) {
    // The foot search leaves its line in slot 0; a later definition under the same number must win.
    const DefinitionRecord first[] = {straight_record({0, 0, 0}, {10, 0, 0}, 256)};
    float station = 0;
    float distance = 0;
    ASSERT_EQ(QVX_FLIB_GAXLOT(7, 256, first, {3, 2, 0}, station, distance), flat_status::done);
    EXPECT_FLOAT_EQ(station, 3);
    EXPECT_FLOAT_EQ(distance, 2);
    // Unlike the evaluation, the foot search leaves its line behind both in the database and in
    // the store. This is the older line that the next definition must replace.
    EXPECT_TRUE(key_holds_records(31, 7));
    EXPECT_NE(geometry_store().slot(0)->lines.find(7), nullptr);

    // The same number, moved to y = 5: station 1 must give (1, 5, 0), where the older line would
    // give (1, 0, 0).
    const DefinitionRecord second[] = {straight_record({0, 5, 0}, {10, 5, 0}, 256)};
    FlatAxisPoint point;
    station = 1;
    ASSERT_EQ(QVX_FLIB_GAXIS(7, 256, second, station, point), flat_status::done);
    EXPECT_EQ(point.point, (Vec3f{1, 5, 0}));
    ASSERT_EQ(QVX_FLIB_GAXLOT(7, 256, first, {3, 2, 0}, station, distance), flat_status::done);
    // The first definition holds again: from (3, 2, 0) it is 2 away, while the second would be 3
    // away.
    EXPECT_FLOAT_EQ(distance, 2);
}

TEST_F(FlatLines, ReportTheFootSearchByStatus) {
    straight_axis(1000001, {0, 0, 0}, {10, 0, 0});
    float station = 0;
    float distance = 0;
    // The foot of (12, 1, 0) lies past the end, so the station stops at 10; the status is still
    // done, with no remark.
    EXPECT_EQ(QVX_FLIB_GAXLOT(1, 0, {}, {12, 1, 0}, station, distance), flat_status::done);
    EXPECT_EQ(station, 10);
    EXPECT_EQ(QVX_FLIB_GAXLOT(2, 0, {}, {1, 1, 0}, station, distance), flat_status::invalid);
    EXPECT_EQ(QVX_FLIB_GAXLOT(0, 0, {}, {1, 1, 0}, station, distance), flat_status::invalid);
}

TEST_F(FlatLines, FindTheCrossingNearAPointWithItsStatus) {
    straight_axis(1000001, {0, 0, 0}, {10, 0, 0});
    straight_axis(1000002, {5, -5, 0}, {5, 5, 0});
    straight_axis(1000003, {7, -5, 0.05}, {7, 5, 0.05});  // passes line 1 at 0.05, within 0.01 x 10
    straight_axis(1000004, {8, -5, 1}, {8, 5, 1});
    float s1 = -1;
    float s2 = -1;
    // The given point only has to be near the crossing: from (4, 1, 0) the search reaches (5, 0,
    // 0), which is station 5 on both lines.
    EXPECT_EQ(QVX_FLIB_GAXSCT(1, 0, 2, 0, {4, 1, 0}, s1, s2), flat_status::done);
    EXPECT_FLOAT_EQ(s1, 5);
    EXPECT_FLOAT_EQ(s2, 5);
    EXPECT_EQ(QVX_FLIB_GAXSCT(1, 0, 3, 0, {7, 0, 0}, s1, s2), flat_status::remark);
    EXPECT_NEAR(s1, 7, 1e-5);
    s1 = -1;
    EXPECT_EQ(QVX_FLIB_GAXSCT(1, 0, 4, 0, {8, 0, 0}, s1, s2), flat_status::failed);
    EXPECT_EQ(s1, -1);
    // A line that does not exist makes the crossing fail, where the evaluation and the foot search
    // answer invalid.
    EXPECT_EQ(QVX_FLIB_GAXSCT(1, 0, 9, 0, {8, 0, 0}, s1, s2), flat_status::failed);
    // Lines defined on the spot are refused on either side, as is a negative number.
    for (const auto& [c1, c2, n2] : {std::tuple{256, 0, 2}, std::tuple{0, 256, 2}, std::tuple{0, 0, -1}}) {
        EXPECT_EQ(QVX_FLIB_GAXSCT(1, c1, n2, c2, {4, 1, 0}, s1, s2), flat_status::invalid);
    }
}

TEST_F(FlatLines, OfferNoTangentSearch) {
    // The status is invalid for each control word, but the value differs: 0 and 256 set it to 0,
    // while 257, with its lowest bit set, leaves it untouched.
    for (const int control : {0, 256}) {
        float value = 7;
        EXPECT_EQ(QVX_FLIB_GAXTAN(control, value), flat_status::invalid);
        EXPECT_EQ(value, 0);
    }
    float value = 7;
    EXPECT_EQ(QVX_FLIB_GAXTAN(257, value), flat_status::invalid);
    EXPECT_EQ(value, 7);
}

TEST_F(FlatLines, GiveAPolylineWithItsFlagsPacked) {
    straight_axis(1000001, {0, 0, 0}, {10, 0, 0});
    const q::Record head = RecordBuilder(39).integer(0, 0).integer(1, 11).integer(2, 12).text(22, 68, "beam").record();
    const q::Record attributes = RecordBuilder(42).integer(0, 100).integer(1, 5).integer(2, 3).record();
    put(31, 1, {head, attributes, records::record_of(records::LineReference{-1000001, 0, 0, 0})});
    const FlatPolygon polygon = QVX_FLIB_GAX(1, 10);
    ASSERT_EQ(polygon.code, 0);
    EXPECT_EQ(polygon.header, (std::array<int, 4>{11, 12, 0, 5}));
    ASSERT_EQ(polygon.points.size(), 2u);
    EXPECT_EQ(polygon.points[0].flag, 3 + 5 * 8192);  // from 1024 3 + 128 5 + 1
    EXPECT_EQ(polygon.points[1].values[0], 10);
    EXPECT_EQ(polygon.points[1].values[1], 10);
    EXPECT_EQ(q::trim_blanks(unpacked(polygon.text, 68)), "beam");
}

TEST_F(FlatLines, AnswerCallersOfTheExportedForms) {
    // One record (256) with clamping (2): the line is 8 long, so station 10 is written back as 8
    // and the status is a remark.
    const DefinitionRecord record = straight_record({0, 0, 0}, {0, 0, 8}, 256 + 2);
    // The exported form takes a record as plain words: the control word, the key, then the
    // geometry from word 2 on.
    std::array<int, 24> words{record.control, record.key};
    std::copy(record.geometry.begin(), record.geometry.end(), words.begin() + 2);
    const int number = 9;
    float station = 10;
    float length = 0;
    std::array<float, 3> point{}, x_axis{}, side{}, curvature{};
    int status = -1;
    ::QVX_FLIB_GAXIS(&number, words.data(), &station, &length, point.data(), x_axis.data(), side.data(),
                     curvature.data(), &status);
    EXPECT_EQ(status, flat_status::remark);
    EXPECT_EQ(station, 8);
    EXPECT_EQ(point, (std::array<float, 3>{0, 0, 8}));
    EXPECT_EQ(x_axis, (std::array<float, 3>{0, 0, 1}));

    const int control = 0;
    float value = 5;
    ::QVX_FLIB_GAXTAN(&number, &control, nullptr, &value, &status);
    EXPECT_EQ(status, flat_status::invalid);
    EXPECT_EQ(value, 0);

    straight_axis(1000001, {0, 0, 0}, {10, 0, 0});
    const q::Record head = RecordBuilder(39).integer(0, 0).integer(1, 11).integer(2, 12).text(22, 68, "tie").record();
    const q::Record attributes = RecordBuilder(42).integer(0, 100).integer(1, 5).integer(2, 3).record();
    put(31, 1, {head, attributes, records::record_of(records::LineReference{-1000001, 0, 0, 0})});
    const int line = 1;
    const int capacity = 4;
    // Started at -1 because 0 is an expected answer for some of them.
    int header3 = -1, header4 = -1, count = -1, code = -1;
    std::array<int, 2> header12{};
    std::array<int, 4> flags{};
    // Eight values for each of the four points of the capacity. The straight line fills two
    // points, so the second begins at entry 8.
    std::array<float, 32> records{};
    std::array<char, 5> text{};
    ::QVX_FLIB_GAX(&line, &header3, header12.data(), &header4, flags.data(), records.data(), &count, &capacity,
                   text.data(), static_cast<int>(text.size()), &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(header3, 0);
    EXPECT_EQ(header12, (std::array<int, 2>{11, 12}));
    EXPECT_EQ(header4, 5);
    // The packed flag 3 + 5 x 8192 = 40963, the same as in the C++ form.
    EXPECT_EQ(flags[1], 40963);
    EXPECT_EQ(records[8], 10);  // the second point's station
    // The text is padded with blanks to the field's five characters and has no terminator, so the
    // string is built from pointer and size.
    EXPECT_EQ(std::string(text.data(), text.size()), "tie  ");
}

#if !defined(__SANITIZE_ADDRESS__)
// Asking for INT_MAX points must end in code 128 with an empty list. The test is left out under
// AddressSanitizer, which by default ends the process on an oversized allocation instead of
// letting it fail.
TEST_F(FlatLines, ReportRoomForAPolylineThatCannotBeHadAndBuildNothing) {
    straight_axis(1000001, {0, 0, 0}, {10, 0, 0});
    const FlatPolygon polygon = QVX_FLIB_GAX(1, INT_MAX);
    EXPECT_EQ(polygon.code, 128);
    EXPECT_TRUE(polygon.points.empty());
}
#endif

// Each test gets a fresh plane numbered 3, with u from 0 to 4, v from 0 to 3 and its origin at (1,
// 2, 3). It is added after the base class has been constructed, as member initializers run after
// the bases.
class FlatAreas : public AreaTest {
  protected:
    std::shared_ptr<Area> plane_ = [] {
        auto area = add_area(3, AreaType::plane, {0, 4, 0, 3});
        area->origin = {1, 2, 3};
        return area;
    }();
};

TEST_F(FlatAreas, EvaluateWhatTheControlWordAsksFor) {
    FlatAreaPoint point;
    point.derivatives.fill(-1);
    // Control word 0 asks for the point alone: (1, 2, 3) + (1, 2, 0) = (2, 4, 3). The derivatives
    // keep their -1.
    EXPECT_EQ(QVX_FLIB_GAREA(3, 1, 2, 0, point), flat_status::done);
    EXPECT_EQ(point.point, (Vec3f{2, 4, 3}));
    EXPECT_EQ(point.element[0], 1);
    EXPECT_EQ(point.element[1], 0);
    EXPECT_EQ(point.derivatives[0], -1);

    // Bits 1 and 4 together bring the normal into the first three entries and set element[1]; the
    // entries from 3 on are still untouched.
    EXPECT_EQ(QVX_FLIB_GAREA(3, 1, 2, 1 | 4, point), flat_status::done);
    EXPECT_EQ(point.element[1], 1);
    EXPECT_EQ((std::array<float, 3>{point.derivatives[0], point.derivatives[1], point.derivatives[2]}),
              (std::array<float, 3>{0, 0, 1}));
    EXPECT_EQ(point.derivatives[3], -1);

    // Bit 2 fills entries 3 to 8 with the derivatives along u and v. They are given even though u
    // = 5 lies past the domain's end at 4, which only turns the status into a remark.
    EXPECT_EQ(QVX_FLIB_GAREA(3, 5, 2, 2, point), flat_status::remark);  // u beyond the domain
    EXPECT_EQ((std::array<float, 6>{point.derivatives[3], point.derivatives[4], point.derivatives[5],
                                    point.derivatives[6], point.derivatives[7], point.derivatives[8]}),
              (std::array<float, 6>{1, 0, 0, 0, 1, 0}));
    EXPECT_EQ(QVX_FLIB_GAREA(4, 1, 2, 0, point), flat_status::invalid);
}

TEST_F(FlatAreas, FindTheFootOfAPointWithItsStatus) {
    float u = 0;
    float v = 0;
    float distance = 0;
    // Relative to the origin the point is (1.5, 1, 4): u, v and the height above the plane.
    EXPECT_EQ(QVX_FLIB_GARLOT(3, {2.5f, 3, 7}, u, v, distance), flat_status::done);
    EXPECT_FLOAT_EQ(u, 1.5f);
    EXPECT_FLOAT_EQ(v, 1);
    EXPECT_FLOAT_EQ(distance, 4);
    // The search runs on the area extended beyond its domain.
    EXPECT_EQ(QVX_FLIB_GARLOT(3, {9, 3, 3}, u, v, distance), flat_status::done);
    // 9 - 1 = 8 lies beyond the domain's end at 4, yet the status is done, unlike the remark of
    // the evaluation.
    EXPECT_FLOAT_EQ(u, 8);
    EXPECT_FLOAT_EQ(distance, 0);
    EXPECT_EQ(QVX_FLIB_GARLOT(4, {2.5f, 3, 7}, u, v, distance), flat_status::invalid);
}

}  // namespace
}  // namespace qvx::geo
