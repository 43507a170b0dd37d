// The flat functions as a caller by item number uses them: texts ended as C strings, the short overloads,
// the axis from points, the transforms of components.

#include "qvx/geo/classes/flat_functions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "qvx/geo/storage/geometry_store.h"
#include "qvx/geo/storage/record_layouts.h"
#include "qvx/q/databases.h"
#include "qvx/q/testkit/fresh_process.h"
#include "qvx/q/testkit/record_builder.h"

namespace {

using qvx::q::Record;
using qvx::q::testkit::RecordBuilder;

class FlatFunctions : public testing::Test {
  protected:
    FlatFunctions() { qvx::geo::geometry_store().reset(); }
    ~FlatFunctions() override { qvx::geo::geometry_store().reset(); }

    /// The quarter circle of radius 2 about the origin from (2, 0, 0) towards +y as axis 1000001, built
    /// from points.
    static int quarter_circle() {
        float points[6][3] = {{0, 0, 0}, {2, 0, 0}, {0, 5, 0}, {0, 0, 0}, {0, 0, 1}, {0, 0, 0}};
        int status = -1;
        return qvx_geo_gaxb(0, 3, 1000001, 2, points, 3, status);
    }

    /// The structural line 1 from (0, 0, 0) to (4, 0, 0) whose first record carries `text`.
    static void structural_line(const char* text) {
        const Record head = RecordBuilder(39).integer(0, 0).text(22, 68, text).record();
        const Record segment =
            RecordBuilder(22).integer(0, 1).real(3, 4).real(8, 1).real(13, 4).real(14, 4).real(17, 1).record();
        const std::vector<Record> records{head, segment};
        qvx::q::databases().work().replace({31, 1}, records);
    }

  private:
    qvx::q::testkit::FreshProcess process_;
};

TEST_F(FlatFunctions, EndATextAtItsLastLetter) {
    structural_line("abc");
    int line[3] = {0, 31, 1};
    int a[12] = {};
    int b[12] = {};
    int c = 0;
    float d = 0;
    float e[3] = {};
    char text[8];
    std::memset(text, 'x', sizeof text);
    ASSERT_EQ(qvx_geo_sln_properties(line, a, b, c, d, e, text, 8), 0);
    EXPECT_EQ(std::string(text, 8), std::string("abc\0\0\0\0\0", 8));

    std::memset(text, 'x', sizeof text);
    ASSERT_EQ(qvx_geo_sln_properties(line, a, b, c, d, e, text, 0), 0);
    EXPECT_EQ(std::string(text, 8), "xxxxxxxx");
    ASSERT_EQ(qvx_geo_sln_properties(line, a, b, c, d, e, text, -3), 0);
    EXPECT_EQ(std::string(text, 8), "xxxxxxxx");
}

TEST_F(FlatFunctions, EndATextAfterItsLastWholeCharacter) {
    // "abcde" and a two-byte letter fill seven bytes; the end that makes room for the zero character took the
    // letter's second byte and left its first.
    struct Case {
        const char* stored;
        int length;
        std::string expected;
    };
    const Case cases[] = {
        {"abcde\xc3\xbc", 7, std::string("abcde\0\0", 7)},
        {"abcd\xe2\x82\xac", 7, std::string("abcd\0\0\0", 7)},
        {"ab\xc3\xbc", 4, std::string("ab\0\0", 4)},
        {"ab\xc3\xbc", 5, std::string("ab\xc3\xbc\0", 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        qvx::geo::geometry_store().reset();
        structural_line(c.stored);
        int line[3] = {0, 31, 1};
        int a[12] = {};
        int b[12] = {};
        int n = 0;
        float d = 0;
        float e[3] = {};
        char text[8];
        std::memset(text, 'x', sizeof text);
        ASSERT_EQ(qvx_geo_sln_properties(line, a, b, n, d, e, text, c.length), 0);
        EXPECT_EQ(std::string(text, static_cast<std::size_t>(c.length)), c.expected);
    }
}

TEST_F(FlatFunctions, EvaluateAnAxisFromPointsThroughEveryForm) {
    ASSERT_EQ(quarter_circle(), 0);
    int axis[3] = {0, 3, 1000001};
    EXPECT_EQ(qvx_geo_gln_type(axis), QVX_GEO_GLN_ARCS);
    int missing[3] = {0, 3, 1000002};
    EXPECT_EQ(qvx_geo_gln_type(missing), QVX_GEO_GLN_MISSING);

    float start = -1;
    float end = -1;
    ASSERT_EQ(qvx_geo_gln_properties(axis, start, end), 0);
    EXPECT_EQ(start, 0);
    EXPECT_NEAR(end, std::numbers::pi, 1e-6);

    float start_point[3] = {};
    float end_point[3] = {};
    ASSERT_EQ(qvx_geo_gln_properties(axis, start_point, end_point), 0);
    EXPECT_NEAR(start_point[0], 2, 1e-6);
    EXPECT_NEAR(end_point[1], 2, 1e-6);
    float length_out = 0;
    float local_z[3] = {};
    int segments = 0;
    ASSERT_EQ(qvx_geo_gln_properties(axis, start, end, start_point, end_point, length_out, local_z, segments), 0);
    EXPECT_NEAR(length_out, std::numbers::pi, 1e-6);
    EXPECT_GE(segments, 1);
    EXPECT_EQ(qvx_geo_get_gln_straight(axis, 0, start_point, end_point), 2);  // not a straight
    EXPECT_NEAR(end_point[1], 2, 1e-6);
    float first[3] = {};
    float second[3] = {};
    float third[3] = {};
    float radius = 0;
    float fourth[3] = {};
    ASSERT_LT(qvx_geo_get_gln_circle(axis, 0, first, second, third, radius, fourth), 128);
    EXPECT_NEAR(radius, 2, 1e-5);

    double station = std::numbers::pi / 2;
    double point[3] = {};
    double length = 0;
    double frame[3][3] = {};
    ASSERT_EQ(qvx_geo_gaxis(axis, 0, station, point, length, frame), 0);
    EXPECT_NEAR(point[0], std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(point[1], std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(length, std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(frame[0][0], -std::sqrt(0.5), 1e-12);  // the local x axis along the tangent

    float foot_station = 7;
    float distance = 0;
    float outside[3] = {3, 0, 0};
    ASSERT_LT(qvx_geo_gaxlot(axis, 0, outside, foot_station, distance), 128);
    EXPECT_NEAR(foot_station, 0, 1e-6);
    EXPECT_NEAR(distance, 1, 1e-6);

    float value = 5;
    float vector[3] = {};
    EXPECT_EQ(qvx_geo_gaxtan(axis, 0, vector, value), 3);
    EXPECT_EQ(value, 0);
}

TEST_F(FlatFunctions, HandEachShortFormItsOwnOutputs) {
    // The quarter circle at its middle: the point (r, r) / sqrt 2, the unit tangent, the second derivative
    // of length 1 / r towards the centre, the length r pi / 4 (r = 2).
    ASSERT_EQ(quarter_circle(), 0);
    int axis[3] = {0, 3, 1000001};
    const float h = std::sqrt(0.5F);
    float station = std::numbers::pi_v<float> / 2;
    float point[3] = {};
    float tangent[3] = {};
    float third[3] = {};
    float scalar = 0;
    float frame[3][3] = {};
    ASSERT_EQ(qvx_geo_gaxis(axis, 0, station, point), 0);
    EXPECT_NEAR(point[0], 2 * h, 1e-6);
    ASSERT_EQ(qvx_geo_gaxis(axis, 0, station, point, tangent), 0);
    EXPECT_NEAR(tangent[0], -h, 1e-6);
    EXPECT_NEAR(tangent[1], h, 1e-6);
    ASSERT_EQ(qvx_geo_gaxis(axis, 0, station, point, tangent, third), 0);
    EXPECT_NEAR(third[0], -h / 2, 1e-6);
    EXPECT_NEAR(third[1], -h / 2, 1e-6);
    ASSERT_EQ(qvx_geo_gaxis(axis, 0, station, point, tangent, third, scalar, frame), 0);
    EXPECT_NEAR(scalar, std::numbers::pi / 2, 1e-6);
    EXPECT_NEAR(frame[0][1], h, 1e-6);
    scalar = 0;
    frame[0][1] = 0;
    ASSERT_EQ(qvx_geo_gaxis(axis, 0, station, point, scalar, frame), 0);
    EXPECT_NEAR(scalar, std::numbers::pi / 2, 1e-6);
    EXPECT_NEAR(frame[0][1], h, 1e-6);

    // The secondary axis A of an axis without secondaries is the axis; the descriptor stays as it was.
    double at[3] = {};
    double unit[3] = {};
    double second[3] = {};
    double length = 0;
    double axes[3][3] = {};
    ASSERT_LT(qvx_geo_gaxiss(axis, 1, 0, std::numbers::pi / 2, at, unit, second, length, axes), 128);
    EXPECT_NEAR(at[0], std::sqrt(2.0), 1e-9);
    EXPECT_EQ((std::vector<int>(axis, axis + 3)), (std::vector<int>{0, 3, 1000001}));

    // The tangent search is never offered; the value is cleared up to mode 256 only.
    float value = 5;
    float vector[3] = {};
    EXPECT_EQ(qvx_geo_gaxtan(axis, 257, vector, value), 3);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(qvx_geo_gaxtan(axis, 256, vector, value), 3);
    EXPECT_EQ(value, 0);
}

TEST_F(FlatFunctions, SearchAndApproximateTheAxisInBothPrecisions) {
    // The quarter circle of radius 2: curvature 1/2, the plane x = y crossed at station pi / 2.
    ASSERT_EQ(quarter_circle(), 0);
    int axis[3] = {0, 3, 1000001};
    float point[3] = {};
    float length = 0;
    float curvature = 0;
    float frenet[3][3] = {};
    float local[3][3] = {};
    ASSERT_EQ(qvx_geo_gaxisx(axis, 0, 1.0F, point, length, curvature, frenet, local), 0);
    EXPECT_NEAR(length, 1, 1e-6);
    EXPECT_NEAR(curvature, 0.5, 1e-6);
    double point8[3] = {};
    double length8 = 0;
    double curvature8 = 0;
    double frenet8[3][3] = {};
    double local8[3][3] = {};
    ASSERT_EQ(qvx_geo_gaxisx(axis, 0, 1.0, point8, length8, curvature8, frenet8, local8), 0);
    EXPECT_NEAR(curvature8, 0.5, 1e-12);

    float origin[3] = {0, 0, 0};
    float normal[3] = {1, -1, 0};
    float station = 0.1F;
    float second = 0;
    ASSERT_LT(qvx_geo_gaxplane(axis, 0, origin, normal, station, second), 128);
    EXPECT_NEAR(station, std::numbers::pi / 2, 1e-5);
    double origin8[3] = {0, 0, 0};
    double normal8[3] = {1, -1, 0};
    double station8 = 0.1;
    double second8 = 0;
    ASSERT_LT(qvx_geo_gaxplane(axis, 0, origin8, normal8, station8, second8), 128);
    EXPECT_NEAR(station8, std::numbers::pi / 2, 1e-6);

    // The polyline starts and ends at the segment ends, its points on the circle.
    int flags[64] = {};
    float points[64][4] = {};
    int count = 0;
    float start = 0;
    ASSERT_EQ(qvx_geo_gax(axis, 0, 0, flags, points[0], 4, 64, count, start, 0.01F), 0);
    ASSERT_GE(count, 3);
    EXPECT_EQ(flags[0], 1);
    EXPECT_NEAR(points[count - 1][0], std::numbers::pi, 1e-5);
    for (int index = 0; index < count; ++index) {
        EXPECT_NEAR(std::hypot(points[index][1], points[index][2]), 2, 1e-5);
    }
}

TEST_F(FlatFunctions, BuildAPolylineAxisFromPointRecords) {
    std::vector<Record> records{Record{0}};
    for (const double x : {0.0, 1.0, 3.0}) {
        const double values[7] = {x, x, 0, 0, 0, 0, 0};  // parameter, point, three further values
        Record record(16, 0);
        record[0] = 192;
        std::memcpy(record.data() + 2, values, sizeof values);
        records.push_back(record);
    }
    qvx::q::databases().work().replace({3, 1000007}, records);
    int status = -1;
    ASSERT_EQ(qvx_geo_gaxc(0, 3, 1000007, 0, 1, 3, status), 0);
    EXPECT_EQ(status, 0);
    qvx::geo::geometry_store().reset();
    int axis[3] = {0, 3, 1000007};
    double station = 2;
    double point[3] = {};
    ASSERT_EQ(qvx_geo_gaxis(axis, 0, station, point), 0);
    EXPECT_NEAR(point[0], 2, 1e-12);
    EXPECT_NEAR(point[1], 0, 1e-12);
}

TEST_F(FlatFunctions, MapComponentsBetweenLocalAndGlobalAxes) {
    float axes[3][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
    float local[3] = {1, 0, 0};
    float global[3];
    qvx_geo_trans_to_global(local, axes, global);
    EXPECT_EQ((std::vector<float>(global, global + 3)), (std::vector<float>{0, 1, 0}));
    float back[3];
    qvx_geo_trans_to_local(global, axes, back);
    EXPECT_EQ((std::vector<float>(back, back + 3)), (std::vector<float>{1, 0, 0}));
    float mixed[3] = {1, 2, 3};
    qvx_geo_trans_to_global(mixed, axes, global);
    EXPECT_EQ((std::vector<float>(global, global + 3)), (std::vector<float>{-2, 1, 3}));

    // In place, as a caller turns one vector: the components written first were read again, giving
    // (-2, -2, 3).
    float turned[3] = {1, 2, 3};
    qvx_geo_trans_to_global(turned, axes, turned);
    EXPECT_EQ((std::vector<float>(turned, turned + 3)), (std::vector<float>{-2, 1, 3}));
    qvx_geo_trans_to_local(turned, axes, turned);
    EXPECT_EQ((std::vector<float>(turned, turned + 3)), (std::vector<float>{1, 2, 3}));
}

TEST_F(FlatFunctions, ConvertRecordLengthsInBytes) {
    // A record of another kind is left as it is; the length comes back in whole words.
    int record[4] = {7, 1, 2, 3};
    int length = 14;
    qvx_geo_data_convert(30, record, 10, length);
    EXPECT_EQ(length, 12);
    EXPECT_EQ(record[0], 7);
}

TEST_F(FlatFunctions, BuildAnAreaFromACopyOfTheCallersRecord) {
    // The straight x = 2 from z 0 to 5 turned a whole turn about z: a cylinder of radius 2, parameter area
    // 5 times its circumference.
    float points[6][3] = {{0, 0, 0}, {2, 0, 0}, {2, 0, 5}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    int status = -1;
    ASSERT_EQ(qvx_geo_gaxb(0, 3, 1000003, 0, points, 3, status), 0);
    tagQDB_AREA area;
    area.area_type = qvx::geo::area_kind::rotation;
    area.line = 1000003;
    area.vector_1[2] = 1;
    area.v_end = 360;
    ASSERT_EQ(qvx_geo_gara(0, 5, 1000007, area, 0), 0);
    EXPECT_EQ(area.reference_radius, 0);
    EXPECT_EQ(area.v_end, 360);
    const auto stored = qvx::geo::records::layout_of<tagQDB_AREA>(qvx::q::databases().work().records({5, 1000007}).at(0));
    EXPECT_FLOAT_EQ(stored.reference_radius, 2);
    EXPECT_NEAR(stored.parameter_area, 20 * std::numbers::pi, 1e-3);

    // The cylinder through every form of the area functions: u the station along z, v the arc length on
    // radius 2 from the x axis.
    int cylinder[3] = {0, 5, 1000007};
    EXPECT_EQ(qvx_geo_gar_type(cylinder), QVX_GEO_GAR_ROTATION);
    const float quarter = std::numbers::pi_v<float>;
    float point[3] = {};
    ASSERT_LT(qvx_geo_garea(cylinder, 0, 3.0F, quarter, point), 128);
    EXPECT_NEAR(point[0], 0, 1e-5);
    EXPECT_NEAR(point[1], 2, 1e-5);
    EXPECT_NEAR(point[2], 3, 1e-5);
    float axes[3][3] = {};
    float element = 0;
    float second[3][3] = {};
    ASSERT_LT(qvx_geo_garea(cylinder, 0, 3.0F, quarter, point, axes, element), 128);
    EXPECT_NEAR(std::abs(axes[0][1]), 1, 1e-5);  // the normal along y
    EXPECT_NEAR(element, 1, 1e-5);
    ASSERT_LT(qvx_geo_garea(cylinder, 0, 3.0F, quarter, point, axes, element, second), 128);
    double at[3] = {};
    double normal[3][3] = {};
    double element8 = 0;
    double second8[3][3] = {};
    ASSERT_LT(qvx_geo_garea(cylinder, 0, 3.0, std::numbers::pi, at), 128);
    EXPECT_NEAR(at[1], 2, 1e-9);
    ASSERT_LT(qvx_geo_garea(cylinder, 0, 3.0, std::numbers::pi, at, normal, element8), 128);
    EXPECT_NEAR(element8, 1, 1e-9);
    ASSERT_LT(qvx_geo_garea(cylinder, 0, 3.0, std::numbers::pi, at, normal, element8, second8), 128);
    EXPECT_NEAR(std::abs(normal[0][1]), 1, 1e-9);

    float outside[3] = {0, 7, 4};
    float u = 2.5F;
    float v = 3.0F;
    float distance = 0;
    ASSERT_LT(qvx_geo_garlot(cylinder, 0, outside, u, v, distance), 128);
    EXPECT_NEAR(u, 4, 1e-4);
    EXPECT_NEAR(v, quarter, 1e-4);
    EXPECT_NEAR(distance, 5, 1e-4);
    double outside8[3] = {0, 7, 4};
    double u8 = 2.5;
    double v8 = 3.0;
    double distance8 = 0;
    ASSERT_LT(qvx_geo_garlot(cylinder, 0, outside8, u8, v8, distance8), 128);
    EXPECT_NEAR(u8, 4, 1e-6);
    EXPECT_NEAR(distance8, 5, 1e-6);
}

TEST_F(FlatFunctions, GiveTheThicknessOfTheAreaTheThirdEntryNames) {
    // A plane area whose area record gives the uniform thickness 0.3 in its word 6.
    Record area_record(48, 0);
    area_record[0] = 200;
    const float uniform = 0.3F;
    std::memcpy(&area_record[6], &uniform, sizeof uniform);
    qvx::geo::records::AreaMainRecord main{};
    main.identifier = 10;
    main.axes[0] = 1;
    main.axes[4] = 1;
    main.axes[8] = 1;
    main.parameters[2] = 100;
    main.parameters[4] = 100;
    qvx::q::databases().work().replace({32, 4},
                                       std::vector<Record>{area_record, qvx::geo::records::record_of(main)});
    int area[3] = {7, 99, 4};
    float point[3] = {10, 20, 0};
    float thickness = -1;
    qvx_geo_garthick(area, point, thickness);
    EXPECT_FLOAT_EQ(thickness, 0.3F);
    area[2] = 5;
    qvx_geo_garthick(area, point, thickness);
    EXPECT_EQ(thickness, 0);
}

TEST_F(FlatFunctions, ExposeTheAxisVariableEvaluationToC) {
    ASSERT_EQ(quarter_circle(), 0);
    EXPECT_EQ(qvx_geo_gaxvar_eval(0, 1000001, 1.0f), 0);  // an axis without variables sets none
}

}  // namespace
