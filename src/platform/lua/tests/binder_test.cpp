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

struct Item {
    double weight = 0;
    friend bool operator==(const Item&, const Item&) = default;
};
struct Box {
    Item lid;
    std::vector<Item> items;
    std::string label;
    friend bool operator==(const Box&, const Box&) = default;
};

// A state with the test types in table `t`, and globals that report back to the test.
class Binder : public testing::Test {
  protected:
    Binder() {
        Namespace space(state, "t");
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
        space.function(
            "kind", [](std::int32_t n) { return "integer " + std::to_string(n); },
            [](const std::string& text) { return "text " + text; }, [](const Item&) { return std::string("item"); },
            [](double, double) { return std::string("two"); });
        space.function("whole", [](qvx::lua::Whole n) { return n.value; });
        space.function("loose",
                       qvx::lua::loose([](qvx::lua::Loose a, qvx::lua::Loose b) { return a.value + b.value; }));
        space.function("fail", [] { throw std::runtime_error("it broke"); });
        space.function("pair", [] { return std::tuple<bool, std::string>(false, "why"); });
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
    EXPECT_NE(run("t.whole(1.5)").find("no matching function"), std::string::npos);
}

TEST_F(Binder, TurnsExceptionsIntoLuaErrorsAndPanicsIntoExceptions) {
    EXPECT_NE(run("t.fail()").find("it broke"), std::string::npos);
    EXPECT_EQ(run("local ok, message = pcall(t.fail); assert(not ok and message:find('it broke'))"), "");

    lua_getglobal(state, "error");
    lua_pushstring(state, "outside");
    try {
        qvx::lua::call(state, 1, 0);
        FAIL() << "no exception";
    } catch (const qvx::lua::Error& error) {
        EXPECT_EQ(std::string(error.what()), "lua: error: outside");
    }
}

TEST_F(Binder, MembersAndListElementsAreReferencesInPlace) {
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
    ASSERT_EQ(lent.items.size(), 2u);
    EXPECT_EQ(lent.items[0].weight, 1);
    EXPECT_EQ(lent.items[1].weight, 3);
    EXPECT_EQ(lent.label, "kept");

    // An element whose list has shrunk past it raises an error, it does not read freed memory.
    EXPECT_NE(run("local items = lend().items; local last = items[2]; items:clear(); return last.weight")
                  .find("no longer exists"),
              std::string::npos);
}

TEST_F(Binder, ComparesByValueOrIdentityAndWritesText) {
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

}  // namespace
