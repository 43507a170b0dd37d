#include "library_bounds.h"

#include <lua.hpp>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "qvx/lua/budget.h"
#include "qvx/lua/pattern_steps.h"
#include "unbounded_code.h"

namespace qvx::lua {
namespace {

// How many comparisons of a sort run between looks at the time: far fewer than a thousand instructions take.
constexpr unsigned comparisons_between_checks = 256;

// Upvalues of a checked comparison: the comparator, nil for "<".
enum ComparisonUpvalue { comparator = 1 };

// One comparison of a sort, as its comparator or "<" answers it, and a look at the time now and then: the sort runs
// as one library call, where neither the time check nor, for "<" or a library function, any instruction reaches.
int checked_comparison_call(lua_State* state) {
    RunLimits& limits = run_limits(state);
    if (limits.exceeded)
        exceed(state, limits, limits.exceeded);
    if (++limits.comparisons % comparisons_between_checks == 0 && std::chrono::steady_clock::now() > limits.deadline)
        exceed(state, limits, "its time");
    if (lua_isnil(state, lua_upvalueindex(comparator))) {
        lua_pushboolean(state, lua_lessthan(state, 1, 2));
        return 1;
    }
    lua_pushvalue(state, lua_upvalueindex(comparator));
    lua_pushvalue(state, 1);
    lua_pushvalue(state, 2);
    lua_call(state, 2, 1);
    return 1;
}

// Answers `call` closed over the one argument given: the checked comparison for a comparator (nil for "<"), the
// guarded message handler for a handler.
template <lua_CFunction call>
int closure_over_argument(lua_State* state) {
    lua_settop(state, 1);
    lua_pushcclosure(state, call, 1);
    return 1;
}

// Given the library's sort and the checked comparison's maker, answers table.sort with checked comparisons. The library's
// sort is called with the arguments as given wherever it would refuse them, and by a tail call, so that its errors
// read as they always have.
constexpr const char* checked_sort = R"lua(
local sort, checked_comparison = ...
local type = type
return function(...)
  local list, less = ...
  if type(list) ~= "table" or (less ~= nil and type(less) ~= "function") then
    return sort(...)
  end
  return sort(list, checked_comparison(less))
end
)lua";

// A message handler of xpcall that the budget's own error reaches runs inside the check that raised it, where the
// interpreter calls no check, so it would run unbounded. Once the run is beyond its budget the handler is passed over
// and the message kept: the run fails whatever it answers.
int guarded_handler_call(lua_State* state) {
    if (run_limits(state).exceeded) {
        lua_settop(state, 1);
        return 1;
    }
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, lua_gettop(state) - 1, LUA_MULTRET);
    return lua_gettop(state);
}

// Given the library's xpcall and the guarded handler's maker, answers xpcall with a guarded handler; a handler that is no
// function goes to the library as given, so that its errors read as they always have.
constexpr const char* guarded_xpcall = R"lua(
local xpcall, guarded = ...
local type = type
return function(f, handler, ...)
  if type(handler) ~= "function" then
    return xpcall(f, handler, ...)
  end
  return xpcall(f, guarded(handler), ...)
end
)lua";

// The pattern functions run as one library call, where no time check reaches, so a search is refused
// before it starts when its worst case would not end within what is left of the run's time. The rate is
// a low estimate of the matcher's character steps on this kind of machine.
constexpr double pattern_steps_per_second = 5e7;

// The steps promised in the current run, none yet when it has just begun.
double& promised_steps(RunLimits& limits) {
    if (limits.promised_run != limits.run) {
        limits.promised_run = limits.run;
        limits.promised_steps = 0;
    }
    return limits.promised_steps;
}

// The part of the subject of `length` characters that string.find and string.match search from `init`, as they
// read it: its start and length.
std::pair<std::size_t, std::size_t> searched_part(lua_State* state, std::size_t length) {
    if (!lua_isnumber(state, 3))
        return {0, length};
    auto init = static_cast<std::ptrdiff_t>(lua_tointeger(state, 3));
    const auto whole = static_cast<std::ptrdiff_t>(length);
    if (init < 0)
        init = whole + init + 1;
    init = std::clamp<std::ptrdiff_t>(init, 1, whole + 1);
    return {static_cast<std::size_t>(init - 1), static_cast<std::size_t>(whole - init + 1)};
}

// Upvalues: the library's own function, whether it takes `init` (argument 3), whether it takes the plain flag
// (argument 4; string.match ignores a fourth argument and still reads a pattern), whether it honours "^", and
// whether it answers an iterator that does the searching.
enum PatternUpvalue { original = 1, takes_init, takes_plain, honours_anchor, makes_iterator };

// Upvalues of a bounded string.gmatch iterator: the library's iterator, the worst case of all its calls in
// matcher steps, and the run that has that worst case in its promised steps.
enum IteratorUpvalue { iterator = 1, iterator_steps, paid_in_run };

// The matcher steps the current run may still start.
double steps_allowed(RunLimits& limits) {
    const std::chrono::duration<double> left = limits.deadline - std::chrono::steady_clock::now();
    return left.count() * pattern_steps_per_second - promised_steps(limits);
}

// A string.gmatch iterator searches on at each call, where no time check reaches. Its calls together take at
// most the worst case known when it was made; each run that calls it has that in its promised steps, so
// neither many iterators nor one kept for a later run go beyond a run's time.
int bounded_iterator_call(lua_State* state) {
    RunLimits& limits = run_limits(state);
    if (limits.exceeded)
        exceed(state, limits, limits.exceeded);
    if (lua_tointeger(state, lua_upvalueindex(paid_in_run)) != static_cast<lua_Integer>(limits.run)) {
        const double steps = lua_tonumber(state, lua_upvalueindex(iterator_steps));
        if (steps > steps_allowed(limits))
            exceed(state, limits, "its time");
        promised_steps(limits) += steps;
        lua_pushinteger(state, static_cast<lua_Integer>(limits.run));
        lua_replace(state, lua_upvalueindex(paid_in_run));
    }
    lua_pushvalue(state, lua_upvalueindex(iterator));
    lua_insert(state, 1);
    lua_call(state, lua_gettop(state) - 1, LUA_MULTRET);
    return lua_gettop(state);
}

// The worst case of the call on the stack in matcher steps: the pattern or plain needle at 2 in the subject at 1
// from `init` at 3. The subject's own runs are looked at only where the estimate for any text of its length is
// beyond `allowed`, which that one is quick to tell.
double call_steps(lua_State* state, bool with_init, bool plain, bool anchor, double allowed) {
    std::size_t length = 0;
    std::size_t pattern_length = 0;
    const char* subject = lua_tolstring(state, 1, &length);
    const char* pattern_text = lua_tolstring(state, 2, &pattern_length);
    const std::string_view pattern(pattern_text, pattern_length);
    const auto [start, searched] = with_init ? searched_part(state, length) : std::pair{std::size_t{0}, length};
    if (plain)
        return worst_case_plain_find_steps(pattern_length, searched);
    const double steps = worst_case_pattern_steps(pattern, searched, anchor);
    if (steps <= allowed)
        return steps;
    return worst_case_pattern_steps_in(pattern, {subject + start, searched}, anchor, allowed);
}

int bounded_pattern_call(lua_State* state) {
    const bool with_init = lua_toboolean(state, lua_upvalueindex(takes_init));
    const bool plain = lua_toboolean(state, lua_upvalueindex(takes_plain)) && lua_toboolean(state, 4);
    const auto is_text = [state](int index) {
        return lua_type(state, index) == LUA_TSTRING || lua_type(state, index) == LUA_TNUMBER;
    };
    double steps = 0;
    if (is_text(1) && is_text(2)) {
        RunLimits& limits = run_limits(state);
        if (limits.exceeded)
            exceed(state, limits, limits.exceeded);
        const double allowed = steps_allowed(limits);
        const bool anchor = lua_toboolean(state, lua_upvalueindex(honours_anchor));
        steps = call_steps(state, with_init, plain, anchor, allowed);
        if (steps > allowed)
            exceed(state, limits, "its time");
    }
    lua_pushvalue(state, lua_upvalueindex(original));
    lua_insert(state, 1);
    lua_call(state, lua_gettop(state) - 1, LUA_MULTRET);
    if (!lua_toboolean(state, lua_upvalueindex(makes_iterator)))
        return lua_gettop(state);
    // The search happens in the iterator's calls, which pay for it in the run they are made in.
    lua_pushnumber(state, steps);
    lua_pushinteger(state, -1);
    lua_pushcclosure(state, bounded_iterator_call, 3);
    return 1;
}

// The longest format os.date takes. The library makes the text of each conversion in its own call of the C
// library, which takes up to a microsecond or so ("%s" works out the time zone each time): a format of millions of
// them, which a script's memory holds, would run for seconds in the one call where no time check reaches.
constexpr std::size_t largest_date_format = 4096;

// os.date, its upvalue 1 the library's own, for a format of at most largest_date_format characters.
int bounded_date_call(lua_State* state) {
    std::size_t length = 0;
    if (lua_type(state, 1) == LUA_TSTRING && (lua_tolstring(state, 1, &length), length > largest_date_format))
        return luaL_argerror(state, 1, lua_pushfstring(state, "format of more than %d characters",
                                                        static_cast<int>(largest_date_format)));
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, lua_gettop(state) - 1, LUA_MULTRET);
    return lua_gettop(state);
}

// Given a function that looks at the time, answers the maker of a wrapper that looks at it before each call of
// the function it is given, which it calls by a tail call so that its errors read as they always have.
constexpr const char* checked_call = R"lua(
local check_time = ...
return function(original)
  return function(...)
    check_time()
    return original(...)
  end
end
)lua";

int look_at_time(lua_State* state) {
    check_time(state);
    return 0;
}

// The library functions whose one call makes a string as long as all that the script's memory holds, where no
// instruction's check reaches: a short loop of them, each making the same string and so taking no more memory, would
// reach the time check only after hundreds of such calls. Each looks at the time before it starts.
void check_long_calls(lua_State* state) {
    struct Library {
        const char* name;
        std::initializer_list<const char*> functions;
    };
    const Library libraries[] = {
        {"string", {"rep", "reverse", "upper", "lower", "sub", "format"}},
        {"table", {"concat"}},
    };
    if (luaL_loadbuffer(state, checked_call, std::strlen(checked_call), "=checked call") != 0)
        throw std::logic_error(lua_tostring(state, -1));
    lua_pushcfunction(state, look_at_time);
    lua_call(state, 1, 1);
    const int make_wrapper = lua_gettop(state);
    for (const Library& library : libraries) {
        lua_getglobal(state, library.name);
        if (lua_istable(state, -1)) {
            for (const char* name : library.functions) {
                lua_getfield(state, -1, name);
                if (lua_isfunction(state, -1)) {
                    lua_pushvalue(state, make_wrapper);
                    lua_insert(state, -2);
                    lua_call(state, 1, 1);
                    seal_wrapper(state);
                    lua_setfield(state, -2, name);
                } else {
                    lua_pop(state, 1);
                }
            }
        }
        lua_pop(state, 1);
    }
    lua_pop(state, 1);
}

// Puts bounded_date_call in place of os.date, where the library is open.
void bound_date_format(lua_State* state) {
    lua_getglobal(state, "os");
    if (lua_istable(state, -1)) {
        lua_getfield(state, -1, "date");
        if (lua_isfunction(state, -1)) {
            lua_pushcclosure(state, bounded_date_call, 1);
            lua_setfield(state, -2, "date");
        } else {
            lua_pop(state, 1);
        }
    }
    lua_pop(state, 1);
}

// Puts bounded_pattern_call before the string library's pattern functions, which strings reach as methods
// through the same table.
void bound_pattern_functions(lua_State* state) {
    struct Bounded {
        const char* name;
        bool takes_init;
        bool takes_plain;
        bool honours_anchor;
        bool makes_iterator;
    };
    constexpr Bounded functions[] = {{"find", true, true, true, false},
                                     {"match", true, false, true, false},
                                     {"gmatch", false, false, false, true},
                                     {"gsub", false, false, true, false}};
    lua_getglobal(state, "string");
    for (const Bounded& function : functions) {
        lua_getfield(state, -1, function.name);
        lua_pushboolean(state, function.takes_init);
        lua_pushboolean(state, function.takes_plain);
        lua_pushboolean(state, function.honours_anchor);
        lua_pushboolean(state, function.makes_iterator);
        lua_pushcclosure(state, bounded_pattern_call, 5);
        lua_setfield(state, -2, function.name);
    }
    lua_pop(state, 1);
}

// Puts checked_sort in place of table.sort.
void check_sorts(lua_State* state) {
    lua_getglobal(state, "table");
    if (luaL_loadbuffer(state, checked_sort, std::strlen(checked_sort), "=checked sort") != 0)
        throw std::logic_error(lua_tostring(state, -1));
    lua_getfield(state, -2, "sort");
    lua_pushcfunction(state, closure_over_argument<checked_comparison_call>);
    lua_call(state, 2, 1);
    seal_wrapper(state);
    lua_setfield(state, -2, "sort");
    lua_pop(state, 1);
}

// Puts guarded_xpcall in place of xpcall.
void guard_message_handlers(lua_State* state) {
    if (luaL_loadbuffer(state, guarded_xpcall, std::strlen(guarded_xpcall), "=guarded xpcall") != 0)
        throw std::logic_error(lua_tostring(state, -1));
    lua_getglobal(state, "xpcall");
    lua_pushcfunction(state, closure_over_argument<guarded_handler_call>);
    lua_call(state, 2, 1);
    seal_wrapper(state);
    lua_setglobal(state, "xpcall");
}

}  // namespace

void bound_library_calls(lua_State* state) {
    bound_pattern_functions(state);
    bound_date_format(state);
    check_long_calls(state);
    check_sorts(state);
    guard_message_handlers(state);
}

}  // namespace qvx::lua
