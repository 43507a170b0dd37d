#include "qvx/lua/snapshot.h"

#include <lua.hpp>

#include "qvx/lua/state.h"

namespace qvx::lua {
namespace {

// Run with the globals and one value of each type whose values share a metatable, it records what they hold
// and returns the function that puts it back. Everything the putting back calls is held from the start, so
// that what a script replaced changes nothing there; the standard streams are set in protected calls, as a
// script may have closed them. A state may go without the hook or the streams, which are then left alone.
constexpr char recorder[] = R"(
    local globals = ...
    local shared_count, shared_samples = select('#', ...) - 1, {select(2, ...)}
    local next, type, rawget, rawset, rawequal, pcall = next, type, rawget, rawset, rawequal, pcall
    local getmetatable, setmetatable, sethook = debug.getmetatable, debug.setmetatable, debug.sethook
    local randomseed, setfenv = math.randomseed, setfenv
    local streams = io or {}
    local input, output, stdin, stdout = streams.input, streams.output, streams.stdin, streams.stdout

    local tables, copies, counts, metatables, seen = {}, {}, {}, {}, {}
    local function record(value)
        if type(value) ~= 'table' or seen[value] then return end
        seen[value] = true
        local copy, count = {}, 0
        for key, field in next, value do copy[key], count = field, count + 1 end
        local n = #tables + 1
        tables[n], copies[n], counts[n], metatables[n] = value, copy, count, getmetatable(value) or false
    end
    record(globals)
    local shared = {}
    for i = 1, shared_count do
        shared[i] = getmetatable(shared_samples[i]) or false
        record(shared[i])
    end
    local followed = 1
    while followed <= #tables do
        for key, field in next, copies[followed] do
            record(key) record(field) record(getmetatable(key)) record(getmetatable(field))
        end
        record(metatables[followed])
        followed = followed + 1
    end

    local function restore_metatable(value, metatable)
        metatable = metatable or nil
        if not rawequal(getmetatable(value), metatable) then setmetatable(value, metatable) end
    end
    return function()
        setfenv(0, globals)
        for i = 1, #tables do
            local recorded, copy = tables[i], copies[i]
            -- Clearing a field or changing its value keeps the walk valid; removed fields come back after it.
            -- A table that holds as many fields as it did, each as it was, has lost none.
            local count, changed = 0, false
            for key, field in next, recorded do
                count = count + 1
                local kept = copy[key]
                if not rawequal(field, kept) then
                    rawset(recorded, key, kept)
                    changed = true
                end
            end
            if changed or count ~= counts[i] then
                for key, kept in next, copy do
                    if rawget(recorded, key) == nil then rawset(recorded, key, kept) end
                end
            end
            restore_metatable(recorded, metatables[i])
        end
        for i = 1, shared_count do restore_metatable(shared_samples[i], shared[i]) end
        randomseed(0)
        if sethook then sethook() end
        if input then
            pcall(input, stdin)
            pcall(output, stdout)
        end
    end
)";

int no_results(lua_State*) {
    return 0;
}

// Pushes one value of each type whose values share one metatable for the whole state (strings have one, the
// others may get one through the debug library); returns how many.
int push_shared_samples(lua_State* state) {
    lua_pushnil(state);
    lua_pushboolean(state, 0);
    lua_pushlightuserdata(state, nullptr);
    lua_pushnumber(state, 0);
    lua_pushliteral(state, "");
    lua_pushcfunction(state, &no_results);
    lua_pushthread(state);
    return 7;
}

// The protected part of Snapshot::restore, given the reference of the restoring function.
int call_restorer(lua_State* state) {
    const int reference = *static_cast<const int*>(lua_touserdata(state, 1));
    lua_rawgeti(state, LUA_REGISTRYINDEX, reference);
    lua_call(state, 0, 0);
    return 0;
}

}  // namespace

Snapshot::Snapshot(lua_State* state) : m_state(state) {
    if (luaL_loadbuffer(state, recorder, sizeof recorder - 1, "=snapshot") != 0) {
        throw Error("lua: error: " + error_text(state, -1));
    }
    lua_pushvalue(state, LUA_GLOBALSINDEX);
    const int samples = push_shared_samples(state);
    call(state, 1 + samples, 1);
    m_reference = luaL_ref(state, LUA_REGISTRYINDEX);
}

Snapshot::~Snapshot() {
    luaL_unref(m_state, LUA_REGISTRYINDEX, m_reference);
}

bool Snapshot::restore() const noexcept {
    const int top = lua_gettop(m_state);
    const bool restored = lua_cpcall(m_state, &call_restorer, const_cast<int*>(&m_reference)) == 0;
    lua_settop(m_state, top);
    return restored;
}

}  // namespace qvx::lua
