// Drawing a bar from its stored geometry objects, with their labels.

#include "stored_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "picture_fixtures.h"

namespace {

using namespace qvx::model::cad::testing;
using qvx::model::cad::ShapeScriptState;

constexpr double pi = std::numbers::pi;

ShapeScriptState draw(const std::vector<model::GeometryObject>& objects, bool label_every_kink = false) {
    ShapeScriptState state;
    model::RebarGeometry geometry;
    geometry.objects = objects;
    qvx::model::cad::draw_stored_geometry(state, geometry, label_every_kink);
    return state;
}

TEST(StoredGeometry, LabelsArcAnglesBelowAHalfTurnExceptRightAngles) {
    struct Case {
        double angle;
        std::vector<std::string> texts;
    };
    for (const auto& [angle, texts] :
         {Case{pi / 2, {}}, Case{pi / 4, {"45\xC2\xB0"}}, Case{pi, {}}, Case{-pi / 4, {"-45\xC2\xB0"}}}) {
        SCOPED_TRACE(angle);
        const ShapeScriptState state = draw({object(model::kArc, std::nullopt, angle, 1.0)});
        ASSERT_EQ(state.mastercurve.curve.size(), 1u);
        std::vector<std::string> written;
        for (const auto& line : state.dimension_lines) {
            written.push_back(line.text);
        }
        EXPECT_EQ(written, texts);
    }
    // length / -radius: a positive radius turns right.
    const ShapeScriptState right = draw({object(model::kArc, pi / 2, std::nullopt, 1.0)});
    EXPECT_LT(std::get<qvx::gs::vg::Arc2d>(right.mastercurve.curve.segments[0]).sweep, 0);
}

// A stored arc of a half degree is labelled rounded half away from zero, as the degrees it was given in, where one
// in six of them was converted a hair below its half and rounded down: 7.5 degrees read "7°".
TEST(StoredGeometry, LabelsTheAngleOfAnArcRoundedAsItsDegrees) {
    const std::pair<double, const char*> cases[] = {{7.5, "8\xC2\xB0"},     {46.5, "47\xC2\xB0"},
                                                    {-29.5, "-30\xC2\xB0"}, {113.5, "114\xC2\xB0"},
                                                    {170.5, "171\xC2\xB0"}, {22.4, "22\xC2\xB0"}};
    for (const auto& [degrees, reads] : cases) {
        SCOPED_TRACE(degrees);
        const ShapeScriptState state = draw({object(model::kArc, std::nullopt, degrees * pi / 180, 1.0)});
        ASSERT_EQ(state.dimension_lines.size(), 1u);
        EXPECT_EQ(state.dimension_lines[0].text, reads);
    }
}

TEST(StoredGeometry, LabelsTheAngleOfAnArcDrawnByItsLengthInWholeDegreesHoweverLarge) {
    // The arc is drawn from its length and radius; its stored angle, of a damaged record, only labels it.
    struct Case {
        double angle;
        std::vector<std::string> texts;
    };
    // A small negative angle rounds to 0, written without a sign.
    for (const auto& [angle, texts] :
         {Case{1e20, {}}, Case{-1e20, {"-5729577951308232523776\xC2\xB0"}},
          Case{-3e38, {"-17188733853924698228759448101535084445696\xC2\xB0"}}, Case{-0.004, {"0\xC2\xB0"}}}) {
        SCOPED_TRACE(angle);
        const ShapeScriptState state = draw({object(model::kArc, 1.0, angle, 1.0)});
        ASSERT_EQ(state.mastercurve.curve.size(), 1u);
        std::vector<std::string> written;
        for (const auto& line : state.dimension_lines) {
            written.push_back(line.text);
        }
        EXPECT_EQ(written, texts);
    }
}

TEST(StoredGeometry, PutsLengthLabelsBesideTheirSegment) {
    auto first = object(model::kLine, 2.0);
    first.labels.push_back({model::Length, "A"});
    auto second = object(model::kLine, 2.0, -pi / 2);
    second.labels.push_back({model::Length, "B"});
    const ShapeScriptState state = draw({first, second});
    ASSERT_EQ(state.dimension_lines.size(), 2u);
    EXPECT_EQ(state.dimension_lines[0].text, "A");
    EXPECT_FLOAT_EQ(state.dimension_lines[0].start.x, 0.8f);  // the middle minus a tenth, side +1
    EXPECT_FLOAT_EQ(state.dimension_lines[0].end.x, 1.2f);
    // After a clockwise turn the label line runs backwards.
    EXPECT_NEAR(state.dimension_lines[1].start.y, -1.2f, 1e-6);
    EXPECT_NEAR(state.dimension_lines[1].end.y, -0.8f, 1e-6);
}

// A leg of no length before the turn has no direction: the label took the turn for none and sat on the other side.
TEST(StoredGeometry, PutsALengthLabelBesideItsSegmentAfterALegOfNoLength) {
    for (const int empty_legs : {1, 2}) {
        SCOPED_TRACE(empty_legs);
        std::vector<model::GeometryObject> objects(static_cast<std::size_t>(empty_legs), object(model::kLine, 0.0));
        objects.insert(objects.begin(), object(model::kLine, 2.0));
        auto turned = object(model::kLine, 2.0, -pi / 2);
        turned.labels.push_back({model::Length, "B"});
        objects.push_back(turned);
        const ShapeScriptState state = draw(objects);
        ASSERT_EQ(state.dimension_lines.size(), 1u);
        // As without the empty legs: after the clockwise turn the label line runs backwards.
        EXPECT_NEAR(state.dimension_lines[0].start.y, -1.2f, 1e-6);
        EXPECT_NEAR(state.dimension_lines[0].end.y, -0.8f, 1e-6);
    }
}

TEST(StoredGeometry, LabelsKinksByTheirLabelsOrAllJointsAutomatically) {
    auto kink = object(model::kKink, std::nullopt, pi / 2);
    kink.labels.push_back({model::Angle, "given"});
    const std::vector<model::GeometryObject> objects = {object(model::kLine, 1.0), kink, object(model::kLine, 1.0)};
    const ShapeScriptState explicit_only = draw(objects, false);
    ASSERT_EQ(explicit_only.dimension_lines.size(), 1u);
    EXPECT_EQ(explicit_only.dimension_lines[0].text, "given");
    const ShapeScriptState automatic = draw(objects, true);
    ASSERT_EQ(automatic.dimension_lines.size(), 1u);
    EXPECT_EQ(automatic.dimension_lines[0].text, "90\xC2\xB0");
}

// A corner's automatic label is the angle between its legs rounded half away from zero, whichever way the bar
// lies. The turn was rounded before it was folded into that angle, so the same corner read "67°" lying one way and
// "68°" another, and a half-degree bend "179°" beside "180°".
TEST(StoredGeometry, LabelsAKinkWithItsAngleRoundedHalfAwayHoweverTheBarLies) {
    const auto kink = [](double degrees) { return object(model::kKink, std::nullopt, degrees * pi / 180); };
    const std::pair<double, const char*> cases[] = {
        {112.5, "68\xC2\xB0"}, {-112.5, "68\xC2\xB0"}, {2.5, "178\xC2\xB0"},   {-2.5, "178\xC2\xB0"},
        {0.5, "180\xC2\xB0"},  {179.5, "1\xC2\xB0"},   {-44.5, "136\xC2\xB0"}, {90, "90\xC2\xB0"},
        {67.4, "113\xC2\xB0"}, {-112.6, "67\xC2\xB0"}};
    for (const double lie : {0.0, 30.0, 90.0, 180.0, -90.0}) {
        for (const auto& [turn, reads] : cases) {
            SCOPED_TRACE(::testing::Message() << "lying at " << lie << " degrees, a turn of " << turn);
            auto labelled = kink(turn);
            labelled.labels.push_back({model::Angle, ""});
            const ShapeScriptState state = draw(
                {object(model::kLine, 1.0), kink(lie), object(model::kLine, 1.0), labelled, object(model::kLine, 1.0)});
            ASSERT_EQ(state.dimension_lines.size(), 1u);
            EXPECT_EQ(state.dimension_lines[0].text, reads);
        }
    }
}

// Whether a corner gets an automatic label follows the angle it would read: a fold straight back gets none, and a
// corner of half a degree reads "1°". The test was made on the turn before it was folded, so that a fold lying
// one way was labelled "0°", and a half-degree corner lying some ways got no label.
TEST(StoredGeometry, LabelsEveryCornerButAFoldBackHoweverTheBarLies) {
    const auto kink = [](double radians, bool labelled) {
        auto result = object(model::kKink, std::nullopt, radians);
        if (labelled)
            result.labels.push_back({model::Angle, ""});
        return result;
    };
    const auto radians = [](double degrees) { return degrees * pi / 180; };
    const struct {
        double lie, turn;
        std::vector<std::string> reads;
    } cases[] = {
        {0, radians(180), {}},
        {0, radians(-180), {}},
        {30, radians(540), {}},
        {90, radians(179.9999), {}},
        {30, radians(-179.5), {"1\xC2\xB0"}},
        {30, radians(180.5), {"1\xC2\xB0"}},
        {-0.001, radians(179.5), {"1\xC2\xB0"}},
        {-0.001, radians(-180.5), {"1\xC2\xB0"}},
        {137.3, radians(179.6), {}},
        {137.3, radians(179.4), {"1\xC2\xB0"}},
    };
    for (const auto& c : cases) {
        for (const bool every_kink : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "lying at " << c.lie << " degrees, a turn of " << c.turn << " rad"
                                              << (every_kink ? ", every corner labelled" : ""));
            const ShapeScriptState state = draw({object(model::kLine, 1.0), kink(radians(c.lie), false),
                                                 object(model::kLine, 1.0), kink(c.turn, !every_kink),
                                                 object(model::kLine, 1.0)},
                                                every_kink);
            std::vector<std::string> texts;
            for (const auto& line : state.dimension_lines)
                texts.push_back(line.text);
            if (every_kink && !texts.empty())
                texts.erase(texts.begin());  // the corner the bar lies by
            EXPECT_EQ(texts, c.reads);
        }
    }
}

// A leg of no length, as an optional leg stored as 0 is, has no direction: the corner it sits in was labelled from
// it, so that a right angle read 180 degrees beside the leg before it, and its own label, given or automatic, was
// left out. The corner is labelled from the legs beside it, as the same bar without the empty leg.
TEST(StoredGeometry, LabelsACornerBesideALegOfNoLengthFromTheLegsAroundIt) {
    const auto corner_of = [](const std::vector<model::GeometryObject>& before_kink,
                              const std::vector<model::GeometryObject>& after_kink, bool label_every_kink) {
        auto kink = object(model::kKink, std::nullopt, pi / 2);
        kink.labels.push_back({model::Angle, "given"});
        std::vector<model::GeometryObject> objects = {object(model::kLine, 1.0)};
        objects.insert(objects.end(), before_kink.begin(), before_kink.end());
        objects.push_back(kink);
        objects.insert(objects.end(), after_kink.begin(), after_kink.end());
        objects.push_back(object(model::kLine, 1.0));
        return draw(objects, label_every_kink);
    };
    const model::GeometryObject empty = object(model::kLine, 0.0);
    struct Case {
        const char* name;
        std::vector<model::GeometryObject> before_kink, after_kink;
    };
    for (const auto& [name, before_kink, after_kink] :
         {Case{"before the kink", {empty}, {}}, Case{"after the kink", {}, {empty}},
          Case{"two, on both sides", {empty}, {empty}}}) {
        for (const bool label_every_kink : {false, true}) {
            SCOPED_TRACE(::testing::Message() << name << (label_every_kink ? ", every kink" : ", given"));
            const ShapeScriptState state = corner_of(before_kink, after_kink, label_every_kink);
            ASSERT_EQ(state.dimension_lines.size(), 1u);
            const auto& label = state.dimension_lines[0];
            EXPECT_EQ(label.text, label_every_kink ? "90\xC2\xB0" : "given");
            // Through the corner (1, 0) along the bisector (1, 1) / sqrt 2, a tenth of the leg before it to either
            // side.
            const float step = 0.1f / std::sqrt(2.0f);
            EXPECT_NEAR(label.start.x, 1 - step, 1e-6);
            EXPECT_NEAR(label.start.y, -step, 1e-6);
            EXPECT_NEAR(label.end.x, 1 + step, 1e-6);
            EXPECT_NEAR(label.end.y, step, 1e-6);
        }
    }
}

// A stored turn of many revolutions, kink or line, turns where it points, though a float cannot hold it: the
// directions are worked out apart in exact arithmetic from the stored doubles.
TEST(StoredGeometry, TurnsByAStoredAngleOfManyRevolutionsWhereItPoints) {
    const struct {
        double radians;
        double x, y;
    } cases[] = {{1e15, -0.51319374, 0.85827279},
                 {-3e17, -0.12118598, 0.99262982},
                 {1e30, -0.99995646, 0.00933147},
                 {2.5e8, 0.14384809, -0.98959978}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radians);
        for (const auto type : {model::kKink, model::kLine}) {
            const ShapeScriptState state = draw({object(type, std::nullopt, c.radians), object(model::kLine, 1.0)});
            EXPECT_NEAR(state.mastercurve.position.x, c.x, 1e-5);
            EXPECT_NEAR(state.mastercurve.position.y, c.y, 1e-5);
        }
    }
}

TEST(StoredGeometry, TakesAStoredValueThatIsNoNumberAsAbsent) {
    // 1e39 is a double but no single-precision number, in which the curve is drawn.
    for (const double bad : {std::nan(""), std::numeric_limits<double>::infinity(), -1e39}) {
        SCOPED_TRACE(bad);
        auto leg = object(model::kLine, 1.0);
        leg.labels.push_back({model::Length, "B"});
        const ShapeScriptState state =
            draw({object(model::kLine, bad), object(model::kLine, 1.0, bad), object(model::kKink, std::nullopt, bad),
                  object(model::kArc, bad, bad, 0.5), object(model::kArc, std::nullopt, bad, 0.5),
                  object(model::kArc, 1.0, std::nullopt, bad), leg},
                 true);
        ASSERT_EQ(state.mastercurve.curve.size(), 2u);  // the two lines of length 1, straight on
        const auto end = std::get<qvx::gs::vg::Line2d>(state.mastercurve.curve.segments[1]).end_point();
        EXPECT_FLOAT_EQ(end.x, 2.0f);
        EXPECT_FLOAT_EQ(end.y, 0.0f);
        std::vector<std::string> written;
        for (const auto& line : state.dimension_lines) {
            written.push_back(line.text);
        }
        EXPECT_EQ(written, (std::vector<std::string>{"B", "180\xC2\xB0"}));
    }
}

}  // namespace
