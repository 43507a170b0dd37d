#pragma once
// Telling whether a script reached outside its own run: files, the process's surroundings, the clock, random
// numbers, the console, native code, or the debug library that sees past all of these.

struct lua_State;

namespace qvx::lua {

/// Replaces, in the state's standard libraries, every function through which a script can draw on or change
/// anything but its own text and globals with one that marks the state and then does what the original does:
/// `dofile`, `loadfile`, `load`, `loadstring`, `require`, `print`, `math.random`, `math.randomseed`, every
/// function of `io`, `os`, `debug` and `ffi`, the methods of open files, `package.loadlib`, `package.searchpath`
/// and the searchers of `package.loaders`; and those whose effect outlives the run inside the interpreter:
/// `setfenv`, `newproxy` (whose finalisers run later), `collectgarbage` and every function of `jit` and
/// `jit.opt`. Call it once, on a state with its libraries open and before the script runs.
void watch_outside(lua_State* state);

/// Whether a script called one of the functions that `watch_outside` replaced since then, or since the last
/// `forget_outside`.
bool reached_outside(lua_State* state);

/// Clears the mark, so that `reached_outside` tells of what runs next.
void forget_outside(lua_State* state);

}  // namespace qvx::lua
