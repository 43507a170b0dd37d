#include "lua_sandbox.h"

// lua.hpp declares the C interface as C; luajit.h, which includes lua.h, must come after it.
// clang-format off
#include <lua.hpp>
#include <luajit.h>
// clang-format on

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "pattern_steps.h"

namespace quorvex::model::cad {
namespace {

using qvx::lua::exceed;
using qvx::lua::run_limits;
using qvx::lua::RunLimits;

// What the run of a template must pay for that no instruction check reaches: its sorts and pattern searches. Lives
// in a Lua userdata, so it has no destructor.
struct SearchLimits {
    double promised_steps = 0;  ///< matcher steps that string.gmatch iterators may still take in run `promised_run`
    unsigned promised_run = 0;
    unsigned comparisons = 0;   ///< of sorts, counted so that the time is looked at now and then
};

// The registry key of the state's SearchLimits.
constexpr const char* search_limits_key = "quorvex.schedule.search_limits";

SearchLimits& search_limits(lua_State* state) {
    lua_getfield(state, LUA_REGISTRYINDEX, search_limits_key);
    auto* limits = static_cast<SearchLimits*>(lua_touserdata(state, -1));
    lua_pop(state, 1);
    return *limits;
}

// The steps promised in the current run, none yet when it has just begun.
double& promised_steps(lua_State* state, const RunLimits& limits) {
    SearchLimits& search = search_limits(state);
    if (search.promised_run != limits.run) {
        search.promised_run = limits.run;
        search.promised_steps = 0;
    }
    return search.promised_steps;
}

// How many comparisons of a sort run between looks at the time: far fewer than a thousand instructions take.
constexpr unsigned comparisons_between_checks = 256;

// Upvalues of a checked comparison: the comparator, nil for "<", and the state's SearchLimits.
enum ComparisonUpvalue { comparator = 1, comparison_limits };

// One comparison of a sort, as its comparator or "<" answers it, and a look at the time now and then: the sort runs
// as one library call, where neither the time check nor, for "<" or a library function, any instruction reaches.
int checked_comparison_call(lua_State* state) {
    auto& search = *static_cast<SearchLimits*>(lua_touserdata(state, lua_upvalueindex(comparison_limits)));
    RunLimits& limits = run_limits(state);
    if (limits.exceeded)
        exceed(state, limits, limits.exceeded);
    if (++search.comparisons % comparisons_between_checks == 0 && std::chrono::steady_clock::now() > limits.deadline)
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

// The checked comparison for the comparator given (nil for "<").
int make_checked_comparison(lua_State* state) {
    lua_settop(state, 1);
    lua_pushlightuserdata(state, &search_limits(state));
    lua_pushcclosure(state, checked_comparison_call, 2);
    return 1;
}

// The pattern functions run as one library call, where no time check reaches, so a search is refused
// before it starts when its worst case would not end within what is left of the run's time. The rate is
// a low estimate of the matcher's character steps on this kind of machine.
constexpr double pattern_steps_per_second = 5e7;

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
double steps_allowed(lua_State* state, const RunLimits& limits) {
    const std::chrono::duration<double> left = limits.deadline - std::chrono::steady_clock::now();
    return left.count() * pattern_steps_per_second - promised_steps(state, limits);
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
        if (steps > steps_allowed(state, limits))
            exceed(state, limits, "its time");
        promised_steps(state, limits) += steps;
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
        const double allowed = steps_allowed(state, limits);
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

void install_limits(lua_State* state, const ScriptBudget& budget) {
    qvx::lua::install_budget(state, budget, "the template's script");
    new (lua_newuserdata(state, sizeof(SearchLimits))) SearchLimits{};
    lua_setfield(state, LUA_REGISTRYINDEX, search_limits_key);
}

// What is taken from the fully opened state before a template may use it.
constexpr const char* sandbox_script = R"lua(
dofile, loadfile, load, loadstring, require = nil, nil, nil, nil, nil
io, debug, package, ffi, jit = nil, nil, nil, nil, nil
-- A finalizer runs with hooks off, so one that loops would hold the run, or the state's close, for good.
newproxy = nil
local kept = { date = os.date, time = os.time, clock = os.clock, difftime = os.difftime }
os = kept

-- A sort compares inside one library call, where no time check reaches: each comparison looks at the time itself.
-- The library's sort is called with the arguments as given wherever it would refuse them, so that its errors stand.
do
  local sort, type, checked_comparison = table.sort, type, quorvex_checked_comparison
  quorvex_checked_comparison = nil
  table.sort = function(...)
    local list, less = ...
    if type(list) ~= "table" or (less ~= nil and type(less) ~= "function") then
      return sort(...)
    end
    return sort(list, checked_comparison(less))
  end
end
)lua";

std::string assignment(const std::string& expression) {
    return "result = " + expression;
}

std::string pop_message(lua_State* state) {
    const char* message = lua_tostring(state, -1);
    std::string text = message ? message : "(error object is not a string)";
    if (text.empty())
        text = "(error with an empty message)";
    lua_pop(state, 1);
    return text;
}

// Lua's own number text keeps 14 digits, which would show a count of 123456789012345 bars as 1.2345678901234e+14.
// Whole numbers from there up to where a real still holds every one are shown with all their digits, as a Lua with
// integers shows them.
constexpr double first_cut_whole_number = 1e14;

bool shown_whole(double value) {
    return std::trunc(value) == value && std::fabs(value) >= first_cut_whole_number &&
           std::fabs(value) <= static_cast<double>(largest_shown_whole_number);
}

std::string whole_number_text(double value) {
    return std::to_string(static_cast<std::int64_t>(value));
}

// Sets global `name` to the value on the top of the stack, which it pops. Raw, as the globals are read: outside a
// run no time check holds, so no metamethod a script gave the globals may run there.
void set_global_from_top(lua_State* state, const std::string& name) {
    lua_pushlstring(state, name.data(), name.size());
    lua_insert(state, -2);
    lua_rawset(state, LUA_GLOBALSINDEX);
}

}  // namespace

std::unique_ptr<qvx::lua::State> make_sandbox(ScriptBudget budget) {
    auto state = std::make_unique<qvx::lua::State>(budget.memory_bytes);
    install_limits(*state, budget);
    // Modules already loaded stay reachable through the registry; drop them there as well.
    lua_getfield(*state, LUA_REGISTRYINDEX, "_LOADED");
    for (const char* name : {"io", "debug", "package", "ffi", "jit", "os", "jit.util", "jit.opt", "jit.profile"}) {
        lua_pushnil(*state);
        lua_setfield(*state, -2, name);
    }
    lua_pop(*state, 1);
    lua_pushcfunction(*state, make_checked_comparison);
    lua_setglobal(*state, "quorvex_checked_comparison");  // taken, and cleared, by the script
    const std::string error = qvx::lua::run_string(*state, sandbox_script, "sandbox");
    if (!error.empty())
        throw std::runtime_error(error);
    bound_pattern_functions(*state);
    return state;
}

std::string result_text(lua_State* state) {
    lua_pushliteral(state, "result");
    lua_rawget(state, LUA_GLOBALSINDEX);
    std::string text;
    const int type = lua_type(state, -1);
    if (type == LUA_TNUMBER && shown_whole(lua_tonumber(state, -1))) {
        text = whole_number_text(lua_tonumber(state, -1));
    } else if (type == LUA_TSTRING || type == LUA_TNUMBER) {
        std::size_t length = 0;
        const char* chars = lua_tolstring(state, -1, &length);
        text.assign(chars, length);
    }
    lua_pop(state, 1);
    return text;
}

std::string evaluate(lua_State* state, const std::string& expression) {
    const std::string error =
        qvx::lua::run_within_budget(state, [&] { return qvx::lua::run_string(state, assignment(expression), "placeholder"); });
    if (!error.empty())
        throw std::runtime_error(error);
    return result_text(state);
}

std::string CompiledExpressions::evaluate(const std::string& expression) {
    auto chunk = m_chunks.find(expression);
    if (chunk == m_chunks.end()) {
        const std::string source = assignment(expression);
        if (luaL_loadbuffer(m_state, source.data(), source.size(), "placeholder") != 0)
            throw std::runtime_error(pop_message(m_state));
        chunk = m_chunks.emplace(expression, luaL_ref(m_state, LUA_REGISTRYINDEX)).first;
    }
    const std::string error = qvx::lua::run_within_budget(m_state, [&] {
        lua_rawgeti(m_state, LUA_REGISTRYINDEX, chunk->second);
        return lua_pcall(m_state, 0, 0, 0) != 0 ? pop_message(m_state) : std::string();
    });
    if (!error.empty())
        throw std::runtime_error(error);
    return result_text(m_state);
}

void set_global_text(lua_State* state, const std::string& name, const std::string& text) {
    lua_pushlstring(state, text.data(), text.size());
    set_global_from_top(state, name);
}

void set_global_integer(lua_State* state, const std::string& name, std::int64_t value) {
    lua_pushnumber(state, static_cast<lua_Number>(value));
    set_global_from_top(state, name);
}

void set_global_bool(lua_State* state, const std::string& name, bool value) {
    lua_pushboolean(state, value ? 1 : 0);
    set_global_from_top(state, name);
}

void set_global_nil(lua_State* state, const std::string& name) {
    lua_pushnil(state);
    set_global_from_top(state, name);
}

void set_global_table(lua_State* state, const std::string& name, const std::map<std::string, std::string>& fields) {
    lua_createtable(state, 0, static_cast<int>(fields.size()));
    for (const auto& [key, value] : fields) {
        lua_pushlstring(state, value.data(), value.size());
        lua_setfield(state, -2, key.c_str());
    }
    set_global_from_top(state, name);
}

}  // namespace quorvex::model::cad
