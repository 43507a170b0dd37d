/*
 * Runs short Lua scripts against C++ types and functions published through Class and Namespace,
 * and checks both what the scripts see and what they leave behind in C++. The scripts check
 * themselves with assert: run_string hands back the error text, so an empty string means that a
 * script reached its end, while the refusal tests search the text for the expected message. One
 * fixture publishes its types in table `t` and lends scripts a Box that C++ owns, the other
 * publishes classes in the global table and covers operators and inheritance. GoogleTest makes a
 * new fixture object for every test, so no Lua state is shared between tests.
 */
#include "qvx/lua/binder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "qvx/lua/state.h"

namespace {

using qvx::lua::Class;
using qvx::lua::Namespace;
using qvx::lua::State;

// The defaulted equality compares `weight` alone, so two items made separately with weight 3 are
// equal. The scripts rely on it for `==` and for items:find.
struct Item {
    double weight = 0;
    friend bool operator==(const Item&, const Item&) = default;
};
// It has no operator==, so it is bound by identity. Its members cover a nested object, a list and
// a text.
struct Box {
    Item lid;
    std::vector<Item> items;
    std::string label;
};

// A state with the test types in table `t`, and globals that report back to the test.
class Binder : public testing::Test {
  protected:
    Binder() {
        Namespace space(state, "t");
        // `constructor` gives scripts t.Item.new(...), `call_constructor` gives t.Item(...). Both
        // take no argument or a weight.
        Class<Item>(space, "Item")
            .constructor([] { return Item{}; }, [](double weight) { return Item{weight}; })
            .call_constructor([] { return Item{}; }, [](double weight) { return Item{weight}; })
            .property("weight", &Item::weight)
            .value_equality()
            .meta("__tostring", [](const Item& item) { return "Item " + qvx::lua::format_number(item.weight); });
        Class<Box>(space, "Box")
            .constructor([] { return Box{}; })
            .property("lid", &Box::lid)
            .property("items", &Box::items)
            .property("label", &Box::label)
            .identity_equality();
        // Four forms share one name: the argument count sets the two-number form apart, and the
        // type of the single argument chooses among number, text and Item. A boolean fits none of
        // them, which the refusal checks use.
        space.function(
            "kind", [](std::int32_t n) { return "integer " + std::to_string(n); },
            [](const std::string& text) { return "text " + text; }, [](const Item&) { return std::string("item"); },
            [](double, double) { return std::string("two"); });
        // Unlike the std::int32_t form of `kind`, which rounds 2.5 to 3, a Whole parameter takes 4
        // but refuses 1.5.
        space.function("whole", [](qvx::lua::Whole n) { return n.value; });
        // Loose parameters refuse neither an absent argument nor a text that is no number, and
        // count both as 0: loose(2) is 2 + 0, and loose("x", 3) is 0 + 3.
        space.function("loose",
                       qvx::lua::loose([](qvx::lua::Loose a, qvx::lua::Loose b) { return a.value + b.value; }));
        space.function("fail", [] { throw std::runtime_error("it broke"); });
        // A tuple becomes several Lua results, so pcall(t.pair) answers true, false and "why", the
        // first being pcall's own.
        space.function("pair", [] { return std::tuple<bool, std::string>(false, "why"); });
        // Pushes a reference and not a copy, so what a script does to the box shows in `lent`. The
        // lambda holds `this`, so it may be called only while the fixture lives. The 1 it returns
        // is the number of Lua results.
        qvx::lua::set_function(state, "lend", qvx::lua::raw([this](lua_State* s) {
                                   qvx::lua::push_reference(s, lent);
                                   return 1;
                               }));
    }

    // Runs `source`; returns its error text, or "" on success.
    std::string run(const std::string& source) { return qvx::lua::run_string(state, source); }

    State state;
    Box lent;
};

TEST_F(Binder, ChoosesTheFormByCountAndTypeAndRoundsIntegersAwayFromZero) {
    // Halves go away from zero, so 2.5 gives 3 and -2.5 gives -3, while 2.4 goes to the nearer 2.
    EXPECT_EQ(run(R"(
        assert(t.kind(2.5) == "integer 3" and t.kind(-2.5) == "integer -3" and t.kind(2.4) == "integer 2")
        assert(t.kind("a") == "text a")
        assert(t.kind(t.Item.new()) == "item")
        assert(t.kind(1, 2) == "two")
        assert(t.Item(2).weight == 2 and t.Item().weight == 0)   -- the class called as its constructor
        assert(t.whole(4) == 4)
        assert(t.loose(2) == 2 and t.loose() == 0 and t.loose("x", 3) == 3)
        local ok, flag, why = pcall(t.pair)
        assert(ok and flag == false and why == "why")
    )"),
              "");
    EXPECT_NE(run("t.kind(true)").find("no matching function for call to 't.kind'"), std::string::npos);
    // The refusal tells where the script made the call.
    EXPECT_EQ(run("local x = 1\nt.kind(true)"), "[string \"chunk\"]:2: no matching function for call to 't.kind'");
    EXPECT_NE(run("t.whole(1.5)").find("no matching function"), std::string::npos);
}

TEST_F(Binder, TurnsExceptionsIntoLuaErrorsAndPanicsIntoExceptions) {
    EXPECT_NE(run("t.fail()").find("it broke"), std::string::npos);
    // Once the script has caught the error with pcall, the run itself succeeds and gives no text.
    EXPECT_EQ(run("local ok, message = pcall(t.fail); assert(not ok and message:find('it broke'))"), "");
    // A failure always has a text, so that it never reads as success.
    EXPECT_EQ(run("error('', 0)"), "(error with an empty message)");
    // A table carries no message, so a fixed text stands in for it.
    EXPECT_EQ(run("error({})"), "(error object is not a string)");

    // Works on the stack directly, with no run_string around it: the function is pushed first,
    // then its one argument, as a Lua call expects.
    lua_getglobal(state, "error");
    lua_pushstring(state, "outside");
    try {
        // No protected call surrounds this one, so the Lua error has to arrive in C++ as an
        // exception.
        qvx::lua::call(state, 1, 0);
        FAIL() << "no exception";
    } catch (const qvx::lua::Error& error) {
        // Lua's `error` puts the caller's place in front of a message, but here the caller is C++
        // and has no line, so the text follows the prefix bare.
        EXPECT_EQ(std::string(error.what()), "lua: error: outside");
    }
}

TEST_F(Binder, MembersAndListElementsAreReferencesInPlace) {
    // The weights in the list go from 1 to 1, 3 by the append, to 5, 1, 3 by the insert at the
    // front, to 7, 1, 3 through `first`, and to 1, 3 by the erase. With three elements, reading
    // index 0 or 4 gives nil, but writing index 9 is an error, since only the place right after
    // the end may be written.
    EXPECT_EQ(run(R"(
        local box = lend()
        box.lid.weight = 2
        local items = box.items
        assert(#items == 0 and items:empty() and items[1] == nil)
        items:add(t.Item.new(1))
        items[2] = t.Item.new(3)          -- the length + 1 appends
        items:insert(1, t.Item.new(5))
        assert(items:size() == 3 and #box.items == 3)
        local first = items[1]
        first.weight = 7                  -- changes the element in the list
        assert(items:get(1).weight == 7)
        assert(items:find(t.Item.new(3)) == 3 and items:find(t.Item.new(9)) == nil)
        assert(items[0] == nil and items[4] == nil)
        assert(not pcall(function() items[9] = t.Item.new() end))
        items:erase(1)
        box.label = "kept"
    )"),
              "");
    EXPECT_EQ(lent.lid.weight, 2);
    // An ASSERT, so that a list of another length ends the test before the elements are indexed.
    ASSERT_EQ(lent.items.size(), 2u);
    EXPECT_EQ(lent.items[0].weight, 1);
    EXPECT_EQ(lent.items[1].weight, 3);
    EXPECT_EQ(lent.label, "kept");

    // An element whose list has shrunk past it raises an error, it does not read freed memory.
    EXPECT_NE(run("local items = lend().items; local last = items[2]; items:clear(); return last.weight")
                  .find("no longer exists"),
              std::string::npos);
}

// A list's methods taken from it and called on something else are an error, not a read of no list.
TEST_F(Binder, RefusesListMethodsCalledOnAnotherValue) {
    // Written with a dot, a call passes its first argument where a colon would pass the list. The
    // last case passes a bound object of another type, the others a number.
    for (const char* call : {"erase(5, 1)", "insert(5, 1, t.Item.new())", "set(5, 1, t.Item.new())", "get(5, 1)",
                             "erase(t.Item.new(), 1)"}) {
        SCOPED_TRACE(call);
        EXPECT_NE(run(std::string("local items = t.Box.new().items return items.") + call).find("no list"),
                  std::string::npos);
    }
}

TEST_F(Binder, ASetterMakesAListMemberWritableAndKeepsItReadInPlace) {
    // Has to run before the setter is added below, since afterwards the same assignment succeeds.
    EXPECT_NE(run("lend().items = t.Box.new().items").find("member 'items' is read only"), std::string::npos);
    // Names the bound type a second time to add to it. Only assignment changes: reading `items`
    // still goes through the property that the fixture bound.
    Class<Box>(state, "Box").setter("items", [](Box& self, const std::vector<Item>& items) { self.items = items; });
    // The assignment copies one element of weight 1. Setting the other list's element to 5 leaves
    // that copy alone, and the last add goes to the lent box, which ends with weights 1 and 2.
    EXPECT_EQ(run(R"(
        local box = lend()
        local other = t.Box.new()
        other.items:add(t.Item.new(1))
        box.items = other.items
        other.items[1].weight = 5         -- the assigned list was copied in
        box.items:add(t.Item.new(2))      -- and is still read in place
    )"),
              "");
    ASSERT_EQ(lent.items.size(), 2u);
    EXPECT_EQ(lent.items[0].weight, 1);
    EXPECT_EQ(lent.items[1].weight, 2);
    // With a setter in place the member is no longer read only, so a value of the wrong type is
    // now refused because it fits no form.
    EXPECT_NE(run("lend().items = t.Item.new()").find("no matching function"), std::string::npos);
}

TEST_F(Binder, ComparesByValueOrIdentityAndWritesText) {
    // Lua finds an object equal to itself before it asks any metamethod, so `nan == nan` holds for
    // one object although its weight is unequal to itself. Two separate objects are compared by
    // weight and differ. Reading an unknown member gives nil, while writing one is an error.
    EXPECT_EQ(run(R"(
        assert(t.Item.new(1) == t.Item.new(1) and t.Item.new(1) ~= t.Item.new(2))
        local nan = t.Item.new(0/0)
        assert(nan == nan and nan ~= t.Item.new(0/0))
        local a, b = t.Box.new(), t.Box.new()
        assert(a == a and a ~= b)
        assert(tostring(t.Item.new(1.5)) == "Item 1.5" and tostring(t.Item.new(1e-7)) == "Item 1e-07")
        assert(not pcall(function() t.Item.new().nothing = 1 end))
        assert(t.Item.new().nothing == nil)
    )"),
              "");
}

// A value of plain radians with the operators of angle arithmetic.
struct Angle {
    double radians = 0;
};
struct Point {
    double x = 0, y = 0, z = 0;
};
// `area` is virtual, so a binding that takes a Shape shows whether the call reaches the derived
// class.
struct Shape {
    virtual ~Shape() = default;
    virtual double area() const { return 0; }
    double size = 1;
};
struct Other {
    double unused = 0;
};
struct Square : Other, Shape {  // Shape is not the first base, so the cast moves the pointer
    double area() const override { return size * size; }
};
// Adds nothing of its own: a Tile finds `size` and `area` only by going through Square to Shape.
struct Tile : Square {};

// Classes published in the global table, as scripts written for it expect.
class GlobalBinder : public testing::Test {
  protected:
    GlobalBinder() {
        // Without a table name the namespace is the global table itself, so scripts write
        // angle.degrees(90) with no prefix.
        Namespace globals(state);
        // Lua evaluates `a > b` as `b < a`, so `__lt` serves both. `__mul` and `__div` take the
        // angle on the left and a plain number on the right.
        Class<Angle>(globals, "angle")
            .function("degrees", [](double x) { return Angle{x * 0.017453292519944444}; })
            .function("radians", [](double x) { return Angle{x}; })
            .readonly("value", [](const Angle& a) { return a.radians; })
            .meta("__add", [](const Angle& a, const Angle& b) { return Angle{a.radians + b.radians}; })
            .meta("__sub", [](const Angle& a, const Angle& b) { return Angle{a.radians - b.radians}; })
            .meta("__mul", [](const Angle& a, double f) { return Angle{a.radians * f}; })
            .meta("__div", [](const Angle& a, double f) { return Angle{a.radians / f}; })
            .meta("__lt", [](const Angle& a, const Angle& b) { return a.radians < b.radians; })
            .meta("__le", [](const Angle& a, const Angle& b) { return a.radians <= b.radians; });
        Class<Point>(globals, "Point3d")
            .call_constructor([] { return Point{}; }, [](double x, double y) { return Point{x, y, 0}; },
                              [](double x, double y, double z) { return Point{x, y, z}; })
            .property("x", &Point::x)
            .property("y", &Point::y)
            .property("z", &Point::z);
        Class<Shape>(globals, "Shape").method("area", [](const Shape& s) { return s.area(); }).property("size", &Shape::size);
        // Bound after Shape, which it names as its base. `is` adds Square.is, which holds for a
        // Square and for a Tile but not for a Point3d.
        Class<Square>(globals, "Square").base<Shape>().call_constructor([] { return Square{}; }).is();
        Class<Tile>(globals, "Tile").base<Square>().call_constructor([] { return Tile{}; });
        // The factor of 1000 keeps both arguments visible in the result: a length of 2 with an
        // angle of 0.5 gives 2000.5. In the last form the points' x of 1 and 4 give the text plus
        // "3.000000".
        globals.function(
            "turn", [](double length) { return length; },
            [](double length, const Angle& a) { return length * 1000 + a.radians; },
            [](const Point& from, const Point& to, const std::string& text) { return text + std::to_string(to.x - from.x); });
        globals.function("measure", [](const Shape& s) { return s.area(); });
        // Takes the object by non-const reference, so the size of the caller's own value doubles.
        globals.function("grow", [](Shape& s) { s.size *= 2; });
    }

    std::string run(const std::string& source) { return qvx::lua::run_string(state, source); }

    State state;
};

TEST_F(GlobalBinder, ClassesAreGlobalsCalledAsConstructorsWithAngleArithmetic) {
    // Angles built from degrees are compared within 1e-12, because the conversion factor is a
    // rounded decimal. Those built from radians are stored as given and compared exactly.
    EXPECT_EQ(run(R"(
        local p = Point3d(1, 2)
        assert(p.x == 1 and p.y == 2 and p.z == 0)
        assert(Point3d().x == 0 and Point3d(1, 2, 3).z == 3)
        local right = angle.degrees(90)
        assert(math.abs(right.value - math.pi / 2) < 1e-12 and angle.radians(2).value == 2)
        local function near(a, b) return math.abs(a.value - b) < 1e-12 end
        assert(near(right + right, math.pi) and (right - right).value == 0)
        assert(near(right * 2, math.pi) and near(right / 2, math.pi / 4))
        assert(angle.radians(1) < angle.radians(2) and not (angle.radians(2) < angle.radians(1)))
        assert(angle.radians(2) <= angle.radians(2) and angle.radians(3) > angle.radians(2))
        assert(turn(2) == 2 and turn(2, angle.radians(0.5)) == 2000.5)
        assert(turn(Point3d(1, 0), Point3d(4, 0), "d") == "d3.000000")
    )"),
              "");
    // The message names a function as the script reaches it: with its class for angle.degrees,
    // bare for a global.
    EXPECT_NE(run("angle.degrees('x')").find("no matching function for call to 'angle.degrees'"), std::string::npos);
    EXPECT_NE(run("Point3d(1)").find("no matching function for call to 'Point3d'"), std::string::npos);
    // A plain number is not taken for an angle, so two numbers fit no form.
    EXPECT_NE(run("turn(1, 2)").find("no matching function for call to 'turn'"), std::string::npos);
}

TEST_F(GlobalBinder, DerivedValuesStandForTheirBasesAndReachTheirMembers) {
    // A size of 3 gives an area of 9, and `grow` then makes the size 6. The Tile keeps the default
    // size of 1, so its area of 1 comes from Square's override through both steps.
    EXPECT_EQ(run(R"(
        local s = Square()
        s.size = 3                        -- a property of the base, written through the derived value
        assert(s.size == 3 and s:area() == 9 and measure(s) == 9)
        grow(s)
        assert(s.size == 6 and Square.is(s) and not Square.is(Point3d()))
        local t = Tile()                  -- two steps down
        assert(t:area() == 1 and measure(t) == 1 and Square.is(t))
        assert(t.nothing == nil and not pcall(function() t.nothing = 1 end))
    )"),
              "");
    EXPECT_NE(run("measure(Point3d())").find("no matching function"), std::string::npos);
}

}  // namespace
