#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <limits>
#include <numbers>

#include "../../tests/picture_fixtures.h"
#include "drawing.h"
#include "scripts.h"

namespace {

using namespace qvx::model::cad::testing;
using namespace quorvex::model::cad::v1;

const double pi = std::numbers::pi;

model::GeometryObject labelled(model::GeometryObject object, const std::string& text,
                               model::GeometryLabelType type = model::Length) {
    model::GeometryLabel label;
    label.type = type;
    label.text = text;
    object.labels.push_back(label);
    return object;
}

std::vector<std::string> texts(const BarmarkRenderer& renderer) {
    std::vector<std::string> result;
    for (const DimensionRecord& record : renderer.dimensions().records()) {
        result.push_back(record.text + (record.style ? " (dotted)" : ""));
    }
    return result;
}

TEST(GeometryPath, DrawsLinesKinksInDegreesAndArcsWithTheirDimensions) {
    model::Rebar bar = bar_of({
        labelled(object(model::kLine, 1.0), "A"),
        object(model::kKink, 0.5, 90.0),  // degrees
        labelled(object(model::kArc, pi / 4, pi / 2, 0.5), "arc 90"),
        object(model::kArc, 0.75 * pi * 0.25, 0.75 * pi, 0.25),
        labelled(object(model::kLine, 0.5, -pi / 2), "R-label", model::Radius),
    });
    bar.standard_bend_diameter = 0.4;
    bar.bar_diameter = 0.1;  // half of both is 0.25: the second arc's radius gets no text
    BarmarkRenderer renderer;
    build_from_geometry(renderer, bar);
    ASSERT_EQ(renderer.base_curve().size(), 5);
    const auto kink_end = renderer.base_curve().at(1)->endPoint();
    EXPECT_NEAR(kink_end.x(), 1, 1e-9);
    EXPECT_NEAR(kink_end.y(), 0.5, 1e-9);
    // The 90-degree arc gets its label and its radius (0.5 differs from the bend); the 135-degree arc its
    // angle; the radius label of the last line is not drawn.
    EXPECT_EQ(texts(renderer), (std::vector<std::string>{"A", "500 (dotted)", "arc 90", "135\u00b0"}));
}

// A stored kink of many revolutions turns where the same kink within one does; the turns within one are worked
// out apart in whole numbers.
TEST(GeometryPath, TurnsAKinkOfManyRevolutionsAsWithinOne) {
    const struct {
        double degrees;
        double within_one;
    } cases[] = {{1000090, 10}, {1e15, 280}, {-1e17, 80}, {1e20, 280}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        BarmarkRenderer renderer;
        build_from_geometry(renderer, bar_of({object(model::kKink, 0.5, c.degrees)}));
        ASSERT_EQ(renderer.base_curve().size(), 1);
        const auto end = renderer.base_curve().at(0)->endPoint();
        EXPECT_NEAR(end.x(), 0.5 * std::cos(c.within_one * pi / 180), 1e-6);
        EXPECT_NEAR(end.y(), 0.5 * std::sin(c.within_one * pi / 180), 1e-6);
    }
}

TEST(GeometryPath, LabelsArcsTurningEitherWayByTheirBendAndTheirCentre) {
    // The sign of the angle gives the sense of the turn; the text shows the bend, and the dotted radius
    // line ends in the centre of the arc as drawn.
    struct Case {
        double angle;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {0.75 * pi, {"135\u00b0", "250 (dotted)"}},
        {-0.75 * pi, {"135\u00b0", "250 (dotted)"}},
        {-pi / 2, {"250 (dotted)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const double radius = 0.25;
        BarmarkRenderer renderer;
        build_from_geometry(renderer, bar_of({object(model::kArc, std::abs(c.angle) * radius, c.angle, radius)}));
        ASSERT_EQ(renderer.base_curve().size(), 1);
        EXPECT_EQ(texts(renderer), c.texts);
        const DimensionRecord& leader = renderer.dimensions().records().back();
        const qvx::geo::Curve3d& arc = *renderer.base_curve().at(0);
        EXPECT_NEAR(leader.to.distanceTo(arc.startPoint()), radius, 1e-9);
        EXPECT_NEAR(leader.to.distanceTo(arc.endPoint()), radius, 1e-9);
    }
}

// A bend given in half degrees, or a radius in half millimetres, is labelled rounded half away from zero as it was
// given. Its conversion from radians or metres lies a hair below the half, and every half degree read a degree
// short, 7.5 degrees as "7°", and 500.5 mm as "500".
TEST(GeometryPath, LabelsHalfDegreesAndHalfMillimetresRoundedAsGiven) {
    struct Case {
        double degrees, radius;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {7.5, 0.25, {"8\u00b0"}},
        {0.5, 0.25, {"1\u00b0"}},
        {-112.5, 0.25, {"113\u00b0"}},
        {170.5, 0.25, {"171\u00b0"}},
        {22.4, 0.25, {"22\u00b0"}},
        {90, 0.5005, {"501 (dotted)"}},
        {90, 0.5115, {"512 (dotted)"}},
        {90, 0.5004, {"500 (dotted)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.degrees << " degrees, radius " << c.radius);
        const double angle = c.degrees * pi / 180;
        model::Rebar bar = bar_of({object(model::kArc, std::abs(angle) * c.radius, angle, c.radius)});
        bar.standard_bend_diameter = 0.4;
        bar.bar_diameter = 0.1;  // half of both is 0.25: that radius gets no text
        BarmarkRenderer renderer;
        build_from_geometry(renderer, bar);
        EXPECT_EQ(texts(renderer), c.texts);
    }
}

TEST(GeometryPath, LabelsRadiiAndBendsBeyondTheIntegersInFull) {
    // Millimetres and degrees beyond what a whole-number type holds are written as the rounded number.
    struct Case {
        double angle, radius;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {pi / 2, 1e16, {"10000000000000000000 (dotted)"}},
        {1e10, 0.25, {"572957795131\u00b0", "250 (dotted)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        BarmarkRenderer renderer;
        build_from_geometry(renderer, bar_of({object(model::kArc, std::abs(c.angle) * c.radius, c.angle, c.radius)}));
        ASSERT_EQ(renderer.base_curve().size(), 1);
        EXPECT_EQ(texts(renderer), c.texts);
    }
}

TEST(GeometryPath, LabelsNoBendOrRadiusBeyondWhatANumberHoldsAndRoundsTheLargestExactly) {
    // A finite bend or radius whose degrees or millimetres grow beyond a double has no label ("inf" was written);
    // a radius of 4503599627370.497 m is 4503599627370497 mm, which adding a half before flooring made ...498.
    struct Case {
        double angle, radius;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {1e307, 0.25, {"250 (dotted)"}},
        {-1e307, 0.25, {"250 (dotted)"}},
        {pi / 2, 4503599627370.497, {"4503599627370497 (dotted)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        BarmarkRenderer renderer;
        build_from_geometry(renderer, bar_of({object(model::kArc, 1.0, c.angle, c.radius)}));
        ASSERT_EQ(renderer.base_curve().size(), 1);
        EXPECT_EQ(texts(renderer), c.texts);
    }
}

TEST(GeometryPath, CountsOnlyObjectsThatDrewACurve) {
    // A line of no length and an unknown object draw nothing; the label after them still dimensions the
    // curve its object drew.
    BarmarkRenderer renderer;
    build_from_geometry(renderer,
                        bar_of({labelled(object(model::kLine, 0.0), "none"), object(model::kPoint, 1.0),
                                object(model::kLine, 1.0), labelled(object(model::kLine, 2.0, pi / 2), "B")}));
    ASSERT_EQ(renderer.base_curve().size(), 2);
    ASSERT_EQ(renderer.dimensions().records().size(), 1u);
    const DimensionRecord& b = renderer.dimensions().records()[0];
    EXPECT_NEAR(b.from.x(), 1, 1e-9);
    EXPECT_NEAR(b.to.y(), 2, 1e-9);
}

TEST(GeometryPath, TakesAStoredValueThatIsNoNumberAsAbsent) {
    // Such a value would turn every later point into NaN and leave the picture blank.
    for (const double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(bad);
        BarmarkRenderer renderer;
        build_from_geometry(
            renderer, bar_of({object(model::kLine, 1.0), object(model::kLine, bad), object(model::kKink, 0.5, bad),
                              object(model::kArc, 0.5, bad, bad), object(model::kLine, 0.5, bad)}));
        ASSERT_EQ(renderer.base_curve().size(), 4);  // straight on: 1 + 0.5 + 0.5 + 0.5
        const auto end = renderer.base_curve().at(3)->endPoint();
        EXPECT_NEAR(end.x(), 2.5, 1e-9);
        EXPECT_NEAR(end.y(), 0, 1e-9);
        // An arc drawn from its length and radius gets no text for an angle that is no number.
        BarmarkRenderer arc;
        build_from_geometry(arc, bar_of({object(model::kArc, 0.5, bad, 0.25)}));
        ASSERT_EQ(arc.base_curve().size(), 1);
        EXPECT_EQ(texts(arc), (std::vector<std::string>{"250 (dotted)"}));
    }
}

TEST(Painting, ADrawingStepThatFailsFailsThePicture) {
    QImage image(20, 20, QImage::Format_ARGB32);
    int drawn = 0;
    const DrawFunction counting = [&](QPainter&, const Surface&, const QTransform&, const QTransform&) { ++drawn; };
    const std::vector<DrawItem> items = {
        {std::nullopt, counting},
        {std::nullopt, [](QPainter&, const Surface&, const QTransform&,
                          const QTransform&) { throw std::runtime_error("drawing failed"); }},
        {std::nullopt, counting}};
    EXPECT_THROW(paint_items(image, items, Surface{}, QTransform(), QTransform()), std::runtime_error);
    EXPECT_EQ(drawn, 1);
}

}  // namespace
