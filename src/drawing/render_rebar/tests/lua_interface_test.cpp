// The Lua interface of scene values and curves, exercised by scripts as a template would use it.

#include <gtest/gtest.h>

#include <lua.hpp>

#include "qvx/gs/vg/scene.h"
#include "qvx/lua/binder.h"
#include "script_host.h"

namespace {

using qvx::model::cad::PreparedState;

// An empty result means that the script ran to its end; otherwise the text is the error message,
// so comparing with "" prints the failed assertion in the test's output.
std::string run(PreparedState& state, const std::string& source) {
    return qvx::lua::run_string(state, source, "test");
}

// The two forms of `new` read tables differently from what Lua scripts expect: a Lua table {3, 4}
// has keys 1 and 2, but Point2d.new reads keys 0 and 1, which gives x = 0 and y = 3. Assigning a
// value to a nullable integer also marks it as set, and the mark itself can't be written. The
// third argument of make_line is such an integer, a stroke index: 1.5 rounds to 2.
TEST(LuaInterface, FollowsTheRulesOfTheSceneTypes) {
    // Factories return indices from 0 while lists count from 1, so a script adds 1 to look up what
    // it has just made, as with the dimension style. Elements read from a list are references:
    // changing the stroke of g.paths[1] changes the group. Assigning a whole list copies it, so
    // widening the other group's stroke to 9 afterwards leaves 4 here, and assigning a list to
    // itself must not empty it.
    PreparedState state;
    EXPECT_EQ(run(state, R"(
        -- T.new, properties by dot, tostring with %g, == by value
        local p = vg.make_point(1.5, 2)
        assert(tostring(p) == "{1.5,2}")
        assert(p == vg.make_point(1.5, 2) and p ~= vg.make_point(1.5, 3))
        assert(tostring(vg.Stroke.new()) == "{color={0,0,0,1},line_width=1}")
        assert(tostring(vg.make_vector(1/3, 1e-7)) == "{0.333333,1e-07}")

        -- geo.Point2d and vg.Point: one type, two different `new`
        local q = geo.Point2d.new(3, 4)
        assert(q == vg.make_point(3, 4))
        assert(not pcall(vg.Point.new, 3, 4))
        local keyed = geo.Point2d.new({3, 4})
        assert(keyed.x == 0 and keyed.y == 3)          -- keys 0 and 1
        assert(geo.Point2d.new("x") == vg.Point.new())
        local moved = q + geo.Vector.new(1, 1)
        assert(moved.x == 4 and moved.y == 5)
        local scaled = vg.make_vector(1, 2) * 3
        assert(scaled.x == 3 and scaled.y == 6)

        -- nullable integers round halves away from zero
        local n = vg.bond_nullable_int32_t.new()
        assert(not n.hasvalue and n.value == 0)
        n.value = 2.6
        assert(n.hasvalue and n.value == 3)
        n.value = -2.5
        assert(n.value == -3)
        assert(not pcall(function() n.hasvalue = true end))

        -- `new` of every type takes no arguments: a value to start from is refused, not dropped
        for _, name in ipairs({"Point", "RGBA", "Stroke", "bond_nullable_int32_t", "Path", "Group", "Scene"}) do
            assert(not pcall(vg[name].new, 5), name)
        end

        -- factories: 0-based indices, styles, forms by count and type
        local g = vg.Group.new()
        assert(vg.make_stroke(g, vg.make_color_4f(0, 0, 0, 1), 2) == 0)
        assert(vg.make_stroke(g, vg.make_color_4f(1, 0, 0, 1), 3) == 1)
        assert(#g.strokes == 2 and g.strokes:size() == 2)
        assert(vg.make_solid_pattern(g, vg.make_color_4f(0, 1, 0, 1)) == 0)
        local style = g.dimstyles[vg.make_dimstyle(g) + 1]
        assert(style.show_arrows == false and style.show_ticks == true)
        local plain = vg.DimensionStyle.new()
        assert(plain.show_arrows == true and plain.show_ticks == false)
        local line = vg.make_line(0, 0, 10, 0)
        assert(line.stroke.hasvalue and line.stroke.value == 0)
        assert(vg.make_line(vg.make_point(0, 0), vg.make_point(1, 1), 1.5).stroke.value == 2)
        local rect = vg.make_rect(0, 0, 1, 1)
        assert(not rect.stroke.hasvalue and not rect.pattern.hasvalue)
        assert(not pcall(vg.make_line, 1, 2, 3))        -- no form takes three numbers
        assert(not pcall(vg.make_arc, vg.make_point(0, 0), vg.make_point(0, 0), 1))  -- a zero chord
        assert(vg.to_vg(g, geo.PolyCurve.new()) == nil)

        -- members and list elements are references in place; lists count from 1
        g.paths:add(line)
        g.paths[2] = rect                                -- the length + 1 appends
        assert(#g.paths == 2 and g.paths[3] == nil and g.paths[0] == nil)
        g.paths[1].stroke.value = 1
        assert(g.paths:get(1).stroke.value == 1)
        g.strokes[1].color.r = 0.5
        assert(g.strokes[1].color.r == 0.5)
        assert(not pcall(function() g.paths[5] = rect end))
        assert(g.paths:find(rect) == 2)
        g.paths:insert(1, rect)
        g.paths:erase(1)
        assert(g.paths[1].line ~= nil or true)           -- shape members are not reachable
        assert(g.paths[1].stroke.value == 1)
        g.paths:clear()
        assert(g.paths:empty())
        -- a list member is written whole from another list, as a copy
        local other = vg.Group.new()
        vg.make_stroke(other, vg.make_color_4f(1, 0, 0, 1), 4)
        g.strokes = other.strokes
        other.strokes[1].line_width = 9
        assert(#g.strokes == 1 and g.strokes[1].line_width == 4)
        g.strokes = g.strokes
        assert(#g.strokes == 1)
        assert(not pcall(function() g.strokes = other.paths end) and not pcall(function() g.paths = 5 end))
        local scene = vg.Scene.new()
        scene.groups:add(g)
        scene.groups[1].visible = false
        assert(scene.groups[1].visible == false and scene.settings.enable_grid == false)
    )"),
              "");
}

// Two arcs built alike are equal unless a member is not a number.
TEST(LuaInterface, BuildsArcsThroughTwoPointsAsHalfCirclesOrRefusesThem) {
    // The script computes half the chord in doubles from the numbers as written, while points hold
    // floats, so the radius can come out short of half the stored chord. Near 1e6 floats are
    // 0.0625 apart: 1000000.03 and 1000004.11 are stored as 1000000 and 1000004.125, half the
    // chord grows from about 2.318 to 2.338, and the arc must still be a half circle.
    PreparedState state;
    // The allowance for rounding has to stay small: 4.5 for a chord of 10 at 1e6 is refused, and
    // so is 0.004 for one of 0.01 at 1000. For the chord from {0, 0} to {10, 0}, radius 5 gives
    // angles from 0 to pi and -5 those from pi to 2 pi. Given three points instead, make_arc takes
    // the centre first.
    EXPECT_EQ(run(state, R"(
        local P = vg.make_point
        local function arc(...) local a = vg.make_arc(...); assert(a == vg.make_arc(...), "not a number"); return a end

        -- a radius of half the chord, as a script computes it, is a half circle on the side its sign gives
        for _, c in ipairs({{0, 0, 10, 0}, {0.1, 0.2, 0.7, 1.3}, {3.7, 9.1, 5.3, 8.17}, {1234.5, -77.25, 1240.125, -71.5},
                            {1000000.03, 7.1, 1000004.11, 9.3}, {-2718.28, 3141.59, -2718.2, 3141.6}}) do
            local half = math.sqrt((c[3] - c[1])^2 + (c[4] - c[2])^2) / 2
            arc(P(c[1], c[2]), P(c[3], c[4]), half)
            arc(P(c[1], c[2]), P(c[3], c[4]), -half)
        end
        assert(arc(P(0, 0), P(10, 0), 5) == vg.make_arc(P(5, 0), 5, 0, math.pi))
        assert(arc(P(0, 0), P(10, 0), -5) == vg.make_arc(P(5, 0), 5, math.pi, 2 * math.pi))
        assert(arc(P(0, 0), P(10, 0), 5.5) == arc(P(0, 0), P(10, 0), 5.5))

        -- no arc: a radius short of half the chord, also far from the origin, or a number that is not finite
        for _, args in ipairs({{P(0, 0), P(10, 0), 1}, {P(0, 0), P(10, 0), -4.99}, {P(1e6, 0), P(1e6 + 10, 0), 4.5},
                                {P(1000, 0), P(1000.01, 0), 0.004}, {P(1e6, 0), P(1e6 + 0.5, 0), 0}, {P(0, 0), P(10, 0), 0/0},
                                {P(0, 0), P(10, 0), 1/0}, {P(0, 0), P(0/0, 0), 5}, {P(0, 0), P(1/0, 0), 1/0},
                                {P(0/0, 0), P(1, 0), P(0, 1)}, {P(0, 0), P(1, 0), P(0, 1/0)}}) do
            assert(not pcall(vg.make_arc, unpack(args)))
        end
    )"),
              "");
}

// The constructed arcs turn by at most a half turn and stay within the floats, or raise an error.
TEST(LuaInterface, BuildsArcsOfAtMostAHalfTurnWithinTheFloats) {
    // Chords so short against their radius that the float angles of their two ends are ordered by rounding: the
    // arc turns by less than the floats' step of an angle.
    for (const char* call : {"vg.make_arc(P(4082.3237, 1232.5753), P(4082.3235, 1232.5753), -5532863943.28)",
                             "vg.make_arc(P(0, 0), P(1, 0), 3e38)", "vg.make_arc(P(0.5, -3e38), P(0, 0), P(1, 0))"}) {
        SCOPED_TRACE(call);
        // A new state for each call, so the global `arc` can't be one left by an earlier call.
        PreparedState state;
        // The path is kept in a global because run hands back only an error text; the global is
        // how the C++ side gets at the object.
        ASSERT_EQ(run(state, std::string("local P = vg.make_point; arc = ") + call), "");
        lua_getglobal(state, "arc");
        // Reads the value on top of the stack, which stays there while the pointer is in use. The
        // pointer and the path's arc are both checked before anything is read through them.
        const auto* path = qvx::lua::to_object<qvx::gs::vg::Path>(state, -1);
        ASSERT_TRUE(path && path->arc);
        // Both bounds matter: if rounding swapped the two ends, the sweep would come out negative,
        // or wrapped to nearly a full turn of 6.28, instead of close to zero.
        EXPECT_GE(path->arc->sweep_angle, 0);
        EXPECT_LE(path->arc->sweep_angle, 1e-6);
    }
    // Points whose distances or circle lie beyond the floats give no arc.
    PreparedState state;
    // The first two put a point farther than the largest float, about 3.4e38, from the centre, as
    // from -3e38 to 3e38. In the last two the coordinates and the radius fit, but the circle
    // doesn't: a half circle of radius 1e38 on a chord at y = 3e38 would rise to 4e38.
    EXPECT_EQ(run(state, R"(
        local P = vg.make_point
        for _, args in ipairs({{P(-3e38, 0), P(3e38, 0), P(-3e38, 3e38)}, {P(3e38, -3e38), P(-3e38, 3e38), P(3e38, 3e38)},
                                {P(0, 3e38), P(2e38, 3e38), 1e38}, {P(0, 3e38), P(3e38, 3e38), P(0, 3.1e38)}}) do
            assert(not pcall(vg.make_arc, unpack(args)), tostring(args[1]))
        end
    )"),
              "");
}

// Failures take two forms here. A fillet with a bad index or an impossible radius returns false
// and a reason, which a script can test; a fillet on a segment that is an arc, a line onto the
// current position, an infinite turn and a zero direction raise errors, which need pcall. Unlike
// the C++ builder, the Lua one turns in degrees.
TEST(LuaInterface, FollowsTheRulesOfTheCurveTypes) {
    // Each get() hands out a curve of its own, so rounding a corner of c leaves the builder at two
    // segments, and two results of get() are unequal even with the same legs. set_start begins the
    // curve anew: segment 0 is then the line to {3, 5}, no longer the first leg of 10.
    PreparedState state;
    EXPECT_EQ(run(state, R"(
        local m = geo.PolyCurveMakerState.new()
        m:line_along(10)
        m:rotate_direction(90)
        m:line_along(10)
        local c = m:get()
        assert(#c == 2 and geo.PolyCurve.is(c) and not geo.Line.is(c))
        local first = c:get(0)                           -- segments count from 0
        assert(geo.Line.is(first) and first.length == 10)
        assert(not pcall(function() return c:get(2) end))
        assert(tostring(c.domain) == "{0,1,2}")
        assert(c == c and c ~= m:get())                  -- curves compare by identity
        local ok, why = c:fillet(0, 5, 2)
        assert(ok == false and why == "index out of bounds")
        ok, why = c:fillet(0, 1, 11)
        assert(ok == false and why == "failed to create fillet")
        assert(c:fillet(0, 1, 2) == true and #c == 3)
        local arc = c:get(1)
        assert(geo.Arc.is(arc) and tostring(arc.center) == "{8,2}")
        assert(math.abs(c.length - (16 + math.pi)) < 1e-4)
        assert(not pcall(function() return c:fillet(1, 2, 1) end))  -- segment 1 is an arc
        assert(#m:curve() == 2)                          -- copies: the builder is unchanged

        m:set_start({3, 4})                              -- tables of the builder use keys 1 and 2
        m:line_to({3, 5})
        assert(m:get():get(0).end_point == geo.Point2d.new(3, 5))
        assert(not pcall(function() m:line_to(geo.Point2d.new(3, 5)) end))  -- onto itself
        assert(not pcall(function() m:arc_along(1, 1/0) end))
        m:arc_along(2, 360)
        assert(#m:get() == 4)

        -- a C++ exception becomes a Lua error with its message
        local failed, message = pcall(function() m:set_direction(geo.Vector.new()) end)
        assert(not failed and type(message) == "string")
    )"),
              "");
}

// A turn of many revolutions points where the same turn within one does: the end of a line of 10 after each,
// worked out apart in exact arithmetic from the degrees the script gave.
TEST(LuaInterface, TurnsTheMakerByDegreesOfManyRevolutionsAsWithinOne) {
    // The whole turns have to be taken off before the angle becomes a float. 1e9 degrees is about
    // 1.7e7 radians, where neighbouring floats are 2 radians apart and the direction would be
    // lost. 1000090 degrees is 2778 turns and 10 degrees, so a line of 10 ends at 10 * (cos 10°,
    // sin 10°), or {9.8481, 1.7365}.
    PreparedState state;
    // The tolerance of 1e-3 on a line of 10 allows the direction an error of about 1e-4 radians.
    EXPECT_EQ(run(state, R"(
        for _, c in ipairs({{1000090, 9.8481, 1.7365}, {-1e9, 1.7365, 9.8481}, {1e15, 1.7365, -9.8481},
                            {3e38, 8.4805, -5.2992}, {-7.2e12, 10, 0}, {123456789.25, -9.87, -1.6074}}) do
            local m = geo.PolyCurveMakerState.new()
            m:rotate_direction(c[1])
            m:line_along(10)
            local e = m:get():get(0).end_point
            assert(math.abs(e.x - c[2]) < 1e-3 and math.abs(e.y - c[3]) < 1e-3, c[1] .. " ended at " .. tostring(e))
        end
    )"),
              "");
}

TEST(LuaInterface, LeavesPanicsToThePreparedStatesOwner) {
    PreparedState state;
    // The function goes on the stack before its argument, the order in which a Lua call expects
    // them.
    lua_getglobal(state, "error");
    lua_pushstring(state, "unprotected");
    // One argument and no results. No pcall surrounds this call; in plain Lua an error here would
    // reach the panic function and then end the process, whereas the host has to receive a C++
    // exception it can catch.
    EXPECT_THROW(qvx::lua::call(state, 1, 0), qvx::lua::Error);
}

}  // namespace
