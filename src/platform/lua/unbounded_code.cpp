#include "unbounded_code.h"

#include <lua.hpp>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string_view>

#include "qvx/lua/budget.h"
#include "qvx/lua/state.h"

namespace qvx::lua {
namespace {

// Whether the value at `index` is one the collector finalises: a userdata, or a value of the foreign function
// interface (whose type numbers follow Lua's own).
bool finalised(lua_State* state, int index) {
    const int type = lua_type(state, index);
    return type == LUA_TUSERDATA || type > LUA_TTHREAD;
}

// These stand in for the debug library's own, in C, so that no upvalue of theirs hands a script the originals.

int get_metatable(lua_State* state) {
    luaL_checkany(state, 1);
    if (!lua_getmetatable(state, 1)) {
        lua_pushnil(state);
        return 1;
    }
    // What getmetatable answers: a hiding __metatable field in place of the table.
    if (finalised(state, 1)) {
        lua_getfield(state, -1, "__metatable");
        if (!lua_isnil(state, -1))
            return 1;
        lua_pop(state, 1);
    }
    return 1;
}

int set_metatable(lua_State* state) {
    luaL_argcheck(state, lua_type(state, 2) == LUA_TNIL || lua_type(state, 2) == LUA_TTABLE, 2, "nil or table expected");
    if (finalised(state, 1))
        return luaL_error(state, "cannot change the metatable of a %s", luaL_typename(state, 1));
    lua_settop(state, 2);
    lua_setmetatable(state, 1);
    lua_settop(state, 1);
    return 1;
}

// As getfenv answers: the globals for a C function; nothing for a userdata. The environments of both may be tables
// of the libraries, such as the metatable of open files.
int get_environment(lua_State* state) {
    luaL_checkany(state, 1);
    if (lua_iscfunction(state, 1)) {
        lua_pushvalue(state, LUA_GLOBALSINDEX);
    } else if (finalised(state, 1)) {
        lua_pushnil(state);
    } else {
        lua_getfenv(state, 1);
    }
    return 1;
}

// The registry holds the table of sealed wrappers under the address of this object.
const char sealed_key = 0;

// The table of sealed wrappers, its keys weak, on the top of the stack; made when `make` and there is none yet,
// nil otherwise.
void push_sealed(lua_State* state, bool make) {
    lua_pushlightuserdata(state, const_cast<char*>(&sealed_key));
    lua_rawget(state, LUA_REGISTRYINDEX);
    if (!lua_isnil(state, -1) || !make)
        return;
    lua_pop(state, 1);
    lua_newtable(state);
    lua_newtable(state);
    lua_pushliteral(state, "k");
    lua_setfield(state, -2, "__mode");
    lua_setmetatable(state, -2);
    lua_pushlightuserdata(state, const_cast<char*>(&sealed_key));
    lua_pushvalue(state, -2);
    lua_rawset(state, LUA_REGISTRYINDEX);
}

// Whether the function at `index` (counted from the bottom of the stack) keeps its upvalues to itself: a C
// function, whose upvalues are its own state (such as a bound function's forms, or the library's unbounded function
// that a bound one calls), or a sealed wrapper, whose upvalues are such functions.
bool keeps_upvalues(lua_State* state, int index) {
    if (lua_iscfunction(state, index))
        return true;
    push_sealed(state, false);
    bool sealed = false;
    if (lua_istable(state, -1)) {
        lua_pushvalue(state, index);
        lua_rawget(state, -2);
        sealed = lua_toboolean(state, -1);
        lua_pop(state, 1);
    }
    lua_pop(state, 1);
    return sealed;
}

int get_upvalue(lua_State* state) {
    luaL_checktype(state, 1, LUA_TFUNCTION);
    if (keeps_upvalues(state, 1))
        return luaL_error(state, "cannot read an upvalue of a library function");
    const char* name = lua_getupvalue(state, 1, luaL_checkint(state, 2));
    if (name == nullptr)
        return 0;
    lua_pushstring(state, name);
    lua_insert(state, -2);
    return 2;
}

// One changed from a script would leave the function reading something else as its own state.
int set_upvalue(lua_State* state) {
    luaL_checkany(state, 3);
    luaL_checktype(state, 1, LUA_TFUNCTION);
    if (keeps_upvalues(state, 1))
        return luaL_error(state, "cannot change an upvalue of a library function");
    lua_settop(state, 3);
    const char* name = lua_setupvalue(state, 1, luaL_checkint(state, 2));
    if (name == nullptr)
        return 0;
    lua_pushstring(state, name);
    return 1;
}

// Joining an upvalue of a sealed wrapper would read it or change it as the two calls above would. Upvalue 1 is the
// library's own upvaluejoin, which refuses C functions.
int join_upvalues(lua_State* state) {
    luaL_checktype(state, 1, LUA_TFUNCTION);
    luaL_checktype(state, 3, LUA_TFUNCTION);
    if (keeps_upvalues(state, 1) || keeps_upvalues(state, 3))
        return luaL_error(state, "cannot join an upvalue of a library function");
    lua_settop(state, 4);
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, 4, 0);
    return 0;
}

// The index of the level among the arguments of a debug call that may take a thread first, and the thread whose
// levels it reads.
int level_index(lua_State* state) {
    return lua_type(state, 1) == LUA_TTHREAD ? 2 : 1;
}

lua_State* levels_thread(lua_State* state) {
    return lua_type(state, 1) == LUA_TTHREAD ? lua_tothread(state, 1) : state;
}

// Counts a level of the running thread, given with it or without, one further for the frame of the function that
// calls the library's own debug function, so that the level names what it names to the script.
void pass_own_frame(lua_State* state) {
    const int index = level_index(state);
    if (levels_thread(state) == state && lua_type(state, index) != LUA_TFUNCTION && lua_isnumber(state, index)) {
        lua_pushinteger(state, lua_tointeger(state, index) + 1);
        lua_replace(state, index);
    }
}

// debug.setlocal for the functions of the script's own: the slots of a library function running on the stack hold
// what it works on, such as the reader that the library's `load` calls through the one that looks at the time, and
// one changed would have it call the script's own unchecked. Upvalue 1 is the library's own setlocal.
int set_local(lua_State* state) {
    lua_State* thread = levels_thread(state);
    const int level = luaL_checkint(state, level_index(state));
    lua_Debug frame{};
    if (lua_getstack(thread, level, &frame) && lua_getinfo(thread, "S", &frame) && std::strcmp(frame.what, "C") == 0)
        return luaL_error(state, "cannot change a local of a library function");
    pass_own_frame(state);
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, lua_gettop(state) - 1, LUA_MULTRET);
    return lua_gettop(state);
}

// debug.getinfo without the C functions running on the stack: a function of the script's own that a library
// function calls, such as the reader of `load` or the replacement of `string.gsub`, would otherwise find there the
// library's own `load`, which runs precompiled code, or a pattern search without bound. Upvalue 1 is the library's
// own getinfo.
int get_info(lua_State* state) {
    pass_own_frame(state);
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, lua_gettop(state) - 1, 1);
    if (lua_istable(state, -1)) {
        lua_getfield(state, -1, "func");
        const bool library_function = lua_iscfunction(state, -1);
        lua_pop(state, 1);
        if (library_function) {
            lua_pushnil(state);
            lua_setfield(state, -2, "func");
        }
    }
    return 1;
}

// The registry holds the standard `load` under the address of this object, out of the scripts' reach.
const char text_load_key = 0;

// The next piece of a chunk that `load` reads from the script's function, its upvalue, after a look at the time.
// The compiler reads a piece as one call where no check reaches, and the reader's own instructions are checked
// only now and then: one that answers a large piece at every call would have it read on for long past the time.
int checked_piece(lua_State* state) {
    check_time(state);
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_call(state, 0, 1);
    return 1;
}

// `load` and `loadstring` for text only. The interpreter does not check precompiled code, and code made up by a
// script could reach any memory; the files that the system runs may still be precompiled.
int load_text(lua_State* state) {
    constexpr int given = 2;  // the chunk and its name, nil when absent
    // A large chunk compiles in one call, and a short loop of them would reach the time check only now and then.
    check_time(state);
    lua_settop(state, given);
    lua_pushlightuserdata(state, const_cast<char*>(&text_load_key));
    lua_rawget(state, LUA_REGISTRYINDEX);
    lua_pushvalue(state, 1);
    if (lua_isfunction(state, 1))
        lua_pushcclosure(state, checked_piece, 1);
    lua_pushvalue(state, 2);
    lua_pushliteral(state, "t");
    lua_call(state, 3, LUA_MULTRET);
    return lua_gettop(state) - given;
}

// Loads the text of a regular file as a chunk, leaving it or the error on the stack. The file is read in one open
// and only as far as the budget's memory allows: anything but a regular file, such as the standard input or a
// pipe, would hold the run in a read that no check reaches, and so would a file larger than the script may hold.
int load_text_file(lua_State* state, const char* file) {
    // Each file is read and compiled in one call, and a short loop of them would reach the time check only now and
    // then.
    check_time(state);
    return load_file(state, file, memory_left(state), "t");
}

// `loadfile` of a named text file.
int loadfile_text(lua_State* state) {
    if (load_text_file(state, luaL_checkstring(state, 1)) != 0) {
        lua_pushnil(state);
        lua_insert(state, -2);
        return 2;
    }
    return 1;
}

// `dofile` of a named text file.
int dofile_text(lua_State* state) {
    lua_settop(state, 1);
    if (load_text_file(state, luaL_checkstring(state, 1)) != 0)
        return luaL_error(state, "%s", lua_tostring(state, -1));
    lua_call(state, 0, LUA_MULTRET);
    return lua_gettop(state) - 1;
}

// Whether `file` may be read, asked without opening it: opening a pipe waits for its writer, and opening a device
// may act on it.
bool readable(const char* file) {
    return ::access(file, R_OK) == 0;
}

// `package.searchpath`: the first file that may be read among those the templates of `path` (separated by ";")
// name for the module, each "?" standing for its name with every `separator` (".") made `folder_separator` (the
// system's); else nil and the files looked at. The time is looked at for every file, as a path may name millions.
int search_path(lua_State* state) {
    const char* name = luaL_checkstring(state, 1);
    std::size_t length = 0;
    const char* path_text = luaL_checklstring(state, 2, &length);
    const char* separator = luaL_optstring(state, 3, ".");
    const char* folder_separator = luaL_optstring(state, 4, LUA_DIRSEP);
    if (*separator != '\0')
        name = luaL_gsub(state, name, separator, folder_separator);
    luaL_Buffer tried;
    luaL_buffinit(state, &tried);
    for (std::string_view path(path_text, length); !path.empty();) {
        const std::size_t end = std::min(path.find(*LUA_PATHSEP), path.size());
        const std::string_view form = path.substr(0, end);
        path.remove_prefix(std::min(end + 1, path.size()));
        if (form.empty())
            continue;
        check_time(state);
        lua_pushlstring(state, form.data(), form.size());
        const char* file = luaL_gsub(state, lua_tostring(state, -1), LUA_PATH_MARK, name);
        lua_remove(state, -2);
        if (readable(file))
            return 1;
        lua_pushfstring(state, "\n\tno file '%s'", file);
        lua_remove(state, -2);
        luaL_addvalue(&tried);
    }
    luaL_pushresult(&tried);
    lua_pushnil(state);
    lua_insert(state, -2);
    return 2;
}

// The searcher of `require` for modules written in Lua, as the standard one but for text only. Its upvalue is the
// package library, whose `path` it searches.
int search_text_module(lua_State* state) {
    const char* name = luaL_checkstring(state, 1);
    lua_settop(state, 1);
    lua_pushcfunction(state, search_path);
    lua_pushvalue(state, 1);
    lua_getfield(state, lua_upvalueindex(1), "path");
    if (!lua_isstring(state, -1))
        return luaL_error(state, "'package.path' must be a string");
    lua_call(state, 2, 2);
    if (lua_isnil(state, 2))
        return 1;  // the places looked at, for require's message
    const char* file = lua_tostring(state, 2);
    if (load_text_file(state, file) != 0)
        return luaL_error(state, "error loading module '%s' from file '%s':\n\t%s", name, file,
                          lua_tostring(state, -1));
    return 1;
}

void load_only_text(lua_State* state) {
    lua_pushlightuserdata(state, const_cast<char*>(&text_load_key));
    lua_getglobal(state, "load");
    lua_rawset(state, LUA_REGISTRYINDEX);
    for (const luaL_Reg& loader : {luaL_Reg{"load", load_text}, luaL_Reg{"loadstring", load_text},
                                   luaL_Reg{"loadfile", loadfile_text}, luaL_Reg{"dofile", dofile_text}}) {
        lua_pushcfunction(state, loader.func);
        lua_setglobal(state, loader.name);
    }
}

// `require` finds modules through the preloaded ones and text files only: the searchers of native libraries, and
// `package.loadlib`, would run code of any kind.
void require_only_text(lua_State* state) {
    lua_getglobal(state, "package");
    const int package = lua_gettop(state);
    if (lua_istable(state, package)) {
        lua_pushnil(state);
        lua_setfield(state, package, "loadlib");
        lua_pushcfunction(state, search_path);
        lua_setfield(state, package, "searchpath");
        lua_getfield(state, package, "loaders");
        const int searchers = lua_gettop(state);
        if (lua_istable(state, searchers)) {
            constexpr int text_searcher = 2;  // after the preloaded modules
            lua_pushvalue(state, package);
            lua_pushcclosure(state, search_text_module, 1);
            lua_rawseti(state, searchers, text_searcher);
            for (int native = static_cast<int>(lua_objlen(state, searchers)); native > text_searcher; --native) {
                lua_pushnil(state);
                lua_rawseti(state, searchers, native);
            }
        }
        lua_pop(state, 1);
    }
    lua_pop(state, 1);
}

void remove_field(lua_State* state, int table, const char* key) {
    if (lua_istable(state, table)) {
        lua_pushnil(state);
        lua_setfield(state, table, key);
    }
}

// Hides the metatable of the standard library's open files, as the binder hides those of bound types.
void hide_file_metatable(lua_State* state) {
    lua_getfield(state, LUA_REGISTRYINDEX, LUA_FILEHANDLE);
    if (lua_istable(state, -1)) {
        lua_pushboolean(state, 0);
        lua_setfield(state, -2, "__metatable");
    }
    lua_pop(state, 1);
}

void restrict_debug(lua_State* state) {
    lua_getglobal(state, "debug");
    const int debug = lua_gettop(state);
    if (lua_istable(state, debug)) {
        for (const luaL_Reg& guarded : {luaL_Reg{"getmetatable", get_metatable}, luaL_Reg{"setmetatable", set_metatable},
                                        luaL_Reg{"getfenv", get_environment}, luaL_Reg{"getupvalue", get_upvalue},
                                        luaL_Reg{"setupvalue", set_upvalue}}) {
            lua_pushcfunction(state, guarded.func);
            lua_setfield(state, debug, guarded.name);
        }
        for (const luaL_Reg& wrapped : {luaL_Reg{"getinfo", get_info}, luaL_Reg{"setlocal", set_local},
                                        luaL_Reg{"upvaluejoin", join_upvalues}}) {
            lua_getfield(state, debug, wrapped.name);
            if (lua_isfunction(state, -1)) {
                lua_pushcclosure(state, wrapped.func, 1);
                lua_setfield(state, debug, wrapped.name);
            } else {
                lua_pop(state, 1);
            }
        }
        remove_field(state, debug, "getregistry");
        remove_field(state, debug, "sethook");
    }
    lua_pop(state, 1);
}

// Of the operating system library only the time and the date stay. The rest would run a command and wait for it
// (`execute`), end the program (`exit`), change or remove files (`remove`, `rename`, `tmpname`), change how the
// whole process reads and writes numbers (`setlocale`) or read its settings (`getenv`). The library's table is cut
// where it stands, so that no way to it, such as `package.loaded.os`, keeps the rest.
void keep_only_time_calls(lua_State* state) {
    constexpr std::string_view kept[] = {"clock", "date", "difftime", "time"};
    lua_getfield(state, LUA_REGISTRYINDEX, "_LOADED");
    lua_getfield(state, -1, "os");
    const int library = lua_gettop(state);
    if (lua_istable(state, library)) {
        lua_pushnil(state);
        while (lua_next(state, library) != 0) {
            lua_pop(state, 1);
            std::size_t length = 0;
            const char* key = lua_type(state, -1) == LUA_TSTRING ? lua_tolstring(state, -1, &length) : "";
            if (std::find(std::begin(kept), std::end(kept), std::string_view(key, length)) == std::end(kept)) {
                // Clearing a field that is there keeps the walk valid.
                lua_pushvalue(state, -1);
                lua_pushnil(state);
                lua_rawset(state, library);
            }
        }
    }
    lua_pop(state, 2);
}

// What would hold a run outside its checks or end the process: all of `os` but the time and date, a read of a
// file, a pipe or the standard input (all of `io`), and the debug library's prompt on the standard input.
void withhold_process_calls(lua_State* state) {
    keep_only_time_calls(state);
    lua_getglobal(state, "debug");
    remove_field(state, lua_gettop(state), "debug");
    lua_pop(state, 1);
    lua_pushnil(state);
    lua_setglobal(state, "io");
    lua_getfield(state, LUA_REGISTRYINDEX, "_LOADED");
    remove_field(state, lua_gettop(state), "io");
    lua_pop(state, 1);
}

// Libraries that wait among those `require` loads on first use: the foreign function interface, whose values take
// finalisers and whose calls reach native code, and the profiler, whose handler runs with the hooks off.
void withhold_library(lua_State* state, const char* name) {
    lua_getglobal(state, "package");
    if (lua_istable(state, -1)) {
        lua_getfield(state, -1, "preload");
        remove_field(state, lua_gettop(state), name);
        lua_pop(state, 1);
    }
    lua_pop(state, 1);
    lua_getfield(state, LUA_REGISTRYINDEX, "_LOADED");
    remove_field(state, lua_gettop(state), name);
    lua_pop(state, 1);
}

}  // namespace

void seal_wrapper(lua_State* state) {
    push_sealed(state, true);
    lua_pushvalue(state, -2);
    lua_pushboolean(state, 1);
    lua_rawset(state, -3);
    lua_pop(state, 1);
}

void withhold_unbounded_code(lua_State* state) {
    lua_pushnil(state);
    lua_setglobal(state, "newproxy");
    hide_file_metatable(state);
    restrict_debug(state);
    // Compiled code passes the checks by; the handlers of the compiler's events run with the hooks off.
    lua_getglobal(state, "jit");
    remove_field(state, lua_gettop(state), "on");
    remove_field(state, lua_gettop(state), "attach");
    lua_pop(state, 1);
    lua_pushnil(state);
    lua_setglobal(state, "ffi");
    for (const char* library : {"ffi", "jit.profile"})
        withhold_library(state, library);
    withhold_process_calls(state);
    load_only_text(state);
    require_only_text(state);
}

}  // namespace qvx::lua
