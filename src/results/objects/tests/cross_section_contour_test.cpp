/*
 * Section records are written to a fixture, read in detail by QVX_DBO_ElemCros and walked by an
 * iterator that draws the member it stands on. The settings decide whether circles and bars become
 * polygons, which elements are drawn and whether outlines are closed or joined. getPoints draws
 * one group or element and getContour an outline that may take in following polygons; both return
 * minus the number of points, or 0 when there is nothing to draw. The tests check these counts
 * together with areas and single points. getSPoint, which gives one section point, is checked on
 * the same members.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "section_test_support.h"

namespace qvx::dbo::test {
namespace {

using Elem = QVX_DBO_ElemCros;
using Points = std::vector<QVX_Point3d>;

// The meaning of `value` depends on the kind: the tests use it as the thickness of a panel (103)
// and as the steel area per metre of line reinforcement (201).
records::SectionSegmentRecord segment(int kind, float y1, float z1, float y2, float z2, float value = 0) {
    auto s = section_element<records::SectionSegmentRecord>(3, 0, y1, z1);
    s.kind = kind;
    s.y2 = y2;
    s.z2 = z2;
    s.value = value;
    return s;
}

/// Twice the signed area the closed outline encloses, halved.
double shoelace(const Points& points) {
    double twice = 0;
    // The last point must repeat the first, as no edge is added here to close the outline. Writing
    // i + 1 < size keeps an empty list from wrapping around below zero. The sign follows the sense
    // of rotation, so the tests take the absolute value.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        twice += double(points[i].y) * points[i + 1].z - double(points[i + 1].y) * points[i].z;
    }
    return twice / 2;
}

class Contours : public MeshTest {
  protected:
    /// Reads the section's detail and places the iterator on its first member.
    void place(const QdbFixture& fixture, int number) {
        // The detail has to be read before the iterator is set up, and the iterator before begin
        // can find the section. An ASSERT leaves the function with a plain return, so this one
        // must be void.
        cros = handle(fixture).getElemCros();
        ASSERT_TRUE(cros->initInformation(Elem::detail_bit));
        cros->initIterator(&iterator, 0);
        ASSERT_GT(iterator.begin(number), 0);
    }
    /// A section of the given blocks after its values.
    template <class... Blocks>
    void place_section(const Blocks&... blocks) {
        QdbFixture fixture;
        // The section's values come first and the fold then adds the blocks in the order of the
        // arguments. Each call makes a new fixture and places the iterator again, but the settings
        // stay as the test left them.
        fixture.section_block(1, rectangle_values(1, 1));
        (fixture.section_block(1, blocks), ...);
        place(fixture, 1);
    }
    // Belongs to the handle that `place` opened last and must not be used once that handle is
    // gone.
    QVX_DBO_ElemCros* cros = nullptr;
    QVX_DBO_IterCros iterator;
    QVX_DBO_CROS_CtrlContour settings;
};

TEST_F(Contours, TheRectangleIsAClosedOutlineOfItsArea) {
    QdbFixture fixture;
    add_rectangle(fixture, 5);
    place(fixture, 5);
    Points points;
    EXPECT_EQ(iterator.getContour(settings, &points), -5);
    ASSERT_EQ(points.size(), 5u);
    EXPECT_FLOAT_EQ(points.front().y, points.back().y);
    EXPECT_FLOAT_EQ(points.front().z, points.back().z);
    // The rectangle is 0.3 by 0.5, which gives 0.15. Its four corners and the repeated first one
    // make the five points.
    EXPECT_NEAR(std::abs(shoelace(points)), 0.15, 1e-7);
    EXPECT_EQ(iterator.getEId(), 101) << "the iterator is back on the polygon";
    EXPECT_EQ(iterator.getContour(settings, nullptr), -5);
}

TEST_F(Contours, PointsOfAGroupCloseOnlyWhenAsked) {
    QdbFixture fixture;
    add_rectangle(fixture, 5);
    place(fixture, 5);
    Points points;
    EXPECT_EQ(iterator.getPoints(settings, &points), -5);
    // The arguments are mode, element bits, bar bits and contour bits. Contour bit 1 closes the
    // outline; without it the four corners remain.
    settings.setMode(0, 7, 1, 0);
    EXPECT_EQ(iterator.getPoints(settings, &points), -4);
    ASSERT_EQ(iterator.increasePoint(), 0);
    EXPECT_EQ(iterator.getPoints(settings, &points), -3) << "from the placed member on";
    QVX_DBO_IterCros unplaced;
    // An iterator that was never placed draws nothing and also empties the list left from the call
    // before.
    EXPECT_EQ(unplaced.getPoints(settings, &points), 0);
    EXPECT_TRUE(points.empty());
}

TEST_F(Contours, CirclesAreTheirCentreOrAPolygon) {
    auto circle = section_element<records::SectionCircleRecord>(3, 1, 2, 0);
    circle.radius = 1;
    place_section(circle);
    Points points;
    EXPECT_EQ(iterator.getPoints(settings, &points), -1);
    EXPECT_FLOAT_EQ(points[0].y, 2);
    settings.setMode(1, 7, 1, 1);
    // Mode 1 turns the circle into 24 points and a closing one. They start at y = 2 + 1 = 3, and
    // six steps of 15 degrees make the quarter turn checked below.
    EXPECT_EQ(iterator.getPoints(settings, &points), -25);
    EXPECT_FLOAT_EQ(points[0].y, 3);
    EXPECT_NEAR(points[6].z, 1, 1e-6) << "a quarter turn on";
}

TEST_F(Contours, AnIteratorWhoseSectionsWentWalksNothing) {
    auto circle = section_element<records::SectionCircleRecord>(3, 1, 2, 0);
    circle.radius = 1;
    place_section(circle);
    db.reset();  // the handle goes with its section reader
    EXPECT_EQ(iterator.next(), -1);
    EXPECT_EQ(iterator.getNr(), -99999);
    // Placing the iterator anew must fail as well, since the sections it would search are gone.
    EXPECT_EQ(iterator.begin(1), -1);
    Points points;
    EXPECT_EQ(iterator.getPoints(settings, &points), 0);
}

TEST_F(Contours, APointBarIsARingOfItsArea) {
    auto bar = section_element<records::SectionBarRecord>(4, 0, 0, 0);
    // The record stores an area, from which the radius is worked out: the square root of area / pi
    // gives back 0.01. The ring has 12 points and a closing one.
    bar.area = static_cast<float>(std::numbers::pi * 0.01 * 0.01);
    place_section(bar);
    Points points;
    EXPECT_EQ(iterator.getPoints(settings, &points), -13);
    for (const QVX_Point3d& p : points) {
        EXPECT_NEAR(std::hypot(p.y, p.z), 0.01, 1e-7);
    }
}

TEST_F(Contours, ASizeThatIsNoNumberDrawsNoShapeOfIt) {
    // Such a word reads as the undefined -99999, which must not become a radius or thickness of 99999 m.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Mode 1 asks for circles as polygons, so a single point below is due to the undefined radius
    // and not to the mode.
    settings.setMode(1, 7, 1, 1);
    Points points;
    auto circle = section_element<records::SectionCircleRecord>(3, 1, 2, 0);
    circle.radius = nan;
    place_section(circle);
    EXPECT_EQ(iterator.getPoints(settings, &points), -1) << "a circle is its centre";
    EXPECT_FLOAT_EQ(points[0].y, 2);
    auto bar = section_element<records::SectionBarRecord>(4, 0, 0.5F, 0);
    bar.area = nan;
    place_section(bar);
    EXPECT_EQ(iterator.getPoints(settings, &points), -1) << "a point bar is its centre";
    EXPECT_FLOAT_EQ(points[0].y, 0.5F);
    place_section(segment(103, 0, 0, 2, 0, nan));
    EXPECT_EQ(iterator.getPoints(settings, &points), -2) << "a panel is its two points";
    EXPECT_FLOAT_EQ(points[1].y, 2);

    // Puts the iterator back on the circle, as the panel had taken its place.
    place_section(circle);
    QVX_Point3d point, direction;
    float length = 0;
    EXPECT_EQ(cros->getSPoint(&iterator, 1, 0.25F, &point, &direction, &length), 0);
    EXPECT_FLOAT_EQ(point.y, 2) << "the section point of a circle is its centre";
    EXPECT_FLOAT_EQ(point.z, 0);
}

TEST_F(Contours, ARectangleElementWithoutWidthIsItsCorners) {
    place_section(segment(190, 0, 0, 2, 1));
    Points points;
    EXPECT_EQ(iterator.getPoints(settings, &points), -5);
    // The record holds two opposite corners, (0, 0) and (2, 1); the other two are made from them,
    // first along z.
    const std::vector<std::pair<float, float>> corners{{0, 0}, {0, 1}, {2, 1}, {2, 0}, {0, 0}};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        EXPECT_FLOAT_EQ(points[i].y, corners[i].first);
        EXPECT_FLOAT_EQ(points[i].z, corners[i].second);
    }
}

TEST_F(Contours, APanelIsABandOfItsThicknessWithASectionPoint) {
    place_section(segment(103, 0, 0, 2, 0, 0.2F));
    Points points;
    EXPECT_EQ(iterator.getPoints(settings, &points), -5);
    // Length 2 times thickness 0.2 gives 0.4.
    EXPECT_NEAR(std::abs(shoelace(points)), 0.4, 1e-6);
    QVX_Point3d point, direction;
    float length = 0;
    // The share 0.5 of a panel from y = 0 to y = 2 is its middle at y = 1; `length` is that of the
    // whole panel. The answers below are 1 for no iterator and 2 for one that isn't placed.
    EXPECT_EQ(cros->getSPoint(&iterator, 0, 0.5F, &point, &direction, &length), 0);
    EXPECT_FLOAT_EQ(point.y, 1);
    EXPECT_FLOAT_EQ(point.z, 0);
    EXPECT_FLOAT_EQ(direction.y, 1);
    EXPECT_FLOAT_EQ(length, 2);
    EXPECT_EQ(cros->getSPoint(nullptr, 0, 0.5F, &point, &direction, &length), 1);
    QVX_DBO_IterCros unplaced;
    EXPECT_EQ(cros->getSPoint(&unplaced, 0, 0.5F, &point, &direction, &length), 2);
}

TEST_F(Contours, LineReinforcementStandsAsEvenlySpacedBars) {
    // One bar of 20 mm has 3.14e-4 of area, so 1.5e-3 over 1 m needs 4.77 bars, rounded up to five
    // gaps.
    auto bars = segment(201, 0, 0, 1, 0, 1.5e-3F);
    bars.material = 4;
    bars.diameter = 0.02F;
    place_section(bars);
    settings.setMode(0, 7, 4, 1);
    Points points;
    // Five bar gaps give six bars of twelve points, each closed and led back to the first.
    EXPECT_EQ(iterator.getPoints(settings, &points), -(6 * 13 + 5));
    EXPECT_NEAR(points.front().y, 0.02, 1e-6) << "the first bar touches the start";
    // The first bar takes 13 points and each later one 14, because a point leading back to the
    // first follows it. The sixth bar therefore starts at 13 + 4 * 14 = 69. A ring starts at its
    // centre plus the radius, here 0.99 + 0.01.
    EXPECT_NEAR(points[13 + 4 * 14].y, 1.0, 1e-6) << "the last one the end";
    // The centres run from 0.01 to 0.99, which leaves 0.98 for five gaps.
    EXPECT_NEAR(points[13].y - points[0].y, 0.98 / 5, 1e-6);
    settings.setMode(0, 7, 2, 1);
    EXPECT_EQ(iterator.getPoints(settings, &points), -5) << "without counting, the band of the line width";
    // The band is 1 m long and has the default line width of 0.005.
    EXPECT_NEAR(std::abs(shoelace(points)), 0.005, 1e-7);
}

TEST_F(Contours, BarsThatOverlapOrAreTooManyToDrawLeaveTheLineAsItsBand) {
    struct Case {
        const char* what;
        float length;
        float diameter;
    };
    // An area of 1.5e-3 a metre: 0.1 mm bars would be 191,000 overlapping ones a metre; 10 mm bars along
    // 1,000 m would be 19,099 bars.
    for (const Case& c : {Case{"overlapping", 1.0F, 1e-4F}, Case{"too many", 1000.0F, 0.01F}}) {
        SCOPED_TRACE(c.what);
        auto bars = segment(201, 0, 0, c.length, 0, 1.5e-3F);
        bars.material = 4;
        bars.diameter = c.diameter;
        place_section(bars);
        settings.setMode(0, 7, 4, 1);
        Points points;
        EXPECT_EQ(iterator.getPoints(settings, &points), -5);
        EXPECT_NEAR(std::abs(shoelace(points)), 0.005 * c.length, 1e-6 * c.length) << "the band of the line width";
    }
}

TEST_F(Contours, APolygonElementLongerThanAQuarterOfTheRecordAreaIsWhole) {
    // Four leading words and 200 pairs of y and z make 404 words, written as a raw record. The
    // points lie on the unit circle, so the last one can be computed and a record cut short is
    // noticed.
    Record polygon{191, 3, 0, 0};
    for (int i = 0; i < 200; ++i) {
        const double angle = 2 * std::numbers::pi * i / 200;
        polygon.push_back(real_word(static_cast<float>(std::cos(angle))));
        polygon.push_back(real_word(static_cast<float>(std::sin(angle))));
    }
    QdbFixture fixture;
    fixture.section_block(1, rectangle_values(1, 1)).record(9, 1, polygon);
    place(fixture, 1);
    settings.setMode(0, 8, 1, 0);
    Points points;
    // Contour bits 0 leave the outline open, so the 200 points come without a closing one.
    EXPECT_EQ(iterator.getPoints(settings, &points), -200);
    EXPECT_NEAR(points.back().y, std::cos(2 * std::numbers::pi * 199 / 200), 1e-6);
    settings.setMode(0, 7, 1, 0);
    EXPECT_EQ(iterator.getPoints(settings, &points), 0) << "polygon elements need element bit 8";
}

TEST_F(Contours, FollowingPolygonsJoinOnlyWhenAskedAndNotAtANewStart) {
    struct Case {
        int secondFlags;
        int contourBits;
        int points;
        int groupAfter;
    };
    // A 2 x 2 square and a triangular hole inside it, each a polygon of its own.
    for (const Case c : {Case{0, 1, 5, 0}, Case{0, 3, 10, 1}, Case{1, 3, 5, 0}}) {
        SCOPED_TRACE(c.contourBits * 10 + c.secondFlags);
        QdbFixture fixture;
        fixture.section_block(1, rectangle_values(2, 2));
        for (const auto& [y, z] : std::vector<std::pair<float, float>>{{0, 0}, {2, 0}, {2, 2}, {0, 2}}) {
            fixture.section_block(1, polygon_point(1, y, z));
        }
        for (const auto& [y, z] : std::vector<std::pair<float, float>>{{0.5F, 0.5F}, {1.5F, 0.5F}, {1.5F, 1.5F}}) {
            auto point = polygon_point(2, y, z);
            // The flag is added to the code of all three points of the second polygon.
            point.code += c.secondFlags;
            fixture.section_block(1, point);
        }
        place(fixture, 1);
        settings.setMode(0, 7, 1, c.contourBits);
        Points points;
        EXPECT_EQ(iterator.getContour(settings, &points), -c.points);
        EXPECT_FLOAT_EQ(points.back().y, 0) << "closed back to the contour's first point";
        EXPECT_EQ(iterator.getElemInr(), c.groupAfter) << "the iterator stands on the last group drawn";
    }
}

TEST_F(Contours, SectionPointsOfPolygonsAndPolygonElements) {
    QdbFixture fixture;
    add_rectangle(fixture, 5);
    place(fixture, 5);
    // Two steps bring the iterator to the third corner (0.3, 0.5); the corner before it is (0.3,
    // 0), and halfway between them lies (0.3, 0.25).
    ASSERT_EQ(iterator.increasePoint(), 0);
    ASSERT_EQ(iterator.increasePoint(), 0);
    QVX_Point3d point, direction;
    float length = 0;
    EXPECT_EQ(cros->getSPoint(&iterator, 1, 0.5F, &point, &direction, &length), 0);
    EXPECT_FLOAT_EQ(point.y, 0.3F) << "halfway from the previous point";
    EXPECT_FLOAT_EQ(point.z, 0.25F);
    EXPECT_EQ(cros->getSPoint(&iterator, 0, 0, &point, &direction, &length), 0);
    EXPECT_FLOAT_EQ(point.y, 0.15F) << "the polygon mode 8: the mean of the polygon's points";
    EXPECT_FLOAT_EQ(point.z, 0.25F);
    EXPECT_FLOAT_EQ(direction.y, 1) << "mode bit 8 keeps the start direction";

    Record polygon{191, 3, 0, 0};
    for (const float w : {0.0F, 0.0F, 2.0F, 0.0F, 2.0F, 2.0F, 0.0F, 2.0F}) {
        polygon.push_back(real_word(w));
    }
    QdbFixture elements;
    elements.section_block(1, rectangle_values(1, 1)).record(9, 1, polygon);
    place(elements, 1);
    // Mode 0 with the share 0 gives the mean of the corners, (0 + 2 + 2 + 0) / 4 = 1 in y and in
    // z. With the share 1 it gives the first corner, as checked below.
    EXPECT_EQ(cros->getSPoint(&iterator, 0, 0, &point, &direction, &length), 0);
    EXPECT_FLOAT_EQ(point.y, 1) << "the mean of the polygon element's points";
    EXPECT_FLOAT_EQ(point.z, 1);
    EXPECT_EQ(cros->getSPoint(&iterator, 0, 1, &point, &direction, &length), 0);
    EXPECT_FLOAT_EQ(point.y, 0) << "its first point";
}

TEST_F(Contours, SettingsKeepTheirSizesThroughModesAndCopies) {
    // setMode replaces four fields and must leave the six sizes at their defaults, which the
    // counts and areas in the tests above rest on: 24 and 12 points for a ring and 0.005 for a
    // band.
    settings.setMode(1, 8, 4, 2);
    const QVX_DBO_CROS_CtrlContour copy(settings);
    QVX_DBO_CROS_CtrlContour assigned;
    assigned = copy;
    for (const auto* s : {&copy.settings(), &assigned.settings()}) {
        EXPECT_EQ(s->mode, 1);
        EXPECT_EQ(s->elementBits, 8);
        EXPECT_EQ(s->barBits, 4);
        EXPECT_EQ(s->contourBits, 2);
        EXPECT_EQ(s->circlePoints, 24);
        EXPECT_EQ(s->barPoints, 12);
        EXPECT_FLOAT_EQ(s->spacingFactor, 2.5F);
        EXPECT_FLOAT_EQ(s->spacingLimit, 1.0F);
        EXPECT_FLOAT_EQ(s->gapFactor, 10.0F);
        EXPECT_FLOAT_EQ(s->width, 0.005F);
    }
}

}  // namespace
}  // namespace qvx::dbo::test
