#include "qvx/lua/budget.h"

// lua.hpp declares the C interface as C; luajit.h, which includes lua.h, must come after it.
// clang-format off
#include <lua.hpp>
#include <luajit.h>
// clang-format on

#include <cstdlib>
#include <new>

#include "library_bounds.h"
#include "qvx/lua/held_memory.h"
#include "qvx/lua/state.h"
#include "unbounded_code.h"

namespace qvx::lua {
namespace {

// How often, in virtual machine instructions, a running script's time and memory are looked at.
constexpr int instructions_between_checks = 1000;

// The registry holds the state's RunLimits under the address of this object.
const char limits_key = 0;

// Lua's heap and the C++ memory that the state's scripts hold through bound objects.
std::size_t memory_in_use(lua_State* state) {
    return static_cast<std::size_t>(lua_gc(state, LUA_GCCOUNT, 0)) * 1024 +
           static_cast<std::size_t>(lua_gc(state, LUA_GCCOUNTB, 0)) + held_memory(state);
}

// Garbage that an earlier run left holding more C++ memory than this share of the budget is collected before the
// next run, which would otherwise meet it as memory of its own.
constexpr std::size_t left_garbage_share = 16;

void check_limits(lua_State* state, lua_Debug*) {
    RunLimits& limits = run_limits(state);
    if (limits.exceeded)
        exceed(state, limits, limits.exceeded);
    if (std::chrono::steady_clock::now() > limits.deadline)
        exceed(state, limits, "its time");
    if (memory_in_use(state) > limits.budget.memory_bytes)
        exceed(state, limits, "its memory");
}

std::string went_beyond(const RunLimits& limits) {
    return std::string(limits.subject) + " went beyond " + limits.exceeded;
}

}  // namespace

void install_budget(lua_State* state, const Budget& budget, const char* subject) {
    luaJIT_setmode(state, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);
    lua_pushlightuserdata(state, const_cast<char*>(&limits_key));
    auto* limits = new (lua_newuserdata(state, sizeof(RunLimits))) RunLimits{};
    limits->budget = budget;
    limits->subject = subject;
    lua_rawset(state, LUA_REGISTRYINDEX);
    bound_library_calls(state);
    withhold_unbounded_code(state);
}

RunLimits& run_limits(lua_State* state) {
    lua_pushlightuserdata(state, const_cast<char*>(&limits_key));
    lua_rawget(state, LUA_REGISTRYINDEX);
    auto* limits = static_cast<RunLimits*>(lua_touserdata(state, -1));
    lua_pop(state, 1);
    return *limits;
}

bool has_budget(lua_State* state) {
    lua_pushlightuserdata(state, const_cast<char*>(&limits_key));
    lua_rawget(state, LUA_REGISTRYINDEX);
    const bool installed = lua_touserdata(state, -1) != nullptr;
    lua_pop(state, 1);
    return installed;
}

// A state's hook is its whole state's, its threads' too, and only a run sets this one.
bool within_budget_run(lua_State* state) {
    return lua_gethook(state) == check_limits;
}

std::size_t memory_left(lua_State* state) {
    const std::size_t budget = run_limits(state).budget.memory_bytes;
    const std::size_t held = memory_in_use(state);
    return held < budget ? budget - held : 0;
}

void check_time(lua_State* state) {
    RunLimits& limits = run_limits(state);
    if (limits.exceeded)
        exceed(state, limits, limits.exceeded);
    if (std::chrono::steady_clock::now() > limits.deadline)
        exceed(state, limits, "its time");
}

void exceed(lua_State* state, RunLimits& limits, const char* what) {
    limits.exceeded = what;
    lua_sethook(state, check_limits, LUA_MASKCOUNT, 1);
    luaL_error(state, "%s went beyond %s", limits.subject, what);
    std::abort();  // luaL_error does not return
}

std::string run_within_budget(lua_State* state, const std::function<std::string()>& run) {
    RunLimits& limits = run_limits(state);
    limits.deadline = std::chrono::steady_clock::now() + limits.budget.time;
    limits.exceeded = nullptr;
    ++limits.run;
    if (held_memory(state) > limits.budget.memory_bytes / left_garbage_share)
        lua_gc(state, LUA_GCCOLLECT, 0);
    lua_sethook(state, check_limits, LUA_MASKCOUNT, instructions_between_checks);
    take_memory_refusal(state);
    std::string error = run();
    // An allocation refused inside one library call fails the run even where the script caught the error.
    if (take_memory_refusal(state) && !limits.exceeded)
        limits.exceeded = "its memory";
    // What runs outside a run (setting globals, undoing a run) is not held to its deadline.
    lua_sethook(state, nullptr, 0, 0);
    release_run_memory(state);
    if (limits.exceeded) {
        lua_gc(state, LUA_GCCOLLECT, 0);
        throw LimitExceeded(went_beyond(limits));
    }
    return error;
}

}  // namespace qvx::lua
