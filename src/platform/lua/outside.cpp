#include "qvx/lua/outside.h"

#include <cstring>
#include <initializer_list>
#include <lua.hpp>

#include "qvx/lua/state.h"

namespace qvx::lua {
namespace {

// The registry holds the mark under the address of this object.
const char mark_key = 0;

void set_mark(lua_State* state, bool reached) {
    lua_pushlightuserdata(state, const_cast<char*>(&mark_key));
    lua_pushboolean(state, reached ? 1 : 0);
    lua_rawset(state, LUA_REGISTRYINDEX);
}

int mark(lua_State* state) {
    set_mark(state, true);
    return 0;
}

// Run with `mark`, it gives the function that wraps another: the wrapper marks the state and then calls the
// original. The tail call leaves no frame of the wrapper, so an error of the original names it and its
// caller's line as it did.
constexpr char wrapper_maker[] = R"(
    local mark = ...
    return function(original)
        return function(...)
            mark()
            return original(...)
        end
    end
)";

bool is_metamethod(lua_State* state, int key) {
    return lua_type(state, key) == LUA_TSTRING && std::strncmp(lua_tostring(state, key), "__", 2) == 0;
}

// Replaces functions in the table on the top of the stack by their wrappers.
class Watcher {
  public:
    explicit Watcher(lua_State* state) : m_state(state) {
        if (luaL_loadbuffer(state, wrapper_maker, sizeof wrapper_maker - 1, "=outside") != 0) {
            throw Error("lua: error: " + error_text(state, -1));
        }
        lua_pushcfunction(state, mark);
        call(state, 1, 1);
        m_wrap = lua_gettop(state);
    }
    ~Watcher() { lua_remove(m_state, m_wrap); }
    Watcher(const Watcher&) = delete;
    Watcher& operator=(const Watcher&) = delete;

    // The function under `key`, if it is one.
    void field(const char* key) {
        lua_getfield(m_state, -1, key);
        if (lua_isfunction(m_state, -1)) {
            wrap_top();
            lua_setfield(m_state, -2, key);
        } else {
            lua_pop(m_state, 1);
        }
    }

    // Every function but the metamethods.
    void every_function() {
        lua_pushnil(m_state);
        while (lua_next(m_state, -2) != 0) {
            if (lua_isfunction(m_state, -1) && !is_metamethod(m_state, -2)) {
                wrap_top();
                lua_pushvalue(m_state, -2);
                lua_insert(m_state, -2);
                // Setting a key that is there already keeps the traversal valid.
                lua_rawset(m_state, -4);
            } else {
                lua_pop(m_state, 1);
            }
        }
    }

    // Runs `watch` with the table under `key` on the top of the stack, if it is a table.
    template <typename Watch>
    void in_table(const char* key, Watch watch) {
        lua_getfield(m_state, -1, key);
        if (lua_istable(m_state, -1)) {
            watch();
        }
        lua_pop(m_state, 1);
    }

    // The methods of open files, which the standard streams of `io` reach without calling any function of it.
    void file_methods() {
        lua_getfield(m_state, -1, "stdout");
        if (lua_getmetatable(m_state, -1) != 0) {
            in_table("__index", [&] { every_function(); });
            lua_pop(m_state, 1);
        }
        lua_pop(m_state, 1);
    }

  private:
    void wrap_top() {
        lua_pushvalue(m_state, m_wrap);
        lua_insert(m_state, -2);
        call(m_state, 1, 1);
    }

    lua_State* m_state;
    int m_wrap = 0;  ///< stack index of the function that wraps
};

}  // namespace

void watch_outside(lua_State* state) {
    Watcher watch(state);
    lua_pushvalue(state, LUA_GLOBALSINDEX);
    for (const char* key : {"dofile", "loadfile", "load", "loadstring", "require", "print"}) {
        watch.field(key);
    }
    // What outlives the run inside the interpreter: the environments of functions and threads, finalisers, and
    // the settings of the collector.
    for (const char* key : {"setfenv", "newproxy", "collectgarbage"}) {
        watch.field(key);
    }
    watch.in_table("math", [&] {
        watch.field("random");
        watch.field("randomseed");
    });
    watch.in_table("io", [&] {
        watch.file_methods();
        watch.every_function();
    });
    for (const char* key : {"os", "debug"}) {
        watch.in_table(key, [&] { watch.every_function(); });
    }
    // The compiler's settings and the handlers it calls as later scripts load.
    watch.in_table("jit", [&] {
        watch.every_function();
        watch.in_table("opt", [&] { watch.every_function(); });
    });
    watch.in_table("package", [&] {
        watch.field("loadlib");
        watch.field("searchpath");  // it tells whether a file is there
        watch.in_table("loaders", [&] { watch.every_function(); });
        // Here are the libraries, such as the foreign function interface, that are loaded only when required.
        watch.in_table("preload", [&] { watch.every_function(); });
    });
    lua_pop(state, 1);
}

bool reached_outside(lua_State* state) {
    lua_pushlightuserdata(state, const_cast<char*>(&mark_key));
    lua_rawget(state, LUA_REGISTRYINDEX);
    const bool reached = lua_toboolean(state, -1) != 0;
    lua_pop(state, 1);
    return reached;
}

void forget_outside(lua_State* state) {
    set_mark(state, false);
}

}  // namespace qvx::lua
