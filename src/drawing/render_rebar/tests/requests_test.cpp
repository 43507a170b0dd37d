// The shape commands, request resolution and the angle labels at kinks.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "qvx/lua/state.h"
#include "script_host.h"
#include "shape_commands.h"

namespace {

using namespace qvx::model::cad;
namespace vg = qvx::gs::vg;
namespace model = ::quorvex::model::cad;

// Runs a shape script on a bar with A = 10 and B = 5 and returns what it recorded.
ShapeScriptState record(const std::string& source, std::string* error = nullptr) {
    ShapeScriptState state;
    PreparedState lua;
    model::Rebar bar;
    bar.parameters_exact.a = 10;
    bar.parameters_exact.b = 5;
    model::CreateImageOptions options;
    set_shape_globals(lua, state, bar, options, {});
    const std::string message = qvx::lua::run_string(lua, source, "shape");
    if (error) {
        *error = message;
    } else {
        EXPECT_EQ(message, "");
    }
    return state;
}

void expect_point(vg::Point actual, vg::Point expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5);
    EXPECT_NEAR(actual.y, expected.y, 1e-5);
}

TEST(ShapeCommands, RecordTheirRequests) {
    const ShapeScriptState state = record(R"(
        assert(A_rounded == nil and effective_bend_diameter == 0.01 and math.abs(angle.radians(math.pi) - 180) < 1e-5)
        line(A)
        line(B, angle.degrees(90))
        fillet(2, 4, 0.5)
        fillet(2, 3, 0.5)
        radial_dimension(1.5, "r")
        linear_dimension(0, "A")
        linear_dimension(vg.make_point(0, 0), vg.make_point(1, 0), "p")
    )");
    ASSERT_EQ(state.fillet_requests.size(), 1u);
    EXPECT_EQ(state.fillet_requests[0].corner, 2);
    ASSERT_EQ(state.radial_dimension_requests.size(), 1u);
    EXPECT_EQ(state.radial_dimension_requests[0].segment, 2);
    EXPECT_EQ(state.linear_dimension_requests.size(), 1u);
    EXPECT_EQ(state.dimension_lines.size(), 1u);
    expect_point(state.mastercurve.position, {10, 5});

    std::string error;
    record("linear_dimension(1.5, 'x')", &error);
    EXPECT_NE(error.find("no matching function"), std::string::npos);
    record("line('x')", &error);
    EXPECT_NE(error.find("no matching function"), std::string::npos);
    record("line(1) arc(1, 0)", &error);  // a turn of 1/0 radians
    EXPECT_NE(error.find("finite"), std::string::npos);
}

TEST(ShapeCommands, TurnTheBaseLineOnlyForAnExistingSlantedSegment) {
    struct Case {
        int segment;
        vg::Point end;
    };
    for (const auto& [segment, end] : {Case{-1, {10, 5}}, Case{99, {10, 5}}, Case{0, {10, 5}}, Case{1, {5, -10}}}) {
        SCOPED_TRACE(segment);
        ShapeScriptState state =
            record("line(A) line(B, 90) linear_dimension(vg.make_point(0,0), vg.make_point(10,0), 'd')");
        set_base_line(state, segment);
        expect_point(state.mastercurve.curve.end_point(), end);
    }
}

// Turning the base line keeps an arc's radius, also one whose square is beyond the floats.
TEST(ShapeCommands, TurnTheBaseLineAlongAnArcOfAnyRadius) {
    for (const char* radius : {"2e19", "1e30", "1", "1e-25"}) {
        SCOPED_TRACE(radius);
        ShapeScriptState state = record(std::string("local r = ") + radius + " arc(math.pi * r / 2, -r)");
        set_base_line(state, 0);
        const auto& arc = std::get<vg::Arc2d>(state.mastercurve.curve.segments.at(0));
        EXPECT_NEAR(arc.radius / std::stof(radius), 1, 1e-6);
        const vg::Vector tangent = arc.mid_tangent();
        EXPECT_NEAR(std::atan2(tangent.y, tangent.x), 0, 1e-6);
    }
}

// An arc turns by its length over its radius also where the length alone is beyond the floats, as for a half
// turn of radius 1.5e38, whose picture lost its arc and all after it.
TEST(ShapeCommands, TurnAnArcByItsLengthOverItsRadiusAtAnyScale) {
    const std::pair<const char*, double> cases[] = {{"1", 1}, {"1.5e38", 1}, {"3e38", 0.5}};  // radius, half turns
    for (const auto& [radius, half_turns] : cases) {
        SCOPED_TRACE(radius);
        std::string error;
        ShapeScriptState state = record(
            std::string("local r = ") + radius + " arc(math.pi * " + std::to_string(half_turns) + " * r, -r)", &error);
        EXPECT_EQ(error, "");
        ASSERT_EQ(state.mastercurve.curve.size(), 1u);
        const auto& arc = std::get<vg::Arc2d>(state.mastercurve.curve.segments[0]);
        EXPECT_NEAR(arc.radius / std::stof(radius), 1, 1e-6);
        EXPECT_NEAR(arc.sweep, half_turns * std::numbers::pi, 1e-5);
    }
}

// An arc that leaves the floats, at its end or on its way, is refused with the script's error, and the bar keeps
// what lay before it, where the picture was left empty without a word.
TEST(ShapeCommands, RefuseAnArcThatLeavesTheFloats) {
    const std::pair<const char*, std::size_t> cases[] = {
        {"line(1) arc(5e38, 2.5e38)", 1},           // two radians clockwise, ending at y = -3.5e38
        {"line(1) arc(math.pi * 2e38, -2e38)", 1},  // a half turn to y = 4e38
        {"line(1) arc(math.pi * 4e38, -2e38)", 1},  // a whole turn, in half turns
        {"line(3.39e38, 90) line(0, -45) arc(math.pi * 1e37, 2e37)", 2}};  // its top beyond, both ends within
    for (const auto& [script, kept] : cases) {
        SCOPED_TRACE(script);
        std::string error;
        ShapeScriptState state = record(script, &error);
        EXPECT_NE(error.find("arc must lie within the floats"), std::string::npos) << error;
        EXPECT_EQ(state.mastercurve.curve.size(), kept);
        EXPECT_TRUE(std::isfinite(state.mastercurve.position.x) && std::isfinite(state.mastercurve.position.y));
    }
}

// A line whose end lies beyond the floats, as two legs of 2e38 in a row, is refused with the script's error, and
// the bar keeps what lay before it, where it was drawn towards an end at infinity.
TEST(ShapeCommands, RefuseALineThatEndsBeyondTheFloats) {
    for (const char* script : {"line(2e38) line(2e38)", "line(3e38, 45) line(3e38)"}) {
        SCOPED_TRACE(script);
        std::string error;
        ShapeScriptState state = record(script, &error);
        EXPECT_NE(error.find("line end must be finite"), std::string::npos) << error;
        ASSERT_EQ(state.mastercurve.curve.size(), 1u);
        EXPECT_TRUE(std::isfinite(state.mastercurve.position.x) && std::isfinite(state.mastercurve.position.y));
    }
}

// A fillet radius, a dimension's point or a direction that is no number, or lies beyond the floats, fails the
// script at that call, where the corner was drawn as if no fillet had been asked for, the dimension was left out
// of a picture answered as drawn, and the failure at the next line blamed the line.
TEST(ShapeCommands, RefuseAFilletADimensionOrADirectionThatIsNoNumber) {
    for (const std::string bad : {"0/0", "1/0", "-1/0", "1e39", "-1e39"}) {
        SCOPED_TRACE(bad);
        std::string error;
        ShapeScriptState state = record("line(1) line(1, 90) fillet(0, 1, 0.2) fillet(0, 1, " + bad + ")", &error);
        EXPECT_NE(error.find("fillet radius must be finite"), std::string::npos) << error;
        ASSERT_EQ(state.fillet_requests.size(), 1u);
        EXPECT_EQ(state.fillet_requests[0].radius, 0.2f);
        state = record(
            "line(1) linear_dimension(vg.make_point(0, 0), vg.make_point(1, 0), 'A') "
            "linear_dimension(vg.make_point(0, " +
                bad + "), vg.make_point(1, 0), 'B')",
            &error);
        EXPECT_NE(error.find("dimension point must be finite"), std::string::npos) << error;
        ASSERT_EQ(state.dimension_lines.size(), 1u);
        EXPECT_EQ(state.dimension_lines[0].text, "A");
        state = record("line(1) mastercurve:set_direction(geo.Vector.new(" + bad + ", 1)) line(1)", &error);
        EXPECT_NE(error.find("direction must be finite"), std::string::npos) << error;
        EXPECT_EQ(state.mastercurve.curve.size(), 1u);
        expect_point(vg::Point{state.mastercurve.direction.x, state.mastercurve.direction.y}, {1, 0});
    }
}

// A fillet of a negative radius drew the corner sharp, as if none had been asked for: it fails the script at that
// call, as a radius of no number does. A radius of 0 asks for the sharp corner and is taken.
TEST(ShapeCommands, RefuseANegativeFilletRadius) {
    for (const std::string radius : {"-0.2", "-1e-30", "-3e38"}) {
        SCOPED_TRACE(radius);
        std::string error;
        const ShapeScriptState state =
            record("line(1) line(1, 90) line(1, 90) fillet(0, 1, 0.2) fillet(1, 2, " + radius + ")", &error);
        EXPECT_NE(error.find(":1: fillet radius must not be negative"), std::string::npos) << error;
        ASSERT_EQ(state.fillet_requests.size(), 1u);
        EXPECT_EQ(state.fillet_requests[0].radius, 0.2f);
    }
    const ShapeScriptState state = record("line(1) line(1, 90) fillet(0, 1, 0) fillet(0, 1, -0)");
    EXPECT_EQ(state.fillet_requests.size(), 2u);
}

// A direction of no length, given or left by a line onto the position itself, fails the script saying so, where the
// library's bare "Boost QVM error" told the user nothing; a vector too short for its squares in floats has a
// direction, and is taken.
TEST(ShapeCommands, RefuseADirectionOfZeroLengthSayingSo) {
    std::string error;
    ShapeScriptState state = record("line(1) mastercurve:set_direction(geo.Vector.new(0, 0)) line(1)", &error);
    EXPECT_NE(error.find("direction of zero length"), std::string::npos) << error;
    EXPECT_EQ(state.mastercurve.curve.size(), 1u);
    expect_point(vg::Point{state.mastercurve.direction.x, state.mastercurve.direction.y}, {1, 0});
    record("mastercurve:line_to({1, 0}) mastercurve:line_to({1, 0})", &error);
    EXPECT_NE(error.find("line of zero length"), std::string::npos) << error;
    state = record("mastercurve:set_direction(geo.Vector.new(0, -1e-30)) line(1)");
    ASSERT_EQ(state.mastercurve.curve.size(), 1u);
    expect_point(vg::Point{state.mastercurve.position.x, state.mastercurve.position.y}, {0, -1});
}

// A shape's line turned by degrees of many revolutions runs where it does turned within one; the ends are
// worked out apart in exact arithmetic from the degrees the script gave, which a float may not hold (1e15, -7.2e12),
// or from the radians it gave `angle.radians`.
TEST(ShapeCommands, TurnALineByDegreesOfManyRevolutionsAsWithinOne) {
    const struct {
        const char* script;
        vg::Point end;
    } cases[] = {{"line(10, 1000090)", {9.8481f, 1.7365f}},
                 {"line(10, -1e9)", {1.7365f, 9.8481f}},
                 {"line(10, 1e15)", {1.7365f, -9.8481f}},
                 {"line(10, 3e38)", {8.4805f, -5.2992f}},
                 {"line(10, -7.2e12)", {10, 0}},
                 {"line(10, 180 * 1e12 + 90)", {0, 10}},
                 {"line(10, 123456789.25)", {-9.87f, -1.6074f}},
                 {"line(10, 1e300)", {10, 0}},
                 {"line(10, angle.radians(1e6))", {9.3675f, -3.4999f}},
                 {"line(10, angle.radians(-3e9))", {-1.6069f, -9.87f}},
                 {"line(10, angle.radians(1e16))", {-6.2617f, 7.7969f}},
                 {"line(10, angle.radians(-1e18))", {1.1837f, 9.9297f}},
                 {"line(10, angle.radians(1e20))", {7.6397f, -6.4525f}},
                 {"line(10, angle.radians(3e38))", {9.9972f, -0.2368f}},
                 {"line(10, angle.radians(1e300))", {-5.7539f, -8.1788f}},
                 {"line(10, angle.radians(6.3e6))", {6.3024f, 7.7640f}},
                 {"line(10, angle.radians(1e-300))", {10, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const ShapeScriptState state = record(c.script);
        ASSERT_EQ(state.mastercurve.curve.size(), 1u);
        EXPECT_NEAR(state.mastercurve.position.x, c.end.x, 1e-3);
        EXPECT_NEAR(state.mastercurve.position.y, c.end.y, 1e-3);
    }
}

// A line longer than the square root of the largest float is still turned onto the base line, about its start.
TEST(ShapeCommands, TurnTheBaseLineAlongALineOfAnyLength) {
    for (const char* length : {"1", "2e19", "1e30"}) {
        SCOPED_TRACE(length);
        ShapeScriptState state = record(std::string("line(") + length + ", 30)");
        set_base_line(state, 0);
        const vg::Point end = state.mastercurve.curve.end_point();
        EXPECT_NEAR(end.x / std::stof(length), 1, 1e-6);
        EXPECT_NEAR(end.y / std::stof(length), 0, 1e-6);
    }
}

TEST(RequestResolution, DimensionsTheSharpCornersAndRoundsEveryOtherCorner) {
    ShapeScriptState state = record(R"(
        line(A) line(B, 90) line(A, 90)
        fillet(0, 1, 1)
        linear_dimension(2, "third")
        arc_length_dimension(0, "length")
    )");
    vg::Group group;
    const vg::PolyCurve2d rounded = resolve_requests(state, group, 0, 1, 2);
    // Corner 0 by request (radius 1), corner 1 by default (radius 1): two arcs more.
    ASSERT_EQ(rounded.size(), 5u);
    EXPECT_NEAR(std::get<vg::Arc2d>(rounded.segments[1]).radius, 1, 1e-6);
    ASSERT_EQ(group.paths.size(), 2u);
    const auto& third = *group.paths[0].linear_dimension;
    expect_point(third.start, {10, 5});  // the sharp corner
    expect_point(third.end, {0, 5});
    expect_point(group.paths[1].linear_dimension->start, {4.9f, 0});
    expect_point(group.paths[1].linear_dimension->end, {5.1f, 0});
    EXPECT_EQ(state.mastercurve.curve.size(), 3u);  // the script's curve stays as it was

    ShapeScriptState no_bends = record("line(A) line(B, 90)");
    EXPECT_EQ(resolve_requests(no_bends, group, 0, 1, 0).size(), 2u);
    ShapeScriptState bad = record("line(A) linear_dimension(3, 'x')");
    EXPECT_THROW(resolve_requests(bad, group, 0, 1, 0), std::out_of_range);
    ShapeScriptState bad_fillet = record("line(A) fillet(0, 1, 1)");
    EXPECT_THROW(resolve_requests(bad_fillet, group, 0, 1, 0), std::out_of_range);
}

// A bar drawn far beyond unit scale gets its requested bend as at unit scale, where the squares of its lengths
// are beyond the floats.
TEST(RequestResolution, RoundsTheCornersOfABarOfAnyScale) {
    for (const char* scale : {"1", "2e19", "1e30", "1e37"}) {
        SCOPED_TRACE(scale);
        ShapeScriptState state =
            record(std::string("local s = ") + scale + " line(s) line(s, 90) fillet(0, 1, s / 10)");
        vg::Group group;
        const vg::PolyCurve2d rounded = resolve_requests(state, group, 0, 1, 0);
        ASSERT_EQ(rounded.size(), 3u);
        const auto& arc = std::get<vg::Arc2d>(rounded.segments[1]);
        const float s = std::stof(scale);
        EXPECT_NEAR(arc.radius / s, 0.1, 1e-6);
        EXPECT_NEAR(arc.center.x / s, 0.9, 1e-6);
        EXPECT_NEAR(arc.center.y / s, 0.1, 1e-6);
        EXPECT_NEAR(arc.sweep, std::numbers::pi / 2, 1e-5);
    }
}

TEST(RequestResolution, PutsRadialCalloutsOnArcsOnly) {
    ShapeScriptState state = record("line(A) arc(math.pi, 2) radial_dimension(0, 'line') radial_dimension(1, 'R')");
    vg::Group group;
    resolve_requests(state, group, 0, 1, 0);
    ASSERT_EQ(group.paths.size(), 1u);
    const vg::Callout& callout = *group.paths[0].callout;
    EXPECT_EQ(callout.dimstyle, 1);
    EXPECT_EQ(callout.side_lines, std::vector<std::string>{"R"});
    // A clockwise arc: `side` still (-sin, cos) of the middle angle, `direction` towards the centre.
    const auto& arc = std::get<vg::Arc2d>(state.mastercurve.curve.segments[1]);
    const float mid = arc.mid_angle();
    EXPECT_NEAR(callout.side.x, -std::sin(mid), 1e-5);
    EXPECT_NEAR(callout.side.y, std::cos(mid), 1e-5);
    const vg::Vector to_centre = arc.center - callout.tip;
    EXPECT_GT(to_centre.x * callout.direction.x + to_centre.y * callout.direction.y, 0);
}

TEST(KinkLabels, WriteTheAngleAcrossTheCorner) {
    struct Case {
        const char* name;
        vg::Point end;
        std::string text;
        vg::Point start;
        vg::Point finish;
    };
    for (const auto& c : {Case{"left", {10, 10}, "90\xC2\xB0", {9.292893f, -0.707107f}, {10.707107f, 0.707107f}},
                          Case{"right", {10, -10}, "90\xC2\xB0", {10.707107f, -0.707107f}, {9.292893f, 0.707107f}},
                          Case{"straight", {20, 0}, "180\xC2\xB0", {10, 0}, {10, 0}}}) {
        SCOPED_TRACE(c.name);
        ShapeScriptState state;
        add_kink_angle_label(state, vg::Line2d{{0, 0}, {10, 0}}, vg::Line2d{{10, 0}, c.end}, "");
        ASSERT_EQ(state.dimension_lines.size(), 1u);
        EXPECT_EQ(state.dimension_lines[0].text, c.text);
        if (std::string(c.name) != "straight") {
            expect_point(state.dimension_lines[0].start, c.start);
            expect_point(state.dimension_lines[0].end, c.finish);
        }
    }
    // A fold straight back gets no automatic label, though atan2 gives -pi and pi here; a given one lies across the
    // incoming line, on its left.
    ShapeScriptState state;
    add_kink_angle_label(state, vg::Line2d{{0, 0}, {10, 0}}, vg::Line2d{{10, 0}, {0, 0}}, "");
    add_kink_angle_label(state, vg::Line2d{{0, 0}, {10, 0}}, vg::Line2d{{10, 0}, {0, 0}}, "back");
    ASSERT_EQ(state.dimension_lines.size(), 1u);
    EXPECT_EQ(state.dimension_lines[0].text, "back");
    for (const auto& line : state.dimension_lines) {
        expect_point(line.start, {10, -1});
        expect_point(line.end, {10, 1});
    }
    ShapeScriptState single;
    vg::PolyCurve2d one;
    one.segments = {vg::Line2d{{0, 0}, {1, 0}}};
    add_kink_angle_labels(single, one);
    EXPECT_TRUE(single.dimension_lines.empty());
}

// A line from -3e38 to 3e38 measures beyond the floats though both its ends lie within them: its label stood at
// infinity, and its direction read as none, so the kink after it was labelled with a wrong angle.
TEST(KinkLabels, LabelAKinkAfterALineThatMeasuresBeyondTheFloats) {
    ShapeScriptState state;
    add_kink_angle_label(state, vg::Line2d{{-3e38f, 0}, {3e38f, 0}}, vg::Line2d{{3e38f, 0}, {3e38f, 1e38f}}, "");
    ASSERT_EQ(state.dimension_lines.size(), 1u);
    const DimensionLine& label = state.dimension_lines[0];
    EXPECT_EQ(label.text, "90\xC2\xB0");
    for (const vg::Point end : {label.start, label.end}) {
        EXPECT_TRUE(std::isfinite(end.x) && std::isfinite(end.y)) << end.x << ", " << end.y;
    }
    // Across the corner, halfway between the two legs.
    EXPECT_NEAR(label.end.x / 2 + label.start.x / 2, 3e38f, 1e32f);
    EXPECT_NEAR(label.end.y / 2 + label.start.y / 2, 0, 1e32f);
    EXPECT_NEAR(label.end.x - label.start.x, label.end.y - label.start.y, 1e32f);
}

TEST(ParamToText, FormatsOnlyFiniteLengthsWhenAskedAndALengthFormatExists) {
    model::CreateImageOptions options;
    ::qvx::units::FormatOptionsCollection formats;
    ::qvx::units::FormatOptions millimetres;
    millimetres.proxy_unit = ::qvx::units::MM;
    millimetres.precision = 0;
    formats.formats[::qvx::units::GEO_LENGTH] = millimetres;
    EXPECT_EQ(param_to_text(0.25, "A", options, formats), "A");
    options.dim_text_style = model::UseFormattedValue;
    EXPECT_EQ(param_to_text(0.25, "A", options, {}), "A");
    EXPECT_EQ(param_to_text(0.25, "A", options, formats), "250 mm");
    for (const double not_finite : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        EXPECT_EQ(param_to_text(not_finite, "A", options, formats), "A") << not_finite;
    }
}

}  // namespace
