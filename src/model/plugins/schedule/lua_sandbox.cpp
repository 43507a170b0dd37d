#include "lua_sandbox.h"

#include <lua.hpp>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <stdexcept>

namespace quorvex::model::cad {
namespace {

// What is taken from the fully opened state before a template may use it.
constexpr const char* sandbox_script = R"lua(
dofile, loadfile, load, loadstring, require = nil, nil, nil, nil, nil
io, debug, package, ffi, jit = nil, nil, nil, nil, nil
)lua";

std::string assignment(const std::string& expression) {
    return "result = " + expression;
}

std::string pop_message(lua_State* state) {
    const char* message = lua_tostring(state, -1);
    std::string text = message ? message : "(error object is not a string)";
    if (text.empty())
        text = "(error with an empty message)";
    lua_pop(state, 1);
    return text;
}

// Lua's own number text keeps 14 digits, which would show a count of 123456789012345 bars as 1.2345678901234e+14.
// Whole numbers from there up to where a real still holds every one are shown with all their digits, as a Lua with
// integers shows them.
constexpr double first_cut_whole_number = 1e14;

bool shown_whole(double value) {
    return std::trunc(value) == value && std::fabs(value) >= first_cut_whole_number &&
           std::fabs(value) <= static_cast<double>(largest_shown_whole_number);
}

std::string whole_number_text(double value) {
    return std::to_string(static_cast<std::int64_t>(value));
}

// Sets global `name` to the value on the top of the stack, which it pops. Raw, as the globals are read: outside a
// run no time check holds, so no metamethod a script gave the globals may run there.
void set_global_from_top(lua_State* state, const std::string& name) {
    lua_pushlstring(state, name.data(), name.size());
    lua_insert(state, -2);
    lua_rawset(state, LUA_GLOBALSINDEX);
}

}  // namespace

std::unique_ptr<qvx::lua::State> make_sandbox(ScriptBudget budget) {
    auto state = std::make_unique<qvx::lua::State>(budget.memory_bytes);
    qvx::lua::install_budget(*state, budget, "the template's script");
    // The budget leaves of `os` only the time and the date. Modules already loaded stay reachable through the
    // registry; drop them there as well.
    lua_getfield(*state, LUA_REGISTRYINDEX, "_LOADED");
    for (const char* name : {"io", "debug", "package", "ffi", "jit", "jit.util", "jit.opt", "jit.profile"}) {
        lua_pushnil(*state);
        lua_setfield(*state, -2, name);
    }
    lua_pop(*state, 1);
    const std::string error = qvx::lua::run_string(*state, sandbox_script, "sandbox");
    if (!error.empty())
        throw std::runtime_error(error);
    return state;
}

std::string result_text(lua_State* state) {
    lua_pushliteral(state, "result");
    lua_rawget(state, LUA_GLOBALSINDEX);
    std::string text;
    const int type = lua_type(state, -1);
    if (type == LUA_TNUMBER && shown_whole(lua_tonumber(state, -1))) {
        text = whole_number_text(lua_tonumber(state, -1));
    } else if (type == LUA_TSTRING || type == LUA_TNUMBER) {
        std::size_t length = 0;
        const char* chars = lua_tolstring(state, -1, &length);
        text.assign(chars, length);
    }
    lua_pop(state, 1);
    return text;
}

std::string evaluate(lua_State* state, const std::string& expression) {
    const std::string error =
        qvx::lua::run_within_budget(state, [&] { return qvx::lua::run_string(state, assignment(expression), "placeholder"); });
    if (!error.empty())
        throw std::runtime_error(error);
    return result_text(state);
}

std::string CompiledExpressions::evaluate(const std::string& expression) {
    auto chunk = m_chunks.find(expression);
    if (chunk == m_chunks.end()) {
        const std::string source = assignment(expression);
        if (luaL_loadbuffer(m_state, source.data(), source.size(), "placeholder") != 0)
            throw std::runtime_error(pop_message(m_state));
        chunk = m_chunks.emplace(expression, luaL_ref(m_state, LUA_REGISTRYINDEX)).first;
    }
    const std::string error = qvx::lua::run_within_budget(m_state, [&] {
        lua_rawgeti(m_state, LUA_REGISTRYINDEX, chunk->second);
        return lua_pcall(m_state, 0, 0, 0) != 0 ? pop_message(m_state) : std::string();
    });
    if (!error.empty())
        throw std::runtime_error(error);
    return result_text(m_state);
}

void set_global_text(lua_State* state, const std::string& name, const std::string& text) {
    lua_pushlstring(state, text.data(), text.size());
    set_global_from_top(state, name);
}

void set_global_integer(lua_State* state, const std::string& name, std::int64_t value) {
    lua_pushnumber(state, static_cast<lua_Number>(value));
    set_global_from_top(state, name);
}

void set_global_bool(lua_State* state, const std::string& name, bool value) {
    lua_pushboolean(state, value ? 1 : 0);
    set_global_from_top(state, name);
}

void set_global_nil(lua_State* state, const std::string& name) {
    lua_pushnil(state);
    set_global_from_top(state, name);
}

void set_global_table(lua_State* state, const std::string& name, const std::map<std::string, std::string>& fields) {
    lua_createtable(state, 0, static_cast<int>(fields.size()));
    for (const auto& [key, value] : fields) {
        lua_pushlstring(state, value.data(), value.size());
        lua_setfield(state, -2, key.c_str());
    }
    set_global_from_top(state, name);
}

}  // namespace quorvex::model::cad
