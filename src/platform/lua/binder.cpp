/*
 * Exposes C++ types and functions to Lua 5.1 scripts. A bound type has one metatable, kept in the
 * registry under the address that serves as its key, created on first use and then filled with
 * entries and links to its bases. Script access to a member searches that metatable and then those
 * of the bases, and to_box_as follows the same links to hand a derived object to C++ as its base.
 * Functions are closures over a list of overloads, chosen from at each call.
 */
#include "qvx/lua/binder.h"

#include <vector>

namespace qvx::lua {

std::string format_number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

namespace {

struct Function {
    std::string name;
    std::vector<Overload> forms;
};

// Only the address matters: it is the registry key of the metatable shared by all Function
// userdata.
const char function_key = 0;

// Runs the destructor only, as the memory belongs to Lua, which frees it after __gc.
int destroy_function(lua_State* state) {
    static_cast<Function*>(lua_touserdata(state, 1))->~Function();
    return 0;
}

int call_function(lua_State* state) {
    const auto* function = static_cast<const Function*>(lua_touserdata(state, lua_upvalueindex(1)));
    return detail::guarded(state, [state, function]() -> int {
        const int count = lua_gettop(state);
        // The first form that accepts the arguments wins, so the order of the forms decides
        // between overlapping ones. A negative arity takes any number of arguments and leaves the
        // choice to matches().
        for (const Overload& candidate : function->forms) {
            if ((candidate.arity < 0 || candidate.arity == count) && candidate.matches(state)) {
                return candidate.call(state);
            }
        }
        throw std::invalid_argument("no matching function for call to '" + function->name + "'");
    });
}

// One __gc serves every bound type, because the function that destroys the box is read from the
// value's own metatable.
int destroy_box(lua_State* state) {
    lua_getmetatable(state, 1);
    lua_getfield(state, -1, "__destroy");
    auto destroy = reinterpret_cast<void (*)(void*)>(lua_touserdata(state, -1));
    destroy(lua_touserdata(state, 1));
    return 0;
}

// Pushes the entry under the key at `key` of the sub-table `table` of the metatable at `metatable`, or of the
// metatables of its bases; returns false (pushing nothing) when there is none.
bool push_entry(lua_State* state, int metatable, const char* table, int key) {
    lua_getfield(state, metatable, table);
    lua_pushvalue(state, key);
    lua_rawget(state, -2);
    lua_remove(state, -2);
    if (!lua_isnil(state, -1)) {
        return true;
    }
    lua_pop(state, 1);
    lua_getfield(state, metatable, "__bases");
    const int bases = lua_gettop(state);
    if (lua_istable(state, bases)) {
        lua_pushnil(state);
        // lua_next follows the table's internal order, so when two bases have an entry of the same
        // name, neither has a fixed precedence.
        while (lua_next(state, bases) != 0) {
            lua_pop(state, 1);  // the cast; the base's key stays for lua_next
            lua_pushvalue(state, -1);
            lua_rawget(state, LUA_REGISTRYINDEX);
            // add_base records a base by key without creating its metatable, so the registry may
            // hold nil here; such a base is skipped.
            if (lua_istable(state, -1) && push_entry(state, lua_gettop(state), table, key)) {
                // The entry takes the slot of __bases and the rest is cut off, so exactly one
                // value is left above the caller's stack.
                lua_replace(state, bases);
                lua_settop(state, bases);
                return true;
            }
            lua_pop(state, 1);
        }
    }
    lua_settop(state, bases - 1);
    return false;
}

// The casts from the type of the metatable at `metatable` to the type under `key`, nearest first; false when
// that type is not among its bases.
bool find_casts(lua_State* state, int metatable, const void* key, std::vector<detail::Upcast>& casts) {
    lua_getfield(state, metatable, "__bases");
    if (lua_isnil(state, -1)) {
        lua_pop(state, 1);
        return false;
    }
    const int bases = lua_gettop(state);
    lua_pushnil(state);
    while (lua_next(state, bases) != 0) {
        // The cast is added before its branch is searched and taken back below if the branch
        // fails. For C derived from B derived from A, a search from C for A leaves {C to B, B to
        // A}.
        casts.push_back(reinterpret_cast<detail::Upcast>(lua_touserdata(state, -1)));
        lua_pop(state, 1);
        if (lua_touserdata(state, -1) == key) {
            lua_pop(state, 2);
            return true;
        }
        lua_pushvalue(state, -1);
        lua_rawget(state, LUA_REGISTRYINDEX);
        const bool found = lua_istable(state, -1) && find_casts(state, lua_gettop(state), key, casts);
        lua_pop(state, 1);
        if (found) {
            lua_pop(state, 2);
            return true;
        }
        casts.pop_back();
    }
    lua_pop(state, 1);
    return false;
}

int index_value(lua_State* state) {
    lua_getmetatable(state, 1);
    const int metatable = lua_gettop(state);
    // lua_type rather than lua_isstring, which also accepts numbers: v[1] must reach the indexer,
    // not the named members.
    if (lua_type(state, 2) == LUA_TSTRING) {
        // Methods of the type and all its bases are searched before any getter, so a base's method
        // hides a derived type's getter of the same name.
        if (push_entry(state, metatable, "__methods", 2)) {
            return 1;
        }
        if (push_entry(state, metatable, "__getters", 2)) {
            lua_pushvalue(state, 1);
            lua_call(state, 1, 1);
            return 1;
        }
        lua_pushnil(state);
        return 1;
    }
    // Read from this metatable alone: unlike named members, an indexer is not looked up in the
    // bases.
    lua_getfield(state, metatable, "__indexer");
    if (lua_isnil(state, -1)) {
        return 1;
    }
    lua_pushvalue(state, 1);
    lua_pushvalue(state, 2);
    lua_call(state, 2, 1);
    return 1;
}

int assign_value(lua_State* state) {
    lua_getmetatable(state, 1);
    const int metatable = lua_gettop(state);
    if (lua_type(state, 2) == LUA_TSTRING) {
        if (!push_entry(state, metatable, "__setters", 2)) {
            // The second search only picks the message: a name with a getter but no setter is read
            // only.
            return luaL_error(state,
                              push_entry(state, metatable, "__getters", 2) ? "member '%s' is read only"
                                                                            : "no member named '%s'",
                              lua_tostring(state, 2));
        }
        lua_pushvalue(state, 1);
        lua_pushvalue(state, 3);
        lua_call(state, 2, 0);
        return 0;
    }
    lua_getfield(state, metatable, "__newindexer");
    if (lua_isnil(state, -1)) {
        return luaL_error(state, "this value has no indexed elements");
    }
    lua_pushvalue(state, 1);
    lua_pushvalue(state, 2);
    lua_pushvalue(state, 3);
    lua_call(state, 3, 0);
    return 0;
}

}  // namespace

namespace detail {

// Leaves the metatable on the stack, creating it if the key is new. `destroy` is used only on
// creation; later calls for the same key ignore it.
void push_metatable(lua_State* state, const void* key, void (*destroy)(void*)) {
    lua_pushlightuserdata(state, const_cast<void*>(key));
    lua_rawget(state, LUA_REGISTRYINDEX);
    if (!lua_isnil(state, -1)) {
        return;
    }
    lua_pop(state, 1);
    lua_newtable(state);
    lua_pushlightuserdata(state, reinterpret_cast<void*>(destroy));
    lua_setfield(state, -2, "__destroy");
    lua_pushcfunction(state, &qvx::lua::destroy_box);
    lua_setfield(state, -2, "__gc");
    lua_pushcfunction(state, &index_value);
    lua_setfield(state, -2, "__index");
    lua_pushcfunction(state, &assign_value);
    lua_setfield(state, -2, "__newindex");
    for (const char* table : {"__methods", "__getters", "__setters"}) {
        lua_newtable(state);
        lua_setfield(state, -2, table);
    }
    // Scripts see "userdata" for getmetatable, not the dispatch tables.
    lua_pushboolean(state, 0);
    lua_setfield(state, -2, "__metatable");
    lua_pushlightuserdata(state, const_cast<void*>(key));
    lua_pushvalue(state, -2);
    lua_rawset(state, LUA_REGISTRYINDEX);
}

// Matches the exact type only, by comparing the value's metatable with the one registered under
// `key`. Gives null for anything else, including userdata of other libraries. The box lies in
// Lua's memory, so the pointer is good only while Lua keeps the value.
Box* to_box(lua_State* state, int index, const void* key) {
    void* memory = lua_touserdata(state, index);
    if (memory == nullptr || !lua_getmetatable(state, index)) {
        return nullptr;
    }
    lua_pushlightuserdata(state, const_cast<void*>(key));
    lua_rawget(state, LUA_REGISTRYINDEX);
    const bool same = lua_rawequal(state, -1, -2) != 0;
    lua_pop(state, 2);
    return same ? static_cast<Box*>(memory) : nullptr;
}

std::optional<Box> to_box_as(lua_State* state, int index, const void* key) {
    if (Box* box = to_box(state, index, key)) {
        return *box;
    }
    if (lua_touserdata(state, index) == nullptr || !lua_getmetatable(state, index)) {
        return std::nullopt;
    }
    std::vector<Upcast> casts;
    const bool found = find_casts(state, lua_gettop(state), key, casts);
    // The metatable must go before `index` is used again, as a negative index counts from the top
    // of the stack.
    lua_pop(state, 1);
    if (!found) {
        return std::nullopt;
    }
    const Box& box = *static_cast<Box*>(lua_touserdata(state, index));
    // The new box shares the root and copies `held`. Its locate first finds the object as the
    // original box does, then applies the casts in order, from the nearest base outwards, each
    // taking the address the previous one returned.
    return Box{box.root,
               [locate = box.locate, casts = std::move(casts)](void* root) {
                   void* object = locate ? locate(root) : root;
                   for (const Upcast cast : casts) {
                       object = cast(object);
                   }
                   return object;
               },
               box.held};
}

// May be called once for each base; the same base again replaces its cast. The stack is left as it
// was.
void add_base(lua_State* state, const void* key, void (*destroy)(void*), const void* base_key, Upcast cast) {
    push_metatable(state, key, destroy);
    lua_getfield(state, -1, "__bases");
    if (lua_isnil(state, -1)) {
        lua_pop(state, 1);
        lua_newtable(state);
        lua_pushvalue(state, -1);
        lua_setfield(state, -3, "__bases");
    }
    lua_pushlightuserdata(state, const_cast<void*>(base_key));
    lua_pushlightuserdata(state, reinterpret_cast<void*>(cast));
    lua_rawset(state, -3);
    lua_pop(state, 2);
}

// Puts the bound function in place of the first argument, which must be present. With the stack t,
// 1, 2 and the function f, it becomes f, 1, 2; the call consumes all three, so whatever remains is
// the results.
int call_without_first(lua_State* state) {
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_replace(state, 1);
    lua_call(state, lua_gettop(state) - 1, LUA_MULTRET);
    return lua_gettop(state);
}

// Takes the value to store from the top of the stack and removes it. A null `table` stores it in
// the metatable itself, where index_value and assign_value look for the indexers.
void add_to_metatable(lua_State* state, const void* key, void (*destroy)(void*), const char* table, const char* name) {
    push_metatable(state, key, destroy);
    if (table != nullptr) {
        lua_getfield(state, -1, table);
        lua_remove(state, -2);
    }
    lua_pushvalue(state, -2);
    lua_setfield(state, -2, name);
    lua_pop(state, 2);
}

}  // namespace detail

void push_function(lua_State* state, std::string name, std::vector<Overload> forms) {
    void* memory = lua_newuserdata(state, sizeof(Function));
    // Built in place in Lua's memory, so that the collector decides its lifetime.
    new (memory) Function{std::move(name), std::move(forms)};
    lua_pushlightuserdata(state, const_cast<char*>(&function_key));
    lua_rawget(state, LUA_REGISTRYINDEX);
    if (lua_isnil(state, -1)) {
        lua_pop(state, 1);
        lua_newtable(state);
        lua_pushcfunction(state, &destroy_function);
        lua_setfield(state, -2, "__gc");
        lua_pushboolean(state, 0);
        lua_setfield(state, -2, "__metatable");
        lua_pushlightuserdata(state, const_cast<char*>(&function_key));
        lua_pushvalue(state, -2);
        lua_rawset(state, LUA_REGISTRYINDEX);
    }
    // Set only once the Function is constructed, since from here on the collector will run
    // destroy_function on it.
    lua_setmetatable(state, -2);
    // The closure takes the userdata as its upvalue, which keeps the overloads alive as long as
    // scripts can call it.
    lua_pushcclosure(state, &call_function, 1);
}

// Makes a fresh table the global `name`, replacing whatever that global held, and keeps a registry
// reference so that push() finds it even if a script reassigns the global.
Namespace::Namespace(lua_State* state, const char* name) : m_state(state), m_name(name) {
    lua_newtable(state);
    lua_pushvalue(state, -1);
    lua_setglobal(state, name);
    m_reference = luaL_ref(state, LUA_REGISTRYINDEX);
}

Namespace::Namespace(lua_State* state) : m_state(state) {
    // Here the namespace is the globals table itself, so what is added to it becomes global.
    lua_pushvalue(state, LUA_GLOBALSINDEX);
    m_reference = luaL_ref(state, LUA_REGISTRYINDEX);
}

Namespace::~Namespace() {
    // Gives up the reference only; a named table lives on as a global. The Lua state must still be
    // open.
    luaL_unref(m_state, LUA_REGISTRYINDEX, m_reference);
}

void Namespace::push() const {
    lua_rawgeti(m_state, LUA_REGISTRYINDEX, m_reference);
}

}  // namespace qvx::lua
