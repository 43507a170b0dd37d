/*
 * Runs Lua snippets against the bindings and inspects the C++ objects they changed. The shape
 * tests share a fixture whose renderer is filled through the glue's bare functions or through its
 * own members; the symbol test does the same with a painter path. Mistaken calls must come back as
 * std::runtime_error with a message that names the function or the curve.
 */
#include <gtest/gtest.h>

#include <QPainterPath>
#include <lua.hpp>
#include <numbers>

#include "bindings.h"
#include "qvx/lua/binder.h"
#include "qvx/model/cad/v1/barmark.h"
#include "qvx/model/cad/v1/script_state.h"

namespace {

using namespace quorvex::model::cad::v1;

// A shape script's state: the module, `renderer` and the glue, as the renderer prepares it.
class ShapeBindings : public testing::Test {
  protected:
    // The body runs after both members are constructed, so the state gets a reference to a
    // finished renderer.
    ShapeBindings() {
        register_renderer_module(lua);
        qvx::lua::push_reference(lua, renderer);
        lua_setglobal(lua, "renderer");
        lua.run_string(shape_glue);
    }

    ScriptState lua;
    BarmarkRenderer renderer;
};

TEST_F(ShapeBindings, ScriptsDriveTheTurtleDimensionsAndFilletsThroughTheGlue) {
    // The bare functions and the members of `t` drive the same turtle: lines to (1, 0) and (1, 1),
    // then an arc to (2, 2). The fixture sets no bar parameters, so `A` is nil and param_to_text
    // falls back to the name.
    lua.run_string(R"(
        local t = line(1)
        assert(rawequal(t:rotate_xy(0), t))     -- a member gives back the turtle it was called on
        t:line(1, angle.degrees(90))
        arc(Point3d(2, 2), Point3d(1.5, 1.8))
        linear_dimension(0, "A")
        linear_dimension(Point3d(0, 0), Point3d(0, 3, 1), "free")
        renderer:dimensions():line(renderer:base_curve(), 1, "B")
        renderer:dimensions():line(Point3d(), Point3d(1, 1), "C")
        fillet(0, 1, 0.25)
        local curve = renderer:base_curve():at(1)
        assert(curve:start_point().x == 1 and curve:end_point().y == 1)
        assert(renderer:base_curve():start_point().x == 0)     -- a chain is a curve
        assert(param_to_text(A, "A") == "A")
        local right = angle.degrees(90)
        assert(right < right + angle.radians(0.1) and right <= right and (right * 2 - right) <= right)
        local p = Point3d(1, 2)
        p.z = 4
        assert(p.x == 1 and p.y == 2 and p.z == 4)
    )");
    ASSERT_EQ(renderer.base_curve().size(), 3);
    EXPECT_NEAR(renderer.base_curve().at(2)->endPoint().x(), 2, 1e-9);
    const auto& records = renderer.dimensions().records();
    // Two records come from linear_dimension and two from the dimensions object, in the order of
    // the calls.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].text, "A");
    EXPECT_EQ(records[1].to.z(), 1);
    EXPECT_EQ(records[2].text, "B");
    ASSERT_EQ(renderer.fillets().size(), 1u);
    EXPECT_EQ(renderer.fillets()[0].first, 0);
    EXPECT_EQ(renderer.fillets()[0].second, 1);
    EXPECT_EQ(renderer.fillets()[0].radius, 0.25);
}

TEST_F(ShapeBindings, RefusesArgumentsThatMatchNoForm) {
    struct Case {
        const char* source;
        const char* message;
    };
    // A bare `line` is reported as a member of the turtle, as the glue passes it on.
    const Case cases[] = {
        {"line('long')", "no matching function for call to 'make_polycurve_3d:line'"},
        {"line(1, 90)", "no matching function for call to 'make_polycurve_3d:line'"},
        {"arc(1)", "no matching function for call to 'make_polycurve_3d:arc'"},
        {"linear_dimension(0)", "no matching function for call to 'BarmarkRenderer:linear_dimension'"},
        {"Point3d(1)", "no matching function for call to 'Point3d'"},
        {"local turn = angle.degrees(90) * angle.degrees(1)", "no matching function"},
        {"line(1); linear_dimension(9, 'A')", "the bar axis has no curve 9"},
        {"set_base_line(9)", "the bar axis has no curve 9"},
        {"renderer:base_curve():at(-1)", "the bar axis has no curve -1"},
        {"angle.new()", "attempt to call field 'new'"},
    };
    // The cases share one state and renderer, so a failed call must leave both usable for the
    // next. The curve drawn before the failing dimension stays, and index 9 remains out of range.
    for (const Case& c : cases) {
        try {
            lua.run_string(c.source);
            ADD_FAILURE() << c.source << " ran";
        } catch (const std::runtime_error& error) {
            // An index outside the axis is std::out_of_range when called from C++, but arrives
            // here as std::runtime_error after passing through Lua.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.source << ": " << error.what();
        }
    }
}

TEST(SymbolBindings, DrawIntoTheGlobalPath) {
    ScriptState lua;
    QPainterPath path;
    register_path_module(lua);
    qvx::lua::push_reference(lua, path);
    lua_setglobal(lua, "p");
    lua.run_string(symbol_glue);
    // The translation also moves what is already drawn: the box from (0, 0) with size 2 by 1 now
    // starts at (1, 1).
    lua.run_string("moveTo(0, 0); lineTo(1, 0); addRect(0, 0, 2, 1); translate(1, 1)");
    EXPECT_EQ(path.boundingRect(), QRectF(1, 1, 2, 1));
    EXPECT_THROW(lua.run_string("lineTo(1)"), std::runtime_error);
}

}  // namespace
