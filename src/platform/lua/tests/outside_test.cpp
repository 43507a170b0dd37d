/*
 * Checks that watching a state for calls that reach outside it marks the right scripts without
 * changing what they do. Each case runs twice, in a fresh state that is not watched and in one
 * that is; the two outcomes must be equal, and only the watched one may report a mark. A second
 * test keeps one state over several runs to check that a mark can be forgotten while the watch
 * goes on.
 */
#include "qvx/lua/outside.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <lua.hpp>
#include <string>

#include "qvx/lua/state.h"

namespace {

struct Outcome {
    std::string outcome;  ///< the global `result` as text, or the error
    bool reached = false;
};

// Runs `source` in a fresh state, watched or not.
Outcome run(const std::string& source, bool watched) {
    qvx::lua::State state;
    if (watched) {
        // Set up before the script runs, so that its first call is already watched.
        qvx::lua::watch_outside(state);
    }
    Outcome result;
    result.outcome = qvx::lua::run_string(state, source);
    // The global is read only after a run without an error; otherwise the error text stays as the
    // outcome, so failing scripts are compared too.
    if (result.outcome.empty()) {
        lua_getglobal(state, "result");
        result.outcome = qvx::lua::error_text(state, -1);
        lua_pop(state, 1);
    }
    result.reached = qvx::lua::reached_outside(state);
    return result;
}

std::filesystem::path scratch_file(const std::string& name, const std::string& content) {
    const auto file = std::filesystem::temp_directory_path() / ("qvx_lua_outside_" + name);
    // The temporary stream closes here, so the content is written before a script opens the file.
    // An older file of that name is overwritten.
    std::ofstream(file) << content;
    return file;
}

struct Case {
    std::string source;
    bool reaches;
};

TEST(Outside, ScriptsDoWhatTheyDidAndAreMarkedOnlyWhenTheyReachOutside) {
    // Returns its own arguments after the text, so the cases also compare what `loadfile` and
    // `require` pass to a chunk.
    const std::string helper = scratch_file("helper.lua", "return 'from the helper', ...").string();
    // The folder goes into the cases as a search template, where "?" becomes the module name and
    // leads back to the helper.
    const std::string folder = std::filesystem::path(helper).parent_path().string();
    ::setenv("QVX_LUA_OUTSIDE", "seen", 1);
    // Listing `io` or asking for the type of os.time leaves no mark, since nothing there is
    // called. Calling such a function does, even where it only compiles a text or fails. Random
    // numbers are drawn after a fixed seed, so that both runs give the same one.
    const Case cases[] = {
        {"result = string.format('%d %s', math.floor(2.5), tostring(math.sin(0)))", false},
        {"local t = {} for k in pairs(io) do t[#t + 1] = k end result = #t > 5 and type(io.stdout)", false},
        {"result = type(os.time) .. type(require) .. type(package.loaders[2])", false},
        {"result = loadstring('return 1 + 1')()", true},
        {"result = load(function() end) and 'loaded'", true},
        {"result = dofile('" + helper + "')", true},
        {"result = select('#', loadfile('" + helper + "')('x'))", true},
        {"package.path = '" + folder + "/?.lua' result = require('qvx_lua_outside_helper')", true},
        {"result = package.loaders[2]('no_such_module_here')", true},
        {"result = package.searchpath('qvx_lua_outside_helper', '" + folder + "/?.lua') == '" + helper + "'", true},
        {"local file = io.open('" + helper + "') result = file:read('*l') file:close()", true},
        {"for line in io.lines('" + helper + "') do result = line end", true},
        {"result = io.type(io.stdout)", true},
        {"result = io.stderr:flush() and 'flushed'", true},
        {"result = os.getenv('QVX_LUA_OUTSIDE')", true},
        {"result = type(os.time()) .. type(os.clock()) .. type(os.date('%Y'))", true},
        {"math.randomseed(7) result = math.random(1000)", true},
        {"result = debug.traceback('here', 1):sub(1, 4)", true},
        {"result = type(require('ffi').new)", true},
        {"result = type(package.preload.ffi().abi('64bit'))", true},
        {"setfenv(1, {result = 1}) x = 2", true},
        {"result = type(newproxy(true))", true},
        {"result = collectgarbage('count') > 0", true},
        {"jit.attach(function() end, 'bc') result = type(jit.status())", true},
        {"jit.opt.start('hotloop=100') result = 'set'", true},
        // Errors of the functions read as they did.
        {"io.open()", true},
        {"local file = io.open('" + helper + "') file:seek('nowhere')", true},
        {"dofile('/no/such/file.lua')", true},
        {"result = require('no_such_module_here')", true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.source);
        const Outcome plain = run(each.source, false);
        const Outcome watched = run(each.source, true);
        EXPECT_EQ(watched.outcome, plain.outcome);
        EXPECT_EQ(watched.reached, each.reaches);
        // A state that was never told to watch reports no mark, whatever the script called.
        EXPECT_FALSE(plain.reached);
    }
}

// The mark outlasts the run that set it, so it has to be forgotten before a later run can be
// judged alone. os.clock then sets it again, which shows that forgetting does not end the watch.
TEST(Outside, AForgottenMarkTellsOnlyOfTheRunsAfterIt) {
    qvx::lua::State state;
    qvx::lua::watch_outside(state);
    ASSERT_EQ(qvx::lua::run_string(state, "os.time()"), "");
    ASSERT_TRUE(qvx::lua::reached_outside(state));
    qvx::lua::forget_outside(state);
    ASSERT_EQ(qvx::lua::run_string(state, "local x = math.floor(1.5)"), "");
    EXPECT_FALSE(qvx::lua::reached_outside(state));
    ASSERT_EQ(qvx::lua::run_string(state, "os.clock()"), "");
    EXPECT_TRUE(qvx::lua::reached_outside(state));
}

}  // namespace
