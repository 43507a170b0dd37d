// The exported derivation of one alignment element from the pair of records a caller passes: an element fits
// only where the one after it starts at its end.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

#include "qvx/geo/builders/alignment_records.h"
#include "qvx/geo/evaluation/alignment_derivation.h"

extern "C" {
void QDB_GEOG_GAXD_NEWS(qvx::geo::tagQDB_GAXD_ATB* pair, double* values, int* status);
void QDB_GEOG_GAXG_NEWS(const int* plane_code, qvx::geo::tagQDB_GAXD_ATB* pair, double* values, int* status);
void QDB_GEOG_GAXA_NEWS(qvx::geo::tagQDB_AXIS_ATB* pair, float* values, int* status);
void QDB_GEO_GAXD_EVAL0(const qvx::geo::tagQDB_GAXD_ATB* pair, const double* station, double* position,
                        double* direction, double* part, double* transition_distance);
}

namespace qvx::geo {
namespace {

namespace given = alignment_given;
constexpr double pi = std::numbers::pi;
constexpr int fits = 0;
constexpr int misfit = derivation_status::misfit;

/// The start of a chain at the origin, heading along x, at station 100.
CGAXD_ATB chain_start() {
    CGAXD_ATB start;
    start.direction = {1, 0, 0};
    start.station = 100;
    return start;
}

int derive(std::array<CGAXD_ATB, 2>& pair) {
    std::array<double, 5> stations{};
    int status = -1;
    QDB_GEOG_GAXD_NEWS(pair.data(), stations.data(), &status);
    return status;
}

/// How far from the end of the derived element the element after it starts.
double gap_to_next_start(const std::array<CGAXD_ATB, 2>& pair) {
    std::array<double, 2> end{};
    std::array<double, 2> direction{};
    std::array<double, 4> part{};
    double transition_distance = 0;
    ::QDB_GEO_GAXD_EVAL0(pair.data(), &pair[1].station, end.data(), direction.data(), part.data(),
                         &transition_distance);
    const CGAXD_ATB& e = pair[1];
    return std::hypot(end[0] - (e.point.x + e.start_offset * e.direction.x),
                      end[1] - (e.point.y + e.start_offset * e.direction.y));
}

struct Element {
    int options;
    double radius;
    double start_radius;
    double end_radius;
    double length;
    double heading;  ///< of the given end direction, radians
    Vec3 point;
};

std::array<CGAXD_ATB, 2> pair_of(const Element& given_values) {
    CGAXD_ATB e;
    e.options = given_values.options;
    e.arc_radius = given_values.radius;
    e.start_radius = given_values.start_radius;
    e.end_radius = given_values.end_radius;
    e.length = given_values.length;
    e.direction = {std::cos(given_values.heading), std::sin(given_values.heading), 0};
    e.point = given_values.point;
    return {chain_start(), e};
}

TEST(AlignmentPairExports, AnswerMisfitWhereTheTangentsMissTheGivenMainPoint) {
    // Each element leaves the start along x. A straight given its end point heads there only in its length: the
    // walk runs on along x, and a point off that line was answered 0 with the next element starting 44.7 from
    // this one's end. A curve's main point off the incoming tangent balanced its tangent lengths all the same.
    const int point = given::point;
    const int direction_and_point = given::direction | given::point;
    const struct {
        const char* name;
        Element element;
        int status;
    } cases[] = {
        {"straight to a point ahead", {point, 0, 0, 0, 0, 0, {50, 0, 0}}, fits},
        {"straight to a point aside", {point, 0, 0, 0, 0, 0, {30, 40, 0}}, misfit},
        {"straight to a point behind", {point, 0, 0, 0, 0, 0, {-50, 0, 0}}, misfit},
        {"straight of its length to a point aside", {given::length | point, 0, 0, 0, 50, 0, {30, 40, 0}}, misfit},
        {"straight headed to a point aside",
         {direction_and_point, 0, 0, 0, 0, std::atan2(40, 30), {30, 40, 0}},
         misfit},
        {"arc between its tangents", {direction_and_point, 100, 100, 100, 0, pi / 2, {100, 0, 0}}, fits},
        {"arc from aside", {direction_and_point, 100, 100, 100, 0, pi / 2, {100, 5, 0}}, misfit},
        {"arc after a lead-in", {direction_and_point, 100, 100, 100, 0, pi / 2, {150, 0, 0}}, fits},
        {"arc after a lead-in from aside", {direction_and_point, 100, 100, 100, 0, pi / 2, {150, -3, 0}}, misfit},
        {"arc of its length after a lead-in from aside",
         {given::length | point, 100, 100, 100, 50 * pi, 0, {150, 3, 0}},
         misfit},
        {"transitions fitted between the tangents", {direction_and_point, 300, 0, 0, 0, pi / 4, {150, 0, 0}}, fits},
        {"transitions fitted from aside", {direction_and_point, 300, 0, 0, 0, pi / 4, {150, 2, 0}}, misfit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<CGAXD_ATB, 2> pair = pair_of(c.element);
        EXPECT_EQ(derive(pair), c.status);
        if (c.status == fits) {
            EXPECT_LT(gap_to_next_start(pair), 1e-3);  // the fitted transitions stop within 1e-4 on the tangent
        }
    }
}

TEST(AlignmentPairExports, KeepTheMainPointATransitionDerivesForItself) {
    // A transition of length 60 from the straight into a radius of 200 puts its main point where its tangents
    // meet; given that point back it fits, given it 0.1 aside it does not.
    std::array<CGAXD_ATB, 2> pair = pair_of({given::length, 200, 0, 200, 60, 0, {}});
    ASSERT_EQ(derive(pair), fits);
    const Vec3 own_point = pair[1].point;
    EXPECT_NEAR(own_point.y, 0, 1e-12);
    EXPECT_NEAR(pair[1].deflection, 60.0 / 200 / 2, 1e-12);  // k L / 2
    for (const auto& [offset, status] : {std::pair{0.0, fits}, std::pair{0.1, misfit}}) {
        SCOPED_TRACE(offset);
        pair = pair_of({given::length | given::point, 200, 0, 200, 60, 0, own_point + Vec3{0, offset, 0}});
        EXPECT_EQ(derive(pair), status);
    }
}

TEST(AlignmentPairExports, AnswerMisfitInEveryPlaneAndPrecision) {
    // The straight to a point aside, in the plane normal to x (plane code 1: x local is y global) and in single
    // precision.
    std::array<CGAXD_ATB, 2> global = {chain_start(), CGAXD_ATB{}};
    global[0].direction = {0, 1, 0};
    global[1].options = given::point;
    global[1].point = {0, 30, 40};
    std::array<double, 5> stations{};
    int status = -1;
    const int plane_code = 1;
    QDB_GEOG_GAXG_NEWS(&plane_code, global.data(), stations.data(), &status);
    EXPECT_EQ(status, misfit);

    std::array<tagQDB_AXIS_ATB, 2> narrow{};
    narrow_into(chain_start(), narrow[0]);
    CGAXD_ATB aside;
    aside.options = given::point;
    aside.point = {30, 40, 0};
    narrow_into(aside, narrow[1]);
    narrow[1].options = given::point;
    std::array<float, 5> narrow_stations{};
    QDB_GEOG_GAXA_NEWS(narrow.data(), narrow_stations.data(), &status);
    EXPECT_EQ(status, misfit);
    aside.point = {50, 0, 0};
    narrow_into(aside, narrow[1]);
    narrow[1].options = given::point;
    QDB_GEOG_GAXA_NEWS(narrow.data(), narrow_stations.data(), &status);
    EXPECT_EQ(status, fits);
}

TEST(AlignmentPairExports, FitStraightsInSinglePrecisionFarFromTheOriginToTheirRounding) {
    // A straight 1000.01 along the heading (0.6, 0.8) from (100000.5, 200000.25): in single precision its end point
    // rounds to (100600.5078, 200800.25), 0.006 off the heading, within a few units of the last place of numbers this
    // large. An end point 1 aside does not fit.
    for (const auto& [aside, status] : {std::pair{0.0, fits}, std::pair{1.0, misfit}}) {
        SCOPED_TRACE(aside);
        CGAXD_ATB start = chain_start();
        start.point = {100000.5, 200000.25, 0};
        start.direction = {0.6, 0.8, 0};
        CGAXD_ATB straight;
        straight.point = start.point + Vec3{600.006 + 0.8 * aside, 800.008 - 0.6 * aside, 0};
        std::array<tagQDB_AXIS_ATB, 2> narrow{};
        narrow_into(start, narrow[0]);
        narrow_into(straight, narrow[1]);
        narrow[1].options = given::point;
        std::array<float, 5> stations{};
        int answer = -1;
        QDB_GEOG_GAXA_NEWS(narrow.data(), stations.data(), &answer);
        EXPECT_EQ(answer, status);
    }
}

}  // namespace
}  // namespace qvx::geo
