// Drawing through a `Draw`: where each primitive goes in the kit model, and who hears of it.

#include "qvx/gs/v2/draw.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <boost/signals2/connection.hpp>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <stdexcept>

#include "model_fixture.h"
#include "qvx/gs/v2/material.h"
#include "qvx/gs/v2/renderable.h"
#include "qvx/gs/v2/scene.h"

namespace qvx::gs::v2 {
namespace {

using ::testing::ElementsAre;

// Adds two helpers that read the result of drawing back from the kit segments. The tests draw
// through the fixture's `draw`, or through a new `Draw` on the same `data`, and then check names,
// geometry, attributes or bounds in the model.
class DrawTest : public testing::ModelFixture {
  protected:
    /// The names of the subsegments of `segment`, in the order made.
    static std::vector<std::string> names_below(const kit3d::SegmentKey& segment) {
        std::vector<std::string> names;
        for (const auto& s : segment.subsegments()) {
            names.push_back(s.name());
        }
        return names;
    }

    /// All geometry below `segment`, in its subsegments too.
    static std::size_t geometry_below(const kit3d::SegmentKey& segment) {
        // Counts the segment's own geometry first, then descends; a segment without subsegments
        // ends the recursion.
        std::size_t count = segment.geometry().size();
        for (const auto& s : segment.subsegments()) {
            count += geometry_below(s);
        }
        return count;
    }
};

TEST_F(DrawTest, RefusesToDrawWithoutAMaterialOfItsOwn) {
    Draw other{data};
    const auto foreign = other.create_material();
    const std::shared_ptr<Material> none;
    // No material, one made without a `Draw`, and one made by another `Draw`. The last shows that
    // sharing `data` is not enough: the material must belong to the `Draw` that uses it.
    for (const auto& material : {none, std::make_shared<Material>(), foreign}) {
        draw.set_current_material(material);
        try {
            draw.line({0, 0}, {1, 1});
            // Reached when `line` does not throw. The try block takes the place of EXPECT_THROW
            // because the message is checked as well.
            ADD_FAILURE() << "drew";
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "invalid map<K, T> key");
        }
        EXPECT_THROW(draw.text({0, 0}, "x", TextAlignment::TopCenter, boost::none), std::out_of_range);
        EXPECT_THROW(draw.circle({0, 0}, 1), std::out_of_range);
    }
    // A refused call must leave nothing behind, neither geometry nor a subsegment such as the one
    // for texts.
    for (const auto& s : material_segments()) {
        EXPECT_TRUE(s.geometry().empty());
        EXPECT_TRUE(s.subsegments().empty());
    }
}

TEST_F(DrawTest, GivesEachMaterialASegmentOfWeightOneAbovePriorityZero) {
    const auto first = draw.create_material();
    // A copy shares its materials with the original in both directions: below, `draw` uses the one
    // made by the copy, and the copy uses the one made by `draw`.
    Draw copy = draw;
    const auto second = copy.create_material();
    const auto segments = material_segments();
    ASSERT_EQ(segments.size(), 2u);
    for (const auto& s : segments) {
        EXPECT_EQ(s.priority(), 3);
        EXPECT_EQ(s.line_weight(), (kit3d::Size{1, kit3d::SizeUnit::ScaleFactor}));
    }
    EXPECT_EQ(model.line_pattern("dashed"), kit3d::BuiltInLinePattern::Dashed);

    draw.set_current_material(second);
    draw.line({0, 0}, {1, 0});
    copy.set_current_material(first);
    copy.polyline({{0, 0}, {1, 0}, {1, 1}});
    // The polyline of three points counts as one piece of geometry, not as its two edges.
    EXPECT_EQ(segments[0].geometry().size(), 1u);
    EXPECT_EQ(segments[1].geometry().size(), 1u);
    EXPECT_EQ(segments[0].geometry()[0].type(), kit3d::KeyType::Line);
}

TEST_F(DrawTest, ReportsEveryPrimitiveInsertedToTheScene) {
    struct Everything : Renderable {
        std::shared_ptr<Material> material;
        void sub_render_world(Draw& d) override {
            d.set_current_material(material);
            d.line({0, 0}, {1, 1});
            d.polyline({{0, 0}, {1, 0}});
            d.polygon({{0, 0}, {1, 0}, {1, 1}});
            d.polyline3d({{0, 0, 0}, {1, 1, 1}});
            d.circle({0, 0}, 2);
            d.text({0, 0}, geo::Point2d(1, 0), "region", TextAlignment::TopCenter);
            d.text({0, 0}, "turned", TextAlignment::TopCenter, units::Angle(1.0));
            d.text({0, 0}, geo::Vector2d(1, 0), "along", TextAlignment::BottomCenter);
        }
    };
    auto everything = std::make_shared<Everything>();
    everything->material = draw.create_material();
    Scene scene;
    scene.add_renderable(everything);
    // Goes through a scene because the scene listens to the insertions; it can later delete just
    // the keys that were reported to it.
    scene.render(draw);
    const auto segment = material_segments().at(0);
    // Eight calls give eight pieces. Texts may lie in subsegments, so the count has to include
    // these.
    EXPECT_EQ(geometry_below(segment), 8u);
    // The scene deletes exactly what it was told of.
    scene.remove_renderable(everything);
    // A primitive that was inserted but not reported would still be in the model here.
    EXPECT_EQ(geometry_below(segment), 0u);
}

TEST_F(DrawTest, ShowsTheEdgesOfTheWholeSegmentOnceACircleIsDrawn) {
    draw.set_current_material(draw.create_material());
    draw.polygon({{0, 0}, {1, 0}, {1, 1}});
    const auto segment = material_segments().at(0);
    // The polygon leaves the switch unset, so the change checked below comes from the circle.
    EXPECT_FALSE(segment.visibility(kit3d::Visibility::Edges).has_value());
    draw.circle({0, 0}, 1);
    // The switch sits on the segment that also holds the polygon, so the polygon's edges are
    // affected too.
    EXPECT_EQ(segment.visibility(kit3d::Visibility::Edges), true);
    EXPECT_EQ(segment.edge_weight(), (kit3d::Size{1, kit3d::SizeUnit::ScaleFactor}));
    EXPECT_EQ(segment.geometry().at(1).type(), kit3d::KeyType::Circle);
}

TEST_F(DrawTest, FilesTurnedTextsBySegmentsOfATenthOfADegreeAndKeepsTheirAnchors) {
    struct Case {
        boost::optional<units::Angle> angle;
        std::vector<std::string> below_text;
    };
    // A name is the angle in tenths of a degree, cut towards zero. 45 degrees come out as
    // 449.99..., hence 449, and -30 degrees as -299.99..., hence -299. The tiny angle of 0.0005
    // degrees gets no subsegment, just like no angle.
    const Case cases[] = {
        {boost::none, {}},
        {units::Angle::from_degrees(0.0005), {}},
        {units::Angle(std::numbers::pi / 4), {"449"}},
        // The degrees are made with a factor slightly below 180 / pi, and truncated.
        {units::Angle(std::numbers::pi / 2), {"899"}},
        {units::Angle::from_degrees(-30), {"-299"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle ? c.angle->degrees() : 0.0);
        // With a new model for each case, the first subsegment is this case's material and the
        // bounds hold this text alone.
        kit3d::Model fresh = kit3d::Model::create();
        data->model = &fresh;
        Draw d{data};
        d.set_current_material(d.create_material());
        d.text({10, 0}, "anchor", TextAlignment::BottomCenter, c.angle);
        const auto text = fresh.segment().subsegments().at(0).subsegment("text", false);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(names_below(text), c.below_text);
        // The anchor must stay at (10, 0) although its segment is turned. If the turn moved it
        // too, a quarter turn would carry it to the y axis, 10 away from the origin.
        const kit3d::Bounds bounds = fresh.bounds();
        EXPECT_NEAR(bounds.min.x, 10, 1e-4);
        EXPECT_NEAR(bounds.min.y, 0, 1e-4);
        EXPECT_NEAR(bounds.max.x, 10, 1e-4);
        EXPECT_NEAR(bounds.max.y, 0, 1e-4);
    }
    // The last `fresh` is destroyed with the loop, so `data` must point to the fixture's model
    // again.
    data->model = &model;
}

// A turn beyond the tenths of a degree a segment's name holds is the same turn within one revolution; an endless
// turn has no direction and draws the text unturned, as a NaN does. Either way the text stays at its anchor.
TEST_F(DrawTest, FilesTextsOfTurnsBeyondTheNamesByTheirTurnWithinOneRevolution) {
    struct Case {
        double radians;
        std::vector<std::string> below_text;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // The angles are radians, so the degrees are divided by the conversion factor first. The
    // remainder of 280 degrees gives the name 2800.
    const Case cases[] = {
        {inf, {}},
        {-inf, {}},
        {std::numeric_limits<double>::quiet_NaN(), {}},
        // 1e18 degrees are 1e18 mod 360 = 280 degrees.
        {1e18 / 57.29577951307855, {std::to_string(static_cast<long>(std::fmod(1e18, 360.0) * 10))}},
        {-1e300, {std::to_string(static_cast<long>(std::fmod(-1e300 * 57.29577951307855, 360.0) * 10))}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radians);
        kit3d::Model fresh = kit3d::Model::create();
        data->model = &fresh;
        Draw d{data};
        d.set_current_material(d.create_material());
        d.text({10, 0}, "anchor", TextAlignment::BottomCenter, units::Angle(c.radians));
        const auto text = fresh.segment().subsegments().at(0).subsegment("text", false);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(names_below(text), c.below_text);
        const kit3d::Bounds bounds = fresh.bounds();
        // Checked before the coordinates, since empty bounds have no meaningful minimum to
        // compare.
        ASSERT_FALSE(bounds.empty()) << "the text was placed at no finite point";
        EXPECT_NEAR(bounds.min.x, 10, 1e-3);
        EXPECT_NEAR(bounds.min.y, 0, 1e-3);
    }
    data->model = &model;
}

TEST_F(DrawTest, LeavesTextsOfOneTurnedSegmentWhereTheyWereWhenAnotherComes) {
    draw.set_current_material(draw.create_material());
    // 44.95 and 44.99 degrees are 449.5 and 449.9 tenths; both are cut to 449, so the two texts
    // share one segment and its one matrix.
    draw.text({0, 10}, "first", TextAlignment::TopCenter, units::Angle::from_degrees(44.95));
    draw.text({-20, 0}, "second", TextAlignment::TopCenter, units::Angle::from_degrees(44.99));
    const auto text = material_segments().at(0).subsegment("text", false);
    EXPECT_THAT(names_below(text), ElementsAre("449"));
    // The bounds must span exactly the two anchors, (0, 10) and (-20, 0). Had the second text
    // changed the shared matrix, the first would have moved away from its anchor.
    const kit3d::Bounds bounds = model.bounds();
    EXPECT_NEAR(bounds.min.x, -20, 1e-4);
    EXPECT_NEAR(bounds.min.y, 0, 1e-4);
    EXPECT_NEAR(bounds.max.x, 0, 1e-4);
    EXPECT_NEAR(bounds.max.y, 10, 1e-4);
}

TEST_F(DrawTest, NamesTheSegmentsOfTextsAlongADirection) {
    struct Case {
        geo::Vector2d direction;
        const char* segment;
    };
    // A name joins both components times 500, x and then y, with no separator: (0.6, 0.8) gives
    // 300 and 400.000000, and (0, 1) gives 0 and 500.000000.
    const Case cases[] = {
        {{1, 0}, "path_5000.000000"},
        {{0, 1}, "path_0500.000000"},
        {{0.6, 0.8}, "path_300400.000000"},
    };
    draw.set_current_material(draw.create_material());
    for (const auto& c : cases) {
        draw.text({1, 2}, c.direction, "along", TextAlignment::TopCenter);
    }
    const auto text = material_segments().at(0).subsegment("text", false);
    // Three directions give three segments, in the order of drawing.
    EXPECT_THAT(names_below(text), ElementsAre(cases[0].segment, cases[1].segment, cases[2].segment));
    for (const auto& s : text.subsegments()) {
        EXPECT_EQ(s.visibility(kit3d::Visibility::Text), true);
        EXPECT_EQ(s.geometry().size(), 1u);
    }
}

// A direction too long for the name of a path segment is the same direction with a largest component of 1; one that
// is not finite has none, and the text runs along x as an unturned text does.
TEST_F(DrawTest, NamesTheSegmentsOfTextsAlongHugeOrEndlessDirectionsByTheirDirection) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // (1e17, 3e16) is divided by its larger component to (1, 0.3), which times 500 gives 500 and
    // 150.000000. The sign is kept, as (-2e20, 0) shows with -500. The last two cases are not
    // finite and get the name of (1, 0).
    const struct {
        geo::Vector2d direction;
        const char* segment;
    } cases[] = {
        {{1e300, -1e300}, "path_500-500.000000"}, {{1e17, 3e16}, "path_500150.000000"},
        {{-2e20, 0}, "path_-5000.000000"},        {{nan, 1}, "path_5000.000000"},
        {{0, -inf}, "path_5000.000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.segment);
        kit3d::Model fresh = kit3d::Model::create();
        data->model = &fresh;
        Draw d{data};
        d.set_current_material(d.create_material());
        d.text({1, 2}, c.direction, "along", TextAlignment::TopCenter);
        const auto text = fresh.segment().subsegments().at(0).subsegment("text", false);
        EXPECT_THAT(names_below(text), ElementsAre(c.segment));
    }
    data->model = &model;
}

// The segment of a turn of many revolutions turns by the direction of that turn: its cosine and sine as the
// mathematical library reduces the radians, which holds for the largest turns too.
TEST_F(DrawTest, TurnsTextsOfManyRevolutionsByTheirTurnWithinOne) {
    // The values lie on both sides of the limit used below: 1e15 radians are about 5.7e16 degrees
    // and are named as they are, while 1e17 radians are about 5.7e18 degrees and are reduced
    // first.
    for (const double radians : {1e8, -3e11, 1e12, -1e13, 1e15, 1e17, 1e300}) {
        SCOPED_TRACE(radians);
        const double degrees = radians * 57.29577951307855;
        // Gives the same direction between -pi and pi. Taking the remainder by a rounded 2 pi
        // instead would be far off for such large values, because the rounding error grows with
        // the number of revolutions.
        const double within_one = std::atan2(std::sin(radians), std::cos(radians));
        kit3d::Model fresh = kit3d::Model::create();
        data->model = &fresh;
        Draw d{data};
        d.set_current_material(d.create_material());
        d.text({10, 0}, "turned", TextAlignment::BottomCenter, units::Angle(radians));
        const auto text = fresh.segment().subsegments().at(0).subsegment("text", false);
        ASSERT_EQ(text.subsegments().size(), 1u);
        // Turns whose tenths of a degree no long holds are named within one revolution of their degrees.
        const double named = std::abs(degrees) < 9e17 ? degrees : std::fmod(degrees, 360.0);
        // The limit of 9e17 degrees becomes 9e18 tenths, just below the 9.22e18 that a 64-bit long
        // can hold; converting a larger value would be undefined.
        EXPECT_EQ(text.subsegments()[0].name(), std::to_string(static_cast<long>(named * 10)));
        const kit3d::Matrix turn = text.subsegments()[0].modelling_matrix().value_or(kit3d::Matrix());
        EXPECT_NEAR(turn.at(0, 0), std::cos(within_one), 1e-5);
        EXPECT_NEAR(turn.at(1, 1), std::cos(within_one), 1e-5);
        // Compared by size, since the sign at this place depends on whether the matrix is laid out
        // by rows or by columns.
        EXPECT_NEAR(std::abs(turn.at(0, 1)), std::abs(std::sin(within_one)), 1e-5);
    }
    data->model = &model;
}

TEST_F(DrawTest, PutsARegionTextIntoTheTextSegment) {
    draw.set_current_material(draw.create_material());
    draw.text({0, 0}, geo::Point2d(4, 0), "fitted", TextAlignment::TopCenter);
    const auto text = material_segments().at(0).subsegment("text", false);
    // The text lies in the `text` segment itself, not in a subsegment for an angle or a direction.
    ASSERT_EQ(text.geometry().size(), 1u);
    EXPECT_EQ(text.geometry()[0].type(), kit3d::KeyType::Text);
}

TEST_F(DrawTest, MeasuresPixelsOnlyDuringAFrame) {
    try {
        draw.pixel_size({0, 0});
        ADD_FAILURE() << "measured outside a frame";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Draw::pixel_size() is only valid during rendering a frame");
    }
    // Without any data the call must throw the same type of exception, not read through the null
    // pointer.
    EXPECT_THROW(Draw(nullptr).pixel_size({0, 0}), std::runtime_error);
    // Setting this function stands in for a running frame. It returns twice the x it is given, so
    // 1.5 must come back as 3.0, which shows that the point reaches it and that its result is
    // returned unchanged.
    data->pixel_size = [](const kit3d::Point& p) { return static_cast<double>(p.x) * 2; };
    EXPECT_DOUBLE_EQ(draw.pixel_size({1.5, 7}), 3.0);
}

}  // namespace
}  // namespace qvx::gs::v2
