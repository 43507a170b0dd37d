/*
 * Checks that restoring a snapshot undoes what a script did to a Lua state. A probe script writes
 * everything it can see into one line of text; the line from a state that was never changed is the
 * expected value. One reused state then goes through each change, a restore and the probe, and
 * must give the same line.
 */
#include "qvx/lua/snapshot.h"

#include <gtest/gtest.h>

#include <lua.hpp>
#include <string>

#include "qvx/lua/state.h"

namespace {

// What a state holds as seen by a script: its globals, libraries, a bound table, the shared metatables, the
// random numbers, the default output and the debug hook.
constexpr char probe[] = R"(
    local seen = {}
    local function add(value) seen[#seen + 1] = tostring(value) end
    add(rawget(_G, 'x')) add(rawget(_G, 'y')) add(math.pi) add(type(string.format)) add(table.insert == print)
    add(getmetatable(_G)) add(type(getmetatable('').__index)) add(('x'):upper()) add(getmetatable(0))
    add(bound.sub.value) add(bound.extra) add(getmetatable(bound.sub)) add(package.loaded.helper)
    add(math.random(1000)) add(math.random(1000)) add(io.output() == io.stdout) add(debug.gethook())
    add(rawequal(getfenv(0), _G))
    local count = 0
    for _ in pairs(math) do count = count + 1 end
    add(count)
    result = table.concat(seen, ' ')
)";

// The state of a prepared program: the libraries and a table that a binding would publish.
void prepare(lua_State* state) {
    // An ASSERT ends only this helper, not the test that called it.
    ASSERT_EQ(qvx::lua::run_string(state, "bound = {sub = {value = 1}}"), "");
}

std::string probe_of(lua_State* state) {
    const std::string error = qvx::lua::run_string(state, probe, "probe");
    if (!error.empty()) {
        return error;
    }
    lua_getglobal(state, "result");
    std::string seen = qvx::lua::error_text(state, -1);
    lua_pop(state, 1);
    // Removes the probe's own global again, so that it does not stay behind in the state.
    lua_pushnil(state);
    lua_setglobal(state, "result");
    return seen;
}

TEST(Snapshot, UndoesWhatAScriptChangedSoThatTheNextRunSeesAFreshState) {
    qvx::lua::State fresh;
    prepare(fresh);
    // Taken from a separate state and only once, because every probe draws two random numbers and
    // so moves the sequence on.
    const std::string expected = probe_of(fresh);

    qvx::lua::State reused;
    prepare(reused);
    // Taken after `prepare`, so the `bound` table belongs to what a restore brings back.
    const qvx::lua::Snapshot snapshot(reused);
    const char* changes[] = {
        "x = 1 y = 2",
        "_G.y = 3 rawset(_G, 'x', 4)",
        "math.pi = 3 string.format = nil table.insert = print math.extra = 1",
        "bound.sub.value = 2 bound.extra = {}",
        "bound.sub = {value = 7}",
        "setmetatable(bound.sub, {__index = function() return 5 end}) bound.sub.value = nil",
        "setmetatable(_G, {__index = function() return 'anything' end})",
        "getmetatable('').__index = {upper = function() return 'changed' end}",
        "debug.setmetatable('', nil)",
        "debug.setmetatable(0, {__index = math})",
        "package.loaded.helper = 'kept'",
        "math.random() math.randomseed(42)",
        "io.output(io.tmpfile())",
        "debug.sethook(function() end, 'l')",
        "x = 1 error('stopped after a change')",
        "setfenv(0, setmetatable({x = 5}, {__index = _G}))",
    };
    for (const char* change : changes) {
        SCOPED_TRACE(change);
        // The error text is left unread on purpose: one of the changes stops with an error, and
        // what it did before that must be undone as well.
        qvx::lua::run_string(reused, change);
        EXPECT_TRUE(snapshot.restore());
        EXPECT_EQ(probe_of(reused), expected);
        // The probe has itself drawn random numbers, so a second restore lets the next change
        // start from the snapshot.
        EXPECT_TRUE(snapshot.restore());
    }
}

}  // namespace
