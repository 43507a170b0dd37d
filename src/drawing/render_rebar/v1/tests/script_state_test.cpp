#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <lua.hpp>

#include "qvx/model/cad/v1/script_state.h"

namespace {

using quorvex::model::cad::v1::ScriptState;

std::string message_of(const std::function<void()>& run) {
    try {
        run();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "no exception";
}

TEST(ScriptState, RunsFilesAndChunksAndRaisesLuaMessages) {
    ScriptState lua;
    lua.run_string("x = 1 + 1");
    const auto file = std::filesystem::temp_directory_path() / "script_state_test.lua";
    std::ofstream(file) << "y = x * 3";
    lua.run_file(file);
    lua_getglobal(lua, "y");
    EXPECT_EQ(lua_tonumber(lua, -1), 6);
    lua_pop(lua, 1);

    EXPECT_NE(message_of([&] { lua.run_string("x = "); }).find("unexpected symbol"), std::string::npos);
    EXPECT_NE(message_of([&] { lua.run_file("/no/such/script.lua"); }).find("/no/such/script.lua"), std::string::npos);
    EXPECT_NE(message_of([&] { lua.run_string("error('broken')"); }).find("broken"), std::string::npos);
    EXPECT_EQ(message_of([&] { lua.run_string("error(42, 0)"); }), "42");
    // An error value without text, and one that is the empty string, still fail.
    EXPECT_EQ(message_of([&] { lua.run_string("error({})"); }), "(error object is not a string)");
    EXPECT_EQ(message_of([&] { lua.run_string("error('', 0)"); }), "");
    // The state is still usable after a failure; nothing is left on its stack.
    lua.run_string("x = 5");
    EXPECT_EQ(lua_gettop(lua), 0);
}

TEST(ScriptState, ResumesACoroutineUntilItEndsOrFails) {
    ScriptState owner;
    lua_State* thread = lua_newthread(owner);
    ScriptState coroutine(thread);
    EXPECT_TRUE(coroutine.is_coroutine());
    coroutine.run_string("steps = 1; coroutine.yield(); steps = 2");
    lua_getglobal(owner, "steps");
    EXPECT_EQ(lua_tonumber(owner, -1), 1);
    lua_pop(owner, 1);
    coroutine.resume();
    lua_getglobal(owner, "steps");
    EXPECT_EQ(lua_tonumber(owner, -1), 2);
    lua_pop(owner, 1);

    lua_State* failing = lua_newthread(owner);
    ScriptState broken(failing);
    EXPECT_NE(message_of([&] { broken.run_string("error('inside')"); }).find("inside"), std::string::npos);
    EXPECT_EQ(message_of([&] { broken.resume(); }), "*ERROR*: script: state is not a coroutine");
}

TEST(ScriptState, RunsAFileInACoroutineOfAnUnboundedState) {
    ScriptState owner{ScriptState::Unbounded{}};
    ScriptState coroutine(lua_newthread(owner));
    const auto file = std::filesystem::temp_directory_path() / "script_state_coroutine_test.lua";
    std::ofstream(file) << "steps = 1; coroutine.yield(); steps = 2";
    coroutine.run_file(file);
    coroutine.resume();
    lua_getglobal(owner, "steps");
    EXPECT_EQ(lua_tonumber(owner, -1), 2);
    lua_pop(owner, 1);
}

// A coroutine resumed from here ran outside any run of its bounded owner: library calls that look at the time
// found a deadline never set and failed at once, and a loop without end was never stopped.
TEST(ScriptState, HoldsACoroutineOfABoundedStateToItsOwnersBudget) {
    ScriptState owner;
    ScriptState coroutine(lua_newthread(owner));
    coroutine.run_string("s = ('x'):rep(3); coroutine.yield(); s = s .. ('y'):rep(2)");
    coroutine.resume();
    lua_getglobal(owner, "s");
    EXPECT_STREQ(lua_tostring(owner, -1), "xxxyy");
    lua_pop(owner, 1);
    ScriptState greedy(lua_newthread(owner));
    EXPECT_EQ(message_of([&] { greedy.run_string("local t = {} for i = 1, 1e9 do t[i] = i end"); }),
              "the script went beyond its memory");
}

}  // namespace
