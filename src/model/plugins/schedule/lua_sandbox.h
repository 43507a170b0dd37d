#pragma once
// The interpreters of schedule templates: expressions may compute, but not run programs, touch files or
// load code.

#include <qvx/lua/budget.h>
#include <qvx/lua/state.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace quorvex::model::cad {

/// What one run of a template expression may use. A template is outside input: a script that never ends or
/// grows without bound must not hold its request, its core or the server.
using ScriptBudget = qvx::lua::Budget;

/// A run of a template expression that went beyond its ScriptBudget. Unlike other script errors it is never
/// taken as an empty value: it fails the whole request.
using ScriptLimitExceeded = qvx::lua::LimitExceeded;

/// A Lua state for template expressions: the base library without dofile, loadfile, load, loadstring and newproxy,
/// the string, table, math and bit libraries, and of os only date, time, clock and difftime. It runs
/// interpreted, so that every run of evaluate() is held to `budget`.
std::unique_ptr<qvx::lua::State> make_sandbox(ScriptBudget budget = {});

/// Whole numbers up to this size are held exactly by the interpreter's numbers, and result_text() shows them with
/// every digit.
constexpr std::int64_t largest_shown_whole_number = std::int64_t{1} << 53;

/// The global "result" as text: a string as it is, a number in Lua's own form but a whole number up to 2^53
/// with every digit, anything else empty.
std::string result_text(lua_State* state);

/// Runs "result = <expression>" and answers result_text(); throws std::runtime_error with Lua's message
/// when the chunk does not load or fails, ScriptLimitExceeded when the run goes beyond the state's budget.
std::string evaluate(lua_State* state, const std::string& expression);

/// The expressions of one state, each compiled on its first use and run again on the state's current globals.
/// Lives no longer than the state.
class CompiledExpressions {
  public:
    explicit CompiledExpressions(lua_State* state) : m_state(state) {}
    CompiledExpressions(const CompiledExpressions&) = delete;
    CompiledExpressions& operator=(const CompiledExpressions&) = delete;

    /// As evaluate().
    std::string evaluate(const std::string& expression);

  private:
    lua_State* m_state;
    std::unordered_map<std::string, int> m_chunks;  ///< registry references of the compiled chunks
};

/// The globals are set and read raw, so no metamethod that a script gave them runs outside a run's budget.
void set_global_text(lua_State* state, const std::string& name, const std::string& text);
void set_global_integer(lua_State* state, const std::string& name, std::int64_t value);
void set_global_bool(lua_State* state, const std::string& name, bool value);
void set_global_nil(lua_State* state, const std::string& name);
/// A global table of text fields.
void set_global_table(lua_State* state, const std::string& name, const std::map<std::string, std::string>& fields);

}  // namespace quorvex::model::cad
