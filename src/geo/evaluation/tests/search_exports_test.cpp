// The C face of the searches along lines, called as other programs call it.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "qvx/geo/evaluation/conventions.h"
#include "search_fixture.h"

namespace qvx::geo {
struct Line;
}

extern "C" {
int QDB_GEO_1_mp_QDB_GEO_GAXDIST8(const qvx::geo::Line* item, const int* options, const double* point,
                                  const double* distance, double* station);
int QDB_GEO_1_mp_QDB_GEO_GAXDIST2(const qvx::geo::Line* item, const int* options, const float* point,
                                  const float* distance, float* station);
int QDB_GEO_1_mp_QDB_GEO_GAXDIST1(const int* descriptor, const int* length, const int* options, const float* point,
                                  const float* distance, float* station);
int QDB_GEO_1_mp_QDB_GEO_GAXLOT7(const int* descriptor, const int* length, const int* options, const double* point,
                                 double* station, double* distance);
int QDB_GEO_1_mp_QDB_GEO_GAXPSEGMENT1(const int* descriptor, const int* length, const int* options,
                                      const float* plane_point, const float* normal, const float* chord,
                                      const float* fraction, float* s1, float* s2);
int QDB_GEO_0_mp_QDB_GEO_GAXINTEGRATE2(const qvx::geo::Line* item, const float* stations, const int* count,
                                       float* results, const int* rows, const int* columns, const int* order,
                                       float* points, const int* point_rows, const int* point_columns,
                                       float* tangents, const int* tangent_rows, const int* tangent_columns);
int QDB_GEO_0_mp_QDB_GEO_GAXINTEGRATE1(const int* descriptor, const int* length, const float* stations,
                                       const int* count, float* results, const int* rows, const int* columns,
                                       const int* order, float* points, const int* point_rows,
                                       const int* point_columns, float* tangents, const int* tangent_rows,
                                       const int* tangent_columns);
}

namespace qvx::geo {
namespace {

using namespace search_fixture;
constexpr double pi = std::numbers::pi;

class SearchExports : public SearchTest {};

TEST_F(SearchExports, FindStationsAtADistance) {
    const LineHandle line = axis({straight({0, 0, 0}, {10, 0, 0}, 0, 10)}, line_type::straight);
    const int options = 0;
    const std::array<double, 3> point{0, 3, 0};
    const double distance = 5;
    double station = 5;
    EXPECT_EQ(QDB_GEO_1_mp_QDB_GEO_GAXDIST8(line.get(), &options, point.data(), &distance, &station), 0);
    EXPECT_NEAR(station, 4, 1e-7);
    const std::array<float, 3> narrow_point{0, 3, 0};
    const float narrow_distance = 5;
    float narrow = 5;
    EXPECT_EQ(QDB_GEO_1_mp_QDB_GEO_GAXDIST2(line.get(), &options, narrow_point.data(), &narrow_distance, &narrow), 0);
    EXPECT_NEAR(narrow, 4, 1e-6);

    written_and_read(*line);
    const int length = 3;
    narrow = 5;
    EXPECT_EQ(QDB_GEO_1_mp_QDB_GEO_GAXDIST1(descriptor.data(), &length, &options, narrow_point.data(),
                                            &narrow_distance, &narrow),
              0);
    EXPECT_NEAR(narrow, 4, 1e-6);
    EXPECT_EQ(QDB_GEO_1_mp_QDB_GEO_GAXDIST2(nullptr, &options, narrow_point.data(), &narrow_distance, &narrow), 128);
}

TEST_F(SearchExports, PlaceChordsAndIntegrate) {
    const LineHandle stored = written_and_read(*axis({arc(5, 0, pi / 2)}));
    const int length = 3;
    const int options = 0;
    const std::array<float, 3> plane_point{0, 0, 0};
    const std::array<float, 3> normal{1, -1, 0};
    const float chord = 2;
    const float fraction = 0.5f;
    float s1 = 1;
    float s2 = 0;
    EXPECT_LT(QDB_GEO_1_mp_QDB_GEO_GAXPSEGMENT1(descriptor.data(), &length, &options, plane_point.data(),
                                                normal.data(), &chord, &fraction, &s1, &s2),
              128);
    // The chord of 2 centred on the diagonal spans 45° ± asin(1/5).
    EXPECT_NEAR(s1, 5 * (pi / 4 - std::asin(0.2)), 1e-4);
    EXPECT_NEAR(s2, 5 * (pi / 4 + std::asin(0.2)), 1e-4);

    const std::array<float, 2> stations{0, static_cast<float>(2.5 * pi)};
    const int count = 2;
    const int rows = 3;
    const int columns = 2;
    std::array<float, 6> results{};
    std::array<float, 6> points{};
    EXPECT_EQ(QDB_GEO_0_mp_QDB_GEO_GAXINTEGRATE1(descriptor.data(), &length, stations.data(), &count, results.data(),
                                                 &rows, &columns, nullptr, points.data(), &rows, &columns, nullptr,
                                                 nullptr, nullptr),
              0);
    EXPECT_NEAR(results[3], 2.5 * pi, 1e-5);
    EXPECT_NEAR(results[4], pi / 2, 1e-5);
    EXPECT_NEAR(results[5], 0.2, 1e-6);
    EXPECT_NEAR(points[4], 5, 1e-5);
    const int order = 8;
    results.fill(0);
    EXPECT_EQ(QDB_GEO_0_mp_QDB_GEO_GAXINTEGRATE2(stored.get(), stations.data(), &count, results.data(), &rows,
                                                 &columns, &order, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                 nullptr),
              0);
    EXPECT_NEAR(results[3], 2.5 * pi, 1e-5);
    EXPECT_EQ(QDB_GEO_0_mp_QDB_GEO_GAXINTEGRATE2(nullptr, stations.data(), &count, results.data(), &rows, &columns,
                                                 nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              128);
    // A null station array with a count above 0 had its stations read through it, which ended the program.
    results.fill(7);
    QDB_GEO_0_mp_QDB_GEO_GAXINTEGRATE2(stored.get(), nullptr, &count, results.data(), &rows, &columns, nullptr,
                                       nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(results[3], 7);
}

/// A plain NURBS axis of the given control points (x, y) and stored knots, its stations its length, with secondary
/// axis 1 at `dy` to its left, kept in slot 0.
LineHandle nurbs_axis_beside(const std::vector<std::array<double, 2>>& control, int degree,
                             const std::vector<double>& knots, double dy) {
    std::vector<double> points;
    for (const auto& [x, y] : control) {
        points.insert(points.end(), {x, y, 0});
    }
    LineHandle line = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, axis_number);
    EXPECT_EQ(QDB_GEO_GLN_SETUPNURBS(*line, 0, degree, PointList{points, 3}, knots), GeoStatus::ok);
    add_offset_axis(*line, dy);
    Slot& slot = *QDB_GEO_DATA_GET_QDB(0);
    EXPECT_TRUE(slot.enter(slot.axes, line, line_kind::axis, axis_number, octree_cube(*line)));
    return line;
}

/// The cubic wave through the control points (k, -1) for even k and (k, 1) for odd k, k = 0 to 10, with its axis
/// `dy` beside it as `nurbs_axis_beside` makes it. The wave is symmetric about its crest at x = 5, which lies at half
/// its length and at y = 1/3, a sixth of (-1 + 4 - 1).
LineHandle wave_beside(double dy) {
    std::vector<std::array<double, 2>> control;
    for (int k = 0; k <= 10; ++k) {
        control.push_back({double(k), k % 2 == 1 ? 1.0 : -1.0});
    }
    return nurbs_axis_beside(control, 3, {0, 0, 0, 0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875, 1, 1, 1}, dy);
}

/// The foot of `point` on secondary axis 1 of the line kept in slot 0, searched from `station` through the exported
/// descriptor entry in start-value mode; writes the station and the distance, and answers the entry's code.
int start_value_foot_on_axis(const std::array<double, 3>& point, double& station, double& distance) {
    const std::array<int, 4> secondary_axis{0, line_kind::axis, axis_number, 1};
    const int length = 4;
    const int options = Options::start_value_mode;
    return QDB_GEO_1_mp_QDB_GEO_GAXLOT7(secondary_axis.data(), &length, &options, point.data(), &station, &distance);
}

TEST_F(SearchExports, GoOnFromAStartValueToTheFootWhereTheDistanceStillFalls) {
    // Beside each trough the axis 0.3 to the left turns back at two cusps. Runs from 3.169 and 8.874 ended at a cusp
    // and went on along the stretch before it, whose last samples lay on either side of the crest's foot and the
    // rise and fall to the cusp: the steps there settled on the cusp, and the sample before was answered 0.4848 away
    // where the distance still falls. Beside the axis 0.45 to the right the steps from 1.725 passed nearer than
    // where they settled, and that step was answered. The foot is the crest's: at half the length, 1/3 + dy from the
    // point's height.
    const struct {
        double dy;
        std::array<double, 3> point;
        double start;
    } cases[] = {{0.3, {5, 0.2, 0}, 3.169}, {0.3, {5, 0.2, 0}, 8.874}, {-0.45, {5, 0, 0}, 1.725}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dy << " from " << c.start);
        const LineHandle line = wave_beside(c.dy);
        double station = c.start;
        double distance = -1;
        EXPECT_EQ(start_value_foot_on_axis(c.point, station, distance), 0);
        EXPECT_NEAR(station, line->smax / 2, 1e-7);
        EXPECT_NEAR(distance, std::abs(1.0 / 3 + c.dy - c.point[1]), 1e-10);
        geometry_store().reset();
    }
}

TEST_F(SearchExports, GoOnFromAStartValueRunThatStopsWhereTheDistanceIsGreatest) {
    // The point lies on the normal through the crest, beyond the centre of curvature of the axis 0.3 to the left:
    // runs from the crest and from 1.27 either side of it stopped at the crest, 0.8333 away, where the distance is
    // greatest. The feet lie symmetric about the crest; foot and distance from scipy on the offset curve.
    const LineHandle line = wave_beside(0.3);
    const std::array<double, 3> point{5, -0.2, 0};
    for (const double from_crest : {-1.2676, 0.0, 1.2676}) {
        SCOPED_TRACE(from_crest);
        double station = line->smax / 2 + from_crest;
        double distance = -1;
        EXPECT_EQ(start_value_foot_on_axis(point, station, distance), 0);
        EXPECT_NEAR(std::abs(station - line->smax / 2), 0.5121818719692355, 1e-7);
        EXPECT_NEAR(distance, 0.7908541445985312, 1e-10);
    }
}

TEST_F(SearchExports, GoOnFromAStartValueToAFootThatTheSamplesOfTheWholeSideEnclose) {
    // Runs that stopped where the distance still falls went on along the rest of the line sampled as one stretch.
    // Beside the quadratic, two samples of opposite slope held the foot, a greatest distance and a farther foot,
    // and the run's end was answered 135.975 away with the distance falling at almost its full rate. Beside the
    // cubic, whose axis turns back at cusps, they held two such turns and the end was answered, 0.3069 away. Feet
    // and distances from scipy on the offset curves; the piece-wise search finds the same feet.
    const struct {
        std::vector<std::array<double, 2>> control;
        int degree;
        std::vector<double> knots;
        double dy;
        std::array<double, 3> point;
        double start;
        double foot;
        double station_tolerance;
        double distance;
    } cases[] = {
        {{{95.82471194578132, -138.09142868494243},
          {299.5654544835537, -65.73846099719299},
          {482.5380588349694, -167.1434248491235},
          {572.8085035045079, -169.53459974776612},
          {790.4571677797733, -319.51761243349546},
          {953.7669742605929, -176.65673031246445},
          {997.160630551315, -262.9941906287575},
          {1233.5083630853894, -232.16039429497383},
          {1448.7412252944923, -144.61206503191363},
          {1657.9104440922902, -159.891100241259},
          {1514.9833459350048, -89.03902405263226}},
         2,
         {0, 0, 0.15389837089469083, 0.41815389363153055, 0.6064108772648577, 0.7361002780015425, 0.7431831047530902,
          0.7511741496481172, 0.8218993442314786, 0.9601456880266058, 1, 1},
         3.8839380972872206,
         {1051.885008365894, -105.36605883781118, 0},
         1014.2961893678859,
         1318.3097514,
         1e-4,
         122.553891411789},
        {{{0.21557878974430822, 0.04462967633166267},
          {0.81142145927861897, 0.37003737556060368},
          {0.83114039735326983, 0.23481647977114484},
          {0.96640262805626376, 0.23588024107202274},
          {1.0378714246901857, 0.46929910595681584},
          {0.97049675207370723, 0.67982922927149669},
          {0.93781624611549919, 0.31767579617713387},
          {1.4264558768871669, 0.23174681090888855},
          {1.4339276397445195, 0.32401133008867034}},
         3,
         {0, 0, 0, 0.73450990818422024, 0.75676228640861465, 0.96446264156417161, 0.96912068807516527,
          0.9950116348970437, 1, 1, 1},
         0.15690831544326350,
         {1.1602183, 0.6202696, 0},
         1.31804,
         1.8929310464,
         1e-6,
         0.0316346894675704},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.foot);
        const LineHandle line = nurbs_axis_beside(c.control, c.degree, c.knots, c.dy);
        double station = c.start;
        double distance = -1;
        EXPECT_EQ(start_value_foot_on_axis(c.point, station, distance), 0);
        EXPECT_NEAR(station, c.foot, c.station_tolerance);
        EXPECT_NEAR(distance, c.distance, 1e-9 * c.distance);
        geometry_store().reset();
    }
}

}  // namespace
}  // namespace qvx::geo
