// The 3D curves over line items. Expected values are closed forms of straights and circles: on an arc of
// radius r from angle 0 the station of angle phi is r phi, and the foot of a point at height h above the
// arc's plane and radial distance rho at an angle within the arc lies at that angle, at the distance
// sqrt(h² + (rho - r)²).

#include "qvx/geo/classes/curves3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <random>

#include "qvx/geo/builders/line_handles.h"
#include "qvx/geo/classes/alignment_curve3d.h"
#include "qvx/geo/classes/poly_curve3d.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/geo/storage/line_item.h"
#include "qvx/q/testkit/fresh_process.h"
#include "qvx/q/text.h"

namespace qvx::geo {
namespace {

constexpr double pi = std::numbers::pi;
constexpr int axis_kind = 3;

void expect_point(const Point3d& actual, const Point3d& expected, double tolerance = 1e-9) {
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.z(), expected.z(), tolerance);
}

Line& item_of(const IFCurve3d& curve) {
    return *static_cast<Line*>(curve.pData());
}

/// What a caller can see of a line item: its form, domain, control points, knots and reference.
struct ItemState {
    int type = 0;
    int nseg = 0;
    int degree = 0;
    double smin = 0;
    double smax = 0;
    std::vector<double> cpt;
    std::vector<double> knot;
    const Line* ref = nullptr;

    explicit ItemState(const IFCurve3d& curve)
        : type(item_of(curve).type),
          nseg(item_of(curve).nseg),
          degree(item_of(curve).degree),
          smin(item_of(curve).smin),
          smax(item_of(curve).smax),
          cpt(item_of(curve).cpt),
          knot(item_of(curve).knot),
          ref(item_of(curve).ref.get()) {}
    friend bool operator==(const ItemState&, const ItemState&) = default;
};

/// Makes `follower` refer to `axis` as a reader makes such a line: no geometry of its own, copies of the axis's
/// form, its own domain [from, to] and, when `letter` is not 0, the offset axis of that letter.
void refer(IFCurve3d& follower, const IFCurve3d& axis, double from, double to, char letter) {
    Line& item = item_of(follower);
    const Line& axis_item = item_of(axis);
    ASSERT_TRUE(QDB_GEO_GLN_CONNECT_REF(item, std::const_pointer_cast<Line>(axis_item.shared_from_this())));
    item.type = axis_item.type;
    item.tnorm = axis_item.tnorm;
    item.cbox = axis_item.cbox;
    item.nseg = axis_item.nseg;
    item.degree = axis_item.degree;
    item.smin = from;
    item.smax = to;
    if (letter != 0) {
        const auto offset = SecondaryCurve3d::create(axis, letter, 1.5, 2, "", "");
        ASSERT_TRUE(offset);
        item.secondary = item_of(*offset).secondary;
    }
}

class Curves3d : public testing::Test {
  protected:
    Curves3d() { geometry_store().reset(); }
    ~Curves3d() override { geometry_store().reset(); }
    q::testkit::FreshProcess process_;
};

TEST_F(Curves3d, MakesStraightsWhoseStationArgumentLeavesTheDomain) {
    const auto line = Line3d::create({1, 2, 3}, {4, 6, 3}, 100);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->objectType(), Curve3d::LINE3D);
    expect_point(line->startPoint(), {1, 2, 3});
    expect_point(line->endPoint(), {4, 6, 3});
    EXPECT_DOUBLE_EQ(line->domain().start(), 0);
    EXPECT_DOUBLE_EQ(line->domain().end(), 5);

    Point3d point;
    Vector3d tangent;
    ASSERT_TRUE(line->eval(2.5, point, tangent));
    expect_point(point, {2.5, 4, 3});
    Xform frame;
    ASSERT_TRUE(line->eval(2.5, frame));
    EXPECT_NEAR(frame(0, 0), 0.6, 1e-12);
    EXPECT_NEAR(frame(1, 0), 0.8, 1e-12);
    EXPECT_NEAR(frame(0, 3), 2.5, 1e-12);
    EXPECT_EQ(frame(3, 3), 1);

    const BoundingBox box = line->extents();
    EXPECT_NEAR(box.center().x(), 2.5, 1e-9);
    EXPECT_NEAR(box.halfwidth().y(), 2, 1e-9);
}

TEST_F(Curves3d, MakesArcsAboutACentreAndThroughAPoint) {
    const auto through = Arc3d::create({1, 0, 0}, {-1, 0, 0}, {0, 1, 0});
    ASSERT_TRUE(through);
    EXPECT_EQ(through->objectType(), Curve3d::ARC3D);
    double station = 0;
    double distance = 0;
    ASSERT_TRUE(through->nearest({0, 2, 0}, station, distance));
    EXPECT_NEAR(station, pi / 2, 1e-9);
    EXPECT_NEAR(distance, 1, 1e-9);

    const auto about = Arc3d::create({5, 0, 0}, {0, 5, 0}, {0, 0, 0}, {0, 0, 1}, 7);
    ASSERT_TRUE(about);
    EXPECT_NEAR(about->domain().end(), 5 * pi / 2, 1e-9);
    Point3d point;
    Vector3d tangent;
    ASSERT_TRUE(about->eval(5 * pi / 4, point, tangent));
    expect_point(point, {5 * std::sqrt(0.5), 5 * std::sqrt(0.5), 0});
    // Collinear points span no arc: no curve.
    EXPECT_FALSE(Arc3d::create({0, 0, 0}, {2, 0, 0}, {1, 0, 0}));
}

TEST_F(Curves3d, RefusesPointsThatAreNotFiniteAndArcsWithoutLength) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    const auto straight = Line3d::create({0, 0, 0}, {10, 0, 0});
    const auto arc = Arc3d::create({5, 0, 0}, {0, 5, 0}, {0, 0, 0}, {0, 0, 1});
    auto chain = PolyCurve3d::create();
    chain->push_back(Line3d::create({0, 0, 0}, {10, 0, 0}));
    const Curve3d* curves[] = {straight.get(), arc.get(), chain.get()};
    for (const Curve3d* curve : curves) {
        for (const Point3d& point : {Point3d(nan, 0, 0), Point3d(1, inf, 0), Point3d(0, 0, -inf)}) {
            SCOPED_TRACE(testing::Message() << curve->objectType() << " " << point.x() << " " << point.y());
            double station = -7;
            double distance = -7;
            EXPECT_FALSE(curve->nearest(point, station, distance));
        }
    }
    // Through the C face as well.
    const int mode = 0;
    const double point[3] = {nan, 1, 0};
    double station = -7;
    double distance = -7;
    EXPECT_EQ(Y_QDB_GEO_GAXLOT_8(straight->pData(), &mode, point, &station, &distance), 128);

    // An arc from a point back to the same point through a third spans nothing.
    EXPECT_FALSE(Arc3d::create({1, 0, 0}, {1, 0, 0}, {0, 1, 0}));
    EXPECT_FALSE(Arc3d::create({1, 0, 0}, {1, 1e-9, 0}, {-1, 0, 0}));
    // A non-finite point makes no curve either.
    EXPECT_FALSE(Arc3d::create({1, 0, 0}, {-1, 0, 0}, {0, nan, 0}));
    EXPECT_FALSE(Line3d::create({0, 0, 0}, {inf, 0, 0}));
}

TEST_F(Curves3d, FindsFeetOnRandomArcsAsTheClosedForm) {
    std::mt19937 random(20261228);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_real_distribution<double> fraction(0, 1);
    for (int trial = 0; trial < 500; ++trial) {
        SCOPED_TRACE(trial);
        const Point3d centre(10 * unit(random), 10 * unit(random), 10 * unit(random));
        Vector3d normal(unit(random), unit(random), unit(random));
        if (normal.length() < 0.1) {
            normal = Vector3d(0, 0, 1);
        }
        normal.normalize();
        Vector3d u = crossProduct(normal, std::abs(normal.x()) < 0.9 ? Vector3d(1, 0, 0) : Vector3d(0, 1, 0));
        u.normalize();
        const Vector3d v = crossProduct(normal, u);
        const double r = 0.5 + 20 * fraction(random);
        const double span = 0.3 + 2.7 * fraction(random);
        auto on_circle = [&](double radius, double angle) {
            return centre + u * (radius * std::cos(angle)) + v * (radius * std::sin(angle));
        };
        const auto arc = Arc3d::create(on_circle(r, 0), on_circle(r, span), centre, normal);
        ASSERT_TRUE(arc);

        const double phi = span * (0.1 + 0.8 * fraction(random));
        const double rho = r * (0.2 + 1.8 * fraction(random));
        const double h = r * unit(random);
        const Point3d point = on_circle(rho, phi) + normal * h;
        double station = 0;
        double distance = 0;
        ASSERT_TRUE(arc->nearest(point, station, distance));
        // Within the foot search's length tolerance.
        EXPECT_NEAR(station, r * phi, 1e-6 * r);
        EXPECT_NEAR(distance, std::hypot(h, rho - r), 1e-6 * r);
    }
}

TEST_F(Curves3d, TrimsAndSplitsIntoNurbsCurvesOnTheOriginal) {
    const auto arc = Arc3d::create({10, 0, 0}, {-10, 0, 0}, {0, 10, 0});
    ASSERT_TRUE(arc);
    const double length = arc->domain().end();

    const std::unique_ptr<Curve3d> part = arc->trim(Interval(2, 12));
    ASSERT_TRUE(part);
    EXPECT_EQ(part->objectType(), Curve3d::NURBSCURVE3D);
    for (const Point3d& p : part->getPolygonalApproximation(1e-4)) {
        EXPECT_NEAR(p.asVector().length(), 10, 1e-6);
    }
    // The parts end at the arc's points of the stations asked for, and keep those stations, although the
    // parameter of the arc's rational form follows the arc length only nearly (0.02 off here).
    EXPECT_NEAR(part->domain().start(), 2, 1e-12);
    EXPECT_NEAR(part->domain().end(), 12, 1e-12);
    expect_point(part->startPoint(), {10 * std::cos(0.2), 10 * std::sin(0.2), 0}, 1e-6);
    expect_point(part->endPoint(), {10 * std::cos(1.2), 10 * std::sin(1.2), 0}, 1e-6);

    auto [first, second] = arc->split(length / 3);
    ASSERT_TRUE(first && second);
    expect_point(first->endPoint(), second->startPoint(), 1e-9);
    expect_point(first->endPoint(), {10 * std::cos(pi / 3), 10 * std::sin(pi / 3), 0}, 1e-6);
    EXPECT_NEAR(first->domain().end(), length / 3, 1e-12);
    EXPECT_NEAR(second->domain().start(), length / 3, 1e-12);
    EXPECT_NEAR(second->domain().end(), length, 1e-12);

    // Outside the domain nothing is cut, and the outputs stay as they were.
    Curve3d* a = nullptr;
    Curve3d* b = arc.get();
    EXPECT_FALSE(arc->split(a, b, length + 1));
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, arc.get());
    Curve3d* trimmed = nullptr;
    EXPECT_FALSE(arc->trim(trimmed, Interval(length + 1, length + 2)));
    EXPECT_FALSE(arc->split(length + 1).first);
}

TEST_F(Curves3d, CutsArcsTurningBeyondAHalfCircleAtTheirOwnStations) {
    // Past a half turn the search for the rational form's parameter started from 0 whatever station it was
    // given, and found the arc's start: a trim there failed, or ended its part at the wrong place.
    constexpr double r = 10;
    constexpr double tolerance = 1e-6 * r;  // the foot search's
    auto on_arc = [](double station) { return Point3d(r * std::cos(station / r), r * std::sin(station / r), 0); };
    for (const double turn : {2.0, 4.0, 5.0, 6.0}) {
        SCOPED_TRACE(turn);
        const auto arc = Arc3d::create(on_arc(0), on_arc(r * turn), on_arc(r * turn / 2));
        ASSERT_TRUE(arc);
        const double length = r * turn;
        const std::unique_ptr<Curve3d> part = arc->trim(Interval(1, length - 1));
        ASSERT_TRUE(part);
        expect_point(part->startPoint(), on_arc(1), tolerance);
        expect_point(part->endPoint(), on_arc(length - 1), tolerance);
        for (const double at : {r, 0.6 * length, length - 2}) {
            const auto [first, second] = arc->split(at);
            ASSERT_TRUE(first && second) << at;
            expect_point(first->endPoint(), on_arc(at), tolerance);
            expect_point(second->startPoint(), on_arc(at), tolerance);
        }
    }
}

TEST_F(Curves3d, SearchesTheFootFromTheCallersStationWhenAskedTo) {
    // Points 2 outside an arc of radius 10 turning 4 rad: the foot lies at the point's own station. Searched
    // from 0 whatever it was given, the foot of the point at 35 was the arc's start, 21.65 away.
    constexpr double r = 10;
    auto at = [](double station, double rho) {
        return Point3d(rho * std::cos(station / r), rho * std::sin(station / r), 0);
    };
    const auto arc = Arc3d::create(at(0, r), at(40, r), at(20, r));
    ASSERT_TRUE(arc);
    const auto nurbs = NurbsCurve3d::convertFrom(*arc);
    ASSERT_TRUE(nurbs);
    for (const Curve3d* curve : {static_cast<const Curve3d*>(arc.get()), static_cast<const Curve3d*>(nurbs.get())}) {
        for (const double s : {5.0, 25.0, 35.0}) {
            SCOPED_TRACE(::testing::Message() << curve->objectType() << " " << s);
            double station = s - 1;
            double distance = 0;
            ASSERT_TRUE(curve->nearest(at(s, r + 2), station, distance, Curve3d::FROM_START_VALUE));
            EXPECT_NEAR(distance, 2, 1e-6 * r);
            Point3d foot;
            Vector3d tangent;
            ASSERT_TRUE(curve->eval(station, foot, tangent));
            expect_point(foot, at(s, r), 1e-6 * r);
        }
    }
}

TEST_F(Curves3d, RefusesToSearchTheFootFromAStartValueThatIsNoNumber) {
    // A start value that is not a number was taken as the domain's start: the foot of a point 2 outside the
    // arc at station 35 came back as the arc's start, 21.65 away, as found. The plane and tangent searches
    // already refuse such start values.
    constexpr double r = 10;
    auto at = [](double station, double rho) {
        return Point3d(rho * std::cos(station / r), rho * std::sin(station / r), 0);
    };
    const auto arc = Arc3d::create(at(0, r), at(40, r), at(20, r));
    const auto nurbs = NurbsCurve3d::convertFrom(*arc);
    const auto straight = Line3d::create({0, 0, 0}, {10, 0, 0});
    ASSERT_TRUE(arc && nurbs && straight);
    const auto secondary = SecondaryCurve3d::create(*arc, 'A', 1, 0, "", "");
    ASSERT_TRUE(secondary);
    const double inf = std::numeric_limits<double>::infinity();
    for (const Curve3d* curve :
         std::initializer_list<const Curve3d*>{arc.get(), nurbs.get(), straight.get(), secondary.get()}) {
        for (const double start : {std::numeric_limits<double>::quiet_NaN(), inf, -inf}) {
            SCOPED_TRACE(::testing::Message() << curve->objectType() << " from " << start);
            double station = start;
            double distance = -1;
            EXPECT_FALSE(curve->nearest(at(35, r + 2), station, distance, Curve3d::FROM_START_VALUE));
            EXPECT_EQ(distance, -1);
        }
    }
}

TEST_F(Curves3d, CutsALineThatRefersToAnAxisAndLeavesTheAxisAsItWas) {
    // The referring item as a reader makes it: no geometry of its own, copies of the axis's form.
    const auto axis = Arc3d::create({10, 0, 0}, {-10, 0, 0}, {0, 10, 0});
    ASSERT_TRUE(axis);
    Arc3d follower;
    refer(follower, *axis, axis->domain().start(), axis->domain().end(), 0);
    const ItemState axis_before(*axis);

    const std::unique_ptr<Curve3d> part = follower.trim(Interval(2, 12));
    ASSERT_TRUE(part);
    expect_point(part->startPoint(), {10 * std::cos(0.2), 10 * std::sin(0.2), 0}, 1e-6);
    const auto [first, second] = follower.split(5);
    ASSERT_TRUE(first && second);
    expect_point(first->endPoint(), second->startPoint(), 1e-9);
    EXPECT_TRUE(ItemState(*axis) == axis_before);
}

TEST_F(Curves3d, TrimsALineThatRefersToAnAxisToItsOwnDomainAndOffset) {
    // A quarter of a circle of radius 10 as arcs, or the same points as a cubic NURBS axis; the follower covers
    // the fractions of the axis's domain given and trims the fractions of the axis's domain asked for.
    const struct {
        const char* what;
        bool nurbs;
        bool reversed;
        double from, to;
        char letter;
        double trim_from, trim_to;
    } cases[] = {
        {"a part of an arc axis, trimmed inside", false, false, 0.2, 0.8, 0, 0.3, 0.6},
        {"a part of an arc axis, trimmed beyond both ends", false, false, 0.2, 0.8, 0, 0, 1},
        {"a part of an arc axis, trimmed to itself", false, false, 0.2, 0.8, 0, 0.2, 0.8},
        {"a part of a NURBS axis, trimmed across its start", true, false, 0.25, 0.75, 0, 0.1, 0.5},
        {"a part of a NURBS axis, trimmed beyond both ends", true, false, 0.25, 0.75, 0, 0, 1},
        {"a part of a reversed arc axis, trimmed across its end", false, true, 0.1, 0.6, 0, 0.3, 0.9},
        {"the whole of an offset arc axis, trimmed inside", false, false, 0, 1, 'c', 0.3, 0.6},
        {"the whole of an offset NURBS axis, trimmed to itself", true, false, 0, 1, 'c', 0, 1},
        {"a part of an offset arc axis, trimmed beyond both ends", false, false, 0.2, 0.8, 'd', 0, 1},
        {"a part of an offset NURBS axis, trimmed across its end", true, false, 0.25, 0.75, 'd', 0.5, 0.9},
    };
    for (const auto& given : cases) {
        SCOPED_TRACE(given.what);
        geometry_store().reset();
        std::unique_ptr<IFCurve3d> axis =
            Arc3d::create({10, 0, 0}, {0, 10, 0}, {10 * std::sqrt(0.5), 10 * std::sqrt(0.5), 0});
        if (given.nurbs) {
            std::vector<Point3d> points;
            for (int k = 0; k <= 6; ++k) {
                points.emplace_back(10 * std::cos(k * pi / 12), 10 * std::sin(k * pi / 12), 0.1 * k);
            }
            axis = NurbsCurve3d::createByInterpolation(points);
        }
        ASSERT_TRUE(axis);
        axis->setLocalZ({0, 0, 1});
        if (given.reversed) {
            ASSERT_TRUE(axis->reverse());
        }
        const Interval whole = axis->domain();
        auto station = [&](double fraction) { return whole.start() + fraction * (whole.end() - whole.start()); };
        NurbsCurve3d follower;
        refer(follower, *axis, station(given.from), station(given.to), given.letter);
        const ItemState axis_before(*axis);

        const std::unique_ptr<Curve3d> part = follower.trim(Interval(station(given.trim_from), station(given.trim_to)));
        ASSERT_TRUE(part);
        const double start = station(std::max(given.from, given.trim_from));
        const double end = station(std::min(given.to, given.trim_to));
        EXPECT_NEAR(part->domain().start(), start, 1e-9);
        EXPECT_NEAR(part->domain().end(), end, 1e-9);
        // An offset axis has no NURBS form of its own: its part follows it within the re-interpolation's 0.001.
        const double tolerance = given.letter != 0 ? 2e-3 : 1e-6;
        Point3d expected;
        Vector3d tangent;
        ASSERT_TRUE(follower.eval(start, expected, tangent));
        expect_point(part->startPoint(), expected, tolerance);
        ASSERT_TRUE(follower.eval(end, expected, tangent));
        expect_point(part->endPoint(), expected, tolerance);
        // Inside, the part lies on the line near the same stations (an arc's stations stay near arc lengths).
        for (int k = 1; k < 4; ++k) {
            const double s = start + k * (end - start) / 4;
            Point3d actual;
            ASSERT_TRUE(part->eval(s, actual, tangent));
            double found = s;
            double distance = 0;
            ASSERT_TRUE(follower.nearest(actual, found, distance));
            EXPECT_NEAR(distance, 0, tolerance);
            EXPECT_NEAR(found, s, 0.05);
        }
        const auto [before, after] = follower.split(station((given.from + given.to) / 2));
        EXPECT_EQ(before != nullptr, given.letter == 0);  // an offset axis is not split
        if (before && after) {
            EXPECT_NEAR(before->domain().start(), station(given.from), 1e-9);
            EXPECT_NEAR(after->domain().end(), station(given.to), 1e-9);
            expect_point(before->startPoint(), follower.startPoint(), 1e-6);
            expect_point(after->endPoint(), follower.endPoint(), 1e-6);
        }
        EXPECT_TRUE(ItemState(*axis) == axis_before);
    }
}

TEST_F(Curves3d, ApproximatesWithinTheToleranceAndRefusesRangesBeyondTheEnd) {
    const auto arc = Arc3d::create({100, 0, 0}, {-100, 0, 0}, {0, 100, 0});
    ASSERT_TRUE(arc);
    std::vector<Point3d> points;
    ASSERT_TRUE(arc->getPolygonalApproximation(points, 1e-3));
    ASSERT_GT(points.size(), 64u);  // more than two batches of the routine
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        const Point3d middle((points[k].x() + points[k + 1].x()) / 2, (points[k].y() + points[k + 1].y()) / 2, 0);
        EXPECT_GT(points[k].distanceTo(points[k + 1]), 1e-9) << k;  // no point repeated
        EXPECT_LT(100 - middle.asVector().length(), 1e-3 + 1e-9) << k;
    }
    expect_point(points.front(), {100, 0, 0});
    expect_point(points.back(), {-100, 0, 0}, 1e-8);

    const std::size_t before = points.size();
    const double end = arc->domain().end();
    EXPECT_FALSE(arc->getPolygonalApproximation(points, Interval(end - 1e-11, end + 5), 1e-3));
    EXPECT_EQ(points.size(), before);
}

TEST_F(Curves3d, WritesAndLoadsEachTypeAsItsClass) {
    const auto line = Line3d::create({0, 0, 0}, {3, 4, 0});
    const auto arc = Arc3d::create({1, 0, 0}, {-1, 0, 0}, {0, 1, 0});
    double points[12] = {0, 0, 0, 1, 2, 0, 3, 2, 1, 4, 0, 1};
    const auto nurbs = NurbsCurve3d::create(5, 3, points, 3, 4);
    ASSERT_TRUE(line && arc && nurbs);
    ASSERT_TRUE(line->writeQdb(0, axis_kind, 1000001));
    ASSERT_TRUE(arc->writeQdb(0, axis_kind, 1000002));
    ASSERT_TRUE(nurbs->writeQdb(0, axis_kind, 1000003));
    EXPECT_EQ(item_of(*line).nr, 0);

    const struct {
        int number;
        Curve3d::Type type;
        const Curve3d* original;
    } cases[] = {{1000001, Curve3d::LINE3D, line.get()},
                 {1000002, Curve3d::ARC3D, arc.get()},
                 {1000003, Curve3d::NURBSCURVE3D, nurbs.get()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const std::unique_ptr<Curve3d> loaded = Curve3d::loadQdb(0, axis_kind, c.number);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->objectType(), c.type);
        EXPECT_NEAR(loaded->domain().end(), c.original->domain().end(), 1e-9);
        const double middle = c.original->domain().mid();
        Point3d expected, actual;
        Vector3d tangent;
        ASSERT_TRUE(c.original->eval(middle, expected, tangent));
        ASSERT_TRUE(loaded->eval(middle, actual, tangent));
        expect_point(actual, expected, 1e-9);
    }
    EXPECT_FALSE(Curve3d::loadQdb(0, axis_kind, 1000099));
}

TEST_F(Curves3d, LoadsNothingForLinesOfSegmentTypes) {
    double points[12] = {0, 0, 0, 1, 2, 0, 3, 2, 1, 4, 0, 1};
    double parameters[4] = {0, 1, 2, 3};
    // A line of cubic segments (type 3) has no curve class.
    const auto cubic = NurbsCurve3d::createByInterpolation(0, points, 3, 4, parameters, 4);
    ASSERT_TRUE(cubic);
    Line& item = item_of(*cubic);
    item.type = 3;
    ASSERT_TRUE(cubic->writeQdb(0, axis_kind, 1000004));
    EXPECT_FALSE(Curve3d::loadQdb(0, axis_kind, 1000004));
}

TEST_F(Curves3d, GivesNurbsDataAndConvertsLineItemCurves) {
    double points[15] = {0, 0, 0, 1, 1, 0, 2, 0, 0, 3, 1, 0, 4, 0, 0};
    const auto curve = NurbsCurve3d::create(5, 3, points, 3, 5);
    ASSERT_TRUE(curve);
    EXPECT_EQ(curve->degree(), 3);
    EXPECT_EQ(curve->controlPointCount(), 5);
    EXPECT_EQ(curve->knotCount(), 7);
    int count = 0;
    ASSERT_NE(curve->getKnots(count), nullptr);
    EXPECT_EQ(count, 7);
    int rows = 0;
    const double* control = curve->getControlPoints(rows, count);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(count, 5);
    item_of(*curve).cpt_rows = 2;
    EXPECT_EQ(curve->getControlPoints(rows, count), nullptr);

    const auto arc = Arc3d::create({1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 1});
    const auto converted = NurbsCurve3d::convertFrom(*arc);
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->objectType(), Curve3d::NURBSCURVE3D);
    Point3d point;
    Vector3d tangent;
    ASSERT_TRUE(converted->eval(converted->domain().mid(), point, tangent));
    EXPECT_NEAR(point.asVector().length(), 1, 1e-9);

    const std::unique_ptr<NurbsCurve3d> copy(converted->duplicate());
    EXPECT_NE(copy->pData(), converted->pData());
    EXPECT_NEAR(copy->domain().end(), converted->domain().end(), 1e-12);
}

TEST_F(Curves3d, AConversionThatFailsLeavesTheCurveAndItsSourceAsTheyWere) {
    using Source = std::unique_ptr<Curve3d> (*)(const Line3d& primary);
    const struct {
        const char* what;
        Source source;
    } failing[] = {
        {"a secondary axis, which refers to its primary",
         [](const Line3d& primary) -> std::unique_ptr<Curve3d> {
             return SecondaryCurve3d::create(primary, 'c', 0, 2, "", "");
         }},
        {"a chain whose second piece starts far from the first's end",
         [](const Line3d&) -> std::unique_ptr<Curve3d> {
             auto chain = PolyCurve3d::create();
             chain->push_back(Line3d::create({0, 0, 0}, {1, 0, 0}));
             chain->push_back(Line3d::create({5, 0, 0}, {6, 0, 0}));
             return chain;
         }},
        {"a chain whose second piece is a chain",
         [](const Line3d&) -> std::unique_ptr<Curve3d> {
             auto inner = PolyCurve3d::create();
             inner->push_back(Line3d::create({1, 0, 0}, {2, 0, 0}));
             auto chain = PolyCurve3d::create();
             chain->push_back(Line3d::create({0, 0, 0}, {1, 0, 0}));
             chain->push_back(std::move(inner));
             return chain;
         }},
        {"a chain whose second piece is a secondary axis that starts where the first ends",
         [](const Line3d& primary) -> std::unique_ptr<Curve3d> {
             auto chain = PolyCurve3d::create();
             chain->push_back(Line3d::create({-2, 0, 0.01}, {0, 0, 0.01}));
             chain->push_back(SecondaryCurve3d::create(primary, 'd', 0, 0.01, "", ""));
             return chain;
         }},
        {"a chain whose first piece is a secondary axis",
         [](const Line3d& primary) -> std::unique_ptr<Curve3d> {
             auto chain = PolyCurve3d::create();
             chain->push_back(SecondaryCurve3d::create(primary, 'd', 0, 2, "", ""));
             chain->push_back(Line3d::create({10, 0, 2}, {12, 0, 2}));
             return chain;
         }},
    };
    for (const auto& given : failing) {
        SCOPED_TRACE(given.what);
        const auto primary = Line3d::create({0, 0, 0}, {10, 0, 0});
        primary->setLocalZ({0, 0, 1});
        const std::unique_ptr<Curve3d> source = given.source(*primary);
        double points[12] = {0, 0, 0, 1, 1, 0, 2, 0, 0, 3, 1, 0};
        const auto curve = NurbsCurve3d::create(5, 2, points, 3, 4);
        ASSERT_TRUE(curve);
        const ItemState before(*curve);
        const ItemState primary_before(*primary);

        EXPECT_FALSE(curve->createFrom(*source));
        EXPECT_TRUE(ItemState(*curve) == before);
        EXPECT_TRUE(ItemState(*primary) == primary_before);
    }
}

TEST_F(Curves3d, InterpolatesPointsAtGivenStations) {
    const std::vector<Point3d> points{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
    const auto chosen = NurbsCurve3d::createByInterpolation(points);
    ASSERT_TRUE(chosen);
    const auto stationed = NurbsCurve3d::createByInterpolation(points, std::vector<double>{10, 12, 14, 16, 18});
    ASSERT_TRUE(stationed);
    EXPECT_DOUBLE_EQ(stationed->domain().start(), 10);
    EXPECT_DOUBLE_EQ(stationed->domain().end(), 16);
    Point3d point;
    Vector3d tangent;
    ASSERT_TRUE(stationed->eval(14, point, tangent));
    expect_point(point, {2, 0, 0});
    EXPECT_FALSE(NurbsCurve3d::createByInterpolation(std::vector<Point3d>{}));
    EXPECT_FALSE(NurbsCurve3d::createByInterpolation(points, std::vector<Vector3d>{}));
    EXPECT_TRUE(NurbsCurve3d::createByInterpolation(points, std::vector<Vector3d>{{1, 0, 0}, {1, 0, 0}}));
}

TEST_F(Curves3d, FollowsSecondaryAxesOfAPrimary) {
    auto primary = Line3d::create({0, 0, 0}, {10, 0, 0});
    primary->setLocalZ({0, 0, 1});
    const auto offset = SecondaryCurve3d::create(*primary, 'c', 0, 2, "", "");
    ASSERT_TRUE(offset);
    EXPECT_EQ(offset->objectType(), Curve3d::SECONDARYCURVE3D);
    EXPECT_EQ(offset->duplicate(), nullptr);
    EXPECT_FALSE(offset->split(3).first);
    Curve3d* first = nullptr;
    Curve3d* second = nullptr;
    EXPECT_FALSE(offset->split(first, second, 3));

    // The primary goes first; its item lives on for the secondary.
    primary.reset();
    Point3d point;
    Vector3d tangent;
    ASSERT_TRUE(offset->eval(4, point, tangent));
    EXPECT_NEAR(point.x(), 4, 1e-12);
    EXPECT_NEAR(std::hypot(point.y(), point.z()), 2, 1e-12);

    const std::unique_ptr<Curve3d> part = offset->trim(Interval(2, 6));
    ASSERT_TRUE(part);
    EXPECT_EQ(part->objectType(), Curve3d::NURBSCURVE3D);
    EXPECT_NEAR(part->domain().start(), 2, 1e-12);
    EXPECT_NEAR(part->domain().end(), 6, 1e-12);
    expect_point(part->startPoint(), offset->eval(2, point, tangent) ? point : Point3d(), 1e-9);
    // A range beyond the end yields no polyline points: no curve, and the pointer form answers false.
    Curve3d* none = nullptr;
    EXPECT_FALSE(offset->trim(none, Interval(20, 30)));
    EXPECT_FALSE(offset->trim(Interval(20, 30)));
}

TEST_F(Curves3d, FollowsAReferenceLineAlongAPrimary) {
    const auto primary = Arc3d::create({100, 0, 0}, {0, 100, 0}, {0, 0, 0}, {0, 0, 1});
    const auto reference = Arc3d::create({105, 0, 0}, {0, 105, 0}, {0, 0, 0}, {0, 0, 1});
    const auto synchronized = SecondaryCurve3d::create(*primary, *reference);
    ASSERT_TRUE(synchronized);
    Point3d point;
    Vector3d tangent;
    for (const double station : {0.0, 40.0, 100.0, 157.0}) {
        ASSERT_TRUE(synchronized->eval(station, point, tangent));
        EXPECT_NEAR(point.asVector().length(), 105, 1e-3);
        EXPECT_NEAR(std::atan2(point.y(), point.x()), station / 100, 1e-3);
    }
    EXPECT_TRUE(SecondaryCurve3d::create(*primary, 'A', 0, 0, "", ""));
    EXPECT_FALSE(SecondaryCurve3d::create(*primary, '?', 0, 0, "", ""));
}

TEST_F(Curves3d, TrimsNothingWhereTheReinterpolationFails) {
    // An offset that is not a number gives polyline points at distinct stations but without coordinates,
    // through which the interpolation cannot lay a curve: no part, and `result` cleared. Such an offset is
    // refused when the axis is made, so it is put into the item afterwards, as a caller changing it in place.
    const auto primary = Line3d::create({0, 0, 0}, {10, 0, 0});
    primary->setLocalZ({0, 0, 1});
    EXPECT_FALSE(SecondaryCurve3d::create(*primary, 'c', 0, std::nan(""), "", ""));
    const auto unplaced = SecondaryCurve3d::create(*primary, 'c', 0, 0.5, "", "");
    ASSERT_TRUE(unplaced);
    ASSERT_EQ(item_of(*primary).sec.size(), 1u);
    item_of(*primary).sec.front().dz = std::nan("");
    Curve3d* part = primary.get();  // not null, to see it cleared
    EXPECT_FALSE(unplaced->trim(part, Interval(2, 6)));
    EXPECT_EQ(part, nullptr);
    EXPECT_FALSE(unplaced->trim(Interval(2, 6)));
}

TEST_F(Curves3d, TurnsRunsOfEquallyNamedAxisVariablesIntoFunctions) {
    const auto line = Line3d::create({0, 0, 0}, {30, 0, 0});
    auto record = [](const char* name, double start, double value, int kind = 0) {
        AxisVariableEntry entry;
        q::pack_text(name, 16, entry.name);
        entry.vkind = kind;
        entry.vs0 = start;
        entry.coef = {value, 1, 0, 0};
        return entry;
    };
    item_of(*line).var = {record("A", 0, 0),     record("A", 10, 10), record("B", 0, 5), record("B", 10, 6),
                          record("B", 20, 0, 5), record("A", 20, 1),  record("A", 25, 2)};
    const auto functions = line->getVariables();
    // A with two segments, B with two (the formula adds nothing), then A again.
    ASSERT_EQ(functions.size(), 3u);
    EXPECT_EQ(q::trim_blanks(functions[0]->name()), "A");
    EXPECT_EQ(q::trim_blanks(functions[1]->name()), "B");
    EXPECT_EQ(q::trim_blanks(functions[2]->name()), "A");
    EXPECT_DOUBLE_EQ(functions[0]->eval(5), 5);
    EXPECT_DOUBLE_EQ(functions[1]->x_range().end(), 10);
    EXPECT_TRUE(Line3d().getVariables().empty());

    // A, A, B, A: the runs of B and of the last A have one segment each, which make no function.
    item_of(*line).var = {record("A", 0, 0), record("A", 10, 10), record("B", 0, 5), record("A", 20, 1)};
    const auto single = line->getVariables();
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(q::trim_blanks(single[0]->name()), "A");
    EXPECT_DOUBLE_EQ(single[0]->x_range().end(), 10);
}

TEST_F(Curves3d, MovesAndReversesTheItem) {
    auto line = Line3d::create({0, 0, 0}, {2, 0, 0});
    line->transform(Xform::translation(1, 2, 3));
    expect_point(line->startPoint(), {1, 2, 3});
    ASSERT_TRUE(line->reverse());
    expect_point(line->startPoint(), {3, 2, 3});
    double station = 0;
    double second = 0;
    ASSERT_TRUE(line->intersectWith(InfinitePlane({2.5, 0, 0}, {1, 0, 0}), station, second));
    EXPECT_NEAR(station, 0.5, 1e-9);
}

TEST_F(Curves3d, TakesAnArcBackIntoTheFrameItWasPlacedFrom) {
    // The inverse of a placement carries rounding in its last row, and the arc was left where it was, as if that
    // row bent it into a conic. The quarter circle of radius 3 about the origin comes back onto itself.
    const Xform placement = Xform::translation(1000, 2000, 30) *
                            Xform::rotation(0.3, Point3d(0, 0, 0), Vector3d(0.3, -0.2, 1)) * Xform::scaling(2.0);
    const Xform back = placement.inverse();
    ASSERT_NE(std::abs(back(3, 0)) + std::abs(back(3, 1)) + std::abs(back(3, 2)), 0.0);
    auto arc = Arc3d::create({3, 0, 0}, {0, 3, 0}, {0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(arc);
    arc->transform(placement);
    arc->transform(back);
    const double r = 3 / std::sqrt(2.0);
    expect_point(arc->startPoint(), {3, 0, 0});
    expect_point(arc->endPoint(), {0, 3, 0});
    Point3d middle;
    Vector3d tangent;
    ASSERT_TRUE(arc->eval((arc->domain().start() + arc->domain().end()) / 2, middle, tangent));
    expect_point(middle, {r, r, 0});
}

TEST_F(Curves3d, AnswersNoCrossingWithAPlaneBeyondTheirEnds) {
    // The plane x = 4e31 lies beyond the ends of each curve, whose chords the search then has no reason to try:
    // it was answered as a crossing at the start, 1.34e154 off. A plane parallel to the straight, 1e31 above
    // it, is still met at its start, 1e31 off, as its chord runs parallel to it.
    double points[] = {0, 0, 0, 3, 2, 0, 6, -1, 0, 9, 0, 0};
    const std::unique_ptr<Curve3d> curves[] = {
        Line3d::create({0, 0, 0}, {10, 0, 0}),
        Arc3d::create({10, 0, 0}, {20, 0, 0}, {15, 0, 0}, {0, 0, 1}),
        NurbsCurve3d::createByInterpolation(0, points, 3, 4, nullptr, 0),
    };
    const InfinitePlane beyond({4e31, 0, 0}, {1, 0, 0});
    for (const auto mode : {Curve3d::CLAMPED, Curve3d::EXTENDED, Curve3d::UNCLAMPED}) {
        for (const auto& curve : curves) {
            ASSERT_TRUE(curve);
            SCOPED_TRACE(testing::Message() << "type " << curve->objectType() << ", mode " << mode);
            double station = -1;
            double second = -1;
            EXPECT_FALSE(curve->intersectWith(beyond, station, second, mode));
        }
        double station = -1;
        double second = -1;
        ASSERT_TRUE(curves[0]->intersectWith(InfinitePlane({0, 0, 1e31}, {0, 0, 1}), station, second, mode));
        EXPECT_EQ(station, 0);
        EXPECT_DOUBLE_EQ(second, 1e31);
    }
}

TEST_F(Curves3d, AnswersNoCrossingWithAPlaneWithoutDirection) {
    // A zero normal was searched as it stood: every curve and chain answered a crossing at the first point
    // tried, 0 off. A normal of any other length is searched along its direction, here the plane x = 2.5.
    auto chain = PolyCurve3d::create();
    chain->push_back(Line3d::create({0, 0, 0}, {4, 0, 0}));
    auto inner = PolyCurve3d::create();
    inner->push_back(PolyCurve3d::create());
    inner->push_back(Line3d::create({4, 0, 0}, {10, 0, 0}));
    chain->push_back(std::move(inner));
    AlignmentCurve3dMaker alignment;
    alignment.line(10);
    const std::unique_ptr<Curve3d> curves[] = {
        Line3d::create({0, 0, 0}, {10, 0, 0}),
        Arc3d::create({7.5, 0, 0}, {-2.5, 0, 0}, {2.5, 0, 0}, {0, 0, 1}),
        NurbsCurve3d::createByInterpolation(std::vector<Point3d>{{0, 0, 0}, {10, 0, 0}}),
        alignment.create(),
        std::move(chain),
    };
    // Each meets x = 2.5 at the station 2.5, but for the half circle of radius 5 from (7.5, 0), at a quarter turn.
    const double quarter_circle = 5 * std::numbers::pi / 2;
    for (const auto mode : {Curve3d::CLAMPED, Curve3d::EXTENDED, Curve3d::UNCLAMPED, Curve3d::FROM_START_VALUE}) {
        for (std::size_t i = 0; i < std::size(curves); ++i) {
            ASSERT_TRUE(curves[i]);
            SCOPED_TRACE(testing::Message() << "type " << curves[i]->objectType() << ", mode " << mode);
            double station = 1;
            double second = -1;
            EXPECT_FALSE(curves[i]->intersectWith(InfinitePlane({2.5, 0, 0}, {0, 0, 0}), station, second, mode));
            EXPECT_EQ(station, 1);
            EXPECT_EQ(second, -1);
            for (const double size : {1e-300, 1e-12, 1e300}) {
                station = 1;
                ASSERT_TRUE(curves[i]->intersectWith(InfinitePlane({2.5, 0, 0}, {size, 0, 0}), station, second, mode));
                EXPECT_NEAR(station, i == 1 ? quarter_circle : 2.5, 1e-9);
                EXPECT_NEAR(second, 0, 1e-9);
            }
        }
    }
}

TEST_F(Curves3d, AnswersTheNullItemResults) {
    Line3d unset;
    EXPECT_EQ(unset.domain().end(), 0);
    expect_point(unset.startPoint(), {0, 0, 0});
    EXPECT_FALSE(unset.trim(Interval(0, 1)));
    EXPECT_FALSE(unset.writeQdb(0, axis_kind, 1000005));
    const BoundingBox box = unset.extents();
    EXPECT_EQ(box.halfwidth().x(), 0);  // not the empty box
}

}  // namespace
}  // namespace qvx::geo
