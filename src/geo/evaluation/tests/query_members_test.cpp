// The members of the point and line queries that name their line otherwise or work in single precision,
// against the double-precision core, what each family answers for a missing line, and the C face.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <utility>
#include <vector>

#include "line_fixtures.h"
#include "query_fixture.h"
#include "qvx/geo/curves/nurbs_conversion.h"
#include "qvx/geo/evaluation/database_points.h"
#include "qvx/geo/evaluation/line_boxes.h"
#include "qvx/geo/evaluation/line_definition.h"
#include "qvx/geo/evaluation/line_polygons.h"
#include "qvx/geo/evaluation/line_properties.h"
#include "qvx/geo/evaluation/structural_line_polygons.h"
#include "qvx/geo/storage/record_layouts.h"

extern "C" {
// C linkage leaves parameter types out of the symbol, so a declaration here that drifts from its
// definition still links and then passes wrong arguments; change the two together. Inputs come by
// pointer, and the caller owns the arrays. `records` holds `rows` numbers for each point, one
// point after another, so point k starts at `rows * k`. `station` is read as the start and written
// as the station reached, which is what makes paging possible.
int QDB_GEO_0_mp_QDB_GEO_GAX8(const qvx::geo::Line* item, const int* secondary, const int* options, int* flags,
                              const int* flag_count, double* records, const int* rows, const int* columns, int* count,
                              double* station, const double* tolerance, const double* window);
// The same layout in single precision, without a window. The station handed back is rounded to
// float, so a caller paging on goes on from the rounded value.
int QDB_GEO_0_mp_QDB_GEO_GAX4(const qvx::geo::Line* item, const int* secondary, const int* options, int* flags,
                              const int* flag_count, float* records, const int* rows, const int* columns, int* count,
                              float* station, const float* tolerance);
// Takes a descriptor and its length in place of a line. Each point takes 11 floats in `records`,
// and `text_length` is the one argument passed by value.
int QDB_GEO_0_mp_QDB_GEO_GAX1(const int* descriptor, const int* length, const int* capacity, int* header, int* count,
                              int* flags, float* records, char* text, int text_length);
int QDB_GEO_0_mp_QDB_GEO_GAXIS5(const qvx::geo::Line* item, float* points, const int* capacity, int* count,
                                const float* start, const float* end);
// Both counts are read and written: they go in as the number of points or knots asked for and come
// back as the number there is. Going in as 0 they ask for the sizes alone, and then the arrays may
// be null.
int QDB_GEO_1_mp_QDB_GEO_GET_GLN_NURBS1(const int* descriptor, const int* length, const int* options, int* degree,
                                        float* points, const int* point_capacity, int* point_count, float* knots,
                                        const int* knot_capacity, int* knot_count);
}

namespace qvx::geo {
namespace {

// Axis numbers made through the fixture have to lie above 1,000,000.
constexpr int axis = 1000001;
// No test here writes an axis of this number, and every test starts with a fresh store, so looking
// it up finds nothing.
constexpr int missing = 1000009;

class QueryMembers : public QueryTest {
  protected:
    // The base class is constructed first and resets the store, so the arc is written into an
    // empty one. Every test therefore finds axis 1000001 in the work database as well as through
    // `arc_`, and can compare members that take a line with members that take a descriptor.
    QueryMembers() : arc_(quarter_circle(axis)) {}
    LineHandle arc_;
};

// Each double-precision result serves as the reference. The single-precision one must equal it
// after one rounding to float, bit for bit, so these are exact comparisons. A member that did its
// own arithmetic in float could differ in the last digit and fail here.
TEST_F(QueryMembers, GiveTheCoresResultsInTheirPrecision) {
    const std::array descriptor{axis};

    LineSummary<double> summary;
    ASSERT_EQ(QDB_GEO_GLN_PROPERTIES8(descriptor, summary), 0);
    std::optional<LineSummary<float>> single;
    // This has to be an ASSERT: the optional is dereferenced below, which is undefined if the call
    // left it empty.
    ASSERT_EQ(QDB_GEO_GLN_PROPERTIES1(descriptor, single), 0);
    EXPECT_EQ(single->end_point, convert<float>(summary.end_point));
    EXPECT_EQ(single->length, static_cast<float>(summary.length));

    LineCircle<double> circle;
    ASSERT_EQ(QDB_GEO_GET_GLN_CIRCLE8(arc_.get(), 0, circle), 0);
    // One member is given the line itself, the other finds it by descriptor; both have to agree
    // with the same reference circle.
    for (const auto& member : std::vector<std::function<int(LineCircle<float>&)>>{
             [&](LineCircle<float>& out) { return QDB_GEO_GET_GLN_CIRCLE2(arc_.get(), 0, out); },
             [&](LineCircle<float>& out) { return QDB_GEO_GET_GLN_CIRCLE1(descriptor, 0, out); }}) {
        LineCircle<float> narrow;
        ASSERT_EQ(member(narrow), 0);
        EXPECT_EQ(narrow.centre, convert<float>(circle.centre));
        EXPECT_EQ(narrow.radius, static_cast<float>(circle.radius));
        EXPECT_EQ(narrow.end, convert<float>(circle.end));
    }

    LinePolygon<double> polygon;
    // No start station means from the line's beginning. Room for 50 points is more than the arc
    // needs at this tolerance, since it comes to 17 points, so the polygon is not cut short and
    // its station is the end of the arc.
    ASSERT_EQ(QDB_GEO_GAX8(view_line(arc_.get()), Options(), 50, polygon, std::nullopt, 0.01), 0);
    for (const auto& member : std::vector<std::function<int(LinePolygon<float>&)>>{
             [&](LinePolygon<float>& out) { return QDB_GEO_GAX4(arc_.get(), 0, Options(), 50, out, {}, 0.01f); },
             [&](LinePolygon<float>& out) { return QDB_GEO_GAX3(descriptor, 0, Options(), 50, out, {}, 0.01f); }}) {
        LinePolygon<float> narrow;
        ASSERT_EQ(member(narrow), 0);
        // Equal sizes have to be established before point 3 is read. The float tolerance 0.01f is
        // not exactly 0.01 once widened, so the test also relies on both tolerances dividing the
        // arc alike.
        ASSERT_EQ(narrow.points.size(), polygon.points.size());
        EXPECT_EQ(narrow.points[3].point, convert<float>(polygon.points[3].point));
        EXPECT_EQ(narrow.station, static_cast<float>(polygon.station));
    }

    const std::optional<ItemBox> box = QDB_GEO_BBOX8(view_line(arc_.get()));
    const std::optional<ItemBoxf> narrow_box = QDB_GEO_BBOX(view_line(arc_.get()));
    // Both optionals are dereferenced next, so an empty one must end the test here.
    ASSERT_TRUE(box && narrow_box);
    EXPECT_EQ(narrow_box->half_extents, convert<float>(box->half_extents));
}

// The codes differ between families and callers tell them apart: the polylines answer -2, the
// structural polyline 2, the type query -1, and the properties, definitions and point placement
// 128. A new member belongs in the table with the code of its own family.
TEST_F(QueryMembers, AnswerEachFamilysOwnCodeForAMissingLine) {
    const std::array descriptor{missing};
    // The arrays offer real room, 3 points of 4 numbers and 4 knots, so that the code can only
    // come from the missing line and not from a missing array.
    std::vector<std::array<double, 4>> wide_points(3);
    std::vector<double> wide_knots(4);
    std::vector<std::array<float, 4>> points(3);
    std::vector<float> knots(4);
    struct Case {
        const char* name;
        std::function<int()> call;
        int code;
    };
    // Members that take a line get a null pointer or an empty view; the others get the descriptor
    // of the number that was never written. The lambdas capture the local arrays and the
    // descriptor by reference, so they may only be called within this test.
    const Case cases[] = {
        {"GAX8",
         [] {
             LinePolygon<double> out;
             return QDB_GEO_GAX8(LineView{}, Options(), 9, out);
         },
         -2},
        {"GAX4",
         [] {
             LinePolygon<float> out;
             return QDB_GEO_GAX4(nullptr, 0, Options(), 9, out);
         },
         -2},
        {"GAX3",
         [&] {
             LinePolygon<float> out;
             return QDB_GEO_GAX3(descriptor, 0, Options(), 9, out);
         },
         -2},
        {"GAX1",
         [&] {
             StructuralPolygon out;
             return QDB_GEO_GAX1(descriptor, 9, out);
         },
         2},
        {"GLN_TYPE1", [&] { return QDB_GEO_GLN_TYPE1(descriptor); }, -1},
        {"GLN_PROPERTIES8",
         [&] {
             LineSummary<double> out;
             return QDB_GEO_GLN_PROPERTIES8(descriptor, out);
         },
         128},
        {"GLN_PROPERTIES1",
         [&] {
             std::optional<LineSummary<float>> out;
             return QDB_GEO_GLN_PROPERTIES1(descriptor, out);
         },
         128},
        {"SLN_PROPERTIES1",
         [&] {
             StructuralLineData out;
             return QDB_GEO_SLN_PROPERTIES1(descriptor, true, out);
         },
         128},
        {"CIRCLE8",
         [] {
             LineCircle<double> out;
             return QDB_GEO_GET_GLN_CIRCLE8(nullptr, 0, out);
         },
         128},
        {"CIRCLE2",
         [] {
             LineCircle<float> out;
             return QDB_GEO_GET_GLN_CIRCLE2(nullptr, 0, out);
         },
         128},
        {"CIRCLE1",
         [&] {
             LineCircle<float> out;
             return QDB_GEO_GET_GLN_CIRCLE1(descriptor, 0, out);
         },
         128},
        {"STRAIGHT1",
         [&] {
             Vec3f a, e;
             return QDB_GEO_GET_GLN_STRAIGHT1(descriptor, 0, a, e);
         },
         128},
        {"NURBS8",
         [&] {
             NurbsArrays<double> out{0, wide_points, 3, wide_knots, 4};
             return QDB_GEO_GET_GLN_NURBS8(nullptr, 0, out);
         },
         128},
        {"NURBS2",
         [&] {
             NurbsArrays<float> out{0, points, 3, knots, 4};
             return QDB_GEO_GET_GLN_NURBS2(nullptr, 0, out);
         },
         128},
        {"NURBS1",
         [&] {
             NurbsArrays<float> out{0, points, 3, knots, 4};
             return QDB_GEO_GET_GLN_NURBS1(descriptor, 0, out);
         },
         128},
        {"GAXIS5",
         [] {
             std::vector<Vec3f> out;
             return QDB_GEO_GAXIS5(nullptr, 9, out);
         },
         128},
        {"GPT1",
         [] {
             // This looks up a point, not a line; the test has written no point, so number 4 is
             // not found.
             PointPlacement out;
             return QDB_GEO_GPT1(std::array{4}, out);
         },
         128},
    };
    // EXPECT and not ASSERT, so that one wrong code does not hide the cases after it; the trace
    // names the member.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(test.call(), test.code);
    }
}

// The row count is the stride between points and also decides how much is written for each. With 4
// rows a point is its station and x, y, z; with 9 the tangent follows from index 4 on.
TEST_F(QueryMembers, LayOutPolylineRecordsByTheirRowCount) {
    const int secondary = 0;
    const int options = 0;
    const double tolerance = 0.01;
    for (const int rows : {4, 9}) {
        SCOPED_TRACE(rows);
        const int columns = 20;
        // Filled with -7, which none of the checked results equals, so an element that was left
        // alone can be told from one that was written.
        std::vector<double> records(static_cast<std::size_t>(rows * columns), -7);
        std::vector<int> flags(columns, -7);
        int count = 0;
        double station = 0;
        ASSERT_EQ(QDB_GEO_0_mp_QDB_GEO_GAX8(arc_.get(), &secondary, &options, flags.data(), &columns, records.data(),
                                            &rows, &columns, &count, &station, &tolerance, nullptr),
                  0);
        EXPECT_EQ(count, 17);
        // A quarter of a circle of radius 5 is 5 * pi / 2 = 2.5 pi long, about 7.854. There is
        // room for 20 points and 17 are needed, so the station reached is the end of the arc.
        EXPECT_NEAR(station, 2.5 * std::numbers::pi, 1e-12);
        // The second point starts one stride in, at element 4 or 9. A wrong stride would put other
        // numbers at x and y, and their distance from the origin would not be 5.
        const double* second = records.data() + rows;
        EXPECT_NEAR(std::hypot(second[1], second[2]), 5, 1e-9);
        if (rows == 9) {
            EXPECT_NEAR(std::hypot(second[4], second[5]), 1, 1e-9);  // the unit tangent of the arc
            EXPECT_EQ(second[7], 0);
            EXPECT_EQ(second[8], 0);
        }
        // The first element after the 17 points is number 68 with 4 rows and 153 with 9.
        EXPECT_EQ(records[static_cast<std::size_t>(rows * count)], -7);  // nothing past the count
        // Index 16 is the seventeenth and last point.
        EXPECT_EQ(flags[16], 1);
    }
}

TEST_F(QueryMembers, WriteCentreVectorsOnlyWherePointsCarryThem) {
    put(31, 1,
        {q::testkit::RecordBuilder(39).integer(0, 0).record(),
         records::record_of(records::LineReference{-axis, 0, 0, 0})});
    const int descriptor[] = {1};
    const int length = 1;
    const int capacity = 4;
    std::array<int, 6> header{};
    int count = 0;
    std::array<int, 4> flags{};
    // 4 points of 11 floats make 44. The -7 shows which fields a point leaves unwritten.
    std::array<float, 44> records;
    records.fill(-7);
    ASSERT_EQ(QDB_GEO_0_mp_QDB_GEO_GAX1(descriptor, &length, &capacity, header.data(), &count, flags.data(),
                                        records.data(), nullptr, 0),
              0);
    ASSERT_EQ(count, 4);
    // The two end points carry the flag 3 and the two between them 0; the checks below tie the
    // centre vector to that difference.
    EXPECT_EQ(flags, (std::array<int, 4>{3, 0, 0, 3}));
    // Elements 8 and 9 of the first point hold the vector between the arc and its centre, so its
    // length is the radius 5.
    EXPECT_NEAR(std::hypot(records[8], records[9]), 5, 1e-5);
    // Element 8 of the second point, 19 in all, keeps what the caller's array held before. A
    // caller must not read these fields for an interior point.
    EXPECT_EQ(records[11 + 8], -7);  // an interior point carries none
    EXPECT_EQ(records[11 + 4], -1e-4f);
}

TEST_F(QueryMembers, AnswerANurbsQueryWithoutTouchingTheArrays) {
    // Built by hand: a straight curve of degree 1 with two control points of three coordinates
    // each, (0, 0, 0) and (1, 0, 0), and no weights stored. Two knots are enough, as the repeated
    // outer knots are not kept: 2 points + degree 1 - 1 = 2.
    LineHandle nurbs = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, 1000002);
    nurbs->type = line_type::nurbs;
    nurbs->degree = 1;
    nurbs->cpt_rows = 3;
    nurbs->cpt = {0, 0, 0, 1, 0, 0};
    nurbs->knot = {0, 1};
    Slot& slot = *QDB_GEO_DATA_GET_QDB(0);
    // Enters the line straight into the store's slot 0 without writing it to the database; the
    // descriptor query below finds it there.
    ASSERT_TRUE(slot.enter(slot.axes, nurbs, line_kind::axis, 1000002, octree_cube(*nurbs)));
    const int descriptor[] = {1000002};
    const int length = 1;
    const int options = 0;
    int degree = 0;
    const int capacity = 2;
    int point_count = 0;
    int knot_count = 0;
    // The sizing call: both counts go in as 0 and both arrays are null, yet the answer is 0 and
    // the counts come back as 2 and 2.
    ASSERT_EQ(QDB_GEO_1_mp_QDB_GEO_GET_GLN_NURBS1(descriptor, &length, &options, &degree, nullptr, &capacity,
                                                  &point_count, nullptr, &capacity, &knot_count),
              0);
    EXPECT_EQ(degree, 1);
    EXPECT_EQ(point_count, 2);
    EXPECT_EQ(knot_count, 2);
    std::array<float, 8> points{};
    std::array<float, 2> knots{};
    // The counts still hold the 2 and 2 of the sizing call and now go in as the numbers asked for,
    // so this call fills the arrays. Setting them back to 0 in between would ask for sizes again.
    ASSERT_EQ(QDB_GEO_1_mp_QDB_GEO_GET_GLN_NURBS1(descriptor, &length, &options, &degree, points.data(), &capacity,
                                                  &point_count, knots.data(), &capacity, &knot_count),
              0);
    // Each point comes out as four floats, x, y, z and weight. The line stores no weights, so 1 is
    // supplied.
    EXPECT_EQ(points, (std::array<float, 8>{0, 0, 0, 1, 1, 0, 0, 1}));
    EXPECT_EQ(knots[1], 1);
    // No array holds nothing, whatever its capacity says: the control points or knots asked for were
    // written through the null array, which ended the program.
    for (const bool points_missing : {true, false}) {
        SCOPED_TRACE(points_missing);
        // The previous call overwrote the counts, so each round has to ask for 2 of each again.
        // The array that is null then comes back with 0, while the other is still answered with 2.
        point_count = 2;
        knot_count = 2;
        EXPECT_EQ(QDB_GEO_1_mp_QDB_GEO_GET_GLN_NURBS1(descriptor, &length, &options, &degree,
                                                      points_missing ? nullptr : points.data(), &capacity, &point_count,
                                                      points_missing ? knots.data() : nullptr, &capacity, &knot_count),
                  0);
        EXPECT_EQ(point_count, points_missing ? 0 : 2);
        EXPECT_EQ(knot_count, points_missing ? 2 : 0);
    }
}

TEST_F(QueryMembers, WriteNoPolylineThroughAMissingArray) {
    // A null flag, record or point array with room above 0 had the polyline written through it, which
    // ended the program.
    const int secondary = 0;
    const int options = 0;
    const int rows = 4;
    const int room = 50;
    std::vector<int> flags(room, 7);
    std::vector<double> records(rows * room, 7.0);
    for (const bool flags_missing : {true, false}) {
        SCOPED_TRACE(flags_missing);
        int count = -1;
        // Exactly one of the two arrays is null in each round. The code returned is left to the
        // paging test below; what counts here is that the array that is present keeps its 7s, so a
        // refused call writes neither half of the polyline.
        QDB_GEO_0_mp_QDB_GEO_GAX8(arc_.get(), &secondary, &options, flags_missing ? nullptr : flags.data(), &room,
                                  flags_missing ? records.data() : nullptr, &rows, &room, &count, nullptr, nullptr,
                                  nullptr);
        EXPECT_LE(count, 0);
        EXPECT_EQ(flags, std::vector<int>(room, 7));
        EXPECT_EQ(records, std::vector<double>(rows * room, 7.0));
    }
    int count = -1;
    const int capacity = 10;
    // This family has a code of its own for a missing point array, 256, apart from the 128 for a
    // missing line. The count must be set to 0, not left at -1.
    EXPECT_EQ(QDB_GEO_0_mp_QDB_GEO_GAXIS5(arc_.get(), nullptr, &capacity, &count, nullptr, nullptr), 256);
    EXPECT_EQ(count, 0);
}

/// Pages through the polyline of `line` as a caller does: again from the station reached while the room
/// was filled. The calls made, at most `most_calls`, and the last answer.
template <class Real, class Call>
std::pair<int, int> page_to_the_end(Call call, bool flags_missing, bool records_missing, int room, int most_calls) {
    const int rows = 4;
    // At least one element even for room 0, because `data()` of an empty vector may be null and
    // the case would then test a missing array instead of missing room.
    std::vector<int> flags(static_cast<std::size_t>(std::max(room, 1)));
    std::vector<Real> records(static_cast<std::size_t>(rows * std::max(room, 1)));
    Real station = 0;
    for (int calls = 1;; ++calls) {
        // Starts at a value that no refusal may leave behind, so the check for 0 below proves that
        // the call wrote the count.
        int count = 7;
        const int code = call(flags_missing ? nullptr : flags.data(), &room,
                              records_missing ? nullptr : records.data(), &rows, &room, &count, &station);
        // A page that is not full is the last one. `most_calls` ends the loop for a member that
        // keeps answering full pages without getting further, so that the test fails instead of
        // hanging.
        if (code != 0 || count < room || calls == most_calls) {
            if (code != 0) {
                EXPECT_EQ(count, 0);
            }
            return {calls, code};
        }
    }
}

TEST_F(QueryMembers, RefuseAPolylineWithoutRoomForTwoPointsSoThatPagingEnds) {
    // Without room, or with room for one point, a call answered 0 with the station it began at: a caller
    // going on from there until the line's end called for ever.
    const int secondary = 0;
    const int options = 0;
    // Binds the arc and the unused arguments, so that the helper can page through either precision
    // with the same seven arguments.
    const auto wide = [&](int* flags, const int* flag_count, double* records, const int* rows, const int* columns,
                          int* count, double* station) {
        return QDB_GEO_0_mp_QDB_GEO_GAX8(arc_.get(), &secondary, &options, flags, flag_count, records, rows, columns,
                                         count, station, nullptr, nullptr);
    };
    const auto narrow = [&](int* flags, const int* flag_count, float* records, const int* rows, const int* columns,
                            int* count, float* station) {
        return QDB_GEO_0_mp_QDB_GEO_GAX4(arc_.get(), &secondary, &options, flags, flag_count, records, rows, columns,
                                         count, station, nullptr);
    };
    struct Case {
        const char* name;
        bool flags_missing;
        bool records_missing;
        int room;
    };
    // One thing is wrong in each case: the missing arrays come with room for 50, and the small
    // rooms with both arrays present.
    for (const Case& test : {Case{"no flags", true, false, 50}, Case{"no records", false, true, 50},
                             Case{"room 0", false, false, 0}, Case{"room 1", false, false, 1}}) {
        SCOPED_TRACE(test.name);
        const auto [calls, code] = page_to_the_end<double>(wide, test.flags_missing, test.records_missing, test.room, 100);
        // One call means that the first answer already ended the paging; 100 would mean that it
        // never ended by itself.
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(code, polygon_code::too_few_points);
        const auto [narrow_calls, narrow_code] =
            page_to_the_end<float>(narrow, test.flags_missing, test.records_missing, test.room, 100);
        EXPECT_EQ(narrow_calls, 1);
        EXPECT_EQ(narrow_code, polygon_code::too_few_points);
    }

    // Room for two points pages on to the end of the quarter circle.
    const auto [calls, code] = page_to_the_end<double>(wide, false, false, 2, 100);
    // Every full page here holds two points, so ending with 0 in fewer than 100 calls takes a
    // final page of fewer than two. The call that goes on from the line's end must therefore
    // answer 0 and not a refusal.
    EXPECT_EQ(code, 0);
    EXPECT_GT(calls, 2);
    EXPECT_LT(calls, 100);
}

TEST_F(QueryMembers, GiveNoSinglePrecisionDefinitionBeyondTheLargestFloat) {
    // A line whose end lies beyond the largest float had its end, centre, radius and control points given
    // as infinities, with the answers of a line that has them.
    const auto line_to = [&](int number, Vec3 end) {
        // Makes a straight axis with its control points and writes it, so that the members below
        // find it by descriptor.
        const LineHandle line = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, number);
        EXPECT_EQ(QDB_GEO_GLN_SETUPARC(*line, 0, Vec3{3e38, 0, 0}, end, Vec3{}, Vec3{0, 0, 1}), GeoStatus::ok);
        QDB_GEO_GLN_TONURBS(*line);
        written_and_read(*line);
    };
    // The largest float is about 3.4028e38, so 3.5e38 has no finite float. Only the x of this
    // line's end is too large: its start fits, and so does its length of about 1.12e38. The second
    // line ends at 3e38 and shows that large values which still fit are answered.
    line_to(1000002, {3.5e38, 1e38, 0});
    line_to(1000003, {3e38, 1e38, 0});
    for (const int number : {1000002, 1000003}) {
        SCOPED_TRACE(number);
        const bool beyond = number == 1000002;
        const std::array descriptor{0, line_kind::axis, number};
        LineCircle<float> circle;
        circle.radius = -1;
        // Compared only with `failed`, since the ordinary answer for a straight line need not be
        // 0: the straight query below gives `not_arc` and fills both points all the same.
        EXPECT_EQ(QDB_GEO_GET_GLN_CIRCLE1(descriptor, 0, circle) == eval_code::failed, beyond);
        // The -1 put in beforehand must survive a failure, so a caller's output is either complete
        // or untouched.
        EXPECT_EQ(circle.radius == -1, beyond);
        Vec3f start{-1, -1, -1};
        Vec3f end{-1, -1, -1};
        EXPECT_EQ(QDB_GEO_GET_GLN_STRAIGHT1(descriptor, 0, start, end),
                  beyond ? eval_code::failed : circle_code::not_arc);
        EXPECT_EQ(end, (beyond ? Vec3f{-1, -1, -1} : Vec3f{3e38f, 1e38f, 0}));
        std::optional<LineSummary<float>> summary;
        EXPECT_EQ(QDB_GEO_GLN_PROPERTIES1(descriptor, summary), beyond ? eval_code::failed : 0);
        EXPECT_EQ(summary.has_value(), !beyond);

        const int length = 3;
        const int options = 0;
        const int capacity = 4;
        int degree = -1;
        int point_count = 4;
        int knot_count = 4;
        std::array<float, 16> points{};
        std::array<float, 4> knots{};
        EXPECT_EQ(QDB_GEO_1_mp_QDB_GEO_GET_GLN_NURBS1(descriptor.data(), &length, &options, &degree, points.data(),
                                                      &capacity, &point_count, knots.data(), &capacity, &knot_count),
                  beyond ? eval_code::failed : 0);
        // On failure the degree is set to 0 while the point count keeps the 4 it went in with; a
        // caller has to go by the code, not by the count.
        EXPECT_EQ(degree, beyond ? 0 : 1);
        EXPECT_EQ(point_count, beyond ? 4 : 2);
        EXPECT_TRUE(std::ranges::all_of(points, [](float value) { return std::isfinite(value); }));
    }
}

TEST_F(QueryMembers, RefuseASinglePrecisionPageThatCannotGoBeyondItsStart) {
    // Two arcs of radius 5 from station 1e8 on, where floats lie 8 apart: a page of too little room handed
    // back the station it began at, so a caller going on from there got the same points for ever.
    using testing_lines::arc;
    const double start = 1e8;
    // Each arc spans 1.5 radians at radius 5 and is 7.5 long, so the second begins at 1e8 + 7.5
    // and the line ends at 1e8 + 15. The members here are given the line itself, so it needs no
    // entry in the database.
    const LineHandle line =
        testing_lines::line_of(line_type::arcs, {arc(5, 0, 1.5, start), arc(5, 1.5, 3.0, start + 7.5)}, 1000002);
    const int secondary = 0;
    const int options = 0;
    const int rows = 4;
    const auto page = [&](int room, float& station, std::vector<float>& records, int& count) {
        std::vector<int> flags(static_cast<std::size_t>(room));
        records.assign(static_cast<std::size_t>(rows * room), 0);
        count = 7;
        return QDB_GEO_0_mp_QDB_GEO_GAX4(line.get(), &secondary, &options, flags.data(), &room, records.data(), &rows,
                                         &room, &count, &station, nullptr);
    };
    // Between 2^26 and 2^27 floats are 8 apart, and 1e8 is one of them. A page that ends less than
    // 4 beyond the start has its station rounded back to 1e8, and such a page must be refused with
    // the station unchanged.
    for (const int room : {2, 3, 5}) {
        SCOPED_TRACE(room);
        auto station = static_cast<float>(start);
        std::vector<float> records;
        int count = 0;
        EXPECT_EQ(page(room, station, records, count), polygon_code::too_few_points);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(station, static_cast<float>(start));
    }

    // With room enough, each page goes on beyond its start, and the last reaches the end at 3 radians.
    const int room = 40;
    auto station = static_cast<float>(start);
    std::vector<float> records;
    // Set to a full page so that the loop is entered; after that it goes on for as long as pages
    // come back full.
    int count = room;
    std::vector<float> last_point;
    for (int calls = 0; count == room; ++calls) {
        // Bounds the loop, so that a station that stops moving fails the test instead of repeating
        // for ever.
        ASSERT_LT(calls, 10);
        const float began = station;
        ASSERT_EQ(page(room, station, records, count), 0);
        // Only a full page is followed by another call, so only then must the station have moved
        // on.
        if (count == room) {
            EXPECT_GT(station, began);
        }
        last_point.assign(records.begin() + rows * (count - 1), records.begin() + rows * count);
    }
    // 1e8 + 15 lies between the floats 1e8 + 8 and 1e8 + 16 and rounds to the latter, so the
    // expected value is rounded the same way.
    EXPECT_EQ(last_point[0], static_cast<float>(start + 15));
    // The coordinates, about (-4.95, 0.71), must be exact to 1e-5 although the stations are 8
    // apart: the rounding of a station must not move the point it belongs to.
    EXPECT_NEAR(last_point[1], 5 * std::cos(3.0), 1e-5);
    EXPECT_NEAR(last_point[2], 5 * std::sin(3.0), 1e-5);
}

}  // namespace
}  // namespace qvx::geo
