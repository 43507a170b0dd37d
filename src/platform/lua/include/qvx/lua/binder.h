#pragma once
// Binding C++ values and functions into Lua.
//
// A bound type T has one metatable per Lua state, whatever table its constructors are published in, so two
// tables (say `geo.Point2d` and `vg.Point`) can offer the same type with different constructors. A Lua value
// of T either owns its object, or refers to an object that lives elsewhere: a member or list element of
// another value (it then keeps that owner alive and finds the object again by member and index at every use,
// so it never dangles), or an object that C++ lends to the state.
//
// Functions take a list of forms; a call takes the first form whose argument count and types fit, and raises
// "no matching function for call to '<name>'", after the calling script's "file:line: ", when none does. A C++
// exception thrown by a form becomes a Lua error carrying its message. Argument conversions:
//   double, float       a Lua number
//   std::int32_t        a Lua number, rounded to the nearest integer, halves away from zero
//   Whole               a Lua number with an integral value
//   Loose               anything; a number, else 0 (a missing argument too, in forms made by `loose`)
//   bool, std::string   a Lua boolean, a Lua string
//   T, T&, const T&     a Lua value of the bound type T
//   StackIndex          any Lua value, given as its stack index
// Results: nothing, numbers, booleans, strings, bound values (Lua gets its own copy), std::optional (nil when
// empty) and std::tuple (several results).
//
// What an owned value holds in C++ memory counts against the state's memory limit while it lives (HeldMemory),
// and so does what the list operations, the setters and the forms made by `counting` and `appending` add to it;
// what they add to a lent object counts for the current run. The count is an estimate: an object's size and
// its lists' capacities, and the texts it keeps, as extra_bytes() gives them.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <lua.hpp>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "qvx/lua/held_memory.h"

namespace qvx::lua {

/// A Lua number that must hold a whole value.
struct Whole {
    std::int32_t value = 0;
};
/// A Lua number, or 0 for anything else.
struct Loose {
    double value = 0;
};
/// Any Lua value, by its position on the stack.
struct StackIndex {
    int index = 0;
};

/// `value` written with "%g": at most six significant digits, no trailing zeros.
std::string format_number(double value);

namespace detail {

/// What the userdata of a bound value holds.
struct Box {
    std::shared_ptr<void> root;
    std::function<void*(void*)> locate;  ///< from the root to the object; empty when the root is the object
    HeldMemory* held = nullptr;          ///< what an owned root holds; none for a lent object
    void* get() const { return locate ? locate(root.get()) : root.get(); }
};

/// An owned root: the object with what it holds.
template <class T>
struct Owned {
    template <class V>
    Owned(lua_State* state, V&& value) : held(state), object(std::forward<V>(value)) {}
    HeldMemory held;
    T object;
};

template <class T>
struct TypeKey {
    static inline const char key = 0;
};
template <class T>
const void* type_key() {
    return &TypeKey<std::remove_cv_t<T>>::key;
}

template <class T>
struct IsVector : std::false_type {};
template <class E>
struct IsVector<std::vector<E>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class E>
struct IsOptional<std::optional<E>> : std::true_type {};
template <class T>
struct IsTuple : std::false_type {};
template <class... E>
struct IsTuple<std::tuple<E...>> : std::true_type {};

}  // namespace detail

/// The C++ memory that `value` holds beyond its own size, as counted against a script's memory: the capacity of
/// a list or of a text too long to be kept in place, and what their elements hold. A type of its own can add
/// what it holds with a function `held_extra(const T&)` declared beside it; other types hold nothing more.
template <class T>
std::size_t extra_bytes(const T& value);

/// What `list` holds for its capacity, and for its elements from `first` to before `last`: what a list grows
/// by when elements are added or changed there.
template <class E>
std::size_t held_by(const std::vector<E>& list, std::size_t first, std::size_t last) {
    std::size_t bytes = list.capacity() * sizeof(E);
    for (std::size_t i = first; i < last; ++i) {
        bytes += extra_bytes(list[i]);
    }
    return bytes;
}

template <class T>
std::size_t extra_bytes(const T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        constexpr std::size_t kept_in_place = 15;
        return value.capacity() > kept_in_place ? value.capacity() + 1 : 0;
    } else if constexpr (detail::IsVector<T>::value) {
        return held_by(value, 0, value.size());
    } else if constexpr (detail::IsOptional<T>::value) {
        return value ? extra_bytes(*value) : 0;
    } else if constexpr (requires { std::variant_size<T>::value; }) {
        return std::visit([](const auto& alternative) { return extra_bytes(alternative); }, value);
    } else if constexpr (requires { held_extra(value); }) {
        return held_extra(value);
    } else {
        return 0;
    }
}

namespace detail {

/// A type that Lua sees as a userdata of its own (an optional too, when bound as a member; as a result an
/// optional is its value or nil).
template <class T>
concept Bound = std::is_class_v<T> && !std::is_same_v<T, std::string> && !std::is_same_v<T, Whole> &&
                !std::is_same_v<T, Loose> && !std::is_same_v<T, StackIndex> && !IsTuple<T>::value;

/// Runs `body`, turning a C++ exception into a Lua error with its message after the place of the call in the
/// script, as Lua's own errors give it ("<chunk>:12: line end must be finite"), and MemoryExhausted into the
/// memory error of the run (raise_memory_exhausted()).
template <class Body>
int guarded(lua_State* state, Body&& body) {
    std::string message;
    bool exhausted = false;
    try {
        return body();
    } catch (const MemoryExhausted&) {
        exhausted = true;
    } catch (const std::exception& error) {
        message = error.what();
    }
    if (exhausted) {
        raise_memory_exhausted(state);
    }
    luaL_where(state, 1);
    lua_pushlstring(state, message.data(), message.size());
    message = std::string();
    lua_concat(state, 2);
    return lua_error(state);
}

/// Pushes the metatable of T, creating it (empty but for the dispatch entries) on first use.
void push_metatable(lua_State* state, const void* key, void (*destroy)(void*));
/// The box at `index` when its metatable is the one under `key`, else nullptr.
Box* to_box(lua_State* state, int index, const void* key);

/// Turns a pointer to a derived object into a pointer to one of its bases.
using Upcast = void* (*)(void*);
/// The box at `index` as a box of the type under `key`: the box itself for that type, a box that casts to it
/// for a type derived from it (through `Class::base`), else nothing.
std::optional<Box> to_box_as(lua_State* state, int index, const void* key);
/// Records in the metatable under `key` that its type derives from the type under `base_key`.
void add_base(lua_State* state, const void* key, void (*destroy)(void*), const void* base_key, Upcast cast);

template <class T>
void destroy_box(void* box) {
    static_cast<Box*>(box)->~Box();
}

template <class T>
void push_metatable(lua_State* state) {
    push_metatable(state, type_key<T>(), &destroy_box<T>);
}

template <class T>
void ensure_list_type(lua_State* state);

/// Pushes a new Lua value for the object that `box` locates.
template <class T>
void push_box(lua_State* state, Box box) {
    if constexpr (IsVector<T>::value) {
        ensure_list_type<typename T::value_type>(state);
    }
    void* memory = lua_newuserdata(state, sizeof(Box));
    new (memory) Box(std::move(box));
    push_metatable<T>(state);
    lua_setmetatable(state, -2);
}

/// A box that owns `value`, with what it holds counted; throws MemoryExhausted where the limit has no room.
template <class T, class V>
Box owned_box(lua_State* state, V&& value) {
    auto owned = std::make_shared<Owned<T>>(state, std::forward<V>(value));
    // The shared block and its count come with the object.
    constexpr std::size_t block_bytes = sizeof(Owned<T>) + 2 * sizeof(void*);
    owned->held.grow(state, block_bytes + extra_bytes(owned->object));
    HeldMemory* held = &owned->held;
    T* object = &owned->object;
    return Box{std::shared_ptr<void>(std::move(owned), object), {}, held};
}

/// Counts the change of what an object that `owner` locates holds, from `before` bytes to `after`: on its root,
/// or for the run where it is lent.
inline void count_change(lua_State* state, const Box& owner, std::size_t before, std::size_t after) {
    if (owner.held != nullptr) {
        owner.held->change(state, before, after);
    } else if (after > before) {
        hold_for_run(state, after - before);
    }
}

/// The object at `index` as a T: a value of T or of a type derived from it.
template <class T>
T* to_object(lua_State* state, int index) {
    if (Box* box = to_box(state, index, type_key<T>())) {
        return static_cast<T*>(box->get());
    }
    const std::optional<Box> box = to_box_as(state, index, type_key<T>());
    return box ? static_cast<T*>(box->get()) : nullptr;
}

inline std::int32_t rounded_integer(double value) {
    const double rounded = std::round(value);
    if (!(rounded >= std::numeric_limits<std::int32_t>::min() && rounded <= std::numeric_limits<std::int32_t>::max())) {
        throw std::out_of_range("integer argument out of range");
    }
    return static_cast<std::int32_t>(rounded);
}

template <class T, class = void>
struct Arg;

template <class T>
requires std::is_floating_point_v<T>
struct Arg<T> {
    static bool check(lua_State* s, int i) { return lua_type(s, i) == LUA_TNUMBER; }
    static T get(lua_State* s, int i) { return static_cast<T>(lua_tonumber(s, i)); }
};
template <>
struct Arg<std::int32_t> {
    static bool check(lua_State* s, int i) { return lua_type(s, i) == LUA_TNUMBER; }
    static std::int32_t get(lua_State* s, int i) { return rounded_integer(lua_tonumber(s, i)); }
};
template <>
struct Arg<Whole> {
    static bool check(lua_State* s, int i) {
        if (lua_type(s, i) != LUA_TNUMBER) {
            return false;
        }
        const double value = lua_tonumber(s, i);
        return std::floor(value) == value && std::abs(value) <= std::numeric_limits<std::int32_t>::max();
    }
    static Whole get(lua_State* s, int i) { return {static_cast<std::int32_t>(lua_tonumber(s, i))}; }
};
template <>
struct Arg<Loose> {
    static bool check(lua_State*, int) { return true; }
    static Loose get(lua_State* s, int i) { return {lua_type(s, i) == LUA_TNUMBER ? lua_tonumber(s, i) : 0.0}; }
};
template <>
struct Arg<StackIndex> {
    static bool check(lua_State*, int) { return true; }
    static StackIndex get(lua_State*, int i) { return {i}; }
};
template <>
struct Arg<bool> {
    static bool check(lua_State* s, int i) { return lua_type(s, i) == LUA_TBOOLEAN; }
    static bool get(lua_State* s, int i) { return lua_toboolean(s, i) != 0; }
};
template <>
struct Arg<std::string> {
    static bool check(lua_State* s, int i) { return lua_type(s, i) == LUA_TSTRING; }
    static std::string get(lua_State* s, int i) {
        std::size_t size = 0;
        const char* text = lua_tolstring(s, i, &size);
        return {text, size};
    }
};
template <Bound T>
struct Arg<T&> {
    static bool check(lua_State* s, int i) { return to_object<std::remove_cv_t<T>>(s, i) != nullptr; }
    static T& get(lua_State* s, int i) { return *to_object<std::remove_cv_t<T>>(s, i); }
};
template <Bound T>
struct Arg<T> {
    static bool check(lua_State* s, int i) { return Arg<T&>::check(s, i); }
    static T get(lua_State* s, int i) { return Arg<T&>::get(s, i); }
};
template <class T>
struct Arg<const T&> : Arg<T> {};
// A bound value by constant reference is the object itself, not a copy: a derived object keeps its type.
template <Bound T>
struct Arg<const T&> {
    static bool check(lua_State* s, int i) { return Arg<T&>::check(s, i); }
    static const T& get(lua_State* s, int i) { return *to_object<T>(s, i); }
};

template <class T>
void push(lua_State* state, T&& value) {
    using V = std::decay_t<T>;
    if constexpr (std::is_same_v<V, bool>) {
        lua_pushboolean(state, value ? 1 : 0);
    } else if constexpr (std::is_arithmetic_v<V>) {
        lua_pushnumber(state, static_cast<lua_Number>(value));
    } else if constexpr (std::is_same_v<V, std::string>) {
        lua_pushlstring(state, value.data(), value.size());
    } else if constexpr (std::is_same_v<V, const char*>) {
        lua_pushstring(state, value);
    } else if constexpr (IsOptional<V>::value) {
        if (value) {
            push(state, *std::forward<T>(value));
        } else {
            lua_pushnil(state);
        }
    } else {
        static_assert(Bound<V>, "no conversion to Lua for this type");
        push_box<V>(state, owned_box<V>(state, std::forward<T>(value)));
    }
}

/// Pushes the results of a call; returns how many.
template <class R>
int push_results(lua_State* state, R&& result) {
    if constexpr (IsTuple<std::decay_t<R>>::value) {
        std::apply([state](auto&&... item) { (push(state, std::forward<decltype(item)>(item)), ...); },
                   std::forward<R>(result));
        return static_cast<int>(std::tuple_size_v<std::decay_t<R>>);
    } else {
        push(state, std::forward<R>(result));
        return 1;
    }
}

template <class F>
struct Signature : Signature<decltype(&F::operator())> {};
template <class R, class... A>
struct Signature<R (*)(A...)> {
    using result = R;
    using args = std::tuple<A...>;
};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...) const> : Signature<R (*)(A...)> {};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...)> : Signature<R (*)(A...)> {};

}  // namespace detail

/// One form of a function: it fits a call when `arity` (or any count, when negative) and `matches` agree.
struct Overload {
    int arity = -1;
    std::function<bool(lua_State*)> matches;
    std::function<int(lua_State*)> call;
};

namespace detail {

template <class R, class F, class... A, std::size_t... I>
Overload make_overload(F f, std::tuple<A...>*, std::index_sequence<I...>) {
    Overload form;
    form.arity = static_cast<int>(sizeof...(A));
    form.matches = []([[maybe_unused]] lua_State* s) { return (Arg<A>::check(s, static_cast<int>(I) + 1) && ...); };
    form.call = [f = std::move(f)]([[maybe_unused]] lua_State* s) -> int {
        if constexpr (std::is_void_v<R>) {
            f(Arg<A>::get(s, static_cast<int>(I) + 1)...);
            return 0;
        } else {
            return push_results(s, f(Arg<A>::get(s, static_cast<int>(I) + 1)...));
        }
    };
    return form;
}

}  // namespace detail

/// The form of a callable, deduced from its parameters.
template <class F>
Overload form(F f) {
    using S = detail::Signature<std::decay_t<F>>;
    using Args = typename S::args;
    return detail::make_overload<typename S::result>(std::move(f), static_cast<Args*>(nullptr),
                                                     std::make_index_sequence<std::tuple_size_v<Args>>());
}

/// A form that takes any number of arguments: absent ones read as nil (0 for Loose).
template <class F>
Overload loose(F f) {
    Overload result = form(std::move(f));
    result.arity = -1;
    return result;
}

/// A form with its own stack handling: `call` gets the state and returns the number of results.
inline Overload raw(std::function<int(lua_State*)> call, int arity = -1) {
    return {arity, [](lua_State*) { return true; }, std::move(call)};
}

namespace detail {
inline Overload as_overload(Overload o) {
    return o;
}
template <class F>
requires(!std::is_same_v<std::decay_t<F>, Overload>) Overload as_overload(F f) {
    return form(std::move(f));
}
}  // namespace detail

namespace detail {

/// Runs `call`, counting on `owner` what it appends to the list that `list()` gives: the growth of its capacity
/// and what the new elements hold.
template <class ListOf>
int count_appended(lua_State* s, const Box& owner, const ListOf& list, const std::function<int(lua_State*)>& call) {
    const std::size_t size = list().size();
    const std::size_t before = held_by(list(), 0, 0);
    const int results = call(s);
    const auto& after = list();
    count_change(s, owner, before, held_by(after, std::min(size, after.size()), after.size()));
    return results;
}

}  // namespace detail

/// `form`, counting what its call changes in what the object it is called on (a T, its first argument) holds, by
/// `measure(const T&)` before and after the call. `measure` should take no longer than the call does: for a call
/// that adds one element, a list's capacity times its element's size, say.
template <class T, class F, class Measure>
Overload counting(F form, Measure measure) {
    Overload result = detail::as_overload(std::move(form));
    result.call = [call = std::move(result.call), measure](lua_State* s) {
        const std::optional<detail::Box> owner = detail::to_box_as(s, 1, detail::type_key<T>());
        if (!owner) {
            return call(s);
        }
        const std::size_t before = measure(*static_cast<const T*>(owner->get()));
        const int results = call(s);
        detail::count_change(s, *owner, before, measure(*static_cast<const T*>(owner->get())));
        return results;
    };
    return result;
}

/// `form`, counting what its call appends to the list `list_of(const T&)` of the object it is called on (a T, its
/// first argument).
template <class T, class F, class ListOf>
Overload appending(F form, ListOf list_of) {
    Overload result = detail::as_overload(std::move(form));
    result.call = [call = std::move(result.call), list_of](lua_State* s) {
        const std::optional<detail::Box> owner = detail::to_box_as(s, 1, detail::type_key<T>());
        if (!owner) {
            return call(s);
        }
        return detail::count_appended(
            s, *owner, [&]() -> const auto& { return list_of(*static_cast<const T*>(owner->get())); }, call);
    };
    return result;
}

/// `form`, counting for the current run what its call appends to the list that `list()` gives: for a function
/// that records into an object of its caller's.
template <class F, class ListOf>
Overload appending_for_run(F form, ListOf list) {
    Overload result = detail::as_overload(std::move(form));
    result.call = [call = std::move(result.call), list](lua_State* s) {
        return detail::count_appended(
            s, detail::Box{}, [&]() -> const auto& { return list(); }, call);
    };
    return result;
}

/// Pushes a Lua function named `name` (for error texts) with the given forms.
void push_function(lua_State* state, std::string name, std::vector<Overload> forms);

template <class... F>
void push_function(lua_State* state, std::string name, F... forms) {
    push_function(state, std::move(name), std::vector<Overload>{detail::as_overload(std::move(forms))...});
}

/// Sets global `name` to a function of the given forms.
template <class... F>
void set_function(lua_State* state, const char* name, F... forms) {
    push_function(state, name, std::move(forms)...);
    lua_setglobal(state, name);
}

/// Pushes a Lua value that refers to `object`, which the caller keeps alive while the state may use it.
template <class T>
void push_reference(lua_State* state, T& object) {
    detail::push_box<T>(state, detail::Box{std::shared_ptr<void>(&object, [](void*) {}), {}});
}

/// Pushes an owned copy of `value`, also of a bound optional (which as a result would be its value or nil).
template <detail::Bound T>
void push_value(lua_State* state, T value) {
    detail::push_box<T>(state, detail::owned_box<T>(state, std::move(value)));
}

/// The object of the bound type T at `index`, or nullptr.
template <class T>
T* to_object(lua_State* state, int index) {
    return detail::to_object<T>(state, index);
}

/// A table of bound types and functions, as a global or as a field of another table. Holds the table in
/// the registry while it lives.
class Namespace {
  public:
    /// Creates a new global table `name`, replacing any global of that name.
    Namespace(lua_State* state, const char* name);
    /// The global table itself: its classes and functions are globals (`Point3d(1, 2)`, `angle.degrees(90)`).
    explicit Namespace(lua_State* state);
    ~Namespace();
    Namespace(const Namespace&) = delete;
    Namespace& operator=(const Namespace&) = delete;

    lua_State* state() const { return m_state; }
    /// Pushes the table.
    void push() const;

    template <class... F>
    Namespace& function(const char* name, F... forms) {
        push();
        push_function(m_state, qualified(name), std::move(forms)...);
        lua_setfield(m_state, -2, name);
        lua_pop(m_state, 1);
        return *this;
    }

    const std::string& name() const { return m_name; }
    /// `name` qualified by this table's name, for error texts: "t.f", or "f" in the global table.
    std::string qualified(const char* name) const { return m_name.empty() ? name : m_name + "." + name; }

  private:
    lua_State* m_state;
    int m_reference;
    std::string m_name;
};

namespace detail {
/// Calls its upvalue with the arguments after the first: the `__call` of a class table.
int call_without_first(lua_State* state);

/// Adds the value on top of the stack (popped) to T's metatable under `name`: into its sub-table `table`
/// ("__methods", "__getters", "__setters"), or into the metatable itself when `table` is null.
void add_to_metatable(lua_State* state, const void* key, void (*destroy)(void*), const char* table, const char* name);
}  // namespace detail

/// Publishes the bound type T as `name` in a namespace and adds members to T's metatable. Members added
/// through any table reach every value of T.
template <class T>
class Class {
  public:
    /// Adds members to T without publishing a table: for values that reach Lua only as results.
    Class(lua_State* state, const char* name) : m_state(state), m_name(name) {
        detail::push_metatable<T>(m_state);
        lua_pop(m_state, 1);
        lua_newtable(m_state);
        m_table = luaL_ref(m_state, LUA_REGISTRYINDEX);
    }

    Class(Namespace& space, const char* name) : m_state(space.state()) {
        detail::push_metatable<T>(m_state);
        lua_pop(m_state, 1);
        space.push();
        lua_newtable(m_state);
        lua_pushvalue(m_state, -1);
        lua_setfield(m_state, -3, name);
        m_table = luaL_ref(m_state, LUA_REGISTRYINDEX);
        lua_pop(m_state, 1);
        m_name = space.qualified(name);
    }
    ~Class() { luaL_unref(m_state, LUA_REGISTRYINDEX, m_table); }
    Class(const Class&) = delete;
    Class& operator=(const Class&) = delete;

    /// `new` in the class table.
    template <class... F>
    Class& constructor(F... forms) {
        return function("new", std::move(forms)...);
    }

    /// Makes the class table callable as a constructor, `Name(...)`, with these forms.
    template <class... F>
    Class& call_constructor(F... forms) {
        lua_rawgeti(m_state, LUA_REGISTRYINDEX, m_table);
        lua_newtable(m_state);
        push_function(m_state, m_name, std::move(forms)...);
        lua_pushcclosure(m_state, &detail::call_without_first, 1);
        lua_setfield(m_state, -2, "__call");
        lua_setmetatable(m_state, -2);
        lua_pop(m_state, 1);
        return *this;
    }

    /// A function in the class table, called with the dot.
    template <class... F>
    Class& function(const char* name, F... forms) {
        lua_rawgeti(m_state, LUA_REGISTRYINDEX, m_table);
        push_function(m_state, m_name + "." + name, std::move(forms)...);
        lua_setfield(m_state, -2, name);
        lua_pop(m_state, 1);
        return *this;
    }

    /// Lets a T stand where a B is asked for (B& and const B& arguments) and gives it B's methods and
    /// properties, those added later too. T's own members of the same name come first.
    template <class B>
    requires std::is_base_of_v<B, T> Class& base() {
        detail::add_base(m_state, detail::type_key<T>(), &detail::destroy_box<T>, detail::type_key<B>(),
                         [](void* derived) -> void* { return static_cast<B*>(static_cast<T*>(derived)); });
        return *this;
    }

    /// `is(value)` in the class table and on the values: whether the (last) argument is a T.
    Class& is() {
        auto test = raw([](lua_State* s) {
            lua_pushboolean(s, lua_gettop(s) > 0 && detail::to_object<T>(s, lua_gettop(s)) != nullptr);
            return 1;
        });
        function("is", test);
        return method("is", test);
    }

    /// A method, called with the colon; every form takes the value (T& or const T&) first.
    template <class... F>
    Class& method(const char* name, F... forms) {
        push_function(m_state, m_name + ":" + name, std::move(forms)...);
        add("__methods", name);
        return *this;
    }

    /// A data member, read and written by name. A member of a bound type (or a list of them) reads as a
    /// reference to the member in place.
    template <class M>
    Class& property(const char* name, M T::*member) {
        push_function(m_state, m_name + "." + name, raw([member](lua_State* s) {
                          const std::optional<detail::Box> owner = detail::to_box_as(s, 1, detail::type_key<T>());
                          push_member(s, *owner, member);
                          return 1;
                      }));
        add("__getters", name);
        if constexpr (std::is_arithmetic_v<M> || std::is_same_v<M, std::string> || detail::Bound<M>) {
            if constexpr (std::is_arithmetic_v<M>) {
                push_function(m_state, m_name + "." + name,
                              [member](T& self, const M& value) { self.*member = value; });
                add("__setters", name);
            } else if constexpr (!detail::IsVector<M>::value) {
                push_function(m_state, m_name + "." + name,
                              counting<T>([member](T& self, const M& value) { self.*member = value; },
                                          [member](const T& self) { return extra_bytes(self.*member); }));
                add("__setters", name);
            }
        }
        return *this;
    }

    /// A member read through `getter(const T&)`; writing it raises an error.
    template <class G>
    Class& readonly(const char* name, G getter) {
        push_function(m_state, m_name + "." + name, [getter](const T& self) { return getter(self); });
        add("__getters", name);
        return *this;
    }

    /// A member read through `getter(const T&)` and written through `setter(T&, value)`.
    template <class G, class S>
    Class& property(const char* name, G getter, S setter) {
        readonly(name, std::move(getter));
        return this->setter(name, std::move(setter));
    }

    /// Writing member `name` calls these forms, each taking the value (T&) and the assigned value: gives a
    /// member that is read otherwise, such as a list read in place, a way to be written.
    template <class... F>
    Class& setter(const char* name, F... forms) {
        push_function(m_state, m_name + "." + name, std::move(forms)...);
        add("__setters", name);
        return *this;
    }

    /// Writing list member `name` copies the list assigned; reading it still gives the member in place.
    template <class E>
    Class& whole_list(const char* name, std::vector<E> T::*member) {
        return setter(name, counting<T>([member](T& self, const std::vector<E>& list) { self.*member = list; },
                                        [member](const T& self) { return extra_bytes(self.*member); }));
    }

    /// A metamethod such as "__add", "__mul", "__len" or "__tostring". Lua passes the operand of "__len" and
    /// "__unm" twice, so their forms are best made with `loose`.
    template <class... F>
    Class& meta(const char* event, F... forms) {
        detail::push_metatable<T>(m_state);
        push_function(m_state, m_name + " " + event, std::move(forms)...);
        lua_setfield(m_state, -2, event);
        lua_pop(m_state, 1);
        return *this;
    }

    /// `==` compares the objects with T's operator== (an object always equals itself).
    Class& value_equality() {
        return meta("__eq", [](const T& a, const T& b) { return &a == &b || a == b; });
    }
    /// `==` holds only for two Lua values of the same object.
    Class& identity_equality() {
        return meta("__eq", [](const T& a, const T& b) { return &a == &b; });
    }

  private:
    template <class M>
    static void push_member(lua_State* s, const detail::Box& owner, M T::*member) {
        const T& self = *static_cast<const T*>(owner.get());
        if constexpr (detail::Bound<M>) {
            detail::push_box<M>(s, detail::Box{owner.root,
                                               [locate = owner.locate, member](void* root) -> void* {
                                                   T* object = static_cast<T*>(locate ? locate(root) : root);
                                                   return &(object->*member);
                                               },
                                               owner.held});
        } else {
            detail::push(s, self.*member);
        }
    }

    void add(const char* table, const char* name) {
        detail::add_to_metatable(m_state, detail::type_key<T>(), &detail::destroy_box<T>, table, name);
    }

    lua_State* m_state;
    int m_table = LUA_NOREF;
    std::string m_name;
};

namespace detail {

// The list at `index`; a list method called with a dot on something else is an error.
template <class E>
std::vector<E>& list_of(lua_State* s, int index) {
    auto* list = to_object<std::vector<E>>(s, index);
    if (list == nullptr) {
        throw std::invalid_argument("a list method called on a value that is no list");
    }
    return *list;
}

/// Pushes element `position` (0-based) of the list at stack index 1 as a reference in place.
template <class E>
void push_element(lua_State* s, std::size_t position) {
    const Box& owner = *to_box(s, 1, type_key<std::vector<E>>());
    push_box<E>(s, Box{owner.root,
                       [locate = owner.locate, position](void* root) -> void* {
                           auto& list = *static_cast<std::vector<E>*>(locate ? locate(root) : root);
                           if (position >= list.size()) {
                               throw std::out_of_range("list element no longer exists");
                           }
                           return &list[position];
                       },
                       owner.held});
}

/// The 1-based Lua index at stack `index` as a 0-based position; `limit` is the largest allowed position.
inline std::optional<std::size_t> list_position(lua_State* s, int index, std::size_t limit) {
    if (lua_type(s, index) != LUA_TNUMBER) {
        return std::nullopt;
    }
    const double value = lua_tonumber(s, index);
    if (!(value >= 1 && value <= static_cast<double>(limit) + 1) || std::floor(value) != value) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(value) - 1;
}

template <class E>
int list_get(lua_State* s) {
    auto& list = list_of<E>(s, 1);
    const auto position = list.empty() ? std::nullopt : list_position(s, 2, list.size() - 1);
    if (!position) {
        lua_pushnil(s);
    } else {
        push_element<E>(s, *position);
    }
    return 1;
}

/// Runs `change` on the list at stack index 1, counting on its owner what it holds for its capacity and for its
/// elements from `first` to before `last`, before and after the change (`after_first`, `after_last` after it).
template <class E, class Change>
void change_list(lua_State* s, std::size_t first, std::size_t last, std::size_t after_first, std::size_t after_last,
                 Change change) {
    const Box& owner = *to_box(s, 1, type_key<std::vector<E>>());
    auto& list = *static_cast<std::vector<E>*>(owner.get());
    const std::size_t before = held_by(list, first, last);
    change(list);
    count_change(s, owner, before, held_by(list, after_first, after_last));
}

template <class E>
void list_insert(lua_State* s, std::size_t position, const E& value) {
    change_list<E>(s, 0, 0, position, position + 1, [&](std::vector<E>& list) {
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(position), value);
    });
}

template <class E>
void list_set(lua_State* s, std::vector<E>& list, int index_slot, const E& value) {
    const auto position = list_position(s, index_slot, list.size());
    if (!position) {
        throw std::out_of_range("list index out of range");
    }
    if (*position == list.size()) {
        list_insert(s, *position, value);
    } else {
        change_list<E>(s, *position, *position + 1, *position, *position + 1,
                       [&](std::vector<E>& list) { list[*position] = value; });
    }
}

template <class E>
void ensure_list_type(lua_State* s) {
    using List = std::vector<E>;
    lua_pushlightuserdata(s, const_cast<void*>(type_key<List>()));
    lua_rawget(s, LUA_REGISTRYINDEX);
    const bool known = !lua_isnil(s, -1);
    lua_pop(s, 1);
    if (known) {
        return;
    }
    const void* key = type_key<List>();
    push_metatable<List>(s);
    lua_pop(s, 1);
    auto add = [&](const char* name, auto... forms) {
        push_function(s, std::string("list:") + name, std::move(forms)...);
        add_to_metatable(s, key, &destroy_box<List>, "__methods", name);
    };
    add("get", raw(&list_get<E>, 2));
    add("set", raw(
                   [](lua_State* st) {
                       if (!Arg<const E&>::check(st, 3)) {
                           throw std::invalid_argument("list element of the wrong type");
                       }
                       list_set<E>(st, list_of<E>(st, 1), 2, Arg<const E&>::get(st, 3));
                       return 0;
                   },
                   3));
    add("add", appending<List>([](List& list, const E& value) { list.push_back(value); },
                               [](const List& list) -> const List& { return list; }));
    add("insert", raw(
                      [](lua_State* st) {
                          auto& list = list_of<E>(st, 1);
                          const auto position = list_position(st, 2, list.size());
                          if (!position || !Arg<const E&>::check(st, 3)) {
                              throw std::out_of_range("list index out of range");
                          }
                          list_insert<E>(st, *position, Arg<const E&>::get(st, 3));
                          return 0;
                      },
                      3));
    add("find", [](const List& list, const E& value) -> std::optional<double> {
        for (std::size_t position = 0; position < list.size(); ++position) {
            if (list[position] == value) {
                return static_cast<double>(position + 1);
            }
        }
        return std::nullopt;
    });
    add("erase", raw(
                     [](lua_State* st) {
                         auto& list = list_of<E>(st, 1);
                         const auto position = list.empty() ? std::nullopt : list_position(st, 2, list.size() - 1);
                         if (!position) {
                             throw std::out_of_range("list index out of range");
                         }
                         change_list<E>(st, *position, *position + 1, 0, 0, [&](List& changed) {
                             changed.erase(changed.begin() + static_cast<std::ptrdiff_t>(*position));
                         });
                         return 0;
                     },
                     2));
    add("clear", counting<List>([](List& list) { list.clear(); }, [](const List& list) { return extra_bytes(list); }));
    add("size", [](const List& list) { return static_cast<double>(list.size()); });
    add("empty", [](const List& list) { return list.empty(); });
    // Numeric keys: reading, and writing (which appends at the length + 1).
    push_function(s, "list[]", raw(&list_get<E>));
    add_to_metatable(s, key, &destroy_box<List>, nullptr, "__indexer");
    push_function(s, "list[]=", raw([](lua_State* st) {
                      if (!Arg<const E&>::check(st, 3)) {
                          throw std::invalid_argument("list element of the wrong type");
                      }
                      list_set<E>(st, list_of<E>(st, 1), 2, Arg<const E&>::get(st, 3));
                      return 0;
                  }));
    add_to_metatable(s, key, &destroy_box<List>, nullptr, "__newindexer");
    push_metatable<List>(s);
    // Lua passes the operand of # twice.
    push_function(s, "#list", loose([](const List& list) { return static_cast<double>(list.size()); }));
    lua_setfield(s, -2, "__len");
    lua_pop(s, 1);
}

}  // namespace detail
}  // namespace qvx::lua
