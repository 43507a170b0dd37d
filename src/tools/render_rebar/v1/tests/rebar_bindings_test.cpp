/*
 * Runs short Lua scripts against the bound bar classes and checks them from both sides: asserts in
 * the script cover what Lua reads, and expectations on kept cover what arrived in the C++ record.
 * A script hands its bar over by calling keep, and run returns the error text, so an empty string
 * means that the whole script passed. Several tests change a value after handing it on, to tell a
 * copy from a reference.
 */
#include "rebar_bindings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <qvx/lua/binder.h>
#include <qvx/lua/state.h>

#include "cad_types.h"

namespace {

using quorvex::model::cad::GeometryLabelType;
using quorvex::model::cad::GeometryObjectType;
using quorvex::model::cad::Rebar;
using testing::HasSubstr;

// A state with the rebar classes and `keep(rebar)`, which hands a copy of a rebar to the test.
class RebarBindings : public testing::Test {
  protected:
    RebarBindings() {
        qvx::render_rebar::register_rebar_classes(state);
        // The assignment copies, so kept shows the bar as it was when keep ran; later changes in
        // the script need another call.
        qvx::lua::set_function(state, "keep", [this](const Rebar& rebar) { kept = rebar; });
    }
    // Runs within one test share the state, so globals set by one script are there for the next.
    std::string run(const std::string& source) { return qvx::lua::run_string(state, source); }

    qvx::lua::State state;
    Rebar kept;
};

TEST_F(RebarBindings, ParametersAndShapeCodeReadNilUntilSet) {
    // ASSERT stops the test here when the script fails; kept could then still be a default Rebar,
    // whose absent values must not be dereferenced below.
    ASSERT_EQ(run(R"(
        local r = Rebar()
        assert(r.A == nil and r.F == nil and r.shape_code == nil)
        r.A = 250
        r.F = 0.5
        r.shape_code = "21"
        r.standard_bend_diameter = 0.032
        assert(r.A == 250 and r.B == nil and r.shape_code == "21")
        keep(r)
    )"),
              "");
    ASSERT_TRUE(kept.parameters_exact.a.has_value());
    EXPECT_EQ(*kept.parameters_exact.a, 250);
    EXPECT_EQ(*kept.parameters_exact.f, 0.5);
    EXPECT_FALSE(kept.parameters_exact.b.has_value());
    // Setting A writes the exact parameter only and does not fill in the rounded one.
    EXPECT_FALSE(kept.parameters_rounded.a.has_value());
    EXPECT_EQ(*kept.shape_code, "21");
    EXPECT_EQ(kept.standard_bend_diameter, 0.032);
}

TEST_F(RebarBindings, HooksAreCopiesThatAreAssignedBack) {
    // The bar must keep length 100 although the hook read from it is set to 5 and the hook
    // assigned to it is set to 7: both directions copy.
    ASSERT_EQ(run(R"(
        local r = Rebar()
        assert(r.start_hook == nil and r.end_hook == nil)
        local h = Hook()
        assert(h.length == 0 and h.type == "")
        h.length = 100
        h.total_length = 120
        h.angle = 1.5
        h.type = "standard"
        r.start_hook = h
        local copy = r.start_hook
        assert(copy.length == 100 and copy.type == "standard")
        copy.length = 5
        h.length = 7
        assert(r.start_hook.length == 100 and r.end_hook == nil)
        keep(r)
    )"),
              "");
    ASSERT_TRUE(kept.start_hook.has_value());
    EXPECT_EQ(kept.start_hook->length, 100);
    EXPECT_EQ(kept.start_hook->total_length, 120);
    EXPECT_EQ(kept.start_hook->angle, 1.5);
    EXPECT_EQ(kept.start_hook->type, "standard");
    EXPECT_FALSE(kept.end_hook.has_value());
}

TEST_F(RebarBindings, GeometryListsAreFilledAndClearedInPlace) {
    // bar and objects are globals on purpose, because the second script below uses them again.
    // objects refers to the bar's own list, so the two appended objects show up in the bar without
    // any assignment.
    ASSERT_EQ(run(R"(
        bar = Rebar()
        objects = bar.geometry.objects
        objects:push_back(GeometryObject())
        objects:push_back(GeometryObject())
        keep(bar)
    )"),
              "");
    EXPECT_EQ(kept.geometry.objects.size(), 2u);
    // kept still holds the two objects of the first run, so the bar has to be handed over again
    // after the clear.
    ASSERT_EQ(run("objects:clear() keep(bar)"), "");
    EXPECT_TRUE(kept.geometry.objects.empty());
}

TEST_F(RebarBindings, AnAssignedGeometryIsACopy) {
    // Clearing the source list after the assignment would empty the bar too if the two shared it;
    // the bar must still hold one object.
    ASSERT_EQ(run(R"(
        local bar = Rebar()
        local geometry = RebarGeometry()
        geometry.objects:push_back(GeometryObject())
        bar.geometry = geometry
        geometry.objects:clear()
        keep(bar)
    )"),
              "");
    EXPECT_EQ(kept.geometry.objects.size(), 1u);
}

TEST_F(RebarBindings, AssignedListsAreCopiedIn) {
    ASSERT_EQ(run(R"(
        local bar = Rebar()
        local other = RebarGeometry()
        local o = GeometryObject()
        local label = GeometryLabel()
        label.text = "a"
        o.labels:push_back(label)
        other.objects:push_back(o)
        other.objects:push_back(GeometryObject())
        bar.geometry.objects = other.objects
        other.objects:clear()
        local target = GeometryObject()
        target.labels = o.labels
        o.labels:clear()
        bar.geometry.objects:push_back(target)
        keep(bar)
    )"),
              "");
    // Two objects come from the list copied out of other, and target is appended as the third.
    // Index 0 is the copy of o, made before o.labels was cleared, and index 2 is target, whose own
    // copy of the labels also predates the clear.
    ASSERT_EQ(kept.geometry.objects.size(), 3u);
    EXPECT_EQ(kept.geometry.objects[0].labels.size(), 1u);
    ASSERT_EQ(kept.geometry.objects[2].labels.size(), 1u);
    EXPECT_EQ(kept.geometry.objects[2].labels[0].text, "a");
}

// Fields that scripts cannot reach travel with the copies that reading and assigning make.
TEST_F(RebarBindings, CopiesCarryTheFieldsThatAreNotBound) {
    Rebar given;
    given.start_hook.emplace().direction = quorvex::model::cad::HookDirection::kRight;
    given.geometry.polyline.emplace_back().x = 2;
    given.geometry.objects.emplace_back().display_length = 0.5;
    // The lambda returns by value, so the script works on a copy of given.
    qvx::lua::set_function(state, "given", [&given] { return given; });
    // Clearing r.geometry.objects must not reach g, whose list is then assigned to r; the one
    // object found at the end shows that both steps copied. The hook moves from the start slot to
    // the end slot with its direction, while its length changes to 3.
    ASSERT_EQ(run(R"(
        local r = Rebar()
        local g = given()
        local hook = g.start_hook
        hook.length = 3
        r.end_hook = hook
        r.geometry = g.geometry
        r.geometry.objects:clear()
        r.geometry.objects = g.geometry.objects
        keep(r)
    )"),
              "");
    ASSERT_TRUE(kept.end_hook.has_value());
    EXPECT_EQ(kept.end_hook->direction, quorvex::model::cad::HookDirection::kRight);
    EXPECT_EQ(kept.end_hook->length, 3);
    ASSERT_EQ(kept.geometry.polyline.size(), 1u);
    EXPECT_EQ(kept.geometry.polyline[0].x, 2);
    ASSERT_EQ(kept.geometry.objects.size(), 1u);
    EXPECT_EQ(*kept.geometry.objects[0].display_length, 0.5);
}

TEST_F(RebarBindings, TypesAreNumbersNamedByClassConstants) {
    // A new object starts as kLine, and reading type gives a number that compares equal to the
    // class constants.
    EXPECT_EQ(run(R"(
        local o = GeometryObject()
        assert(o.type == GeometryObject.kLine and GeometryObject.kArc == 1 and GeometryObject.kKink == 2)
        assert(GeometryLabel.Length == 0 and GeometryLabel.Radius == 1 and GeometryLabel.Angle == 2)
        o.type = GeometryObject.kArc
        assert(o.type == 1)
    )"),
              "");
}

TEST_F(RebarBindings, AppendedObjectsAndLabelsAreCopies) {
    // Covers copying at two levels: the label is renamed after it was appended to o, and o is
    // changed after it was appended to the bar. The bar must keep the label text "A", the length 3
    // and its one label.
    ASSERT_EQ(run(R"(
        local r = Rebar()
        local o = GeometryObject()
        o.type = GeometryObject.kArc
        o.length.value = 3
        o.radius.value = -0.25
        local label = GeometryLabel()
        label.type = GeometryLabel.Angle
        label.text = "A"
        o.labels:push_back(label)
        label.text = "changed"
        r.geometry.objects:push_back(o)
        o.length.value = 99
        o.labels:clear()
        keep(r)
    )"),
              "");
    ASSERT_EQ(kept.geometry.objects.size(), 1u);
    const auto& stored = kept.geometry.objects[0];
    EXPECT_EQ(stored.type, GeometryObjectType::kArc);
    EXPECT_EQ(*stored.length, 3);
    EXPECT_EQ(*stored.radius, -0.25);
    // The script never sets angle, so it must stay absent rather than arrive as 0.
    EXPECT_FALSE(stored.angle.has_value());
    ASSERT_EQ(stored.labels.size(), 1u);
    EXPECT_EQ(stored.labels[0].type, GeometryLabelType::Angle);
    EXPECT_EQ(stored.labels[0].text, "A");
}

TEST_F(RebarBindings, NullableDoubleReadsZeroUntilAValueIsSet) {
    // Besides being set through value, the number can be assigned whole: free, holding 2, is
    // copied into o.angle.
    EXPECT_EQ(run(R"(
        local length = GeometryObject().length
        assert(length:hasvalue() == false and length:empty() == true and length.value == 0)
        length.value = 3
        assert(length:hasvalue() and not length:empty() and length.value == 3)
        local free = nullable_double()
        assert(free:empty())
        local o = GeometryObject()
        free.value = 2
        o.angle = free
        assert(o.angle.value == 2 and o.angle:hasvalue())
    )"),
              "");
}

TEST_F(RebarBindings, RefusesWhatTheRecordsDoNotOffer) {
    // Each row pairs a script that must fail with a part of its error message. A length is set
    // through its value, so assigning 3 to it directly is refused; the lists offer neither a
    // length operator, nor size, nor a constructor. The empty text for colour accepts any message.
    const struct {
        const char* source;
        const char* error;
    } cases[] = {
        {"GeometryObject().length = 3", "no matching function"},
        {"Rebar().A = 'x'", "no matching function"},
        {"Rebar().start_hook = 1", "no matching function"},
        {"Rebar().geometry.objects:push_back(Hook())", "no matching function"},
        {"local n = #Rebar().geometry.objects", "attempt to get length"},
        {"local n = Rebar().geometry.objects:size()", "attempt to call"},
        {"local l = vector_of_GeometryObject()", "attempt to call"},
        {"Rebar().colour = 1", ""},
        {"Rebar().geometry.objects = GeometryObject().labels", "no matching function"},
        {"GeometryObject().labels = {}", "no matching function"},
    };
    for (const auto& c : cases) {
        // Names the failing script in the test output, since the rows share the same expectations.
        SCOPED_TRACE(c.source);
        const std::string error = run(c.source);
        // Needed beside the check below, because an empty text is part of every string: without
        // this line the colour row would pass even if the script succeeded.
        EXPECT_NE(error, "");
        EXPECT_THAT(error, HasSubstr(c.error));
    }
}

}  // namespace
