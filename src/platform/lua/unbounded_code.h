#pragma once
// The ways a script has to run code that no check of its budget reaches.

struct lua_State;

namespace qvx::lua {

/// Takes from the state what would let a script run code beyond its budget's checks, or beyond its own memory:
/// the interpreter runs finalisers with its hooks off, also when the state is closed, so a finaliser that loops
/// would hold its caller for good; a script that set a hook of its own or turned the compiler back on would run
/// unchecked, and one waiting for a command or a read would wait past its time.
///   - `newproxy`, which makes a value with a finaliser of the script's own, is gone;
///   - the metatable of open files is hidden from getmetatable, as those of bound types are;
///   - for a userdata or a C function `debug.getmetatable` answers what getmetatable answers, `debug.getfenv`
///     what getfenv answers (the globals for a C function, nothing for a userdata) and `debug.setmetatable`
///     refuses; `debug.getregistry`, which holds every metatable, is gone; `debug.getupvalue`,
///     `debug.setupvalue` and `debug.upvaluejoin` refuse a C function or a sealed wrapper, whose upvalues are its
///     own state or the library's unbounded functions, `debug.getinfo` answers no C function running on the
///     stack (such as the library's own `load` below a reader of the script's), and `debug.setlocal` changes
///     nothing of one (such as the reader that load calls);
///   - `debug.sethook`, which would replace the budget's hook, `jit.on` and `jit.attach`, whose handlers run with
///     the hooks off, are gone;
///   - the foreign function interface, whose values take finalisers and whose calls reach native code, and the
///     profiler (`jit.profile`), whose handler runs with the hooks off, cannot be required;
///   - `load`, `loadstring`, `loadfile`, `dofile` and `require` take text only: precompiled code is not checked by
///     the interpreter, and code that a script made up, or wrote to a file, could reach any memory; `loadfile`,
///     `dofile` and `require` read only a regular file, in one open and no larger than what the budget's memory
///     leaves ("cannot read <file>: larger than ..." otherwise), `package.searchpath` asks whether a file may be read
///     without opening it, and `require` loads no native library (nor does `package.loadlib`, which is gone);
///     `load` looks at the time before each piece that a reader function answers, as the compiler reads it in one go,
///     and each of them before each text or file, which a short loop would load again and again between checks;
///   - what would hold the run in a call that no check reaches, change files or the process, or end it, is gone:
///     of `os` all but `time`, `clock`, `date` and `difftime` (also by way of `package.loaded.os`), all of `io`
///     and `debug.debug`.
/// Call it once, on a state with its standard libraries open and before any script runs.
void withhold_unbounded_code(lua_State* state);

/// Marks the Lua function on the top of the stack, which it leaves there, as a wrapper of the budget's own: the
/// debug library reads, changes and joins none of its upvalues, which hold the library's unbounded functions.
void seal_wrapper(lua_State* state);

}  // namespace qvx::lua
