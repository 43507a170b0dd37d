// Secondary axes synchronised with a primary axis. Expected points are closed forms: the normal plane of a
// straight along x at station s is x = s, and that of an arc of radius r about the origin at station s is
// the ray at the angle s / r, which meets a concentric reference of radius R at R (cos, sin) of that angle.

#include "qvx/geo/evaluation/synchronized_axes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "qvx/geo/evaluation/line_evaluation.h"
#include "search_fixture.h"

namespace qvx::geo {
namespace {

using namespace search_fixture;
using testing_lines::expect_near;
using testing_lines::line_of;

class SynchronizedAxes : public SearchTest {
  protected:
    LineHandle secondary = QDB_GEO_GLN_ALLOCATE(0, line_kind::axis, 4000001);

    Vec3 secondary_at(double station) const {
        LinePoint result;
        EXPECT_LT(QDB_GEO_GAXIS8(view_line(secondary.get()), Options{}, station, {}, result), 128);
        return result.point;
    }
};

TEST_F(SynchronizedAxes, SamplesAtALogarithmicSpacingAndTwentyFiveTimesOnShortDomains) {
    EXPECT_EQ(synchronized_sample_count(100), 200);
    EXPECT_EQ(synchronized_sample_count(1000), 1333);
    EXPECT_EQ(synchronized_sample_count(10000), 10000);
    EXPECT_EQ(synchronized_sample_count(10), 40);
    // No valid spacing at or below 1, and an unbounded one just above.
    for (const double length : {0.0, 0.5, 1.0, 1.0001, 2.0, 2.7199}) {
        EXPECT_EQ(synchronized_sample_count(length), 25) << length;
    }
    EXPECT_EQ(synchronized_sample_count(2.72), 25);
}

TEST_F(SynchronizedAxes, RefuseADomainOfMoreSamplesThanAPolygonHolds) {
    // The count was cast to an integer as it stood: undefined beyond the integers, and for an infinite
    // domain. Below the integers' limit it asked for tens of gigabytes and as many cuts: a domain of 1e8,
    // a 100 km alignment in millimetres, for 5e7 samples.
    EXPECT_EQ(synchronized_sample_count(7e6), 4090518);
    for (const double length : {7.2e6, 1e8, 5.2e9, 5.3e9, 1e300, std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(length);
        EXPECT_EQ(synchronized_sample_count(length), too_many_samples);
    }
    for (const double length : {1e8, 5.2e9, 1e300}) {
        SCOPED_TRACE(length);
        const LineHandle primary = line_of(line_type::straight, {straight({0, 0, 0}, {length, 0, 0}, 0, length)});
        const LineHandle reference =
            line_of(line_type::straight, {straight({0, 5, 0}, {length, 5, 0}, 0, length)}, 1000002);
        EXPECT_EQ(QDB_GEO_GAX_CREATE_SYNCHRONIZED(*primary, *reference, secondary.get()), -1);
        EXPECT_TRUE(secondary->geo.empty());
    }
}

TEST_F(SynchronizedAxes, FollowsAParallelReferenceAtThePrimaryStations) {
    const LineHandle primary = line_of(line_type::straight, {straight({0, 0, 0}, {100, 0, 0}, 0, 100)});
    const LineHandle reference = line_of(line_type::straight, {straight({20, 5, 0}, {60, 5, 0}, 0, 40)}, 1000002);
    ASSERT_EQ(QDB_GEO_GAX_CREATE_SYNCHRONIZED(*primary, *reference, secondary.get()), 0);
    EXPECT_DOUBLE_EQ(secondary->smin, 0);
    EXPECT_DOUBLE_EQ(secondary->smax, 100);
    // Beyond the reference's ends the cuts lie on its extension.
    for (const double station : {0.0, 10.0, 33.3, 77.7, 100.0}) {
        SCOPED_TRACE(station);
        expect_near(secondary_at(station), {station, 5, 0}, 1e-8);
    }
}

TEST_F(SynchronizedAxes, KeepsTheAngleOnConcentricArcs) {
    const LineHandle primary = line_of(line_type::arcs, {arc(100, 0, 1.5, 0)});
    const LineHandle reference = line_of(line_type::arcs, {arc(105, 0, 1.5, 0)}, 1000002);
    ASSERT_EQ(QDB_GEO_GAX_CREATE_SYNCHRONIZED(*primary, *reference, secondary.get()), 0);
    for (const double station : {0.0, 12.5, 50.0, 99.9, 150.0}) {
        SCOPED_TRACE(station);
        const Vec3 point = secondary_at(station);
        EXPECT_NEAR(std::hypot(point.x, point.y), 105, 1e-3);
        EXPECT_NEAR(std::atan2(point.y, point.x), station / 100, 1e-3);
    }
}

TEST_F(SynchronizedAxes, RefusesAPrimaryWhoseNormalPlaneMissesTheReference) {
    // The normal plane of an arc of radius 100 about the origin at angle a holds the ray at a, which meets the
    // straight y = 50 at x = 50 / tan a. Starting at angle 0 the first plane is y = 0, parallel to the
    // straight: the cut kept its start station, and a secondary through (100, 50, 0) there, 50 off its own
    // plane, was answered as made. From angle 0.6 on every plane meets it.
    const LineHandle reference = line_of(line_type::straight, {straight({0, 50, 0}, {100, 50, 0}, 0, 100)}, 1000002);
    const LineHandle from_zero = line_of(line_type::arcs, {arc(100, 0, 1, 0)});
    EXPECT_EQ(QDB_GEO_GAX_CREATE_SYNCHRONIZED(*from_zero, *reference, secondary.get()), -1);
    EXPECT_TRUE(secondary->geo.empty());

    const LineHandle from_later = line_of(line_type::arcs, {arc(100, 0.6, 1.5, 0)}, 1000003);
    ASSERT_EQ(QDB_GEO_GAX_CREATE_SYNCHRONIZED(*from_later, *reference, secondary.get()), 0);
    for (const double station : {0.0, 20.0, 45.5, 90.0}) {
        SCOPED_TRACE(station);
        expect_near(secondary_at(station), {50 / std::tan(0.6 + station / 100), 50, 0}, 1e-4);
    }
}

TEST_F(SynchronizedAxes, RefusesAPrimaryWhoseNormalPlanesTurnPastTheReferenceBetweenSamples) {
    // Every sample's plane meets the reference, but between two of them a plane runs along it and the cut runs
    // off to infinity: on an arc of radius 100 against y = 50 the cut x = 50 / tan a jumps from -5e4 to 5e4
    // about a = 0, and the fit between those samples lay 83 off its planes. The clothoid's direction s² / 8000
    // passes 0.6, across the reference through (150, 0) heading at 0.6 + pi / 2, at station 69.3.
    const LineHandle reference = line_of(line_type::straight, {straight({0, 50, 0}, {100, 50, 0}, 0, 100)}, 1000002);
    for (const double to : {0.502, 0.6, 1.0}) {
        SCOPED_TRACE(to);
        const LineHandle across = line_of(line_type::arcs, {arc(100, -0.5, to, 0)}, 1000003);
        EXPECT_EQ(QDB_GEO_GAX_CREATE_SYNCHRONIZED(*across, *reference, secondary.get()), -1);
        EXPECT_TRUE(secondary->geo.empty());
    }
    const LineHandle clothoid =
        line_of(2, {testing_lines::clothoid(40, 100, testing_lines::offset_clothoid_point(100, 0))}, 1000004);
    const Vec3 heading{-std::sin(0.6), std::cos(0.6), 0};
    const LineHandle turned =
        line_of(line_type::straight,
                {straight(Vec3{150, 0, 0} - heading * 200.0, Vec3{150, 0, 0} + heading * 200.0, 0, 400)}, 1000005);
    EXPECT_EQ(QDB_GEO_GAX_CREATE_SYNCHRONIZED(*clothoid, *turned, secondary.get()), -1);
    EXPECT_TRUE(secondary->geo.empty());
}

TEST_F(SynchronizedAxes, FitsShortPrimariesAndFailsWithoutASecondary) {
    const LineHandle primary = line_of(line_type::straight, {straight({0, 0, 0}, {1, 0, 0}, 0, 1)});
    const LineHandle reference = line_of(line_type::straight, {straight({0, 2, 0}, {1, 2, 0}, 0, 1)}, 1000002);
    ASSERT_EQ(QDB_GEO_GAX_CREATE_SYNCHRONIZED(*primary, *reference, secondary.get()), 0);
    expect_near(secondary_at(0.5), {0.5, 2, 0}, 1e-9);
    EXPECT_EQ(QDB_GEO_GAX_CREATE_SYNCHRONIZED(*primary, *reference, nullptr), -1);
}

}  // namespace
}  // namespace qvx::geo
